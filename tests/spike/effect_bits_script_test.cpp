// Effect bits in the real game process: a pixel bit from the retail heap,
// moved by the move pass through its guest vtable, marked dead and removed,
// the camera generator seeded and drawn from, and the display pass turning
// hand-laid bits into linked packets, all by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(EffectBitsScript, ABitIsMovedDiesAndIsRemovedInTheGameProcess) {
  SpikeRun spike;
  spike.library = built_game_library();
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // The retail heap over the host's zone block; the pixel class's vtable
  // (ScalarDelete, default Move) at its retail word; the lists start empty.
  write_file(script,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "set32 0x518434 0x405fd0\n"
             "set32 0x518438 0x403f90\n"
             "call b=0x403d30 c 60\n"
             "call 0x405fb0 t b\n"
             "set32 b+28 0x100\n"
             "val head [0x55f6e4]\n"
             "val count [0x55f72c]\n"
             "val bytes [0x55f728]\n"
             "call 0x407270 c\n"
             "call 0x407270 c\n"
             "val x [b+16]\n"
             "val vx [b+28]\n"
             "call 0x403e40 t b\n"
             "call 0x407270 c\n"
             "val x [b+16]\n"
             "call 0x403bd0 c\n"
             "val head [0x55f6e4]\n"
             "val count [0x55f72c]\n"
             "val bytes [0x55f728]\n"
             "call 0x40b4e0 c 0\n"
             "call r=0x40b500 c 1000\n"
             "val rand r\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string lines = read_file(out);
  const std::size_t head = lines.find("val head ");
  ASSERT_NE(head, std::string::npos) << lines;
  const std::string bit = lines.substr(head + 9, 8);
  EXPECT_NE(bit, "00000000");
  // Two moves: x 0x100 + 0x80, the velocity halved twice; none once dead;
  // the block and its count given back; 981 is the seeded first draw.
  EXPECT_EQ(lines, "val head " + bit +
                       "\nval count 00000001\nval bytes 00000040\nval x 00000180\nval vx 00000040\nval x 00000180\n"
                       "val head 00000000\nval count 00000000\nval bytes 00000000\nval rand 000003d5\nend\n");
}

// The words of the "val" lines, by name.
std::map<std::string, std::uint32_t> values_of(const std::string& lines) {
  std::map<std::string, std::uint32_t> values;
  std::istringstream in(lines);
  for (std::string word, name, hex; in >> word;) {
    if (word == "val" && in >> name >> hex) values[name] = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
  }
  return values;
}

TEST(EffectBitsScript, TheDisplayPassLinksAQuadAChunkAPixelAndALinkByDepth) {
  // View 0 at the origin looking down +z with focal length 256 centred on
  // (160, 120); every bit stands at depth 256, in bucket 64 of an ordering
  // table that is its own allocation (depth words -1.0).
  const std::string lines = run_test_script(
      "alloc v 32\nalloc b 180\nalloc t 32768\nalloc p 256\n"
      "alloc tx 16\nalloc f 8\nalloc q 112\nalloc k 184\nalloc x 72\nalloc l 108\n"
      "set32 0x55fa3c 0\nset16 0x55f83c 4096\nset16 0x55f844 4096\nset16 0x55f84c 4096\n"
      "set32 0x563a38 v\nset16 v+8 10\nset16 v+10 30000\nset16 v+14 256\n"
      "set32 0x6a3e00 256\nset32 0x6a3ee8 160\nset32 0x6a3eec 120\n"
      "set32 0x560fd4 b\nset32 b+132 t\nset32 b+140 t\nset32 0x560fd0 p\nset32 0x568628 p+256\n"
      "set32 tx 0x12340201\nset32 tx+4 0x007f3f10\nset32 tx+8 0x3f3f3f20\nset8 f+2 2\nset32 f+4 tx\n"
      // A quad: corners (0, 0), (32, 0), (0, 16), (32, 16).
      "set32 0x55f708 q\nset32 q+24 0x100000\nset32 q+60 0x20000\nset32 q+68 0x100000\n"
      "set32 q+76 0x10000\nset32 q+80 0x100000\nset32 q+84 0x20000\nset32 q+88 0x10000\nset32 q+92 0x100000\n"
      "set32 q+96 0x2c404040\nset32 q+100 tx\n"
      // A chunk whose side faces look away: its base alone is drawn.
      "set32 0x55f6c0 k\nset32 k+100 256\nset32 k+108 10\nset32 k+112 256\nset32 k+116 10\n"
      "set32 k+124 256\nset32 k+128 3\nset32 k+132 3\nset32 k+136 256\nset32 k+160 0xa0b0c0\nset32 k+180 tx\n"
      // A pixel rectangle 4 x 3 at (5, 6).
      "set32 0x55f6e4 x\nset32 x+16 0x5000\nset32 x+20 0x6000\nset32 x+24 0x100000\n"
      "set32 x+60 0x03000000\nset32 x+64 0x60102030\nset32 x+68 0x00030004\n"
      // A link from (0, 0) to (40, 0), half width 10.
      "set32 0x55f720 l\nset32 l+64 0x2c808080\nset32 l+72 f\nset8 l+76 0x10\nset16 l+82 2560\n"
      "set32 l+92 0x100000\nset32 l+96 0x28000\nset32 l+104 0x100000\n"
      "call 0x407310 c\n"
      "val p p\nval next [0x560fd0]\nval head [t+512]\nval after_link [p+108]\nval after_pixel [p+88]\n"
      "val after_face [p+48]\nval face_colour [p+52]\nval link_corner [p+124]\n"
      "mem quad p+4 40\nmem pixel p+92 16\n");
  std::map<std::string, std::uint32_t> v = values_of(lines);
  const std::uint32_t p = v["p"];
  ASSERT_NE(p, 0u) << lines;
  EXPECT_EQ(v["next"], p + 48 + 40 + 20 + 48) << lines;
  // Walked last linked first: the link, the pixel, the chunk's face, the quad.
  EXPECT_EQ(v["head"], p + 108);
  EXPECT_EQ(v["after_link"], p + 88);
  EXPECT_EQ(v["after_pixel"], p + 48);
  EXPECT_EQ(v["after_face"], p);
  EXPECT_EQ(v["face_colour"], 0x24A0B0C0u);
  EXPECT_EQ(v["link_corner"], 0x006E00C8u);  // (200, 110)
  EXPECT_NE(lines.find("mem quad 4040402ca000780001023412c0007800103f7f00a0008800203f3f3fc00088003f3f0000000080bf"),
            std::string::npos)
      << lines;
  EXPECT_NE(lines.find("mem pixel 30201060a5007e0004000300000080bf"), std::string::npos) << lines;
}

