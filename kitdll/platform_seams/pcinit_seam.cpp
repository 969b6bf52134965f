// 0x4E73F0 PCinit: clears the start-up records, stores the current folder,
// the game folder and the package path in their guest buffers, and preloads
// the package. Each text is cut to its 256-byte buffer and always ends with
// a NUL.

#include <cstdio>
#include <filesystem>

#include "kitdll/arena/guest_access.h"
#include "kitdll/platform_seams/platform_seams.h"
#include "kitdll/seams/seam_callback.h"
#include "platform/environment.h"

namespace plankrun::kitdll::seams {

namespace {

constexpr std::uint32_t kFirstRecord = 0x6A6D1C;   // 80 bytes
constexpr std::uint32_t kSecondRecord = 0x6A716C;  // 80 bytes
constexpr std::uint32_t kRecordSize = 80;
constexpr std::uint32_t kStartWords = 0x6A6D10;    // two words and a 16-bit word
constexpr std::uint32_t kCurrentFolder = 0x6A71BC;
constexpr std::uint32_t kGameFolder = 0x29DA3C4;
constexpr std::uint32_t kPackagePath = 0x6A72BC;
constexpr std::size_t kFolderBuffer = 256;

// 0x4E9780 PKR_PreLoad
constexpr std::uint32_t kPackagePreload = 0x4E9780;

void store_text(std::uint32_t address, const std::string& text) {
  const std::string kept = text.substr(0, kFolderBuffer - 1);
  arena::store(address, kept.c_str(), kept.size() + 1);
}

// The current folder as a 256-byte buffer holds it; empty when it cannot be
// read or does not fit.
std::string current_folder() {
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  return error || folder.size() >= kFolderBuffer ? std::string() : folder;
}

}  // namespace

std::uint32_t pcinit_seam(const SeamWords&, const std::string&) {
  const std::uint8_t zeros[kRecordSize] = {};
  arena::store(kFirstRecord, zeros, kRecordSize);
  arena::store(kSecondRecord, zeros, kRecordSize);
  arena::store(kStartWords, zeros, 10);

  const std::string current = current_folder();
  store_text(kCurrentFolder, current);
  std::fprintf(stderr, "game: EXE RAN FROM: %s\r\n", current.c_str());

  const std::string setting = platform::get_env_or("PLANKRUN_GAME_DIR", "");
  const std::string game = setting.empty() ? current : setting;
  store_text(kGameFolder, game);
  store_text(kPackagePath, game + "/all.pkr");

  seam_call(kPackagePreload, {kPackagePath});
  return 0;
}

}  // namespace plankrun::kitdll::seams
