// The custom skater object, its part database and the deleting dispatch; the
// part manifests; the texture databases, the texture-set manager and the
// texture spooler; through the natives at their retail addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

using custom_model::Face;
using custom_model::Model;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Follows custom skaters from construction to destruction, along with the databases, manifests and
// texture requests they depend on. Construction finds a definition region by name and sets up a
// part database and nine palette tables; release records the materials in use, raises their counts
// and drops the database; destruction lowers the counts and frees the models. The manifest tests
// replace the host's answers with scripted ones that are used up in call order. The spooler tests
// drive one global spooler by repeated pump calls, which return 1 when no work is left.
constexpr std::uint32_t kConstruct = 0x41FF50, kDestruct = 0x4200D0, kRelease = 0x4206C0;
constexpr std::uint32_t kProcessEntry = 0x41F4B0, kAnimationIndexes = 0x41F7C0;
constexpr std::uint32_t kTextureDatabaseDestruct = 0x41D7D0, kManagerInit = 0x41DB50;
constexpr std::uint32_t kSpoolerThunk = 0x423B10, kPumpThunk = 0x422B10, kClearThunk = 0x422B20;
constexpr std::uint32_t kSpoolAdd = 0x424780;
constexpr std::uint32_t kSpooler = 0x5601D0, kPlayerSpooler = 0x56DB4C;

namespace skater = model::skater;

class SkaterTest : public CustomModelArena {
 protected:
  // The dispatch tells classes apart by the function address in the first slot of an object's
  // vtable, so these slots must be filled before an object is deleted.
  SkaterTest() {
    put_text(0x526218, "dflt");
    // The first vtable slots of the classes the dispatch recognises.
    put_u32(0x51876C, 0x41F350);
    put_u32(0x518770, 0x4200B0);
    put_u32(0x518764, 0x41D7B0);
    put_u32(0x518768, 0x41DBC0);
    put_u32(0x518774, 0x4245A0);
    put_u32(0x518778, 0x424A60);
  }
  std::uint32_t constructed(std::uint32_t buffer, std::uint32_t definition = 2) {
    // The region lookup must be answered before the constructor runs, because the constructor
    // stores the result in the new part database.
    answer(0x4B3230, 3);
    const std::uint32_t k = build.reserve(skater::kSize);
    method(kConstruct, k, definition, 0u, buffer);
    return k;
  }
};

TEST_F(SkaterTest, ConstructionTakesOrMakesThePaletteBuffer) {
  // A buffer of 0 makes the constructor allocate one; a given buffer is used as it is, with no
  // allocation.
  for (const std::uint32_t given : {0u, 0x20000000u}) {
    forget_calls();
    const std::uint32_t k = constructed(given);
    const std::uint32_t buffer = u32(k + skater::kTextureBuffer);
    const std::size_t made = count_of("alloc");
    EXPECT_EQ(made, given == 0 ? 1u : 0u);
    if (given != 0) {
      EXPECT_EQ(buffer, given);
    }
    for (std::uint32_t i = 0; i < 9; ++i) {
      // The nine tables are 4096-byte slices of a single buffer, so the buffer's start is the one
      // address that can be freed.
      EXPECT_EQ(u32(k + skater::kHsvTables + 4 * i), buffer + 4096 * i);
      EXPECT_EQ(text_at(k + skater::kTextureNames + 16 * i), "dflt");
      EXPECT_EQ(u32(k + skater::kColourShifts + 16 * i + 4), 128u);
    }
    EXPECT_EQ(u32(k), 0x518770u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(k + skater::kRegion)), -1);
    EXPECT_EQ(static_cast<std::int32_t>(u32(k + skater::kBoardChecksum)), -1);
    const std::uint32_t db = u32(k + skater::kPartDatabase);
    EXPECT_EQ(u32(db), 0x51876Cu);
    EXPECT_EQ(u32(db + model::database::kDefinitionRegion), 3u);
  }
  // The constructor leaves the region name it looked up at this scratch address, with the
  // definition number at its end.
  EXPECT_EQ(text_at(0x7FF01A00), "vw2def2");
}

