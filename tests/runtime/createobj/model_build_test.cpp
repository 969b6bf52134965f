// The custom skater's model assembly and body scale, the welds of the part
// stitcher, custom skater creation and the definition files, through the
// natives at their retail addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

using custom_model::Entry;
using custom_model::Model;
using Calls = std::vector<std::vector<std::uint32_t>>;
namespace skater = model::skater;

constexpr std::uint32_t kAttachRegion = 0x420C10, kBodyScale = 0x422E30, kWeldPair = 0x4254C0;
constexpr std::uint32_t kStitcherDelete = 0x424A60, kCreate = 0x423800, kInitAll = 0x4236D0;
constexpr std::uint32_t kFreeAll = 0x423B50, kLoadAll = 0x42FA10, kDefinitionConstruct = 0x42F880;
// The manager word is in use only while a skater is being created. The creation tests check that
// it is zero again afterwards, on success and on failure.
constexpr std::uint32_t kManagerWord = 0x56A87C, kFrontManager = 0x561CB4;

// Fills the first slot of the class tables, through which objects are deleted. Of these, 0x518770
// is the table given to a skater and 0x518778 the one given to a stitcher in the tests below.
class BuildTest : public CustomModelArena {
 protected:
  BuildTest() {
    put_text(0x526218, "dflt");
    put_u32(0x51876C, 0x41F350);
    put_u32(0x518770, 0x4200B0);
    put_u32(0x518768, 0x41DBC0);
    put_u32(0x518778, 0x424A60);
  }
};

TEST_F(BuildTest, BodyScaleClampsTheBodyAndFollowsTheFattenMode) {
  struct Case {
    std::uint8_t body;
    std::uint32_t mode;
    std::uint32_t fatten;
    std::uint16_t scale;
  };
  // The body value is held between 90 and 125, so 0 becomes 90, 200 becomes 125 and 100 passes
  // unchanged. Mode 0 sets the scale to 4096 and mode 1 to 2900, while mode 2 leaves the 1234 laid
  // beforehand.
  for (const Case& c : {Case{0, 0, 90, 4096}, Case{200, 1, 125, 2900}, Case{100, 2, 100, 1234}}) {
    forget_calls();
    const std::uint32_t k = build.reserve(skater::kSize), object = build.reserve(64);
    put_u32(k + skater::kDirty, 1);
    put_u32(k + skater::kCustomSlot, 1);
    put_u32(k + skater::kFattenMode, c.mode);
    // The body byte is at +35 of a 128 byte record. Slot 1 is used, so reading the record of slot
    // 0 by mistake would give a different value.
    a.put<std::uint8_t>(0x56A488 + 128 + 35, c.body);
    // Names region 4 as the object's own. That region's byte at +63 starts as 0xFF so that its
    // clearing can be seen.
    a.put<std::uint8_t>(object + 31, 4);
    a.put<std::uint8_t>(0x56D428 + 68 * 4 + 63, 0xFF);
    for (std::uint32_t axis = 0; axis < 3; ++axis) a.put<std::uint16_t>(object + 40 + 2 * axis, 1234);
    method(kBodyScale, k, object);
    EXPECT_EQ(args_of(engine(0x48FD60)), (Calls{{object, c.fatten, 0, c.mode}})) << int{c.body};
    for (std::uint32_t axis = 0; axis < 3; ++axis) EXPECT_EQ(u16(object + 40 + 2 * axis), c.scale);
    EXPECT_EQ(u8(object + 5) & 0x02, 0x02);
    EXPECT_EQ(u8(0x56D428 + 68 * 4 + 63), 0u);
    EXPECT_EQ(u32(k + skater::kDirty), 0u);
    method(kBodyScale, k, object);  // consumed until the next texture reset
    EXPECT_EQ(count_of(engine(0x48FD60)), 1u);
  }
}

