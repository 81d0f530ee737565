#include "LevelJournal.h"

#include "SimRun.h"
#include "core/GameControl.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/SceneManager.h"

namespace vessar::sim {

LevelJournal::LevelJournal(SimSession& session, platform::Journal& journal) : session_(session), journal_(journal) {
  session_.watch.beforeActivate = [this](const std::string& scene) { BeforeActivate(scene); };
  session_.watch.loaded = [this](const std::string& scene, bool loaded) { Loaded(scene, loaded); };
  session_.watch.input = [this](std::int64_t frame, const platform::InputEvent& event) {
    if (journal_.keeping()) journal_.Add(frame - levelStart_, event);
  };
}

void LevelJournal::Started() { started_ = true; }

void LevelJournal::BeforeActivate(const std::string& scene) {
  platform::Engine& engine = session_.engine();
  // The level's play starts here: a resumed one from where the journalled one started.
  if (resumeAsked_ && scene == resume_.scene) engine.SetTimeline(*resume_.start);
  timeline_ = engine.timeline();
  // A load during play happens at the end of a logic frame; the scene's first is the next one.
  levelStart_ = session_.frames() + (started_ ? 1 : 0);
}

void LevelJournal::Loaded(const std::string& scene, bool loaded) {
  if (!loaded) {
    resumeAsked_ = false;  // the scene is gone or broken: the running one goes on
    return;
  }
  // A scene with a game control is a level; any other (the menu) leaves the level behind.
  if (!GameControl::Instance()) {
    // Only the journal of a level this game played: one left by the last game waits for its answer.
    if (journal_.keeping()) journal_.Remove();
    scene_.clear();
    resumeAsked_ = false;
    return;
  }
  scene_ = scene;
  journal_.Begin(scene, session_.options().seed, timeline_);
  // The screen and the pointer as the level found them: a resume in another window starts the
  // same.
  platform::Engine& engine = session_.engine();
  journal_.Add(0, platform::InputEvent::ScreenSize(engine.screen().width, engine.screen().height));
  const platform::Vec3 pointer = engine.input().pointerPosition();
  journal_.Add(0, platform::InputEvent::Mouse(platform::Vec2(pointer.x, pointer.y)));
  if (resumeAsked_ && scene == resume_.scene) {
    resumeAsked_ = false;
    replayReady_ = true;
  }
}

void LevelJournal::AfterStep() {
  if (!journal_.keeping()) return;
  journal_.Played(levelFrames());
  if (GameControl::IsGameOver()) {
    journal_.Remove();
    scene_.clear();
  }
}

void LevelJournal::RequestResume(platform::InputLog log) {
  resume_ = std::move(log);
  resumeAsked_ = true;
  replayReady_ = false;
  platform::SceneManager::Load(resume_.scene);
}

void LevelJournal::Step() {
  session_.Step();
  AfterStep();
}

std::int64_t LevelJournal::Replay() {
  replayReady_ = false;
  platform::Engine& engine = session_.engine();
  const std::int64_t first = session_.frames();
  window_ = engine.screen();
  std::size_t next = 0;
  for (std::int64_t frame = 0; frame < resume_.endFrame && !session_.over(); ++frame) {
    for (; next < resume_.events.size() && resume_.events[next].frame <= frame; ++next) {
      ApplyInputEvent(resume_.events[next].event, engine.input(), engine.screen());
      journal_.Add(frame, resume_.events[next].event);
    }
    Step();
  }
  resume_ = platform::InputLog();
  return session_.frames() - first;
}

void LevelJournal::HandOver() {
  platform::Engine& engine = session_.engine();
  auto give = [&](const platform::InputEvent& event) {
    ApplyInputEvent(event, engine.input(), engine.screen());
    journal_.Add(levelFrames(), event);
  };
  // The journal played in the screen it was written in; the player goes on in this one.
  if (engine.screen().width != window_.width || engine.screen().height != window_.height)
    give(platform::InputEvent::ScreenSize(window_.width, window_.height));
  // Escape pauses a level in play (it closes an open panel instead, which leaves play going).
  if (!GameControl::IsGamePlaying()) return;
  for (bool down : {true, false}) {
    give(platform::InputEvent::KeyChange(platform::Key::Escape, down));
    Step();
  }
}

std::int64_t LevelJournal::levelFrames() const {
  return scene_.empty() ? 0 : session_.frames() - levelStart_;
}

}  // namespace vessar::sim
