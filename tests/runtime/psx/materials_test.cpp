// Scene materials, texture references, the material choice for skater models
// and the part manifests, through the natives at their retail addresses and
// by name.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/psx/psx_file.h"
#include "tests/runtime/psx/psx_arena.h"

namespace plankrun::testing {
namespace {

namespace mf = runtime::psx::material_field;
using runtime::psx::kMaterialBuckets;

class Materials : public PsxArena {};

TEST_F(Materials, ChecksumsOfOneBucketStayReachableWhenTheHeadIsUnlinked) {
  // The checksum modulo 512 picks the bucket: 517 is 512 + 5, so both materials fall into bucket 5
  // and a lookup must walk the chain to tell them apart.
  const std::uint32_t five = call_named("PSX_AllocSceneMaterial", 5);
  const std::uint32_t later = call_named("PSX_AllocSceneMaterial", 517);
  EXPECT_EQ(u32(kMaterialBuckets + 4 * 5), later);  // new materials enter at the head
  EXPECT_EQ(u32(later + mf::kNext), five);
  EXPECT_EQ(u32(five + mf::kPrevious), later);
  // Each material counts 48 bytes, so two make 96, and unlinking one must take its 48 off again.
  EXPECT_EQ(u32(runtime::psx::kMaterialBytes), 96u);
  // Unlinking the head has to move the bucket on to the next material and clear that one's
  // previous link, or the bucket would keep pointing at freed memory.
  call_named("PSX_UnlinkMaterial", later);
  EXPECT_EQ(u32(kMaterialBuckets + 4 * 5), five);
  EXPECT_EQ(u32(five + mf::kPrevious), 0u);
  EXPECT_EQ(call(0x4B2030, 5), five);
  EXPECT_EQ(call(0x4B2030, 517), 0u);
  EXPECT_EQ(u32(runtime::psx::kMaterialBytes), 48u);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{later}}));
}

TEST_F(Materials, IterationOverAnEmptyTableEndsAtOnceAtIndex512) {
  call_named("PSX_MaterialIteratorBegin");
  EXPECT_EQ(call_named("PSX_MaterialIteratorNext"), 0u);
  // Index 512 is one past the last bucket. A further call finds the iterator at its end and
  // answers 0 again instead of reading past the table.
  EXPECT_EQ(u32(runtime::psx::kMaterialIterIndex), 512u);
  EXPECT_EQ(call_named("PSX_MaterialIteratorNext"), 0u);
}

TEST_F(Materials, FreeingUnusedMaterialsMayUnlinkEveryOneAndGivesTheirPaletteUsesBack) {
  const std::uint32_t node = 0x700000;
  a.put<std::uint16_t>(node + 4, 1);
  std::vector<std::uint32_t> made;
  // Checksums 1 and 513 share bucket 1 and 300 has another, so the sweep empties a whole chain
  // while walking it. It needs a material's next link before that material is deleted.
  for (std::uint32_t checksum : {1u, 513u, 300u}) made.push_back(call_named("PSX_AllocSceneMaterial", checksum));
  a.put<std::uint8_t>(made[1] + mf::kSetUp, 1);
  put_u32(made[1] + mf::kPaletteNode, node);
  put_u32(made[2] + mf::kTexture, 0x4444);
  const std::uint32_t used = call_named("PSX_AllocSceneMaterial", 7);
  // A usage of 1 is what keeps this material through the sweep; the three above have none.
  a.put<std::int16_t>(used + mf::kUsage, 1);
  call(0x4B2390);
  for (std::uint32_t checksum : {1u, 513u, 300u}) EXPECT_EQ(call(0x4B2030, checksum), 0u) << checksum;
  EXPECT_EQ(call(0x4B2030, 7), used);
  EXPECT_EQ(a.get<std::uint16_t>(node + 4), 0u);
  // The release is called for each of the three freed materials, also for those the test gave no
  // texture. Bucket 300 is swept after bucket 1, so 0x4444 comes last.
  EXPECT_EQ(args_of("texture_release").size(), 3u);
  EXPECT_EQ(args_of("texture_release").back(), (std::vector<std::uint32_t>{0x4444}));
}

