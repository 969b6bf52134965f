/*
 * Runs the document through real files: loading, changing and saving, and the ways each can fail.
 * A save goes through a temporary file named after the target with ".new" added, so the tests
 * check both that the target holds the right bytes and that no temporary file is left, whether or
 * not the save succeeded.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "shared/ini/ini_file.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

TEST(IniFileSave, LoadChangeSaveTouchesOnlyTheSetLine) {
  TempDir dir;
  const fs::path path = dir / "Bowlside2.ini";
  write_file(path, "; keep me\r\n[Window]\r\nWidth = 640 ; px\r\nOdd line\r\n\r\n[Sound]\r\nVolume=5\r\n");

  IniFile doc = IniFile::load(path);
  EXPECT_EQ(doc.newline, "\r\n");
  EXPECT_EQ(doc.get_int("window", "width", 0), 640);
  doc.set("Window", "Width", "800");
  ASSERT_TRUE(doc.save(path));

  // The set line is written anew, so its blanks and its "; px" comment are gone, while the other
  // lines keep every byte.
  EXPECT_EQ(read_file(path), "; keep me\r\n[Window]\r\nWidth=800\r\nOdd line\r\n\r\n[Sound]\r\nVolume=5\r\n");
  EXPECT_FALSE(fs::exists(dir / "Bowlside2.ini.new"));
}

TEST(IniFileSave, UnchangedDocumentIsWrittenBackIdentically) {
  TempDir dir;
  // Byte order mark, bare line feeds, odd blanks and a blank last line would each show a save that
  // tidies up.
  const std::string text = "\xEF\xBB\xBF# lf file\n[A]\n  k =  v  \n\n";
  write_file(dir / "in.ini", text);
  ASSERT_TRUE(IniFile::load(dir / "in.ini").save(dir / "out.ini"));
  EXPECT_EQ(read_file(dir / "out.ini"), text);
}

TEST(IniFileSave, MissingOrUnreadableFileLoadsAsEmptyDocument) {
  TempDir dir;
  // A folder can be opened by path but not read as a file; load gives the same empty document for
  // it as for a missing one.
  for (const fs::path& path : {dir / "missing.ini", dir.path()}) {
    const IniFile doc = IniFile::load(path);
    EXPECT_TRUE(doc.lines.empty()) << path;
    EXPECT_EQ(doc.newline, "\r\n") << path;
    EXPECT_EQ(doc.text(), "") << path;
  }
}

TEST(IniFileSave, ReadTellsAFileThatCannotBeReadFromAMissingOne) {
  TempDir dir;
  write_file(dir / "plain", "x");
  write_file(dir / "Bowlside2.ini", "[A]\na=1\n");
  // Starts non-empty to show that a successful read clears the reason.
  std::string reason = "stale";
  // The second path goes through a plain file, so nothing can exist there; that counts as missing,
  // not as unreadable.
  for (const fs::path& missing : {dir / "missing.ini", dir / "plain" / "below.ini"}) {
    const std::optional<IniFile> doc = IniFile::read(missing, reason);
    ASSERT_TRUE(doc.has_value()) << missing;
    EXPECT_TRUE(doc->lines.empty()) << missing;
    EXPECT_EQ(doc->newline, "\r\n");
    EXPECT_EQ(reason, "");
  }
  const std::optional<IniFile> present = IniFile::read(dir / "Bowlside2.ini", reason);
  ASSERT_TRUE(present.has_value());
  EXPECT_EQ(present->get("A", "a"), "1");

  // A folder in place of the file stops every reader, root included.
  fs::create_directories(dir / "Presets.ini");
  // Unlike load, read returns no document here and gives the system's message, so a caller can
  // avoid saving over something it never read.
  EXPECT_FALSE(IniFile::read(dir / "Presets.ini", reason).has_value());
  EXPECT_EQ(reason, std::generic_category().message(EISDIR));
}

TEST(IniFileSave, CreatesMissingFoldersAndReplacesAStaleTemporaryFile) {
  TempDir dir;
  const fs::path path = dir / "Config" / "deep" / "Presets.ini";
  // Far longer than the 10 bytes saved below, so leftovers would show if the old content were not
  // cut off.
  write_file(dir / "Config" / "deep" / "Presets.ini.new", std::string(1000, 'x'));
  IniFile doc;
  doc.set("P", "k", "1");
  ASSERT_TRUE(doc.save(path));
  EXPECT_EQ(read_file(path), "[P]\r\nk=1\r\n");
  EXPECT_FALSE(fs::exists(dir / "Config" / "deep" / "Presets.ini.new"));
}

TEST(IniFileSave, ReadOnlyTargetIsLeftAsItWas) {
  TempDir dir;
  const fs::path path = dir / "locked.ini";
  write_file(path, "[A]\na=1\n");
  // On POSIX systems a rename needs write access to the folder, not to the file it replaces, so
  // renaming alone would not respect this permission.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  IniFile doc = IniFile::load(path);
  doc.set("A", "a", "2");
  EXPECT_FALSE(doc.save(path));
  EXPECT_EQ(read_file(path), "[A]\na=1\n");
  EXPECT_FALSE(fs::exists(dir / "locked.ini.new")) << "a temporary file that could not be moved is removed";
}

TEST(IniFileSave, UnwritableTemporaryFileFailsWithoutTouchingAnything) {
  TempDir dir;
  write_file(dir / "notafolder", "plain file");
  IniFile doc;
  doc.set("A", "a", "1");
  // The parent is a plain file, so neither a folder nor the temporary file can be made there.
  EXPECT_FALSE(doc.save(dir / "notafolder" / "x.ini"));
  EXPECT_EQ(read_file(dir / "notafolder"), "plain file");
}

TEST(IniFileSave, TargetThatIsAFolderFailsAndRemovesTheTemporaryFile) {
  TempDir dir;
  // The inner folder makes the target non-empty, so a rename cannot replace it. The temporary file
  // beside it can still be written and has to be cleaned up.
  fs::create_directories(dir / "taken.ini" / "inside");
  IniFile doc;
  doc.set("A", "a", "1");
  EXPECT_FALSE(doc.save(dir / "taken.ini"));
  EXPECT_TRUE(fs::is_directory(dir / "taken.ini" / "inside"));
  EXPECT_FALSE(fs::exists(dir / "taken.ini.new"));
}

}  // namespace
}  // namespace bowlside2
