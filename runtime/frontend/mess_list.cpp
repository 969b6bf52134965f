// The message list (add, find, delete, the per-frame step update), the
// settings of the message font and the font's loading and statics.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/mess.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

// Bounds the read of a font name from guest memory; it is wider than the 32-byte name field, so
// load_font cuts the name itself.
constexpr std::uint64_t kNameLimit = 256;

// Retail assertion and log texts.
constexpr std::uint32_t kAssertSortMode = 0x535010;
constexpr std::uint32_t kAssertDeleteNone = 0x535040;
constexpr std::uint32_t kAssertLoadedTwice = 0x535084;
constexpr std::uint32_t kAssertNotLoaded = 0x5350C0;
constexpr std::uint32_t kRetiredNotice = 0x5350D4;
constexpr std::uint32_t kFontDestroy = 0x4734A0;  // Mess_FontDestroy, put on the exit list

}  // namespace

void Mess::set_sort_mode(std::uint32_t mode) {
  // The mode is stored before it is checked, so a value above 1 is already in place when the
  // assertion is raised.
  set_half_at(bridge.memory, mess::kSortMode, mode);
  if (mode > 1) bridge.services.assert_failed(kAssertSortMode);
}

void Mess::set_text_justify(std::uint32_t code) {
  std::uint32_t align = 0;
  // Only the low byte selects, so 0x102 means right. Centre and left swap numbers between the
  // caller's code and the font's alignment word, and an unknown code returns before the write.
  switch (code & 0xFF) {
    case 0: align = 1; break;  // centre
    case 1: align = 0; break;  // left
    case 2: align = 2; break;  // right
    default: return;
  }
  set_word_at(bridge.memory, mess::kFont + font::kHAlign, align);
}

void Mess::set_scale(std::int32_t size) {
  // The font keeps its scale at 16 times the message size: the normal 256 is stored as 4096, and
  // get_scale divides it back to 256.
  set_word_at(bridge.memory, mess::kFont + font::kScale, static_cast<std::uint32_t>(size) * 16);
}

std::int32_t Mess::get_scale() { return int_at(bridge.memory, mess::kFont + font::kScale) / 16; }

void Mess::set_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t /*unread*/) {
  fonts->set_rgb(mess::kFont, red & 0xFF, green & 0xFF, blue & 0xFF);
}

void Mess::draw_text(std::int32_t x, std::int32_t y, std::uint32_t text, std::uint32_t /*unread*/) { fonts->draw(mess::kFont, x, y, text, 0); }

std::int32_t Mess::text_width(std::uint32_t text) { return fonts->text_width(mess::kFont, text); }

// Only the two links and the head are written here; the other fields hold whatever the heap
// returned until add_message fills them.
std::uint32_t Mess::alloc_node() {
  auto& memory = bridge.memory;
  bridge.services.note("alloc", {mess::kNodeSize, 0, 1, 0}, "");
  const std::uint32_t node = bridge.services.value("alloc", 0);
  if (node == 0) return 0;  // exhausted heap: the list is left as it was
  const std::uint32_t head = word_at(memory, mess::kHead);
  set_word_at(memory, node + mess::kPrev, 0);
  set_word_at(memory, node + mess::kNext, head);
  set_word_at(memory, mess::kHead, node);
  // The old head needs its back link, because delete_message unlinks through both neighbours
  // without walking the list.
  if (head != 0) set_word_at(memory, head + mess::kPrev, node);
  return node;
}

// The node keeps the addresses of the text and the step records, not copies, so both must stay in
// place while the message is listed. Only the low byte of stacked and the low halves of x and y
// are kept.
std::uint32_t Mess::add_message(std::uint32_t text, std::uint32_t steps, std::uint32_t stacked, std::uint32_t x,
                                std::uint32_t y) {
  auto& memory = bridge.memory;
  const std::uint32_t node = alloc_node();
  if (node == 0) return 0;
  set_word_at(memory, node + mess::kText, text);
  set_half_at(memory, node + mess::kStepTimer, 0);
  set_half_at(memory, node + mess::kAge, 0);
  set_word_at(memory, node + mess::kStep, steps);
  set_byte_at(memory, node + mess::kStacked, stacked & 0xFF);
  set_half_at(memory, node + mess::kX, x & 0xFFFF);
  set_half_at(memory, node + mess::kY, y & 0xFFFF);
  return node;
}

void Mess::delete_message(std::uint32_t node) {
  auto& memory = bridge.memory;
  if (node == 0) {
    bridge.services.assert_failed(kAssertDeleteNone);
    return;
  }
  // Both links are read before the node is freed. Deleting A from A, B, C clears B's back link and
  // moves the head to B.
  const std::uint32_t next = word_at(memory, node + mess::kNext);
  const std::uint32_t prev = word_at(memory, node + mess::kPrev);
  if (next != 0) set_word_at(memory, next + mess::kPrev, prev);
  if (prev != 0) set_word_at(memory, prev + mess::kNext, next);
  if (word_at(memory, mess::kHead) == node) set_word_at(memory, mess::kHead, next);
  bridge.services.note("mem_delete", {node}, "");
}

void Mess::delete_all() {
  auto& memory = bridge.memory;
  for (std::uint32_t node = word_at(memory, mess::kHead); node != 0;) {
    // The link is read before the node goes back to the heap; no relinking is needed, as the head
    // is cleared at the end.
    const std::uint32_t next = word_at(memory, node + mess::kNext);
    bridge.services.note("mem_delete", {node}, "");
    node = next;
  }
  set_word_at(memory, mess::kHead, 0);
}

