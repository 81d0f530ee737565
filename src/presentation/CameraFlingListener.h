#pragma once
// What the camera rig tells the interface: a fling of the view (a touch pan too fast to be a
// tap) lets go of the selected tower, so its tower view closes. The tower view (src/ui, a folder
// above this one) registers itself in the game context; without one nothing more is told.
#include "core/GameContext.h"

namespace vessar {

class CameraFlingListener {
 public:
  // The listener registered in the engine's context, or null.
  static CameraFlingListener* Of(platform::Engine& engine) {
    return GameContext::Of(engine).Instance<CameraFlingListener>();
  }

  virtual void OnCameraFling() = 0;

 protected:
  ~CameraFlingListener() = default;
};

}  // namespace vessar
