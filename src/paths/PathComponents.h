#pragma once
// Registers the component types of paths and creeps with the field registry, so that content
// files can name them.
namespace vessar {

void RegisterPathComponents();

}  // namespace vessar
