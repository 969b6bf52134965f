// The replay kit in the real game process: a stream written, flushed and
// read back, short vectors scaled and measured, two close highlights merged,
// and replay files saved to and read from a saves folder through the host's
// file seams, all by retail address.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ReplayScript, BitsVectorsAndHighlightsAnswerTheirRetailAddresses) {
  // The retail heap over the host's zone block; the first stream record's
  // cursor on a fresh block; the first player's skater.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "alloc s 64\n"
      "set32 0x56e5e4 s\n"
      "set32 0x56e5ec s\n"
      "set32 0x56e5f0 0\n"
      "set32 0x56e5f4 32\n"
      "call 0x4ccc70 c 0x56e5d8 5 3\n"
      "call 0x4ccc70 c 0x56e5d8 0x2aaaaaaa 30\n"
      "call 0x4cbf70 c 0x56e5d8\n"
      "val w0 [s]\n"
      "val w1 [s+4]\n"
      "set32 0x56e5ec s\n"
      "set32 0x56e5f4 0\n"
      "call r=0x4cd5a0 c 0x56e5d8 3\n"
      "val a r\n"
      "call r=0x4cd5a0 c 0x56e5d8 30\n"
      "val b r\n"
      "call r=0x4ccc40 c 0xfffff800\n"
      "val n r\n"
      "alloc v 32\n"
      "set16 v 1000\n"
      "set16 v+2 0xfffd\n"
      "set16 v+4 40\n"
      "set16 v+8 100\n"
      "call 0x4cb130 c v+16 v+8 v\n"
      "val xy [v+16]\n"
      "maskval z [v+20] 0xffff\n"
      "set16 v 0xfed4\n"
      "set16 v+2 400\n"
      "set16 v+4 0\n"
      "call r=0x4cadc0 c v\n"
      "val length r\n"
      "alloc k 64\n"
      "set32 0x56a858 k\n"
      "set32 0x56e5f8 100\n"
      "call 0x4cb580 c k\n"
      "set32 0x56e5f8 150\n"
      "call 0x4cb5c0 c k 5\n"
      "set32 0x56e5f8 160\n"
      "call 0x4cb580 c k\n"
      "set32 0x56e5f8 200\n"
      "call 0x4cb5c0 c k 3\n"
      "set32 0x56e5f8 500\n"
      "call 0x4cb6e0 c\n"
      "val h0 [0x56e62c]\n"
      "val w0 [0x56e630]\n"
      "val w1 [0x56e638]\n");
  // 5 in 3 bits then 0x2AAAAAAA in 30; -2048 needs 12 bits; (1000, -3, 40)
  // times 100 cut to 16 bits; |(-300, 400, 0)|; the moments 85..158 and
  // 145..208 merged with the weight 5 + 3.
  EXPECT_EQ(lines,
            "val w0 55555555\nval w1 00000001\nval a 00000005\nval b 2aaaaaaa\nval n 0000000c\n"
            "val xy fed486a0\nval z 00000fa0\nval length 000001f4\n"
            "val h0 00d00055\nval w0 00000008\nval w1 00000000\nend\n");
}

TEST(ReplayScript, ReplayFilesAreFilesOfTheSavesFolder) {
  SpikeRun spike;
  spike.library = built_game_library();
  const auto saves = spike.dir / "saves";
  std::filesystem::create_directories(saves);
  write_file((saves / "run.sav").string(), "an older replay");
  // A card replay file of one stream: its card header, then the stream.
  std::string card(0x80000, '\0');
  card.replace(512, 4, "\x11\x22\x33\x44");
  card.replace(0x7FFFC, 4, "\x55\x66\x77\x08");
  write_file((saves / "card.sav").string(), card);
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // One recorded stream on the retail heap; the name "run.sav".
  write_file(script,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "alloc b 0x80000\n"
             "set32 b+0x4800 0x12345678\n"
             "set32 b+0x7fdfc 0xabcdef01\n"
             "set32 0x56e5dc b\n"
             "set32 0x56e454 0\n"
             "set32 0x56e5f8 77\n"
             "alloc n 16\n"
             "bytes n 72756e2e73617600\n"
             "call 0x47b1a0 c n\n"
             "val frames [b]\n"
             "bytes n 636172642e73617600\n"
             "call r=0x47b400 c b 0 n\n"
             "val loaded r\n"
             "val first [b]\n"
             "val last [b+0x7fdfc]\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  spike.env["PLANKRUN_SAVES_DIR"] = saves.string();
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // The card file's stream read back whole after its 512-byte header.
  EXPECT_EQ(read_file(out),
            "val frames 0000004d\nval loaded 00000001\nval first 44332211\nval last 08776655\nend\n");
  // The old file replaced whole: the header, the stream, nothing of the last
  // 512 bytes, no temporary left.
  const std::string file = read_file((saves / "run.sav").string());
  ASSERT_EQ(file.size(), 0x7FE00u);
  EXPECT_EQ(file.substr(0, 4), std::string("\x4d\0\0\0", 4));
  EXPECT_EQ(file.substr(0x4800, 4), "\x78\x56\x34\x12");
  EXPECT_EQ(file.substr(0x7FDFC, 4), "\x01\xef\xcd\xab");
  EXPECT_FALSE(std::filesystem::exists(saves / "~run.sav"));
}

}  // namespace
}  // namespace plankrun::testing
