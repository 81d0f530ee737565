/*
 * Turns the results of many simulated runs into one PNG, painted in memory and saved as the last
 * step. The font is loaded first, since no text can be measured or drawn without it; then three
 * functions paint waves, tower kinds and resources into boxes whose pixel positions they are
 * handed. Each sums its own figures over the runs and shares only the canvas with the others.
 * Later paint covers earlier paint, so grids come before bars and bars before lines. Y grows
 * downwards, so heights are subtracted from a box's bottom edge.
 */
#include "BalanceChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/ui/Font.h"

// The distribution's stb library holds both implementations, as for the engine's font.
#include <stb_image_write.h>
#include <stb_truetype.h>

namespace vessar::sim {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kPaper{250, 250, 247};
constexpr Rgb kInk{40, 40, 48};
constexpr Rgb kGrid{222, 222, 216};
constexpr Rgb kReached{176, 196, 222};
constexpr Rgb kLost{214, 72, 64};
constexpr Rgb kLife{30, 120, 60};
constexpr Rgb kDamage{232, 150, 40};
constexpr Rgb kKills{90, 90, 160};

// An image of packed RGB bytes, row by row from the top, with no padding between rows. LoadFont
// must have succeeded before TextWidth or Text is called.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
    Fill(0, 0, width, height, kPaper);
  }

  bool LoadFont(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    // font_ keeps pointers into these bytes instead of copying them, so fontData_ must stay
    // unchanged as long as text is drawn, and a copied Canvas would still read the first one's
    // buffer. A file that cannot be opened leaves the string empty and ends in the same error as a
    // broken font.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (fontData_.empty() ||
        !stbtt_InitFont(&font_, reinterpret_cast<const unsigned char*>(fontData_.data()), 0)) {
      error = "the font '" + file + "' cannot be read";
      return false;
    }
    return true;
  }

  // Mixes a colour into one pixel by the share `a`: ink's 40 over paper's 250 at 0.5 gives 145.
  // Pixels outside the image are dropped, so callers may draw across its edges.
  void Blend(int x, int y, const Rgb& c, float a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0.0f) return;
    std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 3)];
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(p[i] + (c[i] - p[i]) * std::min(1.0f, a)));
  }

  void Fill(int x, int y, int w, int h, const Rgb& c) {
    // The rectangle is clipped before the loops, and a width or height of 0 paints nothing, which
    // is how a bar for zero runs stays invisible.
    for (int j = std::max(0, y); j < std::min(height_, y + h); ++j)
      for (int i = std::max(0, x); i < std::min(width_, x + w); ++i) Blend(i, j, c, 1.0f);
  }

  // A line `thick` pixels wide, drawn as overlapping squares.
  void Line(float x0, float y0, float x1, float y1, const Rgb& c, int thick = 2) {
    // One step per pixel of length, rounded up, keeps neighbouring squares at most a pixel apart,
    // so the line has no gaps. At least one step is needed because a line of no length would
    // otherwise divide by 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0))));
    for (int s = 0; s <= steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      Fill(static_cast<int>(x0 + (x1 - x0) * t) - thick / 2, static_cast<int>(y0 + (y1 - y0) * t) - thick / 2, thick,
           thick, c);
    }
  }

  // Adds up the same unkerned advances by which Text moves its pen, so the width matches what is
  // drawn and right-aligned or centred text lands where it should.
  float TextWidth(const std::string& text, float px) const {
    const float scale = stbtt_ScaleForPixelHeight(&font_, px);
    float w = 0.0f;
    for (unsigned char ch : text) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&font_, ch, &advance, &bearing);
      w += advance * scale;
    }
    return w;
  }

  // Text with its top-left at x, y; `align` 0 left, 1 right of x, 0.5 centred on it.
  void Text(const std::string& text, float x, float y, float px, const Rgb& c, float align = 0.0f) {
    const float scale = stbtt_ScaleForPixelHeight(&font_, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    // Glyph boxes are measured from the baseline, with negative y0 above it, so the caller's top
    // edge is first moved down by the scaled ascent.
    const int baseline = static_cast<int>(y + ascent * scale);
    // Right-aligned text 40 pixels wide at x = 72 starts at 32; centred, it starts at 52.
    float pen = x - align * TextWidth(text, px);
    std::vector<unsigned char> glyph;
    for (unsigned char ch : text) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBox(&font_, ch, scale, scale, &x0, &y0, &x1, &y1);
      const int w = x1 - x0, h = y1 - y0;
      // A space has an empty box: there is nothing to rasterise, but the pen must still advance
      // below.
      if (w > 0 && h > 0) {
        glyph.assign(static_cast<std::size_t>(w * h), 0);
        stbtt_MakeCodepointBitmap(&font_, glyph.data(), w, h, w, scale, scale, ch);
        // Only the drawing position is rounded. The pen itself keeps its fraction, so rounding
        // errors do not pile up along the text.
        const int left = static_cast<int>(std::lround(pen)) + x0;
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i) Blend(left + i, baseline + y0 + j, c, glyph[static_cast<std::size_t>(j * w + i)] / 255.0f);
      }
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&font_, ch, &advance, &bearing);
      pen += advance * scale;
    }
  }

  bool Save(const std::string& file) const {
    return stbi_write_png(file.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
  }

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::string fontData_;
  stbtt_fontinfo font_{};
};

