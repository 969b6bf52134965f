// The appearance page's name presets and its record dump: a custom skater
// named like one of the retail name presets takes that preset's whole stored
// appearance; the dump logs a fixed set of retail lines about a record.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/appearance_page_layout.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/skater_windows.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;
using namespace appearance;

// Replaces a custom skater's appearance with a stored preset when the names match, and logs a
// summary of a record. Loading writes the preset to the record, the page, the colour rows and, if
// there is one, the custom skater object, then derives the variant and applies the body groups.
// The record and page copies have to agree, because the page's texture words are written over the
// record's when the page is destroyed. The dump only reads the record and logs texts by guest
// address.
constexpr std::uint32_t kPresetSwitch = 0x56A904;
// Fields start at +48 and the seven texture words end at +176, exactly 128 bytes, so neighbouring
// presets do not overlap even though the offsets run past the record size.
constexpr std::uint32_t kPresets = 0x526B80, kPresetSize = 128;
// A preset's fields, from its record's start.
constexpr std::uint32_t kPresetName = 48, kPresetText = 64, kPresetNumber = 80, kPresetBody = 83,
                        kPresetStatSet = 84, kPresetToggle = 85, kPresetSwatches = 87, kPresetWord132 = 132,
                        kPresetWord136 = 136, kPresetTextures = 148;
constexpr std::uint32_t kSecondNameSize = 16;
constexpr std::uint32_t kAssertLongText = 0x527A50, kAssertNoRecord = 0x55FE10;

}  // namespace

// Returns false, with nothing changed, when the switch word is 0 or no preset has the record's
// name.
bool SkaterWindows::appearance_load_preset(std::uint32_t page) {
  auto& memory = screen.memory;
  if (word_at(memory, kPresetSwitch) == 0) return false;
  const std::uint32_t record = current_record();
  std::uint32_t preset = kPresets;
  // An empty name ends the table. The loop stops on a match or on that end, and the test after it
  // tells the two apart.
  for (; byte_at(memory, preset + kPresetName) != 0; preset += kPresetSize) {
    if (names_equal(record + custom::kName, preset + kPresetName, 0xFFFFFFFF)) break;
  }
  if (byte_at(memory, preset + kPresetName) == 0) return false;

  std::string text = memory.cstring(preset + kPresetText, kTextLimit);
  if (text.size() >= kSecondNameSize) {
    screen.services.assert_failed(kAssertLongText);
    // A text of 20 characters is reported and then cut to 15.
    text.resize(kSecondNameSize - 1);  // the record's field holds 15 characters and the NUL
  }
  copy_text(record + custom::kSecondName, text);
  set_byte_at(memory, record + custom::kNumber, byte_at(memory, preset + kPresetNumber));
  set_byte_at(memory, record + custom::kToggle, byte_at(memory, preset + kPresetToggle));
  set_byte_at(memory, record + custom::kStatSet, byte_at(memory, preset + kPresetStatSet));
  set_byte_at(memory, record + custom::kBody, byte_at(memory, preset + kPresetBody));
  set_word_at(memory, record + custom::kWeightHalf, word_at(memory, preset + kPresetWord132));
  set_word_at(memory, record + custom::kWord88, word_at(memory, preset + kPresetWord136));
  const std::uint32_t skater = word_at(memory, page + kSkater);
  if (skater != 0) set_word_at(memory, skater + kSkaterWord12, word_at(memory, preset + kPresetWord132));

  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t swatch = byte_at(memory, preset + kPresetSwatches + k);
    set_byte_at(memory, record + custom::kColours + k, swatch);
    if (skater != 0) set_byte_at(memory, skater + kSkaterSwatches + k, swatch);
    // The page's rows are updated too, so that they do not go on showing the old swatch; an empty
    // slot is passed by.
    if (const std::uint32_t row = word_at(memory, page + kSwatchItems[k]); row != 0) {
      helpers->colour_text_set_index(row, swatch);
    }
  }
  appearance_refresh(page);
  // Comes after the refresh, which can itself write the record's texture words 1 and 4, so the
  // preset's values are the ones that stay.
  for (std::uint32_t k = 0; k < kTextureWords; ++k) {
    const std::uint32_t texture = word_at(memory, preset + kPresetTextures + 4 * k);
    set_word_at(memory, record + custom::kTextures + 4 * k, texture);
    set_word_at(memory, page + kTextures + 4 * k, texture);
  }
  // Needs the new group 0 word in the page, and has to run before the variant is read for the
  // calls below. Here missing sets are not reported.
  derive_variant(page, false);

  const std::uint32_t variant = word_at(memory, page + kVariant);
  const auto texture = [&](std::uint32_t field) { return word_at(memory, page + field); };
  body_group_apply(page, 0, texture(kGroup0), variant);
  if (skater != 0) {
    engine(kApplyPreviewGroups, {skater, texture(kGroup1), texture(kGroup4), texture(kGroup5), variant});
  }
  body_group_apply(page, 6, texture(kGroup6), variant);
  if (skater != 0) engine(kResetTextureNames, {skater});
  return true;
}

// A record of 0 is reported, and the fixed lines are still logged. Values outside the listed cases
// add no line.
void SkaterWindows::appearance_dump(std::uint32_t, std::uint32_t record) {
  auto& memory = screen.memory;
  if (record == 0) screen.services.assert_failed(kAssertNoRecord);
  const auto log = [&](std::uint32_t text) { screen.services.note("printf_log", {text}, {}); };
  for (const std::uint32_t text : {0x527C04u, 0x527BF4u, 0x527BE8u, 0x527BDCu}) log(text);
  // Without a record there are no bytes to tell.
  if (record != 0) {
    switch (byte_at(memory, record + custom::kStatSet)) {
      case 0: log(0x527B98); break;
      case 1: log(0x527BAC); break;
      case 2: log(0x527BC4); break;
      default: break;
    }
    switch (byte_at(memory, record + custom::kToggle)) {
      case 1: log(0x527B80); break;
      case 0: log(0x527B68); break;
      default: break;
    }
  }
  log(0x527B4C);
  log(0x527B2C);
}

}  // namespace plankrun::runtime::frontend
