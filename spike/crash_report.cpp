#include "spike/crash_report.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/checked_copy.h"
#include "platform/clock.h"
#include "platform/crash_dump.h"
#include "platform/environment.h"
#include "platform/modules.h"
#include "platform/symbol_file.h"
#include "platform/thread_context.h"
#include "platform/threads.h"
#include "spike/process_arena.h"

namespace plankrun::spike {

namespace {

// The game library, whose return addresses on the stack name the callers.
constexpr char kGameLibraryFile[] = "plankrun_standalone.so";
constexpr std::size_t kMaxStackWords = 4096;
constexpr unsigned kMaxCallerLines = 40;
constexpr unsigned kMaxFrameLines = 30;
constexpr std::uintptr_t kCallerLow = 0x1000;
constexpr std::uintptr_t kCallerHigh = 0x1000000;
constexpr unsigned kCaptureTimeoutMs = 5000;
constexpr std::uint64_t kGuestSpan = std::uint64_t{1} << 32;

// The report runs while another thread may hold the heap's lock, so all it
// needs lives here, allocated before any fault.
platform::ModuleSnapshot g_modules;
std::uint64_t g_stack_words[kMaxStackWords];
char g_dump_path[4096];
// Set when the hang watchdog took the module list before stopping the main
// thread, which may hold the loader's lock.
std::atomic<bool> g_modules_taken{false};
// The game library's running-native words: the faulting thread's through the
// export, the main thread's taken while it was bound.
std::atomic<PnRunningNativeFn> g_running_native{nullptr};
std::atomic<const char* const*> g_main_native{nullptr};
// The game library's full symbol table, read from its file once it is loaded
// and never freed: it names the callers the dynamic table does not hold.
std::atomic<const platform::SymbolTable*> g_library_symbols{nullptr};

void print(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
void print(const char* pattern, ...) {
  char line[1024];
  va_list args;
  va_start(args, pattern);
  const int n = std::vsnprintf(line, sizeof line, pattern, args);
  va_end(args);
  if (n > 0) platform::write_standard_output(line, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1));
}

const char* file_of(const platform::LoadedModule* module) {
  return module != nullptr && module->path[0] != '\0' ? module->path : "?";
}

// The readable words of the stack upward from `sp`, at most kMaxStackWords.
std::size_t read_stack(std::uint64_t sp) {
  if (sp == 0) return 0;
  const std::size_t bytes = platform::read_memory(reinterpret_cast<const void*>(sp), g_stack_words,
                                                  sizeof g_stack_words);
  return bytes / sizeof(std::uint64_t);
}

// The native running where the report stops: on the faulting thread, or on
// the main thread for a hang (the report then runs on the watchdog's).
const char* running_native(const platform::CrashEvent& event) {
  const char* const* word = g_main_native.load();
  if (event.code != kHangCode) {
    const PnRunningNativeFn current = g_running_native.load();
    word = current != nullptr ? current() : nullptr;
  }
  return word != nullptr ? *word : nullptr;
}

// The function of the game library that holds `word`, with the distance from
// its start in `into`: by the library's full symbol table where it has one
// that holds it, else by its dynamic table (its exports); null when neither does.
const char* library_function(const platform::LoadedModule& library, std::uintptr_t word, std::uintptr_t& into) {
  if (const platform::SymbolTable* symbols = g_library_symbols.load()) {
    std::uint64_t offset = 0;
    if (const char* name = symbols->find(word - library.load_bias, offset)) {
      into = static_cast<std::uintptr_t>(offset);
      return name;
    }
  }
  return platform::module_symbol(library, word, into);
}

// Each caller's offset in the game library, and the function that holds it
// where the library's symbol tables have one.
void print_callers(const platform::CrashEvent& event) {
  const platform::LoadedModule* library = platform::module_named(g_modules, kGameLibraryFile);
  if (library == nullptr || event.context == nullptr) return;
  const std::size_t words = read_stack(event.context->stack_pointer());
  unsigned lines = 0;
  for (std::size_t i = 0; i < words && lines < kMaxCallerLines; ++i) {
    const std::uintptr_t word = g_stack_words[i];
    if (word > library->base + kCallerLow && word < library->base + kCallerHigh) {
      const auto offset = static_cast<unsigned long>(static_cast<std::uint32_t>(word - library->base));
      std::uintptr_t into = 0;
      if (const char* symbol = library_function(*library, word, into)) {
        print("  caller 0x%08lx (%s +%lx)\n", offset, symbol, static_cast<unsigned long>(into));
      } else {
        print("  caller 0x%08lx\n", offset);
      }
      ++lines;
    }
  }
}

}  // namespace

void crash_filter(const platform::CrashEvent& event) {
  platform::flush_standard_output();
  if (!g_modules_taken.load()) platform::snapshot_modules(g_modules);
  const platform::LoadedModule* module = platform::module_containing(g_modules, event.address);
  const std::uintptr_t module_base = module != nullptr ? module->base : 0;
  const bool has_access = event.parameter_count >= 2;
  const std::uintptr_t accessed = has_access ? event.parameters[1] : 0;
  print("CRASH %08lx at %p (%s +%lx), %s %p\n", static_cast<unsigned long>(event.code),
        reinterpret_cast<void*>(event.address), file_of(module),
        static_cast<unsigned long>(static_cast<std::uint32_t>(event.address - module_base)),
        has_access && event.parameters[0] == platform::kAccessWrite ? "write to" : "access of",
        reinterpret_cast<void*>(accessed));

  const auto arena = reinterpret_cast<std::uintptr_t>(g_arena_base.load());
  if (has_access && arena != 0 && accessed >= arena && accessed - arena < kGuestSpan) {
    print("  guest address %08x (arena at %p)\n", static_cast<unsigned>(accessed - arena),
          reinterpret_cast<void*>(arena));
  }
  if (const char* native = running_native(event)) print("  in native %s\n", native);
  print_callers(event);
  if (g_dump_path[0] != '\0') {
    platform::write_crash_dump(g_dump_path, event, g_modules, arena);
  }
  platform::end_process_now(kExitCrash);
}

void hang_watchdog(unsigned long seconds) {
  platform::sleep_for_ns(static_cast<std::uint64_t>(seconds) * 1000000000ull);
  // Everything that takes a lock is done before the main thread stops.
  platform::snapshot_modules(g_modules);
  g_modules_taken.store(true);
  platform::MachineContext context;
  const bool captured = platform::suspend_and_capture(g_main_thread.load(), context, kCaptureTimeoutMs);
  // What the main thread printed comes first, unless it stopped holding the stream.
  platform::flush_standard_output();
  if (captured) {
    const std::size_t words = read_stack(context.stack_pointer());
    unsigned lines = 0;
    for (std::size_t i = 0; i < words && lines < kMaxFrameLines; ++i) {
      const platform::LoadedModule* module = platform::module_containing(g_modules, g_stack_words[i]);
      if (module == nullptr) continue;
      print("  frame %s +%lx\n", file_of(module),
            static_cast<unsigned long>(static_cast<std::uint32_t>(g_stack_words[i] - module->base)));
      ++lines;
    }
  }
  print("HANG: the main thread did not finish in %lu s\n", seconds);
  platform::CrashEvent event;
  event.code = kHangCode;
  event.address = captured ? static_cast<std::uintptr_t>(context.instruction_pointer()) : 0;
  event.context = captured ? &context : nullptr;
  crash_filter(event);
}

std::optional<unsigned long> hang_seconds(std::string_view value) {
  // Digits only: from_chars alone would take a leading "-" and a trailing rest.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (error != std::errc() || end != value.data() + value.size() || seconds > kMaxHangSeconds) return std::nullopt;
  return static_cast<unsigned long>(seconds);
}

void set_running_native(PnRunningNativeFn current) {
  g_main_native.store(current != nullptr ? current() : nullptr);
  g_running_native.store(current);
}

void read_library_symbols(const std::string& path) {
  std::string error;
  std::unique_ptr<const platform::SymbolTable> table = platform::load_function_symbols(path, error);
  if (table == nullptr) {
    std::fprintf(stderr, "symbols: %s: %s; the callers are named by its exports only\n", path.c_str(), error.c_str());
    return;
  }
  g_library_symbols.store(table.release());
}

void install_crash_reports() {
  if (const auto dump = platform::get_env("PN_CRASH_DUMP")) {
    std::snprintf(g_dump_path, sizeof g_dump_path, "%s", dump->c_str());
  }
  platform::install_crash_handler(crash_filter);
  if (const auto hang = platform::get_env("PN_HANG_DUMP")) {
    const auto seconds = hang_seconds(*hang);
    if (!seconds) {
      std::fprintf(stderr, "PN_HANG_DUMP: \"%s\" is not a number of seconds from 0 to %lu; the hang watchdog stays off\n",
                   hang->c_str(), kMaxHangSeconds);
      return;
    }
    g_main_thread.store(platform::current_thread());
    platform::start_thread([seconds = *seconds] { hang_watchdog(seconds); }).detach();
  }
}

}  // namespace plankrun::spike
