/*
 * Turns a sprite name into the description of an icon. ForSprite() first asks Load() for the
 * recipe file, which is parsed, checked and kept in a process-wide cache, and falls back to
 * FromName(), which works out a colour and an initial from the name alone. Absent and faulty
 * recipes are cached as null, so each is looked up and reported once until ClearCache().
 */
#include "platform/ui/IconRecipe.h"

#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <memory>

#include <fmt/format.h>

#include "platform/ContentReader.h"
#include "platform/Resources.h"
#include "platform/ui/Font.h"

namespace vessar::platform {
namespace {

// Shared by every engine on purpose: a recipe never changes once loaded. Engines on other
// threads load too: the lock covers a whole load.
std::mutex& CacheLock() {
  static std::mutex lock;
  return lock;
}

// Use only under CacheLock(). The recipes are held by pointer, so adding entries does not move
// those already handed out.
std::map<std::string, std::unique_ptr<IconRecipe>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<IconRecipe>, std::less<>> cache;
  return cache;
}

// FNV-1a: the same colour for a name on every run and machine.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (const char c : text) {
    // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
    // colour would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Expects h in 0 to below 360, s and v in 0..1. For h 90, s 0.55, v 0.72: c is 0.396, x half of
// it, 0.198, and m 0.324, which gives (0.522, 0.72, 0.324).
Color FromHsv(float h, float s, float v) {
  const float c = v * s;
  const float x = c * (1.0f - std::abs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
  const float m = v - c;
  Vec3 rgb{0.0f};
  if (h < 60.0f) rgb = {c, x, 0.0f};
  else if (h < 120.0f) rgb = {x, c, 0.0f};
  else if (h < 180.0f) rgb = {0.0f, c, x};
  else if (h < 240.0f) rgb = {0.0f, x, c};
  else if (h < 300.0f) rgb = {x, 0.0f, c};
  else rgb = {c, 0.0f, x};
  return {rgb.x + m, rgb.y + m, rgb.z + m, 1.0f};
}

}  // namespace

void IconRecipe::DescribeFields(FieldList<IconRecipe>& f) {
  f.Add("shape", &IconRecipe::shape, "outline of the icon");
  f.Add("background", &IconRecipe::background, "colour inside the outline");
  f.Add("border", &IconRecipe::border, "colour of the rim; transparent for none");
  f.Add("borderWidth", &IconRecipe::borderWidth, "thickness of the rim as a fraction of the icon's size").AtLeast(0).AtMost(0.5);
  f.Add("glyph", &IconRecipe::glyph, "up to three characters drawn in the middle");
  f.Add("glyphColor", &IconRecipe::glyphColor, "colour of the glyph");
  f.Add("glyphSize", &IconRecipe::glyphSize, "height of the glyph as a fraction of the icon's size").Above(0).AtMost(1);
}

const IconRecipe* IconRecipe::Load(std::string_view name) {
  // The root is part of the key, so the same name under another resource folder is a separate
  // entry.
  const std::string key = Resources::Root() + '\n' + std::string(name);
  std::lock_guard guard(CacheLock());
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second.get();
  if (!Resources::CheckName(name).empty() || !Resources::Exists(name))
    return cache.emplace(key, nullptr).first->second.get();

  ContentReader reader(nullptr, Resources::FileLabel(name));
  auto recipe = std::make_unique<IconRecipe>();
  if (std::optional<Json> json = Resources::Open(name, reader)) {
    if (!json->is_object()) {
      reader.Error("", "expected an icon recipe {\"shape\": ..., \"background\": ..., \"glyph\": ...}, found " +
                           JsonTypeName(*json));
    } else {
      ReadJson(*json, *recipe, reader, "");
      // Counts characters, not bytes: "é" is two bytes but one character. Malformed UTF-8 decodes
      // to U+FFFD and is reported by the range test.
      int count = 0;
      for (std::size_t i = 0; i < recipe->glyph.size();) {
        const char32_t c = NextCodepoint(recipe->glyph, i);
        ++count;
        if (c < 32 || c > 255)
          reader.Error("/glyph", fmt::format("U+{:04X} is not drawn (the interface font has the Latin-1 characters)",
                                             static_cast<std::uint32_t>(c)));
      }
      if (count > kMaxGlyph)
        reader.Error("/glyph", fmt::format("'{}' has {} characters; an icon shows at most {}", recipe->glyph, count, kMaxGlyph));
    }
  }
  // One fault rejects the whole recipe, so no caller sees a half-read one.
  if (reader.HasFaults()) {
    reader.LogFaults();
    recipe.reset();
  }
  return cache.emplace(key, std::move(recipe)).first->second.get();
}

IconRecipe IconRecipe::ForSprite(std::string_view name) {
  if (const IconRecipe* recipe = Load(name)) return *recipe;
  return FromName(name);
}

IconRecipe IconRecipe::FromName(std::string_view name) {
  // The last part of the path names the thing: "Sprites/Rsc/Gold" is Gold.
  const std::size_t slash = name.find_last_of('/');
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  IconRecipe icon;
  icon.shape = IconShape::Rounded;
  // Only the last part is hashed, so "Sprites/Rsc/Gold" and "Icons/Gold" get the same colour. The
  // remainder by 360 keeps the hue in the range FromHsv() needs.
  const std::uint32_t h = Hash(last);
  icon.background = FromHsv(static_cast<float>(h % 360u), 0.55f, 0.72f);
  icon.border = {0.0f, 0.0f, 0.0f, 0.35f};
  // Takes the first letter or digit, so "_gold2" shows G; a name with neither keeps an empty
  // glyph.
  for (const char c : last) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      icon.glyph = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      break;
    }
  }
  return icon;
}

// Frees the recipes, so pointers from Load() must not be used afterwards; ForSprite() returns
// copies, which stay valid.
void IconRecipe::ClearCache() {
  std::lock_guard guard(CacheLock());
  Cache().clear();
}

}  // namespace vessar::platform
