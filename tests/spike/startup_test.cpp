// The game process's start-up, run as a separate process: arguments, the
// retail data in both forms, the session image, heap regions and the game
// library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/spike/spike_process.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::testing {
namespace {

constexpr char kUsage[] =
    "usage: plankrun_spike <Zalbo2.exe> <plankrun_native.dll> <session image | -> <expected.tsv>\n";
constexpr std::uint32_t kTimeStamp = 0x3A1B2C3D;
// Laid from guest 0x400000, this puts the end of the image at 0x400000 + 0x25DE000 = 0x29DE000,
// the first address no block or section may cover. The rejection messages spell out both constants
// in hex, so changing one here means changing those texts too.
constexpr std::uint32_t kSizeOfImage = 0x25DE000;

// Goes into std::regex, so literal dots are escaped; the process's own load address is left as a
// pattern because it can differ between runs.
const std::string kLayoutLine =
    "this process's own image is 0x[0-9a-f]+\\.\\.; the retail range 00400000\\.\\.029de000 is inside its "
    "zero-filled section / committed arena span 00400000\\.\\.0a100000\n";

std::string words(std::initializer_list<std::uint32_t> values) {
  std::string out;
  for (std::uint32_t v : values) append_u32(out, v);
  return out;
}

// virtual_address is relative to the image base: 0x1000 is reported as guest 00401000. The raw
// size and file position keep their PeSection defaults; a test that wants false ones sets them on
// the returned value.
PeSection section(const char* name, std::uint32_t virtual_address, std::uint32_t virtual_size,
                  std::uint32_t characteristics, std::string raw) {
  PeSection s;
  s.name = name;
  s.virtual_address = virtual_address;
  s.virtual_size = virtual_size;
  s.characteristics = characteristics;
  s.raw = std::move(raw);
  return s;
}

ProgramOptions with_env(const std::map<std::string, std::optional<std::string>>& env) {
  ProgramOptions options;
  options.env = env;
  return options;
}

// Carries the accepted stamp and size, so a test can alter one property and tie the rejection to
// it.
PeFile retail_pe() {
  PeFile pe;
  pe.time_stamp = kTimeStamp;
  pe.size_of_image = kSizeOfImage;
  return pe;
}

TEST(GameProcessStartup, WrongArgumentCountsPrintTheUsage) {
  // Four and five arguments are accepted, so 3 and 6 are the nearest wrong counts. The code is 64
  // and not the 2 of unreadable retail data, so the count is judged before the first path.
  for (int count : {0, 3, 6}) {
    SCOPED_TRACE(count);
    const ProgramResult r = run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike",
                                        std::vector<std::string>(static_cast<std::size_t>(count), "x"));
    EXPECT_EQ(r.exit_code, 64);
    EXPECT_EQ(r.err, kUsage);
    EXPECT_EQ(r.out, "");
  }
}

