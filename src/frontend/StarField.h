#pragma once
// The stars a camera with `stars` set shows behind the scene: fixed directions on the sky, so
// they turn with the camera and never move with it, drawn as small screen squares over the
// background colour. The same sky on every run (the front end's own seed, not the game's). CPU
// only.
#include <cstdint>
#include <vector>

#include "frontend/ScreenQuad.h"
#include "frontend/View.h"
#include "platform/Math.h"

namespace vessar::frontend {

class StarField {
 public:
  static constexpr int kStars = 1200;

  explicit StarField(std::uint32_t seed = 20261223u);

  // Replaces `quads` with the stars in front of the view, for a picture of width × height pixels.
  void Build(const View& view, int width, int height, std::vector<ScreenQuad>& quads) const;

 private:
  struct Star {
    platform::Vec3 direction;  // unit
    float size;                // pixels across
    float brightness;          // 0..1
  };
  std::vector<Star> stars_;
};

}  // namespace vessar::frontend
