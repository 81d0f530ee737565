#pragma once
// What the window tests share: running the desktop game under a virtual X display with Mesa's
// software OpenGL, capturing a command's output, per-process temp files, and reading the
// screenshots back as pictures to probe.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/Math.h"

namespace vessar::window {

namespace fs = std::filesystem;

inline const std::string kAssets = std::string("--assets '") + VESSAR_ASSETS + "'";

inline bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Per test process, so that tests run side by side never share a file.
inline fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("vessar-window-" + std::to_string(::getpid()) + "-" + name);
}

// Runs a command with its stdout in `out`; returns its exit status.
inline int RunCommand(const std::string& command, std::string& out) {
  const fs::path file = TempFile("out");
  const int raw = std::system((command + " >'" + file.string() + "'").c_str());
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  fs::remove(file);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline int RunCommand(const std::string& command) {
  const int raw = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The desktop game in a 1280x720 window of its own virtual display, without sound, saving its
// progress and settings in `dataDir` (by default one of this test process, never the player's).
inline std::string InWindow(const std::string& arguments, const fs::path& dataDir = TempFile("data")) {
  return "VESSAR_DATA_DIR='" + dataDir.string() +
         "' SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" VESSAR_APP "' " +
         arguments + " --window 1280x720";
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  bool Load(const fs::path& path) {
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
  }
  // Pixel at engine screen coordinates (origin bottom-left).
  const unsigned char* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
  }
  bool Close(int x, int y, int r, int g, int b, int tolerance = 24) const {
    const unsigned char* p = At(x, y);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  }
  // Whether any pixel within `radius` of the engine screen point passes the test.
  bool Near(const platform::Vec3& screen, int radius, const std::function<bool(int, int, int)>& test) const {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        const int x = static_cast<int>(screen.x) + dx, y = static_cast<int>(screen.y) + dy;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const unsigned char* p = At(x, y);
        if (test(p[0], p[1], p[2])) return true;
      }
    }
    return false;
  }
  // Grey level at picture coordinates (origin top-left); -1 outside.
  int Grey(float x, float y) const {
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (ix < 0 || iy < 0 || ix >= width || iy >= height) return -1;
    const unsigned char* p = &rgba[(static_cast<std::size_t>(iy) * width + ix) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  }
};

}  // namespace vessar::window