// Compares addresses without reading the node, so a deleted node can be asked about; if the heap
// has reused its address for a newer message, the answer is 1 again.
std::uint32_t Mess::exists(std::uint32_t node) {
  for (std::uint32_t at = word_at(bridge.memory, mess::kHead); at != 0; at = word_at(bridge.memory, at + mess::kNext)) {
    if (at == node) return 1;
  }
  return 0;
}

void Mess::delete_by_text(std::uint32_t text) {
  // The address is compared, not the characters; only the newest goes.
  for (std::uint32_t at = word_at(bridge.memory, mess::kHead); at != 0; at = word_at(bridge.memory, at + mess::kNext)) {
    if (word_at(bridge.memory, at + mess::kText) == text) {
      delete_message(at);
      // The loop cannot go on from here: its next step would read the link of the freed node.
      return;
    }
  }
}

void Mess::update() {
  auto& memory = bridge.memory;
  for (std::uint32_t node = word_at(memory, mess::kHead); node != 0;) {
    const std::uint32_t next = word_at(memory, node + mess::kNext);  // the node may be removed
    const std::uint32_t step = word_at(memory, node + mess::kStep);
    const std::uint32_t timer = half_at(memory, node + mess::kStepTimer);
    // The timer counts up to the duration before the step is left. With a duration of 2, two
    // updates raise it from 0 to 2 and the third moves on.
    if (timer < half_at(memory, step + mess::kDuration)) {
      set_half_at(memory, node + mess::kStepTimer, timer + 1);
    } else {
      const auto follow = static_cast<std::int8_t>(byte_at(memory, step + mess::kNextStep));
      // A held message stays on this step with its timer at the duration, and its age stops too.
      if (follow == mess::kHold) {
        node = next;
        continue;
      }
      if (follow == 0) {
        delete_message(node);
        node = next;
        continue;
      }
      set_half_at(memory, node + mess::kStepTimer, 0);
      // The follow value is a signed distance in step records: 1 is the next record and -1 the one
      // before, where the unsigned product 0xFFFFFFE0 wraps to 32 bytes back. This lets steps
      // loop.
      set_word_at(memory, node + mess::kStep, step + static_cast<std::uint32_t>(follow) * mess::kStepSize);
    }
    set_half_at(memory, node + mess::kAge, half_at(memory, node + mess::kAge) + 1);
    node = next;
  }
}

void Mess::load_font(std::uint32_t name, std::int32_t spacing, std::int32_t shadow) {
  auto& memory = bridge.memory;
  if (byte_at(memory, mess::kFontLoaded) != 0) bridge.services.assert_failed(kAssertLoadedTwice);
  std::string file = memory.cstring(name, kNameLimit);
  bridge.services.note("font_load", {name}, file);
  const std::uint32_t loaded = bridge.services.value("font_load", 0);
  // A failed load leaves the font, its name and the loaded flag as they were.
  if (loaded == 0) return;
  // Every field but the vtable and the padding: the message font shares the
  // loaded font's glyph records and images.
  memory.copy(mess::kFont + font::kHAlign, loaded + font::kHAlign, font::kShadow + 1 - font::kHAlign);
  memory.copy(mess::kFont + font::kShadowDx, loaded + font::kShadowDx, font::kGlyphMap + 256 - font::kShadowDx);
  // The name field ends at the loaded flag: a longer name is cut to fit.
  if (file.size() >= mess::kFontNameRoom) {
    std::fprintf(stderr, "kits: the message font name \"%s\" of %zu characters was cut to %u to fit its field\n",
                 file.c_str(), file.size(), mess::kFontNameRoom - 1);
    file.resize(mess::kFontNameRoom - 1);
  }
  bridge.set_string(mess::kFontName, file);
  const auto spacing_word = static_cast<std::uint32_t>(spacing);
  const auto shadow_word = static_cast<std::uint32_t>(shadow);
  // These follow the copies, which would otherwise put the loaded font's own values back. An
  // alignment set through set_text_justify before loading is likewise replaced by the copied one.
  set_word_at(memory, mess::kFont + font::kSpacing, spacing_word);
  set_word_at(memory, mess::kFont + font::kSpacing2, spacing_word);
  set_word_at(memory, mess::kFont + font::kShadowDx, shadow_word);
  set_word_at(memory, mess::kFont + font::kShadowDy, shadow_word);
  set_word_at(memory, mess::kFont + font::kVAlign, 1);  // centre
  set_byte_at(memory, mess::kFontLoaded, 1);
}

void Mess::unload_font() {
  auto& memory = bridge.memory;
  if (byte_at(memory, mess::kFontLoaded) == 0) bridge.services.assert_failed(kAssertNotLoaded);
  // The font is released under the name load_font stored. Only the flag is cleared afterwards; the
  // font fields and the name keep their contents.
  bridge.services.note("font_unload", {mess::kFontName}, memory.cstring(mess::kFontName, kNameLimit));
  set_byte_at(memory, mess::kFontLoaded, 0);
}

void Mess::deprecated_notice() { bridge.log_line(kRetiredNotice); }

// The font is constructed before its destruction is registered, so the exit list never holds an
// entry for an unconstructed font.
void Mess::statics_init() {
  mess_font_construct();
  mess_font_atexit();
}

void Mess::mess_font_construct() { bridge.services.note("font_construct", {mess::kFont}, ""); }

void Mess::mess_font_atexit() { bridge.services.note("atexit", {kFontDestroy}, ""); }

void Mess::mess_font_destroy() { bridge.services.note("font_destroy", {mess::kFont}, ""); }

}  // namespace plankrun::runtime::frontend
