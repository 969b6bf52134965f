// The CoreKit natives of the engine core's data routines, reached by retail
// address through the resolver of the attached game library, on the real
// seams: the package preload of packages written to disk, the codings with
// the host's zlib, the name hashes and the explosion ring at the caller's
// precision.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kitdll/attached_library.h"
#include "tests/runtime/core/resolver_calls.h"
#include "tests/support/native_rows.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kData = 0x20002000;
constexpr std::uint32_t kLength = 0x20008000;

constexpr std::uint32_t kPackagePath = 0x6A72BC;
constexpr std::uint32_t kLoadedName = 0x6A7578;
constexpr std::uint32_t kDirectories = 0x6A7678;
constexpr std::uint32_t kFiles = 0x6A767C;

std::string guest_bytes(std::uint32_t address, std::size_t count) {
  return std::string(peek_text(address), count);
}

class CoreDataNatives : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_library();
    commit_guest(0x54B000, 0x1000);  // the mode text, the compressor table, the error texts
    commit_guest(0x55F000, 0x1000);  // the empty text
    commit_guest(0x6A7000, 0x1000);  // the package path, the loaded name and the table globals
    commit_guest(0x20002000, 0x10000);
    poke_text(0x54B348, "rb");
    poke_text(0x55FE10, "");
    for (std::uint32_t i = 0; i < 3; ++i) poke_word(0x54B408 + 4 * i, Words{0x4E9150, 0x4E9200, 0x4E92C0}[i]);
  }
  void TearDown() override { call(0x4E9B80, {kPackagePath}); }

  // Writes the package and lays its path where the platform set-up puts it.
  std::string place(const std::string& name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    write_file(path, bytes);
    poke_text(kPackagePath, path.c_str());
    return path;
  }

  TempDir dir;
};

TEST_F(CoreDataNatives, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x448860, "Exp_HitEnvItem", 0, 3},
      {0x448990, "Exp_Construct", 2, 7},
      {0x448AA0, "Exp_ScalarDelete", 2, 1},
      {0x448AC0, "Exp_Destruct", 2, 0},
      {0x448AD0, "Exp_Move", 2, 0},
      {0x448C60, "FileIO_LoadHed", 0, 0},
      {0x448C90, "FileIO_UnloadHed", 0, 0},
      {0x448CB0, "FileIO_HashName", 0, 1},
      {0x466B70, "CClass_OpNew", 0, 1},
      {0x466BB0, "CClass_OpDelete", 0, 1},
      {0x4AC020, "RelocatableModule_HashName", 0, 1},
      {0x4AC060, "RelocatableModule_Destroy", 0, 0},
      {0x4AC0B0, "RelocatableModule_Nothing", 0, 0},
      {0x4AC0C0, "RelocatableModule_LoadPair", 0, 2},
      {0x4AC1B0, "RelocatableModule_Empty", 0, 0},
      {0x4AC2E0, "RelocatableModule_ApplyRelocations", 0, 2},
      {0x4E9150, "PKR2_CompressBIBD", 0, 3},
      {0x4E9200, "PKR2_CompressWIBD", 0, 3},
      {0x4E92C0, "PKR2_CompressZlib", 0, 3},
      {0x4E9390, "PKR2_DecompressBIBD", 0, 4},
      {0x4E9480, "PKR2_DecompressWIBD", 0, 4},
      {0x4E9570, "PKR2_DecompressZlib", 0, 4},
      {0x4E9630, "PKR2_CompressedSize", 0, 3},
      {0x4E9670, "PKR2_BestMethod", 0, 3},
      {0x4E96B0, "PKR2_CompressResource", 0, 3},
      {0x4E9780, "PKR_PreLoad", 0, 1},
      {0x4E9930, "PKR_Log", 0, 0},
      {0x4E9B80, "PKR_UnLoad", 0, 1},
      {0x4EBF10, "Stream_Construct", 2, 0},
      {0x4EBF50, "Stream_ScalarDelete", 2, 1},
      {0x4EBF70, "Stream_Destruct", 2, 0},
  });
}

TEST_F(CoreDataNatives, PreloadKeepsThePackagesTablesInGuestMemory) {
  const std::vector<Pkr2Directory> first = {
      {"DATA", {pkr2_raw("A.TXT", "hello"), pkr2_bibd("B.BIN", std::string(40, 'b'))}},
      {"SOUND", {pkr2_zlib("C.WAV", "chirp chirp chirp")}},
  };
  const std::string bytes = build_pkr2(first);
  const std::string path = place("ALL.PKR", bytes);
  ASSERT_EQ(call(0x4E9780, {kPackagePath}), 1u);
  EXPECT_EQ(std::string(peek_text(kLoadedName)), path);
  EXPECT_EQ(guest_bytes(peek_word(kDirectories), 2 * 40), bytes.substr(16, 2 * 40));
  EXPECT_EQ(guest_bytes(peek_word(kFiles), 3 * 48), bytes.substr(16 + 2 * 40, 3 * 48));

  // Loaded once: the same path answers 1 without opening the file again.
  std::filesystem::remove(path);
  EXPECT_EQ(call(0x4E9780, {kPackagePath}), 1u);

  // A second package replaces the first.
  const std::string second = build_pkr2({{"MOVIES", {pkr2_raw("INTRO.BIK", "x")}}});
  place("OTHER.PKR", second);
  ASSERT_EQ(call(0x4E9780, {kPackagePath}), 1u);
  EXPECT_EQ(guest_bytes(peek_word(kDirectories), 40), second.substr(16, 40));
  EXPECT_EQ(guest_bytes(peek_word(kFiles), 48), second.substr(56, 48));

  call(0x4E9B80, {0});
  EXPECT_EQ(std::string(peek_text(kLoadedName)), "");
  EXPECT_EQ(peek_word(kDirectories), 0u);
  EXPECT_EQ(peek_word(kFiles), 0u);
}

