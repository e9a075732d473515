/*
 * Finds the stage's nodes, builds the background and film controllers on them from one context,
 * and passes picture housekeeping to the context's provider. The constructor resolves every node
 * before it builds either controller, so both get real nodes even from an incomplete layout.
 */
#include "stage/scene_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/screen.h"
#include "engine/ui/texture_provider.h"

namespace ADV::Stage {

namespace {

Engine::UI::Node& StageOf(Engine::UI::Screen& adv) {
  if (Engine::UI::Node* stage = adv.Find("Stage")) return *stage;
  Engine::Log::At(Engine::Log::Level::Error, Engine::Log::Location{adv.File()},
                  "the game screen has no node 'Stage'; an empty one stands in");
  return adv.Root().CreateChild("Stage");
}

}  // namespace

// Returns a node in either case, so callers need no null check; the path serves as the new child's
// name.
Engine::UI::Node& SceneManager::Require(Engine::UI::Node& stageNode, const char* path) {
  if (Engine::UI::Node* node = stageNode.Find(path)) return *node;
  Engine::Log::Error("the stage has no node '" + std::string(path) + "'; an empty one stands in");
  return stageNode.CreateChild(path);
}

SceneManager::SceneManager(Engine::UI::Node& stageNode, StageContext context) {
  BackgroundController::Parts parts;
  parts.background = &Require(stageNode, kBackgroundPath);
  parts.quake = &Require(stageNode, kQuakePath);
  parts.bustshots = &Require(stageNode, kBustshotsPath);
  Engine::UI::Node& film = Require(stageNode, kFilmPath);
  parts.overlay = &Require(stageNode, kOverlayPath);
  bustshots_ = parts.bustshots;
  textures_ = context.textures;
  backgroundController_ = std::make_unique<BackgroundController>(parts, context);
  // Reads the member when called, not now, so the owner of the sprites can set it after
  // construction; while it is empty the call does nothing.
  backgroundController_->clearSprites = [this] {
    if (clearSprites) clearSprites();
  };
  filmController_ = std::make_unique<FilmController>(film, context);
}

SceneManager::SceneManager(Engine::UI::Screen& adv, StageContext context) : SceneManager(StageOf(adv), context) {}

SceneManager::~SceneManager() = default;

// Without a provider this does nothing.
void SceneManager::ReleaseUnusedAssets() {
  if (textures_ != nullptr) textures_->ReleaseUnused();
}

void SceneManager::ExpectPictures(std::span<const std::string> names, bool decodeAhead) {
  if (textures_ != nullptr) textures_->Expect(names, decodeAhead);
}

}  // namespace ADV::Stage
