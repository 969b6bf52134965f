/*
 * Runs the expected-results check, then the modes that environment variables switch on, and
 * reduces it all to one exit code. Each helper tells run_modes whether to go on: 0 or an empty
 * optional means continue, anything else ends the run with that code. So a failed dump or video
 * setup stops the run before any command or script starts. The check counts decide the result only
 * when no script ran and the command list did not boot.
 */
#include "spike/run_modes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/environment.h"
#include "platform/library.h"
#include "platform/process_path.h"
#include "spike/command_list.h"
#include "spike/expected_results.h"
#include "spike/file_bytes.h"
#include "spike/guest_layout.h"
#include "spike/oracle/oracle.h"

namespace plankrun::spike {

namespace {

constexpr char kVideoLibraryFile[] = "plankrun_spike_video.so";
constexpr const char* kVideoVariables[] = {"PN_VIDEO_DIR", "PN_VIDEO_SDL", "PN_VIDEO_SHOW", "PN_TEXTURE_DUMP"};
constexpr std::uint32_t kSimulationTimerCallback = 0x4DACE0;  // SimulationTimeTimerCallback

// The optional dump of the session image's guest range. 0, or the exit code.
int arm_dump(const RunInputs& inputs, const GameLibrary& library) {
  const auto value = platform::get_env("PN_SPIKE_DUMP");
  if (!value) return 0;
  // The last colon splits the value, so the path may contain colons itself: "a:b.bin:500" gives
  // the path "a:b.bin" and 500 ticks.
  const std::size_t colon = value->rfind(':');
  const auto set_dump = library.optional_export<PnSetDumpFn>(kit_abi::kSetDump);
  if (colon == std::string::npos || set_dump == nullptr || inputs.session_image == "-") {
    std::fprintf(stderr,
                 "PN_SPIKE_DUMP needs <path>:<ticks>, a session image and a DLL that exports pn_standalone_set_dump\n");
    return kExitDumpMisused;
  }
  // The library keeps the path until the dump is written.
  static const std::string path = value->substr(0, colon);
  const auto ticks = static_cast<std::uint32_t>(std::strtoul(value->c_str() + colon + 1, nullptr, 10));
  // The file is read only for its size, which makes the dump cover as many bytes as the session
  // image.
  const std::vector<std::uint8_t> image = read_file(inputs.session_image);
  set_dump(path.c_str(), ticks, kSessionImageAddress, static_cast<std::uint32_t>(image.size()));
  return 0;
}

// Starts the video library when a video setting is present. 0, or the exit code.
int start_video(const GameLibrary& library) {
  bool wanted = false;
  for (const char* name : kVideoVariables) wanted = wanted || platform::get_env(name).has_value();
  if (!wanted) return 0;
  std::string folder = platform::executable_path().string();
  // Keeps everything up to the last slash: "/opt/game/run" becomes "/opt/game/". Without a slash,
  // npos + 1 wraps to 0.
  folder.resize(folder.rfind('/') + 1);  // empty when the system cannot tell
  const std::string path = folder + kVideoLibraryFile;
  // Cleared so that the number printed on failure does not come from an earlier, unrelated call.
  errno = 0;
  // Loaded for the rest of the process's life, never unloaded. A bare name
  // would make the loader search its own paths, so it is never tried.
  static platform::Library& video = *new platform::Library;
  if (!folder.empty()) video = platform::Library::open(path);
  const auto start = video.function<PnVideoStartFn>(kit_abi::kVideoStart);
  if (!video.loaded() || start == nullptr || !start(library.native_handle())) {
    std::fprintf(stderr, "video: %s could not start (error %lu)\n", path.c_str(), static_cast<unsigned long>(errno));
    return kExitVideo;
  }
  return 0;
}

// Adapts the game library to the plain function table the script runner takes. Each static
// function gets the context pointer back and casts it to this struct, so the object must live
// until run_script returns.
struct ScriptBackend {
  const GameLibrary* library;
  PnSurfaceFn surface;

  static std::uint32_t call(void* context, std::uint32_t address, std::uint32_t, const std::uint32_t* words,
                            std::uint32_t count) {
    return static_cast<ScriptBackend*>(context)->library->call(address, words, count);
  }
  static bool read_surface(void* context, std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                           std::uint32_t* bpp, std::uint8_t* pixels, std::uint32_t capacity) {
    return static_cast<ScriptBackend*>(context)->surface(id, width, height, bpp, pixels, capacity);
  }
  static void tick(void* context) {
    // The count passed below must match the length of this array.
    static constexpr std::uint32_t kWords[] = {0, 0, 0x6A05A0, 0, 0};
    static_cast<ScriptBackend*>(context)->library->call(kSimulationTimerCallback, kWords, 5);
  }
};

// The test script of PN_ORACLE_SCRIPT; nothing when none is set.
std::optional<int> run_test_script(const GameLibrary& library, GuestArena& arena) {
  const auto script = platform::get_env("PN_ORACLE_SCRIPT");
  if (!script) return std::nullopt;
  const auto surface = library.optional_export<PnSurfaceFn>(kit_abi::kSurface);
  const auto output = platform::get_env("PN_ORACLE_OUT");
  // Both needs are checked before the script starts, so a setup mistake has its own exit code and
  // no script line runs.
  if (surface == nullptr || !output) {
    std::fprintf(stderr, "PN_ORACLE_SCRIPT needs PN_ORACLE_OUT and a DLL that exports pn_standalone_surface\n");
    return kExitScriptSetup;
  }
  ScriptBackend context{&library, surface};
  const PnOracleBackend backend{&context, &ScriptBackend::call, &ScriptBackend::read_surface, &ScriptBackend::tick};
  const std::uint32_t result = oracle::run_script(script->c_str(), output->c_str(), backend, arena);
  std::printf("oracle script %s: %s (line %d)\n", script->c_str(), result == 0 ? "ran" : "failed",
              static_cast<int>(result));
  std::fflush(stdout);
  return result == 0 ? 0 : kExitScriptFailed;
}

}  // namespace

int run_modes(const RunInputs& inputs, const GameLibrary& library, GuestArena& arena) {
  // Failed checks do not stop the modes; the counts are kept and looked at only at the end.
  const CheckCounts counts = check_expected_results(library, read_expected_results(inputs.expected_list));
  if (const int code = arm_dump(inputs, library); code != 0) return code;
  if (const int code = start_video(library); code != 0) return code;

  bool booted = false;
  const auto list = platform::get_env("PN_SPIKE_CALL");
  // A variable that is set but empty counts as no list.
  if (list && !list->empty()) {
    const CommandListOutcome outcome = run_command_list(*list, library, arena);
    if (outcome.exit_code) return *outcome.exit_code;
    booted = outcome.booted;
  }

  // The optional keeps "no script" apart from a script that ran well: a contained 0 still ends the
  // run here, whatever the counts say.
  if (const auto script = run_test_script(library, arena)) return *script;
  if (booted) return 0;
  // A run that checked nothing fails as well, so an empty list of expected results cannot pass.
  if (counts.missing > 0 || counts.mismatched > 0 || counts.checked == 0) return kExitChecksFailed;
  return 0;
}

}  // namespace plankrun::spike
