// The PC layer's file seams, called by retail address through the resolver
// with the words the retail code passes: game files in memory slots (with the
// mods overlay and the PSX-texture refusal), user files in file slots, and
// every copy checked against committed guest memory.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "kitdll/files/file_seams.h"
#include "kitdll/seams/host_links.h"
#include "platform/environment.h"
#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/files/files_environment.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_text;
using testing::poke_text;

constexpr std::uint32_t kPath = 0x00430000;
constexpr std::uint32_t kBuffer = 0x00431000;
constexpr std::uint32_t kStartFolder = 0x6A71BC;
constexpr std::uint32_t kMinus1 = 0xFFFFFFFF;

// The mods of the whole program: the process's overlay is configured once, at
// the first game-file open, so its folder is made before main.
struct ModsEnvironment {
  ModsEnvironment() {
    testing::write_file(folder / "Mods" / "sky" / "mod.ini", "[Mod]\nName=Sky\n");
    testing::write_file(folder / "Mods" / "sky" / "Data" / "Levels" / "Sky.PSX", "mod sky");
    testing::write_file(folder / "Mods" / "sky" / "Data" / "gone.psx", "to be removed");
    platform::set_env("PLANKRUN_MODS", (folder / "Mods").string());
    platform::set_env("PLANKRUN_MOD_TRACE", "2");
  }
  testing::TempDir folder;
};
ModsEnvironment& mods_environment() {
  static ModsEnvironment environment;
  return environment;
}
const bool g_mods_ready = (mods_environment(), true);

std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words) {
  return pn_standalone_call(address, words.data(), static_cast<std::uint32_t>(words.size()));
}

class FileSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::attach_library();
    testing::commit_guest(kPath, 0x2000);
    testing::commit_guest(kStartFolder & ~0xFFFu, 0x1000);
    poke_text(kStartFolder, "");
    platform::set_env("PLANKRUN_DATA_DIR", (files / "data").string());
    open("configures the overlay");  // once in the process, so no case sees its lines
  }
  void TearDown() override {
    for (std::uint32_t slot = 0; slot < 10; ++slot) quiet(kFileClose, {slot});
  }

  // The seam's result, with what it logged in `log`.
  std::uint32_t logged(std::uint32_t address, std::vector<std::uint32_t> words) {
    CaptureStderr();
    const std::uint32_t result = call(address, std::move(words));
    log = GetCapturedStderr();
    return result;
  }
  std::uint32_t quiet(std::uint32_t address, std::vector<std::uint32_t> words) { return logged(address, words); }

  std::uint32_t open(const char* path, std::vector<std::uint32_t> more = {}) {
    poke_text(kPath, path);
    std::vector<std::uint32_t> words{kPath};
    words.insert(words.end(), more.begin(), more.end());
    return logged(kFileOpen, words);
  }

  // Reads `count` bytes into a cleared guest buffer; the answer, and the
  // buffer's text in `bytes`.
  std::uint32_t read(std::uint32_t slot, std::uint32_t count, std::string& bytes) {
    std::memset(testing::test_arena() + kBuffer, 0, 256);
    const std::uint32_t answer = quiet(kFileRead, {slot, kBuffer, count});
    bytes = peek_text(kBuffer);
    return answer;
  }

  std::string data_path(const std::string& game_path) const { return (files / "data").string() + "/" + game_path; }

  testing::FilesCase files;
  std::string log;
};