TEST(EffectBitsScript, TheDisplayPassLinksAGlowAFlatSpriteAndAGlassShardByDepth) {
  // The same view; a glow of four segments and one ring at depth 1000
  // (bucket 250), a flat sprite of size 100 at depth 1280 (bucket 320) and a
  // glass shard whose last corner is at depth 800 (bucket 200).
  const std::string lines = run_test_script(
      "alloc v 32\nalloc b 180\nalloc t 32768\nalloc p 512\n"
      "alloc tx 16\nalloc f 8\nalloc g 160\nalloc s 100\nalloc k 108\n"
      "set32 0x55fa3c 0\nset16 0x55f83c 4096\nset16 0x55f844 4096\nset16 0x55f84c 4096\n"
      "set32 0x563a38 v\nset16 v+8 10\nset16 v+10 30000\nset16 v+14 256\n"
      "set32 0x6a3e00 256\nset32 0x6a3ee8 160\nset32 0x6a3eec 120\n"
      "set32 0x560fd4 b\nset32 b+132 t\nset32 b+140 t\nset32 0x560fd0 p\nset32 0x568628 p+512\n"
      "set32 tx 0x12340201\nset8 f+2 1\nset8 f+3 1\nset32 f+4 tx\n"
      "set32 0x55f6e8 g\nset32 g+24 0x3e8000\nset32 g+60 g+96\nset32 g+64 g+128\nset32 g+68 4\n"
      "set32 g+72 1\nset32 g+76 0x32ffc080\nset16 g+80 1024\nset32 g+88 0xffffffff\n"
      "set32 g+96 60\nset32 g+104 60\nset32 g+112 60\nset32 g+120 60\n"
      "set32 g+128 30\nset32 g+136 30\nset32 g+144 30\nset32 g+152 30\n"
      "set32 0x55f6f0 s\nset32 s+24 0x500000\nset32 s+64 0x2c808080\nset32 s+72 f\nset16 s+82 1000\n"
      "set32 0x55f6ec k\nset32 k+68 0xfffce000\nset32 k+72 0x64000\nset32 k+80 0x190000\n"
      "set32 k+88 0x64000\nset32 k+92 0x320000\nset8 k+103 10\nset8 k+104 20\nset8 k+105 30\n"
      "call 0x407310 c\n"
      "val p p\nval next [0x560fd0]\nval glow_head [t+2000]\nval flat_head [t+2560]\nval glass_head [t+1600]\n"
      "val glass_next [p+376]\nval flat_corner [p+320]\nval glass_colour [p+356]\n");
  std::map<std::string, std::uint32_t> v = values_of(lines);
  const std::uint32_t p = v["p"];
  ASSERT_NE(p, 0u) << lines;
  // The glow's draw-mode packet, four triangles and four quadrilaterals; the
  // flat sprite's quadrilateral; the shard's triangle and its draw mode.
  EXPECT_EQ(v["next"], p + 16 + 4 * 32 + 4 * 40 + 48 + 24 + 16) << lines;
  EXPECT_EQ(v["glow_head"], p);  // off the PC path the draw mode is linked after the outline
  EXPECT_EQ(v["flat_head"], p + 304);
  EXPECT_EQ(v["flat_corner"], 0x007800A2u);  // two wide from (160, 120)
  EXPECT_EQ(v["glass_head"], p + 376);
  EXPECT_EQ(v["glass_next"], p + 352);
  EXPECT_EQ(v["glass_colour"], 0x221E140Au);
}

}  // namespace
}  // namespace plankrun::testing
