#pragma once
// Panels the main control shows and hides that are not built yet: the ability buttons and the
// perk menu. Each answers as a level without it would: never open, showing or hiding it does
// nothing. Replace a block with the real class's own file pair when it lands.
namespace vessar {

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

}  // namespace vessar
