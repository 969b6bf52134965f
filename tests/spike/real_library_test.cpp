// The real game process with the real game library: attach, calls by retail
// address through the resolver into natives, and the fatal stop of an
// address that nothing answers.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/spike/spike_process.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// `text` as a regular expression that matches it alone.
std::string escaped(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}


// Runs the test script with the real library; what it wrote ("val" lines).
std::string run_script(SpikeRun& spike, const std::string& script) {
  const std::string script_path = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  write_file(script_path, script);
  spike.library = built_game_library();
  spike.env["PN_ORACLE_SCRIPT"] = script_path;
  spike.env["PN_ORACLE_OUT"] = out;
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_file(out);
}

TEST(RealGameLibrary, CallsReachNativesByRetailAddress) {
  SpikeRun spike;
  spike.library = built_game_library();
  // Math_SinQ12(1024) at the default double precision, the truncated square
  // root of the largest int, and the maths kit's integer square root of 16.
  spike.env["PN_SPIKE_CALL"] = "4f39b0(1024),4f53b0(0x7fffffff),4e83e0(16)";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << "nothing was checked against an expected result\n" << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: kits: scratch window committed in the guest arena\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: kits: standalone: ")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "calling 004f39b0 through the resolver\nreturned 00000fff\n"
                       "calling 004f53b0 through the resolver\nreturned 0000b504\n"
                       "calling 004e83e0 through the resolver\nreturned 00000004\n"))
      << r.out;
}

TEST(RealGameLibrary, TheRetailHeapRunsInTheZoneBlock) {
  SpikeRun spike;
  // Init_ResetMemory(16) over the host's zone block, then two buffers of 100
  // bytes from the bottom of heap 1 and one from its top, and the frees.
  const std::string out = run_script(spike,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "call f0=0x46f2c0 c 0\n"
             "call f1=0x46f2c0 c 1\n"
             "val free0 f0\n"
             "val free1 f1\n"
             "call p=0x46f490 c 100 1 1 0\n"
             "call q=0x46f490 c 100 1 1 0\n"
             "call t=0x46e9c0 c 8 0 0 0\n"
             "val p p\n"
             "val q q\n"
             "val top t\n"
             "val used [0x56a970]\n"
             "call 0x46f4d0 c p\n"
             "call 0x46f4d0 c q\n"
             "call 0x46f000 c t\n"
             "val used [0x56a970]\n"
             "val count [0x56a994]\n");
  EXPECT_EQ(out,
            "val free0 00000010\nval free1 005dbff0\n"
            "val p 04f00034\nval q 04f0009c\nval top 054dc018\nval used 000000e0\n"
            "val used 00000000\nval count 00000003\nend\n");
}

TEST(RealGameLibrary, ClassObjectsAndTheHeadBufferComeFromTheRetailHeap) {
  SpikeRun spike;
  // The heaps over the host's zone block; a class object of 24 bytes and its
  // delete, with the class-memory count and the heap's bytes in use after
  // each; then the head buffer of a 1-byte head, twice, and its release.
  const std::string lines = run_script(spike,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "set32 0x56a920 0\n"
             "call b=0x466b70 c 24\n"
             "val zero [b]\n"
             "val count [0x56a920]\n"
             "val used [0x56a970]\n"
             "call 0x466bb0 c b\n"
             "val count [0x56a920]\n"
             "val used [0x56a970]\n"
             "set32 0x56152c 1\n"
             "call h=0x448c60 c\n"
             "call h2=0x448c60 c\n"
             "val h h\n"
             "val h2 h2\n"
             "val used [0x56a970]\n"
             "call 0x448c90 c\n"
             "val head [0x5615d8]\n"
             "val used [0x56a970]\n");
  // 24 bytes count 28 (whole words, plus 4); the heap takes the block with
  // its 8-byte header, and the delete takes off what the heap gave back.
  // The head buffer is one 2048-byte granule, allocated once.
  const std::string classes =
      "val zero 00000000\nval count 0000001c\nval used 0000001c\nval count 00000000\nval used 00000000\n";
  EXPECT_EQ(lines.substr(0, classes.size()), classes) << lines;
  const std::size_t h = lines.find("val h ");
  ASSERT_NE(h, std::string::npos) << lines;
  const std::string address = lines.substr(h + 6, 8);
  EXPECT_NE(address, "00000000");
  EXPECT_EQ(lines.substr(h), "val h " + address + "\nval h2 " + address +
                                 "\nval used 00000804\nval head 00000000\nval used 00000000\nend\n");
}

