#pragma once
// The outlines of procedural icons as coverage masks: each shape is worked out from its signed
// distance, so its edge is smooth at any size, and baked once into the interface's glyph atlas,
// where icons are drawn in the same pass as text and panels. CPU only.
#include <vector>

#include "platform/Math.h"
#include "platform/ui/IconRecipe.h"

namespace vessar::frontend {

inline constexpr int kIconShapeCount = 6;
inline constexpr int kIconMaskSize = 96;  // pixels of one baked mask, square

// Signed distance of p (the icon's square is [-1, 1]²) to the shape's edge: negative inside.
float IconShapeDistance(platform::IconShape shape, const platform::Vec2& p);
// How much of p is covered, 0..1, with an edge `soft` units wide.
float IconShapeCoverage(platform::IconShape shape, const platform::Vec2& p, float soft);

// Writes every shape's mask into a single-channel bitmap `stride` pixels wide, side by side from
// (x0, y0), one pixel apart.
void BakeIconShapes(std::vector<unsigned char>& bitmap, int stride, int x0, int y0);

}  // namespace vessar::frontend