TEST(GameProcessStartup, RejectedRetailData) {
  // The edits below rely on the image's layout: version at offset 4, stamp at 12, number of blocks
  // at 20, then from 24 a table of 8 bytes (address, size) per block, followed by the data.
  std::string version_two = static_image({});
  put_u32(version_two, 4, 2);
  std::string other_stamp = static_image({});
  put_u32(other_stamp, 12, 0x11111111);
  std::string long_table = static_image({});
  put_u32(long_table, 20, 6);  // 24 + 48 bytes of table, but the file has 64
  std::string short_data = static_image({{0x500000, std::string(16, 'd')}});
  // Keeps the header, one table entry and 15 of the 16 data bytes, then pads back to 64 so that
  // the length check is not what rejects it. Offset 28 is the entry's size word: 0x100 bytes from
  // offset 32 would need a file of 288.
  short_data.resize(24 + 8 + 15);
  short_data.resize(64, '\0');
  put_u32(short_data, 28, 0x100);  // claims more bytes than the file holds

  PeFile stamp = retail_pe();
  stamp.time_stamp = 0x22222222;
  stamp.size_of_image = 0x1234000;
  // build_pe places the PE header at 0x80: four signature bytes, the machine word at +4, the
  // section count at +6. The stamp and size stay intact in the machine and signature cases, which
  // is why their message prints the accepted values.
  std::string machine = build_pe(retail_pe());
  machine[0x80 + 4] = 0x64;  // not i386
  std::string signature = build_pe(retail_pe());
  signature[0x80 + 1] = 'F';
  PeFile sections = retail_pe();
  sections.sections = {section(".data", 0x1000, 0x10, 0xC0000040, std::string(16, 'x'))};
  std::string long_section_table = build_pe(sections);
  long_section_table[0x80 + 6] = 40;  // forty section headers in a file that has one
  PeFile outside = retail_pe();
  // Starts 0x10 bytes before the image's end and is 0x11 long, so a single byte falls outside.
  outside.sections = {section(".data", kSizeOfImage - 0x10, 0x11, 0xC0000040, std::string(0x11, 'x'))};
  std::string no_offset = std::string("MZ") + std::string(62, '\0');

  struct Case {
    const char* what;
    std::string file;
    std::string message;  // after "rejected: <path> "
  };
  // The block cases sit on the edges: 0x3FFFFF is one byte below the base, two bytes at 0x29DDFFF
  // end one past the image, and 0xFFFFFF00 + 0x200 would wrap to 0x100 in a 32-bit sum, an end
  // that looks low enough to pass.
  const std::vector<Case> cases = {
      {"63 bytes", std::string(63, 'x'), "is not readable"},
      {"neither form", std::string(64, 'x'), "is not a PE file"},
      {"no header offset", no_offset, "is not a PE file"},
      {"version 2", version_two,
       "is not the retail build the natives target (timestamp 3a1b2c3d, size of image 025de000)"},
      {"another stamp", other_stamp,
       "is not the retail build the natives target (timestamp 11111111, size of image 025de000)"},
      {"table past the end", long_table, "is a truncated static-data image"},
      {"block bytes past the end", short_data, "has a section outside the retail image"},
      {"block below the image", static_image({{0x3FFFFF, "a"}}), "has a section outside the retail image"},
      {"block one past the end", static_image({{0x29DDFFF, "ab"}}), "has a section outside the retail image"},
      {"block wrapping 2^32", static_image({{0xFFFFFF00, std::string(0x200, 'w')}}),
       "has a section outside the retail image"},
      {"executable stamp", build_pe(stamp),
       "is not the retail build the natives target (timestamp 22222222, size of image 01234000)"},
      {"executable machine", machine,
       "is not the retail build the natives target (timestamp 3a1b2c3d, size of image 025de000)"},
      {"executable signature", signature,
       "is not the retail build the natives target (timestamp 3a1b2c3d, size of image 025de000)"},
      {"section table past the end", long_section_table,
       "is a truncated executable: its section table runs past the end of the file"},
      {"section past the image", build_pe(outside), "has a section outside the retail image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpikeRun spike;
    spike.retail = c.file;
    const ProgramResult r = spike.run();
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "rejected: " + spike.retail_path() + " " + c.message + "\n");
    // Nothing on stdout means the rejection comes before even the layout line is printed.
    EXPECT_EQ(r.out, "");
  }
  SpikeRun missing;
  // Started directly, because SpikeRun::run() always writes a retail file first.
  const ProgramResult r = run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike",
                                      {"/no/such/file", fake_game_library(), "-", "/no/list"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "rejected: /no/such/file is not readable\n");
}

TEST(GameProcessStartup, EmptyStaticImageLaysNothingAndAttaches) {
  SpikeRun spike;
  const ProgramResult r = spike.run();
  // With an empty expected list nothing is checked and the process ends with 1, although the
  // start-up itself went through, as the output shows.
  EXPECT_EQ(r.exit_code, 1) << r.err;
  // regex_match has to cover the whole of stdout, so one more line anywhere in the start-up output
  // fails this test.
  EXPECT_TRUE(std::regex_match(
      r.out, std::regex(kLayoutLine +
                        "regions: 0 bytes of initialised data from the static-data image; \\.text is zero \\(first "
                        "words 00000000 00000000\\)\n"
                        "kit: fake: attached for direct access\n"
                        "kits: 4 Kit hooks have an entry point\n"
                        "RESULT 0 checked, 0 mismatched, 0 missing, 0 equal in AL only \\(bool results\\)\n")))
      << r.out;
}

TEST(GameProcessStartup, StaticImageBlocksLandAtTheirAddresses) {
  SpikeRun spike;
  spike.retail = static_image({{0x401000, words({0x11111111, 0x22222222})},
                               {0x524000, "hello"},
                               {0x29DDFFC, words({0xCAFEF00D})}});  // ends exactly at the end of the image
  // The last peek is just past the image but inside the arena span committed up to 0x0A100000, so
  // it reads zero and does not fail.
  spike.env["PN_SPIKE_CALL"] = "peek:401004,peekstr:524000,peek:29ddffc,peek:29de000";
  const ProgramResult r = spike.run();
  // 17 bytes are 8 + 5 + 4 from the three blocks; the "first words" are those at 0x401000.
  EXPECT_NE(r.out.find("regions: 17 bytes of initialised data from the static-data image; .text is zero (first "
                       "words 11111111 22222222)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("RESULT 0 checked, 0 mismatched, 0 missing, 0 equal in AL only (bool results)\n"
                       "peek 00401004 = 22222222\n"
                       "peekstr 00524000 = hello\n"
                       "peek 029ddffc = cafef00d\n"
                       "peek 029de000 = 00000000\n"),
            std::string::npos)
      << r.out;
}