TEST(RealGameLibrary, EngineCoreRoutinesAnswerTheGameProcess) {
  SpikeRun spike;
  spike.library = built_game_library();
  spike.retail = static_image({{0x56E280, std::string(0x40, '\0')}});  // the random words
  // Seed 0, then two draws below 100; a pulse at a quarter of its period.
  spike.env["PN_SPIKE_CALL"] = "4c9320(0),4c9340(100),4c9340(100),peek:56e2ac,4ca890(1,4,100)";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004c9340 through the resolver\nreturned 00000062\n"
                       "calling 004c9340 through the resolver\nreturned 00000005\n"
                       "peek 0056e2ac = e7ab0e85\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "calling 004ca890 through the resolver\nreturned 00000032\n")) << r.out;
}

TEST(RealGameLibrary, ThePackagePreloadKeepsTheTablesOfThePackageOnDisk) {
  SpikeRun spike;
  spike.library = built_game_library();
  const std::string package = (spike.dir / "ALL.PKR").string();
  write_file(package, build_pkr2({{"DATA", {pkr2_raw("A.TXT", "hello")}}, {"SKATERS", {pkr2_bibd("B.BIN", "bbbb")}}}));
  // The package path where the platform set-up lays it, the retail mode text
  // of the open and the retail empty text.
  spike.retail = static_image({{0x54B348, std::string("rb\0", 3)},
                               {0x55FE10, std::string(4, '\0')},
                               {0x6A72BC, package + std::string(1, '\0')},
                               {0x6A7578, std::string(0x108, '\0')}});
  // Preload, the first words of both tables (the names "DATA" and "A.TX"),
  // then the unload.
  spike.env["PN_SPIKE_CALL"] = "4e9780(0x6a72bc),peekp:6a7678,peekp:6a767c,4e9b80(0x6a72bc),peek:6a7678,peekstr:6a7578";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "calling 004e9780 through the resolver\nreturned 00000001\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peekp 006a7678 -> ")) << r.out;
  EXPECT_TRUE(contains(r.out, " = 41544144\npeekp 006a767c -> ")) << r.out;  // "DATA"
  EXPECT_TRUE(contains(r.out, " = 58542e41\n")) << r.out;                    // "A.TX"
  EXPECT_TRUE(contains(r.out, "peek 006a7678 = 00000000\npeekstr 006a7578 = \n")) << r.out;
}

TEST(RealGameLibrary, PcSystemRoutinesWorkOnGuestMemoryThroughTheResolver) {
  SpikeRun spike;
  spike.library = built_game_library();
  // The screen size query, a bit utility, and the mouse bounds (a retail
  // method: the mouse object first) with an inverted horizontal range.
  spike.env["PN_SPIKE_CALL"] =
      "poke:29da394=640,poke:29da398=480,4f6d00(0x7ff00000,0x7ff00004),peek:7ff00000,peek:7ff00004,"
      "4d0a40(0x8000),poke:6a3f24=7,4ec930(0x6a3f20,10,20,5,448),peek:6a3f24,peek:6a3f28,peek:6a3f34";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "peek 7ff00000 = 00000280\npeek 7ff00004 = 000001e0\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "calling 004d0a40 through the resolver\nreturned 0000000f\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peek 006a3f24 = 0000000a\npeek 006a3f28 = 00000014\npeek 006a3f34 = 0000000a\n"))
      << r.out;
}

TEST(RealGameLibrary, PadInputRoutinesWorkOnGuestMemoryThroughTheResolver) {
  SpikeRun spike;
  spike.library = built_game_library();
  // Pad_Analog just past the dead zone, the two action words and pad types
  // through PCInput_GetActionMask, and one pressed step of pad 0's Cross.
  spike.env["PN_SPIKE_CALL"] =
      "489990(95,0,255,128),poke:6a3f1c=0x00400010,poke:54ace4=0x7353,4e4650,peek:56b144,peek:56b2b0,"
      "489930(0x56b028,1),peek:56b028,peek:56b02c";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "calling 00489990 through the resolver\nreturned ffffffff\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "calling 004e4650 through the resolver\nreturned 00400010\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peek 0056b144 = 00000053\npeek 0056b2b0 = 00000073\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peek 0056b028 = 00000101\npeek 0056b02c = 00000001\n")) << r.out;
}

