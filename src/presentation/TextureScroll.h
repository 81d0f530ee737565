#pragma once
// Scrolls the "_MainTex" texture of its renderer's own material by `uvAnimationRate` a second
// (flowing water, a conveyor); the offset grows without wrapping.
#include "platform/Component.h"
#include "platform/FieldList.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Renderer.h"

namespace vessar {

class TextureScroll final : public platform::Component {
  VESSAR_COMPONENT(TextureScroll)

 public:
  platform::Vec2 uvAnimationRate{1.0f, 0.0f};  // texture units a second
  platform::Vec2 uvOffset{0.0f, 0.0f};

  static void DescribeFields(platform::FieldList<TextureScroll>& f);

  void OnCreate() override;
  void OnFrame() override;

 private:
  platform::Ref<platform::Renderer> renderer_;
};

}  // namespace vessar
