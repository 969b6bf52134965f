/*
 * Implements the commands of test scripts and the table that finds them by name. run_command looks
 * up tokens[0] and hands the whole line to the matching handler, which typically evaluates its
 * expressions, checks the token count, and then acts on guest memory or the backend through the
 * shared ScriptState. Handlers report success by a bool, with the message for a failure held in
 * the state; commands such as val, rec and mem append a labelled line to the state's output. Names
 * set by alloc, let and call can be used in the expressions of later lines.
 */
#include "spike/oracle/commands.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "spike/oracle/expression.h"

namespace plankrun::spike::oracle {

namespace {

constexpr std::uint32_t kOperatorNew = 0x5002FE;
constexpr std::size_t kMaxCallArgs = 8;
constexpr std::size_t kRecordWords = 11;
// Guest memory is generated and read in pieces of at most 64 KiB, which bounds the temporary
// buffer whatever size a script asks for.
constexpr std::uint64_t kChunk = 0x10000;

std::string h8(std::uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}
void append_h2(std::string& out, std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out.push_back(kDigits[v >> 4]);
  out.push_back(kDigits[v & 15]);
}

// The expressions of a command are read before its token count is checked,
// so an expression's own error wins over the usage text.
class Args {
 public:
  Args(ScriptState& state, const Tokens& tokens) : state_(state), tokens_(tokens) {}

  // Evaluates token i when present; false only when it is present and fails.
  bool value(std::size_t i, std::uint32_t& out) {
    // A missing token leaves out unchanged and counts as success, so the caller goes on to its
    // count check and reports the usage text.
    if (i >= tokens_.size()) return true;
    const auto v = evaluate(state_, tokens_[i]);
    if (!v) return false;
    out = *v;
    return true;
  }
  bool count_is(std::size_t n) const { return tokens_.size() == n; }
  bool usage(const char* text) { return state_.fail(text); }

