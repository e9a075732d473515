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
class ScreenConfig;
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
  // The look from the screen configuration's "choices" object; missing keys keep the defaults.
  static Look ReadLook(const Engine::UI::ScreenConfig& config);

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

  // The selected look on button `n` alone (the pointer entered it); -1 clears it.
  void Select(int n);
  // The button that looks selected, or -1.
  int SelectedIndex() const;
  // Up and down keys: the selected look moves by `delta` buttons, wrapping at the ends; with
  // none selected, down starts at the first button and up at the last.
  void MoveSelection(int delta);
  // Enter: answers with the selected button; false when none is selected.
  bool ChooseSelected();

 private:
  friend class ChooseController;
  // A button was released while selected.
  void Answer(int chooseNum);
  void Build(int chooseNum, const std::string& label, int count);
  Engine::UI::Node* MakeButtonNode();
  void ClearButtons();


  Engine::UI::Screen& screen_;
  Engine::UI::Node& container_;
  Look look_;
  std::vector<std::unique_ptr<ChooseController>> buttons_;
  std::function<void(int)> chosen_;
  // Buttons closed while one of them was answering; they go once the answer is over.
  std::vector<std::unique_ptr<ChooseController>> retired_;
  int answering_ = 0;
  bool open_ = false;
};

}  // namespace ADV::Manager
