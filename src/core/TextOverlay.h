#pragma once
// One floating combat number. Constructing a record scatters its position and publishes it on
// the record type's own event, which the floating-text panel listens to. The scatter is drawn
// from the presentation stream (Engine::presentationRandom), never from the one that decides
// play; with nobody listening there is nothing to show and nothing is drawn.
#include <source_location>
#include <string>

#include "core/Vessar.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace vessar {

struct TextOverlay {
  platform::Vec3 pos{0.0f};  // world position, already scattered
  std::string msg;
  float scale = 1.0f;        // font-size multiplier
  platform::Color color{1.0f};
  bool useColor = false;     // false: the panel's default colour

  using TextOverlayHandler = ::vessar::TextOverlayHandler;
  // The event of the engine bound to this thread (core/Vessar.h says what happens without one).
  static platform::Event<TextOverlayHandler>& onTextOverlayE(
      std::source_location where = std::source_location::current()) {
    return Vessar::Events(where).onTextOverlayE;
  }

  TextOverlay(platform::Random& scatter, const platform::Vec3& p, std::string m, float s = 1.0f);
  TextOverlay(platform::Random& scatter, const platform::Vec3& p, std::string m, const platform::Color& col,
              float s = 1.0f);

  // Each component of the scatter is drawn from [-kScatter, kScatter], x then y then z.
  static constexpr float kScatter = 0.75f;
};

}  // namespace vessar
