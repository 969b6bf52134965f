#include "spike/game_process.h"

#include <cstdio>
#include <string>

#include "spike/crash_report.h"
#include "spike/file_bytes.h"
#include "spike/game_library.h"
#include "spike/guest_setup.h"
#include "spike/process_arena.h"
#include "spike/retail_data.h"
#include "spike/run_modes.h"

namespace plankrun::spike {

namespace {

constexpr char kUsage[] =
    "usage: plankrun_spike <Zalbo2.exe> <plankrun_native.dll> <session image | -> <expected.tsv>\n";

// The retail data of argument 1 laid into the arena. 0, or the exit code.
int lay_out_retail_data(GuestArena& arena, const std::string& path) {
  RetailData data;
  std::vector<std::uint8_t> file = read_file(path);
  data = read_retail_data(file, path);
  if (!data.rejection.empty()) {
    std::fputs(data.rejection.c_str(), stderr);
    return kExitRejected;
  }
  if (const int code = prepare_arena(arena); code != 0) return code;
  lay_retail_data(arena, data);
  return 0;
}

}  // namespace

int run_game_process(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  install_crash_reports();

  GuestArena& arena = process_arena();
  if (const int code = lay_out_retail_data(arena, argv[1]); code != 0) return code;
  const std::string session_image = argv[3];
  if (session_image != "-") {
    if (const int code = lay_session_image(arena, session_image); code != 0) return code;
  }
  if (argc == 6) place_heap_regions(arena, argv[5]);

  // The game library stays loaded until the process ends: never destroyed,
  // so it is not unloaded under its own exit-time destructors.
  static GameLibrary& library = *new GameLibrary;
  if (const int code = library.load_and_attach(argv[2], arena); code != 0) return code;
  read_library_symbols(library.path());
  set_running_native(library.optional_export<PnRunningNativeFn>(kit_abi::kRunningNative));
  return run_modes({session_image, argv[4]}, library, arena);
}

}  // namespace plankrun::spike
