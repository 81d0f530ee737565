#pragma once
// Registers the level interface's component types.
namespace vessar {

void RegisterUIComponents();

}  // namespace vessar
