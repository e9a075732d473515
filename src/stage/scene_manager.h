// The stage's background and film as the game screen holds them, built from the layout's
// `Stage` node: Background (the picture), Quake (the shake wrapper), Bustshots (the sprite
// layer), Film and Transition (the overlay). A missing node is made empty and logged, so the
// game goes on with a bare stage.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "stage/background_controller.h"
#include "stage/film_controller.h"
#include "stage/stage_context.h"

namespace Engine::UI {
class Screen;
}

namespace ADV::Stage {

class SceneManager {
 public:
  // The nodes below `stageNode`, by these paths.
  static constexpr const char* kBackgroundPath = "Background";
  static constexpr const char* kQuakePath = "Quake";
  static constexpr const char* kBustshotsPath = "Bustshots";
  static constexpr const char* kFilmPath = "Film";
  static constexpr const char* kOverlayPath = "Transition";

  SceneManager(Engine::UI::Node& stageNode, StageContext context);
  // The screen's node "Stage".
  SceneManager(Engine::UI::Screen& adv, StageContext context);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  BackgroundController& backgroundController() const { return *backgroundController_; }
  FilmController& filmController() const { return *filmController_; }
  Engine::UI::Node& BustshotsNode() const { return *bustshots_; }

  // The stage as after a load or a jump back: no sprites, black, no shake.
  void ResetBackground() { backgroundController_->Init(); }
  void SetFilmTime(float time) { filmController_->Time(time); }
  // Lets the picture provider drop what no object on screen uses (a new scene).
  void ReleaseUnusedAssets();
  // Tells the picture provider what the script will soon show (see ITextureProvider::Expect).
  void ExpectPictures(std::span<const std::string> names, bool decodeAhead);

  // Removes every character sprite at once; set by whoever owns the sprites.
  std::function<void()> clearSprites;

 private:
  Engine::UI::Node& Require(Engine::UI::Node& stageNode, const char* path);

  Engine::UI::ITextureProvider* textures_ = nullptr;
  Engine::UI::Node* bustshots_ = nullptr;
  std::unique_ptr<BackgroundController> backgroundController_;
  std::unique_ptr<FilmController> filmController_;
};

}  // namespace ADV::Stage
