#pragma once
// Registers the combat component types (units, animation, the object pool, the damage table,
// the perk manager, first-person weapons and the engine's animator) with the field registry.
namespace vessar {

void RegisterCombatComponents();

}  // namespace vessar
