#pragma once
// Panels the main control shows and hides that are not built yet: the tower view, the build
// buttons, the ability buttons, the perk menu and the first-person panel. Each answers as a
// level without that panel would: never open, and showing or hiding it does nothing. Replace a
// block with the real panel's own file pair when it lands.
#include "paths/BuildManager.h"

namespace vessar {

class UnitTower;

// ---- tower view ----
struct UITowerView {
  static bool IsOn() { return false; }
  static void Show(UnitTower* /*tower*/) {}
  static void Hide() {}
};

// ---- build buttons ----
struct UIBuildButton {
  static void Show(const BuildInfo& /*info*/) {}
  static void Show() {}  // with no build point (drag-and-drop bar)
  static void Hide() {}
};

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

}  // namespace vessar
