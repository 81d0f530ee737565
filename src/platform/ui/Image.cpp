#include "platform/ui/Image.h"

namespace vessar::platform {

void Image::DescribeFields(FieldList<Image>& f) {
  f.Add("color", &Image::color);
  f.Add("sprite", &Image::sprite);
  f.Add("type", &Image::type);
  f.Add("fillMethod", &Image::fillMethod);
  f.Add("fillAmount", &Image::fillAmount_);
  f.Add("pointerTarget", &Image::pointerTarget_);
}

void Image::SetPointerTarget(bool on) {
  if (pointerTarget_ == on) return;
  pointerTarget_ = on;
  MarkLayoutDirty();
}

}  // namespace vessar::platform
