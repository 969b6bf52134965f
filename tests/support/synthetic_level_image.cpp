// The synthetic level's data words in the installation's static image.

#include "tests/support/synthetic_level_image.h"

#include <cstdint>
#include <string>

#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_end_image.h"
#include "tests/support/synthetic_trick_image.h"

namespace plankrun::testing {

namespace {

// Level record 0 (428 bytes a level): the sound bank's and the trigger
// file's names. No document gives the names; "SYNBANK" names no file on
// purpose (the bank open then fails quietly and the level plays without its
// sounds), and the trigger name is the synthetic level's own.
void level_record(GuestImage& image) {
  constexpr std::uint32_t kRecord = 0x53C23C;
  image.text_word(kRecord + 0, "SYNBANK");
  image.text_word(kRecord + 8, kSyntheticTriggerName);
}

// The level load's two shared objects files (empty ones of the
// installation; the environment itself is queued by the trigger file's
// autoexec) and the skater animations.
void level_files(GuestImage& image) {
  image.text(0x52CA44, "synobj");
  image.text(0x52CA3C, "synob2");
  image.text(0x52C9F8, kSyntheticAnimationName);
  image.text(0x547958, ".TRG");  // the trigger loader's extension
}

// The playable characters' first look is the synthetic skater's model
// (368-byte roster records, the look's model-name word at +8 look).
void skater_models(GuestImage& image) {
  const std::uint32_t name = image.pooled_text(kSyntheticSkaterName);
  for (std::uint32_t c = 0; c < 8; ++c) image.u32(0x53A3B8 + 368 * c, name);
}

// The level load's log lines (the road's marks), each in its retail room.
void load_logs(GuestImage& image) {
  image.text(0x52CAAC, "level: load\n");
  image.text(0x52CA70, "level: skater\n");
  image.text(0x52CA4C, "level: skater loaded\n");
}

// The loading screen of a free-skate load: its picture, its two fonts, its
// caption list (a title line, then the empty text that ends the list) and
// the mode's log line.
void loading_screen(GuestImage& image) {
  image.text(0x52E0EC, "LOADING.BMP");
  image.text(0x526ACC, "TITLE.FNT");
  image.text(0x52E090, "SMALL.FNT");
  image.words(0x52E1CC, {image.pooled_text("SYNTHETIC LEVEL"), image.pooled_text("")});
  image.text(0x52E148, "load: free skate\n");
}

// The HUD's fonts (the installation's): timer, score, trick and message.
void hud_fonts(GuestImage& image) {
  image.text(0x536254, "SMALL.FNT");
  image.text(0x536248, "TITLE.FNT");
  image.text(0x5287A4, "SMALL.FNT");
}

// The pad types (port 1's in the low byte): a plain digital pad on port 1
// (0x41, the fixture's choice; any type but 0 is a pad present), none on
// port 2. With no pad the level opens its "pad missing" pause at once.
void pads(GuestImage& image) { image.u32(0x54ACE4, 0x41); }

// Vtables the launch and the level use (natives' retail addresses).
void level_vtables(GuestImage& image) {
  image.u32(0x518768, 0x41DBC0);  // texture-set manager: TextureSetManager_ScalarDelete
  // The skater class: delete, the update as its AI, no update hook (a
  // routine that does nothing; the fixture's choice), the shade lighting.
  image.words(0x518DD8, {0x46CBE0, 0, 0, 0x46DD60, 0x473220, 0x46D160});
  // The skater camera's class: delete, the update as its AI, no update hook.
  image.words(0x5184B8, {0x40BBE0, 0, 0, 0x40F850, 0x473220});
  // The HUD's text effects (delete, bind, unbind, init, update, position,
  // colour, finished, glyph): the base, the falling text and the zoom text.
  // The base and the zoom text share the glyph routine that does nothing.
  constexpr std::uint32_t kUnbind = 0x4B95A0, kPosition = 0x4B9610, kColour = 0x4B9690, kGlyph = 0x4B9710;
  image.words(0x5197B8, {0x4B94C0, 0x4B94F0, kUnbind, 0, 0, kPosition, kColour, 0, kGlyph});
  image.words(0x5197DC, {0x4B9750, 0x4B9D60, kUnbind, 0x4B9790, 0x4B9820, 0x4B9B30, 0x4B9C80, 0x4B9DE0, 0x4B9860});
  image.words(0x519800, {0x4BA040, 0x4BA070, kUnbind, 0x4BA430, 0x4BA450, kPosition, 0x4BA480, 0x4BA760, kGlyph});
}

}  // namespace

void synthetic_level_words(GuestImage& image) {
  level_record(image);
  level_files(image);
  load_logs(image);
  skater_models(image);
  loading_screen(image);
  hud_fonts(image);
  pads(image);
  level_vtables(image);
  synthetic_level_end_words(image);
  synthetic_trick_words(image);
}

}  // namespace plankrun::testing
