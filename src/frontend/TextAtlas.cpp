/*
 * Bakes a font's glyphs, the icon masks and one solid patch into a single bitmap, so that text,
 * icons and plain rectangles can be drawn from the same texture. Layout and Width work in the
 * baked pixel size and step by the baked advances. CentredText and Glyph scale to a given em size,
 * and CentredText steps by the interface font's advances. The text methods append quads to the
 * caller's list and do not clear it.
 */
#include "frontend/TextAtlas.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

#include "frontend/IconShapes.h"
#include "platform/ui/Font.h"

namespace vessar::frontend {
namespace {

// A byte outside the baked range is shown as a question mark, so the result is a valid index into
// glyphs_.
int GlyphIndex(char c) {
  const int i = static_cast<unsigned char>(c) - TextAtlas::kFirst;
  return i >= 0 && i < TextAtlas::kCount ? i : '?' - TextAtlas::kFirst;
}

}  // namespace

TextAtlas::TextAtlas(const std::string& fontPath, float pixelHeight)
    : bitmap_(static_cast<std::size_t>(kSize) * kSize), pixelHeight_(pixelHeight) {
  std::ifstream in(fontPath, std::ios::binary);
  const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (font.empty()) throw std::runtime_error(fontPath + ": cannot read the font");
  std::array<stbtt_bakedchar, kCount> baked{};
  const int rows = stbtt_BakeFontBitmap(font.data(), 0, pixelHeight, bitmap_.data(), kSize, kSize, kFirst, kCount,
                                        baked.data());
  // The baker returns the first unused row, or zero or less when not every glyph fitted. The
  // glyphs must also end above the icon masks, which are written after baking because the baker
  // clears the bitmap.
  if (rows <= 0 || rows > kShapeTop - 1) throw std::runtime_error(fontPath + ": the font does not fit the glyph atlas");
  BakeIconShapes(bitmap_, kSize, 0, kShapeTop);
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, font.data(), 0)) throw std::runtime_error(fontPath + ": not a TrueType font");
  // The em size in pixels at the baked height, which spans ascent to descent. A font with 2000
  // units per em and 2400 from ascent to descent, baked at 48, gives 48 / 2400 * 2000 = 40.
  emPixels_ = stbtt_ScaleForPixelHeight(&info, pixelHeight) / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  // The last two rows are below every glyph: a full 2×2 block there is the solid texel.
  for (int y = kSize - 2; y < kSize; ++y)
    for (int x = kSize - 2; x < kSize; ++x) bitmap_[static_cast<std::size_t>(y) * kSize + x] = 255;
  // This is the corner shared by the four texels of the block, so linear filtering mixes four full
  // values.
  solidUv_ = {(kSize - 1.0f) / kSize, (kSize - 1.0f) / kSize};
  for (int i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
    glyphs_[static_cast<std::size_t>(i)] = {b.x0, b.y0, b.x1, b.y1, b.xoff, b.yoff, b.xadvance};
  }
}

// Treats each byte as one character and returns the pen position after the last, where a following
// run can start.
float TextAtlas::Layout(std::string_view text, float x, float baseline, const platform::Color& color,
                        std::vector<ScreenQuad>& out) const {
  constexpr float kTexel = 1.0f / kSize;
  for (const char c : text) {
    const Baked& g = glyphs_[static_cast<std::size_t>(GlyphIndex(c))];
    if (g.x1 > g.x0 && g.y1 > g.y0) {
      // The atlas counts y downwards from the baseline; the screen counts it upwards.
      const float left = x + g.xoff, top = baseline - g.yoff;
      ScreenQuad q;
      // yoff is negative for ink above the baseline: with baseline 100, yoff -30 and a height of
      // 40, the quad runs from 90 up to 130.
      q.min = {left, top - static_cast<float>(g.y1 - g.y0)};
      q.max = {left + static_cast<float>(g.x1 - g.x0), top};
      // uvMin belongs to the bottom-left corner, so it takes the glyph's lowest bitmap row, y1.
      q.uvMin = {g.x0 * kTexel, g.y1 * kTexel};
      q.uvMax = {g.x1 * kTexel, g.y0 * kTexel};
      q.color = color;
      out.push_back(q);
    }
    // Glyphs without ink, such as a space, add no quad but still move the pen.
    x += g.xadvance;
  }
  return x;
}

