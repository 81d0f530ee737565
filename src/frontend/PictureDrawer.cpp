/*
 * Draws one frame from the engine's state, back to front: the scene with its stars and effects,
 * then any screen blur, then the status line or the game's interface. The draw list is built
 * first, effects add their quads to it, and only then does the renderer read it. View, stars and
 * lists are members that each frame refills.
 */
#include "frontend/PictureDrawer.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/ScreenBlur.h"
#include "platform/ui/Ui.h"
#include "presentation/BGStar.h"

#ifndef VESSAR_FONT
// A build can define this macro to name another font file.
#define VESSAR_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vessar::frontend {

// Members are constructed in the order the class declares them, not the order written here, so
// atlas_ has to be declared before the two that receive it.
PictureDrawer::PictureDrawer() : atlas_(VESSAR_FONT, 20.0f), renderer_(atlas_), painter_(atlas_) {}

void PictureDrawer::Draw(platform::Engine& engine, int width, int height, const std::string& status) {
  // A window of zero size would otherwise divide by zero.
  const float aspect = static_cast<float>(std::max(1, width)) / static_cast<float>(std::max(1, height));
  view_ = View();
  platform::Color background = Renderer::kSky;
  stars_.clear();
  if (const platform::Camera* camera = platform::Camera::Main(engine)) {
    view_ = ViewOf(*camera, aspect);
    background = camera->backgroundColor;
    // The sky's stars: a live star-field object (BGStar, which follows the main camera), or
    // a camera's own `stars`.
    if (camera->stars || !engine.Live<BGStar>().empty()) starField_.Build(view_, width, height, stars_);
  }
  drawList_.Build(engine, view_);
  effects_.Follow(engine);
  effects_.Emit(engine, view_, drawList_.particleQuads, drawList_.lineQuads);
  renderer_.DrawScene(drawList_, view_, width, height, background, stars_);
  // Blurring before the interface is drawn keeps the interface sharp.
  for (const platform::ScreenBlur* blur : engine.All<platform::ScreenBlur>())
    if (blur->enabled()) renderer_.BlurPicture(blur->blurSize(), width, height);

  // The game's interface over everything: its layout follows the screen the input phase saw.
  engine.ui().Refresh();
  // The status is a fallback, shown only when the refreshed interface has nothing to draw.
  if (engine.ui().drawList().empty() && !status.empty()) {
    text_.clear();
    // With a height of 720 and a pixelHeight of 20 the baseline is 692 and the panel spans 683 to
    // 711.
    const float margin = 12.0f, baseline = static_cast<float>(height) - margin - atlas_.pixelHeight() * 0.8f;
    const std::vector<ScreenQuad> panel = {{{margin * 0.5f, baseline - atlas_.pixelHeight() * 0.45f},
                                            {margin * 1.5f + atlas_.Width(status), baseline + atlas_.pixelHeight() * 0.95f},
                                            {0.0f, 0.0f},
                                            {1.0f, 1.0f},
                                            {0.05f, 0.07f, 0.12f, 0.6f}}};
    renderer_.DrawScreenQuads(panel, true, width, height);
    atlas_.Layout(status, margin, baseline, {1.0f, 1.0f, 1.0f, 1.0f}, text_);
    renderer_.DrawScreenQuads(text_, false, width, height);
  }
  painter_.Paint(engine.ui(), interface_);
  renderer_.DrawScreenQuads(interface_, false, width, height);
}

}  // namespace vessar::frontend
