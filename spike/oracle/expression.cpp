#include "spike/oracle/expression.h"

#include <string>

namespace plankrun::spike::oracle {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a number at `pos`: "0x" with at least one hexadecimal digit, or
// decimal digits. Nothing when there is none or it does not fit 32 bits.
std::optional<std::uint32_t> read_number(std::string_view text, std::size_t& pos) {
  std::uint64_t value = 0;
  std::size_t at = pos;
  if (at + 1 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    at += 2;
    const std::size_t first = at;
    while (at < text.size() && hex_digit(text[at]) >= 0) {
      value = value * 16 + static_cast<std::uint64_t>(hex_digit(text[at++]));
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (at == first) return std::nullopt;
  } else {
    const std::size_t first = at;
    while (at < text.size() && is_digit(text[at])) {
      value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
      if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    if (at == first) return std::nullopt;
  }
  pos = at;
  return static_cast<std::uint32_t>(value);
}

class Reader {
 public:
  Reader(ScriptState& state, std::string_view text) : state_(state), text_(text) {}

  std::optional<std::uint32_t> whole() {
    auto value = term();
    if (!value) return std::nullopt;
    if (pos_ != text_.size()) return fail("trailing text in", text_);
    return value;
  }

 private:
  // Opening brackets, a number or a name, then per level its offsets and
  // its "]" (the guest word at the value so far), then the outer offsets.
  // The levels are counted, not recursed into, so no nesting depth can run
  // the stack out.
  std::optional<std::uint32_t> term() {
    std::size_t open = 0;
    while (pos_ < text_.size() && text_[pos_] == '[') {
      ++pos_;
      ++open;
    }
    auto value = primary();
    while (value) {
      value = offsets(*value);
      if (!value || open == 0) return value;
      if (pos_ >= text_.size() || text_[pos_] != ']') return fail("bad expression", text_.substr(pos_));
      ++pos_;
      --open;
      value = state_.read_word(*value);
    }
    return value;
  }

  // The value with any number of "+" or "-" offsets applied.
  std::optional<std::uint32_t> offsets(std::uint32_t value) {
    while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      const std::size_t sign_at = pos_;
      std::size_t at = pos_ + 1;
      const auto offset = read_number(text_, at);
      if (!offset) return fail("bad offset", text_.substr(sign_at));
      value = text_[sign_at] == '+' ? value + *offset : value - *offset;
      pos_ = at;
    }
    return value;
  }

  // A number or a name.
  std::optional<std::uint32_t> primary() {
    if (pos_ >= text_.size()) return fail("bad expression", text_.substr(pos_));
    const char c = text_[pos_];
    if (is_digit(c)) {
      const std::size_t start = pos_;
      const auto value = read_number(text_, pos_);
      if (!value) return fail("bad number", text_.substr(start));
      return value;
    }
    if (is_letter(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && (is_letter(text_[pos_]) || is_digit(text_[pos_]))) ++pos_;
      const std::uint32_t* value = state_.find(text_.substr(start, pos_ - start));
      if (value == nullptr) return fail("unknown name", text_.substr(start));
      return *value;
    }
    return fail("bad expression", text_.substr(pos_));
  }

  std::nullopt_t fail(const char* what, std::string_view where) {
    state_.fail(std::string(what) + " " + std::string(where));
    return std::nullopt;
  }

  ScriptState& state_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::uint32_t> evaluate(ScriptState& state, std::string_view token) {
  return Reader(state, token).whole();
}

std::optional<std::uint32_t> parse_number(std::string_view text) {
  std::size_t pos = 0;
  const auto value = read_number(text, pos);
  if (!value || pos != text.size()) return std::nullopt;
  return value;
}

}  // namespace plankrun::spike::oracle