TEST_F(FileSeams, GameFilesAreReadWholeIntoMemorySlots) {
  testing::write_file(files / "data" / "levels" / "a.psx", "0123456789" + std::string(90, 'x'));
  EXPECT_EQ(open("levels\\A.PSX"), 0u);
  EXPECT_EQ(log, "game: mods: open levels/a.psx (not replaced)\nfiles: open " + data_path("levels/a.psx") +
                     " -> ok (errno 0)\n");

  std::string bytes;
  EXPECT_EQ(quiet(kFileSeek, {0, 2, 0}), 2u);
  EXPECT_EQ(read(0, 3, bytes), 3u);
  EXPECT_EQ(bytes, "234");
  EXPECT_EQ(quiet(kFileSeek, {0, static_cast<std::uint32_t>(-4), 2}), 96u);
  EXPECT_EQ(read(0, 10, bytes), 10u);  // four bytes copied, the full count answered
  EXPECT_EQ(bytes, "xxxx");
  EXPECT_EQ(read(0, 10, bytes), 10u);  // past the end: nothing copied, the position moves on
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(quiet(kFileSeek, {0, 0, 1}), 116u);
  EXPECT_EQ(quiet(kFileSeek, {0, 5, 7}), 116u);  // another origin leaves the position
  EXPECT_EQ(quiet(kFileSeek, {0, static_cast<std::uint32_t>(-200), 1}), static_cast<std::uint32_t>(-84));
  EXPECT_EQ(read(0, 4, bytes), 4u);  // before the start: nothing copied either
  EXPECT_EQ(bytes, "");

  std::memcpy(testing::test_arena() + kBuffer, "abc", 3);
  EXPECT_EQ(quiet(kFileWrite, {0, kBuffer, 3}), kMinus1);  // memory slots are read-only
  EXPECT_EQ(quiet(kFileClose, {0}), 0u);
  EXPECT_EQ(quiet(kFileClose, {0}), kMinus1);
  EXPECT_EQ(quiet(kFileRead, {0, kBuffer, 1}), kMinus1);

  testing::write_file(files / "data" / "empty.bin", "");
  EXPECT_EQ(open("empty.bin"), 0u);
  EXPECT_EQ(read(0, 8, bytes), 8u);
  EXPECT_EQ(quiet(kFileSeek, {0, 0, 2}), 0u);
}

