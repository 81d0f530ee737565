#pragma once
// The composition root, the top layer of the game: registers the game's component types with
// the field registry, so that content files can name them, and the level bring-up steps: each
// folder's own registration in turn, then the step that only the top knows (the databases). The
// front ends call it once at start-up, after RegisterEngineComponents().
namespace vessar {

void RegisterGameComponents();

}  // namespace vessar