// Shortens a figure for a label: 9500 stays 9500, 12345 becomes 12k and 1234567 becomes 1.2M.
std::string Short(double value) {
  if (value >= 1e6) return fmt::format("{:.1f}M", value / 1e6);
  if (value >= 1e4) return fmt::format("{:.0f}k", value / 1e3);
  return fmt::format("{:.0f}", value);
}

// Waves: per wave the share of runs that reached it (bar), the share lost there (red on the
// bar's foot) and the mean life at its start against the life at the level's start (line).
void DrawWaves(Canvas& c, const BalanceReport& report, int left, int top, int width, int height) {
  const int runs = static_cast<int>(report.runs.size());
  std::size_t waveCount = 0;
  int lifeStart = 1;
  for (const SeedResult& r : report.runs) {
    // The axis is as long as the run that got furthest, so each wave on it was reached by at least
    // one run.
    waveCount = std::max(waveCount, r.lifeAtWave.size());
    lifeStart = std::max(lifeStart, r.lifeStart);
  }
  c.Text("Per wave: runs that reached it, runs lost there, life at its start", left, top - 34, 18, kInk);
  for (int q = 0; q <= 4; ++q) {
    const int y = top + height - height * q / 4;
    c.Fill(left, y, width, 1, kGrid);
    c.Text(fmt::format("{} %", q * 25), left - 8, y - 8, 13, kInk, 1.0f);
  }
  // Leaves before the divisions by waveCount and runs; the empty grid with its percentages is
  // already painted.
  if (waveCount == 0 || runs == 0) {
    c.Text("no wave was started", left + width / 2.0f, top + height / 2.0f, 18, kInk, 0.5f);
    return;
  }
  // Life may grow past the start (cleared waves pay life): the line's top is the most there was.
  double lifeTop = lifeStart;
  // Looks for the highest mean, not the highest single life, because the means are what the line
  // shows. The scale must be settled here, before its labels and the line are drawn.
  for (std::size_t w = 0; w < waveCount; ++w) {
    int reachedW = 0;
    double sum = 0.0;
    for (const SeedResult& r : report.runs)
      if (w < r.lifeAtWave.size()) ++reachedW, sum += r.lifeAtWave[w];
    if (reachedW > 0) lifeTop = std::max(lifeTop, sum / reachedW);
  }
  // A highest mean of 21.3 becomes 24, labelled 0, 6, 12, 18 and 24. As lifeStart is at least 1,
  // the result is at least 4 and can be divided by.
  lifeTop = 4.0 * std::ceil(lifeTop / 4.0);  // whole lives at every grid line
  for (int q = 0; q <= 4; ++q)
    c.Text(fmt::format("{:.0f}", lifeTop * q / 4), left + width + 8, top + height - height * q / 4 - 8, 13, kLife);
  c.Text("lives", left + width + 8, top - 22, 13, kLife);
  const float slot = static_cast<float>(width) / static_cast<float>(waveCount);
  std::vector<int> reached(waveCount, 0), lostHere(waveCount, 0);
  std::vector<double> life(waveCount, 0.0);
  for (const SeedResult& r : report.runs) {
    for (std::size_t w = 0; w < r.lifeAtWave.size(); ++w) {
      ++reached[w];
      life[w] += r.lifeAtWave[w];
    }
    // lostAtWave counts from 1, while the vectors count from 0; a run with 0 or less adds to no
    // wave's losses.
    if (r.lostAtWave > 0 && static_cast<std::size_t>(r.lostAtWave) <= waveCount) ++lostHere[static_cast<std::size_t>(r.lostAtWave - 1)];
  }
  // Up to 25 waves are all numbered; 60 waves give a step of 3, so 1, 3, 6, 9 and so on are.
  const int labelEvery = std::max(1, static_cast<int>(std::ceil(waveCount / 25.0)));
  float lastX = 0.0f, lastY = 0.0f;
  for (std::size_t w = 0; w < waveCount; ++w) {
    const float x = left + slot * static_cast<float>(w);
    // The bar takes 70 % of its slot with 15 % free on either side: 20 waves in 700 pixels give
    // slots of 35 and bars of 24. Very narrow slots still get a bar one pixel wide.
    const int barW = std::max(1, static_cast<int>(slot * 0.7f));
    const int barX = static_cast<int>(x + slot * 0.15f);
    // Both bars are shares of all runs: with 20 runs, 15 reaching the wave and 5 lost in it, a box
    // 460 high gets bars of 345 and 115.
    const int reachedH = static_cast<int>(std::lround(height * static_cast<double>(reached[w]) / runs));
    const int lostH = static_cast<int>(std::lround(height * static_cast<double>(lostHere[w]) / runs));
    c.Fill(barX, top + height - reachedH, barW, reachedH, kReached);
    c.Fill(barX, top + height - lostH, barW, lostH, kLost);
    if ((static_cast<int>(w) + 1) % labelEvery == 0 || w == 0)
      c.Text(std::to_string(w + 1), x + slot / 2.0f, top + height + 6, 13, kInk, 0.5f);
    // Life is averaged over the runs that reached this wave, not over all of them, so the line can
    // rise after weak runs have dropped out.
    const double share = reached[w] > 0 ? life[w] / reached[w] / lifeTop : 0.0;
    const float px = x + slot / 2.0f;
    const float py = static_cast<float>(top + height - height * std::clamp(share, 0.0, 1.0));
    // The first wave has no point to join to. Later segments run back to a bar already painted,
    // which keeps the line on top.
    if (w > 0) c.Line(lastX, lastY, px, py, kLife, 3);
    c.Fill(static_cast<int>(px) - 3, static_cast<int>(py) - 3, 7, 7, kLife);
    lastX = px;
    lastY = py;
  }
  c.Text("wave", left + width / 2.0f, top + height + 26, 15, kInk, 0.5f);
  // The legend under the axis.
  const float ly = static_cast<float>(top + height + 52);
  c.Fill(left, static_cast<int>(ly) + 3, 14, 14, kReached);
  c.Text("runs that reached the wave", left + 20, ly, 15, kInk);
  c.Fill(left + 250, static_cast<int>(ly) + 3, 14, 14, kLost);
  c.Text("runs lost in it", left + 270, ly, 15, kInk);
  c.Line(left + 420, ly + 10, left + 446, ly + 10, kLife, 3);
  c.Text(fmt::format("mean life at its start (lives, right; {} at the level's start)", lifeStart), left + 452, ly, 15,
         kInk);
}

