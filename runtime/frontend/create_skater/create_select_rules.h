#pragma once
// What the custom skater select screen reads from a career image: the slot
// labels of its two lists and whether a slot of an image loaded from the
// memory card may be taken into the player's own career. A loaded image is
// outside input while the card list shows it, so every name is read within
// its 16-byte field and a slot is taken only when its record passes the
// custom-skater record check.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::frontend::create_select {

// The name of custom slot 0..3 of the live career image: up to its NUL,
// never past its 16-byte field.
std::string slot_name(const flat_memory::RetailMemory& memory, std::uint32_t slot);
// Whether the slot's record holds a skater (its in-use byte is set).
bool slot_in_use(const flat_memory::RetailMemory& memory, std::uint32_t slot);

// The texts a label is built from: the leading word and the empty-slot word
// of the slot list, and the formats for a used and an empty slot.
struct LabelTexts {
  std::string first;         // "%s" of a slot-list label
  std::string empty;         // stands for the name of an empty slot
  std::string used_format;   // slot list: {first, name} and {slot + 1}; card list: {name}
  std::string empty_format;  // slot list: {first, empty} and {slot + 1}; card list: {empty}
};
// The label of the slot in the slot list (numbered 1..3) or in the card list
// (no number). A format with more placeholders than the label has values
// throws std::out_of_range.
std::string slot_label(const flat_memory::RetailMemory& memory, std::uint32_t slot, bool card_list,
                       const LabelTexts& texts);

// A slot of the image loaded from the card, as a confirm press finds it.
enum class CardSlot {
  kEmpty,     // no skater in it
  kRefused,   // in use, but its record is not one the game can build a skater from
  kTakeable,  // in use, with a sound record: it may be merged into the career
};
// `texture_sets`: the front end's texture-set manager the record's body
// groups are checked against (0 leaves them unchecked).
CardSlot card_slot(const flat_memory::RetailMemory& memory, std::uint32_t slot, std::uint32_t texture_sets);

}  // namespace plankrun::runtime::frontend::create_select
