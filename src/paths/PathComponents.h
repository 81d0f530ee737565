#pragma once
// Registers the path components with the field registry and adds the level bring-up step that
// initialises every path of the scene.
namespace vessar {

void RegisterPathComponents();

}  // namespace vessar
