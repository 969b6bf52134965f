// The install set-up of the three configured folders, their file probe, the
// device report and the ordered shut-down of the platform services.

#include <array>
#include <string>

#include "runtime/pcplatform/pc_system.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace system;

constexpr std::uint32_t kSetupSection = 0x55BF14;
constexpr std::uint32_t kSecondFolder = 0x6A73BC;
constexpr std::uint32_t kPackagePath = 0x6A72BC;
constexpr std::uint32_t kFormatText = 0x5256DC;  // one string
constexpr std::uint32_t kFormatPath = 0x549FC8;  // two strings
constexpr std::uint32_t kProbeMode = 0x54B348;
constexpr std::uint64_t kProbeTextLimit = 513;   // folder and name, 512 bytes each
constexpr std::uint32_t kFolderBytes = 256;
constexpr std::uint32_t kDeviceCapsLine = 0x54C24C;
constexpr std::array<std::uint32_t, 3> kSetupDoneLines{0x55BEAC, 0x55BE9C, 0x55BE8C};
constexpr std::uint32_t kShutDownLine = 0x55C464;

// Retail routines and seams called by address.
constexpr std::uint32_t kNetGameClose = 0x4DDB70;
constexpr std::uint32_t kTimerShutdown = 0x4DAB80;
constexpr std::uint32_t kInputShutdown = 0x4E4A60;
constexpr std::uint32_t kStopMovie = 0x4E7140;
constexpr std::uint32_t kStopStream = 0x4E7370;
constexpr std::uint32_t kDeviceShutdown = 0x4D0F80;
constexpr std::uint32_t kPackageUnload = 0x4E9B80;

// One configured folder: where it is kept, its key and probe name, and the
// texts (0: none) that follow the first and the second folder in its default
// and its second fallback.
struct ConfiguredFolder {
  std::uint32_t folder;
  std::uint32_t key;
  std::uint32_t probe_name;
  std::uint32_t first_tail;
  std::uint32_t second_tail;
};

constexpr std::array<ConfiguredFolder, 3> kFolders{{
    {0x29DA3C4, 0x55BF1C, 0x55BF0C, 0, 0},
    {0x29DA4C4, 0x55BF04, 0x55BEF8, 0x531F78, 0x55BEE4},
    {0x29DA5C4, 0x55BEDC, 0x55BED0, 0x531D10, 0x55BEBC},
}};

// The folder text with its tail (format 0x549FC8), or the folder itself.
std::string folder_with(const RetailMemory& memory, std::uint32_t folder, std::uint32_t tail) {
  if (tail == 0) return text(memory, folder);
  return crt::format(text(memory, kFormatPath), {text(memory, folder), text(memory, tail)}, {});
}

}  // namespace

// 0x4F6920 WINMAIN_InstallSetup
void PcSystem::install_setup() {
  auto& memory = bridge.memory;
  for (const ConfiguredFolder& f : kFolders) {
    const std::string first = folder_with(memory, kFirstFolder, f.first_tail);
    const std::string default_text =
        f.first_tail == 0 ? crt::format(text(memory, kFormatText), {first}, {}) : first;
    read_setting(kSetupSection, f.key, default_text, f.folder);
    // A fallback longer than the folder's 256 bytes is cut to fit it.
    const auto keep = [&](std::string path) {
      if (path.size() >= kFolderBytes) path.resize(kFolderBytes - 1);
      bridge.set_string(f.folder, path);
    };
    if (probe_configured_file(f.folder, f.probe_name) == 0) {
      keep(first);
      if (probe_configured_file(f.folder, f.probe_name) == 0) {
        keep(folder_with(memory, kSecondFolder, f.second_tail));
        probe_configured_file(f.folder, f.probe_name);  // the last result is not used
      }
    }
    bridge.save_setting(kSetupSection, f.key, f.folder);
  }
  for (std::uint32_t line : kSetupDoneLines) bridge.log_line(line);
}

// 0x4F6850 Setup_ProbeConfiguredFile: 1 when folder + separator + name opens.
std::uint32_t PcSystem::probe_configured_file(std::uint32_t folder, std::uint32_t name) {
  auto& memory = bridge.memory;
  const std::string path =
      memory.cstring(folder, kProbeTextLimit) + text(memory, kSeparator) + memory.cstring(name, kProbeTextLimit);
  const std::uint32_t handle = bridge.crt_fopen(path, kScratchPath, kProbeMode);
  if (handle == 0) return 0;
  bridge.crt_fclose(handle);
  return 1;
}

// 0x4F77F0 D3D_DumpDeviceCaps: one retail log line; the device is not read.
void PcSystem::dump_device_caps(std::uint32_t) { bridge.log_line(kDeviceCapsLine); }

// 0x4F86F0 WINMAIN_ShutDown
void PcSystem::shut_down() {
  bridge.log_line(kShutDownLine);
  bridge.engine(kNetGameClose);
  bridge.engine(kTimerShutdown);
  bridge.engine(kInputShutdown);
  bridge.engine(kStopMovie);
  bridge.engine(kStopStream);
  bridge.engine(kDeviceShutdown, {1});
}

// 0x4E74F0 gameShutdown: releases the game package.
void PcSystem::game_shutdown() { bridge.engine(kPackageUnload, {kPackagePath}); }

}  // namespace plankrun::runtime::pcplatform
