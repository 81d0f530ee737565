/*
 * Measures and wraps interface text from the glyph advances of one font file. Default() loads a
 * process-wide font on first call and SetFile() drops it so that the next Default() loads again,
 * both under one lock. Text is read a character at a time through NextCodepoint(), AdvanceEm()
 * gives each character's width in em units, and Width() and BreakLines() scale it by the font
 * size. When the file cannot be used there is no Face, and the same calls go on with a fixed
 * advance.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include <stb_truetype.h>

#include "platform/Log.h"

#ifndef VESSAR_DEFAULT_FONT
#define VESSAR_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vessar::platform {
namespace {

// Without a font file every glyph is this wide, in em units.
constexpr float kFallbackAdvance = 0.55f;

// The interface font: one for the process, shared by every engine on purpose (it is measured
// the same everywhere), loaded once under a lock. SetFile is for start-up and tests.
std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

std::string& ChosenFile() {
  static std::string file;
  return file;
}

// Touch this and ChosenFile() only while holding FontLock(); neither takes the lock itself.
std::unique_ptr<Font>& Loaded() {
  static std::unique_ptr<Font> font;
  return font;
}

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

const char* const Font::kDefaultFile = VESSAR_DEFAULT_FONT;

// stb_truetype does not copy the file: info points into data, so the two stay together and data
// must not change after stbtt_InitFont.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 0.0f;  // font units to em
};

// Needs i < text.size(), since the first byte is read unchecked. The lead byte gives the number of
// bytes to follow and the top bits: C3 A9 has one more byte, starts as 3 and becomes 3 * 64 + 41 =
// 233, U+00E9. Every path moves i forward, so a loop over the text ends.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) {  // cut short at the end
    i = text.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<std::size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      // Stops at the offending byte instead of past it, so that it is read as the start of the
      // next character: C3 41 gives U+FFFD, then 'A'.
      i += static_cast<std::size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

Font::Font(std::string file) : file_(std::move(file)), face_(std::make_unique<Face>()) {
  std::ifstream in(file_, std::ios::binary);
  if (in) face_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const unsigned char* data = face_->data.data();
  const int offset = face_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&face_->info, data, offset)) {
    Log::Error(fmt::format("Font: cannot read the interface font '{}' (install fonts-dejavu-core, or set "
                           "VESSAR_FONT to a .ttf file); text is measured with a fixed advance",
                           file_));
    face_.reset();
    for (float& a : asciiAdvance_) a = kFallbackAdvance;
    return;
  }
  loaded_ = true;
  face_->emScale = stbtt_ScaleForMappingEmToPixels(&face_->info, 1.0f);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
  ascent_ = static_cast<float>(ascent) * face_->emScale;
  // The descent is negative below the baseline, so subtracting it adds: 800, -200 and a gap of 100
  // in a 1000-unit em make a line height of 1.1.
  lineHeight_ = static_cast<float>(ascent - descent + lineGap) * face_->emScale;
  for (int c = 0; c < 128; ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, c, &advance, &bearing);
    asciiAdvance_[c] = static_cast<float>(advance) * face_->emScale;
  }
}

Font::~Font() = default;

const Font& Font::Default() {
  std::lock_guard guard(FontLock());
  std::unique_ptr<Font>& font = Loaded();
  if (!font) {
    std::string file = ChosenFile();
    if (file.empty()) {
      const char* env = std::getenv("VESSAR_FONT");
      // A variable that is set but empty counts as not set.
      file = env && *env ? env : kDefaultFile;
    }
    font.reset(new Font(std::move(file)));
  }
  return *font;
}

// Destroys the loaded font, so a reference from Default() must not be kept across this call.
void Font::SetFile(std::string path) {
  std::lock_guard guard(FontLock());
  ChosenFile() = std::move(path);
  Loaded().reset();
}

// The constructor fills the ASCII table with or without a face, so only characters from 128 up
// need the test for a missing one.
float Font::AdvanceEm(char32_t codepoint) const {
  if (codepoint < 128) return asciiAdvance_[codepoint];
  if (!face_) return kFallbackAdvance;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&face_->info, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * face_->emScale;
}

float Font::Advance(char32_t codepoint, float size) const { return AdvanceEm(codepoint) * size; }

float Font::Width(std::string_view utf8, float size) const {
  float em = 0.0f;
  for (std::size_t i = 0; i < utf8.size();) em += AdvanceEm(NextCodepoint(utf8, i));
  return em * size;
}

// One pass over the text that remembers the last run of spaces. With every advance 1 and wrapWidth
// 4, "ab cd" overflows at 'd': the line (0, 2 bytes, width 2) is pushed, the next starts at byte 3
// with "c" already on it, and the end pushes (3, 2 bytes, width 2).
void Font::BreakLines(std::string_view text, float size, float wrapWidth, std::vector<TextLine>& out) const {
  out.clear();
  const bool wrap = wrapWidth > 0.0f;
  std::size_t lineStart = 0;
  float lineWidth = 0.0f;
  // The last place the line may break: after a run of spaces, and the line's width before them.
  std::size_t breakEnd = std::string_view::npos, breakResume = 0;
  float breakWidth = 0.0f;
  auto push = [&](std::size_t end, float width) {
    out.push_back({static_cast<int>(lineStart), static_cast<int>(end - lineStart), width});
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t c = NextCodepoint(text, i);
    if (c == U'\n') {
      push(at, lineWidth);
      lineStart = i;
      lineWidth = 0.0f;
      breakEnd = std::string_view::npos;
      continue;
    }
    const float advance = AdvanceEm(c) * size;
    if (IsBreakingSpace(c)) {
      // A space that does not follow directly on the last one opens a new run; further spaces only
      // move breakResume, so a wrap drops the whole run.
      if (breakEnd == std::string_view::npos || breakResume != at) {
        breakEnd = at;
        breakWidth = lineWidth;
      }
      breakResume = i;
      lineWidth += advance;
      continue;
    }
    if (wrap && lineWidth + advance > wrapWidth && at > lineStart) {
      if (breakEnd != std::string_view::npos && breakEnd > lineStart) {
        // Break at the last spaces; the word in progress starts the next line.
        push(breakEnd, breakWidth);
        lineStart = breakResume;
        lineWidth = Width(text.substr(lineStart, at - lineStart), size);
      } else if (breakEnd == lineStart) {
        // The line holds only leading spaces so far: drop them.
        lineStart = breakResume;
        lineWidth = Width(text.substr(lineStart, at - lineStart), size);
      } else {
        push(at, lineWidth);  // one word wider than the line: break between letters
        lineStart = at;
        lineWidth = 0.0f;
      }
      breakEnd = std::string_view::npos;
      // A wide character can overflow even after the restart, so the word is split here. Requiring
      // at > lineStart leaves at least one character on each line, even if that character alone is
      // wider than wrapWidth.
      if (lineWidth + advance > wrapWidth && at > lineStart) {
        push(at, lineWidth);
        lineStart = at;
        lineWidth = 0.0f;
      }
    }
    lineWidth += advance;
  }
  // Runs for empty text and after a final line break too, so there is at least one line, possibly
  // of length 0.
  push(text.size(), lineWidth);
}

}  // namespace vessar::platform