TEST_F(SkaterTest, ADefinitionOfTenAssertsAndIsLookedUpAnyway) {
  // The lookup fails here, so the skater is built directly; the helper would have answered with
  // region 3.
  answer(0x4B3230, 0xFFFFFFFF);
  const std::uint32_t k = build.reserve(skater::kSize);
  method(kConstruct, k, 10u, 0u, 0u);
  const std::vector<std::uint32_t> seen = assertions();
  // The entries are read by index below, so a short list has to stop the test here.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0x55FE10u);
  EXPECT_EQ(seen[1], 0x526010u);
  EXPECT_EQ(args_of(engine(0x4B3230)), (Calls{{0x7FF01A00}}));
  EXPECT_EQ(text_at(0x7FF01A00), "vw2def10");
}

TEST_F(SkaterTest, DestroyingASkaterWithoutRegionOnlyResetsItsVtable) {
  const std::uint32_t k = constructed(0x20000000);
  // The snapshot starts after the vtable word, the one word that may change. The region is still
  // -1, so not even the palette buffer is released.
  const std::vector<std::uint8_t> before = a.memory.bytes(k + 4, skater::kSize - 4);
  forget_calls();
  method(kDestruct, k);
  EXPECT_EQ(u32(k), 0x5184B4u);
  EXPECT_EQ(a.memory.bytes(k + 4, skater::kSize - 4), before);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(SkaterTest, ReleaseHoldsTheModelsMaterialsAndDestroyGivesThemBack) {
  const std::uint32_t k = constructed(0x20000000);
  const std::uint32_t db = u32(k + skater::kPartDatabase);
  const std::uint32_t plain = build.material({0xA1}), board = build.material({0xB2});
  materials = {{0xA1, plain}, {0xB2, board}};
  scores = {{0xA1, 3}, {0xB2, 7}};
  // The count at offset 16 starts at 1 for one material and 0 for the other, so the checks can
  // tell an increase from a fixed value being stored.
  a.put<std::uint16_t>(plain + 16, 1);
  const std::uint32_t tables = build.material_table(1, {plain, board});
  answer(0x4B20F0, tables);
  build.region(3, "vw2def2", {build.model(Model{})}, 0x40000000);
  put_u32(db + model::database::kPartCount, 1);
  std::vector<std::uint32_t> models;
  // All 19 slots get a model and 18 of them share one material, yet the release is expected to
  // list and count that material once.
  for (std::uint32_t i = 0; i < 19; ++i) models.push_back(build.model(Model{0, {}, {}, {Face{i == 5 ? board : plain}}}));
  build.region(6, "CUSTOM2", models);
  put_u32(k + skater::kRegion, 6);
  // Slot 5 holds the model that uses the second material, whose checksum must end up as the board
  // checksum.
  put_u32(k + skater::kPartOrder + 4 * 5, 16);
  forget_calls();

  method(kRelease, k);
  EXPECT_EQ(u32(k + skater::kMaterialCount), 2u);
  EXPECT_EQ(u32(k + skater::kMaterialChecksums), 0xA1u);
  EXPECT_EQ(u32(k + skater::kMaterialChecksums + 4), 0xB2u);
  EXPECT_EQ(u32(k + skater::kBoardChecksum), 0xB2u);
  EXPECT_EQ(u16(plain + 16), 2u);
  EXPECT_EQ(u16(board + 16), 1u);
  // Clearing the pointer matters for the later destruction, which would otherwise still refer to a
  // deleted database.
  EXPECT_EQ(u32(k + skater::kPartDatabase), 0u);
  EXPECT_EQ(args_of(engine(0x4B32F0)), (Calls{{3, 1, 0}}));  // the definition region is unloaded
  EXPECT_EQ(args_of("operator_delete"), (Calls{{db}}));
  EXPECT_TRUE(assertions().empty());

  forget_calls();
  // Read before destruction, while the region record still describes the models.
  const std::uint32_t table = u32(0x56D428 + 68 * 6 + 20);
  method(kDestruct, k);
  EXPECT_EQ(u16(plain + 16), 1u);
  EXPECT_EQ(u16(board + 16), 0u);
  Calls freed;
  for (std::uint32_t m : models) freed.push_back({m});
  // The table's block begins one word before the table, so that address is freed, after the 19
  // models and before the palette buffer.
  freed.push_back({table - 4});
  freed.push_back({0x20000000});
  EXPECT_EQ(args_of("mem_delete"), freed);
  EXPECT_EQ(u8(0x56D428 + 68 * 6), 0u);
  EXPECT_EQ(u32(0x56D428 + 68 * 6 + 24), 0u);
  EXPECT_EQ(count_of(engine(0x4B2390)), 1u);
  EXPECT_EQ(count_of(engine(0x48A420)), 1u);
  EXPECT_EQ(u32(k), 0x5184B4u);
}

TEST_F(SkaterTest, AMissingOrUnheldMaterialIsSkippedOnDestruction) {
  const std::uint32_t k = constructed(0x20000000);
  const std::uint32_t unheld = build.material({0xD4});
  materials = {{0xD4, unheld}};
  std::vector<std::uint32_t> models;
  for (std::uint32_t i = 0; i < 19; ++i) models.push_back(build.model(Model{}));
  build.region(6, "CUSTOM2", models);
  put_u32(k + skater::kRegion, 6);
  // The material list is written by hand instead of by a release, which is how it can name a
  // material that does not exist and one whose count is already 0.
  put_u32(k + skater::kMaterialChecksums, 0xC3);  // no such material
  put_u32(k + skater::kMaterialChecksums + 4, 0xD4);
  put_u32(k + skater::kMaterialCount, 2);
  forget_calls();
  method(kDestruct, k);
  EXPECT_EQ(u16(unheld + 16), 0u);  // not wrapped below 0
  // Both entries are reported, and neither stops the destruction.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52624C, 0x526240}));
}

TEST_F(SkaterTest, DeleteDispatchActsByTheFirstVtableSlot) {
  // A class the dispatch does not know: its scalar delete by address with (object, 1).
  const std::uint32_t other = build.reserve(16);
  put_u32(0x519734, 0x4B0B90);
  // This address matches none of the slots set up by the fixture, so the dispatch has to call it
  // instead of running a destructor it knows.
  put_u32(other, 0x519734);
  kits->create_obj_kit.delete_object(other);
  EXPECT_EQ(args_of(engine(0x4B0B90)), (Calls{{other, 1}}));
  // A texture database: its entries freed, then the object.
  const std::uint32_t db = build.reserve(1032);
  put_u32(db, 0x518764);
  put_u32(db + 4, 0x111);
  put_u32(db + 8, 0x222);
  // The object is a vtable word, room for 256 entries from offset 4, and the count at 1028.
  put_u32(db + 1028, 2);
  kits->create_obj_kit.delete_object(db);
  EXPECT_EQ(args_of("mem_delete"), (Calls{{0x111}, {0x222}}));
  EXPECT_EQ(args_of("operator_delete"), (Calls{{db}}));
  // The recorded operator_delete leaves the bytes readable, so the state left by the destructor
  // can still be checked: the count stays and the vtable is reset.
  EXPECT_EQ(u32(db + 1028), 2u);
  EXPECT_EQ(u32(db), 0x5184B4u);
}

TEST_F(SkaterTest, TextureDatabaseDestructionFreesExactlyItsEntries) {
  const std::uint32_t db = build.reserve(1032);
  // Four entries are written but the count says 3, so freeing the fourth would mean the native
  // ignored the count.
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(db + 4 + 4 * i, 0x900 + i);
  put_u32(db + 1028, 3);
  method(kTextureDatabaseDestruct, db);
  EXPECT_EQ(args_of("mem_delete"), (Calls{{0x900}, {0x901}, {0x902}}));
  EXPECT_EQ(u32(db + 16), 0x903u);
  EXPECT_EQ(u32(db + 1028), 3u);
}

TEST_F(SkaterTest, TheTextureSetManagerIsBuiltFromTheList) {
  const std::uint32_t m = build.reserve(27152);
  // The nines stand for old contents; since reserved memory starts at zero, the later checks for 0
  // would prove nothing without them.
  put_u32(m + 26116, 9);
  put_u32(m + 26120 + 1028, 9);
  EXPECT_EQ(method(kManagerInit, m), m);
  EXPECT_EQ(u32(m), 0x518768u);
  // The manager ends with an embedded texture database: 26120 + 1032 = 27152, the size of the
  // whole object.
  EXPECT_EQ(u32(m + 26116), 0u);
  EXPECT_EQ(u32(m + 26120), 0x518764u);
  EXPECT_EQ(u32(m + 26120 + 1028), 0u);
  EXPECT_EQ(args_of(engine(0x41DEA0)), (Calls{{m, 0x525A0C}}));
}

class ManifestTest : public SkaterTest {
 protected:
  ManifestTest() {
    std::uint32_t at = 0x525DB0;
    // This replaces the group lists with head and hat in group 0 and arm in group 1; the last two
    // zeros are the empty lists of groups 2 and 3.
    for (const char* name : {"head", "hat", "", "arm", "", "", ""}) {
      put_u32(at, *name == 0 ? 0 : build.text(name));
      at += 4;
    }
    db = build.reserve(model::database::kSize);
    replay();
  }
  // The manifest loader's scripted answers: the count, the names, the texture names, the block.
  void script_manifest(const std::vector<std::string>& names, const std::vector<std::string>& textures) {
    // One service supplies all the answers from a single queue, so they must be pushed in the
    // order in which the loader asks for them.
    auto& values = a.services.scripted["engine_004b47a0"];
    values.push_back(static_cast<std::int32_t>(names.size()));
    for (const auto& n : names) values.push_back(static_cast<std::int32_t>(build.text(n)));
    for (const auto& t : textures) values.push_back(static_cast<std::int32_t>(build.text(t)));
    values.push_back(0x4444);
  }
  // In replay the assertions are read from the services' own call log, where the first argument is
  // the address of the text.
  std::vector<std::uint32_t> replay_assertions() const {
    std::vector<std::uint32_t> out;
    for (const auto& c : a.services.calls) {
      if (c.name == "assert") out.push_back(c.args.at(0));
    }
    return out;
  }
  std::uint32_t db = 0;
};

TEST_F(ManifestTest, PartsShareTheirGroupsTextureRows) {
  script_manifest({"head", "hat", "arm"}, {"skin", "skin", "skin"});
  method(kProcessEntry, db, build.text("parts"));
  EXPECT_EQ(u32(db + model::database::kPartCount), 3u);
  // Three parts name the same texture, but head and hat share the row of group 0 and arm gets row
  // 0 of group 1, so each group counts one.
  EXPECT_EQ(u32(db + model::database::kGroupTextureCount), 1u);
  EXPECT_EQ(u32(db + model::database::kGroupTextureCount + 4), 1u);
  EXPECT_EQ(text_at(model::texture_row(db, 0, 1)), "skin");
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(u32(model::part_record(db, i) + model::part::kTextureRow), 0u);
    EXPECT_EQ(u32(model::part_record(db, i) + model::part::kGroup), i == 2 ? 1u : 0u);
  }
  EXPECT_EQ(text_at(model::part_record(db, 1)), "hat");
  EXPECT_TRUE(replay_assertions().empty());
}

