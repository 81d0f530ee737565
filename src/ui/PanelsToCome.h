#pragma once
// Panels the main control shows and hides that are not built yet: the ability buttons, the perk
// menu and the first-person panel, and the first-person control the tower view asks. Each
// answers as a level without it would: never open, showing or hiding it does nothing, no
// first-person mode. Replace a block with the real class's own file pair when it lands.
namespace vessar {

class UnitTower;

// ---- ability buttons ----
struct UIAbilityButton {
  static void Show() {}
  static void Hide() {}
};

// ---- perk menu ----
struct UIPerkMenu {
  static bool IsOn() { return false; }
  static void Show() {}
  static void Hide() {}
  static void DisableCloseButton() {}
};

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