 private:
  ScriptState& state_;
  const Tokens& tokens_;
};

// Stores the low size bytes of value, lowest first; size must be 1 to 4. With size 2, 0x12345678
// becomes the bytes 78 56.
bool write_le(ScriptState& state, std::uint32_t address, std::uint32_t value, int size) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return state.write(address, bytes, static_cast<std::uint64_t>(size));
}

// Writes `size` bytes made by `next` from `address` on, in chunks; the whole
// span is checked first so nothing is written when part of it is missing.
template <typename Next>
bool write_generated(ScriptState& state, std::uint32_t address, std::uint64_t size, Next next) {
  if (!state.check_writable(address, size)) return false;
  std::vector<std::uint8_t> chunk;
  for (std::uint64_t done = 0; done < size;) {
    const std::uint64_t n = std::min(kChunk, size - done);
    chunk.resize(n);
    // next runs once per byte in rising address order, which a generator with state, such as the
    // one in pattern, depends on.
    for (auto& b : chunk) b = next();
    if (!state.write(static_cast<std::uint32_t>(address + done), chunk.data(), n)) return false;
    done += n;
  }
  return true;
}

bool set_command(ScriptState& state, const Tokens& t, int size) {
  Args args(state, t);
  std::uint32_t address = 0, value = 0;
  if (!args.value(1, address) || !args.value(2, value)) return false;
  if (!args.count_is(3)) return args.usage("usage: set32|set16|set8 ADDR VALUE");
  return write_le(state, address, value, size);
}

bool or32(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0, value = 0;
  if (!args.value(1, address) || !args.value(2, value)) return false;
  if (!args.count_is(3)) return args.usage("usage: or32 ADDR VALUE");
  return write_le(state, address, state.read_word(address) | value, 4);
}

// Token 1 is the name to define, so it is not evaluated. The name is defined last, once the block
// is allocated and cleared.
bool alloc(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t size = 0;
  if (!args.value(2, size)) return false;
  if (!args.count_is(3)) return args.usage("usage: alloc NAME SIZE");
  const std::uint32_t block = state.backend.call(state.backend.context, kOperatorNew, 0, &size, 1);
  if (block == 0) return state.fail("the allocator answered 0");
  // Clearing the block keeps heap leftovers out of anything the script later prints from it.
  if (!write_generated(state, block, size, [] { return std::uint8_t{0}; })) return false;
  return state.define(t[1], block);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool bytes(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0;
  if (!args.value(1, address)) return false;
  if (!args.count_is(3)) return args.usage("usage: bytes ADDR HEX");
  const std::string_view hex = t[2];
  // The pairs before a bad character are written; a final single digit is not.
  const std::size_t bad = std::find_if(hex.begin(), hex.end(), [](char c) { return hex_value(c) < 0; }) - hex.begin();
  std::vector<std::uint8_t> data;
  // Pairs are taken only when both digits lie before bad: "12345" gives 12 34, and "123g" gives 12
  // before the command fails.
  for (std::size_t i = 0; i + 1 < bad; i += 2) {
    data.push_back(static_cast<std::uint8_t>(hex_value(hex[i]) * 16 + hex_value(hex[i + 1])));
  }
  if (!data.empty() && !state.write(address, data.data(), data.size())) return false;
  if (bad < hex.size()) return state.fail("bad hex digit in " + std::string(hex));
  return true;
}

bool fill(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0, value = 0, size = 0;
  if (!args.value(1, address) || !args.value(2, value) || !args.value(3, size)) return false;
  if (!args.count_is(4)) return args.usage("usage: fill ADDR VALUE SIZE");
  const auto byte = static_cast<std::uint8_t>(value);
  return write_generated(state, address, size, [byte] { return byte; });
}

bool pattern(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0, size = 0, seed = 0;
  if (!args.value(1, address) || !args.value(2, size) || !args.value(3, seed)) return false;
  if (!args.count_is(4)) return args.usage("usage: pattern ADDR SIZE SEED");
  std::uint32_t x = seed;
  return write_generated(state, address, size, [&x] {
    // The state steps before each byte, and bits 16 to 23 are the output: seed 1 becomes
    // 0x41C67EA6, so the first byte is c6. Unsigned wrap-around is part of the sequence, and x is
    // captured by reference so that it carries across chunks.
    x = x * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(x >> 16);
  });
}

// Does its own parsing because the target may carry a NAME= prefix and the argument count varies.
// As in Args, expressions are evaluated before the count is checked, and the backend is called
// only when both succeed.
bool call(ScriptState& state, const Tokens& t) {
  static const char kUsage[] = "usage: call [NAME=]ADDR c|t ARG...";
  std::string_view name;
  bool named = false;
  std::uint32_t address = 0;
  if (t.size() > 1) {
    std::string_view target = t[1];
    // The first "=" splits the token: "p=0x5002FE" calls 0x5002FE and defines p.
    const std::size_t eq = target.find('=');
    if (eq != std::string_view::npos) {
      named = true;
      name = target.substr(0, eq);
      target = target.substr(eq + 1);
    }
    const auto value = evaluate(state, target);
    if (!value) return false;
    address = *value;
  }
  std::uint32_t convention = 0;
  if (t.size() > 2) {
    // The first letter alone decides, and split never yields an empty token; the codes are those
    // that PnOracleBackend's call expects.
    switch (t[2][0]) {
      case 'c': convention = 0; break;
      case 't': convention = 1; break;
      case 's': convention = 2; break;
      default: return state.fail("the convention is c, t or s, not " + std::string(t[2]));
    }
  }
  std::vector<std::uint32_t> words;
  for (std::size_t i = 3; i < t.size(); ++i) {
    const auto value = evaluate(state, t[i]);
    if (!value) return false;
    words.push_back(*value);
  }
  if (t.size() < 3 || words.size() > kMaxCallArgs) return state.fail(kUsage);
  const std::uint32_t result = state.backend.call(state.backend.context, address, convention, words.data(),
                                                  static_cast<std::uint32_t>(words.size()));
  // Without a name the result is dropped; with one, a refused define fails the line although the
  // call has already run.
  return !named || state.define(name, result);
}

bool let(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t value = 0;
  if (!args.value(2, value)) return false;
  if (!args.count_is(3)) return args.usage("usage: let NAME EXPR");
  return state.define(t[1], value);
}

void emit_val(ScriptState& state, std::string_view label, std::uint32_t value) {
  state.emit("val " + std::string(label) + " " + h8(value) + "\n");
}

bool val(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t value = 0;
  if (!args.value(2, value)) return false;
  if (!args.count_is(3)) return args.usage("usage: val LABEL EXPR");
  emit_val(state, t[1], value);
  return true;
}

// Prints the chosen bits in place: 0x1234 with mask 0xFF gives 00000034, so bits that vary can be
// left out.
bool maskval(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t value = 0, mask = 0;
  if (!args.value(2, value) || !args.value(3, mask)) return false;
  if (!args.count_is(4)) return args.usage("usage: maskval LABEL EXPR MASK");
  emit_val(state, t[1], value & mask);
  return true;
}

// Prints whether the two values match, not the values, so addresses that change from run to run
// can still be compared.
bool same(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t a = 0, b = 0;
  if (!args.value(2, a) || !args.value(3, b)) return false;
  if (!args.count_is(4)) return args.usage("usage: same LABEL EXPR EXPR");
  state.emit("same " + std::string(t[1]) + (a == b ? " 1\n" : " 0\n"));
  return true;
}

// "0,3,10": word indices 0 to 10; nothing for a bad list.
std::optional<std::vector<bool>> pointer_words(std::string_view list) {
  std::vector<bool> pointers(kRecordWords, false);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                      : comma - start);
    const auto index = parse_number(item);
    // An empty item, as in "0,,3" or after a final comma, is not a number and rejects the list; so
    // does 11, one past the last index. Repeated indices do no harm.
    if (!index || *index >= kRecordWords) return std::nullopt;
    pointers[*index] = true;
    if (comma == std::string_view::npos) return pointers;
    start = comma + 1;
  }
}

