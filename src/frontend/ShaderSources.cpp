/*
 * Holds the GLSL bodies that Shader compiles in vertex and fragment pairs. The outputs of one
 * stage meet the inputs of the next by name, and the attribute locations are a contract with
 * whoever fills the vertex buffers. Fragment bodies use the fog and colour helpers of kCommon
 * without declaring them, while vertex bodies do not receive it. The mesh sources change their
 * varyings and their work with CROWD, GROUND and BLOB, so both stages of a program need the same
 * defines.
 */
#include "frontend/ShaderSources.h"

namespace vessar::frontend::shaders {

const char* const kCommon = R"(
// Content colours are sRGB; light adds up in linear values, and the picture is sRGB again. A
// gamma of 2 (a square and a root) is close to sRGB's curve and far cheaper per pixel than pow
// under a software renderer.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToScreen(vec3 c) { return sqrt(max(c, vec3(0.0))); }
// Distance fog towards the horizon's colour: x start, y end (from the eye), zw unused.
uniform vec4 uFog;
uniform vec3 uFogColor;
vec3 Fogged(vec3 screenColor, float distance) {
  return mix(screenColor, uFogColor, smoothstep(uFog.x, uFog.y, distance));
}
)";

// The three rows form a 3×4 model matrix, and p.w = 1 brings in the translation. With a scale of 2
// along x the rows double a normal's x, so aNormalScale.x has to be 1/4 to leave the 1/2 that a
// normal needs; its length is restored in the fragment stage. aPaint.a chooses how far the
// instance colour tints the part's own paint, 0 being not at all. aNormalScale.w selects the
// shading: around 0 is lit, 1 unlit, 2 a ghost, and under GROUND -1 is grass and -2 paving.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aNormalScale;
layout(location = 8) in vec4 aPaint;
uniform mat4 uViewProjection;
uniform mat4 uSunMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
// The crowd's pixels need neither: fewer values to set up for each of its many triangles.
#ifndef CROWD
out vec2 vUv;
out vec4 vSun;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  // R·S⁻¹ applied as (R·S)·S⁻²: the model's own linear part after a per-axis scale.
  vec3 n = aNormal * aNormalScale.xyz;
  vNormal = vec3(dot(aRow0.xyz, n), dot(aRow1.xyz, n), dot(aRow2.xyz, n));
  vWorld = world;
  vColor = vec4(aPaint.rgb * mix(vec3(1.0), aColor.rgb, aPaint.a), aColor.a);
  vUnlit = aNormalScale.w;
  // A ghost (w 2): every part, its own paints too, takes the ghost's colour; lit as any other.
  if (aNormalScale.w > 1.5) {
    vColor.rgb = mix(vColor.rgb, aColor.rgb, 0.7);
    vUnlit = 0.0;
  }
#ifndef CROWD
  vUv = aUv;
  vSun = uSunMatrix * vec4(world, 1.0);
#endif
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Built in four kinds, each with only the work its meshes need (a software renderer runs every
// branch of a program for every pixel): GROUND (grass, paving, the grid, shadows), the plain
// kind (shadows), CROWD (creeps: no shadow taps) and BLOB (a creep's soft round shadow: the
// quad's uv is its disc).
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
#ifndef CROWD
in vec2 vUv;
in vec4 vSun;
#endif
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // 1 / map size; zero: no shadows
uniform vec4 uGrid;  // cells across and along, offset; zero cells: no grid
out vec4 fragColor;

float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }
// Smooth value noise: one hash per corner of the cell, blended.
float ValueNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

#ifndef CROWD
float Sunlit(vec3 normal) {
  if (uShadowTexel.x <= 0.0) return 1.0;
  vec3 s = vSun.xyz / vSun.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  // Steeper faces to the sun need more bias. Four taps of the comparison's own bilinear filter,
  // spread over three texels, soften the edge over about four.
  float bias = 0.0012 + 0.0025 * (1.0 - abs(dot(normal, uToSun)));
  vec2 d = uShadowTexel * 0.75;
  float z = s.z - bias;
  float lit = texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), z)) +
              texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), z));
  return lit * 0.25;
}
#endif

