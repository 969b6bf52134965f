// Replay files by retail address over a card folder: plain saves of one and
// two streams that replace the old file only when whole, the card replay's
// streams read after its header, the plain loaders through the resource
// loader, and the loaded file's name.

#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/mmu/card_fixture.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Saves and loads replays through their retail addresses and compares the folder's files, the
// stream memory and the recorded calls with bytes built here. ReplayFiles lays the recorded
// streams and works on the card folder, while PlainReplay scripts the resource loader's answers
// instead. The save takes its streams from the pointers at 0x56E5DC and 0x56E454, so streams() has
// to run before save_plain(). A stream's share of a file is kPart bytes, 512 less than the 0x80000
// laid in memory.
class ReplayFiles : public CardFixture {
 protected:
  static constexpr std::uint32_t kStream0 = 0x700000, kStream1 = 0x800000;
  static constexpr std::uint32_t kPart = 0x7FE00;

  // i * 13 alone repeats every 256 bytes, so i >> 9 adds one per 512-byte sector and data shifted
  // by a sector no longer matches. With seed 1, byte 0 is 1 and byte 512 is 2.
  static Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 13 + (i >> 9));
    return bytes;
  }
  // Fills 0x80000 bytes per stream, more than the kPart a save may take, so an overlong save would
  // show up in the file. Stream 1 is filled even when its pointer is zero; the pointer alone
  // decides whether it is saved.
  void streams(bool two) {
    put_u32(0x56E5DC, kStream0);
    put_u32(0x56E454, two ? kStream1 : 0);
    a.memory.write(kStream0, pattern(0x80000, 1));
    a.memory.write(kStream1, pattern(0x80000, 2));
  }
  void save_plain(const std::string& name) {
    a.put_text(kName, name);
    call(0x47B1A0, kName);
  }
  std::vector<Words> log_lines() const {
    std::vector<Words> lines;
    for (const CardCall& c : folder.calls("printf_log")) lines.push_back(c.args);
    return lines;
  }
};

TEST_F(ReplayFiles, APlainSaveHoldsEachStreamsFirstBytes) {
  for (const bool two : {false, true}) {
    folder.files.clear();
    folder.seen.clear();
    streams(two);
    save_plain("run.rpl");
    EXPECT_EQ(folder.names(), (Names{"run.rpl"}));
    // A plain file has no header: one stream gives 0x7FE00 bytes, two give 0xFFC00 with the second
    // directly after the first.
    Bytes expected = pattern(kPart, 1);
    if (two) {
      const Bytes second = pattern(kPart, 2);
      expected.insert(expected.end(), second.begin(), second.end());
    }
    EXPECT_EQ(folder.find("run.rpl")->bytes, expected) << two;
    EXPECT_EQ(folder.calls("engine_004cb810").size(), two ? 2u : 1u);
    EXPECT_EQ(folder.calls("engine_004cb810").at(0).args, (Words{kStream0, 0}));
    EXPECT_EQ(log_lines(), two ? std::vector<Words>{{0x535820}} : std::vector<Words>{});
  }
}

TEST_F(ReplayFiles, APlainSaveReplacesTheOldFileOnlyWhenWhole) {
  folder.put("run.rpl", Bytes(100, 9));
  streams(false);
  save_plain("run.rpl");  // replaced, not appended to
  // Appending to the old file would have given 100 bytes more than kPart.
  EXPECT_EQ(folder.find("run.rpl")->bytes.size(), kPart);

  folder.put("run.rpl", Bytes(100, 9));
  folder.seen.clear();
  // Far below the 0x7FE00 bytes needed, so the write breaks off partway. The old 100 bytes must
  // survive, and the name list shows that no partial file stays behind.
  folder.write_limit = 0x1000;
  save_plain("run.rpl");
  EXPECT_EQ(folder.names(), (Names{"run.rpl"}));
  EXPECT_EQ(folder.find("run.rpl")->bytes, Bytes(100, 9));
  ASSERT_EQ(log_lines().size(), 1u);
  EXPECT_EQ(log_lines()[0].at(1), kName);
  EXPECT_EQ(a.memory.cstring(log_lines()[0].at(0), 128),
            "Replay_SaveCardBuffers: the replay could not be saved as %s");

  // Nothing recorded: nothing written.
  folder.write_limit.reset();
  folder.seen.clear();
  // A zero first pointer means there is no recording, so the save has to stop before it prepares a
  // stream or creates a file.
  put_u32(0x56E5DC, 0);
  save_plain("other.rpl");
  EXPECT_EQ(card_assertions(), (Words{0x535594}));
  EXPECT_EQ(folder.find("other.rpl"), nullptr);
  EXPECT_TRUE(folder.calls("engine_004cb810").empty());
}

