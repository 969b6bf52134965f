/*
 * Turns environment text into the session's settings. read_session_settings asks for each variable
 * in turn, and the list variables go through each_item, which moves a ListReader over the text and
 * lets a small lambda take one item apart. An item is stored only after its inner separators were
 * found, so a malformed item ends the list but keeps those before it.
 */
#include "kitdll/session/session_settings.h"

#include <cctype>
#include <cstdlib>

namespace plankrun::kitdll {

namespace {

// Reads the list's items one after the other from a cursor over the text.
class ListReader {
 public:
  // Keeps a pointer into the string, which must outlive the reader unchanged.
  explicit ListReader(const std::string& text) : at_(text.c_str()) {}

  bool done() const { return *at_ == '\0'; }

  // Whether a hexadecimal number starts here.
  bool at_hex_digit() const { return std::isxdigit(static_cast<unsigned char>(*at_)) != 0; }

  // Without digits strtoul sets `end` back to the start, so the result is 0 and the cursor stays
  // put; the separator check that follows decides whether the list goes on.
  std::uint32_t number(int base) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(at_, &end, base);
    at_ = end;
    return static_cast<std::uint32_t>(value);
  }

  // Steps over the separator; false (the list ends) when another character is there.
  bool separator(char expected) {
    if (*at_ != expected) return false;
    ++at_;
    return true;
  }

 private:
  const char* at_;
};

// Runs `item` for each item of the list; `item` returns false when its own
// separators were missing.
template <typename Item>
void each_item(const std::string& text, Item item) {
  if (text.empty()) return;
  ListReader reader(text);
  while (!reader.done()) {
    if (!item(reader)) return;
    // A trailing comma is harmless: it is stepped over and done() then ends the loop.
    if (!reader.separator(',')) return;
  }
}

}  // namespace

std::uint32_t session_number(const Environment& environment, const char* name, std::uint32_t fallback) {
  const std::optional<std::string> value = environment(name);
  if (!given(value)) return fallback;
  // Text that does not start with a number gives 0 here, not the fallback.
  return static_cast<std::uint32_t>(std::strtoul(value->c_str(), nullptr, 10));
}

std::vector<SessionPoke> parse_pokes(const std::string& text) {
  std::vector<SessionPoke> pokes;
  each_item(text, [&](ListReader& reader) {
    SessionPoke poke;
    poke.poll = reader.number(10);
    if (!reader.separator(':')) return false;
    poke.address = reader.number(16);
    if (!reader.separator('=')) return false;
    // Base 0 lets the prefix choose the notation: "120:6A43E4=0x10" pokes 16 at poll 120, and
    // "=010" would mean 8.
    poke.value = reader.number(0);
    pokes.push_back(poke);
    return true;
  });
  return pokes;
}

std::vector<SessionKey> parse_keys(const std::string& text) {
  std::vector<SessionKey> keys;
  each_item(text, [&](ListReader& reader) {
    SessionKey key;
    key.poll = reader.number(10);
    if (!reader.separator(':')) return false;
    key.key = reader.number(16);
    if (!reader.separator(':')) return false;
    // The poll and the hold time are decimal but the key is hexadecimal: "100:1C:3" is key 28,
    // pressed at poll 100 for 3 polls.
    key.held_polls = reader.number(10);
    keys.push_back(key);
    return true;
  });
  return keys;
}

std::vector<SessionMask> parse_masks(const std::string& text) {
  std::vector<SessionMask> masks;
  each_item(text, [&](ListReader& reader) {
    SessionMask mask;
    mask.address = reader.number(16);
    if (!reader.separator(':')) return false;
    // The size is hexadecimal too, so "524000:100" masks 256 bytes.
    mask.bytes = reader.number(16);
    masks.push_back(mask);
    return true;
  });
  return masks;
}

std::vector<std::uint32_t> parse_watch_words(const std::string& text) {
  std::vector<std::uint32_t> words;
  each_item(text, [&](ListReader& reader) {
    // Without this check an empty item would be read as 0 and add a watch on address 0.
    if (!reader.at_hex_digit()) return false;
    words.push_back(reader.number(16));
    return true;
  });
  return words;
}

void parse_dumps(const std::string& text, std::uint32_t (&dump)[2]) {
  std::size_t count = 0;
  each_item(text, [&](ListReader& reader) {
    // A third number ends the list before it could be written past the array. Slots that get no
    // number keep the caller's value.
    if (count == 2) return false;
    dump[count++] = reader.number(10);
    return true;
  });
}

SessionSettings read_session_settings(const Environment& environment) {
  SessionSettings settings;
  settings.skip_movies = session_number(environment, "PLANKRUN_SESSION_SKIP_MOVIES", 0) != 0;
  settings.pokes = parse_pokes(environment("PN_POKE_AT_POLL").value_or(""));
  settings.trace_count = session_number(environment, "PLANKRUN_SESSION_TRACE", 0);
  // Skipping movies and pokes work without a trace, so they are read before this return; keys,
  // masks, dumps and the log folder are ignored without one.
  if (settings.trace_count == 0) return settings;
  settings.every = session_number(environment, "PLANKRUN_SESSION_EVERY", 2);
  // session_on_delivery divides by `every`, so it must not be 0.
  if (settings.every == 0) settings.every = 1;
  settings.normalise = session_number(environment, "PLANKRUN_SESSION_NORM", 1) != 0;
  parse_dumps(environment("PLANKRUN_SESSION_DUMP").value_or(""), settings.dump);
  settings.keys = parse_keys(environment("PLANKRUN_SESSION_KEYS").value_or(""));
  settings.masks = parse_masks(environment("PLANKRUN_SESSION_MASK").value_or(""));
  settings.log_dir = environment("PLANKRUN_LOG_DIR").value_or("");
  return settings;
}

}  // namespace plankrun::kitdll