TEST_F(BuildTest, WithoutAHostTheFattenWordsGoAlone) {
  // From here calls are replayed without a host and end up in the services' own record. There the
  // call carries only the number words, without the object that leads them in the test above. The
  // body value 110 lies inside the limits and is passed on as it is.
  replay();
  const std::uint32_t k = build.reserve(skater::kSize), object = build.reserve(64);
  put_u32(k + skater::kDirty, 1);
  a.put<std::uint8_t>(0x56A488 + 35, 110);
  method(kBodyScale, k, object);
  std::vector<std::vector<std::uint32_t>> fatten;
  for (const auto& c : a.services.calls) {
    if (c.name == engine(0x48FD60)) fatten.push_back(c.args);
  }
  EXPECT_EQ(fatten, (Calls{{110, 0, 0}}));
}

TEST_F(BuildTest, TheSkatersRegionIsNamedForItsDefinition) {
  const std::uint32_t k = build.reserve(skater::kSize), db = build.reserve(model::database::kSize);
  put_u32(k + skater::kPartDatabase, db);
  put_u32(k + skater::kDefinitionIndex, 3);
  put_u32(db + model::database::kDefinitionRegion, 2);
  build.region(2, "vw2def3", {}, 0x40000000);
  put_u32(0x56D428 + 68 * 2 + 40, 0xC0105);
  // Region 7 is handed out as the skater's own. The numbers are chosen to differ: the definition
  // is 3, the custom slot 1 and the region 7, so the name CUSTOM3 can only follow the definition.
  answer(0x4B4640, 7);
  answer(0x4B3230, 0xFFFFFFFF);
  method(kAttachRegion, k, 1u);
  const std::uint32_t own = 0x56D428 + 68 * 7;
  EXPECT_EQ(u32(k + skater::kRegion), 7u);
  EXPECT_EQ(u32(k + skater::kCustomSlot), 1u);
  EXPECT_EQ(text_at(own), "CUSTOM3");
  EXPECT_EQ(u32(own + 40), 0xC0105u);
  EXPECT_EQ(u32(own + 24), 0u);
  // The region points just past a count word, so the count is read at -4. With 19 model slots the
  // block is 4 + 19 * 4 = 80 bytes, the size asked of alloc, and it is the address of the count
  // that goes to 0x46F470.
  const std::uint32_t table = u32(own + 20);
  EXPECT_EQ(u32(table - 4), 19u);
  EXPECT_EQ(args_of("alloc").front(), (std::vector<std::uint32_t>{80, 0, 1, 0}));
  EXPECT_EQ(args_of(engine(0x46F470)), (Calls{{table - 4}}));
  EXPECT_EQ(u32(k + skater::kDirty), 1u);
}

TEST_F(BuildTest, TheSelectedRowOfEachGroupIsShownAndThePartOrderFollowsTheMap) {
  const std::uint32_t k = build.reserve(skater::kSize), db = build.reserve(model::database::kSize);
  put_u32(k + skater::kPartDatabase, db);
  put_u32(k + skater::kRegion, 0xFFFFFFFF);
  put_u32(db + model::database::kDefinitionRegion, 2);
  struct Part {
    std::uint32_t group, row;
    bool shown;
  };
  // No selection is written, so the selected row is 0. That shows the parts of groups 0 and 3,
  // while row 1 of group 0 and row 2 of group 2 are hidden. Group 4 is hidden even at row 0.
  const std::vector<Part> parts = {{0, 0, true}, {0, 1, false}, {3, 0, true}, {2, 2, false}, {4, 0, false}};
  std::vector<std::uint32_t> models;
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    // Bit 0x20 hides a model. Each model starts in the opposite state to the one expected, so a
    // part that the routine passed over would fail the check.
    models.push_back(build.model(Model{static_cast<std::uint8_t>(parts[i].shown ? 0x20 : 0), {}, {}, {}}));
    build.part(db, i, "p" + std::to_string(i), parts[i].group, parts[i].row, static_cast<std::int32_t>(10 + i));
  }
  build.region(2, "vw2def0", models);
  put_u32(db + model::database::kPartCount, static_cast<std::uint32_t>(parts.size()));
  method(0x421410, k);  // the names reset restitches
  for (std::uint32_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ((u8(models[i]) & 0x20) == 0, parts[i].shown) << i;
  }
  EXPECT_EQ(u32(k + skater::kDirty), 1u);
  forget_calls();
  const std::uint32_t object = build.reserve(64);
  method(0x421460, k, object);
  const Calls order = args_of(engine(0x480CD0));
  // One call for each of the 19 slots, shown or not. The part numbers are 10 + i, so slot 4 takes
  // 10 from the first part and slot 5 takes 12 from the third; the hidden 11 is left out.
  ASSERT_EQ(order.size(), 19u);
  EXPECT_EQ(order[4], (std::vector<std::uint32_t>{object, 4, 10}));  // the first shown part took slot 4
  EXPECT_EQ(order[5], (std::vector<std::uint32_t>{object, 5, 12}));
}

