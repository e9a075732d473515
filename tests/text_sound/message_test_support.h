// A message text object as the window lays it out: the object with its group alpha, the
// visible text and its hidden twin in the same box, driven by a frame loop, with the skip,
// auto and speed settings and the log's last entry in the test's hands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/loop/frame_loop.h"
#include "engine/ui/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "text_sound/message_controller.h"

namespace ADV::Manager::Testing {

class MessageFixture : public ::testing::Test {
 protected:
  static constexpr float kWidth = 400;  // twenty full-width letters at size 20 without a font

  MessageFixture() : root("Root") {
    message = &Place(root, "Message");
    visible = &Place(*message, "Text").AddComponent<Engine::UI::Text>();
    all = &Place(*message, "AllText").AddComponent<Engine::UI::Text>();
    for (Engine::UI::Text* text : {visible, all}) text->FontSize(20);
  }
  void SetUp() override { Make(); }

  void Make() {
    MessageContext context;
    context.loop = &loop;
    context.skip = [this] { return skip; };
    context.autoMode = [this] { return autoMode; };
    context.textShowInterval = [this] { return interval; };
    context.alreadyReadTextColor = [this] { return readColor; };
    context.lastLogItem = [this] { return log; };
    MessageController::Parts parts;
    parts.node = message;
    parts.uiText = visible;
    parts.allText = all;
    controller.reset();
    controller = std::make_unique<MessageController>(parts, context);
  }

  static Engine::UI::Node& Place(Engine::UI::Node& parent, const std::string& name) {
    Engine::UI::Node& node = parent.CreateChild(name);
    Engine::UI::RectPlacement placement;
    placement.sizeDelta = {kWidth, 200};
    node.Transform().Placement(placement);
    return node;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      loop.RunLogicalFrame();
      loop.EndFrame();
    }
  }
  // Frames until the controller says the text is complete; -1 if it never does.
  int FramesUntilFinished(int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (controller->IsFinish) return frame;
    }
    return -1;
  }
  // A new message straight into its reveal, as SetMessage's fade would end.
  void Reveal(const std::string& text, float speed, bool clickWait = false) {
    controller->IsFinish = false;
    controller->MakeDisplayTextList(text, Engine::Color{0.54f, 0.54f, 0.54f, 1}, false);
    controller->ShowTextInOrder(speed, clickWait);
  }
  std::string Shown() const { return visible->Value(); }
  static std::string Plain(const std::string& text) { return Engine::UI::RichText::Strip(text); }

  Engine::FrameLoop loop;
  Engine::UI::Node root;
  Engine::UI::Node* message = nullptr;
  Engine::UI::Text* visible = nullptr;
  Engine::UI::Text* all = nullptr;
  int skip = -1;
  bool autoMode = false;
  float interval = 0.016f;
  bool readColor = true;
  LogItemPtr log;
  std::unique_ptr<MessageController> controller;
};

}  // namespace ADV::Manager::Testing
