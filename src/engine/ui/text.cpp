/*
 * Holds the text's settings and a cached glyph layout, and draws that layout as quads. Settings
 * that affect glyph placement or shaping drop the cache through Invalidate, while the outline
 * colour and the visible count just mark the element changed, as they are applied during drawing.
 * Layout rebuilds on demand, and drawing, LaidOut and the counts all go through it.
 */
#include "engine/ui/text.h"

#include "engine/ui/node.h"

namespace Engine::UI {

namespace {

// Shared by the style given to a shaper and by the grown boxes in EmitOutline, so both outlines
// use the same width.
constexpr float kOutlineWidth = 2.0f;

// Reports whether the field changed, so setting an equal value costs neither a layout nor a
// redraw.
template <class T>
bool Assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

}  // namespace

void Text::Value(std::string value) {
  if (Assign(text_, std::move(value))) Invalidate();
}

void Text::FontSize(float value) {
  if (Assign(fontSize_, value)) Invalidate();
}

void Text::Alignment(TextAnchor value) {
  if (Assign(alignment_, value)) Invalidate();
}

void Text::LineSpacing(float value) {
  if (Assign(lineSpacing_, value)) Invalidate();
}

void Text::RichText(bool value) {
  if (Assign(richText_, value)) Invalidate();
}

void Text::Outline(bool value) {
  // The shaper rasterises outlined glyphs only when asked, so they need a new layout.
  if (Assign(outline_, value)) Invalidate();
}

void Text::Shaper(ITextShaper* value) {
  if (Assign(shaper_, value)) Invalidate();
}

void Text::OutlineColor(Engine::Color value) {
  if (Assign(outlineColor_, value)) MarkChanged();
}

void Text::MaxVisibleCharacters(int value) {
  // One form for all negatives: going from -1 to -5 is then no change.
  if (value < 0) value = -1;
  if (Assign(maxVisible_, value)) MarkChanged();
}

ITextShaper* Text::ActiveShaper() const { return shaper_ ? shaper_ : GetNode().Tree().TextShaper(); }

TextStyle Text::Style() const {
  return TextStyle{fontSize_, lineSpacing_, alignment_, outline_ ? kOutlineWidth : 0.0f};
}

// The reference is to the cached member, so a later layout overwrites what it shows.
const TextLayoutResult& Text::LaidOut() { return Layout(GetNode().Transform().Rect()); }

int Text::CharacterCount() { return Layout(GetNode().Transform().Rect()).characterCount; }

int Text::LineCount() { return Layout(GetNode().Transform().Rect()).lineCount; }

void Text::Invalidate() {
  // The work waits until a layout is asked for, so several setters in a row cost one rebuild.
  layoutValid_ = false;
  MarkChanged();
}

const TextLayoutResult& Text::Layout(const LocalRect& rect) {
  ITextShaper* shaper = ActiveShaper();
  // The box and the shaper are compared here because either can change without a setter of this
  // class being called, for example when the tree gets another shaper.
  if (layoutValid_ && laidOutFor_ == rect && laidOutWith_ == shaper) return layout_;
  // With rich text off the whole string is one uncoloured run, and tags count and show as ordinary
  // characters.
  const std::vector<TextRun> runs = richText_ ? RichText::Parse(text_) : std::vector<TextRun>{TextRun{text_, {}}};
  laidOutWith_ = shaper;
  if (shaper) {
    layout_ = shaper->Lay(runs, Style(), rect);
  } else {
    layout_ = TextLayout::Lay(runs, fontSize_, lineSpacing_, alignment_, rect);
  }
  laidOutFor_ = rect;
  layoutValid_ = true;
  return layout_;
}

void Text::EmitOutline(const DrawContext& context, const TextLayoutResult& layout, Engine::Color base) const {
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // Compares the character index, not the glyph's place in the list, since spaces may have no
    // glyph. In "a b" with 2 visible, b has index 2 and stays hidden.
    if (maxVisible_ >= 0 && glyph.index >= maxVisible_) continue;
    // A letter's outline fades with the letter: a tag's alpha (a reveal) hides both.
    const float letterAlpha = glyph.color ? glyph.color->a : 1.0f;
    // The alphas multiply: an opaque outline on a half-faded text with a half-faded letter draws
    // at 0.25.
    const Engine::Color outline = outlineColor_.WithAlpha(outlineColor_.a * base.a * letterAlpha);
    if (outline.a <= 0) continue;
    if (glyph.outlineTexture.Valid()) {
      context.AddQuad(glyph.outlineBox, glyph.outlineUv, outline, glyph.outlineTexture, Material());
      continue;
    }
    // Without an outline picture a plain box grows by the width on each side: 20 by 20 becomes 24
    // by 24.
    const LocalRect box{glyph.box.min - Vector2{kOutlineWidth, kOutlineWidth},
                        glyph.box.size + Vector2{2 * kOutlineWidth, 2 * kOutlineWidth}};
    context.AddQuad(box, {0, 0, 1, 1}, outline, {}, Material());
  }
}

// Outlines go first, all of them, so no outline covers a neighbouring letter.
void Text::Emit(const DrawContext& context) {
  const TextLayoutResult& layout = Layout(context.Rect());
  const Engine::Color base = DrawColor();
  // Needed apart from base because a tag's colour replaces base's red, green and blue, and would
  // otherwise lose the tint.
  const Engine::Color tint = Tint();
  if (outline_) EmitOutline(context, layout, base);
  for (const PlacedGlyph& glyph : layout.glyphs) {
    if (maxVisible_ >= 0 && glyph.index >= maxVisible_) continue;
    Engine::Color color = base;
    if (glyph.color) {
      // A tag sets the hue; the text's own alpha still applies, so fades take coloured words along.
      color = {glyph.color->r * tint.r, glyph.color->g * tint.g, glyph.color->b * tint.b, glyph.color->a * base.a};
    }
    context.AddQuad(glyph.box, glyph.uv, color, glyph.texture, Material());
  }
}

}  // namespace Engine::UI
