#pragma once
// Registers the first-person control and weapons with the field registry.
namespace vessar {

void RegisterFPSComponents();

}  // namespace vessar
