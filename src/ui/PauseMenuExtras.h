#pragma once
// What the desktop game adds to a level's pause menu: its settings panel behind Options, and a
// Quit button under Main Menu. The pause menu itself leaves both to the game built on it (its
// Options button changes nothing on its own, and a phone has no Quit).
#include <functional>

namespace vessar::platform {
class Engine;
}

namespace vessar {

class UISettingsPanel;

class PauseMenuExtras {
 public:
  static constexpr const char* kPanelTemplate = "UI/SettingsPanel";

  // On the running level's pause menu, if it has one and has not got them yet: the settings
  // panel (hidden) opened by Options, and Quit, which asks the engine to quit. `onFullscreen`
  // is called when the player turns fullscreen on or off. Returns the panel, or none.
  static UISettingsPanel* Attach(platform::Engine& engine, std::function<void(bool)> onFullscreen);
};

}  // namespace vessar
