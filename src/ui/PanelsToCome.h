#pragma once
// Panels the main control shows and hides that are not built yet: the first-person panel, and
// the first-person control the tower view asks. Each
// answers as a level without it would: never open, showing or hiding it does nothing, no
// first-person mode. Replace a block with the real class's own file pair when it lands.
namespace vessar {

class UnitTower;

// ---- first-person panel ----
struct UIFPS {
  static bool IsOn() { return false; }
  static void Show() {}
  static void Hide() {}
};

// ---- first-person control ----
struct FPSControl {
  static bool ActiveInScene() { return false; }
  static bool UseTowerWeapon() { return false; }
  static bool IsIDAvailable(int /*ID*/) { return false; }
  static void Show(UnitTower* /*tower*/) {}
};

}  // namespace vessar
