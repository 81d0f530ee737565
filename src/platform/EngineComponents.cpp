#include "platform/EngineComponents.h"

#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/FieldRegistry.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/MeshFilter.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/SphereCollider.h"
#include "platform/TerrainCollider.h"

namespace vessar::platform {

void RegisterEngineComponents() {
  FieldRegistry& registry = FieldRegistry::Global();
  registry.RegisterComponent<SphereCollider>();
  registry.RegisterComponent<BoxCollider>();
  registry.RegisterComponent<TerrainCollider>();
  registry.RegisterComponent<LineRenderer>();
  registry.RegisterComponent<ParticleEmitter>();
  registry.RegisterComponent<Camera>();
  registry.RegisterComponent<Animator>();
  registry.RegisterComponent<MeshFilter>();
  registry.RegisterComponent<Renderer>();
  registry.RegisterRecord<Material>("Material");
  registry.RegisterRecord<MaterialColor>("MaterialColor");
  registry.RegisterRecord<MaterialTexture>("MaterialTexture");
  registry.RegisterRecord<AnimationClip>("AnimationClip");
}

}  // namespace vessar::platform
