/*
 * Reads custom-slot records in a career image to build the list labels and to judge whether a
 * loaded slot can be taken. Labels and verdicts both start from the record's in-use byte, so
 * neither an empty slot's stored name nor its other contents are consulted.
 */
#include "runtime/frontend/create_skater/create_select_rules.h"

#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_record_check.h"
#include "runtime/create/custom_record_layout.h"
#include "runtime/frontend/text/format_text.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend::create_select {

namespace record = create::custom_record;

std::string slot_name(const flat_memory::RetailMemory& memory, std::uint32_t slot) {
  return menu_item::text_upto(memory, record::record_address(slot) + record::kName, record::kNameBytes);
}

bool slot_in_use(const flat_memory::RetailMemory& memory, std::uint32_t slot) {
  return core::views::byte_at(memory, record::record_address(slot) + record::kInUse) != 0;
}

std::string slot_label(const flat_memory::RetailMemory& memory, std::uint32_t slot, bool card_list,
                       const LabelTexts& texts) {
  const bool used = slot_in_use(memory, slot);
  const std::string& format = used ? texts.used_format : texts.empty_format;
  const std::string name = used ? slot_name(memory, slot) : texts.empty;
  if (card_list) return format_text(format, {name}, {});
  // Slots count from 0 but are shown from 1: slot 2 with the name "Ann" fills the format with the
  // leading word, "Ann" and 3.
  return format_text(format, {texts.first, name}, {static_cast<int>(slot) + 1});
}

CardSlot card_slot(const flat_memory::RetailMemory& memory, std::uint32_t slot, std::uint32_t texture_sets) {
  // Testing for an empty slot first keeps it out of the record check, which would otherwise decide
  // between refused and takeable for a record that holds no skater.
  if (!slot_in_use(memory, slot)) return CardSlot::kEmpty;
  return create::custom_record_usable(memory, record::record_address(slot), texture_sets) ? CardSlot::kTakeable
                                                                                          : CardSlot::kRefused;
}

}  // namespace plankrun::runtime::frontend::create_select
