/*
 * Recognises the launcher's three texture modes on the command line and runs them in the console.
 * upscale_command scans the arguments for the mode words: download and census go together through
 * run_upscale_task with its upscale step off, while the upscale mode fills a PassSettings and
 * starts the pass itself in run_pass. When both kinds are asked for, download and census win and
 * the pass does not run. On both paths log lines reach the console through print_line.
 */
#include "launcher/texture/job/upscale_command.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "launcher/texture/job/job_log.h"
#include "launcher/texture/job/upscale_task.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "launcher/texture/true_colour/true_colour.h"
#include "launcher/texture/upscale/pass.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {
namespace {

constexpr const char* kUsage =
    "Bowlside2 --upscale-textures [options]\n"
    "  --model3d NAME     world textures: a model in --models (NAME.param + NAME.bin), nearest, or none (default "
    "ultrasharp-4x)\n"
    "  --model2d NAME     HUD, fonts, menus: the same choices (default nearest)\n"
    "  --scale 2|4        (default 4)\n"
    "  --alpha model|bicubic   how a world texture's alpha is upscaled (default model)\n"
    "  --keys FILE        only the keys listed in FILE, one a line\n"
    "  --dump DIR         the dumped originals (default Data/TextureDump)\n"
    "  --table FILE       the class table (default Data/Upscaler/texture_classes.tsv)\n"
    "  --out DIR          the upscaled set (default Data/Upscaled)\n"
    "  --tool EXE         the ncnn upscaler (default Data/Upscaler/upscayl-bin)\n"
    "  --models DIR       its models (default Data/Upscaler/models)\n"
    "Progress goes to the console and to Logs/upscale.txt.\n";

constexpr std::size_t kKeyLength = 16;

// Flushed line by line, since stdout is buffered when it goes to a pipe or a file and progress
// would show late.
void print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The upscale mode's settings, from the defaults and the command line.
struct PassSettings {
  upscale::Options options = upscale_setup::chosen_options();
  std::filesystem::path dump, table, out, tool, models, keys;
  // Decides in run_pass whether the keys file replaces the keys that the options already hold.
  bool keys_given = false;
};

// Reads the options after the first argument; false for anything the mode
// does not take (an option without its value, "--game", any other text).
bool read_pass_settings(const plankrun::layout::Layout& layout, int argc, const char* const* argv,
                        PassSettings& settings) {
  // The defaults come first, so an option on the command line simply overwrites its own.
  settings.dump = layout.texture_dump();
  settings.table = layout.upscaler() / upscale_setup::kClassTableFile;
  settings.out = layout.upscaled();
  settings.tool = layout.upscaler() / upscale_setup::kProgramFile;
  settings.models = layout.upscaler() / "models";
  upscale::Options& options = settings.options;
  // One setter for an option that takes a value. The setters hold references to `settings` and
  // `options`, so the map must not outlive this call. For "--alpha", a value other than "bicubic"
  // means the model.
  const std::map<std::string, std::function<void(const std::string&)>> takes{
      {"--model3d", [&](const std::string& v) { options.model_3d = v; }},
      {"--model2d", [&](const std::string& v) { options.model_2d = v; }},
      {"--scale", [&](const std::string& v) { options.scale = std::atoi(v.c_str()); }},
      {"--alpha", [&](const std::string& v) { options.alpha_bicubic = v == "bicubic"; }},
      {"--keys",
       [&](const std::string& v) {
         settings.keys = path_from_utf8(v);
         settings.keys_given = true;
       }},
      {"--dump", [&](const std::string& v) { settings.dump = path_from_utf8(v); }},
      {"--table", [&](const std::string& v) { settings.table = path_from_utf8(v); }},
      {"--out", [&](const std::string& v) { settings.out = path_from_utf8(v); }},
      {"--tool", [&](const std::string& v) { settings.tool = path_from_utf8(v); }},
      {"--models", [&](const std::string& v) { settings.models = path_from_utf8(v); }},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The mode word may stand before, between or after the options.
    if (argument == "--upscale-textures") continue;
    const auto option = takes.find(argument);
    // The bound test keeps argv[++i] inside the array: "--scale 2 --alpha" is refused because the
    // last option has no value. The word after an option is taken as its value whatever it looks
    // like. Setters that ran before a refusal have already changed `settings`, so the caller must
    // not use it then.
    if (option == takes.end() || i + 1 >= argc) return false;
    option->second(argv[++i]);
  }
  return true;
}

// The keys of the keys file: the first 16 characters of each line that has
// them and is no comment. A file that cannot be opened gives none.
std::vector<std::string> read_keys(const std::filesystem::path& file) {
  std::vector<std::string> keys;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    // Tested after the trim, so 15 characters and a trailing "\r" do not pass for a key of 16. The
    // length test comes first and keeps front() away from an empty line.
    if (line.size() < kKeyLength || line.front() == '#') continue;
    keys.push_back(line.substr(0, kKeyLength));
  }
  return keys;
}

