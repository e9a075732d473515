/*
 * Each callback writes one record and then calls the same callback on the next observer, which may
 * be null. Writing first keeps an event ahead of whatever the next observer's reaction adds to the
 * trace. `screen` and `dialog` records carry a `what` field that tells their two cases apart;
 * `pressed` records have none.
 */
#include "app/shell_trace.h"

namespace App {

using Json = ADV::Screens::IGameTrace::Json;

void ShellTrace::ScreenOpened(std::string_view name) {
  trace_.Write("screen", Json{{"what", "load"}, {"name", name}});
  if (next_) next_->ScreenOpened(name);
}

void ShellTrace::ScreenClosed(std::string_view name) {
  trace_.Write("screen", Json{{"what", "unload"}, {"name", name}});
  if (next_) next_->ScreenClosed(name);
}

void ShellTrace::DialogShown(std::string_view screen, std::string_view text, const std::vector<std::string>& buttons) {
  trace_.Write("dialog", Json{{"what", "shown"}, {"screen", screen}, {"text", text}, {"buttons", buttons}});
  if (next_) next_->DialogShown(screen, text, buttons);
}

void ShellTrace::DialogAnswered(std::string_view screen, std::string_view text, std::string_view answer) {
  trace_.Write("dialog", Json{{"what", "answered"}, {"screen", screen}, {"text", text}, {"answer", answer}});
  if (next_) next_->DialogAnswered(screen, text, answer);
}

void ShellTrace::ButtonPressed(std::string_view screen, std::string_view button) {
  trace_.Write("pressed", Json{{"screen", screen}, {"button", button}});
  if (next_) next_->ButtonPressed(screen, button);
}

}  // namespace App
