#pragma once
// Registers the unit, its animation, shoot objects, towers and the object pool with the field
// registry, so that content files can name them, and adds the level bring-up step that makes
// sure the level has a pool.
namespace vessar {

void RegisterCombatComponents();

}  // namespace vessar