TEST_F(BuildTest, DestroyingADefinitionDeletesEachSkaterOnce) {
  const std::uint32_t d = build.reserve(44), k = build.reserve(skater::kSize);
  method(kDefinitionConstruct, d);
  put_u32(k, 0x518770);
  // The skater has no region, which means that its destruction must not touch the region table.
  // The copy taken below covers the first 20 regions and is compared at the end.
  put_u32(k + skater::kRegion, 0xFFFFFFFF);
  // The skater pointers start at +4, one word per slot, so +8 is slot 1. The definition owns that
  // skater: it is deleted first, and its pointer is cleared, which keeps a second pass from
  // deleting it again.
  put_u32(d + 8, k);
  const std::vector<std::uint8_t> regions = a.memory.bytes(0x56D428, 68 * 20);
  put_u32(0x518848, 0x42F8B0);
  kits->create_obj_kit.delete_object(d);
  EXPECT_EQ(args_of("operator_delete"), (Calls{{k}, {d}}));
  EXPECT_EQ(u32(d + 8), 0u);
  EXPECT_EQ(u32(k), 0x5184B4u);
  EXPECT_EQ(u32(d), 0x5184B4u);
  EXPECT_EQ(a.memory.bytes(0x56D428, 68 * 20), regions);
}

TEST_F(BuildTest, WithoutAFreeRegionNothingIsWrittenBeforeTheRegionTable) {
  // No region is free. Used as an index without a test, -1 would lead to the 68 bytes just before
  // the table, which is why those bytes are saved and compared below.
  answer(0x4B4640, 0xFFFFFFFF);
  // The definition loader gives its copy back and leaves the slot empty.
  const std::uint32_t d = build.reserve(44), file = build.reserve(16);
  method(kDefinitionConstruct, d);
  answer(0x448DD0, file);
  method(0x42F950, d, 1u, 0u, 4u);
  // The region numbers of the copies start at +28, so +32 belongs to slot 1, the slot being
  // loaded.
  EXPECT_EQ(static_cast<std::int32_t>(u32(d + 32)), -1);
  EXPECT_EQ(args_of("mem_delete"), (Calls{{file}}));
  EXPECT_EQ(count_of(engine(0x4B2450)), 0u);
  // A skater without a region of its own: the routines that need one only assert.
  const std::uint32_t k = build.reserve(skater::kSize), db = build.reserve(model::database::kSize);
  put_u32(k + skater::kPartDatabase, db);
  put_u32(db + model::database::kDefinitionRegion, 2);
  build.region(2, "vw2def0", {});
  const std::vector<std::uint8_t> before = a.memory.bytes(0x56D428 - 68, 68);
  forget_calls();
  method(kAttachRegion, k, 0u);
  method(0x423BE0, k, build.reserve(64));
  EXPECT_EQ(static_cast<std::int32_t>(u32(k + skater::kRegion)), -1);
  EXPECT_EQ(a.memory.bytes(0x56D428 - 68, 68), before);
  EXPECT_EQ(count_of("alloc"), 0u);
  EXPECT_EQ(count_of(engine(0x47FE30)), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526274, 0x526274, 0x526274}));
}