TEST(GameProcessStartup, ExecutableSectionsListCodeAndCopyData) {
  PeFile pe = retail_pe();
  PeSection lost = section(".lost", 0x200000, 0x10, 0xC0000040, "");  // raw bytes outside the file
  // Set by hand to claim 0x10 bytes at a position far beyond the file: the section is still
  // listed, but nothing is copied for it.
  lost.raw_size = 0x10;
  lost.raw_pointer = 0x7FFFFF00;
  pe.sections = {
      section(".text", 0x1000, 0x2000, kPeCodeSection, words({0x90909090, 0x90909090})),
      section(".rdata", 0x3000, 0x4, 0x40000040, words({0x0BADF00D, 0xFFFFFFFF})),  // virtual size below raw
      section(".data", 0x124000, 0x100, 0xC0000040, "data!"),
      lost,
  };
  SpikeRun spike;
  spike.retail = build_pe(pe);
  spike.env["PN_SPIKE_CALL"] = "peek:401000,peek:403000,peek:403004,peekstr:524000";
  const ProgramResult r = spike.run();
  // The 9 bytes are 4 from .rdata, whose 8 raw bytes are cut to its virtual size, and 5 from
  // .data. The code section and the lost one add none. The cut is also why 0x403004 peeks as zero
  // and not as ffffffff.
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("^" + kLayoutLine +
                        "section \\.text  00401000 \\+00002000 raw 00000008  \\(code: not loaded\\)\n"
                        "section \\.rdata 00403000 \\+00000004 raw 00000008\n"
                        "section \\.data  00524000 \\+00000100 raw 00000005\n"
                        "section \\.lost  00600000 \\+00000010 raw 00000010\n"
                        "regions: 9 bytes of initialised data from the executable file; \\.text is zero \\(first "
                        "words 00000000 00000000\\)\n")))
      << r.out;
  EXPECT_NE(r.out.find("peek 00401000 = 00000000\npeek 00403000 = 0badf00d\npeek 00403004 = 00000000\n"
                       "peekstr 00524000 = data!\n"),
            std::string::npos)
      << r.out;
}

TEST(GameProcessStartup, SessionImageFillsTheDataSectionUpToTheImageEnd) {
  SpikeRun spike;
  // Set but empty, so a real file of zero bytes is passed. This run must stay first: it also
  // writes retail.img, which the direct run_program calls below reuse.
  spike.session = "";
  ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(r.err, "session image " + (spike.dir / "session.img").string() + " does not fit .data\n");

  // The largest image, written sparse: zeros but for its last word.
  const std::filesystem::path largest = spike.dir / "largest.img";
  {
    std::ofstream out(largest, std::ios::binary);
    // .data reaches from 0x524000 to 0x29DE000, which is 0x24BA000 or 38510592 bytes. Writing one
    // word at the very end gives the file that full length, and the word lands at 0x29DDFFC.
    out.seekp(0x24BA000 - 4);
    const std::string last = words({0x5E55107E});
    out.write(last.data(), 4);
  }
  spike.env["PN_SPIKE_CALL"] = "peek:29ddffc";
  // run() would write a session file from a string, so the prepared file needs a direct call;
  // with_env carries the peek list over.
  r = run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike",
                  {spike.retail_path(), fake_game_library(), largest.string(), "/no/list"},
                  with_env(spike.env));
  EXPECT_NE(r.out.find("session image: 38510592 bytes laid over .data at 00524000\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("peek 029ddffc = 5e55107e\n"), std::string::npos) << r.out;

  // One byte more than fits.
  std::filesystem::resize_file(largest, 0x24BA001);
  r = run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike",
                  {spike.retail_path(), fake_game_library(), largest.string(), "/no/list"});
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(r.err, "session image " + largest.string() + " does not fit .data\n");

  r = run_program(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike",
                  {spike.retail_path(), fake_game_library(), "/no/such/session", "/no/list"});
  EXPECT_EQ(r.exit_code, 4);
}