TEST(RealGameLibrary, MainCallsItsStartUpStepsByRetailAddress) {
  SpikeRun spike;
  spike.library = built_game_library();
  // Empty static data with the few words the start-up reads as pointers or
  // divisors laid: the default HORSE text (empty), the file layer's path
  // template ("?") and the screen size.
  spike.env["PN_SPIKE_CALL"] =
      "poke:52ea98=0x52ea9c,poke:52eaa0=0x3f,poke:52b9e8=0x52eaa0,poke:29da394=640,poke:29da398=480,46a770";
  // The option defaults, then the one-time start-up's card, camera random
  // generator and career save image.
  spike.env["PN_RESOLVER_WATCH"] = "4ac0b0,413f70,47a060,40b4e0,4138f0";
  const ProgramResult r = spike.run();
  EXPECT_NE(r.exit_code, 0) << "main cannot finish on empty static data";
  for (const char* step : {"004ac0b0", "00413f70", "0047a060", "0040b4e0", "004138f0"}) {
    EXPECT_TRUE(contains(r.out, std::string("watch: ") + step + "(")) << step << "\n" << r.out;
    EXPECT_FALSE(contains(r.out, std::string("0x") + step + " is neither a native nor a seam")) << r.out;
  }
}

TEST(RealGameLibrary, TheOptionDefaultsLandInGuestMemory) {
  SpikeRun spike;
  spike.library = built_game_library();
  // Options_Init with an empty default HORSE text: the volume words, the
  // HORSE length and player 1's truck byte.
  spike.env["PN_SPIKE_CALL"] = "poke:52ea98=0x52ea9c,413f70,peek:52be44,peek:52be48,peek:55fcc8,peek:55fb38";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "calling 00413f70 through the resolver\nreturned 00000000\n")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "peek 0052be44 = 00003ffc\npeek 0052be48 = 0000007e\npeek 0055fcc8 = 00000005\n"
                       "peek 0055fb38 = 01010000\n"))
      << r.out;
}

TEST(RealGameLibrary, TheAnimationClockStepsTheFrameNumbersInGuestMemory) {
  SpikeRun spike;
  spike.library = built_game_library();
  // A level's first frame at 30 frames a second, two ticks after FPS_Init,
  // with a skater at rest.
  spike.env["PN_SPIKE_CALL"] =
      "poke:56a858=0x600000,poke:56e320=64,468b00,468b30,peek:56a940,peek:568808,peek:56865c,peek:56a93c,peek:5685f4";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "peek 0056a940 = 00000001\npeek 00568808 = 0000001e\npeek 0056865c = 00000100\n"
                       "peek 0056a93c = 00001000\npeek 005685f4 = 00000002\n"))
      << r.out;
}

TEST(RealGameLibrary, FileAndSoundSeamsAnswerTheGameProcess) {
  SpikeRun spike;
  spike.library = built_game_library();
  spike.retail = static_image({{0x55F000, std::string("sounds\\shot.wav\0", 16)}});
  write_file(spike.dir / "data" / "sounds" / "shot.wav", "RIFF....WAVE");
  spike.env["PLANKRUN_DATA_DIR"] = (spike.dir / "data").string();
  spike.env["PLANKRUN_MODS"] = "none";
  spike.env["PN_FILES_LOG"] = "1";
  // A game file opened whole, read, closed twice; the sound layer started.
  spike.env["PN_SPIKE_CALL"] =
      "4e75b0(0x55f000),4e79f0(0,0,2),4e79f0(0,8,0),4e7ad0(0,0x7ff00000,4),peek:7ff00000,4e7bc0(0),4e7bc0(0),"
      "4f27c0(0),peek:29d8360";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "files: open " + (spike.dir / "data").string() + "/sounds/shot.wav -> ok (errno 0)\n"))
      << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004e75b0 through the resolver\nreturned 00000000\n"
                       "calling 004e79f0 through the resolver\nreturned 0000000c\n"
                       "calling 004e79f0 through the resolver\nreturned 00000008\n"
                       "calling 004e7ad0 through the resolver\nreturned 00000004\n"
                       "peek 7ff00000 = 45564157\n"
                       "calling 004e7bc0 through the resolver\nreturned 00000000\n"
                       "calling 004e7bc0 through the resolver\nreturned ffffffff\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "peek 029d8360 = a0d10001\n")) << r.out;
}