TEST_F(ReplayFiles, ACardReplaysStreamsAreReadWholeAfterItsHeader) {
  struct Case {
    bool two;
    std::size_t file_bytes;
    std::uint32_t loaded;
  };
  // One stream needs 512 + 0x7FE00 = 0x80000 bytes and two need 0xFFE00. The refused files fall 16
  // and 512 bytes short of that.
  for (const Case& c : {Case{false, 0x80000, 1}, Case{true, 0xFFE00, 1}, Case{false, 0x7FFF0, 0},
                        Case{true, 0xFFC00, 0}}) {
    const Bytes file = pattern(c.file_bytes, 5);
    folder.files.clear();
    folder.put("ZDREPLAYrun.sav", file);
    a.put_text(kName, "ZDREPLAYrun.sav");
    // Cleared for each case, so bytes loaded by the case before cannot satisfy the comparison.
    a.memory.write(kStream0, Bytes(0x80000, 0));
    a.memory.write(kStream1, Bytes(0x80000, 0));
    EXPECT_EQ(call(0x47B400, kStream0, c.two ? kStream1 : 0, kName), c.loaded) << c.file_bytes;
    if (c.loaded == 0) continue;
    // Stream 0 takes 0x80000 bytes from 512: in a two-stream file its last
    // 512 bytes are the start of stream 1's part.
    const std::size_t first = std::min<std::size_t>(0x80000, c.file_bytes - 512);
    EXPECT_EQ(a.memory.bytes(kStream0, first), Bytes(file.begin() + 512, file.begin() + 512 + first));
    if (c.two) {
      // Stream 1's part begins after the header and stream 0's part, at 512 + 0x7FE00 = 0x80000,
      // and runs to 0xFFE00.
      EXPECT_EQ(a.memory.bytes(kStream1, kPart), Bytes(file.begin() + 0x80000, file.begin() + 0xFFE00));
    }
  }
}

TEST_F(ReplayFiles, TheLoadedFilesNameIsCopiedForThePlayback) {
  a.put_text(0x56AB58, "ZDREPLAYrun.sav");
  call(0x47B7D0, 0x7FF01400);
  EXPECT_EQ(a.memory.cstring(0x7FF01400, 64), "ZDREPLAYrun.sav");
  folder.seen.clear();
  // A null destination is reported by an assertion.
  call(0x47B7D0, 0);
  EXPECT_EQ(card_assertions(), (Words{0x535884}));
}

