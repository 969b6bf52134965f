// The parse of a PSX file in place, through PSX_ParseEnvironment at its
// retail address: the model table and trailing tables, the scene materials,
// the palettes, every chunk type, the fix-ups, and the refusal of files whose
// structure leaves their block.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/psx/psx_file.h"
#include "tests/runtime/psx/psx_arena.h"

namespace plankrun::testing {
namespace {

namespace rf = runtime::psx::region_field;
using runtime::psx::PsxFileError;

// The tests build a file's bytes from a PsxFileSpec, lay them in a heap block, point a region
// record at that block and then run the parse on the region. The builder's PsxFileLayout gives
// offsets into the file, so an expected guest address is the block's base plus an offset. Results
// are read back from three places: the region record, the file's own bytes, which the parse
// rewrites, and the calls the recording host has seen. The arena remembers the exact size of a
// block, which is what the parse has to measure a file against. Where a refusal is expected, the
// kit is called directly and its PsxFileError caught.
class ParseEnvironment : public PsxArena {};

// Bit 0x08 is the one flag set here, so further flag bits found in a model after the parse were
// put there by the fix-ups.
PsxModelSpec2 plain_model() { return PsxModelSpec2{.flags = 0x08}; }

TEST_F(ParseEnvironment, RelocatesTheModelTableAndFindsTheTrailingTablesAfterTheEndWord) {
  PsxFileSpec spec;
  spec.items = {{.model = 1}};
  spec.models = {plain_model(), plain_model()};
  // The trailing tables lie beyond these 300 bytes, so they are found at the right place only if
  // the unknown chunk is stepped over by its whole size.
  spec.chunks = {{.type = 99, .data = std::vector<std::uint8_t>(300, 0xFF)}};  // skipped by its size
  spec.textures = {0x11};
  PsxFileLayout layout;
  const std::uint32_t base = lay(build_psx_file(spec, &layout));
  put_region(2, base, "level");
  call(0x4B2450, 2);

  EXPECT_EQ(region_word(2, rf::kModelTable), base + layout.model_table);
  // The table's words are rewritten in place, from offsets in the file to guest addresses.
  EXPECT_EQ(u32(base + layout.model_table), base + layout.models[0]);
  EXPECT_EQ(u32(base + layout.model_table + 4), base + layout.models[1]);
  EXPECT_EQ(region_word(2, rf::kTrailing), base + layout.trailing);
  // This routine takes the file's base, not a region, and must agree with the address the parse
  // stored in the region.
  EXPECT_EQ(call(0x4B20F0, base), base + layout.trailing);
  EXPECT_EQ(region_byte(2, rf::kState), 1u);
  EXPECT_EQ(region_byte(2, rf::kPalettesRead), 1u);
  EXPECT_TRUE(assertions().empty());
}

// The offset is added to the checksum in the file before a material is looked up or made. In the
// second round the file holds 0x500 + 0x300 = 0x800, and the material is registered under 0x800 +
// 0x100 = 0x900. In the first round both are 0x500.
TEST_F(ParseEnvironment, TheChecksumOffsetMovesEveryTextureChecksum) {
  for (const std::uint32_t offset : {0u, 0x100u}) {
    put_u32(runtime::psx::kChecksumOffset, offset);
    PsxFileSpec spec;
    spec.textures = {0x500 + offset * 3};
    PsxFileLayout layout;
    const std::uint32_t base = lay(build_psx_file(spec, &layout));
    put_region(offset == 0 ? 0 : 1, base, "level");
    call(0x4B2450, offset == 0 ? 0 : 1);
    const std::uint32_t material = call(0x4B2030, 0x500 + offset * 4);
    ASSERT_NE(material, 0u) << offset;
    // The table's first word is passed over; the word after it held the checksum and now holds the
    // material's address.
    EXPECT_EQ(u32(base + layout.textures + 4), material) << offset;
    EXPECT_EQ(u32(material + runtime::psx::material_field::kChecksum), 0x500 + offset * 4) << offset;
  }
}

// Parsing the same two checksums into two regions takes the usage of 0x77 to 2, while the material
// made beforehand for 0x99 keeps its -1 through both parses.
TEST_F(ParseEnvironment, FilesShareMaterialsByChecksumAndCountThemButAnUncountedOneStaysUncounted) {
  const std::uint32_t uncounted = kits->psx_spool.alloc_material(0x99);
  a.put<std::int16_t>(uncounted + runtime::psx::material_field::kUsage, -1);
  PsxFileSpec spec;
  spec.textures = {0x77, 0x99};
  parse(0, spec, "one");
  parse(1, spec, "two");
  const std::uint32_t shared = call(0x4B2030, 0x77);
  EXPECT_EQ(usage(shared), 2);
  EXPECT_EQ(usage(uncounted), -1);

  call(0x4B32F0, 0, 1, 0);  // clearing one file keeps the material
  EXPECT_EQ(call(0x4B2030, 0x77), shared);
  EXPECT_EQ(usage(shared), 1);
  // The calls of the first clear are dropped, so the deletes counted below belong to the clear
  // that brings the usage of 0x77 to zero.
  forget_calls();
  call(0x4B32F0, 1, 1, 0);  // clearing both frees it
  EXPECT_EQ(call(0x4B2030, 0x77), 0u);
  // The uncounted material would be a third delete if clearing freed it.
  EXPECT_EQ(args_of("mem_delete").size(), 2u);  // the material and the file
}

// With a checksum offset of 3, the file's keys 0xA, 0xB and 0xC are looked up as 0xD, 0xE and 0xF.
// A node exists for 0xE, so two palettes are created and converted, one from each table.
TEST_F(ParseEnvironment, APaletteIsCreatedOnlyForAKeyNotYetRegistered) {
  put_u32(runtime::psx::kChecksumOffset, 3);
  palette_nodes[0xB + 3] = 0x700000;
  a.host.answers[engine_name(runtime::psx::kPaletteCreate)] = 0x710000;
  a.host.answers[engine_name(runtime::psx::kPaletteConvert)] = 0x720000;
  PsxFileSpec spec;
  spec.palettes16 = {0xA, 0xB};
  spec.palettes256 = {0xC};
  PsxFileLayout layout;
  const std::uint32_t base = lay(build_psx_file(spec, &layout));
  put_region(0, base, "level");
  call(0x4B2450, 0);

  // The first palette's colours start 8 bytes into its table, after the count word and the
  // palette's key.
  const std::uint32_t colours16 = base + layout.palettes16 + 8;
  const std::uint32_t colours256 = base + layout.palettes256 + 8;
  // The last argument tells the tables apart: 1 for a 16-colour palette and 2 for a 256-colour
  // one. The conversion below is given the number of colours instead.
  EXPECT_EQ(args_of(engine_name(runtime::psx::kPaletteCreate)),
            (std::vector<std::vector<std::uint32_t>>{{0xA + 3, colours16, 1}, {0xC + 3, colours256, 2}}));
  EXPECT_EQ(args_of(engine_name(runtime::psx::kPaletteConvert)),
            (std::vector<std::vector<std::uint32_t>>{{0xA + 3, colours16, 16}, {0xC + 3, colours256, 256}}));
  // The conversion's result is stored in the created node at +12.
  EXPECT_EQ(u32(0x710000 + 12), 0x720000u);
}

// The eight cases use regions 0 to 7, one each, so a field set by one chunk type cannot be taken
// for the work of the next. The named tag then goes into region 8.
TEST_F(ParseEnvironment, EveryChunkTypeIsNotedInTheRegion) {
  struct Case {
    std::uint32_t type;
    std::uint32_t field;  // region word that holds the data, or 0
    const char* call;     // the call the chunk makes, or ""
  };
  // Types 42 and 44 share one field, and 123456 stands for a type that sets no field and makes no
  // call.
  const Case cases[] = {
      {6, rf::kChunk6, "engine_00464a80"}, {7, rf::kChunk7, ""},          {10, 0, "engine_004667e0"},
      {42, rf::kAnimation, ""},            {44, rf::kAnimation, ""},      {0x52454948, rf::kHierarchy, ""},
      {0x73424752, rf::kRgbs, ""},         {123456, 0, ""},
  };
  std::uint32_t region = 0;
  for (const Case& c : cases) {
    forget_calls();
    PsxFileSpec spec;
    spec.chunks = {{.type = c.type, .data = {1, 2, 3, 4}}};
    PsxFileLayout layout;
    const std::uint32_t base = lay(build_psx_file(spec, &layout));
    put_region(region, base, "level");
    call(0x4B2450, region);
    const std::uint32_t data = base + layout.chunk_data[0];
    // All five fields are checked for each type, so data noted in the wrong field fails as well as
    // data not noted at all.
    for (std::uint32_t field : {rf::kChunk6, rf::kChunk7, rf::kAnimation, rf::kHierarchy, rf::kRgbs}) {
      EXPECT_EQ(region_word(region, field), field == c.field ? data : 0u) << c.type << " field " << field;
    }
    EXPECT_EQ(region_byte(region, rf::kHasAnimation), c.type == 42 || c.type == 44 ? 1u : 0u) << c.type;
    if (*c.call != '\0') {
      const auto args = args_of(c.call);
      ASSERT_EQ(args.size(), 1u) << c.type;
      // The data's address is the last argument of the call, whatever comes before it.
      EXPECT_EQ(args[0].back(), data) << c.type;
    }
    if (c.type == 6) {
      // The address kept here is that of the chunk itself, whose type and size words take the 8
      // bytes before its data.
      EXPECT_EQ(u32(runtime::psx::kLastChunk6), data - 8);
    }
    if (c.type == 10) {
      EXPECT_EQ(args_of(c.call)[0].front(), 0xFFFFFFFFu);  // the region holds no environment slot
    }
    ++region;
  }

  // A named resource tag is registered on the list.
  PsxFileSpec spec;
  // A tag without groups is enough, since the tag is listed whether or not it holds any.
  spec.chunks = {{.type = 69, .data = build_named_tag({})}};
  PsxFileLayout layout;
  const std::uint32_t base = lay(build_psx_file(spec, &layout));
  put_region(region, base, "bits");
  call(0x4B2450, region);
  const std::uint32_t node = u32(runtime::psx::kNamedResources);
  ASSERT_NE(node, 0u);
  // A list node's first word is the address of the tag's data inside the file.
  EXPECT_EQ(u32(node), base + layout.chunk_data[0]);
}

// The fix-ups run as part of the parse, so one call at the retail address gives all the results
// checked here.
TEST_F(ParseEnvironment, FinalizeFixesFacesModelsAndItems) {
  // The reference's palette must have a node, or the reference is skipped and the material gets no
  // texture window.
  palette_nodes[0x40] = 0x700000;
  PsxFileSpec spec;
  spec.items = {{.model = 0}, {.model = 0}};
  PsxModelSpec2 model = plain_model();
  // 0xFFFF asks for the default, which is read from the half-word at 0x533944 set below.
  model.half24 = 0xFFFF;
  model.faces = {{.flags = 0x23, .texture = 0, .word8 = 0xAB123456, .half12 = 5},
                 {.flags = 0x1814, .size = 20, .byte6 = 7}};
  model.vertices = {{.y = 3, .flags = 0x12}};
  spec.models = {model};
  spec.textures = {0x5};
  spec.references = {{.colours = 16, .palette = 0x40, .texture = 0, .width = 16, .height = 16}};
  a.put<std::uint16_t>(0x533944, 0x1234);
  PsxFileLayout layout;
  const std::uint32_t base = parse_layout(3, spec, layout);

  const std::uint32_t m = base + layout.models[0];
  const std::uint32_t face = base + layout.faces[0];
  EXPECT_EQ(a.get<std::uint16_t>(face), 0xA3u);                   // bit 7 toggled
  EXPECT_EQ(a.get<std::int16_t>(face + 12), 40);                   // times 8
  EXPECT_EQ(u32(face + 8), 0x123456u);                             // low 24 bits
  // The window's masks count in steps of 8 texels. A 16 by 16 texture has 32 - 16 / 8 = 30 = 0x1E
  // in both directions, and 0x1E | 0x1E << 5 is 0x3DE.
  EXPECT_EQ(u32(face + 28), 0xE20003DEu);                          // the material's texture window
  // The second face begins 32 bytes after the first, which is the first face's length.
  EXPECT_EQ(a.get<std::uint8_t>(face + 32 + 7), 7u);               // byte +6 copied to +7
  EXPECT_EQ(a.get<std::uint8_t>(m), 0x08u | 0x10 | 0x40 | 0x04);   // flags from the masks
  EXPECT_EQ(a.get<std::uint8_t>(m + 1), 1u);                       // a vertex with flag 0x10
  EXPECT_EQ(a.get<std::uint16_t>(m + 24), 0x1234u);                // the default half-word
  // The vertex was written with 3 at +2, so 3 x 8 = 24 is now at +0, and +2 is cleared.
  EXPECT_EQ(a.get<std::int16_t>(m + 28), 24);                      // moved vertex: +2 x 8 into +0
  EXPECT_EQ(a.get<std::int16_t>(m + 30), 0);
  EXPECT_EQ(region_byte(3, rf::kPlain), 0u);                       // flag 0x04 set

  const std::uint32_t first = region_word(3, rf::kItems);
  ASSERT_NE(first, 0u);
  // The number of items is stored in the word just before the first item.
  EXPECT_EQ(u32(first - 4), 2u);
  // Items are 76 bytes long and linked through +32 in array order; the last link is zero until the
  // environment is attached to a list.
  EXPECT_EQ(u32(first + 32), first + 76);
  EXPECT_EQ(u32(first + 76 + 32), 0u);
  for (std::uint32_t item : {first, first + 76}) {
    // The byte at +31 holds the region the item came from.
    EXPECT_EQ(a.get<std::uint8_t>(item + 31), 3u);
    EXPECT_EQ(a.get<std::uint8_t>(item + 4), 0x20u);  // the model has flag 0x10
  }
  EXPECT_EQ(args_of(engine_name(runtime::psx::kVectorConstructor)),
            (std::vector<std::vector<std::uint32_t>>{{first, 76, 2, 0x47FDB0, 0x47FE20}}));
}

// The fix-ups follow a face's material word only when the parse linked it:
// one of the scene materials of the file's own texture table. Any other word
// (put here after the parse, as a write into an overlapping record leaves it)
// stops the file naming the model and the face, and nothing is copied
// through it.
TEST_F(ParseEnvironment, FinalizeFollowsOnlyAFacesMaterialTheParseLinked) {
  PsxFileSpec spec;
  PsxModelSpec2 model = plain_model();
  model.faces = {{.flags = 0x23, .texture = 0}, {.flags = 0x23, .texture = 0}};
  // The bad face is the second face of the second model, so the message must carry both indices
  // and not just zeros.
  spec.models = {plain_model(), model};
  spec.textures = {0x5};
  PsxFileLayout layout;
  const std::uint32_t base = parse_layout(0, spec, layout);
  const std::uint32_t face = base + layout.faces[1] + 32;  // model 1's second face
  const std::uint32_t decoy = block(64);                   // no material: its window word a mark
  // If the window were copied through this block, the face's word at +28 would turn into
  // 0x5A5A5A5A.
  a.memory.write(decoy, std::vector<std::uint8_t>(64, 0x5A).data(), 64);
  // This is a real scene material, so being registered is not enough: it also has to be in the
  // texture table of this file.
  const std::uint32_t other = kits->psx_spool.alloc_material(0x77);  // no texture of this file
  put_u32(other + runtime::psx::material_field::kWindow, 0x5A5A5A5A);
  for (const std::uint32_t word : {0u, decoy, other}) {
    put_u32(face + 16, word);
    // A mark in the place where the window word is copied to; it must still be there after the
    // refusal.
    put_u32(face + 28, 0x12345678);
    char text[96];
    std::snprintf(text, sizeof text, "face 1 of model 1's material word 0x%08x is not a scene material", word);
    try {
      kits->psx_env_kit.finalize_environment(0);
      ADD_FAILURE() << text << ": no error";
    } catch (const PsxFileError& error) {
      // Finding the text at position 0 checks that the message begins with it.
      EXPECT_EQ(std::string(error.what()).rfind("PSX_FinalizeEnvironment: the PSX file at 0x", 0), 0u) << error.what();
      EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
    EXPECT_EQ(u32(face + 28), 0x12345678u) << text;
  }
}

// The models have 30 flagged vertices and 70 or 71 unflagged ones, 100 or 101 in all. The one
// extra vertex turns the flag from 1 to 0, which fixes the limit exactly. The expected flag also
// serves as the region number, so the two files do not share a region.
TEST_F(ParseEnvironment, ThePlainFlagCountsStitchVerticesOverAllModels) {
  for (const auto& [late, plain] : {std::pair{70u, 1u}, {71u, 0u}}) {
    PsxFileSpec spec;
    PsxModelSpec2 early = plain_model();
    early.vertices.assign(30, {.flags = 1});  // stitch vertices: 30 + 30 of 100
    PsxModelSpec2 small = plain_model();
    small.vertices.assign(late, {});
    // One of the two models carries this mark, which gives the count of 1 read below.
    small.half26 = 0xFFFF;
    spec.models = {early, small};
    parse(plain, spec);
    EXPECT_EQ(region_byte(plain, rf::kPlain), plain) << late;
    EXPECT_EQ(a.get<std::uint16_t>(runtime::psx::region_record(plain) + rf::kMarkedModels), 1u);
  }
}

TEST_F(ParseEnvironment, AFaceWithoutLengthEndsItsModelsWalkAndAReferenceWithoutPaletteIsSkipped) {
  PsxFileSpec spec;
  PsxModelSpec2 model = plain_model();
  // The first face has a size of 2, too short to be a face's length; the second is well formed and
  // shows that the walk does not go on past the first.
  model.faces = {{.flags = 1, .size = 2, .texture = 0}, {.flags = 1, .texture = 0}};
  spec.models = {model};
  spec.textures = {0x5};
  spec.references = {{.palette = 0x41}};  // no palette node for 0x41
  PsxFileLayout layout;
  const std::uint32_t base = parse_layout(0, spec, layout);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537DD4}));
  // Zero is the texture index as the file holds it; a linked face would have a material's address
  // here.
  EXPECT_EQ(u32(base + layout.faces[0] + 16), 0u);  // not linked
  EXPECT_EQ(u32(base + layout.faces[0] + 20 + 16), 0u);  // nor is the face after it
  EXPECT_TRUE(args_of("texture_prepare").empty());
  // The texture table was linked all the same, so the material is found, but nothing has set it
  // up.
  EXPECT_EQ(a.get<std::uint8_t>(call(0x4B2030, 0x5) + runtime::psx::material_field::kSetUp), 0u);
}