TEST(RealGameLibrary, AnUnansweredAddressEndsThroughTheFatalPath) {
  SpikeRun spike;
  spike.library = built_game_library();
  // An address inside a routine, which no native or seam ever answers.
  spike.env["PN_SPIKE_CALL"] = "401003";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_TRUE(contains(r.out,
                       "kit: kits: FATAL in native 0x00401003: call from the program: 0x00401003 is neither a "
                       "native nor a seam with an implementation; stopping (a native that has started cannot "
                       "hand over to retail)\n"))
      << r.out;
}

// A native that faults on a stray guest pointer: the crash report names the
// native beside the guest address, and callers by the library's full symbol
// table: the kit method and the native's thunk are hidden functions, which
// the dynamic table does not hold.
TEST(RealGameLibrary, ACrashInANativeNamesTheNative) {
  SpikeRun spike;
  spike.library = built_game_library();
  spike.env["PN_SPIKE_CALL"] = "4e8480(0x10,0x20)";  // Vector_NormalizeQ12 of the vector at guest 0x10
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 192);
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("calling 004e8480 through the resolver\n"
                        "CRASH c0000005 at 0x[0-9a-f]+ \\(" + spike.library + " \\+[0-9a-f]+\\), access of 0x[0-9a-f]+\n"
                        "  guest address 00000010 \\(arena at 0x[0-9a-f]+\\)\n"
                        "  in native Vector_NormalizeQ12\n"
                        "(  caller 0x[0-9a-f]{8}( \\([^\n]+ \\+[0-9a-f]+\\))?\n)+$")))
      << r.out;
  for (const std::string caller : {"plankrun::runtime::mathkit::MathKit::normalize(unsigned int, unsigned int)",
                                   "plankrun::kitdll::thunks::pn_kit_Vector_NormalizeQ12(unsigned int, unsigned int)"}) {
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\n  caller 0x[0-9a-f]{8} \\(" + escaped(caller) + " \\+[0-9a-f]+\\)\n")))
        << caller << "\n" << r.out;
  }
  EXPECT_FALSE(contains(r.err, "symbols: ")) << r.err;
}

TEST(RealGameLibrary, TheResourceFileLayerBuildsPathsAndSearchesWithoutCase) {
  SpikeRun spike;
  // The path template "C:\\Z2\\?" and the sub-folder "Data\\"; the path of
  // a name, then a case-blind search in it.
  const std::string lines = run_script(spike,
             "alloc t 64\n"
             "bytes t 433a5c5a325c3f00\n"
             "set32 0x52b9e8 t\n"
             "call 0x448f50 c\n"
             "val prefix [0x56151c]\n"
             "val flag [0x52b9ec]\n"
             "bytes t+16 446174615c00\n"
             "call 0x449700 c t+16\n"
             "bytes t+32 534b415445522e50535800\n"
             "call 0x448d30 c t+32\n"
             "mem path 0x561590 24\n"
             "bytes t+48 2e70737800\n"
             "call f=0x4b82b0 c 0x561590 t+48\n"
             "val at f-0x561590\n");
  EXPECT_EQ(lines,
            "val prefix 00000006\nval flag 00000004\n"
            "mem path 433a5c5a325c446174615c534b415445522e505358000000\n"
            "val at 00000011\nend\n");
}

