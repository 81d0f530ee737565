#pragma once
// What a renderer draws with: named colour properties ("_Color", "_TintColor") and named texture
// slots ("_MainTex") with offset and scale. Plain data; the front end reads it when it draws.
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetPath.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"

namespace vessar::platform {

struct MaterialColor {
  std::string name;
  Color value{1.0f, 1.0f, 1.0f, 1.0f};
  static void DescribeFields(FieldList<MaterialColor>& f) {
    f.Add("name", &MaterialColor::name, "shader property the colour sets (e.g. \"_Color\")");
    f.Add("value", &MaterialColor::value, "the colour [r, g, b, a], each 0-1");
  }
};

struct MaterialTexture {
  std::string name;
  AssetPath texture;  // empty: a plain white texture
  Vec2 offset{0.0f, 0.0f};
  Vec2 scale{1.0f, 1.0f};
  static void DescribeFields(FieldList<MaterialTexture>& f) {
    f.Add("name", &MaterialTexture::name, "shader property the texture sets");
    f.Add("texture", &MaterialTexture::texture, "texture asset");
    f.Add("offset", &MaterialTexture::offset, "texture offset [u, v]");
    f.Add("scale", &MaterialTexture::scale, "texture tiling [u, v]");
  }
};

class Material {
 public:
  std::vector<MaterialColor> colors;
  std::vector<MaterialTexture> textures;
  // Drawn after the opaque objects, back to front, blended by alpha.
  bool translucent = false;
  // Ignores the light (effects, beams, markers).
  bool unlit = false;

  static void DescribeFields(FieldList<Material>& f);

  bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
  // White where the material has no such colour.
  Color GetColor(std::string_view name) const;
  // Adds the property when the material lacks it.
  void SetColor(std::string_view name, const Color& value);

  bool HasTexture(std::string_view name) const { return FindTexture(name) != nullptr; }
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vec2& offset);
  Vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vec2& scale);

 private:
  const MaterialColor* FindColor(std::string_view name) const;
  const MaterialTexture* FindTexture(std::string_view name) const;
  MaterialTexture& TextureSlot(std::string_view name);
};

}  // namespace vessar::platform
