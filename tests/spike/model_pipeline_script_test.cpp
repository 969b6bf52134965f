// The model pipeline in the real game process with the real game library,
// called by retail address from a test script: a one-quad model submitted
// through M3D_SubmitModelState, and the same model drawn by M3D_RenderObjects
// as an object 400 units in front of the camera. Both read back the packet
// and its link in the ordering table.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

std::string run_script(const std::string& script) {
  SpikeRun spike;
  const std::string script_path = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  write_file(script_path, script);
  spike.library = std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so";
  spike.env["PN_ORACLE_SCRIPT"] = script_path;
  spike.env["PN_ORACLE_OUT"] = out;
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_file(out);
}

// A 640 x 480 view (near 100, far 1000, projection 256, centre (320, 240)),
// a camera with the identity matrix, the quad corner order and the depth
// constants, a primitive buffer of ten packets and an ordering table, and a
// model of one square quad 200 units wide.
const std::string kScene =
    "alloc v 32\n"
    "set16 v 640\nset16 v+2 480\nset16 v+8 100\nset16 v+10 1000\nset16 v+14 256\nset16 v+16 320\nset16 v+18 240\n"
    "set32 0x563a38 v\n"
    "alloc c 160\n"
    "set16 c+116 4096\nset16 c+124 4096\nset16 c+132 4096\n"
    "set32 0x5620e0 c\n"
    "set32 0x549d98 0x3f800000\n"
    "set32 0x549d50 0\nset32 0x549d54 1\nset32 0x549d58 2\nset32 0x549d5c 3\n"
    "set32 0x518d70 0x3f800000\nset32 0x518484 0\n"
    "set32 0x6a6964 1\nset32 0x29da3a0 0\nset32 0x56437c 0\nset32 0x564380 0\nset32 0x564358 0xffff0000\n"
    "alloc t 0x8000\n"
    "set32 0x56433c t\n"
    "alloc p 1920\n"
    "set32 0x560fd0 p\nset32 0x568628 p+1920\n"
    "alloc m 96\n"
    "set16 m+2 4\nset16 m+6 1\nset16 m+24 5000\nset16 m+26 0xffff\n"
    "set16 m+28 0xff9c\nset16 m+30 0xff9c\n"
    "set16 m+36 100\nset16 m+38 0xff9c\n"
    "set16 m+44 100\nset16 m+46 100\n"
    "set16 m+52 0xff9c\nset16 m+54 100\n"
    "set16 m+60 0x80\nset16 m+62 28\nset32 m+64 0x03020100\nset32 m+68 0x00112233\n";

// Depth 400 is bucket 100; the corners project to (256, 176) .. (384, 304)
// with q = 0.64 and the depth-buffer value 100 / 400.
const std::string kPacketChecks =
    "same head [t+800] p\n"
    "same next [0x560fd0] p+192\n"
    "mem header p+4 20\n"
    "mem first p+24 20\n"
    "mem third p+64 20\n";
const std::string kPacketLines =
    "same head 1\n"
    "same next 1\n"
    "mem header 000000b0800000000000000000000000" "04000000\n"
    "mem first 00008043000030430000803e0ad7233f112233ff\n"
    "mem third 0000c04300009843" "0000803e0ad7233f112233ff\n";

TEST(ModelPipelineScript, ModelStateSubmitsAQuadAsOnePacketInItsDepthBucket) {
  const std::string lines = run_script(kScene +
                                       "set16 0x563a18 4096\nset16 0x563a20 4096\nset16 0x563a28 4096\n"
                                       "set32 0x563af8 0\nset32 0x563afc 0\nset32 0x563b00 400\n"
                                       "call 0x4d14d0 c m 0\n" +
                                       kPacketChecks + "val faces [0x59d338]\n");
  EXPECT_EQ(lines, kPacketLines + "val faces 00000001\nend\n");
}

TEST(ModelPipelineScript, TheObjectPassDrawsAnObjectInFrontOfTheCamera) {
  const std::string lines = run_script(kScene +
                                       "set32 0x519a78 0xce6e6b28\nset32 0x519a7c 0x4e6e6b28\n"
                                       "set8 0x562108 0\n"
                                       "alloc mt 4\nset32 mt m\n"
                                       "set8 0x56d432 1\nset32 0x56d43c mt\nset32 0x56d450 0\n"
                                       "alloc o 400\n"
                                       "set32 o+16 0x190000\n"
                                       "call 0x45f530 c o\n" +
                                       kPacketChecks + "val fast [0x563ae0]\nval depth [0x563b00]\n");
  EXPECT_EQ(lines, kPacketLines + "val fast 00000001\nval depth 00000190\nend\n");
}

}  // namespace
}  // namespace plankrun::testing
