#pragma once
// Text measuring with the shipped interface font (DejaVu Sans, read with stb_truetype), so that
// wrapping and sizes come out the same headless and in a window. Glyphs are placed by their
// advances alone (no kerning), and the desktop front end draws them the same way.
//
// The font file is, in order: the file given to SetFile, the environment variable VESSAR_FONT,
// or kDefaultFile (the Debian path of fonts-dejavu-core). A missing or unreadable file is one
// error line, and text is then measured with a fixed advance so that play goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vessar::platform {

struct TextLine {
  int start = 0;   // byte offset into the text
  int length = 0;  // bytes, without the line break or the spaces a wrap ate
  float width = 0.0f;
};

class Font {
 public:
  static const char* const kDefaultFile;

  // The interface font, loaded on first use.
  static const Font& Default();
  // Uses another font file from now on (loaded on next use); "" goes back to the default order.
  static void SetFile(std::string path);

  ~Font();
  bool loaded() const { return loaded_; }
  const std::string& file() const { return file_; }

  // Widths and heights in the units of `size` (the em size, as a text label's font size).
  float Advance(char32_t codepoint, float size) const;
  float Width(std::string_view utf8, float size) const;
  float LineHeight(float size) const { return lineHeight_ * size; }
  float Ascent(float size) const { return ascent_ * size; }

  // The lines of `text`: broken at '\n' and, when wrapWidth > 0, between words so that no line
  // is wider than wrapWidth (a word wider than a line is broken between letters). Reuses `out`.
  void BreakLines(std::string_view text, float size, float wrapWidth, std::vector<TextLine>& out) const;

 private:
  explicit Font(std::string file);
  float AdvanceEm(char32_t codepoint) const;

  struct Face;
  std::string file_;
  std::unique_ptr<Face> face_;
  bool loaded_ = false;
  float ascent_ = 0.8f;
  float lineHeight_ = 1.2f;
  float asciiAdvance_[128] = {};  // em units; the common case without a glyph lookup
};

// Decodes one UTF-8 character at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace vessar::platform