TEST_F(BuildTest, WeldsTieVerticesWithinNineUnitsOnEveryAxis) {
  const std::uint32_t s0 = build.model(Model{0, {{0, 0, 0, 0}}, {}, {}});
  // Against the vertex at the origin these are 9 units away, 10 units away, and 9 units away on
  // each axis at once. The last is more than 15 units off in a straight line and still welds,
  // because the axes are tested one by one.
  const std::uint32_t s1 = build.model(Model{0, {{9, 0, 0, 0}, {10, 0, 0, 0}, {9, -9, 9, 0}}, {}, {}});
  const std::uint32_t d0 = build.model(Model{0, {{0, 0, 0, 0}}, {}, {}});
  const std::uint32_t d1 = build.model(Model{0, {{9, 0, 0, 0}, {10, 0, 0, 0}, {9, -9, 9, 0}}, {}, {}});
  const std::uint32_t source = build.region(2, "vw2def0", {s0, s1});
  const std::uint32_t destination = build.region(5, "CUSTOM0", {d0, d1});
  const std::uint32_t map = 0x7FF03000;
  // A map entry is two words: the slot and its source model. Only slots 0 and 1 have a source, and
  // -1 marks the rest as empty, which the last weld call relies on.
  for (std::uint32_t i = 0; i < 120; ++i) {
    put_u32(map + 8 * i, i);
    put_u32(map + 8 * i + 4, i < 2 ? i : 0xFFFFFFFF);
  }
  const std::uint32_t pose = build.reserve(48);
  // Lays two poses of 24 bytes with 4096, which stands for one, on the diagonal and zeros
  // elsewhere. Neither part is turned or moved, so the vertices are compared exactly as they were
  // laid.
  for (std::uint32_t r = 0; r < 2; ++r) {
    for (std::uint32_t d = 0; d < 3; ++d) a.put<std::int16_t>(pose + 24 * r + 2 * (4 * d), 4096);
  }
  answer(0x430920, pose);
  call(kWeldPair, 0x9000u, source, destination, 0u, 1u, map);
  // Vertices are 8 bytes each from +28 of the model, with the weld mark in byte 6. The vertex of
  // the first part is marked 1, and those of the second part tied to it are marked 2.
  EXPECT_EQ(u8(d0 + 28 + 6), 1u);
  EXPECT_EQ(u8(d1 + 28 + 6), 2u);
  EXPECT_EQ(u8(d1 + 28 + 8 + 6), 0u);  // 10 units apart
  EXPECT_EQ(u8(d1 + 28 + 16 + 6), 2u);
  // A tied vertex gives up its own x, laid as 9, and holds there the index of the vertex it is
  // tied to.
  EXPECT_EQ(a.get<std::int16_t>(d1 + 28 + 16), 0);  // seam index 0
  EXPECT_EQ(u8(s1 + 28 + 6), 0u);                   // the source models stay as they were
  EXPECT_EQ(args_of(engine(0x430920)), (Calls{{0x9000}}));
  // Without object storage the pairs are skipped.
  forget_calls();
  answer(0x47FD30, 0);
  call(0x4252C0, source, source, destination, map);
  EXPECT_EQ(count_of(engine(0x430920)), 0u);
  EXPECT_EQ(count_of(engine(0x47FE30)), 0u);
  // A pair whose slot has no source model welds nothing.
  forget_calls();
  // Slots 2 and 3 have -1 as their source in the map. The mark left by the first weld must
  // survive, so the call may neither weld nor reset anything.
  call(kWeldPair, 0x9000u, source, destination, 2u, 3u, map);
  EXPECT_EQ(u8(d0 + 28 + 6), 1u);

  const std::uint32_t stitcher = build.reserve(4);
  put_u32(stitcher, 0x518778);
  // With a flag of 0 the object is only torn down: its table goes back to the base one and the
  // memory stays with the caller.
  EXPECT_EQ(method(kStitcherDelete, stitcher, 0u), stitcher);
  EXPECT_EQ(u32(stitcher), 0x5184B4u);
  EXPECT_EQ(count_of("operator_delete"), 0u);
}

