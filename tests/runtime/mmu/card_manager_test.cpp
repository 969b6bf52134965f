// The card manager and the set-ups by retail address: construction and
// take-down, the card result mapping, the save-action check and the buffers
// each set-up registers with the screen it makes.

#include <string>
#include <vector>

#include "tests/runtime/mmu/card_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Runs the manager and set-up routines against arena memory, then checks the words they leave
// there and the calls the folder host recorded. The constructor scripts the answers a set-up
// needs: an allocation, a finished screen and a heap block. Set-ups store the screen at 0x56AD00
// and register buffers with the manager lying 504 bytes into it, which buffers() reads back.
// Memory lasts through a test body, so a step that needs a fresh screen or an empty buffer list
// must zero 0x56AD00 or the count at +2856 first.
class CardManager : public CardFixture {
 protected:
  static constexpr std::uint32_t kScreen = 0x680000;
  static constexpr std::uint32_t kScreenManager = kScreen + 504;

  CardManager() {
    // Differs from kScreen on purpose: 0x56AD00 must end up holding the constructor's answer, not
    // the raw allocation.
    folder.answers["operator_new"] = 0x670000;
    folder.answers["engine_00476b00"] = kScreen;  // the screen constructor answers the screen
    folder.answers["alloc"] = 0x690000;
  }
  // Flattens the list into address, size pairs. The count lies at +2856, the addresses start at
  // +2860 and the sizes at +2876, which leaves room for four addresses between them.
  Words buffers(std::uint32_t manager) const {
    Words found;
    for (std::uint32_t i = 0; i < u32(manager + 2856); ++i) {
      found.push_back(u32(manager + 2860 + 4 * i));
      found.push_back(u32(manager + 2876 + 4 * i));
    }
    return found;
  }
};

TEST_F(CardManager, TheResultMappingFollowsTheCardsBusyWord) {
  struct Case {
    std::uint32_t busy, state, result;
    bool asserted;
  };
  for (const Case& c : {Case{0, 0, 0, false}, Case{1, 1, 0, false}, Case{2, 3, 0, false}, Case{3, 4, 1, false},
                        Case{4, 2, 0, false}, Case{5, 9, 7, true}}) {
    folder.seen.clear();
    // 9 and 7 are values the mapping does not write for busy words 0 to 4, so finding them again
    // for busy word 5 shows that state and result were left alone.
    put_u32(kManager + 2844, 9);
    put_u32(0x630000, 7);
    a.put<std::uint8_t>(0x56ACF9, 1);
    a.put<std::uint8_t>(0x6A74BC, static_cast<std::uint8_t>(c.busy));
    put_u32(0x6A74C0, 0);
    method(0x475480, kManager, 0x630000);
    EXPECT_EQ(u32(kManager + 2844), c.state) << c.busy;
    EXPECT_EQ(u32(0x630000), c.result) << c.busy;
    EXPECT_EQ(card_assertions(), c.asserted ? Words{0x53528C} : Words{}) << c.busy;
    EXPECT_EQ(a.get<std::uint8_t>(0x56ACF9), c.busy == 3 ? 0 : 1) << c.busy;
    EXPECT_EQ(folder.calls("engine_004e8cf0").size(), c.busy == 3 ? 1u : 0u) << c.busy;
  }
  // Right after a read the card counts as busy and nothing is written.
  folder.seen.clear();
  // The state still holds the 9 that the last case left untouched, so it needs no new marker here.
  put_u32(0x6A74C0, 3);
  method(0x475480, kManager, 0x630000);
  EXPECT_EQ(u32(kManager + 2844), 9u);
  EXPECT_EQ(folder.calls("engine_004e8cd0").size(), 1u);
}

TEST_F(CardManager, ConstructionAndTakeDownSetTheVtableAndCounts) {
  // Stale counts go in first, so the zero read at +2856 must have been written by one of the calls
  // below.
  put_u32(kManager + 2840, 4);
  put_u32(kManager + 2856, 2);
  method(0x473E50, kManager);
  EXPECT_EQ(u32(kManager), 0x5192E4u);
  EXPECT_EQ(method(0x4741D0, kManager), 0u);
  EXPECT_EQ(method(0x475620, kManager), 1u);
  EXPECT_EQ(u32(kManager + 2856), 0u);
  // With argument 1 the take-down also frees the object, yet still returns its address. The vtable
  // word stays readable because operator_delete is only recorded here.
  EXPECT_EQ(method(0x473EE0, kManager, 1), kManager);
  EXPECT_EQ(u32(kManager), 0x5184B4u);
  EXPECT_EQ(folder.calls("operator_delete").at(0).args, (Words{kManager}));
}