void main() {
  float distance = length(vWorld - uEye);
#ifdef BLOB
  float r = length(vUv * 2.0 - 1.0);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  fragColor = vec4(Fogged(vColor.rgb, distance), a);
#else
  vec3 base = ToLinear(vColor.rgb);
#ifdef GROUND
  // The build-platform grid: a darker line at every cell's edge, one texture repeat per cell.
  vec2 gridCell = fract(vUv * uGrid.xy + uGrid.zw);
  vec2 toEdge = min(gridCell, 1.0 - gridCell);
  float line = uGrid.x > 0.0 ? 1.0 - smoothstep(0.025, 0.05, min(toEdge.x, toEdge.y)) : 0.0;
  base *= 1.0 - 0.55 * line;
  if (vUnlit < -1.5) {
    // A build platform's paving: a stone to each tile of the build grid, joints between.
    vec2 cell = vWorld.xz / 1.5;
    vec2 f = fract(cell);
    vec2 e = min(f, 1.0 - f);
    float joint = 1.0 - smoothstep(0.015, 0.045, min(e.x, e.y));
    base *= (0.88 + 0.18 * Hash(floor(cell))) * (1.0 - 0.3 * joint);
  } else if (vUnlit < -0.5) {
    // Grass in large lighter and darker drifts, drier where the drift is high, with a fine grain.
    float drift = ValueNoise(vWorld.xz * 0.16);
    float grain = Hash(floor(vWorld.xz * 3.0));
    base *= 0.8 + 0.38 * drift + 0.1 * grain;
    base = mix(base, base * vec3(1.18, 1.06, 0.72), smoothstep(0.62, 0.9, drift) * 0.7);
  }
#endif
  vec3 color = base;
  if (vUnlit < 0.5) {
    vec3 normal = normalize(vNormal);
    // Flat shapes are seen from both sides: light the side facing the eye.
    if (dot(normal, uEye - vWorld) < 0.0) normal = -normal;
    float lambert = max(dot(normal, uToSun), 0.0);
#ifdef CROWD
    // Small walking things take no shadow taps: the sun's depth map is for the scenery.
    float sun = lambert;
#else
    float sun = lambert > 0.0 ? lambert * Sunlit(normal) : 0.0;
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, normal.y * 0.5 + 0.5);
    vec3 toEye = normalize(uEye - vWorld);
    float edge = 1.0 - max(dot(normal, toEye), 0.0);
    float rim = edge * edge * edge * 0.25;
    color = base * (ambient + uSunColor * sun) + rim * uSkyAmbient * base;
  }
  fragColor = vec4(Fogged(ToScreen(color), distance), vColor.a);
#endif
}
)";

// Places each vertex with the same rows and the same uSunMatrix as kLitVertex, because the lit
// pass compares its vSun depth with what is stored here; a change to one transform must be made in
// both, or shadows shift away from their casters. Locations 3 to 5 match kLitVertex too, so the
// instance layout serves both. Colour is not read, so a translucent instance drawn in this pass
// casts a full shadow.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
uniform mat4 uSunMatrix;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uSunMatrix * vec4(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p), 1.0);
}
)";

// The depth comes from gl_Position without help from this stage, so the colour is a constant.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Positions arrive in world space, with no instance matrix to apply. aStripes selects the look in
// kEffectFragment: negative for a road, zero for plain, positive for the number of bands per unit
// of u. It is interpolated like the rest, so the vertices of one triangle should carry the same
// value, or the look would change partway across it.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aStripes;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
out float vStripes;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  vUv = aUv;
  vStripes = aStripes;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// On a road, vUv.y = 0.5 is the middle and the ruts lie at 0.25 and 0.75, up to 16% darker. Grit