TEST_F(ManifestTest, ASeventeenthTextureOfAGroupIsNotStored) {
  // All 17 parts fall in group 0 with different textures, one more than its 16 rows can hold; the
  // last part keeps row -1.
  std::vector<std::string> names(17, "head"), textures;
  for (int i = 0; i < 17; ++i) textures.push_back("tex" + std::to_string(i));
  script_manifest(names, textures);
  const std::uint32_t after_table = db + model::database::kGroupTextureCount;
  method(kProcessEntry, db, build.text("parts"));
  EXPECT_EQ(u32(after_table), 16u);
  EXPECT_EQ(static_cast<std::int32_t>(u32(model::part_record(db, 16) + model::part::kTextureRow)), -1);
  EXPECT_EQ(replay_assertions(), (std::vector<std::uint32_t>{0x526058}));
}

TEST_F(ManifestTest, TheLastSlotNamingThePartWins) {
  std::vector<std::string> slots;
  for (int i = 0; i < 19; ++i) slots.push_back("slot" + std::to_string(i));
  script_manifest(slots, {});
  put_u32(db + model::database::kPartCount, 2);
  auto& found = a.services.scripted["engine_004b82b0"];
  // The comparison is asked 19 times for a part, and 1 means the names match. Part 0 matches slots
  // 3 and 7, and the scan must run to the end, or the leftover answers would be taken for part 1.
  for (int i = 0; i < 19; ++i) found.push_back(i == 3 || i == 7 ? 1 : 0);
  for (int i = 0; i < 19; ++i) found.push_back(0);
  method(kAnimationIndexes, db, build.text("slots"));
  EXPECT_EQ(u32(model::part_record(db, 0) + model::part::kAnimationSlot), 7u);
  // No slot names part 1, so it gets -1 and causes the one assertion expected below.
  EXPECT_EQ(static_cast<std::int32_t>(u32(model::part_record(db, 1) + model::part::kAnimationSlot)), -1);
  EXPECT_EQ(replay_assertions(), (std::vector<std::uint32_t>{0x52609C}));
}

