// The answer buttons of a choice: one button per label, made from the layout's template in
// the container, which shows only while a choice is open. A button shows its selected look
// while the pointer is over it and answers when the pointer is released on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/game_screen_services.h"

namespace Engine::UI {
class Node;
class Screen;
}  // namespace Engine::UI

namespace ADV::Manager {

class ChooseController;

class ChooseManager final : public IChooseManager {
 public:
  // The look of the buttons; every member comes from the screen's configuration.
  struct Look {
    std::string chooseBox = "ChooseBox";  // the button template
    int maxChooseCount = 7;
    float spacing = 84;                   // units between the middles of two buttons
    std::string nonSelectedImage;
    std::string selectedImage;
    std::string nonSelectedColor = "#FFFFFF";
    std::string selectedColor = "#FFFFFF";
  };
  ChooseManager(Engine::UI::Screen& screen, Engine::UI::Node& container, Look look);
  ~ChooseManager() override;

  void Open(const std::vector<std::string>& labels, std::function<void(int)> chosen) override;
  void Close() override;
  bool IsOpen() const override;
  int MaxChooseCount() const override { return look_.maxChooseCount; }

  // Answers with button `n` as if the player released it there (the input script, the
  // keyboard); false when no such button is shown.
  bool Choose(int n) override;
  // The buttons on screen, in answer order.
  const std::vector<std::unique_ptr<ChooseController>>& Buttons() const { return buttons_; }

 private:
  Engine::UI::Screen& screen_;
  Engine::UI::Node& container_;
  Look look_;
  std::vector<std::unique_ptr<ChooseController>> buttons_;
  std::function<void(int)> chosen_;
};

}  // namespace ADV::Manager
