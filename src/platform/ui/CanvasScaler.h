#pragma once
// How a canvas turns screen pixels into canvas units: a constant factor, the screen's size
// against a reference resolution, or the screen's pixel density against a reference density.
#include "platform/FieldRegistry.h"
#include "platform/ui/Widget.h"

namespace vessar::platform {

struct Screen;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

class CanvasScaler final : public Widget {
  VESSAR_COMPONENT(CanvasScaler)

 public:
  static void DescribeFields(FieldList<CanvasScaler>& f);

  ScaleMode mode = ScaleMode::ConstantPixelSize;
  // Constant pixel size: pixels per canvas unit.
  float scaleFactor = 1.0f;
  // Scale with screen size: the resolution the interface was authored for, and how far the
  // factor follows the height rather than the width (0 width, 1 height, between: a blend).
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;
  // Constant physical size: the pixel density the interface was authored for.
  float referenceDpi = 96.0f;

  WidgetRole role() const override { return WidgetRole::Scaler; }
  // Pixels per canvas unit on this screen; always above 0.
  float FactorFor(const Screen& screen) const;
};

}  // namespace vessar::platform

VESSAR_ENUM_NAMES(vessar::platform::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize")