class CreateTest : public BuildTest {
 protected:
  // Texture set 42 of record `slot`, whose first texture name has `digit` as its eighth character.
  void lay_set(std::uint32_t slot, char digit) {
    put_u32(0x56A488 + 128 * slot + 100, 42);
    const std::uint32_t entry = build.reserve(32);
    // The word texture has seven letters, so the digit lands on the eighth place, the one the
    // variant is read from.
    put_text(entry + 8, std::string("texture") + digit + ".bmp");
    const std::uint32_t set = build.reserve(68);
    put_u32(set + 48, entry);
    // These answers hold one value per routine, so a second call of this helper replaces the set
    // of the first.
    answer(0x41DC30, set);
    answer(0x4B4640, 8);
    answer(0x4B3230, 0xFFFFFFFF);
  }
};

TEST_F(CreateTest, TheVariantComesFromTheEighthCharacterAndTheManagerWordEndsClear) {
  struct Case {
    char digit;
    bool given;
    std::uint32_t variant;
  };
  // The variant is the digit counted from '1', so '1' gives 0 and '3' gives 2. The first case
  // brings its own manager and the second leaves creation to make one.
  for (const Case& c : {Case{'1', true, 0}, Case{'3', false, 2}}) {
    forget_calls();
    lay_set(1, c.digit);
    const std::uint32_t given = c.given ? build.reserve(27152) : 0;
    const std::uint32_t k = call(kCreate, 1u, 3u, 1u, 0u, given);
    ASSERT_NE(k, 0u);
    EXPECT_EQ(u32(k + skater::kTextureVariant), c.variant) << c.digit;
    EXPECT_EQ(u32(k + skater::kUseSpooler), 1u);
    EXPECT_EQ(u32(kManagerWord), 0u);
    EXPECT_EQ(args_of(engine(0x422690)), (Calls{{k, 1}}));
    // A manager made for the build is given back; a given one is left alone.
    const Calls loaded = args_of(engine(0x41DEA0));
    EXPECT_EQ(loaded.size(), c.given ? 0u : 1u);
    if (!c.given) {
      const Calls deleted = args_of("operator_delete");
      // The manager is known by the first word of its load call. The list is searched because
      // other blocks may be deleted around it.
      EXPECT_NE(std::find(deleted.begin(), deleted.end(), std::vector<std::uint32_t>{loaded[0][0]}), deleted.end());
    }
  }
}

TEST_F(CreateTest, AFailedSkaterAllocationGivesZeroWithTheManagerWordClear) {
  lay_set(0, '1');
  heap_full = true;
  // The manager address has nothing laid behind it; it is passed only so that creation does not
  // need to make one. The failed allocation must still clear the manager word on its way out.
  EXPECT_EQ(call(kCreate, 0u, 0u, 0u, 0u, 0x33000000u), 0u);
  EXPECT_EQ(u32(kManagerWord), 0u);
}

TEST_F(CreateTest, InitAllVisitsEveryCustomCharacterAndAssertsTheFifth) {
  put_u32(kFrontManager, 0x5500);
  // Bit 0x02 marks a character as custom. Five are marked, at scattered places, yet they are
  // passed on as 0 to 4: the number counts the custom characters found and is not the character's
  // index. The fifth raises the assertion but is still visited.
  for (std::uint32_t c : {0u, 3u, 5u, 9u, 12u}) a.put<std::uint8_t>(0x53A514 + 368 * c, 0x02);
  put_u32(0x568648, 0x99);
  const std::uint32_t tricks = build.reserve(5132), table = build.reserve(4);
  // The trick object gets a table whose first slot is its delete routine, because it is made for
  // this call only and is deleted through that table, with flag 1, at the end.
  put_u32(tricks, table);
  put_u32(table, 0x4BB770);
  queue("operator_new", {tricks});
  call(kInitAll);
  EXPECT_EQ(u32(0x568648), 0u);
  EXPECT_EQ(args_of(engine(0x4BB4F0)), (Calls{{tricks}}));
  EXPECT_EQ(args_of(engine(0x422F20)),
            (Calls{{0, 0x5500, tricks}, {1, 0x5500, tricks}, {2, 0x5500, tricks}, {3, 0x5500, tricks},
                   {4, 0x5500, tricks}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526584}));
  EXPECT_EQ(args_of(engine(0x4BB770)), (Calls{{tricks, 1}}));
}

