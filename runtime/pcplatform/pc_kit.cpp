/*
 * Passes calls on retail routines and C library functions to the services object, which is told
 * the argument words and any text, and then supplies an answer where one is needed. Calls and
 * answers are paired by service name, so a note comes before the matching value request. With a
 * host attached, paths are also written into guest memory first, because the noted words carry
 * only their addresses. Without one, setting loads fill guest memory from the supplied answers.
 */
#include "runtime/pcplatform/pc_kit.h"

#include <string_view>
#include <utility>

#include "runtime/bridge/address_names.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::pcplatform {

std::string engine_service_name(std::uint32_t address) {
  return address_service_name(kEngineNamePrefix, address);
}

std::string vcall_service_name(std::uint32_t address) { return address_service_name(kVcallNamePrefix, address); }

void PcKit::engine(std::uint32_t address, CallWords words, const std::string& text) {
  services.note_address(address, words, text, false);
}

std::uint32_t PcKit::engine_answer(std::uint32_t address, CallWords words, int fallback) {
  const std::string name = engine_service_name(address);
  // Thrown before anything is noted, so this form works only in runs without a host.
  if (services.host != nullptr) throw ServiceFault(name + ": engine_answer has no live form yet");
  engine(address, words, {});
  return services.value(name, fallback);
}

void PcKit::thiscall(std::uint32_t address, std::uint32_t object, CallWords words) {
  const ObjectFirstWords all(object, words);
  engine(address, all.words(), {});
}

void PcKit::log_line(std::uint32_t text_address) { services.note("printf_log", {text_address}, {}); }

void PcKit::set_string(std::uint32_t address, const std::string& text) {
  // c_str() holds the text followed by its NUL.
  memory.write(address, text.c_str(), text.size() + 1);
}

// The fallback's text is read from guest memory for the note, so its address must be readable even
// when a setting exists.
void PcKit::load_setting(std::uint32_t section, std::uint32_t key, std::uint32_t fallback, std::uint32_t out,
                         std::uint32_t out_size) {
  const std::string name = engine_service_name(kLoadSettingAddress);
  services.note(name, {section, key, fallback, out}, memory.cstring(fallback, kSettingTextLimit));
  // With a host nothing more is written here. Otherwise only whole words are filled: an out_size
  // of 10 takes two answers and writes 8 bytes, leaving the last 2 as they were, and a size below
  // 4 takes no answer at all.
  if (services.host != nullptr || out_size < 4) return;
  std::vector<std::uint8_t> answer;
  answer.reserve(out_size / 4 * 4);
  for (std::uint32_t i = 0; i < out_size / 4; ++i) {
    const std::uint32_t word = services.value(name, 0);
    // Answers unpack low byte first, so 0x44434241 becomes the bytes 41 42 43 44.
    for (int shift = 0; shift < 32; shift += 8) answer.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  memory.write(out, answer);
}

void PcKit::save_setting(std::uint32_t section, std::uint32_t key, std::uint32_t value) {
  engine(kSaveSettingAddress, {section, key, value}, memory.cstring(value, kSettingTextLimit));
}

void PcKit::place_host_path(const std::string& path, std::uint32_t path_address) {
  // Only the one host path buffer is ever filled; for another address the guest memory stays
  // untouched, and the path travels just as the note's text.
  if (path_address == kHostPathAddress && services.host != nullptr) set_string(kHostPathAddress, path);
}

std::uint32_t PcKit::crt_fopen(const std::string& path, std::uint32_t path_address, std::uint32_t mode_address) {
  place_host_path(path, path_address);
  services.note("crt_fopen", {path_address, mode_address}, path);
  // A zero handle means the open failed, and it is also the fallback answer.
  return services.value("crt_fopen", 0);
}

void PcKit::crt_fclose(std::uint32_t stream) { services.note("crt_fclose", {stream}, {}); }

// No result comes back, so a caller cannot tell a removed file from one that was not there.
void PcKit::crt_remove(const std::string& path, std::uint32_t path_address) {
  place_host_path(path, path_address);
  services.note("crt_remove", {path_address}, path);
}

std::uint32_t PcKit::crt_fwrite(std::uint32_t buffer, std::uint32_t element_size, std::uint32_t count,
                                std::uint32_t stream) {
  services.note("crt_fwrite", {buffer, element_size, count, stream}, {});
  return services.value("crt_fwrite", 0);
}

std::uint32_t PcKit::crt_rename(const std::string& from, std::uint32_t from_address, const std::string& to,
                                std::uint32_t to_address) {
  // Unlike place_host_path, this writes to whatever addresses are given. The two buffers must not
  // overlap, since the target is written second and would damage the source path.
  if (services.host != nullptr) {
    set_string(from_address, from);
    set_string(to_address, to);
  }
  services.note("crt_rename", {from_address, to_address}, from + " -> " + to);
  return services.value("crt_rename", 0);
}

namespace crt {

// Handles bare %d, %i and %s only, with strings and numbers consumed from separate lists. "%s: %d"
// with "A" and 7 gives "A: 7". Too few arguments make at() throw std::out_of_range; surplus ones
// are ignored.
std::string format(const std::string& format, const std::vector<std::string>& strings,
                   const std::vector<int>& ints) {
  std::string out;
  std::size_t next_string = 0;
  std::size_t next_int = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A lone % at the very end is copied as it is, which also keeps the read of the next character
    // in bounds.
    if (c != '%' || i + 1 == format.size()) {
      out.push_back(c);
      continue;
    }
    const char conversion = format[++i];
    if (conversion == 'd' || conversion == 'i') {
      out += std::to_string(ints.at(next_int++));
    } else if (conversion == 's') {
      out += strings.at(next_string++);
    } else {
      // An unknown conversion loses its % and keeps its letter, which turns %% into a single %.
      // Widths are not parsed: "%5d" yields "5d" and consumes no number.
      out.push_back(conversion);
    }
  }
  return out;
}

}  // namespace crt

}  // namespace plankrun::runtime::pcplatform
