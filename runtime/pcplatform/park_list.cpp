// The banner line of the shell's and the competition's displays, and the
// park editor's list of the custom park files found on disk.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kSetTextJustify = 0x4734B0;  // Mess_SetTextJustify
constexpr std::uint32_t kSetScale = 0x4734F0;        // Mess_SetScale
constexpr std::uint32_t kSetRgb = 0x473580;          // Mess_SetRGB
constexpr std::uint32_t kDrawText = 0x4739E0;        // Mess_DrawText
constexpr std::uint32_t kBannerText = 0x52EB08;      // the address of the banner text

constexpr std::uint32_t kFindFiles = 0x4F6560;       // WINMAIN_FindFiles, the host's seam
constexpr std::uint32_t kParkPattern = 0x54A65C;     // the retail park file pattern
constexpr std::uint32_t kListedText = 0x54A640;      // logged after the search
constexpr std::uint32_t kEmptyText = 0x5252F0;       // an empty row
constexpr std::uint32_t kNoParkText = 0x52EB28;      // the address of the text of an empty list
constexpr std::uint32_t kNameSlot = 260;
constexpr std::uint32_t kListNameBlock = 120;
constexpr std::uint32_t kListRows = 124;
constexpr std::uint32_t kNameReadLimit = 512;
constexpr std::uint32_t kShownName = 31;             // a row shows at most 31 characters
constexpr std::int32_t kEmptyRowId = -1;
constexpr std::int32_t kNoParkId = 1000;

}  // namespace

// 0x4DC0C0 NetMenu_BannerStyle: the message text state stays as set here.
std::uint32_t NetGame::banner_style() {
  bridge.engine(kSetTextJustify, {0});
  bridge.engine(kSetScale, {192});
  bridge.engine(kSetRgb, {150, 100, 25, 0});
  bridge.engine(kDrawText, {256, 222, word(bridge.memory, kBannerText), 0});
  return 0;
}

// 0x4DC3A0 NetMenu_ParkListLoad
std::uint32_t NetGame::file_list_load(std::uint32_t list, std::uint32_t ids, std::uint32_t count) {
  auto& memory = bridge.memory;
  // Each load takes a new name block; the previous one is the caller's to free.
  bridge.services.note("alloc", {count * kNameSlot, 0, 1, 0}, {});
  const std::uint32_t block = bridge.services.value("alloc", 0);
  set_word(memory, list + kListNameBlock, block);
  const std::uint32_t rows = list + kListRows;
  // The seam answers the number of names it kept plus one.
  const auto found = static_cast<std::int32_t>(bridge.engine_value(kFindFiles, {kParkPattern, rows, count, block, 0}));
  bridge.log_line(kListedText);

  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t row = rows + 4 * i;
    if (const std::uint32_t name = word(memory, row); name != 0) {
      // The extension goes; then the row is cut to what it can show.
      const std::string text = text_up_to(memory, name, kNameReadLimit);
      std::size_t length = text.size();
      if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
        set_byte(memory, name + static_cast<std::uint32_t>(dot), 0);
        length = dot;
      }
      if (length >= kShownName) set_byte(memory, name + kShownName, 0);
    }
    set_word(memory, ids + 4 * i, i);
    if (static_cast<std::int64_t>(i) >= static_cast<std::int64_t>(found) - 1) {
      set_word(memory, row, kEmptyText);
      set_word(memory, ids + 4 * i, static_cast<std::uint32_t>(kEmptyRowId));
    }
  }
  if (found < 2) {
    set_word(memory, rows, word(memory, kNoParkText));
    set_word(memory, ids, static_cast<std::uint32_t>(kNoParkId));
  }
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
