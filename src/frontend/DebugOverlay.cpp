/*
 * Stands between SDL's events and the game, and draws the live engine state with ImGui. Take
 * decides which events stop here; Draw reads the scene afresh for each picture and keeps no copy
 * of it. Draw starts from the root objects, and DrawObject recurses through the transform
 * children, reading component fields only under nodes that are open.
 */
#include "frontend/DebugOverlay.h"

#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <nlohmann/json.hpp>

#include "frontend/Window.h"
#include "platform/Engine.h"
#include "platform/FieldRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"

namespace vessar::frontend {
namespace {

// References are written as the object's path in the tree, as a scene file holds them.
class TreeNames final : public platform::FieldWriteContext {
 public:
  // Only the object's own name follows the #: one called Door is written as #Door wherever it
  // stands in the tree.
  std::string NameOf(const platform::SceneObject& object) override { return "#" + object.name; }
};

}  // namespace

DebugOverlay::DebugOverlay(const Window& window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in the working folder
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugOverlay::~DebugOverlay() {
  // The backends keep their state in the ImGui context, so they shut down before it is destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::Take(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F1) {
    // A held key sends repeats, which would flip the overlay on and off; they are taken but change
    // nothing.
    if (!event.key.repeat) shown_ = !shown_;
    return true;
  }
  // The release is taken even while the overlay is hidden, so the game does not see half of an F1
  // press.
  if (event.type == SDL_KEYUP && event.key.keysym.scancode == SDL_SCANCODE_F1) return true;
  if (!shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  // ImGui updates the WantCapture flags in NewFrame, so input is judged by the state of the last
  // picture drawn.
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;  // releases, motion and window events always reach the game too
  }
}

void DebugOverlay::DrawObject(const platform::SceneObject& object) {
  // ImGui does not display what follows ## but includes it in the id, so the address keeps
  // siblings of the same name apart.
  const std::string label = object.name + "##" + std::to_string(reinterpret_cast<std::uintptr_t>(&object));
  // TreePop is owed only when TreeNode returns true, so a closed node leaves without it.
  if (!ImGui::TreeNode(label.c_str())) return;
  if (!object.activeInTree()) ImGui::TextDisabled("inactive");
  const platform::Vec3 p = object.transform().position();
  ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
  TreeNames names;
  for (const auto& c : object.components()) {
    if (!c->IsAlive()) continue;
    const std::string type(c->TypeName());
    const std::string node = type + (c->enabled() ? "" : " (off)") + "##" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(c.get()));
    if (!ImGui::TreeNode(node.c_str())) continue;
    // A type the registry does not know still gets its node, with no fields under it.
    if (const platform::ComponentType* described = platform::FieldRegistry::Global().FindComponent(type)) {
      for (const platform::FieldInfo& field : described->fields) {
        const platform::Json value = platform::WriteValue(*field.type, field.member(c.get()), names);
        ImGui::TextWrapped("%s: %s", field.name.c_str(), value.dump().c_str());
      }
    }
    ImGui::TreePop();
  }
  for (const platform::Transform* child : object.transform().children()) DrawObject(child->object());
  ImGui::TreePop();
}

void DebugOverlay::Draw(const platform::Engine& engine, double pictureMs) {
  if (!shown_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(10, 50), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug (F1)")) {
    std::size_t objects = 0, components = 0;
    for (const auto& object : engine.objects()) {
      if (!object->IsAlive() || object->isTemplate()) continue;
      ++objects;
      components += object->components().size();
    }
    ImGui::Text("picture %.2f ms, game time %.1f s", pictureMs, engine.time().time);
    ImGui::Text("%zu objects, %zu components", objects, components);
    ImGui::Separator();
    for (const auto& object : engine.objects()) {
      // Objects with a parent are skipped because the recursion from their root reaches them;
      // otherwise they would be listed twice.
      if (!object->IsAlive() || object->isTemplate() || object->transform().parent()) continue;
      DrawObject(*object);
    }
  }
  // Begin returns false for a collapsed window, yet End must be called either way.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vessar::frontend