TEST(RealGameLibrary, TheFadeAndThePreEntrySearchWorkOnGuestMemory) {
  SpikeRun spike;
  // A red fade of 10 frames, one step, drawn into a primitive area on an
  // ordering table of one entry; then an archive of two entries searched.
  const std::string lines = run_script(spike,
             "alloc b 256\n"
             "set16 0x527d50 512\n"
             "set16 0x527d54 240\n"
             "set32 0x29da394 512\n"
             "set32 0x29da398 240\n"
             "set32 0x560fd4 b\n"
             "set32 b+132 b+200\n"
             "set32 b+200 0xffffff\n"
             "set32 0x560fd0 b+140\n"
             "set32 0x568628 b+184\n"
             "call 0x4497e0 c\n"
             "call 0x449810 c 255 0 0 10 5 0\n"
             "call 0x4498f0 c\n"
             "val red [0x561604]\n"
             "call 0x4499b0 c\n"
             "same head [b+200] b+168\n"
             "same link [b+168] b+140\n"
             "mem fade b+140 28\n"
             "mem mode b+172 12\n"
             "alloc a 64\n"
             "bytes a 02000000616263000100000078000000646563610000000002000000797a0000\n"
             "bytes a+48 6465636100\n"
             "call d=0x4a9480 c a a+48 a+56\n"
             "same data d a+28\n"
             "val size [a+56]\n");
  EXPECT_EQ(lines,
            "val red 00e58000\nsame head 1\nsame link 1\n"
            "mem fade ffffff00e500002a00000000000200000000f0000002f000000080bf\n"
            "mem mode 200600e1000080bf00000000\n"
            "same data 1\nval size 00000002\nend\n");
}

TEST(RealGameLibrary, AWindowMovesAndSnapsItsChildrenThroughTheirVirtualSlots) {
  SpikeRun spike;
  // The element and window vtables, their slots at the element natives and
  // the per-frame hook at the empty element routine; a window at its target
  // with two children, one moving from (0, 0) to (100, 8) and one at rest.
  const std::string lines = run_script(spike,
             "set32 0x5196a8 0x4ac490\n"
             "set32 0x5196ac 0x4ac4d0\n"
             "set32 0x5196b0 0x4ac560\n"
             "set32 0x5196bc 0x4ac570\n"
             "set32 0x5196c0 0x4ac580\n"
             "set32 0x5196c4 0x4ac560\n"
             "set32 0x5196e4 0x4ac560\n"
             "alloc w 172\n"
             "alloc e 40\n"
             "alloc f 40\n"
             "call 0x4ac5b0 s w 0 0 0xffffffff 0xffffffff\n"
             "call 0x4ac430 s e 100 8 0 0\n"
             "call 0x4ac430 s f 3 4 0xffffffff 0xffffffff\n"
             "call 0x4ac670 s w e\n"
             "call 0x4ac670 s w f\n"
             "call 0x4ac730 s w\n"
             "val ex [e+32]\n"
             "val ey [e+36]\n"
             "val farrived [f+28]\n"
             "call 0x4ac7c0 s w\n"
             "call x=0x4ac590 s e\n"
             "val x x\n"
             "val count [w+168]\n");
  EXPECT_EQ(lines,
            "val ex 00000019\nval ey 00000002\nval farrived 00000001\nval x 00000064\nval count 00000002\nend\n");
}

