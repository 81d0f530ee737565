#pragma once
// Registers the object pool manager with the field registry and adds the level bring-up step that
// makes sure the level has a pool.
namespace vessar {

void RegisterPresentationComponents();

}  // namespace vessar
