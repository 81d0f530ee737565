#pragma once
// A JSON Schema (draft-07) of content files, made from the field registry: scenes, templates,
// database lists, sound clips, icon recipes and house adverts, with every registered component
// and record, their fields' types, defaults, meanings and declared ranges. A file's kind is told
// by its shape: "objects" makes a scene, an array a list, "sound" or "synth" a clip, a key of
// IconRecipe an icon, a key only AdCreative has an advert, anything else a template. An editor given it completes and checks content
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
