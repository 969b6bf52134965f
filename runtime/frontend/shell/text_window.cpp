// The shell's scrolling text windows: construction into the window list with
// the default colours, the rectangle, lines set by index, pushed at the
// bottom or inserted at the top, their colours, destruction, and the
// backgrounds of all windows queued for the frame. A window of fewer than
// one line has no arrays and its line operations do nothing; an index or a
// colour outside its range is reported and writes nothing.
#include "runtime/frontend/shell/text_window.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "runtime/core/guest_words.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/shell/shell_helpers.h"
#include "runtime/renderkit/display_buffer_record.h"

namespace plankrun::runtime::frontend {

namespace {

using namespace textwin;
namespace display = renderkit::display;

// Keeps each text window as a record in guest memory, linked both ways into a list from one head
// word. Construction fills the colours and rectangle, links the record in, then allocates and
// clears one array of text addresses and one of flag bytes. Setting a line checks its index first,
// while pushing and inserting shift the arrays; both end in the same line write. Drawing walks the
// list and chains each record's own quad into the current display buffer's table, so a record must
// stay in place while it is linked.
constexpr std::uint32_t kBaseVtable = 0x5184B4;
constexpr std::uint8_t kFlatQuadCode = 0x28;
constexpr std::uint32_t kLineAssert = 0x540BF4, kColourAssert = 0x540C20;
constexpr std::uint32_t kAllocLoadedBuffer = 0x46F490, kMemDelete = 0x46F4D0;
constexpr std::uint32_t kCurrentView = 0x563A38;
constexpr std::uint32_t kDepthScale = 0x5189FC;  // f32 retail constant
// The bit pattern of the float -1.0, stored as a plain word.
constexpr std::uint32_t kMinusOne = 0xBF800000;

// Background, then red, green and blue of colours 0 to 3.
constexpr std::uint32_t kDefaultColours[15] = {50, 50, 50, 70, 70, 0, 255, 255, 255, 0, 255, 0, 0, 0, 0};

// The lines and their two arrays of a window with at least one line.
struct Lines {
  // Signed, because a window too low for its margin gets a count of zero or less.
  std::int32_t count;
  std::uint32_t texts, flags;
};

Lines lines_of(const core::GuestWords& g, std::uint32_t window) {
  return {static_cast<std::int32_t>(g.u32(window + kLines)), g.u32(window + kTexts), g.u32(window + kFlags)};
}

// The address tests also cover a failed allocation: the count is then positive but an array
// address is 0.
bool has_lines(const Lines& lines) { return lines.count > 0 && lines.texts != 0 && lines.flags != 0; }

}  // namespace

// Returns false without a report when the index is in range but an array is absent. With a count
// of 0 or less every index is reported, even 0.
bool textwin::line_in_range(flat_memory::RetailMemory& memory, RetailServices& services, std::uint32_t window,
                            std::int32_t line) {
  const Lines lines = lines_of(core::GuestWords(memory), window);
  if (line < 0 || line >= lines.count) {
    services.assert_failed(kLineAssert);
    return false;
  }
  return has_lines(lines);
}

void ShellHelpers::textwin_set_colors(std::uint32_t window, const std::uint32_t (&values)[15]) {
  core::GuestWords g(screen.memory);
  for (std::uint32_t c = 0; c < 3; ++c) g.set_u8(window + kBackground + c, static_cast<std::uint8_t>(values[c]));
  // Input comes as one triple per colour but is stored by component, four reds, four greens, four
  // blues. Colour 1 takes values 6, 7 and 8, which are 255, 255, 255 in the defaults.
  for (std::uint32_t k = 0; k < 4; ++k) {
    g.set_u8(window + kReds + k, static_cast<std::uint8_t>(values[3 + 3 * k]));
    g.set_u8(window + kGreens + k, static_cast<std::uint8_t>(values[4 + 3 * k]));
    g.set_u8(window + kBlues + k, static_cast<std::uint8_t>(values[5 + 3 * k]));
  }
}

// 0x4BA7A0 TextWin_Construct
std::uint32_t ShellHelpers::textwin_construct(std::uint32_t window, std::uint32_t owner, std::uint32_t x,
                                              std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  core::GuestWords g(screen.memory);
  g.set_u32(window, kVtable);
  g.set_u8(window + kCode, kFlatQuadCode);
  textwin_set_colors(window, kDefaultColours);
  textwin_set_rect(window, x, y, width, height);
  // Eight units are taken off the height and each line takes eight: 100 gives 92 / 8 = 11 lines,
  // 15 gives 0, and 0 gives -1. The signed cast keeps small heights from becoming huge counts.
  const std::int32_t count = (static_cast<std::int32_t>(height) - 8) / 8;
  g.set_u32(window + kLines, static_cast<std::uint32_t>(count));
  const std::uint32_t first = g.u32(kListHead);
  g.set_u32(window + kNext, first);
  // The new window becomes the head, and a previous link of 0 marks that place.
  g.set_u32(window + kPrevious, 0);
  g.set_u32(kListHead, window);
  if (first != 0) g.set_u32(first + kPrevious, window);
  std::uint32_t texts = 0, flags = 0;
  if (count > 0) {
    const auto n = static_cast<std::uint32_t>(count);
    // Four bytes per text address and one per flags byte, so 11 lines take 44 and 11 bytes.
    texts = screen.engine_value(kAllocLoadedBuffer, {4 * n, 0, 1, 0});
    flags = screen.engine_value(kAllocLoadedBuffer, {n, 0, 1, 0});
  }
  g.set_u32(window + kTexts, texts);
  g.set_u32(window + kFlags, flags);
  // Must follow the stores of the count and both arrays, which it reads back from the record.
  // Without it the first line writes would keep stray colour bits, as they change only the mark.
  textwin_clear(window);
  g.set_u32(window + kOwner, owner);
  return window;
}

// 0x4BA8C0 TextWin_Destruct: the texts themselves stay their callers'.
void ShellHelpers::textwin_destruct(std::uint32_t window) {
  core::GuestWords g(screen.memory);
  g.set_u32(window, kVtable);
  // Both links are read before either neighbour is changed. Removing the head makes its successor
  // the new head, or 0 when it was the last window.
  const std::uint32_t next = g.u32(window + kNext), previous = g.u32(window + kPrevious);
  if (next != 0) g.set_u32(next + kPrevious, previous);
  if (previous != 0) g.set_u32(previous + kNext, next);
  if (g.u32(kListHead) == window) g.set_u32(kListHead, next);
  // A window without lines holds 0 here and has nothing to release.
  for (std::uint32_t array : {g.u32(window + kTexts), g.u32(window + kFlags)}) {
    if (array != 0) screen.engine(kMemDelete, {array});
  }
  g.set_u32(window, kBaseVtable);
}

// 0x4BA8A0 TextWin_Delete
std::uint32_t ShellHelpers::textwin_delete(std::uint32_t window, std::uint32_t flags) {
  textwin_destruct(window);
  // Bit 0 asks for the record's memory to be released too. It comes last because destruction still
  // reads and writes the record; the returned address is then only a value.
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

// 0x4BA940 TextWin_SetRect: the line count stays.
void ShellHelpers::textwin_set_rect(std::uint32_t window, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                                    std::uint32_t height) {
  core::GuestWords g(screen.memory);
  g.set_u32(window + kX, x);
  g.set_u32(window + kY, y);
  g.set_u32(window + kWidth, width);
  g.set_u32(window + kHeight, height);
  // The rectangle is stored as given, and only the corners go through the menu conversion, cut to
  // 16 bits. They run left to right along y, then along y + height, the order the quad's four
  // vertex slots are filled in.
  const std::uint32_t corners[4][2] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    g.set_u16(window + kCorners + 4 * i, static_cast<std::uint16_t>(menu_x(corners[i][0])));
    g.set_u16(window + kCorners + 2 + 4 * i, static_cast<std::uint16_t>(menu_y(corners[i][1])));
  }
}

// 0x4BAAC0 TextWin_SetOwner
void ShellHelpers::textwin_set_owner(std::uint32_t window, std::uint32_t owner) {
  core::GuestWords(screen.memory).set_u32(window + kOwner, owner);
}

// 0x4BAAD0 TextWin_Clear
void ShellHelpers::textwin_clear(std::uint32_t window) {
  const Lines lines = lines_of(core::GuestWords(screen.memory), window);
  // The two writes below need real arrays and a positive count. Clearing also returns every line
  // to colour 0, unmarked.
  if (!has_lines(lines)) return;
  const auto n = static_cast<std::size_t>(lines.count);
  screen.memory.write(lines.texts, std::vector<std::uint8_t>(4 * n, 0));
  screen.memory.write(lines.flags, std::vector<std::uint8_t>(n, 0));
}

// Checks nothing itself: callers must have made sure that the arrays exist and the index is in
// range. The colour belongs to the slot and survives a new text, so flags 0x06 become 0x02 when
// the line is set unmarked.
void ShellHelpers::textwin_put_line(std::uint32_t window, std::int32_t line, std::uint32_t text, bool marked) {
  core::GuestWords g(screen.memory);
  const Lines lines = lines_of(g, window);
  const std::uint32_t flags = lines.flags + static_cast<std::uint32_t>(line);
  g.set_u32(lines.texts + 4 * static_cast<std::uint32_t>(line), text);
  g.set_u8(flags, static_cast<std::uint8_t>(marked ? g.u8(flags) | kMarked : g.u8(flags) & ~kMarked));
}

// 0x4BAB00 TextWin_SetLine, 0x4BAC00 TextWin_SetLineMarked
void ShellHelpers::textwin_set_line(std::uint32_t window, std::int32_t line, std::uint32_t text) {
  if (textwin::line_in_range(screen.memory, screen.services, window, line)) textwin_put_line(window, line, text, false);
}

void ShellHelpers::textwin_set_line_marked(std::uint32_t window, std::int32_t line, std::uint32_t text) {
  if (textwin::line_in_range(screen.memory, screen.services, window, line)) textwin_put_line(window, line, text, true);
}

// With lines A, B, C, pushing D leaves B, C, D and inserting D leaves D, A, B. The address that
// falls out is dropped, not released.
void ShellHelpers::textwin_scroll(std::uint32_t window, std::uint32_t text, bool marked, bool push) {
  core::GuestWords g(screen.memory);
  const Lines lines = lines_of(g, window);
  if (!has_lines(lines)) return;
  const auto n = static_cast<std::uint32_t>(lines.count);
  const auto move = [&](std::uint32_t from, std::uint32_t to) {
    g.set_u32(lines.texts + 4 * to, g.u32(lines.texts + 4 * from));
    g.set_u8(lines.flags + to, g.u8(lines.flags + from));
  };
  if (push) {
    // Copies upwards in index order, so each line is read before it is overwritten; the insert
    // loop runs the other way for the same reason.
    for (std::uint32_t i = 1; i < n; ++i) move(i, i - 1);
  } else {
    // The index is unsigned, so the loop must stop at 1. A single line needs no move and is simply
    // replaced.
    for (std::uint32_t i = n - 1; i >= 1; --i) move(i - 1, i);
  }
  // The freed slot still has its old flags, so the new line takes the colour of the former last
  // line on a push, or of the former first line on an insert.
  textwin_put_line(window, static_cast<std::int32_t>(push ? n - 1 : 0), text, marked);
}

// 0x4BAB70 TextWin_PushLine, 0x4BAC70 TextWin_PushLineMarked
void ShellHelpers::textwin_push_line(std::uint32_t window, std::uint32_t text) { textwin_scroll(window, text, false, true); }
void ShellHelpers::textwin_push_line_marked(std::uint32_t window, std::uint32_t text) {
  textwin_scroll(window, text, true, true);
}

// 0x4BABC0 TextWin_InsertLine, 0x4BACC0 TextWin_InsertLineMarked
void ShellHelpers::textwin_insert_line(std::uint32_t window, std::uint32_t text) {
  textwin_scroll(window, text, false, false);
}
void ShellHelpers::textwin_insert_line_marked(std::uint32_t window, std::uint32_t text) {
  textwin_scroll(window, text, true, false);
}

// 0x4BADD0 TextWin_Last
std::uint32_t ShellHelpers::textwin_last() { return 0; }

// 0x4BADF0 TextWin_DrawAll: every window's background at the table's second
// entry, the head window's first, so the last window ends first in the chain.
void ShellHelpers::textwin_draw_all() {
  core::GuestWords g(screen.memory);
  const std::uint32_t buffer = g.u32(display::kCurrent);
  for (std::uint32_t window = g.u32(kListHead); window != 0; window = g.u32(window + kNext)) {
    const std::uint32_t start = g.u32(buffer + display::kTableStart);
    // The quad's last word gets -1.0 when the table starts at its allocation, and otherwise the
    // scale times a 16-bit value from the current view.
    if (start == g.u32(buffer + display::kTableAllocation)) {
      g.set_u32(window + kQuad + 24, kMinusOne);
    } else {
      const float depth = std::bit_cast<float>(g.u32(kDepthScale)) *
                          static_cast<float>(g.u16(g.u32(kCurrentView) + 8));
      g.set_u32(window + kQuad + 24, std::bit_cast<std::uint32_t>(depth));
    }
    const std::uint32_t entry = start + 8;
    // The quad must take over the old chain before the entry points at it; swapped, the quad would
    // link to itself. For windows A then B, the entry ends as B, A, then whatever was there
    // before.
    g.set_u32(window + kQuad, g.u32(entry));
    g.set_u32(entry, window + kQuad);
  }
}

// 0x4BAD00 TextWindow_SetLineColour: only the colour bits change.
void WindowBase::textwin_set_line_colour(std::uint32_t window, std::int32_t line, std::uint32_t colour) {
  // The line is tested before the colour, so a call with both wrong reports only the line.
  if (!textwin::line_in_range(bridge.memory, bridge.services, window, line)) return;
  if (colour > 3) {
    bridge.services.assert_failed(kColourAssert);
    return;
  }
  core::GuestWords g(bridge.memory);
  const std::uint32_t flags = g.u32(window + kFlags) + static_cast<std::uint32_t>(line);
  // The mask keeps the mark and the upper bits: flags 0x05 with colour 2 become 0x06.
  g.set_u8(flags, static_cast<std::uint8_t>(colour | (g.u8(flags) & 0xFC)));
}

}  // namespace plankrun::runtime::frontend
