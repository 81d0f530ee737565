/*
 * Puts the engine's built-in component and record types into the one field registry that
 * FieldRegistry::Global() returns. Nothing here runs by itself: the types are added only when
 * RegisterEngineComponents is called, so that call has to come before any content that names them
 * is read. Components go in by C++ type alone, records under a name spelled out beside the type.
 */
#include "platform/EngineComponents.h"

#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/FieldRegistry.h"
#include "platform/LineRenderer.h"
#include "platform/LocalAdverts.h"
#include "platform/Material.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/ScreenBlur.h"
#include "platform/SphereCollider.h"
#include "platform/TerrainCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/IconRecipe.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace vessar::platform {

// Has no run-once guard of its own: a second call repeats every registration and relies on the
// registry to accept types it already holds.
void RegisterEngineComponents() {
  FieldRegistry& registry = FieldRegistry::Global();
  // Each component needs its full type here, so a new one takes both an include above and a line
  // in this list.
  registry.RegisterComponent<SphereCollider>();
  registry.RegisterComponent<BoxCollider>();
  registry.RegisterComponent<TerrainCollider>();
  registry.RegisterComponent<LineRenderer>();
  registry.RegisterComponent<ParticleEmitter>();
  registry.RegisterComponent<Camera>();
  registry.RegisterComponent<Animator>();
  registry.RegisterComponent<MeshFilter>();
  registry.RegisterComponent<Renderer>();
  registry.RegisterComponent<AudioSource>();
  registry.RegisterComponent<ScreenBlur>();
  registry.RegisterComponent<RectTransform>();
  registry.RegisterComponent<Canvas>();
  registry.RegisterComponent<CanvasScaler>();
  registry.RegisterComponent<OpacityGroup>();
  registry.RegisterComponent<Image>();
  registry.RegisterComponent<Text>();
  registry.RegisterComponent<Button>();
  registry.RegisterComponent<Slider>();
  registry.RegisterComponent<HorizontalLayout>();
  registry.RegisterComponent<GridLayout>();
  registry.RegisterComponent<ScrollView>();
  // A record's name is a plain string, so renaming the C++ type leaves it unchanged. Records held
  // as fields don't depend on it, since ValueTypeOf works from the C++ type.
  registry.RegisterRecord<Material>("Material");
  registry.RegisterRecord<MaterialColor>("MaterialColor");
  registry.RegisterRecord<MaterialTexture>("MaterialTexture");
  registry.RegisterRecord<AnimationClip>("AnimationClip");
  registry.RegisterRecord<IconRecipe>("IconRecipe");
  // Files of their own kinds (a clip's synthesised sound, a house advert), for listings and the schema.
  registry.RegisterRecord<SynthSound>("SynthSound");
  registry.RegisterRecord<AdCreative>("AdCreative");
}

}  // namespace vessar::platform
