/*
 * Unloading "ADV" sets gameScreenClosed_ before the listener hears of it.
 */
#include "app/headless/headless_screens.h"

namespace App {

void HeadlessScreens::UnloadScene(std::string_view name) {
  if (name == "ADV") gameScreenClosed_ = true;
  listener_("unload", std::string(name));
}

}  // namespace App