TEST_F(CardManager, TheSaveActionCheckAlwaysAnswersOne) {
  struct Case {
    std::uint32_t type, flag, mode;
    Words asserted;
  };
  for (const Case& c : {Case{1, 0, 7, {}}, Case{3, 0, 7, {}}, Case{2, 1, 0, {}}, Case{2, 0, 7, {0x535154, 0x535120}},
                        Case{4, 1, 0, {0x535108}}}) {
    folder.seen.clear();
    put_u32(0x533F38, c.mode);
    EXPECT_EQ(call(0x473D20, c.type, c.flag), 1u);
    EXPECT_EQ(card_assertions(), c.asserted) << c.type << " " << c.flag;
  }
}

TEST_F(CardManager, EachSetUpRegistersItsBuffersWithTheNewScreen) {
  call(0x47A0B0, 3, 4, 9);
  EXPECT_EQ(folder.calls("engine_004166f0").size(), 1u);
  EXPECT_EQ(folder.calls("engine_00476b00").at(0).args, (Words{0x670000, 1, 9, 1}));
  EXPECT_EQ(u32(0x56AD00), kScreen);
  EXPECT_EQ(buffers(kScreenManager), (Words{0x568A68, 7680}));
  EXPECT_EQ(u32(0x535100), 3u);
  EXPECT_EQ(u32(0x535104), 4u);

  // A second set-up while a screen exists is reported and goes on.
  put_u32(kScreenManager + 2856, 0);
  // Both stream pointers are set, so two buffers are expected; a zero second pointer would mean a
  // one-stream replay.
  put_u32(0x56E5DC, 0x700000);
  put_u32(0x56E454, 0x780000);
  call(0x47A220, 5, 6, 2, 0);
  EXPECT_EQ(card_assertions(), (Words{0x526874}));
  EXPECT_EQ(folder.calls("engine_004cb810").at(1).args, (Words{0x780000, 1}));
  EXPECT_EQ(buffers(kScreenManager), (Words{0x700000, 0x7FE00, 0x780000, 0x7FE00}));

  // A park keeps the caller's size and registers it raised to whole sectors.
  folder.seen.clear();
  put_u32(0x56AD00, 0);
  put_u32(kScreenManager + 2856, 0);
  // 7000 bytes need 55 sectors of 128, hence the 7040 registered below, while 0x6A1420 keeps the
  // exact 7000.
  call(0x47A480, 0x700000, 7000, 0, 1);
  EXPECT_EQ(u32(0x6A1420), 7000u);
  EXPECT_EQ(u32(0x56ACFC), 1u);
  EXPECT_EQ(buffers(kScreenManager), (Words{0x700000, 7040}));
  EXPECT_EQ(card_assertions(), (Words{0x5355FC}));
  EXPECT_EQ(u32(0x535100), 5u);
  // No argument so far was 14, so the park set-up chooses this completion state itself.
  EXPECT_EQ(u32(0x535104), 14u);

  // A career load allocates its receive buffer.
  put_u32(0x56AD00, 0);
  put_u32(kScreenManager + 2856, 0);
  call(0x47A6C0, 2, 1, 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x5350FC), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x56ACFA), 1);
  EXPECT_EQ(folder.calls("alloc").at(0).args, (Words{7680, 0, 1, 0}));
  EXPECT_EQ(buffers(kScreenManager), (Words{0x690000, 7680}));
}

TEST_F(CardManager, ASetUpWithoutAScreenRegistersNothing) {
  folder.answers["operator_new"] = 0;
  call(0x47A0B0, 3, 4, 0);
  EXPECT_EQ(u32(0x56AD00), 0u);
  EXPECT_TRUE(folder.calls("engine_00476b00").empty());
  // This is where the buffer count would land if the null screen were used as a base address.
  EXPECT_EQ(u32(504 + 2856), 0u);
}

}  // namespace
}  // namespace plankrun::testing
