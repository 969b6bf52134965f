// The resource spooler and the named resource tags, through the natives at
// their retail addresses and by name: queueing, the three steps of a load,
// the ring's wrap, environment slot recycling, and tag lookup by name.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/runtime/psx/psx_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

namespace qf = runtime::psx::queue_field;
namespace rf = runtime::psx::region_field;
using runtime::psx::kEnvironmentSlots;
using runtime::psx::queue_entry;

class Spooler : public PsxArena {
 protected:
  static constexpr std::uint32_t kName = 0x7FF00000;
  static constexpr std::uint32_t kReading = runtime::psx::kFileReadState;

  Spooler() { a.put_text(runtime::psx::kQueueSuffix, ".psx"); }

  std::uint32_t queue(const std::string& name, std::uint32_t type, std::uint32_t texture_refs = 0) {
    a.put_text(kName, name);
    return call(0x4B37A0, kName, type, texture_refs, 1);
  }
  std::uint32_t step() { return call(0x4B39B0); }
  static std::vector<std::uint8_t> environment_file() {
    PsxFileSpec spec;
    spec.items = {{}};
    spec.models = {{.flags = 0x08}};
    return build_psx_file(spec);
  }

};

TEST_F(Spooler, AQueuedFileTakesThreeStepsAndIsParsed) {
  files["level.psx"] = environment_file();
  EXPECT_EQ(call(0x4B39B0), 0u);  // an empty queue: nothing happens
  EXPECT_TRUE(call_names().empty());

  const std::uint32_t region = queue("level", 0, 1);
  EXPECT_EQ(region, 0u);
  EXPECT_EQ(region_name(0), "level");
  EXPECT_EQ(a.memory.cstring(queue_entry(0), 13), "level.psx");
  EXPECT_EQ(call_named("PSX_SpoolBusy"), 1u);

  EXPECT_EQ(step(), 0u);  // started: the region
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(files["level.psx"].size()), 1, 1, 0}));
  EXPECT_EQ(region_word(0, rf::kFileSize), files["level.psx"].size());
  EXPECT_EQ(region_byte(0, rf::kTextureRefs), 1u);
  put_u32(kReading, 7);
  EXPECT_EQ(step(), 7u);  // still reading
  put_u32(kReading, 0);
  EXPECT_EQ(step(), 0u);  // read
  EXPECT_EQ(region_byte(0, rf::kState), 0u);
  EXPECT_EQ(step(), 0u);  // finished: parsed
  EXPECT_EQ(region_byte(0, rf::kState), 1u);
  EXPECT_EQ(call_named("PSX_SpoolBusy"), 0u);

  // Loaded already, or queued already: the same region, nothing queued.
  EXPECT_EQ(queue("LEVEL", 0), 0u);
  const std::uint32_t other = queue("other", 2);
  EXPECT_EQ(queue("other", 2), other);
  EXPECT_EQ(u32(runtime::psx::kQueueWrite), 2u);
}

TEST_F(Spooler, TheFinishOfTheTwentiethEntryReturnsOne) {
  for (std::uint32_t i = 0; i < 20; ++i) {
    ASSERT_EQ(queue("f" + std::to_string(i), 2), i);
    step();
    step();
    EXPECT_EQ(step(), i == 19 ? 1u : 0u) << i;
    EXPECT_EQ(region_byte(i, rf::kState), 0u);  // loaded only
  }
  EXPECT_EQ(u32(runtime::psx::kQueueRead), 0u);
  EXPECT_EQ(queue("one more", 2), 0xFFFFFFFFu);  // no free region: nothing queued
  EXPECT_EQ(u32(runtime::psx::kQueueWrite), 0u);
}

TEST_F(Spooler, AThirdEnvironmentRecyclesTheSlotToReplaceNext) {
  for (const char* name : {"a.psx", "b.psx", "c.psx"}) files[name] = environment_file();
  std::vector<std::uint32_t> regions;
  for (const char* name : {"a", "b", "c"}) {
    queue(name, 1);
    call(0x4B3DF0);  // drained: every step and the file layer's turns
  }
  EXPECT_EQ(a.i32(kEnvironmentSlots), 0);
  EXPECT_EQ(a.i32(kEnvironmentSlots + 4), 1);
  EXPECT_EQ(region_name(0), "c");  // slot 0's region was cleared and reused
  EXPECT_EQ(region_name(1), "b");
  EXPECT_EQ(u32(runtime::psx::kEnvironmentList), region_word(0, rf::kItems));
  EXPECT_EQ(u32(runtime::psx::kEnvironmentTrailing), call(0x4B20F0, region_word(0, rf::kFileBase)));
  EXPECT_FALSE(args_of("file_continue").empty());
}

// The file layer counts failed read steps; a file that cannot be read
// keeps the spooler reading, and the drain gives up with the file layer's
// fault at the limit.
TEST_F(Spooler, ADrainOfAFileThatCannotBeReadStopsAtTheFailedReadLimit) {
  files["level.psx"] = environment_file();
  queue("level", 0);
  step();  // started
  a.put_text(0x561564, "level.psx");  // the last resource opened
  put_u32(kReading, 4);               // its read never ends
  put_u32(0x5615EC, 600);             // consecutive failed read steps
  EXPECT_EQ(fault_text<std::runtime_error>([&] { kits->psx_spool.drain_spooler(); }), "level.psx: the file cannot be read (600 failed reads)");
}

