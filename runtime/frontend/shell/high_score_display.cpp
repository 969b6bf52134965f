// The level's high-score table while the initials of a new entry are typed:
// the title with the level's name and the eight entries sliding in from both
// sides, the new entry in gold with a blinking mark under the initial being
// edited, that initial growing briefly each time it changes, and the scores
// drawn digit by digit at a fixed pitch.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;

constexpr std::uint32_t kBannerStyle = 0x4DC0C0;  // NetMenu_BannerStyle
// A table is eight entries of eight bytes, 64 in all, so entry 3 of table 2 lies at kTables + 128
// + 24. An entry holds three initials, a slot byte at 3 and the score word at 4.
constexpr std::uint32_t kTables = 0x569EBC, kTableSize = 64, kEntrySize = 8, kEntries = 8, kParkTable = 13;
constexpr std::uint32_t kRank = 0x52BF34, kCursor = 0x561BF4, kPulse = 0x56BB3C, kGameTime = 0x56A8D4;
constexpr std::uint32_t kSlideOffsets = 0x561918, kSlideX = 0x561710, kSlideStep = 30;
constexpr std::int32_t kOffsetRest = 180, kXRest = 412;
constexpr std::uint32_t kLine = 0x5618D8, kLineSize = 256;
constexpr std::uint32_t kLevelNames = 0x53C1F8;
constexpr std::uint32_t kCharacterNames = 0x53A3F8, kCharacterRecordSize = 368;
constexpr std::uint32_t kTitleFormat = 0x52E5BC, kNameFormat = 0x5256DC, kCursorFormat = 0x52C740;
// Offsets from the sliding left position, not screen columns: once the slide rests at 180 the
// initials stand at 88, 114 and 140.
constexpr std::int32_t kInitialX[] = {-92, -66, -40};
constexpr std::int32_t kFirstRow = 59, kRowPitch = 19, kDigitPitch = 18;

}  // namespace

// Each call draws the table and also moves its animation on. The slide positions and the pulse
// live in guest memory and advance here, so calling it twice in a frame would double their speed.
void FrontScreens::display_high_scores() {
  auto& memory = screen.memory;
  mess_scale(256);
  const std::uint32_t table = global_byte(memory, shell::kCustomPark) != 0 ? kParkTable
                                                                            : global_word(memory, shell::kLevel);
  write_fitted(kLine,
               retail_format(memory.cstring(str(kTitleFormat), 64),
                             {memory.cstring(kLevelNames + shell::kLevelRecordSize * table, 64)}, {}),
               kLineSize);
  mess_rgb(182, 132, 36);
  mess_text(256, 40, kLine);
  mess_rgb(122, 122, 122);
  const std::uint32_t rank = global_word(memory, kRank);
  const std::uint32_t cursor = global_word(memory, kCursor);
  for (std::uint32_t e = 0; e < kEntries; ++e) {
    const std::int32_t y = kFirstRow + kRowPitch * static_cast<std::int32_t>(e);
    const std::uint32_t entry = kTables + kTableSize * table + kEntrySize * e;
    const std::uint32_t offset_at = kSlideOffsets + 4 * e, x_at = kSlideX + 4 * e;
    // The left part moves right by 30 a call and the stored value is clamped too, so 170 becomes
    // 200 and is held at 180. The score side mirrors this, falling towards 412.
    std::int32_t offset = global_int(memory, offset_at) + static_cast<std::int32_t>(kSlideStep);
    if (offset > kOffsetRest) offset = kOffsetRest;
    set_global_word(memory, offset_at, static_cast<std::uint32_t>(offset));
    std::int32_t x = global_int(memory, x_at) - static_cast<std::int32_t>(kSlideStep);
    if (x < kXRest) x = kXRest;
    set_global_word(memory, x_at, static_cast<std::uint32_t>(x));
    const bool editing = e == rank;
    if (editing) {
      mess_rgb(182, 132, 36);
    } else {
      mess_rgb(122, 122, 122);
    }
    // The count drops once per entry, so one call takes up to eight off, and it stops at zero. The
    // scale uses what is left at this row: 10 gives 316.
    if (global_int(memory, kPulse) > 0) set_global_word(memory, kPulse, global_word(memory, kPulse) - 1);
    const std::uint32_t pulse_scale = global_word(memory, kPulse) * 6 + 256;
    for (std::uint32_t j = 0; j < 3; ++j) {
      set_global_byte(memory, kLine, byte_at(memory, entry + j));
      // The buffer still holds the title or the last score, so the first initial ends the string
      // at byte 1; the next two overwrite byte 0 and keep that end.
      if (j == 0) set_global_byte(memory, kLine + 1, 0);
      mess_justify(0);
      mess_scale(editing && j == cursor ? pulse_scale : 256);
      mess_text(offset + kInitialX[j], y, kLine);
      mess_scale(256);
    }
    // Tens of game time decide the blink: 25 / 10 is even and hides the mark, 35 / 10 is odd and
    // shows it.
    if (editing && ((global_int(memory, kGameTime) / 10) & 1) != 0) {
      write_fitted(kLine, retail_format(memory.cstring(kCursorFormat, 16), {}, {}), kLineSize);
      mess_justify(0);
      mess_text(offset - 92 + 26 * static_cast<std::int32_t>(cursor), y + 8, kLine);
    }
    // The slot byte is signed, so 0xFF means -1 and the address arithmetic wraps to the record
    // before the table.
    const auto slot = static_cast<std::int8_t>(byte_at(memory, entry + 3));
    const std::uint32_t name = word_at(memory, kCharacterNames + kCharacterRecordSize * static_cast<std::uint32_t>(slot));
    write_fitted(kLine, retail_format(memory.cstring(kNameFormat, 16), {memory.cstring(name, 64)}, {}), kLineSize);
    mess_justify(1);
    mess_text(offset, y, kLine);
    const std::string score = retail_format("%d", {}, {static_cast<std::int32_t>(word_at(memory, entry + 4))});
    write_fitted(kLine, score, kLineSize);
    // Digits go from the last to the first, leftwards: 1250 puts 0 at x + 12, 5 at x - 6 and so
    // on, which keeps the scores aligned on the right.
    for (std::size_t k = 0; k < score.size(); ++k) {
      mess_justify(0);
      mess_line(x + 12 - kDigitPitch * static_cast<std::int32_t>(k), y, std::string(1, score[score.size() - 1 - k]));
    }
  }
  screen.engine(kBannerStyle);
}

}  // namespace plankrun::runtime::frontend
