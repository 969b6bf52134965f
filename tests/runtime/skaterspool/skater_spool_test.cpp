// The player-select skater spool reached as the view reaches it: by retail
// address with the spool record as `this`, over the aggregate's player
// spooler. The recording host answers the roster, the file layer and the heap.

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/natives/native_tables.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSpooler = 0x520000;  // the player spooler object
constexpr std::uint32_t kSpool = 0x524000;    // the spool record
constexpr std::uint32_t kOwner = 0x526000;    // the player-select view
constexpr std::uint32_t kTable = 0x52B000;    // the owner's virtual table
constexpr std::uint32_t kModelName = 0x52E000;
constexpr std::uint32_t kTexts = 0x52C000;

constexpr std::uint32_t kSetSlotBuffer = 0x4A62B0, kPreview = 0x4A6340, kSlotUsable = 0x4A63B0,
                        kInstallModel = 0x4A6440, kApplyPartIndices = 0x4A6720, kBegin = 0x4A67C0,
                        kUpdate = 0x4A6880, kFinishLoads = 0x4A68F0;

constexpr std::uint32_t buffer_word(std::uint32_t c) { return kSpool + 4 * c; }
// One row holds a word for each of the 20 characters, 80 bytes. The 19 rows run from 84 up to 84 +
// 19 x 80 = 1604, where the model entry word stands, so one row too many would write over the
// loading state.
constexpr std::uint32_t part_word(std::uint32_t r, std::uint32_t c) { return kSpool + 84 + 80 * r + 4 * c; }
constexpr std::uint32_t loaded_word(std::uint32_t c) { return kSpool + 1620 + 4 * c; }
constexpr std::uint32_t face_made_word(std::uint32_t c) { return kSpool + 1700 + 4 * c; }
constexpr std::uint32_t kModelEntry = kSpool + 1604, kManifestEntry = kSpool + 1608, kLoading = kSpool + 1616;

class SkaterSpool : public KitsArena {
 protected:
  SkaterSpool() {
    // The same engine service answers for the spooler object and later for the face images, so it
    // must give kSpooler while the create routine runs and 0 afterwards.
    a.host.answers["engine_00466b70"] = kSpooler;
    call(0x4B50E0);  // PlayerSpool_Create
    a.host.answers["engine_00466b70"] = 0;  // no face image objects unless a test gives them
    a.host.answers["engine_004b1700"] = kModelName;
    a.put_text(kModelName, "skater");
    a.host.answers["engine_00449030"] = 100;  // every file has 100 bytes
    a.put(kSpool + 1940, kOwner);
    a.put(kOwner, kTable);
    a.put(kTable + 16, 0x4A7000u);  // the owner's "model arrived" operation
    method(kBegin, kSpool);
    // Whatever creation and Begin called is dropped, so the call lists and counts in a test hold
    // only what that test triggers.
    forget_calls();
  }
  void custom(std::uint32_t c) { a.put(0x53A3B8 + 368 * c + 0x15C, 0x2u); }
  // Guest name texts and a list of their addresses at `list`.
  void names(std::uint32_t list, std::vector<std::string> texts) {
    // Each text has 32 bytes, so a name may have at most 31 letters. The list's offset in its
    // 4096-byte page also places its texts, which keeps two lists apart as long as the first one's
    // texts end before the second one's offset: 2208 + 3 x 32 = 2304, below 2340.
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
      a.put_text(kTexts + list % 0x1000 + 32 * i, texts[i]);
      a.put(list + 4 * i, kTexts + list % 0x1000 + 32 * i);
    }
  }
};

TEST_F(SkaterSpool, EveryRoutineAnswersAtItsRetailAddressInItsCallingForm) {
  expect_native_rows({
      {kSetSlotBuffer, "SkaterSpool_SetSlotBuffer", 2, 2},
      {kPreview, "SkaterSpool_Preview", 2, 1},
      {kSlotUsable, "SkaterSpool_SlotUsable", 2, 1},
      {kInstallModel, "SkaterSpool_InstallModel", 2, 2},
      {kApplyPartIndices, "SkaterSpool_ApplyPartIndices", 2, 2},
      {kBegin, "SkaterSpool_Begin", 2, 0},
      {kUpdate, "SkaterSpool_Update", 2, 1},
      {kFinishLoads, "SkaterSpool_FinishLoads", 2, 0},
  });
}

