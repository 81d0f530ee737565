/*
 * Looks up and edits a material's named colours and texture slots. Reads go through FindColor and
 * FindTexture and fall back to neutral values; writes add the missing entry. Names are compared
 * exactly, and the first match wins if a list holds duplicates.
 */
#include "platform/Material.h"

namespace vessar::platform {

void Material::DescribeFields(FieldList<Material>& f) {
  f.Add("colors", &Material::colors, "named colours of the material");
  f.Add("textures", &Material::textures, "named textures of the material");
  f.Add("translucent", &Material::translucent, "drawn blended, after the solid objects");
  f.Add("unlit", &Material::unlit, "drawn without lighting");
}

// The pointer goes into the vector, so adding a colour may invalidate it.
const MaterialColor* Material::FindColor(std::string_view name) const {
  for (const MaterialColor& c : colors)
    if (c.name == name) return &c;
  return nullptr;
}

const MaterialTexture* Material::FindTexture(std::string_view name) const {
  for (const MaterialTexture& t : textures)
    if (t.name == name) return &t;
  return nullptr;
}

Color Material::GetColor(std::string_view name) const {
  const MaterialColor* c = FindColor(name);
  return c ? c->value : Color(1.0f);
}

void Material::SetColor(std::string_view name, const Color& value) {
  for (MaterialColor& c : colors) {
    if (c.name == name) {
      c.value = value;
      return;
    }
  }
  colors.push_back({std::string(name), value});
}

// Finds or creates the slot. A new one has no texture, offset 0 and scale 1, so setting only its
// offset leaves the tiling neutral. Use the reference before another slot is added.
MaterialTexture& Material::TextureSlot(std::string_view name) {
  for (MaterialTexture& t : textures)
    if (t.name == name) return t;
  textures.push_back({std::string(name), {}, Vec2(0.0f), Vec2(1.0f)});
  return textures.back();
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const MaterialTexture* t = FindTexture(name);
  return t ? t->offset : Vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) { TextureSlot(name).offset = offset; }

Vec2 Material::GetTextureScale(std::string_view name) const {
  const MaterialTexture* t = FindTexture(name);
  // The fallback is 1, not 0, matching a new slot's scale.
  return t ? t->scale : Vec2(1.0f);
}

void Material::SetTextureScale(std::string_view name, const Vec2& scale) { TextureSlot(name).scale = scale; }

}  // namespace vessar::platform
