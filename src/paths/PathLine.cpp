#include "paths/PathLine.h"

#include "paths/PathTD.h"
#include "platform/Engine.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace vessar {

using platform::SceneObject;
using platform::Vec3;

void PathLine::DescribeFields(platform::FieldList<PathLine>& f) { f.Add("path", &PathLine::path, "the path whose line this is"); }

PathLine* PathLine::Create(PathTD& path) {
  SceneObject* holder = path.engine().CreateObject("PathLine", &path.transform());
  holder->transform().SetPosition(path.transform().position());
  auto* line = holder->Add<PathLine>();
  line->path = &path;
  line->Build();
  return line;
}

void PathLine::Build() {
  PathTD* p = path.get();
  if (!p) return;
  platform::Engine& engine = this->engine();
  SceneObject* lineTemplate = platform::Resources::LoadTemplate(engine, kLineTemplate);
  SceneObject* pointTemplate = platform::Resources::LoadTemplate(engine, kPointTemplate);
  if (!lineTemplate || !pointTemplate) {
    platform::Log::Warning(fmt::format("PathLine: templates {} and {} are needed to draw the path of '{}'",
                                       kLineTemplate, kPointTemplate, p->object().name));
    return;
  }

  platform::Transform* parent = &transform();
  const platform::Quat rotation = platform::Identity();
  bool hasPrevious = false;
  Vec3 previousExit{0.0f};
  for (std::size_t i = 0; i < p->wpList.size(); ++i) {
    const bool platformSection = i < p->wpSectionList.size() && p->wpSectionList[i].isPlatform;
    const platform::Transform* wp = p->wpList[i].get();
    if (platformSection || !wp) continue;
    const Vec3 entry = wp->position();
    const Vec3 exit = entry;
    engine.Instantiate(*pointTemplate, entry, rotation, parent);
    if (hasPrevious) {
      SceneObject* lineObject = engine.Instantiate(*lineTemplate, previousExit, rotation, parent);
      if (auto* renderer = lineObject->FindInChildren<platform::LineRenderer>()) {
        renderer->SetPositionCount(2);
        const bool world = renderer->useWorldSpace;
        const platform::Transform& t = renderer->transform();
        renderer->SetPosition(0, world ? previousExit : t.InverseTransformPoint(previousExit));
        renderer->SetPosition(1, world ? entry : t.InverseTransformPoint(entry));
      }
    }
    previousExit = exit;
    hasPrevious = true;
  }
}

}  // namespace vessar