// Each update call stands for one frame. The first queues manifest and model but opens only the
// manifest, the second resolves the part names while the model is still loading, and the third
// stores the model, tells the owner and queues the next character.
TEST_F(SkaterSpool, TheNearestCharacterLoadsOverThreeFramesAndTheNextIsQueuedAtOnce) {
  a.host.answers["engine_00466b70"] = 0x52F000;  // the face image object
  a.host.answers["engine_00457420"] = 0x52F100;  // the image it becomes
  a.put(0x53A3B8 + 0x150, 0xFACEu);
  a.host.answers["alloc"] = 0x530000;
  a.host.answers["engine_0046f510"] = 100;
  names(kOwner + 2208, {"pelvis", "head", "arm"});
  // The count stands behind room for 32 pointers: 2208 + 4 x 32 = 2336. The character's own parts
  // follow the same layout, with 2340 + 128 = 2468.
  a.put(kOwner + 2336, 3u);
  names(kOwner + 2340, {"head", "arm"});  // character 0's parts, as the manifest reader leaves them
  a.put(kOwner + 2468, 2u);

  method(kUpdate, kSpool, 0);
  EXPECT_EQ(args_of("engine_00449030"), (std::vector<Words>{{kSpooler + 4 + 1}})) << "the manifest opens first";
  EXPECT_EQ(a.memory.cstring(kSpooler + 4 + 1, 19), "skater.psh");
  EXPECT_EQ(a.memory.cstring(kSpooler + 44 + 1, 19), "skater.psx");
  EXPECT_EQ(u32(kSpooler + 44 + 20), 0u) << "the model comes as a plain buffer";
  EXPECT_EQ(u32(kSpooler + 44 + 36), 0x10800u);
  EXPECT_EQ(args_of("engine_00457420"), (std::vector<Words>{{0x52F000, 0xFACE, 64, 64, 0}}));
  EXPECT_EQ(method(kPreview, kSpool, 0), 0x52F100u);

  method(kUpdate, kSpool, 0);  // the manifest is taken while the model loads
  EXPECT_EQ(args_of("engine_004b4940"),
            (std::vector<Words>{{0x530000, kModelName, kOwner + 2340, 0, kOwner + 2468, 32}}));
  // The manifest's first part, head, is entry 1 of the reference list, and its second, arm, is
  // entry 2.
  EXPECT_EQ(u32(part_word(0, 0)), 1u);
  EXPECT_EQ(u32(part_word(1, 0)), 2u);
  EXPECT_EQ(u32(loaded_word(0)), 0u);

  forget_calls();
  a.host.answers["engine_004b0c30"] = 0;  // the cursor's character
  method(kUpdate, kSpool, 0);
  EXPECT_EQ(u32(buffer_word(0)), 0x530000u);
  EXPECT_EQ(u32(loaded_word(0)), 1u);
  EXPECT_EQ(args_of("vcall_004a7000"), (std::vector<Words>{{kOwner}}));
  EXPECT_EQ(args_of("engine_004a5080"), (std::vector<Words>{{0x530000}}));
  EXPECT_EQ(u32(kLoading), 1u) << "ring position 1 is queued in the same frame";
  EXPECT_NE(u32(kModelEntry), 0xFFFFFFFFu);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(hook("SkaterSpool_LoadedCount", kSpool, 0), 1u);
}

TEST_F(SkaterSpool, AModelArrivingWithoutAnOwnerTellsNobody) {
  a.put(kSpool + 1940, 0u);
  a.host.answers["alloc"] = 0x530000;
  // Three frames load one character, as in the test before. A prefix search that gives 0 would
  // mean a call through a virtual table, which a null owner must not cause.
  for (int frame = 0; frame < 3; ++frame) method(kUpdate, kSpool, 0);
  EXPECT_EQ(u32(loaded_word(0)), 1u);
  for (const std::string& name : call_names()) EXPECT_NE(name.rfind("vcall_", 0), 0u) << name;
}

