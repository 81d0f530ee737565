#pragma once
// Reports first-person play as it happens, from the hub's events: the mode entered and left, each
// trigger pull that fired with the clip left, reloads, and weapon switches. A run in which nobody
// takes a tower over reports nothing here. It only listens; the game never depends on it.
#include <cstdint>

#include "SimReport.h"

namespace vessar::platform {
class Engine;
}

namespace vessar::sim {

class FPSReporter {
 public:
  FPSReporter(const platform::Engine& engine, SimReport& report);
  ~FPSReporter();
  FPSReporter(const FPSReporter&) = delete;
  FPSReporter& operator=(const FPSReporter&) = delete;

 private:
  void OnMode(bool on);
  void OnShoot();
  void OnReload(bool reloading);
  void OnSwitchWeapon();
  void Add(const std::string& what, Json fields);

  const platform::Engine& engine_;
  SimReport& report_;
  std::uint64_t mode_, shoot_, reload_, switch_;
};

}  // namespace vessar::sim
