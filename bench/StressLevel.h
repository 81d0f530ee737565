#pragma once
// A level of our own for measuring real content at scale, never on the menu: ten long straight
// paths, 20,000 creeps of the shipped templates (children, colliders, animation, hit-point bars)
// walking them, and 1,000 shipped towers of four firing kinds beside them, with or without the
// level interface. Written into memory as the scene `kSceneName`; the templates come from the
// resource folder.
#include <string>

namespace vessar::bench {

struct StressLevel {
  static constexpr const char* kSceneName = "Bench_Stress";
  static constexpr int kPaths = 10;
  static constexpr int kCreeps = 20000;
  static constexpr int kTowers = 1000;

  // The scene's text; `withInterface` adds the shipped level interface.
  static std::string SceneText(bool withInterface);
  // Puts the scene into memory under its name (Scenes/Bench_Stress).
  static void Register(bool withInterface);
};

}  // namespace vessar::bench
