#include "DesktopGame.h"

#include "BuildIdentity.h"
#include "LevelJournal.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "core/GameControl.h"
#include "core/GameSpeed.h"
#include "core/ResourceManager.h"
#include "frontend/AudioOut.h"
#include "frontend/DebugOverlay.h"
#include "frontend/FramePacer.h"
#include "frontend/InputMapper.h"
#include "frontend/PictureDrawer.h"
#include "frontend/Screenshot.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Journal.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ScreenBlur.h"
#include "platform/ui/Ui.h"
#include "presentation/AudioManager.h"
#include "ui/PlayerSettings.h"
#include "ui/ResumeOffer.h"
#include "ui/UIMessage.h"
#include "waves/SpawnManager.h"

namespace vessar::app {
namespace {

using Clock = std::chrono::steady_clock;

// The status line in the top-left corner: what the level stands at. The game's own panels come
// with the user interface; this one is the front end's, and the window test reads it.
std::string StatusLine() {
  std::string text = platform::SceneManager::LoadedSceneName();
  const int waves = SpawnManager::GetTotalWaveCount();
  if (waves > 0) text += fmt::format("   wave {} of {}", std::max(0, SpawnManager::GetCurrentWaveID()) + 1, waves);
  text += fmt::format("   life {}", GameControl::GetPlayerLife());
  for (const Rsc& rsc : ResourceManager::GetResourceList()) text += fmt::format("   {} {}", rsc.name, rsc.value);
  return text;
}

// The run as the desktop game plays it: with its settings panel and Quit in the pause menu.
sim::SimOptions WithMenus(sim::SimOptions run, std::function<void(bool)> onFullscreen) {
  run.desktopMenus = true;
  run.onFullscreen = std::move(onFullscreen);
  return run;
}

// A player's own game keeps a journal of its level; a scripted run only when asked to.
bool KeepsJournal(const DesktopOptions& options) {
  const bool scripted = !options.run.replay.empty() || !options.screenshot.empty() || options.pictures > 0 ||
                        std::isfinite(options.run.seconds) || !options.run.build.empty();
  return options.journal || !scripted;
}

class DesktopGame {
 public:
  DesktopGame(const DesktopOptions& options, frontend::Window& window)
      : options_(options),
        window_(window),
        overlay_(window),
        session_(WithMenus(options.run, [this](bool on) { SetFullscreen(on); })) {
    const std::optional<std::filesystem::path> folder = platform::PersistentStoreDirectory("vessar");
    if (!KeepsJournal(options) || !folder) return;
    journal_.emplace(*folder / platform::Journal::kFileName,
                     BuildIdentity("/proc/self/exe", options.run.assets));
    keeper_.emplace(session_, *journal_);
  }

  int Run(std::ostream& out, std::ostream& err);

 private:
  void AttachRenderHook();
  void DrawPicture();
  void Present();
  void PollEvents();
  void FollowCursorRequest();
  // A new scene gets the saved settings.
  void FollowScene();
  // The front end's own sounds: the effects' cues, clicks on the interface, the scene's music.
  void FollowSound();
  void SetFullscreen(bool on);
  // What the last game left in the data folder: an offer to resume its level on the menu, or
  // a notice that it could not be resumed (the journal moved aside).
  void OfferResume(platform::Journal::Found found, std::ostream& err);
  // One logic frame; a level resumed in it is played up to where its journal ends.
  bool Step();

  const DesktopOptions& options_;
  frontend::Window& window_;
  frontend::PictureDrawer picture_;
  frontend::DebugOverlay overlay_;
  frontend::InputMapper mapper_;
  frontend::FramePacer pacer_;
  sim::SimSession session_;
  std::optional<platform::Journal> journal_;
  std::optional<sim::LevelJournal> keeper_;  // after the session, which it watches
  frontend::AudioOut audio_;  // after the session: its voices refer to the engine's sources
  std::vector<platform::InputEvent> events_;
  bool drawInFrame_ = false;
  bool drawn_ = false;
  bool closed_ = false;
  bool cursorVisible_ = true;
  bool clicked_ = false;  // a button went down over the interface since the last sounds
  std::string scene_;  // the scene FollowScene last saw
  double lastPictureMs_ = 0.0;
  double drawSeconds_ = 0.0;  // real time spent drawing and presenting, for the frame-rate figure
};

namespace {
// The engine's seam to the window: its render phase calls back into the game that owns it.
class WindowBackend final : public platform::Backend {
 public:
  explicit WindowBackend(std::function<void()> render) : render_(std::move(render)) {}
  void Render(platform::Engine&) override { render_(); }

 private:
  std::function<void()> render_;
};
}  // namespace

// The one place where the front end joins the engine's frame: the render phase of the last
// logic frame before a picture draws it.
void DesktopGame::AttachRenderHook() {
  session_.engine().SetBackend(std::make_unique<WindowBackend>([this] {
    if (!drawInFrame_) return;
    DrawPicture();
    drawn_ = true;
  }));
}

void DesktopGame::DrawPicture() {
  const Clock::time_point start = Clock::now();
  picture_.Draw(session_.engine(), window_.width(), window_.height(), StatusLine());
  overlay_.Draw(session_.engine(), lastPictureMs_);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  lastPictureMs_ = seconds * 1e3;
  drawSeconds_ += seconds;
}

void DesktopGame::Present() {
  const Clock::time_point start = Clock::now();
  window_.Present();
  drawSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
}

void DesktopGame::PollEvents() {
  SDL_Event e;
  events_.clear();
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    if (overlay_.Take(e)) continue;  // the overlay's own keys and clicks never reach the game
    if (e.type == SDL_MOUSEBUTTONDOWN && session_.engine().ui().IsPointerOverUI()) clicked_ = true;
    mapper_.Map(e, events_);
  }
  for (const platform::InputEvent& event : events_) session_.Queue(event);
}

void DesktopGame::FollowScene() {
  platform::Engine& engine = session_.engine();
  const std::string& scene = platform::SceneManager::LoadedSceneName();
  if (scene == scene_) return;
  scene_ = scene;
  PlayerSettings::Load(engine.store()).Apply();
}

void DesktopGame::FollowSound() {
  std::vector<frontend::SoundCue> cues = picture_.effects().TakeCues();
  if (clicked_) cues.push_back(frontend::SoundCue::Click);
  clicked_ = false;
  audio_.PlayCues(cues, AudioManager::GetSFXVolume());
  // A scene with a game control is a level; the menu has none.
  audio_.PlayMusic(GameControl::Instance() ? frontend::MusicStyle::Level : frontend::MusicStyle::Menu,
                   AudioManager::GetMusicVolume());
}

void DesktopGame::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(SDL_GetWindowFromID(window_.id()), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopGame::OfferResume(platform::Journal::Found found, std::ostream& err) {
  using Status = platform::Journal::Found::Status;
  ResumeOffer& offer = session_.engine().State<ResumeOffer>();
  if (found.status == Status::Refused) {
    std::string error;
    const std::filesystem::path aside = journal_->MoveAside(error);
    const std::string where = aside.empty() ? error : "it was moved to " + aside.string();
    err << "vessar: " << found.problem << "; the level cannot be resumed, " << where
        << " (saved progress and settings are untouched)\n";
    offer.notice = fmt::format("{}.\n{}; your saved progress and settings are untouched.", found.problem,
                               aside.empty() ? error : "The journal was moved to " + aside.string());
    return;
  }
  if (found.status != Status::Resumable) return;
  // A game that opens in a level replaces the journal with that level's own.
  if (GameControl::Instance()) return;
  err << "vessar: " << journal_->path().string() << ": a level was left in play (" << found.log.scene
      << ", " << found.log.endFrame << " logic frames); the menu offers to resume it\n";
  offer.level = found.log.scene;
  auto log = std::make_shared<platform::InputLog>(std::move(found.log));
  offer.resume = [this, log] { keeper_->RequestResume(std::move(*log)); };
  offer.discard = [this] { journal_->Remove(); };
}

bool DesktopGame::Step() {
  if (!session_.Step()) return false;
  if (!keeper_) return true;
  keeper_->AfterStep();
  if (keeper_->readyToReplay()) {
    // Logic frames only: the picture after them shows the level as the player left it.
    const bool draw = drawInFrame_;
    drawInFrame_ = false;
    const Clock::time_point start = Clock::now();
    const std::int64_t frames = keeper_->Replay();
    keeper_->HandOver();
    drawInFrame_ = draw;
    drawn_ = false;
    platform::Log::Info(fmt::format("vessar: {} resumed: {} logic frames replayed in {:.2f} s", keeper_->levelScene(),
                                    frames, std::chrono::duration<double>(Clock::now() - start).count()));
    UIMessage::DisplayMessage("Resumed where you left off - paused");
  }
  return true;
}

void DesktopGame::FollowCursorRequest() {
  // A hidden pointer is the first-person mode: hold it and report motion only.
  const bool visible = session_.engine().input().cursorVisible();
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  window_.SetPointerLock(!visible);
  mapper_.SetPointerLocked(!visible);
}

int DesktopGame::Run(std::ostream& out, std::ostream& err) {
  if (!audio_.open()) err << "vessar: no sound (" << audio_.fault() << "); playing silent\n";
  // Read before the session starts: a game that opens in a level begins that level's journal.
  platform::Journal::Found found;
  if (journal_) found = journal_->Read();
  if (!session_.Start(out, err)) return sim::kExitStartupFault;
  if (keeper_) {
    keeper_->Started();
    OfferResume(std::move(found), err);
  }
  // After the level's own start, which begins at 1×: --speed is the speed the player starts with.
  GameSpeed::Set(options_.run.speed);
  AttachRenderHook();
  audio_.Prepare(session_.engine());
  overlay_.Show(options_.debugOverlay);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(window_.id()), &ww, &wh);
  mapper_.SetSize(ww, wh, window_.width(), window_.height());
  session_.Queue(platform::InputEvent::ScreenSize(window_.width(), window_.height()));
  if (PlayerSettings::Load(session_.engine().store()).fullscreen && !options_.window.fullscreen) SetFullscreen(true);

  const std::int64_t shotFrame =
      options_.screenshot.empty() ? -1 : static_cast<std::int64_t>(std::llround(options_.after / frontend::FramePacer::kFrameLength));
  std::int64_t pictures = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  int exitCode = sim::kExitOk;
  while (!closed_) {
    PollEvents();
    if (closed_) break;
    const Clock::time_point now = Clock::now();
    // The speed control runs more whole logic frames per picture, never longer ones.
    int owed = pacer_.Owed(std::chrono::duration<double>(now - last).count()) * GameSpeed::multiple();
    last = now;
    if (shotFrame >= 0) owed = static_cast<int>(std::min<std::int64_t>(owed, shotFrame - session_.frames()));
    if (owed <= 0 && !session_.over() && shotFrame != session_.frames()) {
      SDL_Delay(1);
      continue;
    }
    drawn_ = false;
    for (int i = 0; i < owed; ++i) {
      drawInFrame_ = i == owed - 1;
      if (!Step()) break;
    }
    drawInFrame_ = false;
    if (session_.engine().quitRequested()) {  // Quit on the menu or in the pause menu
      session_.End("player quit");
      break;
    }
    FollowScene();
    audio_.Follow(session_.engine());
    FollowSound();
    // Nothing played (the run is over, or the shot is due now): the picture is drawn as it stands.
    if (!drawn_) {
      DrawPicture();
      if (session_.over()) SDL_Delay(15);
    }
    FollowCursorRequest();
    if (shotFrame >= 0 && (session_.frames() >= shotFrame || session_.over())) {
      if (!frontend::WritePng(options_.screenshot, window_.width(), window_.height(), window_.ReadPixels())) {
        err << "vessar: " << options_.screenshot << ": cannot write the screenshot\n";
        exitCode = sim::kExitStartupFault;
      }
      Present();
      ++pictures;
      session_.End("screenshot taken");
      break;
    }
    Present();
    ++pictures;
    if (options_.pictures > 0 && pictures >= options_.pictures) {
      session_.End("picture limit");
      break;
    }
    if (session_.over()) break;  // the input log or --seconds has run out
  }
  if (closed_) session_.End("window closed");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double perPicture = pictures > 0 ? drawSeconds_ / static_cast<double>(pictures) : 0.0;
  err << fmt::format(
      "vessar: {} pictures in {:.1f} s of real time ({:.1f} per second), {} logic frames; drawing takes {:.2f} ms a "
      "picture ({:.0f} pictures per second possible)\n",
      pictures, seconds, seconds > 0.0 ? static_cast<double>(pictures) / seconds : 0.0, session_.frames(),
      perPicture * 1e3, perPicture > 0.0 ? 1.0 / perPicture : 0.0);
  audio_.Silence();
  const int finished = session_.Finish();
  return exitCode != sim::kExitOk ? exitCode : finished;
}

}  // namespace

int RunDesktop(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<frontend::Window> window;
  try {
    window = std::make_unique<frontend::Window>(options.window);
  } catch (const std::exception& fault) {
    err << "vessar: " << fault.what() << "\n";
    return kExitNoDisplay;
  }
  try {
    DesktopGame game(options, *window);
    return game.Run(out, err);
  } catch (const std::exception& fault) {
    err << "vessar: " << fault.what() << "\n";
    return kExitNoDisplay;
  }
}

}  // namespace vessar::app