TEST_F(Materials, TextureReferencesSetTheMaterialUpOnce) {
  // This is the node for palette 0x40: its id is at +0 and the number of materials set up from it
  // at +4.
  palette_nodes[0x40] = 0x700000;
  a.put<std::uint16_t>(0x700000, 0x1234);  // the palette id
  a.host.answers["career_get_cheat"] = 1;
  a.put<std::uint8_t>(runtime::psx::kGreyTextures, 1);
  PsxFileSpec spec;
  spec.textures = {0xA61814C4, 0x22};
  // The texture numbers index the list above, so the first two references name 0x22 and the third
  // 0xA61814C4. The second finds 0x22 already set up: it must not change its size, prepare it
  // again or count another palette use.
  spec.references = {{.colours = 256, .palette = 0x40, .texture = 1, .width = 64, .height = 32},
                     {.flags = 1, .colours = 16, .palette = 0x40, .texture = 1},
                     {.colours = 16, .palette = 0x40, .texture = 0, .width = 8, .height = 8}};
  parse(0, spec);
  const std::uint32_t m = call(0x4B2030, 0x22);
  EXPECT_EQ(a.get<std::uint8_t>(m + mf::kSetUp), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(m + mf::kSpecial), 0u);
  EXPECT_EQ(a.get<std::uint16_t>(m + mf::kPaletteId), 0x1234u);
  EXPECT_EQ(a.get<std::uint16_t>(m + mf::kPageBits), 0x80u);
  // The corner bytes name the last texel inside the texture: 64 - 1 = 63 across and 32 - 1 = 31
  // down.
  EXPECT_EQ(a.bytes(m + 4, 1), std::string(1, '\x3F'));
  EXPECT_EQ(a.get<std::uint8_t>(m + 9), 31u);
  EXPECT_EQ(a.get<std::uint8_t>(m + 10), 63u);
  EXPECT_EQ(a.get<std::uint8_t>(m + 11), 31u);
  // The window word holds masks in units of 8 texels out of 256: (256 - 64) / 8 = 24 across, and
  // (256 - 32) / 8 = 28 down, shifted by 5 bits.
  EXPECT_EQ(u32(m + mf::kWindow), 0xE2000000u | 24 | (28 << 5));
  EXPECT_EQ(a.get<std::uint16_t>(0x700000 + 4), 2u);  // two materials set up from the node
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537E30}));  // special reference on a plain material
  const auto prepared = args_of("texture_prepare");
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[0][1], 0x40u);
  EXPECT_EQ(prepared[0][2], m);
  EXPECT_EQ(prepared[0][3], 1u);  // grey
  EXPECT_EQ(a.get<std::uint8_t>(call(0x4B2030, 0xA61814C4) + mf::kSpecial), 1u);

  // The set-up flags of a second load give the page bits.
  a.put<std::uint8_t>(m + mf::kSetUp, 0);
  // The material is set up again because its flag was cleared above. The 0x300 is stored whole and
  // adds 0x800 and 0x10 to the 0x80 of a 256-colour texture.
  call_named("PSX_LoadTextureReferences", 0, 0x300);
  EXPECT_EQ(a.get<std::uint16_t>(m + mf::kPageBits), 0x80u + 0x800 + 0x10);
  EXPECT_EQ(a.get<std::uint16_t>(m + mf::kFlags), 0x300u);

  a.put<std::uint8_t>(runtime::psx::region_record(0) + runtime::psx::region_field::kTextureRefs, 1);
  call_named("PSX_ClearTextureReferences", 0);
  EXPECT_EQ(a.get<std::uint8_t>(m + mf::kSetUp), 0u);
}

TEST_F(Materials, AModelsMaterialIsTheFirstOfTheHighestScore) {
  PsxFileSpec spec;
  PsxModelSpec2 model{.flags = 0x08};
  model.faces = {{.flags = 1, .texture = 1}, {.flags = 1, .texture = 0}, {.flags = 1, .texture = 1}};
  spec.models = {model};
  spec.textures = {0x10, 0x20};
  parse(0, spec, "skater");
  const std::uint32_t object = 0x800000;
  a.put<std::uint8_t>(object + 31, 0);
  // The host gives every material the same score, so the tie goes to the first one collected, 0x20
  // from the first face, and not to the table's first, 0x10. A score of 0 chooses nothing, and the
  // answer is 0.
  for (const auto& [score, chosen] : {std::pair{5u, 0x20u}, {0u, 0u}}) {
    a.host.answers["palette_entries"] = score;
    EXPECT_EQ(call(0x4B4E70, object), chosen) << score;
  }
  EXPECT_EQ(args_of("model_roll").front(), (std::vector<std::uint32_t>{object, 16}));

  // The collected checksums, each once.
  const std::uint32_t out = 0x810000;
  const std::uint32_t count = 0x810100;
  // The order is that of first use by a face, not that of the table, and the third face adds
  // nothing because 0x20 is already collected.
  call(0x4B4AD0, runtime::psx::region_record(0), u32(region_word(0, runtime::psx::region_field::kModelTable)), out,
       count);
  EXPECT_EQ(u32(count), 2u);
  EXPECT_EQ(u32(out), 0x20u);
  EXPECT_EQ(u32(out + 4), 0x10u);
}

