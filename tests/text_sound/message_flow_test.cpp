/*
 * Runs a message controller frame by frame and checks what is on screen between one message and
 * the next. A new message may first have to wait for the object to fade in or for the old text to
 * fade out, and only then starts its reveal. The cases interrupt these waits with a tap, a hide or
 * another message, join continued messages, and change the skip state that the fades obey. The
 * fixture's interval, skip and log variables steer the controller, so they are set before the call
 * they should affect.
 */
#include <gtest/gtest.h>

#include <string>

#include "message_test_support.h"
#include "script/log_item.h"

namespace ADV::Manager {
namespace {

using Testing::MessageFixture;

class MessageFlowTest : public MessageFixture {
 protected:
  // Takes a string, not a char, because one kana is several bytes in UTF-8.
  static std::string Repeat(const std::string& letter, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += letter;
    return out;
  }
};

TEST_F(MessageFlowTest, AHiddenObjectFadesInThenRevealsFromEmpty) {
  controller->SetActive(false);
  controller->SetMessage("あいう", false, false, false);
  EXPECT_TRUE(controller->IsActive());
  EXPECT_EQ(controller->Alpha(), 0.0f);
  EXPECT_FALSE(controller->IsFinish);
  Frames(6);
  EXPECT_GT(controller->Alpha(), 0.0f);
  EXPECT_LT(controller->Alpha(), 1.0f);
  EXPECT_TRUE(controller->DisplayTexts().empty());  // the reveal waits for the fade
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_EQ(controller->Alpha(), 1.0f);
  EXPECT_EQ(Shown(), "あいう");
}

TEST_F(MessageFlowTest, TheOldTextFadesOutAndATapCutsTheFadeShort) {
  // An interval below 2 ms completes a text without a reveal, which gets the old message up
  // quickly. The 0.016 set further down brings the stepwise reveal back, so that completion by the
  // tap can be told from completion by speed.
  interval = 0.001f;
  controller->SetMessage("まえ", false, false, false);
  Frames(20);
  ASSERT_EQ(Shown(), "まえ");
  interval = 0.016f;
  controller->SetMessage("つぎ", false, false, false);
  Frames(4);
  EXPECT_EQ(Shown(), "まえ");
  EXPECT_LT(visible->Color().a, 1.0f);
  EXPECT_GT(visible->Color().a, 0.0f);
  controller->Skip();  // the tap: fade stops at the next frame, the new text completes at once
  Frames(1);
  EXPECT_EQ(controller->OriginalText(), "つぎ");
  EXPECT_EQ(visible->Color().a, 1.0f);
  ASSERT_EQ(FramesUntilFinished(), 1);
  EXPECT_EQ(Shown(), "つぎ");
}

TEST_F(MessageFlowTest, AContinuedMessageRevealsOnlyItsOwnPartAndRewritesTheLog) {
  log = std::make_shared<LogItem>();
  interval = 0.001f;
  controller->SetMessage(Repeat("あ", 15), false, true, false);
  Frames(20);
  ASSERT_TRUE(controller->AfterContinueText);
  interval = 0.016f;
  log->Text = Repeat("い", 10);  // the message command logged the new line on its own
  controller->SetMessage(Repeat("い", 10), false, false, false);
  Frames(1);  // a continued text is not faded
  // Twenty letters fit a line: the joined run breaks inside the new part.
  EXPECT_EQ(controller->OriginalText(), Repeat("あ", 15) + Repeat("い", 5) + "\n" + Repeat("い", 5));
  EXPECT_EQ(controller->FormatedText(), Repeat("い", 5) + "\n" + Repeat("い", 5));
  EXPECT_EQ(log->Text, Repeat("あ", 15) + Repeat("い", 10));
  EXPECT_FALSE(controller->AfterContinueText);
  Frames(1);
  // rfind with position 0 tests for a prefix. The next check finds the first colour tag right
  // behind that prefix, so the fading letters start exactly where the new part does.
  EXPECT_EQ(Shown().rfind(Repeat("あ", 15), 0), 0u) << Shown();  // the earlier text stays fully shown
  EXPECT_EQ(Shown().find("<color="), Repeat("あ", 15).size());
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_EQ(Shown(), controller->OriginalText());
}

TEST_F(MessageFlowTest, AContinuedRunKeepsTheColoursOfItsParts) {
  interval = 0.001f;
  controller->SetMessage("<color=#FF0000>あか</color>", false, true, false);
  Frames(20);
  controller->SetMessage("しろ<color=#0000FF>あお</color>", false, false, false);
  Frames(20);
  // This holds the new part alone, while the colour indices count the joined text: letters 0 and 1
  // are あか, 2 and 3 しろ, 4 and 5 あお. Untagged letters take the text's grey, 0.54 * 255 = 137.7,
  // which is 0x89.
  EXPECT_EQ(controller->FormatedText(), "しろあお");
  EXPECT_EQ(controller->GetColorStringFromLetterIndex(0), "#FF0000");
  EXPECT_EQ(controller->GetColorStringFromLetterIndex(2), "#898989");
  EXPECT_EQ(controller->GetColorStringFromLetterIndex(4), "#0000FF");
  const auto runs = Engine::UI::RichText::Parse(Shown());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "あか");
  EXPECT_EQ(runs[2].text, "あお");
}

TEST_F(MessageFlowTest, DuringFastForwardShowNeitherShowsNorGoesOn) {
  controller->SetActive(false);
  // With this value Show leaves the object hidden and does not call back, and a message builds no
  // steps. It differs from the value 2 in the next test, where Show completes at once.
  skip = 0;
  bool called = false;
  controller->Show([&called] { called = true; });
  controller->SetMessage("あ", false, false, false);
  Frames(30);
  EXPECT_FALSE(called);
  EXPECT_FALSE(controller->IsActive());
  EXPECT_TRUE(controller->DisplayTexts().empty());
}

TEST_F(MessageFlowTest, ShowAndHideFadeOrSnapWithTheSkipState) {
  controller->SetActive(false);
  bool called = false;
  controller->Show([&called] { called = true; });
  EXPECT_FALSE(called);
  Frames(14);
  EXPECT_TRUE(called);
  EXPECT_EQ(controller->Alpha(), 1.0f);
  controller->Hide();
  // After 6 frames the hide is still fading and the object is active; it is switched off only at
  // the end of the fade.
  Frames(6);
  EXPECT_TRUE(controller->IsActive());
  Frames(10);
  EXPECT_FALSE(controller->IsActive());
  EXPECT_EQ(controller->Alpha(), 0.0f);

  // No frame runs from here on, so both calls must finish, callback included, before they return.
  skip = 2;
  called = false;
  controller->Show([&called] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(controller->Alpha(), 1.0f);
  controller->Hide();
  EXPECT_FALSE(controller->IsActive());
}

TEST_F(MessageFlowTest, AMessageDuringTheHideFadeShowsTheObjectAgain) {
  interval = 0.001f;
  controller->Hide();
  // Three frames leave the hide fade unfinished. If the message did not cancel it, its end would
  // switch the object off and the text would be lost.
  Frames(3);
  controller->SetMessage("あ", false, false, false);
  Frames(30);
  EXPECT_TRUE(controller->IsActive());
  EXPECT_EQ(controller->Alpha(), 1.0f);
  EXPECT_EQ(Shown(), "あ");
}

// The readings registered go with the message that is shown, not with one replaced while it
// waited for the old text's fade.
TEST_F(MessageFlowTest, AMessageReplacedDuringTheFadeIsNeverShown) {
  interval = 0.001f;
  controller->SetMessage("まえ", false, false, false);
  Frames(20);
  // Registered before the message that gets replaced, the pair must still be there for the third
  // one, which contains the word.
  controller->RegisterRubyPair("東京", "とうきょう");
  interval = 0.016f;
  controller->SetMessage("すぐ消える", false, false, false);
  // Two frames are still inside the old text's fade, so the second message is waiting when the
  // third arrives.
  Frames(2);
  controller->SetMessage("東京へ行く", false, false, false);
  ASSERT_GT(FramesUntilFinished(), 0);
  EXPECT_EQ(controller->OriginalText(), "東京へ行く");
  ASSERT_EQ(controller->RubyList().size(), 1u);
  EXPECT_TRUE(controller->RubyList()[0].IsShow);
}

TEST_F(MessageFlowTest, WithoutATextElementSetMessageDoesNothing) {
  // Neither text element is set. SetMessage must then leave IsFinish true, or code waiting for the
  // end of the message would wait forever; the frames give any started work time to show itself.
  MessageController::Parts parts;
  parts.node = message;
  MessageContext context;
  context.loop = &loop;
  MessageController bare(parts, context);
  bare.SetMessage("あ", false, false, false);
  Frames(20);
  EXPECT_TRUE(bare.IsFinish);
  EXPECT_TRUE(bare.DisplayTexts().empty());
}

}  // namespace
}  // namespace ADV::Manager
