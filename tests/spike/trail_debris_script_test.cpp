// Ribbons and shattering in the real game process, by retail address on the
// retail heap: a ribbon's links stretched along its last positions and given
// back with it, and a hand-laid object whose textured face breaks into
// debris chunks and whose glass face into shards, moved by the move pass
// through their guest vtables, with one burst sound for the frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

// The words of the "val" and "same" lines, by name.
std::map<std::string, std::uint32_t> values_of(const std::string& lines) {
  std::map<std::string, std::uint32_t> values;
  std::istringstream in(lines);
  for (std::string word, name, hex; in >> word;) {
    if ((word == "val" || word == "same") && in >> name >> hex) {
      values[name] = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
    }
  }
  return values;
}

// The retail heap over the host's zone block and the vtables of the classes
// made here (ScalarDelete, Move) at their retail words.
const std::string kSetUp =
    "set32 0x562018 0x4f00020\ncall 0x458690 c 16\n"
    "set32 0x518464 0x406960\nset32 0x518468 0x406990\n"    // ribbon link
    "set32 0x51846c 0x406b10\nset32 0x518470 0x403f90\n"    // ribbon
    "set32 0x518474 0x406db0\nset32 0x518478 0x406de0\n"    // smoke trail
    "set32 0x51972c 0x4ade60\nset32 0x519730 0x4ae020\n"    // debris emitter
    "set32 0x51847c 0x407010\nset32 0x518480 0x407050\n"    // glass shard
    "alloc nm 8\nset32 nm 0x4e5850\n";

TEST(TrailDebrisScript, ARibbonsLinksFollowItsLastPositionsAndLeaveWithIt) {
  const std::string lines = run_test_script(
      kSetUp +
      "alloc p 16\nset32 p 0x1000\nset32 p+4 0x2000\nset32 p+8 0x3000\n"
      "alloc q 16\nset32 q 0x5000\nset32 q+4 0x6000\nset32 q+8 0x7000\n"
      "call r=0x403d30 c 84\ncall 0x4069a0 t r p 4 2 nm nm 300 1\n"
      "call 0x406c60 t r q\n"
      "let tb [r+80]\nlet l0 [tb]\nlet l3 [tb+12]\n"
      "same head [0x55f720] l0\nval newest [l3+96]\nval older [l3+84]\nval oldest [l0+84]\n"
      "maskval strip [l0+76] 0x10\nmaskval owned [l3+56] 0xff0000\n"
      "call 0x406b10 t r 1\nval links [0x55f720]\nval rest [0x55f704]\nval bytes [0x55f728]\n");
  std::map<std::string, std::uint32_t> v = values_of(lines);
  EXPECT_EQ(v["head"], 1u) << lines;
  EXPECT_EQ(v["newest"], 0x5000u) << lines;
  EXPECT_EQ(v["older"], 0x1000u);
  EXPECT_EQ(v["oldest"], 0x1000u);
  EXPECT_EQ(v["strip"], 0x10u);
  EXPECT_EQ(v["owned"], 0x10000u);
  EXPECT_EQ(v["links"], 0u);
  EXPECT_EQ(v["rest"], 0u);
  EXPECT_EQ(v["bytes"], 0u);
}

TEST(TrailDebrisScript, AnObjectBreaksIntoChunksAndGlassThatTheMovePassMoves) {
  // Region 0's model: a square of side 16 with one normal, then a textured
  // face and a glass face over its four corners, both breakable.
  const std::string lines = run_test_script(
      kSetUp +
      "alloc mt 4\nalloc m 128\nalloc o 32\nalloc mat 16\n"
      "set32 0x56d43c mt\nset32 mt m\n"
      "set16 m+2 4\nset16 m+4 1\nset16 m+6 2\n"
      "set16 m+36 16\nset16 m+46 16\nset16 m+52 16\nset16 m+54 16\nset16 m+64 0xf000\n"
      "set32 mat 0x12340201\nset32 mat+4 0x00560403\nset32 mat+8 0x08070605\n"
      "set16 m+68 0x181\nset16 m+70 20\nset32 m+72 0x03020100\nset32 m+76 0x332211\nset16 m+82 8\nset32 m+84 mat\n"
      "set16 m+88 0x41\nset16 m+90 20\nset32 m+92 0x03020100\nset32 m+96 0x332211\nset16 m+102 8\nset32 m+104 mat\n"
      "call 0x4af0b0 c o 1 1\n"
      "maskval shattered [o+4] 0xff\nval face0 [m+68]\nval surface0 [m+80]\nval face1 [m+88]\n"
      "same chunks [0x55f6c0] 0\nsame shards [0x55f6ec] 0\nval pending [0x56c544]\n"
      "let k [0x55f6c0]\nval chunk [k]\nval colour [k+160]\nlet y0 [k+20]\n"
      "call 0x407270 c\ncall 0x407270 c\n"
      "same still [k+20] y0\n"
      "call 0x4af630 c\nval after [0x56c544]\n"
      "call 0x4af0b0 c o 1 1\nsame again [0x55f6c0] k\n");
  std::map<std::string, std::uint32_t> v = values_of(lines);
  EXPECT_EQ(v["shattered"], 1u) << lines;
  EXPECT_EQ(v["face0"], 0x00140001u);     // 0x80 and 0x100 cleared
  EXPECT_EQ(v["surface0"], 0x00010000u);  // broken, no longer breakable
  EXPECT_EQ(v["face1"], 0x00140001u);     // no longer glass
  EXPECT_EQ(v["chunks"], 0u);
  EXPECT_EQ(v["shards"], 0u);
  EXPECT_EQ(v["pending"], 1u);
  EXPECT_EQ(v["chunk"], 0x51972Cu);
  EXPECT_EQ(v["colour"], 0x332211u);
  EXPECT_EQ(v["still"], 0u);  // the move pass moved the chunk
  EXPECT_EQ(v["after"], 0u);
  EXPECT_EQ(v["again"], 1u);  // broken faces do not break again
}

}  // namespace
}  // namespace plankrun::testing
