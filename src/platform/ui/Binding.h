#pragma once
// An authored call: a target object, a component type on it, one of that type's named
// operations (declared beside its fields, FieldList::Operation) and an optional argument:
//
//   {"target": "#Panel", "component": "UITowerView", "method": "OnUpgradeButton", "arg": 1}
//
// Loading checks the component type, the operation and the argument against the registry, so an
// unknown name is a fault of the file with its JSON pointer, not a silent button.
#include <string>
#include <string_view>

#include "platform/FieldList.h"
#include "platform/Ref.h"

namespace vessar::platform {

class SceneObject;

struct Binding {
  Ref<SceneObject> target;
  std::string component;
  std::string method;
  OperationArg arg;

  // Calls the operation on the target's first component of that type. A target gone, or without
  // such a component, is an error line naming `from` (the widget that called).
  void Invoke(std::string_view from) const;

  static void ReadJson(const Json& value, Binding& out, FieldReadContext& context, const std::string& pointer);
  static void WriteJson(const Binding& binding, FieldWriteContext& context, Json& out);
};

}  // namespace vessar::platform
