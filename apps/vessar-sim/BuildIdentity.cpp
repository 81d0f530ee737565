#include "BuildIdentity.h"

#include <fmt/format.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace vessar::sim {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

void Mix(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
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
    Mix(hash, buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
}

// The GNU build id of the running program (the first object the loader lists), in hex; "" when
// its linker wrote none.
int FindBuildId(dl_phdr_info* info, std::size_t, void* out) {
  std::string& id = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
    const unsigned char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const unsigned char* name = at + sizeof note;
      const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
          desc + note.n_descsz <= end) {
        for (std::uint32_t b = 0; b < note.n_descsz; ++b) id += fmt::format("{:02x}", desc[b]);
        return 1;
      }
      at = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  return 1;  // the program is the first object: the others are libraries
}

}  // namespace

std::string ContentIdentity(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           assets, std::filesystem::directory_options::follow_directory_symlink, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) files.push_back(std::filesystem::relative(it->path(), assets, error));
  std::sort(files.begin(), files.end());
  std::uint64_t content = kFnvOffset;
  for (const std::filesystem::path& file : files) {
    const std::string name = file.generic_string();
    Mix(content, name.data(), name.size() + 1);  // with its terminating zero: "ab"+"c" is not "a"+"bc"
    MixFile(content, assets / file);
  }
  return fmt::format("{:016x}", content);
}

std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets) {
  std::string code;
  dl_iterate_phdr(FindBuildId, &code);
  if (code.empty()) {
    std::uint64_t hash = kFnvOffset;
    MixFile(hash, program);
    code = fmt::format("{:016x}", hash);
  }
  return fmt::format("vessar-{}-{}", code, ContentIdentity(assets));
}

}  // namespace vessar::sim
