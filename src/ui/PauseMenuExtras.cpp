/*
 * Adds a settings panel and a Quit button to the pause menu of the running level. Attach finds the
 * menu, clones the panel from its template, connects Options to it, then copies Main Menu to make
 * Quit. A later call on the same level returns the panel already there and changes nothing.
 */
#include "ui/PauseMenuExtras.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIPauseMenu.h"
#include "ui/UISettingsPanel.h"

namespace vessar {
namespace {

constexpr float kRowHeight = 60.0f;  // from one pause-menu button to the next

// Gives null both when the box has no such child and when the child has no button.
platform::Button* ButtonAt(platform::Transform& box, const char* name) {
  platform::Transform* found = box.Find(name);
  return found ? found->object().Get<platform::Button>() : nullptr;
}

}  // namespace

UISettingsPanel* PauseMenuExtras::Attach(platform::Engine& engine, std::function<void(bool)> onFullscreen) {
  // Inactive objects are searched too, since a pause menu may well be closed when this runs.
  UIPauseMenu* pause = engine.First<UIPauseMenu>(/*includeInactive=*/true);
  if (!pause) return nullptr;
  platform::Transform* box = pause->transform().Find("Box");
  platform::Transform* parent = pause->transform().parent();
  if (!box || !parent) return nullptr;
  // The `onFullscreen` of a repeated call is dropped; the first one stays in use.
  if (UISettingsPanel* attached = engine.First<UISettingsPanel>(/*includeInactive=*/true)) return attached;

  platform::SceneObject* panelTemplate = platform::Resources::LoadTemplate(engine, kPanelTemplate);
  if (!panelTemplate) {
    platform::Log::Warning("the pause menu gets no settings panel: UI/SettingsPanel cannot be loaded");
    return nullptr;
  }
  // Last under the interface's root, so that it lies over the pause menu.
  platform::SceneObject* panelObject = engine.Instantiate(*panelTemplate, parent);
  auto* panel = panelObject->Get<UISettingsPanel>();
  panel->fullscreenHandler = std::move(onFullscreen);
  panel->Hide();
  if (platform::Button* options = ButtonAt(*box, "OptionButton"))
    options->clickHandler = [panel] { panel->Show(); };

  // Quit: a copy of Main Menu one row below it, the box a row taller.
  platform::Button* mainMenu = ButtonAt(*box, "MenuButton");
  // The name check keeps a box that already has a Quit button from getting a second one and
  // growing again.
  if (mainMenu && !box->Find("QuitButton")) {
    platform::SceneObject* quit = engine.Instantiate(mainMenu->object(), box);
    quit->name = "QuitButton";
    quit->transform().SetLocalPosition(mainMenu->transform().localPosition() - platform::Vec3(0.0f, kRowHeight, 0.0f));
    auto* button = quit->Get<platform::Button>();
    // The copy must not keep Main Menu's own click actions, or Quit would also carry them out.
    button->onClick.clear();
    button->clickHandler = [&engine] { engine.RequestQuit(); };
    if (platform::Transform* text = quit->transform().Find("Text"))
      if (auto* label = text->object().Get<platform::Text>()) label->SetText("Quit");
    if (auto* boxRect = box->object().Get<platform::RectTransform>()) {
      platform::Vec2 size = boxRect->size();
      // One row is added to the height: 300 becomes 360.
      size.y += kRowHeight;
      boxRect->SetSize(size);
    }
  }
  return panel;
}

}  // namespace vessar
