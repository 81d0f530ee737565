#pragma once
// The program's own memory as the system counts it: the resident set now and its peak so far,
// in KiB (Linux /proc/self/status; 0 where there is none).
namespace vessar::sim {

struct ProcessMemory {
  long long residentKiB = 0;
  long long peakResidentKiB = 0;

  static ProcessMemory Now();
};

}  // namespace vessar::sim
