/*
 * Gives the panels their shared widget handling: finding direct children, cloning beside a source
 * and keeping one item row per resource. BuildResourceItems sets up the rows with icons and
 * starting values; ShowAmounts then rewrites just the labels, by index, so row i must stay
 * resource i.
 */
#include "ui/UI.h"

#include <fmt/format.h>

#include "core/ResourceManager.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vessar {

platform::SceneObject* UI::Child(platform::SceneObject* obj, std::string_view name) {
  // Accepting null lets ShowAmounts pass an empty item reference through ChildPart, which then
  // yields no label.
  if (!obj) return nullptr;
  platform::SceneObject* found = nullptr;
  for (platform::Transform* child : obj->transform().children())
    if (child->object().name == name) found = &child->object();
  return found;
}

platform::SceneObject* UI::Clone(platform::SceneObject& src, const std::string& name, const platform::Vec3& posOffset) {
  platform::SceneObject* clone = src.engine().Instantiate(src, src.transform().parent());
  clone->name = name.empty() ? src.name : name;
  // The offset is added to the local position, so it is measured in the space of the parent that
  // both objects share.
  clone->transform().SetLocalPosition(src.transform().localPosition() + posOffset);
  clone->transform().SetLocalScale(platform::Vec3(1.0f));
  return clone;
}

void UI::BuildResourceItems(std::vector<platform::Ref<platform::SceneObject>>& items) {
  if (items.empty() || !items.front()) return;
  platform::SceneObject* first = items.front().get();
  // Further entries are dropped so that the clone for resource i lands at index i. With no
  // resources the loop does not run and the first item stays as authored.
  items.resize(1);
  const auto& resources = ResourceManager::GetResourceList();
  for (std::size_t i = 0; i < resources.size(); ++i) {
    platform::SceneObject* item = i == 0 ? first : Clone(*first, fmt::format("Rsc{}", i + 1));
    if (i > 0) items.emplace_back(item);
    // The icon sits in the item's "Icon" child, so the amount beside it stays readable; an item
    // without one shows the icon as its own image.
    auto* icon = ChildPart<platform::Image>(item, "Icon");
    if (!icon) icon = item->Get<platform::Image>();
    if (icon) icon->sprite = resources[i].icon;
    if (auto* label = ChildPart<platform::Text>(item, "Text")) label->SetText(fmt::format("{}", resources[i].value));
  }
}

void UI::ShowAmounts(const std::vector<platform::Ref<platform::SceneObject>>& items, const std::vector<int>& amounts) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int amount = i < amounts.size() ? amounts[i] : 0;
    if (auto* label = ChildPart<platform::Text>(items[i].get(), "Text")) label->SetText(fmt::format("{}", amount));
  }
}

}  // namespace vessar
