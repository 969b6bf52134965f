/*
 * Checks the life of image objects: construction, loading from a named bitmap or one in memory,
 * reload, accessors and destruction. A named load asks the host for the resource size, allocates a
 * buffer, has the file read into it, hands it to the texture code and frees it; the new texture
 * waits in the word at kLastTexture until an image binds it. The fixture copies its bitmap into
 * the buffer during the read call. The first word of an object shows which class was constructed
 * last. The final test covers an image shown as a model before a fixed camera.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"
#include "tests/support/bmp_builder.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using V = std::vector<int>;

constexpr std::uint32_t kBaseConstruct = 0x456C60, kSlicedConstruct = 0x456CD0, kBmpConstruct = 0x457420;
constexpr std::uint32_t kDataConstruct = 0x457540, kReload = 0x457700, kSpriteConstruct = 0x457870;
constexpr std::uint32_t kGlyphConstruct = 0x456D10, kVramConstruct = 0x457660;
constexpr std::uint32_t kSlicedDelete = 0x456CF0, kBmpDelete = 0x457520, kSpriteDelete = 0x4578A0;
constexpr std::uint32_t kRawDelete = 0x457400, kMakeClut = 0x456AE0, kDepth = 0x4569A0;
constexpr std::uint32_t kImage = 0x20000000, kName = 0x20001000, kFile = 0x20100000;
constexpr std::uint32_t kTexture = 0x20200000, kLastTexture = 0x562010;
constexpr std::uint32_t kOuts = 0x20002000;  // five output words

const std::vector<Rgb> kGrey(256, Rgb{128, 128, 128});

// Every pixel is index 1 and all palette entries are the same grey, so only the header and the
// size matter to the tests.
std::string bitmap8(int width, int height) {
  return bmp_8(width, height, kGrey, 256, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 1));
}

struct ImageObjects : RenderNatives {
  ImageObjects() {
    a.put_text(kName, "logo.bmp");
    a.host.answers["alloc"] = kFile;
    a.host.answers["engine_004d9950"] = kTexture;  // the indexed bitmap's texture record
    // The file lands in the buffer when loaded; the material binding is the texture code's own.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "engine_00449230") a.memory.write(kFile, file.data(), file.size());
      // Runs the binding native itself from inside the host call; a recorded call alone would not
      // point the texture back at the material.
      if (call.name == "engine_004da3e0") run(0x4DA3E0, call.args.at(0), call.args.at(1));
    };
  }
  // Keeps the bytes and the reported size in step, since the load allocates what the host reports.
  // An empty string reports 0, which counts as a missing resource.
  void resource(const std::string& bytes) {
    file = bytes;
    a.host.answers["engine_00449030"] = static_cast<std::uint32_t>(bytes.size());
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) out.push_back(call.name);
    return out;
  }
  std::string file;
};

TEST_F(ImageObjects, ConstructionSetsTheDefaults) {
  // A non-zero fill makes a field the constructor skips stand out from one it clears: + 60 stays
  // 0xEEEEEEEE after the raw constructor and becomes 0 after the sliced one.
  std::vector<std::uint8_t> junk(96, 0xEE);
  a.memory.write(kImage, junk.data(), junk.size());
  EXPECT_EQ(run(kBaseConstruct, kImage, 0), kImage);
  EXPECT_EQ(u32(kImage), 0x518A4Cu);
  EXPECT_EQ(u32(kImage + 60), 0xEEEEEEEEu) << "the raw image owns no block";
  EXPECT_EQ(run(kSlicedConstruct, kImage, 0), kImage);
  EXPECT_EQ(u32(kImage), 0x518A54u);
  EXPECT_EQ(V({u8(kImage + 4), u8(kImage + 5), u8(kImage + 6), u8(kImage + 7), u8(kImage + 8), u8(kImage + 9),
               u8(kImage + 10), u8(kImage + 11), u8(kImage + 86), u8(kImage + 87)}),
            (V{0, 0, 0, 128, 128, 128, 0, 0, 0, 0}));
  // 4096 stands for a scale of one; with 2048 the size accessors turn 100 into 50.
  EXPECT_EQ(a.i32(kImage + 12), 4096);
  EXPECT_EQ(u32(kImage + 60), 0u);

  // Video-memory sprites are not supported: an empty bitmap image, reported.
  run(kVramConstruct, kImage, 0, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(u32(kImage), 0x518A68u);
  EXPECT_EQ(asserts(), (Words{0x52DA8C}));
}

TEST_F(ImageObjects, ABmpImageLoadsItsFileAndBindsTheTexture) {
  const std::string bmp = bitmap8(64, 32);
  resource(bmp);
  EXPECT_EQ(run(kBmpConstruct, kImage, 0, kName, 1, 0, 0), kImage);
  EXPECT_EQ(u32(kImage), 0x518A68u);
  EXPECT_EQ(a.i16s(kImage + 64, 2), (V{64, 32}));
  EXPECT_EQ(u8(kImage + 88), 1) << "8-bit";
  // A slice size of 0 by 0 in the arguments is stored as 255 by 255; the sprite below passes 64 by
  // 32 and keeps it.
  EXPECT_EQ(a.i16s(kImage + 78, 2), (V{255, 255}));
  EXPECT_EQ(a.get<std::uint16_t>(kImage + 90), 0xA028);
  EXPECT_EQ(u32(kImage + 36), kTexture);
  EXPECT_EQ(u32(kTexture + 4), kImage + 16) << "the texture points back at the material";
  // Construction takes the texture out of this word and clears it, so a later image cannot bind
  // the same one by accident.
  EXPECT_EQ(u32(kLastTexture), 0u);
  EXPECT_EQ(u32(0x7FF0168C), 8u);
  EXPECT_TRUE(asserts().empty());
  // The buffer may be freed only after the texture call has had it. Binding comes last and works
  // on the texture record, not on the file.
  EXPECT_EQ(names(), (std::vector<std::string>{"engine_00449030", "alloc", "engine_00449230", "engine_00449660",
                                               "engine_004d9950", "mem_delete", "engine_004da3e0"}));
  EXPECT_EQ(calls("engine_00449030").at(0).args, (Words{kName}));
  EXPECT_EQ(calls("alloc").at(0).args, (Words{static_cast<std::uint32_t>(bmp.size()), 1, 1, 0}));
  EXPECT_EQ(calls("engine_004d9950").at(0).args, (Words{kFile, 0, 0, kName}));
  EXPECT_EQ(calls("mem_delete").at(0).args, (Words{kFile}));

  // A sprite is the same with its aspect byte.
  EXPECT_EQ(run(kSpriteConstruct, kImage, 0, kName, 1, 64, 32), kImage);
  EXPECT_EQ(u32(kImage), 0x518A7Cu);
  EXPECT_EQ(u8(kImage + 92), 1);
  EXPECT_EQ(a.i16s(kImage + 78, 2), (V{64, 32}));
}

TEST_F(ImageObjects, AScriptedLoadStoresSixteenQueuedWordsAndNoMore) {
  // Without a host the calls take their results from the scripted queues in order, so the queues
  // below hold entries for two loads.
  a.services.host = nullptr;
  const std::string bmp = bitmap8(48, 16);
  std::deque<std::int32_t> words;
  // Sixteen words are the first 64 bytes of the bitmap, enough for the width at byte 18, the
  // height at 22 and the depth at 28.
  for (std::size_t i = 0; i < 16; ++i) {
    std::int32_t w;
    std::memcpy(&w, bmp.data() + 4 * i, 4);
    words.push_back(w);
  }
  a.services.scripted["engine_00449030"] = {static_cast<std::int32_t>(bmp.size()), 20};
  a.services.scripted["alloc"] = {static_cast<std::int32_t>(kFile), static_cast<std::int32_t>(kFile + 0x1000)};
  a.services.scripted["engine_00449230"] = words;
  a.services.scripted["engine_00449230"].insert(a.services.scripted["engine_00449230"].end(), words.begin(), words.end());
  a.services.scripted["engine_004d9950"] = {static_cast<std::int32_t>(kTexture)};
  EXPECT_EQ(run(kMakeClut, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12, kOuts + 16), 1u);
  EXPECT_EQ(a.i32s(kOuts, 3), (V{0, 48, 16}));
  EXPECT_EQ(u32(kOuts + 16), 8u);
  EXPECT_EQ(u32(kLastTexture), kTexture);

  // A 20-byte resource: only its five words are stored, then it is refused.
  a.put(kFile + 0x1000 + 20, std::uint32_t{0x5A5A5A5A});
  a.services.calls.clear();
  // Twenty bytes end before the depth field at byte 28, so the load is refused. The marker just
  // past the fifth word must survive although sixteen results were queued.
  EXPECT_EQ(run(kMakeClut, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12, kOuts + 16), 0u);
  EXPECT_EQ(u32(kFile + 0x1000 + 16), words[4] + 0u);
  EXPECT_EQ(u32(kFile + 0x1000 + 20), 0x5A5A5A5Au);
  EXPECT_TRUE(a.services.scripted["engine_00449230"].empty()) << "all sixteen results are taken";
  std::vector<std::string> seen;
  for (const auto& call : a.services.calls) seen.push_back(call.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"engine_00449030", "alloc", "engine_00449230", "engine_00449660",
                                            "mem_delete", "printf_log"}));
}

TEST_F(ImageObjects, BadResourcesAreRefusedOrReported) {
  std::string shallow = bitmap8(8, 8);
  // Byte 28 is the low byte of a bitmap's bits-per-pixel field.
  shallow[28] = 24;
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t buffer;
    std::uint32_t result;
    Words asserts;
    std::vector<std::string> tail;  // the calls after the open
  };
  // The 29-byte file stops in the middle of the two-byte depth field, so it is refused like the
  // 12-byte one, but without an assert. The 24-bit file is reported twice and still returns 1,
  // with the outputs unwritten. Wherever a buffer was obtained, mem_delete follows.
  const Case cases[] = {
      {"missing", "", kFile, 0, {}, {"printf_log"}},
      {"no heap", bitmap8(8, 8), 0, 0, {}, {"alloc", "printf_log"}},
      {"12 bytes", std::string(12, 'B'), kFile, 0, {0x52D990},
       {"assert", "alloc", "engine_00449230", "engine_00449660", "mem_delete", "printf_log"}},
      {"29 bytes", bitmap8(8, 8).substr(0, 29), kFile, 0, {},
       {"alloc", "engine_00449230", "engine_00449660", "mem_delete", "printf_log"}},
      {"24-bit", shallow, kFile, 1, {0x52D920, 0x52D978},
       {"alloc", "engine_00449230", "engine_00449660", "assert", "assert", "mem_delete"}},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    resource(c.bytes);
    a.host.answers["alloc"] = c.buffer;
    a.put_i32s(kOuts, {7, 7, 7, 7, 7});
    EXPECT_EQ(run(kMakeClut, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12, kOuts + 16), c.result) << c.what;
    EXPECT_EQ(asserts(), c.asserts) << c.what;
    std::vector<std::string> tail = names();
    tail.erase(tail.begin());
    EXPECT_EQ(tail, c.tail) << c.what;
    EXPECT_EQ(a.i32s(kOuts, 4), (V{7, 7, 7, 7})) << c.what << ": the outputs keep their values";
  }
  // The missing file's line.
  a.host.seen.clear();
  resource("");
  run(kMakeClut, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12, kOuts + 16);
  EXPECT_EQ(calls("printf_log").at(0).args, (Words{0x52D9A8}));
}

TEST_F(ImageObjects, FourBitDataLoadsNoTextureAndTheBindingReportsIt) {
  const std::string bmp = bmp_4(6, 4, std::vector<Rgb>(16, Rgb{1, 2, 3}), std::vector<std::uint8_t>(24, 3));
  a.memory.write(kFile, bmp.data(), bmp.size());
  // No texture may be left over in this word, or the image could bind it and the expected report
  // would not come.
  a.put(kLastTexture, std::uint32_t{0});
  EXPECT_EQ(run(kDataConstruct, kImage, 0, kFile, 0, 6, 4), kImage);
  EXPECT_EQ(calls("engine_004d9f10").at(0).args, (Words{kFile, 0, 0, 0}));
  EXPECT_EQ(a.i16s(kImage + 64, 2), (V{6, 4}));
  EXPECT_EQ(u8(kImage + 88), 2);
  EXPECT_EQ(asserts(), (Words{0x52DA70}));
  EXPECT_EQ(run(kDepth, kFile), 4u);

  // Another depth is reported and loaded as 8-bit.
  a.host.seen.clear();
  a.put(kFile + 28, std::uint16_t{16});
  run(kDataConstruct, kImage, 0, kFile, 0, 0, 0);
  EXPECT_EQ(asserts(), (Words{0x52D920}));
  EXPECT_EQ(calls("engine_004d9950").size(), 1u);
  EXPECT_EQ(u8(kImage + 88), 0);
  EXPECT_EQ(run(kDepth, kFile), 16u);
  // One report from the constructor and one more from the depth query just made.
  EXPECT_EQ(asserts().size(), 2u);
}

TEST_F(ImageObjects, TheImageFormatReportsItsLimitsAndKeepsTheValues) {
  struct Case {
    int width, height, slice_width, slice_height, depth;
    Words asserts;
    int mode;
  };
  // A report does not stop the construction: the values and a mode are stored all the same. Depth
  // 8 gives mode 1, 4 gives mode 2 and the others 0. Widths 0 and 640 and height 480 are reported,
  // and a slice width of 63 is reported for 8 bits but not for 4. 0x108 & 0xFF = 8, so that row
  // passes as 8-bit.
  const Case cases[] = {
      {64, 32, 64, 32, 8, {}, 1},
      {640, 32, 0, 0, 8, {0x52DA40}, 1},
      {0, 32, 0, 0, 4, {0x52DA40}, 2},
      {64, 480, 0, 0, 16, {0x52DA24}, 0},
      {64, 32, 640, 480, 16, {0x52DA04, 0x52D9E4}, 0},
      {64, 32, 63, 0, 8, {0x52D9BC}, 1},
      {64, 32, 63, 0, 4, {}, 2},
      {64, 32, 0, 0, 0x108, {}, 1},  // only the low byte counts
      {64, 32, 0, 0, 24, {0x52DA58}, 0},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    // Set anew for each case, since a constructor that binds the texture clears the word.
    a.put(kLastTexture, kTexture);
    run(kGlyphConstruct, kImage, 0, 0, c.width, c.height, c.slice_width, c.slice_height, c.depth, 0x1234);
    EXPECT_EQ(asserts(), c.asserts) << c.width << " " << c.slice_width << " " << c.depth;
    EXPECT_EQ(u8(kImage + 88), c.mode);
    EXPECT_EQ(a.i16(kImage + 64), static_cast<std::int16_t>(c.width));
    EXPECT_EQ(a.i16(kImage + 78), c.slice_width == 0 ? 255 : c.slice_width);
    EXPECT_EQ(a.get<std::uint16_t>(kImage + 90), 0x1234);
    EXPECT_EQ(u32(kImage), 0x518A54u);
  }
}

TEST_F(ImageObjects, AReloadKeepsTheSizeAndTakesTheNewTexture) {
  const std::string bmp = bitmap8(64, 32);
  resource(bmp);
  run(kBmpConstruct, kImage, 0, kName, 1, 0, 0);
  const std::string wider = bitmap8(66, 32);
  a.memory.write(kFile, wider.data(), wider.size());
  a.host.answers["engine_004d9950"] = kTexture + 0x100;
  a.host.seen.clear();
  run(kReload, kImage, 0, kFile);
  EXPECT_EQ(asserts(), (Words{0x52DAE4}));
  EXPECT_EQ(a.i16(kImage + 64), 64);
  // This was 0xA028 after the first load: the reload replaces the value at + 90 even though it
  // keeps the size.
  EXPECT_EQ(a.get<std::uint16_t>(kImage + 90), 0xA228);
  EXPECT_EQ(calls("engine_004da400").at(0).args, (Words{kTexture})) << "the old texture is released";
  EXPECT_EQ(u32(kImage + 36), kTexture + 0x100);

  // A 16-bit image loads nothing.
  a.host.seen.clear();
  put_u8(kImage + 88, 0);
  run(kReload, kImage, 0, kFile);
  EXPECT_TRUE(calls("engine_004d9950").empty());
}

TEST_F(ImageObjects, DestructionReleasesTheTextureAndTheBlockAndEndsAtTheClassBase) {
  struct Case {
    std::uint32_t address;
    std::uint32_t flags;
    bool releases;
  };
  // Three of the deletes give up the texture and then the block; the raw one leaves + 36 and + 60
  // alone, just as its constructor leaves + 60 unset. A non-zero flags argument also frees the
  // object, which has to come last because the earlier steps read from it.
  for (const Case& c : {Case{kSlicedDelete, 1, true}, Case{kBmpDelete, 0, true}, Case{kSpriteDelete, 1, true},
                        Case{kRawDelete, 1, false}}) {
    a.host.seen.clear();
    a.put(kImage + 36, kTexture);
    a.put(kImage + 60, std::uint32_t{0x20300000});
    EXPECT_EQ(run(c.address, kImage, 0, c.flags), kImage);
    EXPECT_EQ(u32(kImage), 0x5184B4u);
    std::vector<SeenCall> expected;
    if (c.releases) {
      expected.push_back({"engine_004da400", {kTexture}, ""});
      expected.push_back({"mem_delete", {0x20300000}, ""});
    }
    if (c.flags != 0) expected.push_back({"engine_00466bb0", {kImage}, ""});
    EXPECT_EQ(a.host.seen, expected) << std::hex << c.address;
  }
}

TEST_F(ImageObjects, TheAccessorsReachThePaletteAndTheScaledSize) {
  a.put_i16s(kImage + 64, {100, -100});
  // Sizes are scaled as size * scale / 4096: 100 * 6144 / 4096 = 150, and a negative height gives
  // the mirrored result.
  for (const auto& [scale, width, height] : {std::array{2048, 50, -50}, std::array{6144, 150, -150}}) {
    a.put(kImage + 12, static_cast<std::int32_t>(scale));
    EXPECT_EQ(static_cast<std::int32_t>(run(0x457820, kImage, 0)), width);
    EXPECT_EQ(static_cast<std::int32_t>(run(0x457830, kImage, 0)), height);
  }

  constexpr std::uint32_t record = 0x20400000;
  a.put(kImage + 36, kTexture);
  a.host.answers["engine_004d9f40"] = record;
  // The third word is the address palette entries are written to, the fourth the one that 0x456C90
  // returns.
  a.put_i32s(record, {0, 1, 0x20401000, 0x20402000});
  EXPECT_EQ(run(0x456C90, kImage, 0), 0x20402000u);
  a.put(0x6A04F8 + 16, std::uint32_t{10});  // a red shift: 0x001F becomes 0x7C00 | opaque bit
  a.put(0x6A04F8, std::uint32_t{5});
  a.put(0x20500000, std::uint16_t{0x001F});
  run(0x456CB0, kImage, 0, 0x20500000);
  EXPECT_EQ(a.get<std::uint16_t>(0x20401000), 0x7C00);
  EXPECT_EQ(calls("engine_004d9f40").at(0).args, (Words{kTexture}));

  a.host.answers["engine_004d9f50"] = 3;
  EXPECT_EQ(run(0x457810, kImage, 0), 3u);
  EXPECT_EQ(calls("engine_004d9f50").at(0).args, (Words{kTexture}));
}

TEST_F(ImageObjects, TheThreeDImageIsAModelInFrontOfTheFixedCamera) {
  // This answer ends up in the last of the four 16-bit values at + 20, and the byte at + 31 is
  // passed on as the call's second argument.
  a.host.answers["engine_004b1de0"] = 7;
  put_u8(kImage + 31, 3);
  EXPECT_EQ(run(0x4564B0, kImage, 0, 0x1000, 0x30000), kImage);
  EXPECT_EQ(u32(kImage), 0x518A48u);
  EXPECT_EQ(u8(kImage + 5) & 2, 2);
  EXPECT_EQ(a.i32s(kImage + 8, 2), (V{0x1000, 0x1C000}));
  EXPECT_EQ(a.i16s(kImage + 20, 4), (V{384, 0, 0, 7}));
  EXPECT_EQ(a.i16s(kImage + 40, 3), (V{1024, 1024, 1024}));
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_0047fdb0", {kImage}, ""},
                                                {"engine_0047fe30", {kImage, 0x52CA44}, ""},
                                                {"engine_004b1de0", {0x4605A8D0, 3}, ""}}));
  a.host.seen.clear();
  EXPECT_EQ(run(0x456550, kImage, 0, 1), kImage);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_0047fe20", {kImage}, ""}, {"engine_0047fd60", {kImage}, ""}}));

  std::uint32_t marked = 0;
  // Replaces the fixture's callback. The word has to be sampled during the call because it is back
  // at 0 when the native returns; starting it at 5 shows that both the 1 and the 0 are written.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_0045f530") marked = u32(0x56200C);
  };
  // A current view for the camera set-up: 512 x 240, its field of view and ratios.
  a.put(0x563A38, std::uint32_t{0x20600000});
  a.put_i16s(0x20600000, {512, 240, 0, 0, 16, 1000, 0x400});
  a.put_i32s(0x563A6C, {4096, 4096});
  a.put(0x56200C, std::uint32_t{5});
  run(0x456580, kImage);
  EXPECT_EQ(u32(0x5620E0), 0x561F68u) << "the fixed camera is current";
  EXPECT_EQ(marked, 1u);
  EXPECT_EQ(u32(0x56200C), 0u);
  EXPECT_EQ(calls("engine_0045f530").at(0).args, (Words{kImage}));
  // An identity matrix with 4096 as one. Its nine 16-bit values take 18 bytes, and the translation
  // starts at the next multiple of four, + 20.
  EXPECT_EQ(a.i16s(0x561F9C, 9), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(0x561F6C, 3), (V{0, 0, -100}));
  EXPECT_EQ(a.i32s(0x561F9C + 20, 3), (V{0, 0, -100}));
}

}  // namespace
}  // namespace plankrun::testing
