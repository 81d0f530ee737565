#pragma once
// Registers the engine's own component types (colliders, camera, renderers, ...) with the field
// registry, so that content files can name them. Call once at start-up, before loading content;
// calling again is harmless.
namespace vessar::platform {

void RegisterEngineComponents();

}  // namespace vessar::platform
