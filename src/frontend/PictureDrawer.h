#pragma once
// One picture of an engine's scene, as the desktop game shows it: the main camera's view (sky,
// stars, the scene), the screen blurs, then the game's interface on top. Owns what the picture is
// drawn with (renderer, glyph atlas, painters) and keeps its buffers between pictures, so steady
// play does not allocate. Needs a current GL context.
#include <string>
#include <vector>

#include "frontend/DrawList.h"
#include "frontend/Effects.h"
#include "frontend/Renderer.h"
#include "frontend/ScreenQuad.h"
#include "frontend/StarField.h"
#include "frontend/TextAtlas.h"
#include "frontend/UiPainter.h"
#include "frontend/View.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::frontend {

class PictureDrawer {
 public:
  // Text in DejaVu Sans, the font the build found.
  PictureDrawer();

  // Draws the scene and the interface into a width × height picture. A scene whose interface
  // draws nothing gets `status` as a line in the top-left corner instead.
  void Draw(platform::Engine& engine, int width, int height, const std::string& status = {});

  const DrawList& drawList() const { return drawList_; }
  Effects& effects() { return effects_; }
  const View& view() const { return view_; }
  Renderer& renderer() { return renderer_; }
  // Stars shown in the last picture.
  std::size_t starCount() const { return stars_.size(); }
  // Quads the game's interface took in the last picture (panels, bars, text).
  std::size_t interfaceQuads() const { return interface_.size(); }

 private:
  TextAtlas atlas_;
  Renderer renderer_;
  UiPainter painter_;
  DrawList drawList_;
  Effects effects_;
  View view_;
  StarField starField_;
  std::vector<ScreenQuad> stars_, text_, interface_;
};

}  // namespace vessar::frontend