bool rec(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0;
  if (!args.value(2, address)) return false;
  if (!args.count_is(3) && !args.count_is(4)) return args.usage("usage: rec LABEL ADDR [WORD,...]");
  std::vector<bool> pointers(kRecordWords, false);
  if (t.size() == 4) {
    const auto list = pointer_words(t[3]);
    if (!list) return state.fail("bad word list " + std::string(t[3]));
    pointers = *list;
  }
  std::string line = "rec " + std::string(t[1]);
  for (std::size_t i = 0; i < kRecordWords; ++i) {
    const std::uint32_t word = state.read_word(address + static_cast<std::uint32_t>(4 * i));
    line += " ";
    // Marked words print as P or 0, so the line tells whether a pointer is set without depending
    // on its address. Unmarked words print in full.
    line += pointers[i] ? (word != 0 ? "P" : "0") : h8(word);
  }
  state.emit(line + "\n");
  return true;
}

bool mem(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t address = 0, size = 0;
  if (!args.value(2, address) || !args.value(3, size)) return false;
  if (!args.count_is(4)) return args.usage("usage: mem LABEL ADDR SIZE");
  const std::string head = "mem " + std::string(t[1]) + " ";
  // Counts the text before building it: label "a" and size 16 need 6 + 32 + 1 = 39 characters. The
  // 64-bit sum cannot wrap for a 32-bit size, and an oversized dump is not an error.
  if (!state.fits(head.size() + 2 * std::uint64_t{size} + 1)) return true;  // dropped whole
  std::string line = head;
  line.reserve(head.size() + 2 * std::size_t{size} + 1);
  std::vector<std::uint8_t> chunk;
  for (std::uint64_t done = 0; done < size;) {
    const std::uint64_t n = std::min(kChunk, size - done);
    chunk.resize(n);
    state.read_bytes(address + done, chunk.data(), n);
    for (std::uint8_t b : chunk) append_h2(line, b);
    done += n;
  }
  state.emit(line + "\n");
  return true;
}

