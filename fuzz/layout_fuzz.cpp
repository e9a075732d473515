// Feeds arbitrary bytes to a screen as its layout file and works the screen as a player would:
// the screen manager loads it, every value of its configuration is asked for in every form a
// controller may ask, every template is made a few times, and the canvas is stepped, drawn and
// pointed at. Besides memory errors it traps when a guarantee breaks: a screen opens whatever
// its file holds, a number read from its configuration is finite (and as a whole number, the
// same number), and the screen unloads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_manager.h"
#include "quiet_log.h"

namespace {

using Json = nlohmann::json;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

class Textures final : public Engine::UI::ITextureProvider {
 public:
  Engine::UI::TextureLookup Find(std::string_view name) override {
    if (name.empty() || name.size() % 3 == 0) return {{{9, 1}, {8, 8}}, false};
    return {{{1 + std::uint32_t(name.size() % 5), 1}, {64, 32}}, true};
  }
  std::vector<Engine::UI::TextureRef> FindFolder(std::string_view folder) override {
    return std::vector<Engine::UI::TextureRef>(folder.size() % 4, {{2, 1}, {16, 16}});
  }
};

// The dotted keys a controller would ask for, as the layout reader flattens "config".
void ConfigKeys(const Json& object, const std::string& prefix, std::vector<std::string>& keys, int depth) {
  if (depth > 8 || keys.size() > 200) return;
  for (const auto& [key, value] : object.items()) {
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) ConfigKeys(value, name, keys, depth + 1);
    else keys.push_back(name);
  }
}

void AskConfig(const Engine::UI::ScreenConfig& config, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    (void)config.GetBool(key, false);
    const float number = config.GetFloat(key, 0.5f);
    Check(std::isfinite(number));
    const int whole = config.GetInt(key, 7);
    if (whole != 7) Check(number == static_cast<float>(whole));
    (void)config.GetString(key, "fallback");
    (void)config.GetColor(key, Engine::Color{});
    (void)config.GetNumbers(key);
    (void)config.GetStrings(key);
  }
}

void MakeTemplates(Engine::UI::Screen& screen, const Json& document) {
  const auto templates = document.find("templates");
  if (templates == document.end() || !templates->is_object()) return;
  int made = 0;
  for (const auto& [name, entry] : templates->items()) {
    for (int copy = 0; copy < 3 && made < 60; ++copy, ++made) {
      Engine::UI::Node* node = screen.Instantiate(name, screen.Root());
      if (node != nullptr && copy == 2) node->Destroy();
    }
  }
}

void Work(Engine::UI::Canvas& canvas) {
  Engine::Render::DrawList list;
  const double steps[] = {1.0 / 60, 1.0 / 60, 0.5, 3.0, 1.0 / 60};
  for (const double step : steps) {
    canvas.Update(step);
    list.Clear();
    canvas.Render(list);
  }
  for (const Engine::Vector2 at : {Engine::Vector2{640, 360}, Engine::Vector2{10, 700}, Engine::Vector2{1270, 5}}) {
    canvas.PointerDown(0, at);
    canvas.PointerMove(0, {at.x + 40, at.y - 30});
    canvas.Update(1.0 / 60);
    canvas.PointerUp(0, {at.x + 40, at.y - 30});
    canvas.Scroll(at, {0, -3});
  }
  canvas.Update(1.0 / 60);
  list.Clear();
  canvas.Render(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Engine::UI::Canvas canvas;
  Textures textures;
  Engine::UI::ScreenManager screens(canvas, textures, [&text](const std::string& path) -> std::optional<std::string> {
    if (path != "layouts/Fuzz.json") return std::nullopt;
    return text;
  });
  Engine::UI::Screen* screen = screens.LoadScreen("Fuzz", true);
  Check(screen != nullptr);
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_object()) {
    std::vector<std::string> keys;
    if (const auto config = document.find("config"); config != document.end() && config->is_object()) {
      ConfigKeys(*config, "", keys, 0);
    }
    keys.push_back("missing.key");
    AskConfig(screen->Config(), keys);
    MakeTemplates(*screen, document);
    (void)screen->Instantiate("no such template", screen->Root());
  }
  Work(canvas);
  Check(screens.UnloadScreen("Fuzz"));
  Check(screens.OpenScreens().empty());
  canvas.Flush();
  return 0;
}
