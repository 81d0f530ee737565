#pragma once
// The balance report as a picture for a level designer: per wave, the share of runs that reached
// it, the runs lost there and the mean life left; beside it the damage and kills of each tower
// kind. A PNG drawn in memory (stb_image_write) with the interface font (stb_truetype).
#include <string>

#include "BalanceRun.h"

namespace vessar::sim {

class BalanceChart {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 700;

  // False with `error` when the font cannot be read or the file cannot be written.
  static bool Write(const BalanceReport& report, const std::string& file, std::string& error);
};

}  // namespace vessar::sim
