#pragma once
// Registers the game's component types with the field registry, so that content files can name
// them. The front ends call it once at start-up, after RegisterEngineComponents().
namespace vessar {

void RegisterGameComponents();

}  // namespace vessar
