/*
 * Sets a texture's repeat count from the object's world scale, once; later changes of scale or
 * gridSize are not followed.
 */
#include "paths/AutoAdjustGrid.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SceneObject.h"
#include "units/Utility.h"

namespace vessar {

void AutoAdjustGrid::DescribeFields(platform::FieldList<AutoAdjustGrid>& f) {
  f.Add("gridSize", &AutoAdjustGrid::gridSize, "world units covered by one repeat of the main texture (above 0)");
}

void AutoAdjustGrid::OnFirstTick() {
  platform::Renderer* renderer = object().Get<platform::Renderer>();
  if (!renderer) return;
  // A repeat of zero or negative size would tile the texture infinitely often, or mirrored.
  if (!(gridSize > 0.0f)) {
    // NaN also ends here, because the test is a negated comparison.
    platform::Log::Warning(fmt::format("AutoAdjustGrid on '{}': gridSize {} must be above 0; the texture is left as it is",
                                       object().name, gridSize));
    return;
  }
  const platform::Vec3 scale = Utility::GetWorldScale(transform());
  // Scale stands for size, as on a mesh one unit wide: scale 10 with gridSize 2 gives 5 repeats.
  renderer->material.SetTextureScale("_MainTex", platform::Vec2(scale.x / gridSize, scale.z / gridSize));
}

}  // namespace vessar
