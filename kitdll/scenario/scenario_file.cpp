/*
 * Turns scenario text into settings: each comment-free line goes to a reader that picks the
 * setting by its first word and fills one shared settings struct. The first line that yields an
 * error ends the walk and its message is kept. Settings read before that line stay filled in, so
 * the error has to be checked before the settings are used. A repeated key overwrites the earlier
 * value, except "action", which appends.
 */
#include "kitdll/scenario/scenario_file.h"

#include <cstdlib>
#include <sstream>

#include "kitdll/script_text/script_lines.h"

namespace plankrun::kitdll {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes are stored as they are read, so a bad digit late in the text leaves the earlier bytes of
// the digest changed.
bool parse_sha256(const std::string& text, std::array<std::uint8_t, 32>& digest) {
  if (text.size() != 64) return false;
  for (std::size_t i = 0; i < 32; ++i) {
    const int high = hex_digit(text[2 * i]);
    const int low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    digest[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

// The next word of the line as a number (0 when there is none).
std::uint32_t unsigned_word(std::istringstream& words, int base) {
  std::string word;
  if (!(words >> word)) return 0;
  return static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, base));
}

std::int32_t signed_word(std::istringstream& words) {
  std::string word;
  if (!(words >> word)) return 0;
  return static_cast<std::int32_t>(std::strtol(word.c_str(), nullptr, 10));
}

// One line's setting into the settings; the error when it is none.
std::optional<std::string> read_setting(const std::string& line, ScenarioSettings& settings) {
  std::istringstream words(line);
  std::string key;
  // A blank or comment-only line has no first word and counts as success.
  if (!(words >> key)) return std::nullopt;
  if (key == "level") {
    settings.level = unsigned_word(words, 10);
  } else if (key == "skater") {
    settings.skater = signed_word(words);
  } else if (key == "look") {
    settings.look = signed_word(words);
  } else if (key == "frames") {
    settings.frames = unsigned_word(words, 10);
  } else if (key == "sha256") {
    std::string digits;
    words >> digits;
    if (!parse_sha256(digits, settings.sha256)) return "sha256 is not 64 hexadecimal digits";
  } else if (key == "action") {
    CaptureActionInterval interval{};
    // Base 0 lets the prefix choose the base: "0x10" is 16, "010" is 8 and "10" is ten.
    interval.mask = unsigned_word(words, 0);
    interval.first_frame = unsigned_word(words, 0);
    interval.frame_count = unsigned_word(words, 0);
    settings.actions.push_back(interval);
  } else {
    return "PN_SCENARIO: not a scenario line: " + line;
  }
  return std::nullopt;
}

}  // namespace

ScenarioFile parse_scenario(std::string_view text) {
  ScenarioFile file;
  for_each_script_line(text, [&](std::uint32_t, const std::string& line) {
    file.error = read_setting(line, file.settings);
    return !file.error;
  });
  return file;
}

}  // namespace plankrun::kitdll
