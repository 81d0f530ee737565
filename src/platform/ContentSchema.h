#pragma once
// A JSON Schema (draft-07) of content files, made from the field registry: scenes, templates
// and database lists, with every registered component and record, their fields' types,
// defaults, meanings and declared ranges. An editor given it completes and checks content
// files as they are typed (docs/level-design.md says how to hook it up).
#include "platform/FieldRegistry.h"

namespace vessar::platform {

class ContentSchema {
 public:
  static Json Build(const FieldRegistry& registry);
  // The schema of one value of a field, with its meaning and declared range.
  static Json OfField(const FieldRegistry& registry, const FieldInfo& field);
  static Json OfValue(const FieldRegistry& registry, const ValueType& type);
};

}  // namespace vessar::platform
