// Retail log output: printf_log (0x4CF850) and Debug_ReportError (0x4CFB60).

#include <cstdio>
#include <filesystem>
#include <string>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/fixed_seam_handlers.h"

namespace plankrun::kitdll::seams {

namespace {

constexpr std::uint32_t kLogPathArea = 0x548908;     // 256-byte guest text: the log file's path
constexpr std::uint32_t kLogPathAreaSize = 256;
constexpr std::uint32_t kLogPathFolder = 0x540C34;   // retail text appended to the current folder
constexpr std::uint32_t kLogPathName = 0x548808;     // retail text appended after it
constexpr std::uint32_t kLogPathWord = 0x548A08;     // cleared by every printf_log
constexpr std::uint32_t kAssertFormat = 0x524198;    // the retail assertion format
constexpr std::uint32_t kAssertFile = 0x56881C;      // guest text: the failing source file
constexpr std::uint32_t kAssertLine = 0x568638;      // guest word: its line
constexpr std::size_t kLogTextLimit = 200;
constexpr std::size_t kRetailTextLimit = 256;

std::string current_folder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error) folder.clear();
  if (folder.size() > kLogPathAreaSize) folder.resize(kLogPathAreaSize);
  return folder;
}

// A log path area that still holds the retail placeholder "0..." becomes the
// current folder followed by the two retail texts, cut to fit the area with
// its terminator.
void fill_log_path() {
  const std::byte* first = arena::host_range(kLogPathArea, 1, false);
  if (first == nullptr || static_cast<char>(*first) != '0') return;
  std::string path = current_folder();
  path += arena::read_text(kLogPathFolder, kRetailTextLimit).value_or("");
  path += arena::read_text(kLogPathName, kRetailTextLimit).value_or("");
  if (path.size() > kLogPathAreaSize - 1) path.resize(kLogPathAreaSize - 1);
  arena::store(kLogPathArea, path.c_str(), path.size() + 1);
}

// The guest text at the address as one line: at most 200 characters, tabs and
// line breaks as spaces, no trailing spaces. Empty when unreadable.
std::string guest_log_line(std::uint32_t address) {
  std::string line = arena::read_text(address, kLogTextLimit).value_or("");
  for (char& c : line) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

std::uint32_t printf_log(const SeamWords& words, const std::string& text) {
  fill_log_path();
  arena::store_word(kLogPathWord, 0);
  return log_text(words, text);
}

std::uint32_t log_text(const SeamWords& words, const std::string& text) {
  if (words.empty()) {
    if (!text.empty()) std::fprintf(stderr, "game: %s\n", text.c_str());
    return 0;
  }
  if (words[0] == kAssertFormat) {
    const std::string file = arena::read_text(kAssertFile, kRetailTextLimit).value_or("");
    std::fprintf(stderr, "game: ASSERT %s(%u): %s\n", file.c_str(), arena::load_word(kAssertLine), text.c_str());
    return 0;
  }
  if (!text.empty()) {
    std::fprintf(stderr, "game: %s\n", text.c_str());
    return 0;
  }
  const std::string line = guest_log_line(words[0]);
  if (!line.empty()) {
    std::fprintf(stderr, "game: %s\n", line.c_str());
  } else {
    std::fprintf(stderr, "game: (log format at %08x)\n", words[0]);
  }
  return 0;
}

}  // namespace plankrun::kitdll::seams
