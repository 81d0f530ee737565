#pragma once
// Damage dealt and creeps killed by each tower kind in one engine, for the balance report. Kept
// only once someone asks for it (`engine.State<DamageTally>()`): a game nobody tallies pays one
// look-up per hit. Damage over time and first-person shots have no tower behind them here.
#include <map>
#include <string>

namespace vessar {

struct DamageTally {
  struct Kind {
    double damage = 0.0;  // hit points and shield taken
    long long kills = 0;
  };
  std::map<std::string, Kind> byKind;  // by the tower's unitName, in name order
};

}  // namespace vessar
