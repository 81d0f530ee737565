/*
 * Writes an RGBA pixel buffer as a PNG, after refusing a size that is not positive or a buffer too
 * short.
 */
#include "frontend/Screenshot.h"

#include <stb_image_write.h>

namespace vessar::frontend {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace vessar::frontend