TEST_F(SkaterSpool, SevenLoadedBuffersEvictRingPositionsSevenToNineteen) {
  for (std::uint32_t c = 0; c < 20; ++c) {
    a.put(buffer_word(c), 0x540000 + 0x100 * c);
    a.put(loaded_word(c), 1u);
  }
  method(kUpdate, kSpool, 5);
  Words freed;
  for (const Words& args : args_of("mem_delete")) freed.push_back((args.at(0) - 0x540000) / 0x100);
  // The ring goes outward from character 5, one step up and then one down, modulo 20, so 5, 6, 4,
  // 7, 3, 8 and 2 stay. Position 7 is 5 + 4 = 9, position 8 is 5 - 4 = 1, position 12 is 5 - 6 =
  // -1, which wraps to 19, and position 19 is 5 + 10 = 15.
  EXPECT_EQ(freed, (Words{9, 1, 10, 0, 11, 19, 12, 18, 13, 17, 14, 16, 15}));
  for (std::uint32_t c : {5u, 6u, 4u, 7u, 3u, 8u, 2u}) {
    EXPECT_NE(u32(buffer_word(c)), 0u) << c;
    EXPECT_EQ(u32(loaded_word(c)), 1u) << c;
  }
  EXPECT_EQ(u32(loaded_word(9)), 0u);
  // All six nearest are loaded: nothing is queued and the spool is idle.
  EXPECT_TRUE(args_of("engine_00449030").empty());
  EXPECT_EQ(u32(kModelEntry), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kManifestEntry), 0xFFFFFFFFu);
}

TEST_F(SkaterSpool, ACustomCharacterQueuesNothingAndHoldsBackTheFartherOnes) {
  a.put(loaded_word(0), 1u);
  custom(1);
  // Character 0 is loaded, so character 1 is next on the ring. Its loaded word is never set,
  // because a custom character opens no file; the spool therefore stays at it through all three
  // frames and does not come to 19, the neighbour on the other side.
  for (int frame = 0; frame < 3; ++frame) method(kUpdate, kSpool, 0);
  EXPECT_TRUE(args_of("engine_00449030").empty());
  EXPECT_EQ(u32(kLoading), 1u);
  EXPECT_EQ(u32(loaded_word(1)), 0u);
  EXPECT_EQ(u32(loaded_word(19)), 0u);
  EXPECT_EQ(method(kSlotUsable, kSpool, 1), 1u) << "a custom character needs no model";
  EXPECT_EQ(method(kSlotUsable, kSpool, 19), 0u);
}

TEST_F(SkaterSpool, PartsTakeTheFirstEqualReferenceAndUnmatchedOnesKeepTheirIndex) {
  names(kOwner + 2208, {"arm", "head", "arm"});
  names(kOwner + 2600, {"head", "Tail", "arm"});
  // 77 is a mark that shows which rows were left alone. Since arm stands at 0 and 2, the last part
  // gets 0; head gets 1, and Tail has no match and keeps the mark.
  for (std::uint32_t r = 0; r < 3; ++r) a.put(part_word(r, 4), 77u);
  hook("SkaterSpool_ResolvePartIndices", kSpool, 0, 4, kOwner + 2208, 3, kOwner + 2600, 3);
  EXPECT_EQ(u32(part_word(0, 4)), 1u);
  EXPECT_EQ(u32(part_word(1, 4)), 77u);
  EXPECT_EQ(u32(part_word(2, 4)), 0u);
  EXPECT_TRUE(assertions().empty());

  // More parts than the table's 19 rows: row 19 would be the model entry word.
  std::vector<std::string> many(21, "head");
  names(kOwner + 2800, many);
  hook("SkaterSpool_ResolvePartIndices", kSpool, 0, 19, kOwner + 2208, 3, kOwner + 2800, 21);
  EXPECT_EQ(u32(part_word(18, 19)), 1u);
  EXPECT_EQ(u32(kModelEntry), 0xFFFFFFFFu);

  hook("SkaterSpool_ResolvePartIndices", kSpool, 0, 4, 0, 0, kOwner + 2600, 0);
  EXPECT_EQ(assertions(), (Words{0x535C54, 0x535C28, 0x535C18}));

  forget_calls();
  // All 19 rows are passed on as object, row and index, and the unmatched row goes out with its
  // old 77.
  method(kApplyPartIndices, kSpool, 0x52D000, 4);
  const auto calls = args_of("engine_00480cd0");
  ASSERT_EQ(calls.size(), 19u);
  EXPECT_EQ(calls[0], (Words{0x52D000, 0, 1}));
  EXPECT_EQ(calls[1], (Words{0x52D000, 1, 77}));
}