TEST(GameProcessStartup, HeapRegionsArePlacedOrRefused) {
  // One record is the address, the byte count and the bytes; the file is such records end to end.
  auto record = [](std::uint32_t address, const std::string& bytes) {
    return words({address, static_cast<std::uint32_t>(bytes.size())}) + bytes;
  };
  SpikeRun spike;
  // The committed span ends at 0xA100000. The second record reaches 0xA0FFF10 + 0x200 = 0xA100110,
  // across that end, and the fifth 0xFFFFFFF0 + 0x20 = 0x100000010. The last claims 8 bytes but
  // brings 5, so it counts neither as placed nor as refused: the totals cover six of the seven
  // records.
  spike.heap_regions = record(0x9FFF000, words({0xAAAA0001})) +          // inside the committed span
                       record(0xA0FFF10, std::string(0x200, 'b')) +      // runs out of the span, not aligned
                       record(0xA100000, words({0xBBBB0002})) +          // committed first
                       record(0xA200010, words({0xCCCC0003})) +          // not aligned, nothing in the way
                       record(0xFFFFFFF0, std::string(0x20, 'c')) +      // past guest 2^32
                       record(0x20000000, words({0xDDDD0004})) +         // committed first
                       words({0x30000000, 8}) + "short";                 // cut short: not read
  spike.env["PN_SPIKE_CALL"] = "peek:9fff000,peek:a100000,peek:20000000,peek:a200000";
  const ProgramResult r = spike.run();
  std::smatch m;
  // ASSERT, because the captures are parsed below. Error 22 is EINVAL on Linux. An "in the way"
  // line follows only the refusal that meets committed memory.
  ASSERT_TRUE(std::regex_search(
      r.out, m,
      std::regex("heap region 09fff000 \\+00000004 placed\n"
                 "heap region 0a0fff10 \\+00000200: cannot be placed at its address \\(error 22\\)\n"
                 "    in the way: (0x[0-9a-f]+) \\+00001000 state 1000 type 20000 base (0x[0-9a-f]+) \n"
                 "heap region 0a100000 \\+00000004 placed\n"
                 "heap region 0a200010 \\+00000004: cannot be placed at its address \\(error 22\\)\n"
                 "heap region fffffff0 \\+00000020: cannot be placed at its address \\(error 22\\)\n"
                 "heap region 20000000 \\+00000004 placed\n"
                 "heap regions: 3 placed, 3 refused\n")))
      << r.out;
  // Both captures are host addresses. With the low 32 bits of the base zero, guest address g lies
  // at base + g, so the region in the way is the span's last page, 0xA0FF000 up to 0xA100000.
  const std::uint64_t region = std::stoull(m[1].str(), nullptr, 16);
  const std::uint64_t base = std::stoull(m[2].str(), nullptr, 16);
  EXPECT_EQ(base % (std::uint64_t{1} << 32), 0u) << "the arena is 4 GiB-aligned";
  EXPECT_EQ(region, base + 0xA0FF000);
  EXPECT_NE(r.out.find("peek 09fff000 = aaaa0001\npeek 0a100000 = bbbb0002\npeek 20000000 = dddd0004\n"),
            std::string::npos)
      << r.out;
  // The refused record at 0xA200010 leaves its page uncommitted, so this peek reports on stderr.
  EXPECT_NE(r.err.find("peek 0a200000: that guest memory is not committed\n"), std::string::npos) << r.err;
}

TEST(GameProcessStartup, GameLibraryFailuresEndWithFive) {
  struct Case {
    std::string library;
    std::map<std::string, std::optional<std::string>> env;
    std::string err;
  };
  // The cases fail one step later each time: set 0 lacks the attach and call exports, set 1 has
  // those but no allocator, and set 3 has them all and fails only when the attach is declined.
  const std::vector<Case> cases = {
      {fake_game_library(0), {},
       fake_game_library(0) + " has no pn_kit_attach_standalone / pn_standalone_call\n"},
      {fake_game_library(1), {}, fake_game_library(1) + " has no pn_standalone_guest_alloc / _free\n"},
      {fake_game_library(3), {{"FAKE_DECLINE", "1"}}, "the Kits declined to attach\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    SpikeRun spike;
    spike.library = c.library;
    // SpikeRun's constructor enters FAKE_DECLINE without a value, so the case's value has to be
    // assigned after construction.
    for (const auto& [name, value] : c.env) spike.env[name] = value;
    const ProgramResult r = spike.run();
    EXPECT_EQ(r.exit_code, 5);
    EXPECT_EQ(r.err, c.err);
  }
  SpikeRun spike;
  spike.library = (spike.dir / "none.so").string();
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 5);
  // rfind with position 0 is a starts-with test; the error number and what follows it are left
  // open.
  EXPECT_EQ(r.err.rfind("cannot load " + spike.library + " (error ", 0), 0u) << r.err;
}

}  // namespace
}  // namespace plankrun::testing
