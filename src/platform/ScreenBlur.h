#pragma once
// A blur of the whole picture behind the interface, kept as data: the component's enabled flag
// turns it on and off, and the blur size (0 none .. 2 the strongest) says how much. The front
// end draws it; the game fades the size.
#include "platform/Component.h"
#include "platform/FieldRegistry.h"

namespace vessar::platform {

class ScreenBlur final : public Component {
  VESSAR_COMPONENT(ScreenBlur)

 public:
  static constexpr float kMaxSize = 2.0f;
  static void DescribeFields(FieldList<ScreenBlur>& f) { f.Add("blurSize", &ScreenBlur::blurSize_, "how strongly the picture is blurred, 0 to 2"); }

  // Read clamped to 0..2.
  float blurSize() const;
  void SetBlurSize(float size) { blurSize_ = size; }

 private:
  float blurSize_ = 0.0f;
};

}  // namespace vessar::platform