TEST_F(SkaterSpool, SlotsPastTheCharactersAreReportedAndUntouched) {
  // Slot 21 would lie at 4 x 21 = 84, the first word of the part table, so a write without a range
  // check would change this value.
  a.put(part_word(0, 0), 0x1234u);  // where character 21's buffer word would lie
  method(kSetSlotBuffer, kSpool, 21, 0x530000);
  EXPECT_EQ(u32(part_word(0, 0)), 0x1234u);
  method(kSetSlotBuffer, kSpool, 3, 0x530000);
  // The spool owns the buffer it was given, so a second one for the same slot frees the first and
  // only the first.
  method(kSetSlotBuffer, kSpool, 3, 0x531000);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x530000}}));
  EXPECT_EQ(assertions(), (Words{0x5372C4}));
}

TEST_F(SkaterSpool, InstallingGivesTheRegionItsOwnCopyOfTheModel) {
  constexpr std::uint32_t kRegion = 2;
  const std::uint32_t record = 0x56D428 + 68 * kRegion;
  a.put_text(0x531000, "model bytes");
  method(kSetSlotBuffer, kSpool, 6, 0x531000);
  a.put(record + 24, 0x532000u);  // the region's old model
  // Eleven letters and the terminator make 12 bytes, so the copy can be read back as a whole text.
  a.host.answers["engine_0046f510"] = 12;
  a.host.answers["alloc"] = 0x533000;
  forget_calls();
  method(kInstallModel, kSpool, kRegion, 6);
  // The old model's materials are released first: the region's usage counts
  // (here a region without a name, which reports 0x52DCC8), then the unused
  // materials and the palette lookup.
  const std::vector<std::string> names = call_names();
  const auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_EQ(args_of("assert").at(0), (Words{0x52DCC8}));
  EXPECT_LT(at("assert"), at("engine_004b2390"));
  EXPECT_LT(at("engine_004b2390"), at("engine_0048a420"));
  // The region frees its own old model and then holds a separate copy, while the spool's buffer at
  // 0x531000 is not freed. Sharing one buffer would let either side release memory the other still
  // uses.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x532000}}));
  EXPECT_EQ(u32(record + 24), 0x533000u);
  EXPECT_EQ(a.memory.cstring(0x533000, 16), "model bytes");
  EXPECT_EQ(args_of("engine_004b2450"), (std::vector<Words>{{kRegion}}));
  EXPECT_EQ(u32(buffer_word(6)), 0x531000u) << "the spool keeps its buffer";
  forget_calls();
  method(kInstallModel, kSpool, kRegion, 7);  // no model and not custom: nothing
  EXPECT_TRUE(args_of("alloc").empty());
}

TEST_F(SkaterSpool, BeginTakesTheCostumesOfThePlayersWhoHaveChosen) {
  a.put(0x56A888, 2u);
  a.host.answers["engine_004b0c60"] = 4;
  a.host.answers["engine_004b0cd0"] = 2;
  a.put(loaded_word(4), 1u);
  method(kBegin, kSpool);
  // The costume words are 4 bytes each from 1860, so + 16 belongs to character 4, the choice the
  // host answers. That character's loaded word is cleared as well, so its model has to be loaded
  // again. Two players times 20 characters make the 40 queries counted below.
  EXPECT_EQ(u32(kSpool + 1860 + 16), 2u);
  EXPECT_EQ(u32(loaded_word(4)), 0u);
  EXPECT_EQ(args_of("engine_004b0c60").size(), 40u);
}

}  // namespace
}  // namespace plankrun::testing
