#pragma once
// Size of the drawing surface in pixels; the backend sets it, headless runs keep the default.
namespace vessar::platform {

struct Screen {
  int width = 1280;
  int height = 720;
};

}  // namespace vessar::platform