bool surf(ScriptState& state, const Tokens& t) {
  Args args(state, t);
  std::uint32_t surface = 0;
  if (!args.value(2, surface)) return false;
  if (!args.count_is(3)) return args.usage("usage: surf LABEL SURFACE");
  std::string line = "surf " + std::string(t[1]);
  if (surface == 0) {
    state.emit(line + " none\n");
    return true;
  }
  std::uint32_t width = 0, height = 0, bpp = 0;
  // The test for null comes first, so a backend with no surface operation reports "unreadable" and
  // the script goes on.
  const bool read = state.backend.surface != nullptr &&
                    state.backend.surface(state.backend.context, surface, &width, &height, &bpp,
                                          state.surface_buffer(), static_cast<std::uint32_t>(kSurfaceCapacity));
  if (!read) {
    state.emit(line + " unreadable\n");
    return true;
  }
  // The backend was given only kSurfaceCapacity bytes to fill, so no more than that is printed
  // however large the surface claims to be.
  const std::uint64_t count = std::min<std::uint64_t>(std::uint64_t{width} * height * bpp, kSurfaceCapacity);
  char head[32];
  // The masks fix the field widths, so the head is 14 characters and fits: 640 by 480 at 2 bytes
  // per pixel prints " 0280x01e0x02 ".
  std::snprintf(head, sizeof head, " %04xx%04xx%02x ", width & 0xFFFF, height & 0xFFFF, bpp & 0xFF);
  line += head;
  if (!state.fits(line.size() + 2 * count + 1)) return true;
  line.reserve(line.size() + 2 * count + 1);
  for (std::uint64_t i = 0; i < count; ++i) append_h2(line, state.surface_buffer()[i]);
  state.emit(line + "\n");
  return true;
}

bool tick(ScriptState& state, const Tokens&) {
  if (state.backend.tick == nullptr) return state.fail("this backend has no timer tick");
  state.backend.tick(state.backend.context);
  return true;
}

bool flush(ScriptState& state, const Tokens&) {
  if (state.write_output()) return true;
  return state.fail("cannot write the output file " + state.output_path());
}

// Rejoins the tokens with single spaces, so runs of blanks collapse and text from "#" on is gone;
// with no arguments it writes an empty line.
bool echo(ScriptState& state, const Tokens& t) {
  std::string line;
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (i > 1) line += " ";
    line += t[i];
  }
  state.emit(line + "\n");
  return true;
}

struct Command {
  std::string_view name;
  bool (*run)(ScriptState&, const Tokens&);
};

// The set commands differ only in byte width, which their lambdas supply; these capture nothing
// and so convert to plain function pointers.
constexpr Command kCommands[] = {
    {"set32", [](ScriptState& s, const Tokens& t) { return set_command(s, t, 4); }},
    {"set16", [](ScriptState& s, const Tokens& t) { return set_command(s, t, 2); }},
    {"set8", [](ScriptState& s, const Tokens& t) { return set_command(s, t, 1); }},
    {"or32", or32},
    {"alloc", alloc},
    {"bytes", bytes},
    {"fill", fill},
    {"pattern", pattern},
    {"call", call},
    {"let", let},
    {"val", val},
    {"maskval", maskval},
    {"same", same},
    {"rec", rec},
    {"mem", mem},
    {"surf", surf},
    {"tick", tick},
    {"flush", flush},
    {"echo", echo},
};

}  // namespace

// tokens must hold at least one entry; run_lines skips blank lines before coming here.
bool run_command(ScriptState& state, const Tokens& tokens) {
  for (const Command& command : kCommands) {
    if (tokens[0] == command.name) {
      if (command.run(state, tokens)) return true;
      // Gives the caller a message to print even when the command returned false without setting
      // one.
      if (state.error().empty()) state.fail("the command failed");
      return false;
    }
  }
  return state.fail("unknown command " + std::string(tokens[0]));
}

}  // namespace plankrun::spike::oracle