// The masks lie side by side in one row with a texel between them. Were they 32 texels wide, shape
// 2 would span 66.5 to 97.5, the centres of its first and last texels.
void TextAtlas::ShapeUv(platform::IconShape shape, platform::Vec2& uvMin, platform::Vec2& uvMax) const {
  constexpr float kTexel = 1.0f / kSize;
  // Half a texel in from the mask's edge, so that linear filtering never reads its neighbour.
  const float left = static_cast<float>(static_cast<int>(shape) * (kIconMaskSize + 1)) + 0.5f;
  const float top = static_cast<float>(kShapeTop) + 0.5f;
  uvMin = {left * kTexel, (top + kIconMaskSize - 1.0f) * kTexel};  // the bitmap's rows run downwards
  uvMax = {(left + kIconMaskSize - 1.0f) * kTexel, top * kTexel};
}

// Lays the text out from the origin, measures its ink and then moves it to `centre`. Returns the
// ink's width and height, or zero when nothing was drawn.
platform::Vec2 TextAtlas::CentredText(std::string_view text, const platform::Vec2& centre, float emSize,
                                      const platform::Color& color, std::vector<ScreenQuad>& out) const {
  // Quads already in the list belong to the caller; only those from here on are measured and
  // moved.
  const std::size_t first = out.size();
  const platform::Font& font = platform::Font::Default();
  const float fontSize = emSize;  // the interface font measures in em sizes of one pixel per unit
  float x = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    // NextCodepoint moves `i` past the character it read, so the loop has no step of its own.
    const char32_t c = platform::NextCodepoint(text, i);
    Glyph(c, x, 0.0f, emSize, color, out);
    x += font.Advance(c, fontSize);
  }
  if (out.size() == first) return platform::Vec2(0.0f);
  platform::Vec2 lo = out[first].min, hi = out[first].max;
  for (std::size_t i = first; i < out.size(); ++i) {
    lo = glm::min(lo, out[i].min);
    hi = glm::max(hi, out[i].max);
  }
  // The ink's own box is centred, whatever the glyphs' bearings.
  const platform::Vec2 shift = centre - (lo + hi) * 0.5f;
  // Ink from (1, -2) to (21, 10) has its middle at (11, 4); for a centre of (100, 50) the shift is
  // (89, 46).
  for (std::size_t i = first; i < out.size(); ++i) {
    out[i].min += shift;
    out[i].max += shift;
  }
  return hi - lo;
}

// Adds the same advances as Layout, so it equals the distance Layout moves the pen.
float TextAtlas::Width(std::string_view text) const {
  float w = 0.0f;
  for (const char c : text) w += glyphs_[static_cast<std::size_t>(GlyphIndex(c))].xadvance;
  return w;
}

}  // namespace vessar::frontend

namespace vessar::frontend {

// Adds one glyph at any em size. The pen is left to the caller, as CentredText does with the
// font's advance.
void TextAtlas::Glyph(char32_t codepoint, float x, float baseline, float emSize, const platform::Color& color,
                      std::vector<ScreenQuad>& out) const {
  const bool baked = codepoint >= static_cast<char32_t>(kFirst) && codepoint < static_cast<char32_t>(kFirst + kCount);
  const int index = baked ? static_cast<int>(codepoint) - kFirst : '?' - kFirst;
  const Baked& g = glyphs_[static_cast<std::size_t>(index)];
  // Also guards the division by emPixels_ below.
  if (g.x1 <= g.x0 || g.y1 <= g.y0 || emPixels_ <= 0.0f) return;
  constexpr float kTexel = 1.0f / kSize;
  // Offsets and size are scaled alike: an em of 20 from glyphs baked at 40 gives 0.5.
  const float s = emSize / emPixels_;
  const float left = x + g.xoff * s, top = baseline - g.yoff * s;
  ScreenQuad q;
  q.min = {left, top - static_cast<float>(g.y1 - g.y0) * s};
  q.max = {left + static_cast<float>(g.x1 - g.x0) * s, top};
  q.uvMin = {g.x0 * kTexel, g.y1 * kTexel};
  q.uvMax = {g.x1 * kTexel, g.y0 * kTexel};
  q.color = color;
  out.push_back(q);
}

}  // namespace vessar::frontend