// moves the start of the edge's fade between 0.64 and 0.76 of the half width. Otherwise uRound
// picks the alpha: 1 gives the disc, 0 the bands. With vStripes = 4 a band is full at u = 0 and
// weakest at u = 0.125, where alpha falls to 0.1 and colour to 0.64 of its value. These colours
// are not lit, so they go to Fogged without the linear round trip.
const char* const kEffectFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
in float vStripes;
uniform float uRound;
uniform vec3 uEye;
out vec4 fragColor;
// A cheap hash of a cell of the ground: the same cell, the same value.
float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  if (vStripes < 0.0) {
    // A worn road: two darker wheel ruts, grit in the middle, a ragged edge into the grass.
    float across = abs(vUv.y * 2.0 - 1.0);
    float grit = Hash(floor(vWorld.xz * 6.0));
    float patch = Hash(floor(vWorld.xz * 0.9));
    float ruts = 1.0 - 0.16 * (1.0 - smoothstep(0.0, 0.12, abs(across - 0.5)));
    vec3 road = vColor.rgb * ruts * (0.93 + 0.08 * grit) * (0.94 + 0.08 * patch);
    float alpha = vColor.a * (1.0 - smoothstep(0.7, 1.0, across + 0.12 * (grit - 0.5)));
    fragColor = vec4(Fogged(road, length(vWorld - uEye)), alpha);
    return;
  }
  // Particles are soft discs; ribbons are solid, a textured one banded along its length.
  float edge = 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
  float band = vStripes > 0.0 ? 0.55 + 0.45 * cos(6.2831853 * vStripes * vUv.x) : 1.0;
  vec3 color = vColor.rgb * mix(1.0, 0.6 + 0.4 * band, step(0.5, vStripes));
  fragColor = vec4(Fogged(color, length(vWorld - uEye)), vColor.a * mix(band, edge, uRound));
}
)";

// Takes corners in clip space, -1 to 1, and unprojects each on the near and the far plane; the
// division by w is needed because the inverse matrix gives homogeneous points. The direction is
// left unnormalised on purpose of the interpolation: far minus near varies linearly over the
// screen, a unit vector would not. With z and w both 1 the sky lands on the far plane, so a strict
// less-than depth test against a buffer cleared to 1 would reject it.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  // The view ray through each corner; interpolated, it is the ray of every pixel between.
  vec4 near = uInverseViewProjection * vec4(aPosition, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(aPosition, 1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// The root makes the colour change fastest just above the horizon: a direction with y = 0.25 is
// already halfway to uZenith, and straight up reaches it. uFogColor comes from kCommon and is in
// screen values, so nothing is converted here.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  // Below the horizon the sky is the fog's colour, so the ground fades into it without an edge.
  float up = max(dir.y, 0.0);
  fragColor = vec4(mix(uFogColor, uZenith, sqrt(up)), 1.0);
}
)";

// Maps pixels to clip space: x = 480 on a screen 1920 wide gives 0.25 × 2 - 1 = -0.5. Both the
// quads and clip space have y upwards, so there is no flip. uScreen must be the size the quads
// were laid out for, and not zero.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture's red channel is coverage and scales only the alpha. Solid quads sample a full texel
// and keep their colour, so text and panels can share this program. The colour is not
// premultiplied; blending has to weight it by the source alpha.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

// Clip corners -1 and 1 become texture coordinates 0 and 1, which kBlurFragment samples around.
// kSmoothFragment ignores vUv and fetches the texel at gl_FragCoord, so there the copy must match
// the target pixel for pixel. Its blend starts at a brightness range of 0.05 and reaches its
// limit, one half, at 0.3.
const char* const kPictureVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
  vUv = aPosition * 0.5 + 0.5;
  gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The screen blur: each pixel the mean of a 5×5 grid of samples `uStep` apart.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) sum += texture(uPicture, vUv + vec2(float(x), float(y)) * uStep).rgb;
  fragColor = vec4(sum / 25.0, 1.0);
}
)";

// Edge smoothing without multisampling: where the brightness changes sharply around a pixel,
// it is blended with its four neighbours, more where the edge is stronger. Five lookups: a
// software renderer pays for every one.
const char* const kSmoothFragment = R"(
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
  // Whole texels, unfiltered: the cheapest lookup there is.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uPicture, 0) - 1;
  vec3 c = texelFetch(uPicture, p, 0).rgb;
  vec3 n = texelFetch(uPicture, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uPicture, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uPicture, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uPicture, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  const vec3 luma = vec3(0.299, 0.587, 0.114);
  float ln = dot(n, luma), ls = dot(s, luma), le = dot(e, luma), lw = dot(w, luma), lc = dot(c, luma);
  float range = max(max(ln, ls), max(max(le, lw), lc)) - min(min(ln, ls), min(min(le, lw), lc));
  fragColor = vec4(mix(c, (n + s + e + w) * 0.25, clamp((range - 0.05) * 2.0, 0.0, 0.5)), 1.0);
}
)";

}  // namespace vessar::frontend::shaders
