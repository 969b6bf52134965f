// The PSX regions and the environment list, through the natives at their
// retail addresses and by name: taking the lowest free region, names matched
// without regard to case, clearing, the keep flag, attaching and detaching
// environments, region images and the host's parse wrapper.

#include <gtest/gtest.h>

#include "runtime/psx/psx_file.h"
#include "tests/runtime/psx/psx_arena.h"

namespace plankrun::testing {
namespace {

namespace rf = runtime::psx::region_field;
using runtime::psx::kEnvironmentList;
using runtime::psx::kEnvironmentSlots;

// The tests fill regions by parsing small files, or by writing a name and a file base straight
// into the record, then call the region routines and read back the table, the list and the host's
// calls. Three pieces of guest state are shared: the table of 20 region records, two environment
// slots holding region numbers, and the list head, from which items are chained through their word
// at +32. An environment has to be parsed and its region put in a slot before it is attached,
// because attaching and detaching take a slot and not a region.
class Regions : public PsxArena {
 protected:
  // An environment file of `items` items parsed into the region; its first item.
  std::uint32_t environment(std::uint32_t region, std::uint32_t items, const char* name) {
    PsxFileSpec spec;
    spec.items.assign(items, {});
    spec.models = {{}};
    parse(region, spec, name);
    return region_word(region, rf::kItems);
  }
  // The slots are two signed words side by side, and -1 marks an empty one. They are written
  // directly here, with no attaching done.
  void set_slots(std::int32_t a_region, std::int32_t b_region) {
    a.put<std::int32_t>(kEnvironmentSlots, a_region);
    a.put<std::int32_t>(kEnvironmentSlots + 4, b_region);
  }
};

// Regions 0 to 5 are filled and 3 is cleared, so the answer must be 3 although 6 to 19 are free
// too.
TEST_F(Regions, TheLowestFreeRegionIsTakenAndNoneIsWrittenWhenAllAreNamed) {
  for (std::uint32_t r = 0; r < 6; ++r) parse(r, {}, "file" + std::to_string(r));
  call(0x4B32F0, 3, 1, 0);
  EXPECT_EQ(call_named("PSX_FindFreeRegionSlot"), 3u);
  // The first search did not claim the region, so the second routine gives the same answer.
  EXPECT_EQ(call(0x4B4640), 3u);

  // A name is enough to make a region count as taken.
  for (std::uint32_t r = 0; r < 20; ++r) a.put_text(runtime::psx::region_record(r), "x");
  // A record is 68 bytes, so these are the bytes that a write to region -1, the result when none
  // is free, would land on.
  const std::string before = a.bytes(runtime::psx::kRegionTable - 68, 68);
  forget_calls();
  EXPECT_EQ(call(0x4B4640), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52ADF0}));
  EXPECT_EQ(a.bytes(runtime::psx::kRegionTable - 68, 68), before);
}

TEST_F(Regions, NamesAreFoundWithoutRegardToLetterCase) {
  a.put_text(runtime::psx::region_record(4), "Level1");
  struct Case {
    const char* name;
    std::uint32_t region;
  };
  // The name "level" is a prefix of the stored name and must not match it.
  for (const Case& c : {Case{"LEVEL1", 4}, Case{"level1", 4}, Case{"level", 0xFFFFFFFF}, Case{"", 0}}) {
    a.put_text(0x7FF00000, c.name);
    EXPECT_EQ(call(0x4B3230, 0x7FF00000), c.region) << c.name;
  }
}

