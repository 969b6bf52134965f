// The custom skater select screen's card list over a career image loaded
// from the card: every label reads each name within its 16-byte field, and a
// slot the merge would take holds a record the custom-skater check passes.
// Input: the career image from its start (a short one is zero-filled); its
// first byte chooses whether a texture-set manager is checked against.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/create/custom_record_check.h"
#include "runtime/create/texture_set_layout.h"
#include "runtime/frontend/create_skater/create_select_rules.h"

namespace {

using namespace plankrun;
namespace rules = runtime::frontend::create_select;
namespace sets = runtime::create::texture_set;

constexpr std::uint32_t kManager = 0x562000;
constexpr std::uint32_t kImage = 0x568A68, kImageSize = 7620;
constexpr std::uint32_t kRecords = 0x56A488;
constexpr std::int32_t kSetCount = 8;  // the manager's sets have the ids 0..7
using Window = fuzz::GuestWindow<kManager, kImage + kImageSize - kManager>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Window window;
  window.clear();
  for (std::int32_t i = 0; i < kSetCount; ++i) window.put_u32(sets::record_address(kManager, i) + sets::kId, i);
  window.put_u32(kManager + sets::kRecordCount, kSetCount);
  window.put(kImage, data, std::min<std::size_t>(size, kImageSize));
  const std::uint32_t manager = size > 0 && (data[0] & 1) != 0 ? kManager : 0;

  const rules::LabelTexts texts{"SLOT", "EMPTY", "%s %d %s", "%s %d %s"};
  const rules::LabelTexts card_texts{"", "EMPTY", "%s", "%s"};
  try {
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
      const std::string name = rules::slot_name(window.memory, slot);
      FUZZ_REQUIRE(name.size() <= 16);
      FUZZ_REQUIRE(name.find('\0') == std::string::npos);
      const std::string card_label = rules::slot_label(window.memory, slot, true, card_texts);
      FUZZ_REQUIRE(card_label == (rules::slot_in_use(window.memory, slot) ? name : std::string("EMPTY")));
      FUZZ_REQUIRE(rules::slot_label(window.memory, slot, false, texts).size() <= 5 + 2 + 16);
      const rules::CardSlot found = rules::card_slot(window.memory, slot, manager);
      if (found == rules::CardSlot::kTakeable) {
        FUZZ_REQUIRE(rules::slot_in_use(window.memory, slot));
        const std::uint32_t record = kRecords + 128 * slot;
        FUZZ_REQUIRE(runtime::create::custom_record_usable(window.memory, record, manager));
        FUZZ_REQUIRE(std::memchr(window.at(record), 0, 16) != nullptr);
      }
      FUZZ_REQUIRE((found == rules::CardSlot::kEmpty) == !rules::slot_in_use(window.memory, slot));
    }
  } catch (const runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    fuzz::broken("no read outside the career image and the manager", __FILE__, __LINE__);
  }
  return 0;
}