class SpoolerTest : public SkaterTest {
 protected:
  SpoolerTest() {
    put_u32(kPlayerSpooler, 0x6000);
    const std::uint32_t folder = build.text("old");
    // This is the current folder the spooler saves before switching to its own, and must set again
    // afterwards.
    answer(0x4496F0, folder);
    put_text(0x526330, "skaters");
    call(kSpoolerThunk);
    // The member shares its name with the namespace alias; skater::kSize still works because a
    // name before the double colon is looked up among namespaces and types.
    skater = build.reserve(skater::kSize);
  }
  void request(std::uint32_t checksum, const std::string& name) {
    method(kSpoolAdd, kSpooler, checksum, build.text(name), 3u, 5u, 0u, skater);
  }
  std::uint32_t skater = 0;
};

TEST_F(SpoolerTest, AnIdleSpoolerOnlyVisitsTheTextureFolder) {
  forget_calls();
  EXPECT_EQ(call(kPumpThunk), 1u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine(0x4496F0), engine(0x449700), engine(0x449700)}));
  // The second call passes a scratch copy of the old folder name, so the restore does not depend
  // on the pointer the getter returned.
  EXPECT_EQ(args_of(engine(0x449700)), (Calls{{0x526330}, {0x7FF01C00}}));
  EXPECT_EQ(text_at(0x7FF01C00), "old");
}

