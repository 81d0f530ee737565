#pragma once
// Registers the audio manager, the camera control, the advert scripts and the effect components
// with the field registry.
namespace vessar {

void RegisterPresentationComponents();

}  // namespace vessar
