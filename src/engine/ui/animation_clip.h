// What an animator plays: clips of keyframed curves, each curve moving one property of one node
// (found by its path below the animator's node), plus named events at given times. Sampling is a
// pure function of the time, so a clip plays the same at any frame rate.
#pragma once

#include <string>
#include <vector>

namespace Engine::UI {

enum class AnimatedProperty {
  PositionX, PositionY,  // anchored position
  ScaleX, ScaleY,
  Rotation,              // degrees about the screen normal
  SizeX, SizeY,          // size delta
  ColorR, ColorG, ColorB, ColorA,  // the node's first graphic
  Alpha,                 // the node's group when it has one, else its graphic's alpha
  Active,                // on from 0.5 up
};

struct Keyframe {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  enum class Interpolation { Linear, Step, Smooth };

  std::string path;  // "" is the animator's own node
  AnimatedProperty property = AnimatedProperty::PositionX;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Keyframe> keys;  // by time

  // The value at `time`: the first key's before it starts, the last key's after it ends.
  float Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // the handler's name
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // by time

  // The time within the clip for a time since the state started: wrapped when looping, held at
  // the end otherwise.
  float LocalTime(float time) const;
};

}  // namespace Engine::UI
