/*
 * Expands a guest printf format on the host, taking arguments as 32-bit words from a FormatSource
 * and letting snprintf render one conversion at a time. Formatter walks the format once, copying
 * plain characters and parsing each conversion's flags, width, precision, size prefix and letter
 * in that order. Words are consumed in the same order, so taking one too many or too few would
 * shift every later argument. A refused conversion throws std::invalid_argument, and the text
 * built so far is discarded.
 */
#include "runtime/guest/guest_format.h"

#include <bit>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace plankrun::runtime::guest {

namespace {

// Callers depend on this never returning: several switch cases end in it without a break.
[[noreturn]] void refuse(const std::string& reason) {
  throw std::invalid_argument("guest printf: " + reason);
}

// Formats one value with a host spec (one conversion, built from checked
// pieces only) and appends it: measured first, then written.
template <typename Value>
void emit(std::string& text, const std::string& spec, Value value) {
  const int length = std::snprintf(nullptr, 0, spec.c_str(), value);
  // Must precede the cast below, which would turn a negative length into a huge size.
  if (length < 0) refuse("the host cannot format '" + spec + "'");
  const std::size_t at = text.size();
  // One extra byte for the terminator snprintf writes. Appending 123 to "ab" grows the text from 2
  // to 6 bytes, then trims it to 5.
  const std::size_t room = static_cast<std::size_t>(length) + 1;
  text.resize(at + room);
  std::snprintf(text.data() + at, room, spec.c_str(), value);
  text.resize(at + room - 1);
}

// The retail size prefixes that can be honoured. "I64" reads as ll, "I32" as none.
enum class SizePrefix { none, h, hh, l, ll, w };

bool is_flag(char c) { return c == ' ' || c == '#' || c == '+' || c == '-' || c == '0'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One walk over a format, appending to `text` as it goes.
class Formatter {
 public:
  Formatter(const char* format, const FormatSource& source) : at_(format), source_(source) {}

  // Good for one call: it leaves at_ on the terminator and moves the text out.
  std::string run() {
    while (*at_ != '\0') {
      if (*at_ != '%') {
        text_ += *at_++;
      } else if (at_[1] == '%') {
        text_ += '%';
        at_ += 2;
      } else {
        ++at_;
        convert();
      }
    }
    return std::move(text_);
  }

 private:
  std::int32_t next_signed() { return static_cast<std::int32_t>(source_.next()); }

  // Two words, low word first, as the retail stack held a 64-bit value.
  std::uint64_t next_wide() {
    // Two statements fix the order of the reads. Words 1 then 2 give 0x200000001.
    const std::uint64_t low = source_.next();
    const std::uint64_t high = source_.next();
    return high << 32 | low;
  }

  void convert() {
    std::string spec = "%";
    while (is_flag(*at_)) spec += *at_++;
    read_width(spec);
    read_precision(spec);
    const SizePrefix prefix = read_size_prefix();
    const char letter = *at_;
    // Checked before advancing, so at_ never passes the terminator.
    if (letter == '\0') refuse("the format ends inside a conversion");
    ++at_;
    emit_conversion(letter, spec, prefix);
  }

  void read_width(std::string& spec) {
    // The star is replaced by its number, because snprintf is given exactly one argument.
    if (*at_ == '*') {
      ++at_;
      spec += std::to_string(next_signed());  // a negative width becomes the '-' flag
      return;
    }
    while (is_digit(*at_)) spec += *at_++;
  }

  void read_precision(std::string& spec) {
    if (*at_ != '.') return;
    if (at_[1] == '*') {
      at_ += 2;
      const std::int32_t precision = next_signed();
      if (precision >= 0) spec += "." + std::to_string(precision);  // negative: as if none
      return;
    }
    // The dot is kept even without digits, which printf reads as precision zero.
    spec += *at_++;
    while (is_digit(*at_)) spec += *at_++;
  }

  SizePrefix read_size_prefix() {
    switch (*at_) {
      case 'h':
        ++at_;
        if (*at_ != 'h') return SizePrefix::h;
        ++at_;
        return SizePrefix::hh;
      case 'l':
        ++at_;
        if (*at_ != 'l') return SizePrefix::l;
        ++at_;
        return SizePrefix::ll;
      case 'w':
        ++at_;
        return SizePrefix::w;
      case 'I':
        // Each character is tested only if the one before matched, so the lookahead stays inside
        // the string.
        if (at_[1] == '6' && at_[2] == '4') {
          at_ += 3;
          return SizePrefix::ll;
        }
        if (at_[1] == '3' && at_[2] == '2') {
          at_ += 3;
          return SizePrefix::none;
        }
        return SizePrefix::none;  // the 'I' is then read as the conversion letter
      case 'L':
      case 'j':
      case 't':
      case 'z':
        refuse(std::string("unsupported size prefix '") + *at_ + "'");
      default:
        return SizePrefix::none;
    }
  }

  // The part of a size prefix that the host spec of a 32-bit integer keeps.
  static const char* host_prefix(SizePrefix prefix) {
    switch (prefix) {
      case SizePrefix::h:
        return "h";
      case SizePrefix::hh:
        return "hh";
      // The l and w prefixes are dropped because the value is passed as a 32-bit int, while the
      // host's long may be wider.
      default:
        return "";
    }
  }

  void emit_conversion(char letter, const std::string& spec, SizePrefix prefix) {
    const bool wide = prefix == SizePrefix::l || prefix == SizePrefix::w;
    switch (letter) {
      case 'd':
      case 'i':
        if (prefix == SizePrefix::ll) {
          emit(text_, spec + "lld", static_cast<long long>(next_wide()));
        } else {
          emit(text_, spec + host_prefix(prefix) + "d", static_cast<int>(next_signed()));
        }
        return;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (prefix == SizePrefix::ll) {
          emit(text_, spec + "ll" + letter, static_cast<unsigned long long>(next_wide()));
        } else {
          // With h, 0x12345 prints as 2345 in hex.
          emit(text_, spec + host_prefix(prefix) + letter, static_cast<unsigned>(source_.next()));
        }
        return;
      case 'c':
        if (wide) refuse("wide characters are not supported");
        emit(text_, spec + "c", static_cast<int>(next_signed()));
        return;
      case 's':
        if (wide) refuse("wide strings are not supported");
        emit(text_, spec + "s", string_argument(source_.next()));
        return;
      case 'e':
      case 'f':
      case 'g':
      case 'E':
      case 'F':
      case 'G':
        // A double takes two words: 0 then 0x3FF00000 is 1.0.
        emit(text_, spec + letter, std::bit_cast<double>(next_wide()));
        return;
      case 'p':
        // Ignores the parsed spec, though words for any star were already consumed. 0x1A2B prints
        // as 00001A2B.
        emit(text_, "%08X", static_cast<unsigned>(source_.next()));
        return;
      case 'n':
        refuse("%n is refused");
      default:
        refuse(std::string("unknown conversion '") + letter + "'");
    }
  }

  // Placeholders still obey the spec, so "%.3s" with address 0 prints "(nu".
  const char* string_argument(std::uint32_t address) const {
    if (address == 0) return "(null)";
    const char* text = source_.text(address);
    return text != nullptr ? text : "(unreadable)";
  }

  const char* at_;
  const FormatSource& source_;
  std::string text_;
};

}  // namespace

std::string format(const char* format, const FormatSource& source) {
  // Checked first because run dereferences the pointer at once.
  if (format == nullptr) refuse("the format is a null pointer");
  return Formatter(format, source).run();
}

}  // namespace plankrun::runtime::guest
