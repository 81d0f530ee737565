#include "presentation/TextureScroll.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace vessar {

void TextureScroll::DescribeFields(platform::FieldList<TextureScroll>& f) {
  f.Add("uvAnimationRate", &TextureScroll::uvAnimationRate, "texture units scrolled a second [u, v]");
  f.Add("uvOffset", &TextureScroll::uvOffset, "the texture offset so far [u, v]");
}

// Each object's renderer holds its own material, so scrolling one never moves another's.
void TextureScroll::OnCreate() { renderer_ = object().Get<platform::Renderer>(); }

void TextureScroll::OnFrame() {
  platform::Renderer* renderer = renderer_.get();
  if (!renderer) return;
  uvOffset += uvAnimationRate * engine().time().frameDelta;
  renderer->material.SetTextureOffset("_MainTex", uvOffset);
}

}  // namespace vessar
