/*
 * Tests saving, loading and deleting custom parks, with the file calls recorded and their answers
 * chosen by the test. A save writes to a "~new" file and renames it over the park once writing and
 * closing have succeeded, so a failure leaves the old park alone. Names pass through a folder
 * rule, an extension rule and a refusal check before a file call is made. The last test runs the
 * same paths on scripted services, where the kit manages its own file slots.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_system.h"
#include "tests/runtime/pcplatform/system_fixture.h"

namespace plankrun::testing {
namespace {

using runtime::pcplatform::PcSystem;

constexpr std::uint32_t kName = 0x500000, kData = 0x510000, kBuffer = 0x520000;
// The size of one park in bytes, used for the save length and the load limit alike.
constexpr std::uint32_t kPark = 7680;
constexpr const char* kCreate = "engine_004e7900";
constexpr const char* kSeek = "engine_004e79f0";
constexpr const char* kWrite = "engine_004e7b60";
constexpr const char* kClose = "engine_004e7bc0";
constexpr const char* kOpen = "engine_004e75b0";
constexpr const char* kRead = "engine_004e7ad0";

// Lays down the folder, separator and extension texts that paths are built from. The default
// answers, handle 3 and a full write, describe a save that succeeds, and tests override them to
// make a step fail.
struct ParkFiles : SystemFixture {
  ParkFiles() {
    a.put_text(0x6A71BC, "/game");
    a.put_text(0x540C34, "/");
    a.put_text(0x55BD2C, "Parks/");
    a.put_text(0x55BD08, ".PRK");
    a.put_text(0x54B344, "a+b");
    a.host.answers[kCreate] = 3;
    a.host.answers[kWrite] = kPark;
  }
  void save(const std::string& name, unsigned char flag) {
    a.put_text(kName, name);
    sys.save_custom_level(kName, flag, kData, kPark);
  }
  // Returns the text noted with each call, so that paths can be compared even when several calls
  // share a guest buffer.
  std::vector<std::string> texts(const char* name) const {
    std::vector<std::string> found;
    for (const SeenCall& call : calls(name)) found.push_back(call.text);
    return found;
  }
};

TEST_F(ParkFiles, TheExtensionReplacesEverythingFromTheFirstDot) {
  EXPECT_EQ(PcSystem::with_extension("Parks/mine", ".PRK"), "Parks/mine.PRK");
  EXPECT_EQ(PcSystem::with_extension("Parks/mine.old.prk", ".PRK"), "Parks/mine.PRK");
  // The cut is made at the first dot even in a folder part, so "my.parks/mine" loses its folder
  // and file name together.
  EXPECT_EQ(PcSystem::with_extension("my.parks/mine", ".PRK"), "my.PRK");
  EXPECT_EQ(PcSystem::with_extension("", ".PRK"), ".PRK");
}

TEST_F(ParkFiles, ASaveWritesBesideTheParkAndThenReplacesIt) {
  save("mine", 1);
  // The removal comes first to get rid of a temporary file left by an earlier save, and the rename
  // comes last because it is the step that replaces the park.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"crt_remove", "printf_log", kCreate, kSeek, kWrite, kClose,
                                                    "crt_rename"}));
  EXPECT_EQ(texts("crt_remove"), (std::vector<std::string>{"/game/Parks/mine~new.PRK"}));
  EXPECT_EQ(log_lines(), (Words{0x55BD50}));
  EXPECT_EQ(calls(kCreate)[0].args, (Words{0x7FF00800}));
  // The create call takes a path relative to the base folder, whereas remove and rename take the
  // full path under "/game/".
  EXPECT_EQ(text(0x7FF00800), "Parks/mine~new.PRK");
  EXPECT_EQ(calls(kSeek)[0].args, (Words{3, 0, 0}));
  EXPECT_EQ(calls(kWrite)[0].args, (Words{3, kData, kPark}));
  EXPECT_EQ(calls(kClose)[0].args, (Words{3}));
  EXPECT_EQ(calls("crt_rename")[0].args, (Words{0x7FF00700, 0x7FF00A00}));
  EXPECT_EQ(text(0x7FF00700), "/game/Parks/mine~new.PRK");
  EXPECT_EQ(text(0x7FF00A00), "/game/Parks/mine.PRK");
  EXPECT_TRUE(calls("assert").empty());
}

TEST_F(ParkFiles, BangNamesLiveInTheBaseFolderAndAClearFlagKeepsTheName) {
  save("!mine", 1);
  // A leading "!" drops the "Parks/" folder even though the flag is 1, and the mark itself stays
  // in the file name.
  EXPECT_EQ(text(0x7FF00A00), "/game/!mine.PRK");
  a.put_text(kName, "!mine");
  sys.delete_custom_level(kName, 1);
  // Delete must build the same path as save, or such parks could not be removed.
  EXPECT_EQ(texts("crt_remove").back(), "/game/!mine.PRK");

  a.host.seen.clear();
  save("Saves/a.b/park", 0);  // the first dot is in the folder part
  EXPECT_EQ(text(0x7FF00A00), "/game/Saves/a.PRK");
}

TEST_F(ParkFiles, AFailedWriteLeavesTheOldParkAsItWas) {
  struct Case {
    std::uint32_t written, closed, renamed;
  };
  // The rows fail one step each: a short write of 100 bytes, a failed close, and a failed rename
  // after a full write.
  for (const Case& c : {Case{100, 0, 0}, Case{kPark, 0xFFFFFFFF, 0}, Case{kPark, 0, 0xFFFFFFFF}}) {
    a.host.seen.clear();
    a.host.answers[kWrite] = c.written;  // a full disk writes less
    a.host.answers[kClose] = c.closed;
    a.host.answers["crt_rename"] = c.renamed;
    save("mine", 1);
    // The first removal precedes the save, the second discards the unfinished temporary file.
    // Neither names the park itself.
    EXPECT_EQ(texts("crt_remove"), (std::vector<std::string>{"/game/Parks/mine~new.PRK", "/game/Parks/mine~new.PRK"}));
    EXPECT_EQ(calls("assert").at(0).args, (Words{0x55BD30}));
    // The rename is reached just when the write was complete and the close gave 0, which is the
    // third row alone.
    EXPECT_EQ(calls("crt_rename").size(), c.written == kPark && c.closed == 0 ? 1u : 0u);
  }
}

TEST_F(ParkFiles, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  a.host.answers[kCreate] = 0xFFFFFFFF;
  save("mine", 1);
  EXPECT_EQ(calls("assert").at(0).args, (Words{0x55BD30}));
  EXPECT_TRUE(calls(kWrite).empty());
  EXPECT_TRUE(calls("crt_rename").empty());
}

TEST_F(ParkFiles, NamesThatLeaveTheParkFoldersAreRefused) {
  // Covers climbing with either separator, a bare "..", paths from the root and a drive prefix.
  for (const char* name : {"../mine", "Parks/../../x", "..", "/etc/mine", "\\mine", "C:mine", "a\\..\\b"}) {
    a.host.seen.clear();
    a.put_text(kName, name);
    ::testing::internal::CaptureStderr();
    sys.save_custom_level(kName, 1, kData, kPark);
    sys.delete_custom_level(kName, 1);
    EXPECT_EQ(sys.load_custom_level(kName, 1, 1, kBuffer), 0u) << name;
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The refusal happens before any host call, so neither the log nor the file routines are
    // reached for save, delete or load.
    EXPECT_TRUE(a.host.seen.empty()) << name;
    EXPECT_NE(log.find(std::string("pcsystem: the park name \"") + name + "\" is refused"), std::string::npos) << log;
  }
  a.put_text(kName, "my..park");  // dots inside a name are no folder climb
  sys.delete_custom_level(kName, 1);
  // The name passes the check, and the extension rule then cuts it at its first dot to "my".
  EXPECT_EQ(texts("crt_remove"), (std::vector<std::string>{"/game/Parks/my.PRK"}));
}

TEST_F(ParkFiles, ALoadReadsOneParkBufferAndNamesThePark) {
  a.put_text(kName, "mine");
  a.host.answers[kOpen] = 4;
  EXPECT_EQ(sys.load_custom_level(kName, 1, 1, kBuffer), 1u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"printf_log", kOpen, kRead, kClose, "engine_00432980"}));
  EXPECT_EQ(log_lines(), (Words{0x55BD10}));
  EXPECT_EQ(calls(kOpen)[0], (SeenCall{kOpen, {0x7FF00800, 2, 0}, "Parks/mine.PRK"}));
  // The length is fixed and does not come from the file, so the buffer must hold 7680 bytes.
  EXPECT_EQ(calls(kRead)[0].args, (Words{4, kBuffer, kPark}));  // 7680, so a longer file cannot overrun
  EXPECT_EQ(calls("engine_00432980")[0].args, (Words{kName, 1}));
}

TEST_F(ParkFiles, AMissingFileAnswersZeroInTheLowByte) {
  a.put_text(kName, "mine");
  // A pattern in the buffer shows that a failed open leaves the caller's data untouched.
  put_word(kBuffer, 0x5A5A5A5A);
  a.host.answers[kOpen] = 0xFFFFFFFE;
  // Just the low byte is cleared. The upper bytes still hold those of the open answer 0xFFFFFFFE,
  // so a caller must test the low byte and not the whole word.
  EXPECT_EQ(sys.load_custom_level(kName, 1, 1, kBuffer), 0xFFFFFF00u);
  EXPECT_EQ(word(kBuffer), 0x5A5A5A5Au);
  EXPECT_TRUE(calls(kRead).empty());
  EXPECT_TRUE(calls("engine_00432980").empty());
}

TEST_F(ParkFiles, SourceZeroGoesThroughTheParkMenu) {
  a.put_text(kName, "mine");
  // The allocation answers 0 here, and the load returns 0 without calling further on a null
  // object.
  EXPECT_EQ(sys.load_custom_level(kName, 0, 1, kBuffer), 0u);  // no object: no park menu
  EXPECT_EQ(call_names(), (std::vector<std::string>{"operator_new"}));
  a.host.seen.clear();
  a.host.answers["operator_new"] = 0x530000;
  a.host.answers["engine_00432f60"] = 1;
  EXPECT_EQ(sys.load_custom_level(kName, 0, 1, kBuffer), 1u);
  // The allocated object is set up with the buffer first and then given the name. The answer of
  // that last call is the load's result.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"operator_new", {324}, ""},
                                                {"engine_004329d0", {0x530000, 0, kBuffer, 0, 0}, ""},
                                                {"engine_00432f60", {0x530000, kName}, ""}}));
}

TEST_F(ParkFiles, WithoutAHostTheKitsOwnSlotsServeTheFiles) {
  replay();
  constexpr std::uint32_t kStates = 0x6A6D10, kHandles = 0x6A6D1C;
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::uint8_t>(kStates + i, 2);
  // Nine slots are taken, so the tenth, index 9, is found. Once it is taken too, the answer is -1.
  EXPECT_EQ(sys.slot_free(), 9);
  a.put<std::uint8_t>(kStates + 9, 2);
  EXPECT_EQ(sys.slot_free(), -1);
  for (std::uint32_t i = 0; i < 10; ++i) a.put<std::uint8_t>(kStates + i, 0);

  a.services.scripted["crt_fopen"] = {0x7F000040};
  a.services.scripted["crt_fwrite"] = {static_cast<std::int32_t>(kPark)};
  a.put_text(kName, "mine");
  sys.save_custom_level(kName, 1, kData, kPark);
  // The slot still reads as in use after the save, because the close is a recorded engine call
  // here and does not touch the slot table.
  EXPECT_EQ(byte(kStates), 2);
  EXPECT_EQ(word(kHandles), 0x7F000040u);
  std::vector<std::string> names;
  for (const auto& call : a.services.calls) names.push_back(call.name);
  // Create and write now end in crt_fopen and crt_fwrite, while seek and close still go out as
  // engine calls.
  EXPECT_EQ(names, (std::vector<std::string>{"crt_remove", "printf_log", "crt_fopen", kSeek, "crt_fwrite", kClose,
                                             "crt_rename"}));
  EXPECT_EQ(a.services.calls[2].text, "/game/Parks/mine~new.PRK");
  EXPECT_EQ(a.services.calls[4].args, (Words{kData, 1, kPark, 0x7F000040}));

  // Creation fails without a free slot (silently) or when the open fails (with a log line).
  a.services.calls.clear();
  for (std::uint32_t i = 0; i < 10; ++i) a.put<std::uint8_t>(kStates + i, 2);
  EXPECT_EQ(sys.pc_create(kName), -1);
  EXPECT_TRUE(a.services.calls.empty());
  a.put<std::uint8_t>(kStates + 3, 0);
  EXPECT_EQ(sys.pc_create(kName), -1);  // crt_fopen answers 0: nothing queued
  // The slot must stay free after a failed open, or repeated failures would use up the table.
  EXPECT_EQ(byte(kStates + 3), 0);
  EXPECT_EQ(a.services.calls.back().name, "printf_log");
  EXPECT_EQ(a.services.calls.back().args, (Words{0x54B34C}));
  for (std::uint32_t i = 0; i < 10; ++i) a.put<std::uint8_t>(kStates + i, 0);

  // Slot checks of the write.
  EXPECT_EQ(sys.pc_write(-1, kData, 4), -1);
  // Slot 5 is free at this point, so the write is refused with -1, as for an index below zero.
  // With a nonzero state it goes through and returns 0, as no write count is scripted.
  EXPECT_EQ(sys.pc_write(5, kData, 4), -1);
  a.put<std::uint8_t>(kStates + 5, 1);
  EXPECT_EQ(sys.pc_write(5, kData, 4), 0);

  // A replayed load takes sixteen values into the buffer.
  a.services.calls.clear();
  a.services.scripted[kOpen] = {2};
  // Sixteen words fill 64 bytes. The last lies at offset 60 and is 0x01010101 * 16 = 0x10101010.
  for (int i = 0; i < 16; ++i) a.services.scripted[kRead].push_back(0x01010101 * (i + 1));
  EXPECT_EQ(sys.load_custom_level(kName, 1, 1, kBuffer), 1u);
  EXPECT_EQ(a.services.calls[1].args, (Words{0x7FF00700, 2, 0}));
  EXPECT_EQ(a.i32s(kBuffer, 2), (std::vector<int>{0x01010101, 0x02020202}));
  EXPECT_EQ(a.i32(kBuffer + 60), 0x10101010);
}

}  // namespace
}  // namespace plankrun::testing
