#pragma once
// The audio state an engine owns: the listener volume that scales every source that does not
// ignore it. The front end mixes the sources with it; headless runs only keep the number.
namespace vessar::platform {

struct Audio {
  float listenerVolume = 1.0f;  // 0..1
};

}  // namespace vessar::platform
