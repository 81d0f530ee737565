#pragma once
// A coloured rectangle, with a sprite when one is named. Simple stretches the sprite over the
// rectangle, Sliced keeps its borders (the front end reads them from the sprite), Filled shows
// only `fillAmount` of it (a bar, or a clock sweep for Radial). A pointer target takes pointer
// hits for its object.
#include "platform/AssetPath.h"
#include "platform/FieldRegistry.h"
#include "platform/Math.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image final : public Widget {
  VESSAR_COMPONENT(Image)

 public:
  static void DescribeFields(FieldList<Image>& f);

  Color color{1.0f};
  AssetPath sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;

  // 0..1; read clamped.
  float fillAmount() const { return glm::clamp(fillAmount_, 0.0f, 1.0f); }
  void SetFillAmount(float amount) { fillAmount_ = amount; }

  bool pointerTarget() const { return pointerTarget_; }
  void SetPointerTarget(bool on);

  WidgetRole role() const override { return WidgetRole::Image; }

 private:
  float fillAmount_ = 1.0f;
  bool pointerTarget_ = true;
};

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::ImageType, "Simple", "Sliced", "Filled")
VESSAR_ENUM_NAMES(vessar::platform::FillMethod, "Horizontal", "Vertical", "Radial")