TEST(RealGameLibrary, TheShellMenuStatusButtonsAndQuitRunByRetailAddress) {
  SpikeRun spike;
  // A shell menu of two entries, centred, the second found by its text in
  // another case and chosen; a status change; a Cross press polled; the quit
  // request byte of the options screen.
  const std::string lines = run_script(spike,
             "alloc m 384\n"
             "alloc t 32\n"
             "alloc o 16\n"
             "bytes t 4e4f00\n"
             "bytes t+8 59455300\n"
             "bytes t+16 79657300\n"
             "call 0x44b640 s m 256 0 0 335 256 22\n"
             "call 0x44b890 s m t\n"
             "call 0x44b890 s m t+8\n"
             "call 0x44b720 s m\n"
             "val y [m+16]\n"
             "call i=0x44b800 s m t+16\n"
             "val index i\n"
             "call 0x44b770 s m i\n"
             "call c=0x44ba00 s m t+16\n"
             "val choice c\n"
             "call 0x44ba20 s m t+16 o o+4\n"
             "val py [o+4]\n"
             "call 0x44b1f0 c 0 14\n"
             "val status [0x561bfc]\n"
             "bytes 0x56b029 01\n"
             "call 0x44dda0 c o o+4 o+8 o+12\n"
             "mem buttons o 16\n"
             "bytes 0x561cbd 01\n"
             "call q=0x452d30 c\n"
             "val quit q\n");
  EXPECT_EQ(lines,
            "val y 0000006d\nval index 00000001\nval choice 00000001\nval py 00000083\nval status 0000000e\n"
            "mem buttons 01000000000000000100000000000000\nval quit 00000001\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

// --- The line query through the real resolver ---

namespace plankrun::testing {
namespace {

TEST(RealGameLibrary, ALineQueryFindsALaidQuadThroughTheResolver) {
  SpikeRun spike;
  // A one-cell blockmap 64 units square round the origin, whose list holds
  // one object at the origin with a model of one quad 20 units square at
  // height 0 (normal (0, 4096, 0)); a line from (2, 20, 3) to (2, -20, 3).
  const std::string out = run_script(spike,
             "set32 0x567f80 1\n"
             "set32 0x567f84 0xfffe0000\nset32 0x567f88 0xfffe0000\n"
             "set32 0x567f8c 0x20000\nset32 0x567f90 0x20000\nset32 0x567f94 0x40000\n"
             "set16 0x567f9c 1\nset16 0x567f9e 1\n"
             "set32 0x567fa0 0x630000\nset32 0x630000 0x600000\n"
             "set32 0x56d43c 0x620000\nset32 0x620000 0x610000\n"
             "set16 0x610002 4\nset16 0x610004 1\nset16 0x610006 1\n"
             "set16 0x61000c 10\nset16 0x61000e 0xfff6\nset16 0x610014 10\nset16 0x610016 0xfff6\n"
             "set16 0x61001c 0xfff6\nset16 0x610020 0xfff6\n"
             "set16 0x610024 10\nset16 0x610028 0xfff6\n"
             "set16 0x61002c 0xfff6\nset16 0x610030 10\n"
             "set16 0x610034 10\nset16 0x610038 10\n"
             "set16 0x61003e 0x1000\n"
             "set16 0x610046 16\nset32 0x610048 0x03020100\n"
             "set32 0x7ff01000 0x2000\nset32 0x7ff01004 0x14000\nset32 0x7ff01008 0x3000\n"
             "set32 0x7ff0100c 0x2000\nset32 0x7ff01010 0xfffec000\nset32 0x7ff01014 0x3000\n"
             "call 0x4629f0 c\n"
             "call 0x4624d0 c 0x7ff01000\n"
             "call 0x466090 c 0x7ff01000 1\n"
             "val body [0x7ff01068]\n"
             "val y [0x7ff01070]\n"
             "val parameter [0x7ff0108c]\n"
             "val normal [0x7ff01078]\n");
  EXPECT_EQ(out, "val body 00600000\nval y 00000000\nval parameter 00002000\nval normal 10000000\nend\n");
}

TEST(RealGameLibrary, ThePsxSpoolQueuesFindsAndParsesManifestsOnTheRetailHeap) {
  SpikeRun spike;
  // The heaps, the spool reset and the file suffix; a load-only queue entry
  // and the region it names, found again in other letter case; an empty
  // material table and tag list; a part manifest in a heap block parsed in
  // place.
  const std::string lines = run_script(spike,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "call 0x4b1ac0 c\n"
             "bytes 0x53802c 2e70737800\n"
             "alloc n 128\n"
             "bytes n 4c6576656c00\n"
             "call r=0x4b37a0 c n 2 1 1\n"
             "val region r\n"
             "mem entry 0x56d9c8 17\n"
             "mem name 0x56d428 9\n"
             "bytes n+16 6c4556454c00\n"
             "call f=0x4b3230 c n+16\n"
             "val found f\n"
             "call m=0x4b2030 c 5\n"
             "val material m\n"
             "call t=0x4b3680 c n\n"
             "val tag t\n"
             "call b=0x46f490 c 64 1 1 0\n"
             "bytes b 426f62706172745f686561645f68303120780a00\n"
             "bytes n+32 626f6200\n"
             "call g=0x4b4940 c b n+32 n+64 n+96 n+112 4\n"
             "same buffer g b\n"
             "val count [n+112]\n"
             "same value [n+64] b+13\n"
             "mem text b 20\n");
  EXPECT_EQ(lines,
            "val region 00000000\n"
            "mem entry 4c6576656c2e7073780000000001020001\n"
            "mem name 4c6576656c00000000\n"
            "val found 00000000\nval material 00000000\nval tag 00000000\n"
            "same buffer 1\nval count 00000001\nsame value 1\n"
            "mem text 626f62706172745f686561640068303100780a00\n"  // lower case, NULs after the part and the value
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing
