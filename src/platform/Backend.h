#pragma once
// The seam between the engine and a front end (a window, a sound device, a test double). The
// engine calls it at fixed points of the frame; the headless engine runs without one. A front
// end walks the engine's live lists (engine.Live<Camera>() and the like) rather than the objects.
namespace vessar::platform {

class Engine;
class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  // Phase 3, before this frame's input state is built: queue the events that arrived since the
  // last frame (Input::QueueKey, QueueMouseMove, QueueTouch, ...).
  virtual void PollInput(Input& /*input*/) {}
  // Phase 8: draw the frame.
  virtual void Render(Engine& /*engine*/) {}
  // Phase 8, after drawing: mix the frame's sound.
  virtual void Audio(Engine& /*engine*/) {}
};

}  // namespace vessar::platform
