#pragma once
// Registers the perk manager with the field registry.
namespace vessar {

void RegisterPerkComponents();

}  // namespace vessar
