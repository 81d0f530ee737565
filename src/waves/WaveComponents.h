#pragma once
// Registers the creep and the spawn manager with the field registry, so that content files can name
// them.
namespace vessar {

void RegisterWaveComponents();

}  // namespace vessar
