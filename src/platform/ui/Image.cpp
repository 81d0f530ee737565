/*
 * Describes an image's editable settings and holds the one setter here that requests a layout.
 */
#include "platform/ui/Image.h"

namespace vessar::platform {

void Image::DescribeFields(FieldList<Image>& f) {
  f.Add("color", &Image::color, "tint of the image");
  f.Add("sprite", &Image::sprite, "the picture (none: a plain rectangle)");
  f.Add("type", &Image::type, "simple, sliced or filled");
  f.Add("fillMethod", &Image::fillMethod, "direction a filled image fills in");
  f.Add("fillAmount", &Image::fillAmount_, "how much of a filled image shows, 0 to 1");
  f.Add("pointerTarget", &Image::pointerTarget_, "the pointer can hit this image");
}

// Switching pointer hits goes through the layout request even though no size changes; setting the
// same value again costs nothing.
void Image::SetPointerTarget(bool on) {
  if (pointerTarget_ == on) return;
  pointerTarget_ = on;
  MarkLayoutDirty();
}

}  // namespace vessar::platform
