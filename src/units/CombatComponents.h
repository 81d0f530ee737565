#pragma once
// Registers the unit and its animation with the field registry, so that content files can name them.
namespace vessar {

void RegisterCombatComponents();

}  // namespace vessar