TEST_F(CreateTest, FreeAllWaitsForTheSpooler) {
  const std::uint32_t k1 = build.reserve(skater::kSize), k2 = build.reserve(skater::kSize);
  put_u32(k1 + skater::kTextureBuffer, 0x111);
  put_u32(k2 + skater::kTextureBuffer, 0x222);
  const std::uint32_t table = build.reserve(12);
  // The middle entry of the three stays null, and the call has to step over it.
  put_u32(table, k1);
  put_u32(table + 8, k2);
  a.put<std::uint8_t>(0x5601D0 + 4, 1);  // loading, not ready
  EXPECT_EQ(call(kFreeAll, 3u, table), 0u);
  EXPECT_TRUE(args_of("mem_delete").empty());
  a.put<std::uint8_t>(0x5601D0 + 4, 0);
  // Marks the 64 spooler entries, 44 bytes each from +8, as finished. Only then does the call
  // return 1 and free the texture buffers; before that it returns 0 and frees nothing, so the
  // caller can try again.
  for (std::uint32_t i = 0; i < 64; ++i) put_u32(0x5601D0 + 8 + 44 * i + 28, 1);
  EXPECT_EQ(call(kFreeAll, 3u, table), 1u);
  EXPECT_EQ(args_of("mem_delete"), (Calls{{0x111}, {0x222}}));
}

TEST_F(CreateTest, LoadAllMakesACopyAndASkaterForEachSavedSlot) {
  for (const bool any : {false, true}) {
    forget_calls();
    // The byte at +38 tells whether a slot is saved. Slots 0 and 2 are used, with a gap between
    // them, so a result stored by count instead of by slot would show up.
    for (std::uint32_t s = 0; s < 4; ++s) a.put<std::uint8_t>(0x56A488 + 128 * s + 38, any && (s == 0 || s == 2));
    lay_set(0, '1');
    lay_set(2, '1');
    put_u32(kFrontManager, 0x5500);
    const std::uint32_t file = build.reserve(64);
    put_text(file, "definition file");
    answer(0x448DD0, file);
    answer(0x46F510, 64);
    // Regions are handed out in this order. Slot 0's copy takes 11 and slot 2's copy takes 13,
    // because 12 is used up between them.
    queue(engine(0x4B4640), {11, 12, 13, 14});
    const std::uint32_t d = build.reserve(44);
    method(kDefinitionConstruct, d);
    method(kLoadAll, d, 0u);
    EXPECT_EQ(u32(d + 24), 0u);
    // The file is freed last, after the copies have been made from it, and the definition's
    // pointer to it at +24 is zero by then.
    EXPECT_EQ(args_of("mem_delete").back(), (std::vector<std::uint32_t>{file}));
    if (!any) {
      EXPECT_EQ(count_of("alloc"), 0u);
      for (std::uint32_t s = 0; s < 4; ++s) EXPECT_EQ(u32(d + 4 + 4 * s), 0u);
      // Region numbers that this round did not use are dropped, so that the next round starts with
      // its own.
      queues.clear();
      continue;
    }
    EXPECT_NE(u32(d + 4), 0u);
    EXPECT_EQ(u32(d + 8), 0u);
    EXPECT_NE(u32(d + 12), 0u);
    EXPECT_EQ(u32(d + 16), 0u);
    EXPECT_EQ(u32(d + 28), 11u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(d + 32)), -1);
    EXPECT_EQ(u32(d + 36), 13u);
    EXPECT_EQ(text_at(0x56D428 + 68 * 11), "vw2def0");
    EXPECT_EQ(text_at(0x56D428 + 68 * 13), "vw2def2");
    // The region holds a block of its own and not the file, which has been freed by now; the text
    // proves that the contents were copied.
    const std::uint32_t copy = u32(0x56D428 + 68 * 11 + 24);
    EXPECT_EQ(text_at(copy), "definition file");
    EXPECT_EQ(args_of(engine(0x4B5010)).front(), (std::vector<std::uint32_t>{copy, 0}));
    EXPECT_EQ(u32(kManagerWord), 0u);
  }
}

}  // namespace
}  // namespace plankrun::testing