// The plain loaders read through the resource loader, answered here scripted:
// the size, the block, then the file's words.
class PlainReplay : public ReplayFiles {
 protected:
  static constexpr std::uint32_t kBlock = 0x900000;
  // Starts each load with fresh scripts and an empty call list. A test that wants one answer to
  // fail must replace it after this call, since serve() clears the scripts and lays the normal
  // ones.
  void serve(const Bytes& file) {
    replay();
    a.services.scripted.clear();
    a.services.calls.clear();
    a.services.scripted["engine_00449030"] = {static_cast<std::int32_t>(file.size())};
    a.services.scripted["alloc"] = {static_cast<std::int32_t>(kBlock)};
    auto& words = a.services.scripted["engine_00449230"];
    for (std::size_t i = 0; i < file.size(); i += 4) {
      // Packs bytes with the lowest first, so 2C 01 00 00 becomes 0x12C, or 300. A file whose
      // length is no multiple of four gets zeros in the top bytes of its last word.
      std::uint32_t w = 0;
      for (std::size_t b = 0; b < 4 && i + b < file.size(); ++b) w |= std::uint32_t{file[i + b]} << (8 * b);
      words.push_back(static_cast<std::int32_t>(w));
    }
    a.put_text(kName, "run.rpl");
  }
  // Builds a 640-byte header that passes the checks by default. The 0x77 filler marks what the
  // loader copied, against the 0xAB that mark_replay_state() lays at the destination.
  static Bytes header(std::int16_t players, std::uint8_t character1 = 3) {
    Bytes h(640, 0x77);
    h[0] = 0x2C;
    h[1] = 0x01;  // 300 frames
    h[2] = h[3] = 0;
    h[44] = static_cast<std::uint8_t>(players);
    h[45] = 0;
    h[46] = 4;
    h[47] = character1;
    h[50] = 6;
    h[51] = 0;
    return h;
  }
  void mark_replay_state() {
    // The header's image in memory starts here, so header offset 44 is 0x56B8D4, 128 is 0x56B928
    // and 384 is 0x56BA28.
    a.memory.write(0x56B8A8, Bytes(640, 0xAB));
    put_u32(0x56E5F8, 0);
  }
};

TEST_F(PlainReplay, TheHeaderGivesThePlayerCountAndItsFields) {
  for (const std::int16_t players : {1, 2}) {
    mark_replay_state();
    serve(header(players));
    EXPECT_EQ(static_cast<std::int32_t>(call(0x47B2D0, kName)), players);
    EXPECT_EQ(a.i16(0x56B8D4), players);
    EXPECT_EQ(a.get<std::uint8_t>(0x56B8D6), 4);
    EXPECT_EQ(a.get<std::uint8_t>(0x56B8D7), 3);
    EXPECT_EQ(a.get<std::uint16_t>(0x56B8DA), 6);
    EXPECT_EQ(u32(0x56E5F8), 300u);
    EXPECT_EQ(u32(0x56E62C), 0x77777777u);
    // Header bytes 48 and 49 hold 0x77 in the file; finding 0xAB here shows the plain loader skips
    // them, as it does the 256-byte ranges at 128 and 384.
    EXPECT_EQ(a.get<std::uint8_t>(0x56B8D8), 0xAB);
    EXPECT_EQ(a.get<std::uint8_t>(0x56B8D9), 0xAB);
    EXPECT_EQ(a.memory.bytes(0x56B928, 256), Bytes(256, 0xAB));
    EXPECT_EQ(a.memory.bytes(0x56BA28, 256), Bytes(256, 0xAB));
    EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kBlock}}));
  }
}

TEST_F(PlainReplay, AHeaderThisGameCannotPlayIsRefused) {
  // A custom character whose record does not end its name.
  a.put<std::uint8_t>(0x53A514 + 368 * 12, 0x2);
  Bytes custom = header(2, 12);
  // A zeroed record counts as usable, so each variant below fails through the one field it
  // changes.
  std::fill(custom.begin() + 384, custom.begin() + 512, 0);
  const Bytes unnamed = [&] {
    Bytes h = custom;
    // Fills the 16-byte name field completely, leaving no terminating zero inside it.
    std::fill(h.begin() + 384, h.begin() + 400, 'x');
    return h;
  }();
  const Bytes bad_colour = [&] {
    Bytes h = custom;
    h[384 + 41] = 36;
    return h;
  }();
  const Bytes bad_profile = [&] {
    Bytes h = custom;
    // Profiles run from 0 to 2, so 3 is the first one refused.
    h[384 + 36] = 3;
    return h;
  }();
  struct Case {
    const char* what;
    Bytes file;
    std::int32_t players;
  };
  // Character 20 lies just past the roster, whose last is 19. The 600-byte file keeps its custom
  // record whole, so its length alone gets it refused.
  const Case cases[] = {{"a usable custom skater", custom, 2},   {"three players", header(3), 0},
                        {"character 20", header(2, 20), 0},     {"a name without its end", unnamed, 0},
                        {"colour preset 36", bad_colour, 0},    {"stat profile 3", bad_profile, 0},
                        {"shorter than a header", Bytes(custom.begin(), custom.begin() + 600), 0}};
  for (const Case& c : cases) {
    mark_replay_state();
    serve(c.file);
    EXPECT_EQ(static_cast<std::int32_t>(call(0x47B2D0, kName)), c.players) << c.what;
    EXPECT_EQ(u32(0x56E5F8), c.players != 0 ? 300u : 0u) << c.what;
  }
}

