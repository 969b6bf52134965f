// The music folder scan: which files are songs, how they group into folders,
// their order, and the titles and bands their pack files give.

#include "shared/music/scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/music/folder_list.h"
#include "tests/support/temp_dir.h"

namespace plankrun::music {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::write_file;

// Makes the parent folders first, so a test can name a deep path in one call.
void touch(const fs::path& path, const std::string& bytes = "BIKi") {
  fs::create_directories(path.parent_path());
  write_file(path, bytes);
}

std::vector<std::string> names(const std::vector<Folder>& folders) {
  std::vector<std::string> out;
  for (const Folder& folder : folders) out.push_back(folder.name);
  return out;
}

std::vector<std::string> titles(const Folder& folder) {
  std::vector<std::string> out;
  for (const Track& track : folder.tracks) out.push_back(track.title);
  return out;
}

TEST(MusicScan, GroupsSongsByTheFolderThatHoldsThem) {
  TempDir root;
  touch(root / "Rock/CD1/01 Intro.BIK");
  touch(root / "Rock/CD1/pack.ini", "[packinfo]\nname = First Disc\n");
  touch(root / "Rock/cover.jpg");
  touch(root / "loose.bik");
  touch(root / "b/x.bik");
  // Needs a file system that tells letter case apart; elsewhere this write would land in the
  // folder b and the list expected below would be one entry short.
  touch(root / "B/x.bik");
  touch(root / "Z/deep/er/y.Bik");
  touch(root / "notes/.bik");  // a dot file has no extension
  touch(root / "notes/song.bik.txt");
  // A directory whose name ends in .bik must count neither as a song nor as a folder with songs.
  fs::create_directories(root / "folder.bik");

  // Only folders that directly hold a song are listed. Rock has just a cover and a subfolder, and
  // neither file in notes has the extension .bik, so both are left out.
  const std::vector<Folder> folders = scan(root.path());
  // Byte order: "." and capitals before small letters.
  EXPECT_EQ(names(folders), (std::vector<std::string>{".", "B", "Rock/CD1", "Z/deep/er", "b"}));
  const Folder& disc = folders[2];
  EXPECT_EQ(disc.display_name, "First Disc");
  ASSERT_EQ(disc.tracks.size(), 1u);
  EXPECT_EQ(disc.tracks[0].path, root / "Rock/CD1/01 Intro.BIK");
  EXPECT_EQ(disc.tracks[0].title, "01 Intro");
  EXPECT_EQ(disc.tracks[0].band, "");
  // The first entry is the root itself, named "."; without a pack file its display name stays
  // empty.
  EXPECT_EQ(folders[0].display_name, "");
  EXPECT_EQ(titles(folders[0]), std::vector<std::string>{"loose"});
}

TEST(MusicScan, SongsInNameOrderIgnoringCase) {
  TempDir root;
  // Only the last extension is cut, so a.bik.bik is titled "a.bik". It follows "A", which is its
  // prefix when case is ignored, and precedes "ab" because a dot sorts below b.
  for (const char* name : {"b.bik", "A.bik", "c.BIK", "ab.bik", "a.bik.bik"}) touch(root / "f" / name);
  const std::vector<Folder> folders = scan(root.path() / "");  // a trailing separator changes nothing
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].name, "f");
  EXPECT_EQ(titles(folders[0]), (std::vector<std::string>{"A", "a.bik", "ab", "b", "c"}));
}

TEST(MusicScan, PackFileGivesBandsAndTitles) {
  TempDir root;
  touch(root / "Rock/CD1/01 Intro.BIK");
  touch(root / "Rock/CD1/02 Verse.bik");
  touch(root / "Rock/CD1/03 End.bik");
  // The pack file's own name, its sections and its keys all match in any letter case. A song's
  // section is its file name without the extension, so [02 VERSE] belongs to "02 Verse.bik". The
  // byte order mark and the carriage returns must not end up in names or values.
  touch(root / "Rock/CD1/PACK.INI",
        "\xEF\xBB\xBF[PackInfo]\r\n"
        "name =  Best Of  \r\n"
        "[01 Intro]\r\n"
        "Track_Title = The Start\r\n"
        "band = The Openers\r\n"
        "[02 VERSE]\r\n"
        "band =\r\n"
        "track_title =\r\n");
  const std::vector<Folder> folders = scan(root.path());
  ASSERT_EQ(folders.size(), 1u);
  const Folder& folder = folders[0];
  EXPECT_EQ(folder.display_name, "Best Of");
  ASSERT_EQ(folder.tracks.size(), 3u);
  EXPECT_EQ(folder.tracks[0].title, "The Start");
  EXPECT_EQ(folder.tracks[0].band, "The Openers");
  EXPECT_EQ(folder.tracks[1].title, "02 Verse");  // an empty title leaves the file name
  EXPECT_EQ(folder.tracks[1].band, "");
  EXPECT_EQ(folder.tracks[2].title, "03 End");
}

TEST(MusicScan, NothingForAMissingOrPlainFileRoot) {
  TempDir root;
  EXPECT_TRUE(scan(root / "absent").empty());
  // The same file gives nothing when it is passed as the root, yet is found as a song once its
  // parent folder is scanned.
  touch(root / "file.bik");
  EXPECT_TRUE(scan(root / "file.bik").empty());
  EXPECT_TRUE(scan(root.path()).size() == 1);
}

TEST(MusicScan, AFolderNamedLikeThePackFileGivesNoSections) {
  TempDir root;
  touch(root / "f/song.bik");
  // A directory sits where the pack file is looked for; the scan must carry on as if there were
  // none and keep the title from the file name.
  fs::create_directories(root / "f/pack.ini");
  const std::vector<Folder> folders = scan(root.path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].display_name, "");
  EXPECT_EQ(folders[0].tracks[0].title, "song");
}

TEST(MusicPaths, TrackFilesAndUtf8Texts) {
  EXPECT_TRUE(is_track_file("a/B.BiK"));
  EXPECT_TRUE(is_track_file(".x.bik"));
  EXPECT_FALSE(is_track_file(".bik"));
  // The trailing separator leaves an empty file name, so there is no extension to match. These
  // checks go by the path's text; none of the files exist.
  EXPECT_FALSE(is_track_file("a.bik/"));
  EXPECT_FALSE(is_track_file("a.bik2"));
  // A backslash becomes a separator, while the UTF-8 bytes of the name come back unchanged.
  EXPECT_EQ(utf8(path_of("M\xC3\xBCsik\\Rock/a.bik")), "M\xC3\xBCsik/Rock/a.bik");
  EXPECT_EQ(path_of("/m/f").filename(), "f");
}

TEST(MusicFolderList, SplitTrimsAndDropsEmptyParts) {
  EXPECT_EQ(split_list(" a || b |"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split_list("\tRock/CD1\r\n|Jazz "), (std::vector<std::string>{"Rock/CD1", "Jazz"}));
  EXPECT_EQ(split_list("keep  inner  spaces"), (std::vector<std::string>{"keep  inner  spaces"}));
  EXPECT_TRUE(split_list("").empty());
  EXPECT_TRUE(split_list("| |").empty());
  // Joining and splitting are inverses for entries like these, which have no bar inside, no outer
  // blanks and are not empty.
  EXPECT_EQ(split_list(join_list({"Rock/CD1", "."})), (std::vector<std::string>{"Rock/CD1", "."}));
}

}  // namespace
}  // namespace plankrun::music
