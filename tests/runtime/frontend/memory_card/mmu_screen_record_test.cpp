// The memory-card screen record's view and accessors and the screens' card
// calls: the card-state word in front of the caller's words, the two trigger
// clears, and the signed counter.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/guest/mmu_screen_view.h"
#include "runtime/mmu/mmu_layout.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kScreen = 0x20100000;
constexpr std::uint32_t kFileType = 0x474A50, kFreeBlocks = 0x474D50;

class MmuScreenRecord : public KitsArena {
 protected:
  runtime::frontend::MmuScreens& screens() { return kits->screens_kit.mmu_screens; }
};

TEST_F(MmuScreenRecord, CardCallsPutTheCardStateBeforeTheirWords) {
  // The answer 3 has to come back through card_value unchanged. The words recorded are the screen
  // address plus 0x1F8 and then the caller's 2, and card_call with no words of its own sends the
  // address alone.
  a.host.answers["engine_00474a50"] = 3;
  EXPECT_EQ(screens().card_value(kFileType, kScreen, {2}), 3u);
  EXPECT_EQ(args_of("engine_00474a50"), (std::vector<Words>{{kScreen + 0x1F8, 2}}));
  screens().card_call(kFreeBlocks, kScreen);
  EXPECT_EQ(args_of("engine_00474d50"), (std::vector<Words>{{kScreen + 0x1F8}}));
}

TEST_F(MmuScreenRecord, ClearingTheTriggersClearsPadOneThenPadTwo) {
  screens().clear_triggers();
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00489670", "engine_00489670"}));
  // The two blocks lie 0x16C bytes apart, and the recorded order is checked, so swapping the two
  // clears fails here.
  EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{0x56AFF8}, {0x56B164}}));
}

TEST_F(MmuScreenRecord, TheViewReadsAndWritesOneWordPerField) {
  const runtime::guest::RuntimeMmuScreenView view(a.memory, kScreen);
  // The counter is signed: -1 is stored as 0xFFFFFFFF and must read back as -1, not as a large
  // positive number.
  view.set_counter(-1);
  EXPECT_EQ(u32(kScreen + 0xDB4), 0xFFFFFFFFu);
  EXPECT_EQ(view.counter(), -1);
  view.set_timer(-7);
  EXPECT_EQ(view.timer(), -7);
  view.set_display_state(5);
  view.set_result(2);
  view.set_busy(1);
  view.set_button_flags(13);
  EXPECT_EQ((Words{u32(kScreen + 0xDA4), u32(kScreen + 0xDC4), u32(kScreen + 0xDA0), u32(kScreen + 0xDCC)}),
            (Words{5, 2, 1, 13}));
  // Each field gets a different value, so an accessor that reads a neighbour's offset shows up as
  // a wrong word.
  put_u32(kScreen + 0xD44, 0x11);
  put_u32(kScreen + 0xD50, 0x22);
  put_u32(kScreen + 0xD54, 0x33);
  put_u32(kScreen + 0xDA8, 0x44);
  put_u32(kScreen + 0xDB8, 0x55);
  put_u32(kScreen + 0xDBC, 0x66);
  EXPECT_EQ((Words{view.banner(), view.delete_hint(), view.file_list(), view.file_type(), view.name_entry(),
                   view.saving()}),
            (Words{0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
}

TEST_F(MmuScreenRecord, TheAccessorsFaultOutsideTheMappedRegions) {
  namespace views = runtime::mmu::views;
  // Only the low byte of 0x1AB is stored. The word read below is 0xAB, so the extra 1 did not
  // spill into the next byte.
  views::set_byte_at(a.memory, kScreen, 0x1AB);
  EXPECT_EQ(views::byte_at(a.memory, kScreen), 0xABu);
  EXPECT_EQ(views::global_byte(a.memory, kScreen), 0xABu);
  EXPECT_EQ(views::word_at(a.memory, kScreen), 0xABu);
  a.refuse(0x20200000, 0x20201000);
  // This word covers 0x20200FFE to 0x20201001 and so crosses the 0x20201000 bound given to refuse;
  // it must still fault.
  EXPECT_THROW(views::word_at(a.memory, 0x20200FFE), runtime::MemoryFault);
  EXPECT_THROW(views::set_byte_at(a.memory, 0x20200000, 1), runtime::MemoryFault);
  // The base is chosen so that the counter, at offset 0xDB4, falls exactly on 0x20200000 while the
  // record itself starts below it.
  EXPECT_THROW(runtime::guest::RuntimeMmuScreenView(a.memory, 0x20200000 - 0xDB4).set_counter(1),
               runtime::MemoryFault);
}

}  // namespace
}  // namespace plankrun::testing
