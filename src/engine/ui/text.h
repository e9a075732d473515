// A text element: the string (with colour tags when rich text is on), colour, font size,
// alignment, an outline and how many characters show (for a letter-by-letter reveal). With a
// text shaper set it draws real glyphs; without one each character draws as a box.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/i_text_shaper.h"
#include "engine/ui/text_layout.h"

namespace Engine::UI {

class Text final : public Graphic {
 public:
  explicit Text(Node& node) : Graphic(node) {}

  const std::string& Value() const { return text_; }
  void Value(std::string value);
  float FontSize() const { return fontSize_; }
  void FontSize(float value);
  TextAnchor Alignment() const { return alignment_; }
  void Alignment(TextAnchor value);
  float LineSpacing() const { return lineSpacing_; }
  void LineSpacing(float value);
  bool RichText() const { return richText_; }
  void RichText(bool value);
  bool Outline() const { return outline_; }
  void Outline(bool value);
  Engine::Color OutlineColor() const { return outlineColor_; }
  void OutlineColor(Engine::Color value);
  // Characters (code points of the text without tags) that show; negative: all of them.
  int MaxVisibleCharacters() const { return maxVisible_; }
  void MaxVisibleCharacters(int value);
  // The engine that shapes this text (not owned; it must outlive the text). Null: the canvas's,
  // and without that, boxes.
  ITextShaper* Shaper() const { return shaper_; }
  void Shaper(ITextShaper* value);
  // The shaper this text lays out with: its own, else the canvas's; null for boxes.
  ITextShaper* ActiveShaper() const;
  TextStyle Style() const;
  // The glyphs as laid out in the node's box now: one per shown character, with its index.
  const TextLayoutResult& LaidOut();
  // Characters of the text without tags.
  int CharacterCount();
  int LineCount();

  void Emit(const DrawContext& context) override;

 private:
  void Invalidate();
  const TextLayoutResult& Layout(const LocalRect& rect);
  void EmitOutline(const DrawContext& context, const TextLayoutResult& layout, Engine::Color base) const;

  std::string text_;
  float fontSize_ = 24.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  bool outline_ = false;
  Engine::Color outlineColor_{0, 0, 0, 1};
  int maxVisible_ = -1;
  ITextShaper* shaper_ = nullptr;
  ITextShaper* laidOutWith_ = nullptr;

  TextLayoutResult layout_;
  LocalRect laidOutFor_{};
  bool layoutValid_ = false;
};

}  // namespace Engine::UI