TEST_F(SpoolerTest, OneLoadFinishesAndTheNextStartsInTheSamePump) {
  request(0xC1, "one.bmp");
  request(0xC2, "two.bmp");
  answer(0x4B5370, 17);
  EXPECT_EQ(call(kPumpThunk), 0u);
  EXPECT_EQ(u8(kSpooler + 4), 1u);
  // The request being loaded is held right after the table, at 8 + 64 * 44 = 2824, with the same
  // layout as an entry; the handle 17 goes to its offset 20.
  EXPECT_EQ(args_of(engine(0x4B5370)), (Calls{{0x6000, kSpooler + 2824 + 4, 1, 1, 0xFFFFFFFF}}));
  EXPECT_EQ(u32(kSpooler + 2824 + 20), 17u);
  EXPECT_EQ(call(kPumpThunk), 0u);  // not ready yet
  EXPECT_TRUE(args_of(engine(0x4B5990)).empty());

  forget_calls();
  // Bits above the low byte are set so that a test of the full word against 1 would fail.
  answer(0x4B58A0, 0x101);  // only the low byte counts
  answer(0x4B5990, 0x7777);
  EXPECT_EQ(call(kPumpThunk), 0u);
  EXPECT_EQ(args_of(engine(0x457E10)), (Calls{{0xC1, 0x7777, kSpooler + 2824 + 4}}));
  EXPECT_EQ(args_of("mem_delete"), (Calls{{0x7777}}));
  // Slot 3 of the owning skater takes the finished name. This has to happen before the next
  // request starts, because that one overwrites the same name field.
  EXPECT_EQ(text_at(skater + skater::kTextureNames + 16 * 3), "one.bmp");
  EXPECT_EQ(text_at(kSpooler + 2824 + 4), "two.bmp");  // started at once
  EXPECT_EQ(u8(kSpooler + 4), 1u);

  answer(0x4B5990, 0x8888);
  // The ready answer still stands, so the second load finishes in this pump, and with nothing left
  // to start the result is 1.
  EXPECT_EQ(call(kPumpThunk), 1u);
  EXPECT_EQ(u8(kSpooler + 4), 0u);
}

TEST_F(SpoolerTest, ClearingWhileLoadingNeverTakesTheBuffer) {
  request(0xC1, "one.bmp");
  call(kPumpThunk);
  call(kClearThunk);
  EXPECT_EQ(u8(kSpooler + 4), 0u);
  // The load would now be reported as ready, but the cleared loading flag must keep the pump from
  // asking for its buffer.
  answer(0x4B58A0, 1);
  forget_calls();
  EXPECT_EQ(call(kPumpThunk), 1u);
  EXPECT_TRUE(args_of(engine(0x4B5990)).empty());
}

}  // namespace
}  // namespace plankrun::testing