// Tower kinds: damage dealt over all runs (bar) and creeps killed (thin bar under it).
void DrawKinds(Canvas& c, const BalanceReport& report, int left, int top, int width) {
  // Merges the runs by kind name; the map's order also fixes the order of the rows, so charts of
  // the same kinds list them alike.
  std::map<std::string, SeedResult::Kind> kinds;
  for (const SeedResult& r : report.runs)
    for (const auto& [kind, figures] : r.byKind) {
      kinds[kind].damage += figures.damage;
      kinds[kind].kills += figures.kills;
    }
  c.Text("Damage and kills by tower kind", left, top - 34, 18, kInk);
  if (kinds.empty()) {
    c.Text("no tower dealt damage", left, top + 10, 15, kInk);
    return;
  }
  // Starting from 1 keeps the bar lengths below from dividing by 0 when a kind has kills but no
  // damage, or damage but no kills.
  double mostDamage = 1.0;
  long long mostKills = 1;
  for (const auto& [kind, figures] : kinds) {
    mostDamage = std::max(mostDamage, figures.damage);
    mostKills = std::max(mostKills, figures.kills);
  }
  // The printed means divide by all runs, including those in which the kind did nothing.
  const int runs = std::max<int>(1, static_cast<int>(report.runs.size()));
  // Rows share the room above the resources box, legend included.
  const int row = std::clamp(290 / (static_cast<int>(kinds.size()) + 1), 48, 64);
  int y = top;
  for (const auto& [kind, figures] : kinds) {
    c.Text(kind, left, y, 16, kInk);
    c.Text(fmt::format("{} damage, {} kills per run", Short(figures.damage / runs),
                       Short(static_cast<double>(figures.kills) / runs)),
           left + width, y + 2, 13, kInk, 1.0f);
    // The longest bar fills the width and the others are measured against it. Damage and kills
    // each have their own scale, so the two bars of a row cannot be compared with each other.
    c.Fill(left, y + 24, static_cast<int>(width * figures.damage / mostDamage), 14, kDamage);
    c.Fill(left, y + 40, static_cast<int>(width * static_cast<double>(figures.kills) / mostKills), 6, kKills);
    y += row;
  }
  c.Fill(left, y + 6, 14, 14, kDamage);
  c.Text("damage dealt", left + 20, y + 3, 15, kInk);
  c.Fill(left + 140, y + 10, 14, 6, kKills);
  c.Text("creeps killed", left + 160, y + 3, 15, kInk);
}

