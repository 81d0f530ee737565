#pragma once
// The front end's own models, named by a MeshFilter's `mesh` ("Models/Cannon/Base"): built with
// the model kit in the object's own space, so a template swaps a primitive for a model and keeps
// its transforms. Each model has a triangle budget (what a software renderer can carry by the
// thousand) and a motion the picture gives it: creeps walk or hover, the rest stand.
#include <string_view>
#include <vector>

#include "frontend/Primitives.h"

namespace vessar::frontend {

enum class Motion { None, Walk, Hover };

struct ModelInfo {
  std::string_view name;
  int triangleBudget = 0;
  Motion motion = Motion::None;
};

// Every model there is.
const std::vector<ModelInfo>& AllModels();
// The model's entry, or nullptr for a name that is none.
const ModelInfo* FindModel(std::string_view name);
// The model's mesh; an unknown name gives an empty mesh (nothing drawn).
MeshData BuildModel(std::string_view name);

}  // namespace vessar::frontend
