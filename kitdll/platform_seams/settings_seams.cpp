// WINMAIN_LoadSetting (0x4F6CA0) and WINMAIN_SaveSetting (0x4F6CD0): the
// retail settings kept in a private-profile ini file.

#include <cstdio>

#include "kitdll/arena/guest_access.h"
#include "kitdll/files/game_path.h"
#include "kitdll/platform_seams/platform_seams.h"
#include "platform/environment.h"
#include "runtime/bridge/faults.h"
#include "shared/private_profile/private_profile.h"

namespace plankrun::kitdll {

namespace {

constexpr std::size_t kFullPathLimit = 260;
constexpr std::uint32_t kSettingSize = 256;

// A guest text argument: 0 is the null text; any other address must hold a
// readable text.
std::optional<std::string> text_argument(std::uint32_t address, const char* seam, const char* what) {
  if (address == 0) return std::nullopt;
  auto text = guest_text(address);
  if (!text) {
    char message[128];
    std::snprintf(message, sizeof message, "%s: the %s text at %08x is not readable guest memory", seam, what, address);
    throw runtime::ServiceFault(message);
  }
  return text;
}

private_profile::Text view(const std::optional<std::string>& text) {
  return text ? private_profile::Text(*text) : std::nullopt;
}

}  // namespace

std::filesystem::path settings_path_for(const std::optional<std::string>& setting, const std::filesystem::path& current) {
  const std::filesystem::path name = setting && !setting->empty() ? *setting : "Zalbo2.ini";
  const std::filesystem::path full = (current / name).lexically_normal();
  return full.native().size() >= kFullPathLimit ? std::filesystem::path() : full;
}

const std::filesystem::path& settings_file() {
  static const std::filesystem::path path = [] {
    std::error_code error;
    return settings_path_for(platform::get_env("PLANKRUN_SETTINGS"), std::filesystem::current_path(error));
  }();
  return path;
}

namespace seams {

std::uint32_t winmain_load_setting(const SeamWords& words, const std::string&) {
  if (words.size() < 4) return 0;
  constexpr const char* kSeam = "WINMAIN_LoadSetting";
  const auto section = text_argument(words[0], kSeam, "section");
  const auto key = text_argument(words[1], kSeam, "key");
  const auto fallback = text_argument(words[2], kSeam, "default");
  const auto read = private_profile::read_profile_string(view(section), view(key), view(fallback), kSettingSize,
                                                         settings_file());
  arena::store(words[3], read.bytes.data(), read.bytes.size());
  return read.count;
}

std::uint32_t winmain_save_setting(const SeamWords& words, const std::string&) {
  if (words.size() < 3) return 0;
  constexpr const char* kSeam = "WINMAIN_SaveSetting";
  const auto section = text_argument(words[0], kSeam, "section");
  const auto key = text_argument(words[1], kSeam, "key");
  const auto value = text_argument(words[2], kSeam, "value");
  // Each write reaches the file at once, so there is no cache to flush after it.
  private_profile::write_profile_string(view(section), view(key), view(value), settings_file());
  return 0;
}

}  // namespace seams
}  // namespace plankrun::kitdll
