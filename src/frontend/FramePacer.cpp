#include "frontend/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace vessar::frontend {

int FramePacer::Owed(double realSeconds) {
  debt_ += std::max(0.0, realSeconds);
  const double whole = std::floor(debt_ / kFrameLength);
  if (whole >= kMaxFramesPerPicture) {
    debt_ = 0.0;  // what a stall owes beyond the cap is forgiven
    return kMaxFramesPerPicture;
  }
  debt_ -= whole * kFrameLength;
  return static_cast<int>(whole);
}

}  // namespace vessar::frontend
