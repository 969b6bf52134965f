#include "kitdll/seams/crt_seams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/host_seams.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/seams/seam_dispatch.h"
#include "kitdll/seams/seam_format.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::seams {

namespace {

constexpr std::size_t kErrorPrintLimit = 1023;

// The guest's exit list: retail addresses, called last first.
std::vector<std::uint32_t> g_exit_functions;

// Exit-list entries already reported as skipped.
std::vector<std::uint32_t> g_skipped_exit_functions;

// True when a call of the address reaches a native (directly or through a
// retail jump thunk) or a seam.
bool resolvable(std::uint32_t address) {
  for (const JumpThunk& thunk : kThunks) {
    if (thunk.from == address) address = thunk.to;
  }
  return find_native(address) != nullptr || seam_implemented(address);
}

}  // namespace

// Words: (function).
std::uint32_t crt_atexit(const SeamWords& words, const std::string&) {
  if (words.empty() || words[0] == 0) return signed_result(-1);
  g_exit_functions.push_back(words[0]);
  return 0;
}

// Words: (exit code). A function registered while the list runs is called
// next. An entry that reaches neither a native nor a seam (the boot registers
// retail destructors that have neither) is skipped and reported once, so
// that the game still ends with its own exit code.
std::uint32_t crt_exit(const SeamWords& words, const std::string&) {
  while (!g_exit_functions.empty()) {
    const std::uint32_t function = g_exit_functions.back();
    g_exit_functions.pop_back();
    if (resolvable(function)) {
      seam_call(function, {});
    } else if (std::find(g_skipped_exit_functions.begin(), g_skipped_exit_functions.end(), function) ==
               g_skipped_exit_functions.end()) {
      g_skipped_exit_functions.push_back(function);
      pn_log("exit list: skipped %08x, which has neither a native nor a seam", function);
    }
  }
  std::fflush(nullptr);
  const HostLinks& links = host_links();
  if (links.scores_shutdown != nullptr) links.scores_shutdown();
  if (links.stats_shutdown != nullptr) links.stats_shutdown();
  std::exit(static_cast<int>(word_or(words, 0, 0)));
}

// Words: (array, element size, count, destructor). Last element first.
std::uint32_t crt_vector_destruct(const SeamWords& words, const std::string&) {
  if (words.size() < 4 || words[3] == 0) return 0;
  for (std::uint32_t i = words[2]; i > 0; --i) seam_call(words[3], {words[0] + (i - 1) * words[1]});
  return 0;
}

// Words: (character). 8 (the C runtime's space class bit) for white space of the C locale.
std::uint32_t crt_isspace(const SeamWords& words, const std::string&) {
  const std::uint32_t c = word_or(words, 0, 0);
  if (c > 255) return 0;
  return c == ' ' || (c >= '\t' && c <= '\r') ? 8 : 0;
}

// Words: (format, arguments...). Prints one line; a text over 1023 characters
// is cut there and answers -1.
std::uint32_t crt_log_error(const SeamWords& words, const std::string&) {
  if (words.empty()) return 0;
  std::string line = format_guest(
      "error print", words[0], words_from(words, 1, "error print: the format converts more arguments than the caller pushed"));
  std::uint32_t result = static_cast<std::uint32_t>(line.size());
  if (line.size() > kErrorPrintLimit) {
    line.resize(kErrorPrintLimit);
    result = signed_result(-1);
  }
  std::fprintf(stderr, "game: %s%s", line.c_str(), !line.empty() && line.back() == '\n' ? "" : "\n");
  return result;
}

// The input objects live in the retail image: nothing is freed.
std::uint32_t sdx_scalar_delete(const SeamWords& words, const std::string&) { return word_or(words, 0, 0); }

std::uint32_t replaced_internal(const SeamWords&, const std::string& text) {
  std::string message = "a function of the retail C runtime or zlib that only the replaced code reaches was called";
  if (!text.empty()) message += ": " + text;
  throw runtime::ServiceFault(message);
}

}  // namespace plankrun::kitdll::seams