// Resources: the mean amount of each kind at each wave's start, each kind against its own most.
void DrawResources(Canvas& c, const BalanceReport& report, int left, int top, int width, int height) {
  static constexpr std::array<Rgb, 4> kColours{Rgb{200, 150, 20}, Rgb{60, 140, 200}, Rgb{150, 80, 160},
                                               Rgb{90, 90, 90}};
  c.Text("Resources at each wave's start (means)", left, top - 34, 18, kInk);
  std::vector<std::vector<double>> means;  // [kind][wave]
  std::vector<int> reached;
  for (const SeedResult& r : report.runs)
    for (std::size_t w = 0; w < r.resourcesAtWave.size(); ++w) {
      // Runs end at different waves and may list different numbers of kinds, so both tables grow
      // as entries turn up. New cells start at 0, ready to be added to.
      if (reached.size() <= w) reached.resize(w + 1, 0);
      ++reached[w];
      for (std::size_t k = 0; k < r.resourcesAtWave[w].size(); ++k) {
        if (means.size() <= k) means.resize(k + 1);
        if (means[k].size() <= w) means[k].resize(w + 1, 0.0);
        // Holds sums for now; they become means further down, once every run has been counted.
        means[k][w] += r.resourcesAtWave[w][k];
      }
    }
  c.Fill(left, top + height, width, 1, kGrid);
  c.Fill(left, top, width, 1, kGrid);
  if (reached.empty()) return;
  const float slot = static_cast<float>(width) / static_cast<float>(reached.size());
  for (std::size_t k = 0; k < means.size(); ++k) {
    // All means of a kind are worked out before any is drawn, since each height depends on the
    // largest. Means of 100, 250 and 200 in a box 110 high stand at 44, 110 and 88. Starting from
    // 1 avoids dividing by 0 for a kind that stays at nothing.
    double most = 1.0;
    for (std::size_t w = 0; w < means[k].size(); ++w) {
      means[k][w] /= std::max(1, reached[w]);
      most = std::max(most, means[k][w]);
    }
    // Colours repeat from the fifth kind on.
    const Rgb& colour = kColours[k % kColours.size()];
    for (std::size_t w = 0; w < means[k].size(); ++w) {
      const float x = left + slot * (static_cast<float>(w) + 0.5f);
      const float y = static_cast<float>(top + height - height * means[k][w] / most);
      if (w > 0) {
        const float px = left + slot * (static_cast<float>(w) - 0.5f);
        const float py = static_cast<float>(top + height - height * means[k][w - 1] / most);
        c.Line(px, py, x, y, colour, 2);
      }
    }
    // A kind without a name in the report is labelled by its index, such as #2.
    const std::string name = k < report.resourceNames.size() ? report.resourceNames[k] : fmt::format("#{}", k);
    const int ly = top + height + 10 + 20 * static_cast<int>(k);
    c.Fill(left, ly + 6, 14, 4, colour);
    c.Text(fmt::format("{} (top of the box: {})", name, Short(most)), left + 20, ly, 14, kInk);
  }
}

}  // namespace

// Returns false with `error` set when the font cannot be loaded or the image cannot be written;
// the first of these leaves before the output file is touched.
bool BalanceChart::Write(const BalanceReport& report, const std::string& file, std::string& error) {
  Canvas canvas(kWidth, kHeight);
  if (!canvas.LoadFont(platform::Font::Default().file(), error)) return false;
  int won = 0;
  for (const SeedResult& r : report.runs) won += r.won ? 1 : 0;
  const int runs = static_cast<int>(report.runs.size());
  // The heading shows the seeds of the first and last run in list order, so it describes a range
  // only if the runs are sorted by seed.
  const std::uint64_t first = report.runs.empty() ? 0 : report.runs.front().seed;
  const std::uint64_t last = report.runs.empty() ? 0 : report.runs.back().seed;
  canvas.Text(fmt::format("{}: {} runs (seeds {}..{}), {}", report.scene, runs, first, last, report.player), 30, 18,
              24, kInk);
  // The heading is green from half the runs won, so 10 of 20 is green and 9 of 20 red. Without
  // runs the share is given as 0 instead of dividing by 0.
  canvas.Text(fmt::format("won {} of {} ({:.0f} %)", won, runs, runs ? 100.0 * won / runs : 0.0), kWidth - 30, 22,
              20, won * 2 >= runs ? kLife : kLost, 1.0f);
  // The box ends at x = 780 and the next begins at 840; the gap holds the life labels, which are
  // drawn to the right of the box.
  DrawWaves(canvas, report, 80, 120, 700, 460);
  DrawKinds(canvas, report, 840, 120, 330);
  DrawResources(canvas, report, 840, 470, 330, 110);
  if (!canvas.Save(file)) {
    error = "cannot write '" + file + "'";
    return false;
  }
  return true;
}

}  // namespace vessar::sim
