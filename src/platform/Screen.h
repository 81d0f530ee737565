#pragma once
// Size of the drawing surface in pixels; the backend sets it, headless runs keep the default.
namespace vessar::platform {

struct Screen {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;  // pixels per inch, for interfaces of constant physical size
};

}  // namespace vessar::platform