// Environment B has three items, so its last one is at b_first + 2 x 76, and the link at +32 of
// that item leads to A's first. Attaching puts the new environment at the head of the list.
TEST_F(Regions, AttachingBAfterAListsBThenAAndDetachingCutsTheListEitherWay) {
  const std::uint32_t a_first = environment(0, 2, "a");
  const std::uint32_t b_first = environment(1, 3, "b");
  set_slots(0, 1);
  call_named("PSX_AttachEnvironment", 0);
  call_named("PSX_AttachEnvironment", 1);
  EXPECT_EQ(u32(kEnvironmentList), b_first);
  EXPECT_EQ(u32(b_first + 2 * 76 + 32), a_first);

  call_named("PSX_DetachEnvironment", 1);  // the newest: the head goes back to A
  EXPECT_EQ(u32(kEnvironmentList), a_first);
  EXPECT_TRUE(assertions().empty());

  call_named("PSX_AttachEnvironment", 1);
  // The low byte of 0x100 is 0, which is A's slot. A is not at the head, so B's last link is set
  // to zero and an assertion is reported.
  call_named("PSX_DetachEnvironment", 0x100);  // A, by the slot's low byte: B's chain is cut
  EXPECT_EQ(u32(kEnvironmentList), b_first);
  EXPECT_EQ(u32(b_first + 2 * 76 + 32), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537F0C}));

  forget_calls();
  const std::uint32_t head = u32(kEnvironmentList);
  call_named("PSX_DetachEnvironment", 2);  // no such slot: nothing is touched
  EXPECT_EQ(u32(kEnvironmentList), head);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534E9C}));
}

TEST_F(Regions, ClearingAnAttachedEnvironmentLeavesTheListOnTheOther) {
  const std::uint32_t a_first = environment(0, 1, "a");
  const std::uint32_t b_first = environment(1, 1, "b");
  set_slots(0, 1);
  call_named("PSX_AttachEnvironment", 0);
  call_named("PSX_AttachEnvironment", 1);
  forget_calls();
  // Clearing finds that region 1 is attached, takes it off the list and empties its slot, with no
  // separate call to detach it.
  call(0x4B32F0, 1, 0, 0);  // the newest environment's items are deleted
  EXPECT_EQ(u32(kEnvironmentList), a_first);
  EXPECT_EQ(a.i32(kEnvironmentSlots + 4), -1);
  // The items go in one delete, given the address of the first.
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<std::vector<std::uint32_t>>{{b_first, 3}}));
  EXPECT_EQ(args_of("blockmap_clear"), (std::vector<std::vector<std::uint32_t>>{{1}}));
  EXPECT_EQ(region_name(1), "");
}

// The general clear passes over a region whose keep byte is set; the single-region clear must
// refuse numbers outside 0 to 19.
TEST_F(Regions, ClearingKeepsKeptRegionsAndTouchesNoRecordOutsideTheTable) {
  parse(0, {}, "gone");
  parse(1, {}, "kept");
  a.put<std::uint8_t>(runtime::psx::region_record(1) + rf::kKeep, 1);
  call(0x4B32B0);
  EXPECT_EQ(region_name(0), "");
  EXPECT_EQ(region_name(1), "kept");

  forget_calls();
  // Record 20 would start right after the last one, so these 68 bytes show whether a clear wrote
  // past the table.
  const std::string after = a.bytes(runtime::psx::region_record(20), 68);
  call(0x4B32F0, 0xFFFFFFFF, 1, 0);
  call(0x4B32F0, 20, 1, 0);
  EXPECT_EQ(a.bytes(runtime::psx::region_record(20), 68), after);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537F80}));
}

// The usage of 0x31 is 1 after the first parse and stays 1 when the region in state 2 is cleared,
// as that frees the block alone. The second parse takes it to 2, and the clear whose last argument
// is 1 brings it back to 1 while the region keeps its name and file.
TEST_F(Regions, ClearingACompactedRegionFreesOnlyItsBlockAndMaterialsOnlyLowersCounts) {
  PsxFileSpec spec;
  spec.textures = {0x31};
  const std::uint32_t base = parse(0, spec, "anim");
  // The state is set by hand; no compaction is run, and the file in the block is still whole.
  a.put<std::uint8_t>(runtime::psx::region_record(0) + rf::kState, 2);
  forget_calls();
  call(0x4B32F0, 0, 1, 0);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{base}}));
  EXPECT_EQ(region_name(0), "");
  EXPECT_EQ(usage(call(0x4B2030, 0x31)), 1);  // untouched

  parse(1, spec, "model");
  call(0x4B32F0, 1, 0, 1);
  EXPECT_EQ(usage(call(0x4B2030, 0x31)), 1);
  EXPECT_EQ(region_name(1), "model");
  EXPECT_NE(region_word(1, rf::kFileBase), 0u);
}

