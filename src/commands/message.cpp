/*
 * Shows one message and holds the script until it may go on. Call records the line as read,
 * converts and logs its text and passes it to the window. Advance then finishes at once for a zero
 * skip, or arms a check on each frame and, for a negative skip, a tap as well. A message ending in
 * a continuation mark sets continueTextStartLine on the manager, which the following message reads
 * to keep the speaker and extend the same log entry.
 */
#include "commands/message.h"

#include <algorithm>

#include "engine/core/utf8.h"
#include "engine/rx/rx.h"
#include "script/message_markup.h"

namespace ADV::Commands {

std::string Message::ConvertMarkup(std::string_view message) {
  return ADV::Common::ConvertMessageMarkup(message);
}

void Message::OnMessageShow() const {
  for (IMessageReceiver* receiver : Manager().MessageReceivers) receiver->OnMessageShow();
}

void Message::OnNextMessage() const {
  for (IMessageReceiver* receiver : Manager().MessageReceivers) receiver->OnMessageNext();
}

bool Message::MarkAsRead(int lineNumber) {
  ADV::Manager::ADVManager& manager = Manager();
  std::vector<int>& lines = manager.Services().saveStore->GlobalData().AlreadyReadDic[manager.ScriptName];
  if (std::find(lines.begin(), lines.end(), lineNumber) != lines.end()) return true;
  lines.push_back(lineNumber);
  return false;
}

void Message::Call(const ScriptCommand& command, Next next, int skip) {
  ADV::Manager::ADVManager& manager = Manager();
  const ADV::Manager::GameScreenServices& services = manager.Services();
  services.windowManager->Show();
  OnMessageShow();
  const bool isRead = MarkAsRead(command.lineNumber);
  // When only read text may be skipped, an unread line ends the skipping. The local skip changes
  // too, otherwise this line would still leave after the old frame count.
  if (!isRead && services.settings->skipType == ADV::Manager::PlaySettings::kReadTextOnly &&
      !manager.ForceSkip && manager.Skip > 0) {
    manager.Skip = -1;
    skip = -1;
  }
  const std::string raw = command.Get("MESSAGE").value_or("");
  std::string text = ConvertMarkup(raw);
  std::string name = command.Get("NAME").value_or("");
  if (manager.continueTextStartLine) name = services.windowManager->ShownName();
  bool continues = false;
  bool clickWait = true;
  // The end mark is judged after the markup conversion and removed: `Wait.` shows `Wait` and goes
  // on without a tap, while `Wait&` shows the same text but waits first.
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
    continues = true;
    clickWait = false;
  } else if (!text.empty() && text.back() == '&') {
    text.pop_back();
    continues = true;
  }
  const bool afterContinueText = manager.continueTextStartLine.has_value();
  if (skip != 0 && manager.IsLoadEnd() && !afterContinueText) {
    manager.MakeCurrentLogItemAndAddLogList(name, text, "", "");
  } else if (afterContinueText && !manager.Log.empty() && skip != 0 && manager.IsLoadEnd()) {
    manager.Log.back()->Text += text;
  }
  services.windowManager->SetMessage(name, text, isRead, continues, clickWait);
  if (continues && !manager.continueTextStartLine) manager.continueTextStartLine = command.lineNumber - 1;
  if (!continues) manager.continueTextStartLine.reset();
  Advance(skip, continues && !clickWait, clickWait, Engine::Utf8::Utf16Length(raw), std::move(next));
}

void Message::Finish(const Next& next) {
  // Both waits are dropped before next runs, because next may start another message on this same
  // handler, and its new waits must survive.
  taps_.Dispose();
  frames_.Dispose();
  OnNextMessage();
  next();
}

void Message::Advance(int skip, bool continuesWithoutWait, bool clickWait, std::size_t characters,
                      Next next) {
  ADV::Manager::ADVManager& manager = Manager();
  const ADV::Manager::GameScreenServices& services = manager.Services();
  taps_.Dispose();
  frames_.Dispose();
  if (skip == 0) {
    Finish(next);
    return;
  }
  const double start = manager.Loop().Time();
  // Auto mode must be on both here and when the wait ends, so switching it on halfway does not
  // release this line.
  const bool autoAtStart = manager.AutoMode && manager.Active;
  // With a basic wait of 1 and 0.1 per character, 20 characters give 3.
  const double autoWait = services.settings->autoModeWaitTimeBasic +
                          static_cast<double>(characters) * services.settings->autoModeWaitTimeChar;
  ADV::Manager::ADVManager* m = &manager;
  frames_ = Engine::Rx::EveryUpdate(manager.Loop())
                .Subscribe([this, m, next, skip, framesLeft = skip, continuesWithoutWait, clickWait,
                            autoAtStart, start, autoWait](const double& now) mutable {
                  const ADV::Manager::GameScreenServices& s = m->Services();
                  bool done = false;
                  if (skip > 0) {
                    // A skip of 3 counts down 2, 1, 0 and ends on the third update.
                    done = --framesLeft <= 0;
                  } else if (continuesWithoutWait) {
                    done = !s.stage->IsMovingByEvent();
                  } else if (clickWait && autoAtStart) {
                    done = s.windowManager->IsTextComplete() && now - start >= autoWait &&
                           !s.soundManager->IsPlayingVoice() && m->AutoMode && m->Active;
                  }
                  if (done) Finish(next);
                });
  if (skip < 0) {
    taps_ = services.clickObserver->Observe(1).Subscribe(
        [this, next](const Engine::Rx::Unit&) { Finish(next); });
  }
}

}  // namespace ADV::Commands
