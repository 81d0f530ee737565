#pragma once
// Registers the game control, the resource manager, the damage table and the databases with the
// field registry, and adds the databases' and the resources' level bring-up steps.
namespace vessar {

void RegisterCoreComponents();

}  // namespace vessar