TEST_F(Regions, ClearingAnUnparsedFileLowersNoMaterialCounts) {
  PsxFileSpec spec;
  spec.textures = {0x31};
  parse(0, spec, "parsed");
  const std::uint32_t loaded = lay(build_psx_file(spec));  // loaded only: its table holds checksums
  // The record gets a name and a base but is not marked as parsed. Taking the checksums in its
  // table for material addresses would lower counts at unrelated places.
  put_region(1, loaded, "raw");
  forget_calls();
  call(0x4B32F0, 1, 1, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52DC90}));
  EXPECT_EQ(usage(call(0x4B2030, 0x31)), 1);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{loaded}}));
  EXPECT_EQ(region_name(1), "");
}

TEST_F(Regions, ARegionImageIsSavedAndRestored) {
  // The block holds no PSX file: an image is a plain copy of the block's bytes, as long as the
  // block's size.
  const std::uint32_t base = block(30000);
  put_region(0, base, "park");
  a.put<std::uint32_t>(base + 100, 0xABCD);
  call_named("PSX_SaveRegionImage", 0);
  const std::uint32_t saved = u32(runtime::psx::kRegionImages);
  EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{30000, 1, 1, 0}}));
  // The word is changed after the save, so finding 0xABCD again proves that the copy was written
  // back.
  a.put<std::uint32_t>(base + 100, 0);
  call_named("PSX_RestoreRegionImage", 0);
  EXPECT_EQ(u32(base + 100), 0xABCDu);
  EXPECT_EQ(u32(runtime::psx::kRegionImages), 0u);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{saved}}));
  // The first restore freed the copy and cleared its pointer, so a second one has nothing to
  // restore and reports an assertion.
  call_named("PSX_RestoreRegionImage", 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537CB8}));
  EXPECT_THROW(kits->psx_spool.save_region_image(20), std::runtime_error);
}

TEST_F(Regions, TheHostParseTellsTheObserverAfterTheParse) {
  put_region(5, lay(build_psx_file({})), "level");
  std::vector<std::uint32_t> told;
  kits->psx_spool.environment_observer = [&](std::uint32_t region) {
    told.push_back(region);
    // The state is checked inside the observer, since after the call it would be 1 in whichever
    // order the two had run.
    EXPECT_EQ(region_byte(region, rf::kState), 1u);  // parsed first
  };
  // The wrapper asks the host for the parse, and the arena answers that request by running the
  // environment kit on the same region.
  kits->psx_spool.parse_environment(5);
  EXPECT_EQ(told, (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(args_of("parse_environment"), (std::vector<std::vector<std::uint32_t>>{{5}}));
}

// The reset deletes the items but makes no call to free file blocks, unlike the clear of a single
// region, and leaves both slots at -1.
TEST_F(Regions, TheSpoolResetFreesRegionsAndEmptiesTheSlots) {
  const std::uint32_t items = environment(2, 1, "lev");
  set_slots(2, -1);
  forget_calls();
  call(0x4B1AC0);
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<std::vector<std::uint32_t>>{{items, 3}}));
  EXPECT_TRUE(args_of("mem_delete").empty());  // blocks are dropped, not freed
  EXPECT_EQ(region_name(2), "");
  EXPECT_EQ(region_byte(2, rf::kHeap), 1u);
  EXPECT_EQ(a.i32(kEnvironmentSlots), -1);
  EXPECT_EQ(a.i32(kEnvironmentSlots + 4), -1);
}

}  // namespace
}  // namespace plankrun::testing