// The readers of a parsed file follow a material word of its texture table
// or of a face only when the parse made it: one of the scene materials of
// the file's texture table. A word put there since (as a write into an
// overlapping record leaves it) stops the file naming the word, and nothing
// is read or written through it.
TEST_F(Materials, AMaterialWordTheParseDidNotMakeIsNotFollowed) {
  palette_nodes[0x40] = 0x700000;
  PsxFileSpec spec;
  PsxModelSpec2 model{.flags = 0x08};
  model.faces = {{.flags = 1, .texture = 1}};
  spec.models = {model};
  spec.textures = {0x10, 0x20};
  spec.references = {{.palette = 0x40, .texture = 0}};
  // The decoy is readable memory, so following it would not fault by itself; the fill of 0x5A
  // written before each case makes a changed byte visible.
  const std::uint32_t decoy = block(64);  // no material
  struct Case {
    const char* what;
    bool in_face;          // the decoy replaces the face's word, else the table's first
    const char* routine;
    const char* named;     // what the error names before the word (after the face's model, for a face)
    std::function<void(std::uint32_t region, std::uint32_t model)> run;
  };
  const Case cases[] = {
      {"the texture references' set-up", false, "PSX_LoadTextureReferences",
       "texture reference 0 names texture 0, whose table word",
       [&](std::uint32_t region, std::uint32_t) { kits->psx_spool.load_texture_references(region, 0); }},
      {"the texture references' clear", false, "PSX_ClearTextureReferences",
       "texture reference 0 names texture 0, whose table word",
       [&](std::uint32_t region, std::uint32_t) { kits->psx_spool.clear_texture_references(region); }},
      {"the materials' count-down", false, "PSX_DecrementMaterialUsage", "texture 0's table word",
       [&](std::uint32_t region, std::uint32_t) { kits->psx_spool.decrement_material_usage(region); }},
      {"the material choice's table", false, "PSX_CollectModelMaterials", "texture 0's table word",
       [&](std::uint32_t region, std::uint32_t model) {
         kits->psx_spool.collect_model_materials(runtime::psx::region_record(region), model, 0x810000, 0x810100);
       }},
      {"the material choice's face", true, "PSX_CollectModelMaterials", "'s material word",
       [&](std::uint32_t region, std::uint32_t model) {
         kits->psx_spool.collect_model_materials(runtime::psx::region_record(region), model, 0x810000, 0x810100);
       }},
  };
  // Each case parses into a region of its own, 0 to 4, so the word replaced in one file is not met
  // by the next case.
  std::uint32_t region = 0;
  for (const Case& c : cases) {
    PsxFileLayout layout;
    const std::uint32_t base = parse_layout(region, spec, layout);
    a.put<std::uint8_t>(runtime::psx::region_record(region) + runtime::psx::region_field::kTextureRefs, 1);
    const std::uint32_t model = base + layout.models[0];
    a.memory.write(decoy, std::vector<std::uint8_t>(64, 0x5A).data(), 64);
    // A face has its material word at +16. The texture table begins with its count, so the word of
    // texture 0 is at +4. In the face case the table stays whole, so its check passes and the
    // face's own word is the one that fails.
    put_u32(c.in_face ? base + layout.faces[0] + 16 : base + layout.textures + 4, decoy);
    char face[40] = "";
    if (c.in_face) std::snprintf(face, sizeof face, "face 0 of the model at 0x%08x", model);
    char text[160];
    std::snprintf(text, sizeof text, "%s%s 0x%08x is not a scene material", face, c.named, decoy);
    try {
      c.run(region, model);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const runtime::psx::PsxFileError& error) {
      const std::string message = error.what();
      // A find position of 0 means that the message starts with the routine's name.
      EXPECT_EQ(message.rfind(std::string(c.routine) + ": the PSX file at 0x", 0), 0u) << c.what << ": " << message;
      EXPECT_NE(message.find(text), std::string::npos) << c.what << ": " << message;
    }
    for (std::uint32_t at = decoy; at < decoy + 64; ++at) {
      EXPECT_EQ(a.get<std::uint8_t>(at), 0x5Au) << c.what << " +" << at - decoy;
    }
    ++region;
  }
}

