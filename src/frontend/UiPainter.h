#pragma once
// The interface model as screen quads, bottom first: each image a coloured rectangle, or the
// procedural icon its sprite names (frontend/IconPainter), with a button's state tint on top and
// a filled image cut to its fill; each text label its glyphs placed with
// the interface font's advances, so that what the engine measured is what is drawn. Everything is
// cut to its clip rectangle (scroll views) and faded by its opacity. CPU only; the renderer draws
// the quads over the 3D picture in one pass.
#include <vector>

#include "frontend/IconPainter.h"
#include "frontend/ScreenQuad.h"

namespace vessar::platform {
class Text;
class Ui;
struct Rect;
struct UiEntry;
}  // namespace vessar::platform

namespace vessar::frontend {

class TextAtlas;

class UiPainter {
 public:
  explicit UiPainter(const TextAtlas& atlas) : atlas_(atlas), icons_(atlas) {}

  // Replaces `quads` with the picture of the model's current draw list (refresh it first).
  void Paint(const platform::Ui& ui, std::vector<ScreenQuad>& quads);
  // Appends `q` cut to `clip`, its texture coordinates cut with it; nothing when nothing is left.
  static void AddClipped(ScreenQuad q, const platform::Rect& clip, std::vector<ScreenQuad>& quads);

 private:
  void PaintText(const platform::UiEntry& entry, const platform::Text& text, std::vector<ScreenQuad>& quads);

  const TextAtlas& atlas_;
  IconPainter icons_;
  std::vector<ScreenQuad> glyphs_;
};

}  // namespace vessar::frontend
