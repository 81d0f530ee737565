/*
 * Folds bytes into two separate running hashes, one for the program and one for the assets, and
 * prints them as one string. Asset paths are gathered first, then sorted, and only then hashed,
 * name before bytes, since each step depends on all bytes before it.
 */
#include "BuildIdentity.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace vessar::app {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

void Mix(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // The cast stops a signed char from sign-extending: byte 0xE9 would otherwise flip the upper
    // 56 bits too.
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= kFnvPrime;
  }
}

// A file that cannot be read counts as its path alone: the hash still differs from the build
// that read it.
void MixFile(std::uint64_t& hash, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually falls short and fails the stream, yet gcount still holds its bytes:
    // 70000 bytes arrive as 65536 and then 4464.
    Mix(hash, buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
}

}  // namespace

std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets) {
  std::uint64_t code = kFnvOffset;
  MixFile(code, program);
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           assets, std::filesystem::directory_options::follow_directory_symlink, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) files.push_back(std::filesystem::relative(it->path(), assets, error));
  // Directory iteration has no specified order; unsorted, equal folders could hash differently.
  std::sort(files.begin(), files.end());
  std::uint64_t content = kFnvOffset;
  for (const std::filesystem::path& file : files) {
    const std::string name = file.generic_string();
    Mix(content, name.data(), name.size() + 1);  // with its terminating zero: "ab"+"c" is not "a"+"bc"
    MixFile(content, assets / file);
  }
  return fmt::format("vessar-{:016x}-{:016x}", code, content);
}

}  // namespace vessar::app
