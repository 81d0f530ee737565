#pragma once
// PNG files of what the window showed (stb_image_write), for visual tests and the docs.
#include <string>
#include <vector>

namespace vessar::frontend {

// `rgba`: rows from the top. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace vessar::frontend
