/*
 * Reads the process's resident memory and its peak from the system's status file; if it cannot be
 * opened, both stay 0.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vessar::sim {

ProcessMemory ProcessMemory::Now() {
  ProcessMemory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream words(line);
    std::string key;
    long long value = 0;
    // Skips lines whose second word is not a number.
    if (!(words >> key >> value)) continue;
    if (key == "VmRSS:") memory.residentKiB = value;
    if (key == "VmHWM:") memory.peakResidentKiB = value;
  }
  return memory;
}

}  // namespace vessar::sim
