#pragma once
// The two helpers every panel uses on its authored widgets: a direct child by name (a later
// child of the same name wins, as when the panel reads its parts in order), and a clone beside
// its source that keeps the source's name unless given one and comes out at scale 1, and the
// per-resource item rows of the HUD, the build tooltip and the tower view.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace vessar {

struct UI {
  static platform::SceneObject* Child(platform::SceneObject* obj, std::string_view name);
  template <class T>
  static T* ChildPart(platform::SceneObject* obj, std::string_view name) {
    platform::SceneObject* child = Child(obj, name);
    return child ? child->Get<T>() : nullptr;
  }
  static platform::SceneObject* Clone(platform::SceneObject& src, const std::string& name = "",
                                      const platform::Vec3& posOffset = platform::Vec3(0.0f));

  // One item per resource kind, as the HUD has them: the first from the scene, clones named
  // "Rsc2", "Rsc3", ...; each item's "Icon" child (else its own image) shows the resource's
  // icon, its "Text" child the amount.
  static void BuildResourceItems(std::vector<platform::Ref<platform::SceneObject>>& items);
  // Item i shows entry i of `amounts`, and 0 where the list is shorter than the items.
  static void ShowAmounts(const std::vector<platform::Ref<platform::SceneObject>>& items, const std::vector<int>& amounts);
};

}  // namespace vessar
