/*
 * Applies each change at once, so a hide has finished, callback included, when the call returns.
 */
#include "app/headless/headless_window.h"

namespace App {

void HeadlessWindow::Hide(float, ADV::Manager::Action next, bool) {
  shown_ = false;
  if (next) next();
}

void HeadlessWindow::SetMessage(const std::string& name, const std::string& text, bool,
                                bool isContinue, bool) {
  name_ = name;
  // After a text sent with isContinue the next one is appended: "Good " then "day" is kept as
  // "Good day", while the listener gets just "day".
  text_ = continuing_ ? text_ + text : text;
  continuing_ = isContinue;
  if (onMessage_) onMessage_(name, text);
}

}  // namespace App
