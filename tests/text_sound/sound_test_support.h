// The sound channels on a fake mixer and a frame loop the test steps: what each player was
// told, the trace events the channels reported, and the interpreter's skip value to play with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "support/fake_mixer.h"
#include "text_sound/sound_manager.h"

namespace SoundTest {

using ADV::Manager::SoundManager;
using TestSupport::FakeIntroLoopPlayer;
using TestSupport::FakePlayer;

// Builds a SoundManager on fake players before each test. Settings go in by pointer, skip and
// plainMusic through lambdas, so tests may change them after Make; a changed group volume still
// has to be passed on through the manager.
class SoundFixture : public testing::Test {
 protected:
  void Make(SoundManager::Layout layout = {}) {
    // The old manager goes before the players its channels drive. Emptying both lists makes the
    // new players count from index 0 again, as the accessors below expect. Settings and recorded
    // events are kept.
    sound.reset();
    mixer.players.clear();
    mixer.introLoopPlayers.clear();
    layout_ = layout;
    ADV::Manager::SoundContext context;
    context.loop = &loop;
    context.loadClip = [this](std::string_view name, bool introLoop) { return clips.Load(name, introLoop); };
    context.plainMusic = [this] { return plainMusic; };
    // mio_… is character 0, ren_… character 1, anything else none.
    context.characterNo = [](std::string_view file) { return file.starts_with("mio_") ? 0 : file.starts_with("ren_") ? 1 : -1; };
    context.interpreterSkip = [this] { return skip; };
    context.settings = &settings;
    context.listener = [this](std::string_view what, std::string_view channel, const std::string& file) {
      events.push_back(std::string(what) + " " + std::string(channel) + " " + file);
    };
    sound = std::make_unique<SoundManager>(mixer, std::move(context), layout);
  }
  void SetUp() override { Make(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  // Rounds to the nearest frame: at 60 frames a second 0.25 s gives 15.
  int Seconds(double seconds) { return static_cast<int>(seconds * Engine::FrameLoop::kTargetFrameRate + 0.5); }

  FakeIntroLoopPlayer& IntroLoop(int bgm) { return *mixer.introLoopPlayers.at(static_cast<std::size_t>(bgm)); }
  FakePlayer& Plain(int bgm) { return *mixer.players.at(static_cast<std::size_t>(bgm)); }
  // Players stand in the order music, stream effects, effects, voices, so each accessor skips the
  // groups before its own. With 2 music channels and 1 stream effect, Se(0) is player 3. An index
  // past the end throws from at().
  FakePlayer& StreamSe(int i) { return *mixer.players.at(static_cast<std::size_t>(layout_.bgmChannels + i)); }
  FakePlayer& Se(int i) {
    return *mixer.players.at(static_cast<std::size_t>(layout_.bgmChannels + layout_.streamSeChannels + i));
  }
  FakePlayer& Voice(int i) {
    return *mixer.players.at(
        static_cast<std::size_t>(layout_.bgmChannels + layout_.streamSeChannels + layout_.seChannels + i));
  }

  // The manager is declared after the loop, mixer, clips, settings and events it uses, so it is
  // destroyed before them.
  Engine::FrameLoop loop;
  TestSupport::FakeMixer mixer;
  TestSupport::FakeClips clips;
  ADV::Manager::PlaySettings settings;
  std::optional<int> skip = -1;  // none: no interpreter
  bool plainMusic = false;
  std::vector<std::string> events;
  std::unique_ptr<SoundManager> sound;

 private:
  // Kept from the last Make, since the offsets above depend on the channel counts then in use.
  SoundManager::Layout layout_;
};

}  // namespace SoundTest
