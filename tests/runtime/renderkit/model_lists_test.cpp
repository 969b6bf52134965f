/*
 * Tests the construction, destruction and scalar delete of a list that owns up to twelve models.
 * The list is laid out in memory as a table pointer, twelve slots, a count at 52 and two further
 * words. Destroying it makes a virtual call on the models it holds; the host logs these calls, and
 * the tests read the deletions from that log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x431190, kScalarDelete = 0x4311B0, kDestruct = 0x4311D0;
constexpr std::uint32_t kList = 0x790000, kModel = 0x791000, kVtable = 0x792000, kDestructor = 0x4A0000;

struct ModelLists : RenderNatives {
  ModelLists() {
    // Junk in all sixteen words tells a word that was cleared from one that wasn't touched.
    for (std::uint32_t i = 0; i < 16; ++i) a.put(kList + 4 * i, 0xDDDDDDDDu);
    a.put(kVtable, kDestructor);
  }
  // Model object i with the shared vtable.
  static constexpr std::uint32_t model(std::uint32_t i) { return kModel + 0x10 * i; }
  // The count is passed apart from the slots so that the two can disagree. A zero slot stays null
  // and gets no table pointer.
  void hold(std::vector<std::uint32_t> slots, std::int32_t count) {
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
      a.put(kList + 4 + 4 * i, slots[i]);
      if (slots[i] != 0) a.put(slots[i], kVtable);
    }
    a.put(kList + 52, count);
  }
  std::vector<std::uint32_t> deleted() const {
    std::vector<std::uint32_t> out;
    for (const SeenCall& call : calls("vcall_004a0000")) {
      EXPECT_EQ(call.args.size(), 2u);
      EXPECT_EQ(call.args.at(1), 1u);
      out.push_back(call.args.at(0));
    }
    return out;
  }
};

TEST_F(ModelLists, ConstructionClearsTheSlotsCountAndWord60ButNot56) {
  EXPECT_EQ(run(kConstruct, kList, 0), kList);
  EXPECT_EQ(u32(kList), 0x51884Cu);
  for (std::uint32_t i = 1; i <= 13; ++i) EXPECT_EQ(u32(kList + 4 * i), 0u) << i;
  EXPECT_EQ(u32(kList + 56), 0xDDDDDDDDu);
  EXPECT_EQ(u32(kList + 60), 0u);
}

TEST_F(ModelLists, DestructionDeletesTheHeldModelsAndClearsEverySlotBelowTheCount) {
  // The null slot is passed over, and model 3 lies past the count of 3, so it is neither deleted
  // nor cleared.
  hold({model(0), 0, model(2), model(3)}, 3);
  run(kDestruct, kList, 0);
  EXPECT_EQ(deleted(), (std::vector<std::uint32_t>{model(0), model(2)}));
  EXPECT_EQ(a.i32s(kList + 4, 4), (std::vector<int>{0, 0, 0, static_cast<int>(model(3))}));
  EXPECT_EQ(u32(kList + 52), 0u);
  EXPECT_EQ(u32(kList), 0x5184B4u);
}

TEST_F(ModelLists, AnEmptyListAndACountPastTheSlots) {
  hold({}, 0);
  run(kDestruct, kList, 0);
  EXPECT_TRUE(a.host.seen.empty());
  EXPECT_EQ(u32(kList), 0x5184B4u);

  std::vector<std::uint32_t> all;
  for (std::uint32_t i = 0; i < 12; ++i) all.push_back(model(i));
  // A count of 40 is held to the twelve slots; a loop that trusted it would take the count word
  // and what follows for models.
  hold(all, 40);
  run(kDestruct, kList, 0);
  EXPECT_EQ(deleted(), all);
  EXPECT_EQ(u32(kList + 56), 0xDDDDDDDDu) << "nothing past the slots";
}

TEST_F(ModelLists, TheScalarDeleteFreesTheListOnlyWithFlagBit0) {
  hold({model(0)}, 1);
  EXPECT_EQ(run(kScalarDelete, kList, 0, 0), kList);
  EXPECT_EQ(deleted(), (std::vector<std::uint32_t>{model(0)}));
  EXPECT_TRUE(calls("engine_00466bb0").empty());
  hold({}, 0);
  // 3 has bit 0 set along with bit 1, so the list's memory is released, while the flag of 0 above
  // destroyed the models and left the memory alone.
  run(kScalarDelete, kList, 0, 3);
  EXPECT_EQ(calls("engine_00466bb0").at(0).args, (std::vector<std::uint32_t>{kList}));
}

}  // namespace
}  // namespace plankrun::testing
