#pragma once
// Registers the first-person weapon with the field registry.
namespace vessar {

void RegisterFPSComponents();

}  // namespace vessar
