#pragma once
// Registers the ability manager with the field registry.
namespace vessar {

void RegisterAbilityComponents();

}  // namespace vessar
