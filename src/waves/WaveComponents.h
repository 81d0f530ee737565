#pragma once
// Registers the creep, the spawn manager and the creep database with the field registry, so that
// content files can name them.
namespace vessar {

void RegisterWaveComponents();

}  // namespace vessar