// One valid file is cut short or has a single word replaced for each case, so the damage named in
// the row is the only thing that can cause the refusal.
TEST_F(ParseEnvironment, AFileWhoseStructureLeavesItsBlockIsRefused) {
  PsxFileSpec spec;
  spec.items = {{}};
  PsxModelSpec2 model = plain_model();
  model.faces = {{.flags = 1, .texture = 0}};
  spec.models = {model};
  spec.chunks = {{.type = 7, .data = {1, 2, 3, 4}}};
  spec.textures = {0x5};
  spec.palettes16 = {0x6};
  PsxFileLayout layout;
  const std::vector<std::uint8_t> whole = build_psx_file(spec, &layout);
  // The bytes are taken by value, so the whole file stays intact for the next case. The word is
  // written low byte first: 0xFFFFFFF0 becomes F0 FF FF FF.
  const auto word = [](std::vector<std::uint8_t> bytes, std::uint32_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // Several values would slip past a check done in 32 bits. A chunk size of 0xFFFFFFF0 added to an
  // address wraps round to 16 bytes before it, and 0x40000000 models of 4 bytes each come to 2^32,
  // which wraps to 0.
  const Case cases[] = {
      {"cut in the items", {whole.begin(), whole.begin() + 20}, "the item records"},
      {"cut in the trailing tables", {whole.begin(), whole.end() - 8}, "runs past the end"},
      {"no end word", {whole.begin(), whole.begin() + layout.trailing - 4}, "a chunk's type word"},
      {"a chunk larger than the file", word(whole, layout.chunk_list + 4, 0xFFFFFFF0), "a chunk's data"},
      {"a negative item count", word(whole, 8, 0x80000000), "is negative"},
      {"a huge model count", word(whole, layout.model_table - 4, 0x40000000), "the model table"},
      {"a model outside the file", word(whole, layout.model_table, 0x7FFFFFF0), "a model record"},
      {"a face naming a missing texture", word(whole, layout.faces[0] + 16, 9), "names texture 9 of 1"},
      {"a huge palette count", word(whole, layout.palettes16, 0x10000000), "16-colour palette table"},
  };
  std::uint32_t region = 0;
  for (const Case& c : cases) {
    // The size remembered is the exact number of bytes, so the block of a cut file ends at the
    // cut.
    const std::uint32_t base = lay(c.bytes);
    put_region(region, base, "level");
    try {
      kits->psx_env_kit.parse_environment(region);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const PsxFileError& error) {
      const std::string text = error.what();
      EXPECT_EQ(text.rfind("PSX_ParseEnvironment: the PSX file at 0x", 0), 0u) << text;
      // The text must name the structure that was damaged, or a case could pass on the refusal of
      // some other check.
      EXPECT_NE(text.find(c.error), std::string::npos) << c.what << ": " << text;
    }
    ++region;
  }
}

}  // namespace
}  // namespace plankrun::testing
