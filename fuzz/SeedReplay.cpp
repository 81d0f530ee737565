// Replays a fuzz target's seed inputs through its LLVMFuzzerTestOneInput, built with the normal
// compiler and no fuzzing engine, so that every target builds and runs in each test run:
//   <name>_seeds SOURCE_ROOT SPEC...   (a PATH may name one file: a crash to replay)
// with the seed specs of fuzz/targets.txt. A crash or sanitizer report fails the run, and so does
// a spec that finds no file (a seed folder moved away).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

struct Seed {
  fs::path file;
  std::string firstLine;  // put before the file's bytes, with a line break; "" for none
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `folder` (with `extension`, if one is given), in name order; a file is itself
// (a crash to replay).
std::vector<fs::path> FilesUnder(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  if (fs::is_regular_file(folder, error)) return {folder};
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file() && (extension.empty() || it->path().extension() == extension)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// "PATH" or "PATH/*.EXT" into the folder and the extension.
void SplitPattern(const fs::path& root, std::string path, fs::path& folder, std::string& extension) {
  const std::size_t star = path.find("/*");
  if (star != std::string::npos) {
    extension = path.substr(star + 2);
    path.resize(star);
  }
  folder = root / path;
}

bool AddSeeds(const fs::path& root, const std::string& spec, std::vector<Seed>& seeds) {
  const std::size_t colon = spec.find(':');
  const std::string kind = spec.substr(0, colon);
  const std::string rest = colon == std::string::npos ? "" : spec.substr(colon + 1);
  fs::path folder;
  std::string extension;
  const std::size_t before = seeds.size();
  if (kind == "raw" || kind == "stem") {
    SplitPattern(root, rest, folder, extension);
    for (const fs::path& file : FilesUnder(folder, extension))
      seeds.push_back({file, kind == "stem" ? file.stem().string() : ""});
  } else if (kind == "named") {
    const std::size_t second = rest.find(':');
    if (second == std::string::npos) return false;
    const fs::path base = root / rest.substr(0, second);
    SplitPattern(base, rest.substr(second + 1), folder, extension);
    for (const fs::path& file : FilesUnder(folder, extension))
      seeds.push_back({file, fs::path(file).replace_extension().lexically_relative(base).generic_string()});
  } else {
    return false;
  }
  return seeds.size() > before;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " SOURCE_ROOT SPEC...\n";
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<Seed> seeds;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]).starts_with("dict:")) continue;  // for libFuzzer only
    if (!AddSeeds(argv[1], argv[i], seeds)) {
      std::cerr << argv[0] << ": '" << argv[i] << "' gives no seed input\n";
      return 1;
    }
  }
  for (const Seed& seed : seeds) {
    const std::string bytes = (seed.firstLine.empty() ? "" : seed.firstLine + "\n") + ReadAll(seed.file);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << "replayed " << seeds.size() << " seed inputs\n";
  return 0;
}