int run_pass(const plankrun::layout::Layout& layout, PassSettings& settings) {
  upscale::Options& options = settings.options;
  // The true-colour pictures belong to the default dump, so another "--dump" leaves the directory
  // in the options as it was. The pack is used here if it is current, but not built; building is
  // left to the upscale job.
  if (settings.dump == layout.texture_dump() &&
      true_colour::is_current(layout.package_data(), layout.true_colour())) {
    options.true_colour_dir = layout.true_colour();
  }
  if (settings.keys_given) options.keys = read_keys(settings.keys);

  // Declared before `log`, which refers to it, and kept until the pass has returned.
  JobLogFile job_log(layout.logs(), print_line);
  const JobLog log = job_log.function();
  std::string line = "upscale: dump " + utf8_of(settings.dump) + ", out " + utf8_of(settings.out) + ", world " +
                     options.model_3d + ", 2d " + options.model_2d + ", scale " + std::to_string(options.scale) +
                     ", alpha " + (options.alpha_bicubic ? "bicubic" : "model");
  if (!options.keys.empty()) line += ", " + std::to_string(options.keys.size()) + " keys";
  if (!options.true_colour_dir.empty()) line += ", originals " + utf8_of(options.true_colour_dir);
  log(line);

  const std::filesystem::path default_table = layout.upscaler() / upscale_setup::kClassTableFile;
  // The built-in table is written at the default place alone; a file named with "--table" is left
  // to the pass to open. A failed write is logged and the pass starts all the same.
  if (settings.table == default_table) {
    std::string error;
    if (!upscale_setup::write_class_table_if_missing(settings.table, error)) log("error: " + error);
  }
  // No cancel flag and no progress callback: the console run has no watcher, and its log lines
  // show how far it is.
  const upscale::Report report =
      upscale::run(settings.dump, settings.table, settings.out, options, upscaler_stamp_name(settings.tool),
                   upscaler_model_runner(settings.tool, settings.models), log, nullptr, {});
  for (const std::string& text : report.errors) log("error: " + text);
  return report.failed > 0 ? 1 : 0;
}

}  // namespace

bool upscale_command(const plankrun::layout::Layout& layout, int argc, const char* const* argv, int& exit_code) {
  if (argc < 2) return false;
  bool download = false, census = false, pass = false;
  std::filesystem::path game = layout.game();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    download |= argument == "--download-upscaler";
    census |= argument == "--texture-census";
    pass |= argument == "--upscale-textures";
    // The last "--game" wins, and one without a value leaves the layout's game folder in place.
    if (argument == "--game" && i + 1 < argc) game = path_from_utf8(argv[i + 1]);
  }
  if (!download && !census && !pass) return false;
  // A console program here: its output goes to the console it was started
  // from already.

  if (download || census) {
    UpscaleProgress progress;
    std::string error;
    // In field order download, census, upscale: the third stays off, as the pass has a mode of its
    // own.
    const UpscaleSteps steps{download, census, false};
    const bool ok = run_upscale_task(layout, game, upscale_setup::chosen_options(), census_workers_for_machine(),
                                     print_line, progress, error, steps);
    if (!ok) print_line("error: " + error);
    exit_code = ok ? 0 : 1;
    return true;
  }

  PassSettings settings;
  // True is returned although nothing ran: the command line was meant for this mode, so the caller
  // has to take the exit code and not go on as if no mode had been asked for.
  if (!read_pass_settings(layout, argc, argv, settings)) {
    std::fputs(kUsage, stdout);
    std::fflush(stdout);
    exit_code = 2;
    return true;
  }
  exit_code = run_pass(layout, settings);
  return true;
}

}  // namespace bowlside2
