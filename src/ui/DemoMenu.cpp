/*
 * Builds the level menu on its first tick: three parallel lists are refilled from one table, then
 * the first button is wired and cloned once for each further level. A button's position in
 * buttonList is its index into those lists, so the press and hover handlers first turn the object
 * they receive into an index. A press loads the scene, hovering fills and shows the tooltip, and
 * leaving empties and hides it.
 */
#include "ui/DemoMenu.h"

#include <fmt/format.h>

#include "core/GameControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "ui/UIItemCallback.h"

namespace vessar {

using platform::SceneObject;

void DemoMenu::DescribeFields(platform::FieldList<DemoMenu>& f) {
  f.Add("displayedNameList", &DemoMenu::displayedNameList, "the level names shown (filled from the game's list of demos)");
  f.Add("buttonList", &DemoMenu::buttonList, "one button per demo level");
  f.Add("labelTooltip", &DemoMenu::labelTooltip, "label that describes the level under the pointer");
}

void DemoMenu::OnFirstTick() {
  // All three lists afresh from the one table: a name authored in the scene would otherwise
  // shift every label onto the next level's scene.
  displayedNameList.clear();
  levelNameList.clear();
  levelDespList.clear();
  for (const DemoLevel& level : kDemoLevels) {
    displayedNameList.emplace_back(level.displayedName);
    levelNameList.emplace_back(level.sceneName);
    levelDespList.emplace_back(level.description);
  }
  if (buttonList.empty() || !buttonList.front()) {
    platform::Log::Warning("DemoMenu: buttonList has no first button; the menu offers no level");
    return;
  }
  SceneObject* first = buttonList.front().get();
  // Keeps only the scene's first button, so that the clone for level i is appended at index i,
  // which IndexOf relies on.
  buttonList.resize(1);
  for (std::size_t i = 0; i < levelNameList.size(); ++i) {
    SceneObject* button = first;
    if (i > 0) {
      button = engine().Instantiate(*first, first->transform().parent());
      button->name = fmt::format("Button{}", i + 1);
      button->transform().SetLocalPosition(first->transform().localPosition());
      button->transform().SetLocalScale(platform::Vec3(1.0f));
      buttonList.emplace_back(button);
    }
    // A clone is taken after the first button was labelled and wired for level 0, so label and
    // callbacks are set on each button in turn.
    for (platform::Transform* child : button->transform().children())
      if (child->object().name == "Text")
        if (auto* label = child->object().Get<platform::Text>()) label->SetText(displayedNameList[i]);
    auto* cb = button->Get<UIItemCallback>();
    if (!cb) cb = button->Add<UIItemCallback>();
    cb->SetEnterCallback([this](SceneObject* o) { OnHoverButton(o); });
    cb->SetExitCallback([this](SceneObject* o) { OnExitButton(o); });
    cb->SetDownCallback([this](SceneObject* o, int id) { OnButton(o, id); });
  }
  // Starts with the tooltip empty and hidden; the handler does not use its argument.
  OnExitButton(nullptr);
}

int DemoMenu::IndexOf(SceneObject* butObj) const {
  for (std::size_t i = 0; i < buttonList.size(); ++i)
    if (buttonList[i].get() == butObj) return static_cast<int>(i);
  return -1;
}

void DemoMenu::OnButton(SceneObject* butObj, int /*pointerID*/) {
  const int i = IndexOf(butObj);
  // IndexOf gives -1 for an object that is not in buttonList, and such a press loads nothing.
  if (i < 0 || i >= static_cast<int>(levelNameList.size())) return;
  GameControl::Load(levelNameList[static_cast<std::size_t>(i)]);
}

void DemoMenu::OnHoverButton(SceneObject* butObj) {
  const int i = IndexOf(butObj);
  if (!labelTooltip || i < 0 || i >= static_cast<int>(levelDespList.size())) return;
  labelTooltip->SetText(levelDespList[static_cast<std::size_t>(i)]);
  labelTooltip->object().SetActive(true);
}

void DemoMenu::OnExitButton(SceneObject* /*butObj*/) {
  if (!labelTooltip) return;
  labelTooltip->SetText("");
  labelTooltip->object().SetActive(false);
}

}  // namespace vessar
