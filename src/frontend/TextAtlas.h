#pragma once
// A glyph atlas: the printable ASCII characters of one TrueType font baked into a single-channel
// bitmap at one pixel height (stb_truetype), and the quads that draw a string from it. The same
// bitmap holds a solid texel and the masks of the icon shapes (frontend/IconShapes), so that the
// interface is one texture. CPU only; the renderer uploads the bitmap.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ScreenQuad.h"
#include "platform/ui/IconRecipe.h"

namespace vessar::frontend {

class TextAtlas {
 public:
  static constexpr int kSize = 1024;  // the bitmap is kSize × kSize
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;  // ' ' to 'ÿ': ASCII and Latin-1 (the interface writes "1×")
  static constexpr int kShapeTop = 900;  // first row of the icon shapes' masks, below every glyph

  // Throws std::runtime_error naming the file when the font cannot be read or baked.
  TextAtlas(const std::string& fontPath, float pixelHeight);

  const std::vector<unsigned char>& bitmap() const { return bitmap_; }
  float pixelHeight() const { return pixelHeight_; }

  // Appends one quad per visible glyph; (x, baseline) is the pen's start, origin bottom-left.
  // Characters outside the atlas are drawn as '?'. Returns the pen's x after the text.
  float Layout(std::string_view text, float x, float baseline, const platform::Color& color,
               std::vector<ScreenQuad>& out) const;
  float Width(std::string_view text) const;

  // Pixels of one em in the baked bitmap: the interface measures text in em sizes (platform
  // Font), the atlas is baked by pixel height; this converts between them.
  float emPixels() const { return emPixels_; }
  // Appends the quad of one glyph drawn at `emSize` pixels per em with its origin at (x,
  // baseline); the caller moves the pen (by the interface font's advance). A space adds nothing.
  void Glyph(char32_t codepoint, float x, float baseline, float emSize, const platform::Color& color,
             std::vector<ScreenQuad>& out) const;
  // A texel that is always full: solid quads sample it, so that panels and text share one pass.
  platform::Vec2 solidUv() const { return solidUv_; }
  // The texture corners of an icon shape's mask: bottom-left and top-right.
  void ShapeUv(platform::IconShape shape, platform::Vec2& uvMin, platform::Vec2& uvMax) const;
  // The quads of a glyph string at emSize pixels per em, centred on `centre`; returns their box.
  platform::Vec2 CentredText(std::string_view text, const platform::Vec2& centre, float emSize,
                             const platform::Color& color, std::vector<ScreenQuad>& out) const;

 private:
  struct Baked {
    unsigned short x0, y0, x1, y1;  // in the bitmap
    float xoff, yoff, xadvance;
  };
  std::vector<unsigned char> bitmap_;
  std::array<Baked, kCount> glyphs_{};
  float pixelHeight_;
  float emPixels_ = 0.0f;
  platform::Vec2 solidUv_{0.0f};
};

}  // namespace vessar::frontend
