#pragma once
// Registers the component types of the level's referee, resources and waves with the field
// registry, so that content files can name them.
namespace vessar {

void RegisterWaveComponents();

}  // namespace vessar