TEST_F(CoreDataNatives, PreloadRefusesWhatIsNotAWholePackage) {
  const std::string good = build_pkr2({{"DATA", {pkr2_raw("A.TXT", "hello"), pkr2_raw("B.TXT", "world")}}});
  std::string wrong_magic = good;
  wrong_magic[3] = '3';
  std::string too_many = good;
  too_many[8] = '\x67', too_many[9] = '\x66', too_many[10] = '\x66', too_many[11] = '\x06';  // D x 40 past 32 bits
  const std::pair<const char*, std::string> cases[] = {
      {"wrong magic", wrong_magic},
      {"cut in the header", good.substr(0, 10)},
      {"cut in the directory table", good.substr(0, 30)},
      {"cut in the file table", good.substr(0, 16 + 40 + 60)},
      {"counts too large", too_many},
      {"empty", ""},
  };
  int index = 0;
  for (const auto& [what, bytes] : cases) {
    call(0x4E9B80, {0});
    place("P" + std::to_string(index++) + ".PKR", bytes);
    EXPECT_EQ(call(0x4E9780, {kPackagePath}), 0u) << what;
    EXPECT_EQ(peek_word(kDirectories), 0u) << what;
    EXPECT_EQ(peek_word(kFiles), 0u) << what;
  }
  // The handles were closed: a whole package still opens after all of them.
  call(0x4E9B80, {0});
  place("GOOD.PKR", good);
  EXPECT_EQ(call(0x4E9780, {kPackagePath}), 1u);

  // D = F = 0: two empty tables, loaded.
  call(0x4E9B80, {0});
  place("EMPTY.PKR", build_pkr2({}));
  EXPECT_EQ(call(0x4E9780, {kPackagePath}), 1u);
  EXPECT_NE(peek_word(kDirectories), 0u);
  EXPECT_NE(peek_word(kFiles), 0u);
}

TEST_F(CoreDataNatives, CodingsRoundTripThroughTheHostsZlib) {
  const std::string text = "chirp chirp chirp chirp chirp chirp chirp chirp";
  poke_text(kData, text.c_str());
  const std::uint32_t packed = call(0x4E92C0, {kData, static_cast<std::uint32_t>(text.size()), kLength});
  ASSERT_NE(packed, 0u);
  const std::uint32_t packed_length = peek_word(kLength);
  EXPECT_LT(packed_length, text.size());
  EXPECT_EQ(guest_bytes(packed, 2), "\x78\x9C");  // a zlib stream at the default level
  const std::uint32_t unpacked = call(0x4E9570, {packed, packed_length, static_cast<std::uint32_t>(text.size()), 0});
  ASSERT_NE(unpacked, 0u);
  EXPECT_EQ(guest_bytes(unpacked, text.size()), text);
  // Bytes that are no zlib stream: no block.
  EXPECT_EQ(call(0x4E9570, {kData, 8, 64, 0}), 0u);

  const std::uint32_t runs = call(0x4E9200, {kData, static_cast<std::uint32_t>(text.size()), kLength});
  const std::uint32_t decoded = call(0x4E9480, {runs, peek_word(kLength), static_cast<std::uint32_t>(text.size()), 0});
  EXPECT_EQ(guest_bytes(decoded, text.size()), text);
}

TEST_F(CoreDataNatives, TheBestMethodMeasuresAllThreeCodings) {
  poke(kData, std::string(300, 'x').data(), 300);
  EXPECT_EQ(call(0x4E9670, {kData, 300, kLength}), 1u);  // BIBD 4, WIBD 3, zlib more
  EXPECT_EQ(peek_word(kLength), 3u);
  EXPECT_EQ(call(0x4E9630, {kData, 300, 0}), 4u);
  EXPECT_EQ(call(0x4E9630, {kData, 300, 0xFFFFFFFE}), 300u);
  EXPECT_EQ(call(0x4E9630, {kData, 300, 0xFFFFFFFD}), 0xFFFFFFFFu);
  poke_text(kData, "abcdefgh");
  EXPECT_EQ(call(0x4E9670, {kData, 8, kLength}), 0xFFFFFFFEu);  // nothing shrinks: stored
  EXPECT_EQ(peek_word(kLength), 8u);
}

TEST_F(CoreDataNatives, NameHashesByAddress) {
  poke_text(kData, "ABC");
  EXPECT_EQ(call(0x4AC020, {kData}), 0x2509D02Eu);
  EXPECT_EQ(call(0x448CB0, {kData}), 0xC982A9EEu);
}

TEST_F(CoreDataNatives, TheExplosionRingFollowsTheCallersPrecision) {
  // Four points at angle 0 and radius 3: the quarter turn's sine is 4096 at
  // single precision and 4095 at double.
  const std::uint32_t object = kData, points = kData + 0x200;
  for (const auto& [control_word, offset] : {std::pair{kSingleCaller, 3 * 4096}, std::pair{kDoubleCaller, 2 * 4096}}) {
    poke_word(object + 16, 0), poke_word(object + 20, 0), poke_word(object + 24, 0);
    poke_word(object + 64, 4), poke_word(object + 68, points);
    poke_word(object + 88, 100), poke_word(object + 92, 3), poke_word(object + 96, 0), poke_word(object + 100, 0);
    call_from(control_word, 0x448AD0, {object});
    EXPECT_EQ(static_cast<int>(peek_word(points + 8)), offset) << control_word;
  }
}

}  // namespace
}  // namespace plankrun::testing
