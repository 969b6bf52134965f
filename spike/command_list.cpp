/*
 * Interprets a text of commands against the game library and guest memory. CommandRunner tries
 * each keyword and takes anything else as a call address, while ListReader holds the position that
 * the handlers advance. A handler returns false only when its text cannot be read, which ends the
 * list. Uncommitted memory is reported and the list goes on; a set exit code stops it.
 */
#include "spike/command_list.h"

#include <cstdio>
#include <string>
#include <vector>

#include "spike/guest_blocks.h"
#include "spike/host_commands.h"

namespace plankrun::spike {

namespace {

// Bounds how far peekstr looks for the end of a text: 65536 bytes.
constexpr std::uint64_t kMaxPeekText = 0x10000;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ListReader {
 public:
  explicit ListReader(std::string_view text) : text_(text) {}

  bool done() const { return pos_ >= text_.size(); }
  std::string_view rest() const { return text_.substr(pos_); }

  // Moves only on a match and asks for no separator after the word.
  bool keyword(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  bool accept(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Requires a digit after any "0x", so address can refuse a bare prefix before it moves the
  // position.
  bool at_hex_digit() const {
    std::size_t at = pos_;
    if (text_.substr(at, 2) == "0x" || text_.substr(at, 2) == "0X") at += 2;
    return at < text_.size() && hex_digit(text_[at]) >= 0;
  }

  // A hexadecimal address, with an optional "0x"; nothing when there is no
  // digit or it does not fit 32 bits.
  std::optional<std::uint32_t> address() {
    if (!at_hex_digit()) return std::nullopt;
    if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") pos_ += 2;
    std::uint64_t value = 0;
    while (pos_ < text_.size() && hex_digit(text_[pos_]) >= 0) {
      value = value * 16 + static_cast<std::uint64_t>(hex_digit(text_[pos_++]));
      // Tested after each digit, so the 64-bit value cannot wrap: 100000000 fails at its ninth
      // digit, while leading zeros do no harm.
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
  }

  // A number with an optional sign: hexadecimal after "0x", octal after a
  // leading 0, else decimal; kept modulo 2^32. Nothing without a digit.
  std::optional<std::uint32_t> number() {
    // Works on a copy of the position and stores it only on success, so after a failure the caller
    // still stands at the unread text.
    std::size_t at = pos_;
    bool negative = false;
    if (at < text_.size() && (text_[at] == '-' || text_[at] == '+')) negative = text_[at++] == '-';
    unsigned base = 10;
    if (text_.substr(at, 2) == "0x" || text_.substr(at, 2) == "0X") {
      // Without a digit after the prefix the base stays 10, so "0xg" reads as 0 and stops at the
      // "x".
      if (at + 2 < text_.size() && hex_digit(text_[at + 2]) >= 0) {
        base = 16;
        at += 2;
      }
    } else if (at < text_.size() && text_[at] == '0') {
      // The 0 itself is left to be read as a digit, so a lone "0" is valid. "010" gives 8, and
      // "08" gives 0 and stops before the 8.
      base = 8;
    }
    std::uint32_t value = 0;
    const std::size_t first = at;
    while (at < text_.size()) {
      const int digit = hex_digit(text_[at]);
      if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
      value = value * base + static_cast<std::uint32_t>(digit);
      ++at;
    }
    if (at == first) return std::nullopt;
    pos_ = at;
    // Unsigned subtraction wraps as intended: "-1" gives ffffffff.
    return negative ? 0u - value : value;
  }

  // Moves past the next ")" or to the end.
  void skip_past_close() {
    const std::size_t close = text_.find(')', pos_);
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
  }

 private:
  std::string_view text_;
  // Never passes the end of the text; substr would throw for a start beyond it.
  std::size_t pos_ = 0;
};

void report_uncommitted(const char* command, std::uint32_t address) {
  std::fprintf(stderr, "%s %08x: that guest memory is not committed\n", command, address);
}

// Serves one list: the outcome builds up over the run and is not reset.
class CommandRunner {
 public:
  CommandRunner(const GameLibrary& library, GuestArena& arena) : library_(library), arena_(arena) {}

  CommandListOutcome run(std::string_view list) {
    ListReader reader(list);
    while (!reader.done() && !outcome_.exit_code) {
      if (!one(reader)) {
        // The quoted text starts where reading stopped, after any keyword already taken: "poke:zz"
        // shows "zz".
        std::fprintf(stderr, "PN_SPIKE_CALL: cannot read the command at \"%.*s\"; the rest of the list is skipped\n",
                     static_cast<int>(reader.rest().size()), reader.rest().data());
        break;
      }
      // The comma is optional, so "restoreboot" runs both commands.
      reader.accept(',');
    }
    return outcome_;
  }

 private:
  bool one(ListReader& reader) {
    if (reader.keyword("hostcheck")) return run_host_command(run_host_check);
    if (reader.keyword("restore")) return run_host_command(run_restore);
    if (reader.keyword("boot")) return boot();
    if (reader.keyword("poke:")) return poke(reader);
    // The colon keeps this from matching "peekstr:" or "peekp:", so the order of the keyword tests
    // does not matter.
    if (reader.keyword("peek:")) return peek(reader);
    if (reader.keyword("peekstr:")) return peek_text(reader);
    if (reader.keyword("peekp:")) return peek_pointer(reader);
    // Must come last: "boot" starts with a hexadecimal digit and would otherwise be read as a call
    // to address b.
    return call(reader);
  }

  bool run_host_command(void (*command)(const GameLibrary&, GuestArena&)) {
    try {
      command(library_, arena_);
    } catch (const GuestHeapFull& full) {
      std::fflush(stdout);
      std::fprintf(stderr, "the guest heap cannot hold a block of %zu bytes\n", full.size);
      outcome_.exit_code = kExitGuestHeapFull;
    }
    // True because the command was readable; the exit code is what ends the loop in run.
    return true;
  }

  bool boot() {
    const auto boot_export = library_.optional_export<PnBootFn>(kit_abi::kBoot);
    if (boot_export == nullptr) {
      std::fprintf(stderr, "%s has no pn_standalone_boot\n", library_.path().c_str());
      outcome_.exit_code = kExitLibrary;
      return true;
    }
    // Passes on earlier output before library code runs, in case the call does not return.
    std::fflush(stdout);
    const std::uint32_t result = boot_export();
    // Set only once the boot has returned, so a library without the export leaves it false.
    outcome_.booted = true;
    std::printf("boot: main returned %08x\n", result);
    std::fflush(stdout);
    return true;
  }

  bool poke(ListReader& reader) {
    const auto address = reader.address();
    if (!address) return false;
    // The "=" may be missing when the value starts with a sign: "poke:1000-1" stores ffffffff at
    // 1000. An unsigned value needs it, or its digits would join the address.
    reader.accept('=');
    const auto value = reader.number();
    if (!value) return false;
    if (!arena_.write_u32(*address, *value)) {
      report_uncommitted("poke", *address);
      return true;
    }
    std::printf("poke %08x = %08x\n", *address, *value);
    return true;
  }

  bool peek(ListReader& reader) {
    const auto address = reader.address();
    if (!address) return false;
    const auto value = arena_.read_u32(*address);
    if (!value) report_uncommitted("peek", *address);
    else std::printf("peek %08x = %08x\n", *address, *value);
    return true;
  }

  bool peek_text(ListReader& reader) {
    const auto address = reader.address();
    if (!address) return false;
    const auto text = arena_.read_text(*address, kMaxPeekText);
    if (!text) {
      std::fprintf(stderr, "peekstr %08x: no text ending in committed guest memory within %llu bytes\n", *address,
                   static_cast<unsigned long long>(kMaxPeekText));
    } else {
      std::printf("peekstr %08x = %s\n", *address, text->c_str());
    }
    return true;
  }

  bool peek_pointer(ListReader& reader) {
    const auto address = reader.address();
    if (!address) return false;
    // The word read here is itself used as a guest address. Either read can fail, and the second
    // failure names both addresses.
    const auto pointer = arena_.read_u32(*address);
    if (!pointer) {
      report_uncommitted("peekp", *address);
      return true;
    }
    const auto value = arena_.read_u32(*pointer);
    if (!value) std::fprintf(stderr, "peekp %08x -> %08x: that guest memory is not committed\n", *address, *pointer);
    else std::printf("peekp %08x -> %08x = %08x\n", *address, *pointer, *value);
    return true;
  }

  bool call(ListReader& reader) {
    const auto address = reader.address();
    if (!address) return false;
    std::vector<std::uint32_t> words;
    // Without "(" the call has no arguments. "1000(1,-2)" passes 1 and fffffffe, and "1000(1,)"
    // passes just 1.
    if (reader.accept('(')) {
      // The list ends at ")" or at the end of the text, also right after "("
      // or after a ",".
      while (!reader.done() && !reader.accept(')')) {
        const auto word = reader.number();
        if (!word) {
          // Not a number: taken as 0, and the list of arguments ends.
          words.push_back(0);
          reader.skip_past_close();
          break;
        }
        words.push_back(*word);
        if (reader.accept(',')) continue;
        // Other text after a number drops the remaining arguments: "(5x,7)" passes 5 alone.
        if (!reader.accept(')')) reader.skip_past_close();
        break;
      }
    }
    std::printf("calling %08x through the resolver\n", *address);
    std::fflush(stdout);
    // With no arguments the count is 0 and the pointer may be null.
    const std::uint32_t result = library_.call(*address, words.data(), static_cast<std::uint32_t>(words.size()));
    std::printf("returned %08x\n", result);
    std::fflush(stdout);
    return true;
  }

  const GameLibrary& library_;
  GuestArena& arena_;
  CommandListOutcome outcome_;
};

}  // namespace

CommandListOutcome run_command_list(std::string_view list, const GameLibrary& library, GuestArena& arena) {
  return CommandRunner(library, arena).run(list);
}

}  // namespace plankrun::spike