TEST_F(PlainReplay, WithoutABlockNothingIsReadCopiedOrFreed) {
  serve(header(1));
  a.services.scripted["alloc"] = {0};
  EXPECT_EQ(call(0x47B2D0, kName), 0u);
  // The file is long enough for its one stream, so the missing block is what prevents the copy.
  serve(Bytes(kPart, 1));
  a.services.scripted["alloc"] = {0};
  call(0x47B6E0, kStream0, 0, kName);
  EXPECT_TRUE(args_of("mem_copy").empty());
  EXPECT_TRUE(args_of("mem_delete").empty());
  EXPECT_TRUE(args_of("engine_00449230").empty());
}

// A file the open cannot open (size -1) is reported as a missing one is, but
// its size is none to allocate: both loaders ask the heap for nothing, read,
// copy and free nothing, and the log says why.
TEST_F(PlainReplay, AFileTheOpenCannotOpenIsNeverAllocated) {
  struct Case {
    const char* what;
    std::function<void()> load;
  };
  const Case cases[] = {
      {"the header", [&] { EXPECT_EQ(call(0x47B2D0, kName), 0u) << "no players"; }},
      {"the buffers", [&] { call(0x47B6E0, kStream0, kStream1, kName); }},
  };
  for (const Case& c : cases) {
    mark_replay_state();
    serve(header(1));
    // Replaces the size that serve() has just scripted, and so must come after it.
    a.services.scripted["engine_00449030"] = {-1};
    ::testing::internal::CaptureStderr();
    c.load();
    // Compares the captured output exactly, so an extra line from the loader would fail as well.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kits: the replay file \"run.rpl\" could not be opened; nothing is loaded from it\n")
        << c.what;
    EXPECT_EQ(assertions(), Words{0x53584C}) << c.what;
    EXPECT_TRUE(args_of("alloc").empty()) << c.what;
    EXPECT_TRUE(args_of("engine_00449230").empty()) << c.what;
    EXPECT_TRUE(args_of("mem_copy").empty()) << c.what;
    EXPECT_TRUE(args_of("mem_delete").empty()) << c.what;
    EXPECT_EQ(u32(0x56E5F8), 0u) << c.what;
    EXPECT_EQ(a.memory.bytes(0x56B8A8, 640), Bytes(640, 0xAB)) << c.what;
  }
}

TEST_F(PlainReplay, TheBuffersAreCopiedOnlyFromAFileThatHoldsThemWhole) {
  struct Case {
    std::size_t file_bytes;
    bool two;
    std::size_t copies;
  };
  // When two streams are asked for and the file holds one, not even the first is copied: the
  // length is checked against the full need before any copy.
  for (const Case& c : {Case{kPart, false, 1}, Case{2 * kPart, true, 2}, Case{kPart, true, 0},
                        Case{kPart - 4, false, 0}}) {
    serve(Bytes(c.file_bytes, 1));
    call(0x47B6E0, kStream0, c.two ? kStream1 : 0, kName);
    const auto copies = args_of("mem_copy");
    EXPECT_EQ(copies.size(), c.copies) << c.file_bytes;
    if (c.copies >= 1) {
      EXPECT_EQ(copies[0], (Words{kStream0, kBlock, kPart}));
    }
    if (c.copies == 2) {
      // The second stream is taken from kPart bytes into the block, 0x900000 + 0x7FE00 = 0x97FE00.
      EXPECT_EQ(copies[1], (Words{kStream1, kBlock + kPart, kPart}));
    }
    // The block is freed once in each case, including those where the file was too short to copy.
    EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kBlock}}));
  }
}

}  // namespace
}  // namespace plankrun::testing
