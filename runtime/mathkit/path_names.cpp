// Two file-name routines on guest strings: the extension change and the
// custom park file's existence test.

#include <string>

#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::mathkit {

namespace {

constexpr std::uint64_t kNameLimit = 4096;       // longest name or extension read, NUL included
constexpr std::uint64_t kSuffixLimit = 256;      // longest park suffix text read
constexpr std::uint32_t kParkSuffixText = 0x55BD08;
constexpr std::uint32_t kOpenModeText = 0x549D3C;

}  // namespace

// 0x4F6080 Path_ChangeExtension
// The extension is everything from the first '.', wherever it stands (a '.'
// in a folder name counts). The room behind the name is the caller's to give.
std::uint32_t MathKit::change_extension(std::uint32_t name, std::uint32_t extension) {
  auto& memory = bridge.memory;
  std::string stem = memory.cstring(name, kNameLimit);
  if (const auto dot = stem.find('.'); dot != std::string::npos) {
    const std::uint8_t nul = 0;
    memory.write(name + static_cast<std::uint32_t>(dot), &nul, 1);
    stem.resize(dot);
  }
  std::string tail = memory.cstring(extension, kNameLimit);
  tail.push_back('\0');
  memory.write(name + static_cast<std::uint32_t>(stem.size()), tail.data(), tail.size());
  return name;
}

// 0x4F60D0 ParkFile_Exists
// Tests the name without its extension followed by the park suffix; the guest
// name itself is not changed. A file that cannot be opened for any reason gives 0.
std::uint32_t MathKit::park_file_exists(std::uint32_t name) {
  auto& memory = bridge.memory;
  std::string path = memory.cstring(name, kNameLimit);
  if (const auto dot = path.find('.'); dot != std::string::npos) path.resize(dot);
  path += memory.cstring(kParkSuffixText, kSuffixLimit);

  const std::uint32_t stream = bridge.crt_fopen(path, pcplatform::kHostPathAddress, kOpenModeText);
  if (stream == 0) return 0;
  bridge.crt_fclose(stream);
  return 1;
}

}  // namespace plankrun::runtime::mathkit
