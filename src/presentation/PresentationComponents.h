#pragma once
// Registers the audio manager and the camera control with the field registry.
namespace vessar {

void RegisterPresentationComponents();

}  // namespace vessar