TEST_F(Spooler, FixedFieldsKeepTheirSize) {
  const std::uint32_t r = runtime::psx::region_record(0);
  a.put<std::uint8_t>(r + 9, 0xEE);
  queue("longername", 0);
  EXPECT_EQ(region_name(0), "longerna");
  EXPECT_EQ(a.get<std::uint8_t>(r + 9), 0xEEu);  // the byte after the name field
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x53804C}));
  EXPECT_EQ(a.memory.cstring(queue_entry(0), 13), "longername.p");
  EXPECT_EQ(a.get<std::uint8_t>(queue_entry(0) + qf::kValid), 1u);
}

TEST_F(Spooler, TagsAreListedNewestFirstAndFoundByNameWithoutRegardToCase) {
  PsxFileSpec empty;
  empty.chunks = {{.type = 69, .data = build_named_tag({})}};
  empty.textures = {0x1};
  parse(0, empty, "bits");
  const std::uint32_t first_node = u32(runtime::psx::kNamedResources);
  ASSERT_NE(first_node, 0u);  // a tag with no groups is still listed

  PsxFileSpec spec;
  spec.textures = {0x51, 0x52};
  spec.chunks = {{.type = 69, .data = build_named_tag({{"rail", {{7, 1}}}, {"grind", {{8, 0}, {9, 1}}}})}};
  PsxFileLayout layout;
  const std::uint32_t base = parse_layout(1, spec, layout, "bits");
  EXPECT_EQ(u32(u32(runtime::psx::kNamedResources) + 4), first_node);
  const std::uint32_t tag = base + layout.chunk_data[0];
  const std::uint32_t rail = tag + 4 + 12;
  const std::uint32_t grind = rail + 8 + 12;
  const std::uint32_t material = call(0x4B2030, 0x52);
  EXPECT_EQ(u32(rail + 4), material);  // the index became the material
  EXPECT_EQ(a.get<std::uint8_t>(material + 6) & 0x20, 0x20);
  EXPECT_EQ(a.get<std::uint8_t>(material + 4), 2u);  // counted by both items

  struct Case {
    const char* name;
    std::uint32_t found;
  };
  for (const Case& c : {Case{"RAIL", rail}, Case{"rail", rail}, Case{"Grind", grind}, Case{"grind xy", grind},
                        Case{"grin", 0}, Case{"grinds", 0}, Case{"nothing", 0}}) {
    a.put_text(kName, c.name);
    EXPECT_EQ(call(0x4B3680, kName), c.found) << c.name;
  }
}

TEST_F(Spooler, NoNameFindsNoTagGroupAndAddressZeroIsNotRead) {
  PsxFileSpec spec;
  spec.textures = {0x51};
  spec.chunks = {{.type = 69, .data = build_named_tag({{"rail", {{7, 0}}}})}};
  parse(0, spec, "bits");
  a.memory.write(0, "rail", 5);  // what a read of the name would take
  a.put_text(kName, "rail");
  ASSERT_NE(call(0x4B3680, kName), 0u);  // the group is listed
  EXPECT_EQ(call(0x4B3680, 0), 0u);
}

TEST_F(Spooler, ATagItemNamingAMissingTextureIsRefused) {
  PsxFileSpec spec;
  spec.textures = {0x51};
  spec.chunks = {{.type = 69, .data = build_named_tag({{"rail", {{7, 3}}}})}};
  put_region(0, lay(build_psx_file(spec)), "bits");
  EXPECT_THROW(kits->psx_env_kit.parse_environment(0), runtime::psx::PsxFileError);
}

TEST_F(Spooler, ATagWhoseTextureTableHoldsNoSceneMaterialsIsRefusedBeforeItIsFollowed) {
  // A file registered without its parse: its table words are still texture
  // checksums, here the address of a block that is no material.
  const std::uint32_t decoy = block(64);
  a.memory.write(decoy, std::vector<std::uint8_t>(64, 0x5A).data(), 64);
  PsxFileSpec spec;
  spec.textures = {decoy};
  spec.chunks = {{.type = 69, .data = build_named_tag({{"rail", {{7, 0}}}})}};
  PsxFileLayout layout;
  const std::uint32_t base = lay(build_psx_file(spec, &layout));
  const std::uint32_t tag = base + layout.chunk_data[0];
  char word[16];
  std::snprintf(word, sizeof word, "0x%08x", decoy);
  try {
    kits->psx_spool.parse_named_resource_tag(base, tag);
    ADD_FAILURE() << "no error";
  } catch (const runtime::psx::PsxFileError& error) {
    EXPECT_NE(std::string(error.what()).find("BITS_ParseNamedResourceTag: the PSX file at 0x"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find(std::string("tag item 0 names texture 0, whose table word ") + word +
                                             " is not a scene material"),
              std::string::npos)
        << error.what();
  }
  for (std::uint32_t at = decoy; at < decoy + 64; ++at) EXPECT_EQ(a.get<std::uint8_t>(at), 0x5Au) << at - decoy;
  EXPECT_EQ(u32(tag + 4 + 12 + 4), 0u);  // the item still names texture 0
}

}  // namespace
}  // namespace plankrun::testing
