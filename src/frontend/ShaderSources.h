#pragma once
// Every GPU program's source, in one place. Shader prepends the version line, the fragment
// precision and kCommon (the colour-space and fog helpers both the meshes and the effects use),
// so the bodies here are GLSL 3.30 core and compile as GLSL ES 3.00 with another version line.
namespace vessar::frontend::shaders {

extern const char* const kCommon;

// Meshes, instanced: per-instance model rows, colour and normal scale (DrawList's Instance).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The same instances into the sun's depth map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Line ribbons and particles.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The sky's gradient behind everything, from the direction under each pixel.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Screen quads (text, panels, icons) over the picture.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
// Full-picture passes over a copy of the picture: the screen blur and the edge smoothing used
// where the driver has no multisampling.
extern const char* const kPictureVertex;
extern const char* const kBlurFragment;
extern const char* const kSmoothFragment;

}  // namespace vessar::frontend::shaders