class PartManifest : public PsxArena {
 protected:
  static constexpr std::uint32_t kName = 0x7FF00000;
  static constexpr std::uint32_t kValues = 0x820000;
  static constexpr std::uint32_t kNames = 0x820100;
  static constexpr std::uint32_t kCount = 0x820200;

  // The parser is given no length, so the text needs its closing zero. The parser also writes into
  // this copy, turning the entries into strings.
  std::uint32_t manifest(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return lay(bytes);
  }
  std::string text_at(std::uint32_t address) const { return a.memory.cstring(address, 64); }
};

TEST_F(PartManifest, EntriesBecomeStringsInPlaceWhateverTheLetterCase) {
  // Other text lies before and between the two parts, and they differ in letter case and
  // separator, yet both belong to bob. The values come out in lower case, H01 as h01.
  a.put_text(kName, "bob");
  const std::uint32_t buffer = manifest("junk\n" + build_part_manifest("BOB", {{"head", "H01"}}) + "x " +
                                        build_part_manifest("bob", {{"legs", "l02"}}, '\t'));
  // The answer is the buffer itself and the arrays point into it, so it must live as long as the
  // strings are used.
  EXPECT_EQ(call(0x4B4940, buffer, kName, kValues, kNames, kCount, 8), buffer);
  ASSERT_EQ(u32(kCount), 2u);
  EXPECT_EQ(text_at(u32(kNames)), "head");
  EXPECT_EQ(text_at(u32(kValues)), "h01");
  EXPECT_EQ(text_at(u32(kNames + 4)), "legs");
  EXPECT_EQ(text_at(u32(kValues + 4)), "l02");
  EXPECT_TRUE(assertions().empty());
}

TEST_F(PartManifest, CountsAndLimits) {
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t maximum;
    std::uint32_t count;
    std::vector<std::uint32_t> assertions;
  };
  // An entry counts only when a character follows its value: bobpart_head_h01 at the very end of
  // the text gives none, and with a space after it gives one. Three entries with room for two give
  // a count of 2 and a report.
  const Case cases[] = {
      {"no entry", "nothing here\n", 8, 0, {0x5382D4}},
      {"a value without its end", "bobpart_head_h01", 8, 0, {0x5382D4}},
      {"a last line without a line feed", "bobpart_head_h01 ", 8, 1, {}},
      {"more entries than the arrays hold", build_part_manifest("bob", {{"a", "1"}, {"b", "2"}, {"c", "3"}}), 2, 2,
       {0x5382F8}},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.put_text(kName, "bob");
    // The marker is the third value word, the first one past the array when the maximum is 2.
    put_u32(kValues + 8, 0xEEEE);
    call(0x4B4940, manifest(c.text), kName, kValues, kNames, kCount, c.maximum);
    EXPECT_EQ(u32(kCount), c.count) << c.what;
    EXPECT_EQ(assertions(), c.assertions) << c.what;
    EXPECT_EQ(u32(kValues + 8), 0xEEEEu) << c.what;  // nothing past `maximum` or the count
  }
}

TEST_F(PartManifest, ALoadReadsTheNamedFileAndParsesIt) {
  const std::string text = build_part_manifest("board", {{"deck", "d7"}});
  files["board.psh"] = std::vector<std::uint8_t>(text.begin(), text.end());
  files["board.psh"].push_back(0);
  a.put_text(kName, "board");
  // The names array may be 0 when only the values are wanted, and the 0 is passed on to the
  // parser. The name is given without its extension; the load adds .psh.
  const std::uint32_t buffer = call(0x4B47A0, kName, kValues, 0, kCount, 4);
  ASSERT_NE(buffer, 0u);
  EXPECT_EQ(u32(kCount), 1u);
  EXPECT_EQ(text_at(u32(kValues)), "d7");
  EXPECT_EQ(args_of("parts_manifest"), (std::vector<std::vector<std::uint32_t>>{{buffer, kName, kValues, 0, kCount, 4}}));
}

TEST_F(PartManifest, AManifestFileThatIsAbsentHasNoEntriesAndNoBlockIsMeasured) {
  a.put_text(kName, "nobody");
  // The count starts with a marker, so the 0 below shows that it is written even when no file was
  // read.
  put_u32(kCount, 0xEEEE);
  EXPECT_EQ(call(0x4B47A0, kName, kValues, 0, kCount, 4), 0u);
  EXPECT_EQ(u32(kCount), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5382D4}));  // no entries
  EXPECT_TRUE(args_of(engine_name(runtime::psx::kMemGetBlockSize)).empty()) << "the size of no block was asked for";
}

}  // namespace
}  // namespace plankrun::testing