TEST_F(FileSeams, TenSlotsThenTheEleventhOpenFails) {
  testing::write_file(files / "data" / "f.bin", "f");
  for (std::uint32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(open("f.bin"), slot);
  EXPECT_EQ(open("f.bin"), kMinus1);
  EXPECT_EQ(open("save.sav", {1}), kMinus1);
  EXPECT_EQ(quiet(kFileClose, {4}), 0u);
  EXPECT_EQ(open("f.bin"), 4u);
}

TEST_F(FileSeams, DriveLettersAndBackslashesLeaveAGamePath) {
  EXPECT_EQ(open("C:\\DATA\\X.PSX"), kMinus1);
  // The leading '/' gives no overlay key, so not even the level-2 trace names it.
  EXPECT_EQ(log, "files: open " + data_path("/DATA/X.PSX") + " -> NOT FOUND (errno 2)\n");
  testing::write_file(files / "data" / "DATA" / "X.PSX", "x");
  EXPECT_EQ(open("C:\\DATA\\X.PSX"), 0u);
  EXPECT_EQ(log, "files: open " + data_path("/DATA/X.PSX") + " -> ok (errno 0)\n");
  testing::write_file(files / "data" / "levels" / "B.psx", "b");
  EXPECT_EQ(open("LEVELS\\b.PSX"), 1u);  // components resolve ignoring case
}

TEST_F(FileSeams, ModsReplaceGameFilesOnceTheOverlayIsConfigured) {
  const std::filesystem::path mod = mods_environment().folder / "Mods" / "sky" / "Data";
  testing::write_file(files / "data" / "levels" / "sky.psx", "game sky");
  testing::write_file(files / "data" / "gone.psx", "game gone");
  testing::write_file(files / "data" / "other.psx", "game other");

  EXPECT_EQ(open("levels\\sky.psx"), 0u);
  EXPECT_NE(log.find("game: mods: replaced levels/sky.psx <- " + (mod / "Levels" / "Sky.PSX").string() + "\n"),
            std::string::npos)
      << log;
  std::string bytes;
  read(0, 20, bytes);
  EXPECT_EQ(bytes, "mod sky");

  EXPECT_EQ(open("other.psx"), 1u);
  EXPECT_EQ(log, "game: mods: open other.psx (not replaced)\nfiles: open " + data_path("other.psx") +
                     " -> ok (errno 0)\n");
  EXPECT_EQ(open("levels\\sky.psx"), 2u);
  EXPECT_EQ(log.find("game: mods: loaded"), std::string::npos);  // configured only once
}

TEST_F(FileSeams, AReplacementThatCannotBeReadFallsBackToTheGameFile) {
  // The mod's "gone.psx" was listed when the overlay was configured.
  const std::filesystem::path mod = mods_environment().folder / "Mods" / "sky" / "Data";
  testing::write_file(files / "data" / "gone.psx", "game gone");
  std::filesystem::remove(mod / "gone.psx");
  EXPECT_EQ(open("gone.psx"), 0u);
  EXPECT_NE(log.find("game: mods: cannot read " + (mod / "gone.psx").string() +
                     " for gone.psx; the game's own file is used\n"),
            std::string::npos)
      << log;
  std::string bytes;
  read(0, 20, bytes);
  EXPECT_EQ(bytes, "game gone");
  testing::write_file(mod / "gone.psx", "to be removed");
}

TEST_F(FileSeams, PsxTexturesLeaveOutTheTextureFolder) {
  HostLinks links = host_links();
  links.psx_textures = [] { return true; };
  connect_host_links(links);
  for (const char* refused : {"newtex/a.bmp", "\\NEWTEX\\b.bmp", "C:NewTex\\c.bmp"}) {
    EXPECT_EQ(open(refused), kMinus1) << refused;
    EXPECT_NE(log.find("-> left out (PSX textures)\n"), std::string::npos) << log;
  }
  EXPECT_EQ(log, "files: open NewTex/c.bmp -> left out (PSX textures)\n");
  testing::write_file(files / "data" / "NEWTEX", "not the folder");
  EXPECT_EQ(open("NEWTEX"), 0u);  // six characters: not the folder
  links.psx_textures = nullptr;
  connect_host_links(links);
  testing::write_file(files / "data" / "newtex" / "a.bmp", "a");
  EXPECT_EQ(open("newtex/a.bmp"), 1u);  // the switch off: nothing is left out
}

TEST_F(FileSeams, UserFilesStayOpenAndGoToTheirFolders) {
  const std::filesystem::path saves = files / "Saves";
  std::filesystem::create_directories(saves);
  platform::set_env("PLANKRUN_SAVES_DIR", saves.string());
  poke_text(kStartFolder, files.path().c_str());

  EXPECT_EQ(open("SLOT1.SAV", {1}), 0u);  // mode 1: read and append, created when missing
  EXPECT_EQ(log, "files: write " + (saves / "SLOT1.SAV").string() + " (a+b) -> ok\n");
  std::memcpy(testing::test_arena() + kBuffer, "saved", 5);
  EXPECT_EQ(logged(kFileWrite, {0, kBuffer, 5}), 5u);
  EXPECT_EQ(log, "files: write 5 of 5 bytes\n");
  EXPECT_EQ(testing::read_file(saves / "SLOT1.SAV"), "saved");
  EXPECT_EQ(quiet(kFileSeek, {0, 1, 0}), 1u);
  std::string bytes;
  EXPECT_EQ(read(0, 10, bytes), 4u);  // a stream answers what it read
  EXPECT_EQ(bytes, "aved");
  EXPECT_EQ(quiet(kFileSeek, {0, 0, 9}), kMinus1);  // a stream refuses another origin
  EXPECT_EQ(logged(kFileClose, {0}), 0u);
  EXPECT_EQ(log, "files: close " + (saves / "SLOT1.SAV").string() + "\n");

  EXPECT_EQ(open("slot1.sav", {2}), 0u);  // mode 2: read only, found ignoring case
  EXPECT_EQ(log, "files: read " + (saves / "SLOT1.SAV").string() + " (rb) -> ok\n");
  EXPECT_EQ(open("missing.sav", {2}), kMinus1);

  poke_text(kPath, "notes.txt");
  EXPECT_EQ(logged(kFileAppend, {kPath}), 1u);  // relative to the start folder
  EXPECT_TRUE(std::filesystem::exists(files / "notes.txt"));

  poke_text(kPath, "slot1.sav");
  EXPECT_EQ(logged(kFileRemove, {kPath}), 0u);
  EXPECT_EQ(log, "files: remove " + (saves / "SLOT1.SAV").string() + " -> ok\n");
  EXPECT_EQ(logged(kFileRemove, {kPath}), kMinus1);
  EXPECT_EQ(log, "files: remove " + (saves / "slot1.sav").string() + " -> NOT FOUND\n");
}

TEST_F(FileSeams, AQuickStartLeavesSavesAlone) {
  platform::set_env("PLANKRUN_SAVES_DIR", files.path().string());
  testing::write_file(files / "career.sav", "kept");
  EXPECT_EQ(open("career.sav", {1}), 0u);  // opened before the quick start began
  platform::set_env("PN_QUICK_START", "1");
  std::memcpy(testing::test_arena() + kBuffer, "lost", 4);
  EXPECT_EQ(quiet(kFileWrite, {0, kBuffer, 4}), kMinus1);
  EXPECT_EQ(open("career.sav", {1}), 1u);
  EXPECT_EQ(log, "files: read " + (files / "career.sav").string() + " (rb) -> ok\n");
  poke_text(kPath, "career.sav");
  EXPECT_EQ(quiet(kFileAppend, {kPath}), kMinus1);
  EXPECT_EQ(quiet(kFileRemove, {kPath}), kMinus1);
  EXPECT_EQ(testing::read_file(files / "career.sav"), "kept");
}

TEST_F(FileSeams, GuestRangesOutsideCommittedMemoryAnswerMinusOne) {
  constexpr std::uint32_t kUncommitted = 0x7E000000;
  testing::write_file(files / "data" / "f.bin", "content");
  EXPECT_EQ(open("f.bin"), 0u);
  EXPECT_EQ(quiet(kFileRead, {0, kUncommitted, 4}), kMinus1);
  EXPECT_EQ(quiet(kFileSeek, {0, 0, 1}), 0u);  // a refused read does not move the position
  EXPECT_EQ(quiet(kFileRead, {0, kBuffer + 0x1000 - 2, 4}), kMinus1);  // a range that runs past committed memory

  EXPECT_EQ(open("user.txt", {1}), 1u);
  EXPECT_EQ(quiet(kFileWrite, {1, kUncommitted, 4}), kMinus1);
  EXPECT_EQ(quiet(kFileRead, {1, kUncommitted, 4}), kMinus1);
  poke_text(kPath, "x");
  EXPECT_EQ(quiet(kFileOpen, {kUncommitted}), kMinus1);  // an unreadable path
}

TEST_F(FileSeams, ShortWordListsAndBadSlotsAnswerMinusOne) {
  const std::pair<std::uint32_t, std::vector<std::uint32_t>> cases[] = {
      {kFileRemove, {}}, {kFileOpen, {}},        {kFileAppend, {}},          {kFileClose, {}},
      {kFileSeek, {0, 0}}, {kFileRead, {0, kBuffer}}, {kFileWrite, {0, kBuffer}}, {kFileClose, {10}},
      {kFileClose, {3}}, {kFileSeek, {10, 0, 0}}, {kFileRead, {0xFFFFFFFF, kBuffer, 1}},
  };
  for (const auto& [address, words] : cases) EXPECT_EQ(quiet(address, words), kMinus1) << std::hex << address;
  EXPECT_TRUE(has_file_seam(kFileOpen));
  EXPECT_FALSE(has_file_seam(0x4E7510));
  std::uint32_t result = 7;
  EXPECT_FALSE(call_file_seam(0x4E7510, {}, {}, result));
  EXPECT_EQ(result, 7u);
}

}  // namespace
}  // namespace plankrun::kitdll
