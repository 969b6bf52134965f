/*
 * Reloads the fonts and mouse cursors that guest memory marks as loaded, by clearing their words
 * and calling the game's own loaders through the library. When the front-end archive word is
 * nonzero, the archive is loaded before these calls and unloaded after them.
 */
#include <cstdio>

#include "spike/guest_blocks.h"
#include "spike/host_commands.h"

namespace plankrun::spike {

namespace {

constexpr std::uint32_t kPreLoad = 0x4A90F0;          // PRE_Load
constexpr std::uint32_t kPreUnload = 0x4A9330;        // PRE_Unload
constexpr std::uint32_t kFontLoad = 0x44ADA0;         // Font_Load
constexpr std::uint32_t kMouseLoadCursors = 0x4DBD90; // Mouse_LoadCursors

constexpr std::uint32_t kFrontEndArchive = 0x56B834;
constexpr std::uint32_t kFontSlots = 0x56161C;  // eight words, nonzero: loaded
constexpr std::uint32_t kFontNames = 0x56163C;  // eight 16-byte names
constexpr std::uint32_t kFontSlotCount = 8;
constexpr std::uint32_t kMouseCursors[] = {0x6A1424, 0x6A1428};

}  // namespace

void run_restore(const GameLibrary& library, GuestArena& arena) {
  const auto call = [&library](std::uint32_t address, std::vector<std::uint32_t> words) {
    return library.call(address, words.data(), static_cast<std::uint32_t>(words.size()));
  };
  // An unreadable word counts as 0, so whatever it stands for is skipped as not loaded.
  const auto word = [&arena](std::uint32_t address) { return arena.read_u32(address).value_or(0); };

  GuestBlocks blocks(library, arena);
  const std::uint32_t archive = word(kFrontEndArchive);
  const std::uint32_t name = blocks.take_text("mainmenu.pre");
  if (archive != 0) call(kPreLoad, {archive, name, 0});

  for (std::uint32_t slot = 0; slot < kFontSlotCount; ++slot) {
    // Slot 3, for example, has its word at 0x561628 and its name at 0x56166C.
    const std::uint32_t slot_word = kFontSlots + 4 * slot;
    if (word(slot_word) == 0) continue;
    const std::uint32_t font_name = kFontNames + 16 * slot;
    char text[17] = {};
    arena.read(font_name, text, 16);  // a full 16-byte name has no NUL of its own
    std::printf("restore: font %s (slot %u)\n", text, slot);
    arena.write_u32(slot_word, 0);
    // Flushed before entering guest code, so the line is not lost in the buffer if the call never
    // returns.
    std::fflush(stdout);
    call(kFontLoad, {font_name});
  }

  // One nonzero cursor word is enough: both are cleared and a single call follows.
  if (word(kMouseCursors[0]) != 0 || word(kMouseCursors[1]) != 0) {
    std::printf("restore: mouse cursors\n");
    arena.write_u32(kMouseCursors[0], 0);
    arena.write_u32(kMouseCursors[1], 0);
    std::fflush(stdout);
    call(kMouseLoadCursors, {});
  }

  // This call still passes the name taken from blocks, so blocks is released only afterwards.
  if (archive != 0) call(kPreUnload, {archive, name});
  std::fflush(stdout);
  blocks.release();
}

}  // namespace plankrun::spike
