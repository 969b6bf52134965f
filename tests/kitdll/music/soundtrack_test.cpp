// The custom soundtrack's choices: its switches, which requests it answers,
// the song order following the game's steps, skipped songs, the game's own
// tracks and the announcements of song changes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/kitdll/music/soundtrack_fixture.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using Strings = std::vector<std::string>;

// The track number must be two digits straight after ltix, in either case, where ltix begins the
// last part of the path. So \Music\ltix17.str gives 17 and LTIX07, without an extension, gives 7.
// One digit, a letter among the digits, a prefix such as XLTIX17 or a trailing slash gives -1.
TEST(RequestedTrack, OnlyLtixAndTwoDigits) {
  struct Case {
    const char* name;
    std::int32_t track;
  };
  const Case cases[] = {
      {"\\Music\\ltix17.str", 17}, {"LTIX5.DAT", -1},     {"LTIX07", 7},       {"ltix", -1},
      {"x/LTIX99.DAT", 99},        {"LTIX1a.DAT", -1},    {"MUSIC\\XLTIX17", -1}, {"ltix17/", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(kitdll::requested_track(c.name), c.track) << c.name;
}

// The request made here is outside a level, so nothing is replaced, yet it still makes the
// soundtrack read its switches and set the host's flag. The values show the rule for a switch:
// empty and a single 0 are off, while other text is on, even 00 and no.
TEST_F(SoundtrackTest, SwitchesReadOnTheFirstRequestEvenOutsideALevel) {
  struct Case {
    const char* value;
    bool custom;
  };
  for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"00", true}, Case{"no", true}}) {
    Variables v = custom();
    v["PN_CUSTOM_MUSIC"] = c.value;
    kitdll::Soundtrack& soundtrack = make(v);
    EXPECT_FALSE(soundtrack.choose("LTIX16.DAT").replace) << c.value;  // the front end: never replaced
    EXPECT_EQ(soundtrack.options().custom, c.custom) << c.value;
    EXPECT_EQ(host.custom_music_active, c.custom) << c.value;
    // All soundtracks in this test share one host, so the flag is cleared by hand. Otherwise the
    // true left by the case 00 would let the case no pass without setting anything.
    host.custom_music_active = false;
  }
  // Capture starts before the request because the message is printed while the switches are read.
  // The name x is no track at all and still triggers that reading.
  CaptureStdout();
  kitdll::Soundtrack& no_folder = make({{"PN_CUSTOM_MUSIC", "1"}});
  no_folder.choose("x");
  EXPECT_EQ(GetCapturedStdout(), "music: PN_CUSTOM_MUSIC is set without PN_MUSIC_DIR; the game's own music plays\n");
  EXPECT_FALSE(no_folder.options().custom);
  EXPECT_FALSE(host.custom_music_active);
}

// The custom songs have their own position, moved by comparing the requested track with the one
// before. Here the game's tracks are 16, 17 and 18, so the last request, 18 to 16, is a step
// forward over the end, and the song position goes 1, 2, 3 and back to 1.
TEST_F(SoundtrackTest, SongsFollowTheGamesStepsForwardAndBack) {
  const std::string one = song("a/1.bik"), two = song("a/2.bik"), three = song("a/3.bik");
  CaptureStdout();
  kitdll::Soundtrack& soundtrack = make(custom());
  EXPECT_EQ(play(soundtrack, {"LTIX16.DAT", "LTIX17.DAT", "LTIX18.DAT", "LTIX16.DAT"}),
            (Strings{one, two, three, one}));
  const std::string out = GetCapturedStdout();
  EXPECT_NE(out.find("music: custom soundtrack: 3 songs from 1 folders, 0 of the game's; in order\n"),
            std::string::npos);
  EXPECT_NE(out.find("music: song 3 of 3 (the game asked for track 18): " + three + "\n"), std::string::npos);
  EXPECT_NE(out.find("music: song 1 of 3 (the game asked for track 16): " + one + "\n"), std::string::npos);

  // Back a track is back a song (without a new order); the same track stays.
  kitdll::Soundtrack& stepping = make(custom());
  // The requests are a start, a step forward, a step back and a repeat, so the song position goes
  // 1, 2, 1, 1. The repeat comes last, which is why changed is false right after it.
  EXPECT_EQ(play(stepping, {"LTIX16.DAT", "LTIX17.DAT", "LTIX16.DAT", "LTIX16.DAT"}), (Strings{one, two, one, one}));
  EXPECT_FALSE(stepping.playlist()->changed);
  // From 16 the game's previous track is 18 (it wraps round): back again.
  EXPECT_EQ(play(stepping, {"LTIX18.DAT", "LTIX17.DAT"}), (Strings{three, two}));
  // The flag describes the latest request: 18 to 17 moved from song three to song two, so it is
  // true again on the same playlist that had it false above.
  EXPECT_TRUE(stepping.playlist()->changed);
}

TEST_F(SoundtrackTest, TwoTracksAlternatingAlwaysCountForward) {
  // Taking track 18 out leaves 16 and 17 in rotation. Each is then both the next and the previous
  // track of the other, so a change has no direction of its own and is counted as forward. With
  // three songs, the five requests give positions 1, 2, 3, 1, 2.
  set_game_track(18, false);
  const std::string one = song("1.bik"), two = song("2.bik"), three = song("3.bik");
  kitdll::Soundtrack& soundtrack = make(custom());
  EXPECT_EQ(play(soundtrack, {"LTIX16.DAT", "LTIX17.DAT", "LTIX16.DAT", "LTIX17.DAT", "LTIX16.DAT"}),
            (Strings{one, two, three, one, two}));
}

TEST_F(SoundtrackTest, RequestsItLeavesToTheGame) {
  song("1.bik");
  kitdll::Soundtrack& soundtrack = make(custom());
  // The level has to be running, or the refusals below would prove nothing: outside a level even
  // LTIX16.DAT is not replaced.
  soundtrack.level_running(true);
  for (const char* name : {"LTIX15.DAT", "LTIX5.DAT", "MENU.DAT", "LTIX07"}) {
    const music::MusicChoice choice = soundtrack.choose(name);
    EXPECT_FALSE(choice.replace || choice.game_track) << name;
    EXPECT_EQ(choice.path, "") << name;
  }
  EXPECT_TRUE(soundtrack.songs().empty());  // not even scanned
  // The same object answers a proper track straight after the refused names, so those requests
  // neither switched the soundtrack off nor kept it from finding its songs later.
  EXPECT_TRUE(soundtrack.choose("LTIX16.DAT").replace);
}

TEST_F(SoundtrackTest, FoldersSwitchedOffAndTheGamesOwnTracks) {
  song("1.bik");
  song("Rock/CD1/x.bik");
  song("Jazz/y.bik");
  // The capital extension is deliberate: z.BIK must be found like the lower-case files.
  const std::string kept = song("Pop/z.BIK");
  // The section name is the song's file name without its extension, and its two keys supply the
  // band and title checked below.
  pack("Pop", "[z]\nband = The Band\ntrack_title = Zed\n");
  // Track 20 joins 16, 17 and 18 in the game's rotation. That makes four tracks of the game's own,
  // and the step after 18 is 20, not 16.
  set_game_track(20, true);
  CaptureStdout();
  // Entries are split at the bar and trimmed of blanks, and a dot stands for the music folder
  // itself. That removes 1.bik and Rock/CD1/x.bik. The entry jazz does not match the folder Jazz,
  // so two custom songs stay, and the default switch adds the four game tracks for a list of six.
  kitdll::Soundtrack& soundtrack =
      make(custom({{"PN_MUSIC_FOLDERS_OFF", " Rock/CD1 | . |jazz"}, {"PN_MUSIC_DEFAULT", "1"}}));
  // Six requests, each one step forward through 16, 17, 18, 20 and round to 16 and 17, walk the
  // six songs once. The position in the list, not the requested number, decides what plays: the
  // third request, track 18, gets the game's track 16.
  const Strings chosen = play(soundtrack, {"LTIX16.DAT", "LTIX17.DAT", "LTIX18.DAT", "LTIX20.DAT", "LTIX16.DAT",
                                           "LTIX17.DAT"});
  EXPECT_NE(GetCapturedStdout().find("music: custom soundtrack: 2 songs from 2 folders, 4 of the game's; in order\n"),
            std::string::npos);
  ASSERT_EQ(soundtrack.songs().size(), 6u);
  EXPECT_EQ(soundtrack.songs()[0].path, song("Jazz/y.bik"));  // the list is case-sensitive
  EXPECT_EQ(soundtrack.songs()[1].band, "The Band");
  EXPECT_EQ(soundtrack.songs()[1].title, "Zed");
  EXPECT_EQ(soundtrack.songs()[5].track, 20);
  EXPECT_EQ(chosen, (Strings{song("Jazz/y.bik"), kept, "LTIX16.DAT", "LTIX17.DAT", "LTIX18.DAT", "LTIX20.DAT"}));
  // This list also names Jazz in its proper case, so no folder is left. The game's own tracks do
  // not keep the soundtrack running by themselves, even with the default switch on.
  const music::MusicChoice game = [&] {
    kitdll::Soundtrack& again = make(custom({{"PN_MUSIC_DEFAULT", "1"}, {"PN_MUSIC_FOLDERS_OFF", ".|Rock/CD1|Jazz|Pop"}}));
    again.level_running(true);
    return again.choose("LTIX16.DAT");
  }();
  EXPECT_FALSE(game.replace);  // no custom song left: the soundtrack is off
}

TEST_F(SoundtrackTest, NoSongsSwitchesTheSoundtrackOff) {
  // A file that is not a .bik does not count as a song, so the folder is as good as empty.
  song("cover.jpg");
  CaptureStdout();
  kitdll::Soundtrack& soundtrack = make(custom());
  // Two requests are made and the whole output is compared, so the message must appear once and
  // not again for the second track.
  EXPECT_EQ(play(soundtrack, {"LTIX16.DAT", "LTIX17.DAT"}), (Strings{"", ""}));
  EXPECT_EQ(GetCapturedStdout(), "music: no .bik files in the switched-on folders of " + music_.path().string() +
                                     "; the game's own music plays\n");
  EXPECT_FALSE(soundtrack.options().custom);
  EXPECT_FALSE(host.custom_music_active);
}

TEST_F(SoundtrackTest, ASongThatCannotBeOpenedIsSkippedFromThenOn) {
  const std::string one = song("1.bik"), two = song("2.bik");
  kitdll::Soundtrack& soundtrack = make(custom({{"PN_MUSIC_NOW_PLAYING", "1"}}));
  EXPECT_EQ(play(soundtrack, {"LTIX16.DAT"}), Strings{one});
  ASSERT_TRUE(soundtrack.announcement().pending);
  // A failure report counts when it names the song chosen last. This one is ignored altogether:
  // the announcement stays, and song two is still played below.
  soundtrack.open_failed(two);  // not the song of the last choice
  EXPECT_TRUE(soundtrack.announcement().pending);
  CaptureStdout();
  // The failed song was the current one, so its announcement is withdrawn along with it, before a
  // name could be shown for music that never started.
  soundtrack.open_failed(one);
  EXPECT_EQ(GetCapturedStdout(), "music: " + one + " cannot be played; skipped from now on\n");
  EXPECT_FALSE(soundtrack.announcement().pending);
  // With song one skipped, a step forward from two passes over it and lands on two again, so three
  // different tracks all get the same song.
  EXPECT_EQ(play(soundtrack, {"LTIX17.DAT", "LTIX18.DAT", "LTIX16.DAT"}), (Strings{two, two, two}));

  CaptureStdout();
  // This was the last playable song. The next request finds nothing left, hands the music back to
  // the game and clears the host's flag.
  soundtrack.open_failed(two);
  EXPECT_EQ(play(soundtrack, {"LTIX17.DAT"}), Strings{""});
  EXPECT_NE(GetCapturedStdout().find("music: none of the custom soundtrack's songs can be played; the game's own "
                                     "music plays\n"),
            std::string::npos);
  EXPECT_FALSE(host.custom_music_active);
}

TEST_F(SoundtrackTest, ShuffledOrdersNeverRepeatTheSongThatEnded) {
  for (int i = 0; i < 5; ++i) song("s" + std::to_string(i) + ".bik");
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    kitdll::Soundtrack& soundtrack = make(custom({{"PN_MUSIC_SHUFFLE", "1"}}), seed);
    std::vector<std::string> requests;
    // The requests cycle through 16, 17 and 18, each a step forward, so 30 of them use up six
    // orders of the five songs.
    for (int i = 0; i < 30; ++i) requests.push_back("LTIX1" + std::to_string(6 + i % 3) + ".DAT");
    const Strings chosen = play(soundtrack, requests);
    // Each value of round is the start of a new order. Its first song must differ from the last
    // one of the order before, and that finished order must hold all five songs, which a set of
    // size 5 proves. Many seeds are tried because one shuffle could meet the first rule by chance.
    for (std::size_t round = 5; round < chosen.size(); round += 5) {
      EXPECT_NE(chosen[round], chosen[round - 1]) << seed << " " << round;
      EXPECT_EQ(std::set<std::string>(chosen.begin() + static_cast<long>(round - 5), chosen.begin() + static_cast<long>(round)).size(), 5u);
    }
  }
}

TEST_F(SoundtrackTest, AnnouncesSongChanges) {
  song("1.bik");
  song("Band/2.bik");
  pack("Band", "[2]\nband = Second Band\ntrack_title = Second Song\n");
  kitdll::Soundtrack& soundtrack = make(custom({{"PN_MUSIC_NOW_PLAYING", "1"}}));
  // The announcement carries the host's poll count at the time of the choice, so a value other
  // than zero is set to tell it from a default.
  polls = 7;
  play(soundtrack, {"LTIX16.DAT"});
  // A song without pack data has no band, and its file name without the extension, here 1, serves
  // as the title.
  EXPECT_EQ(soundtrack.announcement().line1, "");
  EXPECT_EQ(soundtrack.announcement().line2, "1");
  EXPECT_EQ(soundtrack.announcement().poll, 7u);
  play(soundtrack, {"LTIX17.DAT"});
  EXPECT_EQ(soundtrack.announcement().line1, "Second Band");
  EXPECT_EQ(soundtrack.announcement().line2, "Second Song");
  // The same track replays the song and announces nothing.
  kitdll::Soundtrack& quiet = make(custom({{"PN_MUSIC_NOW_PLAYING", "1"}}));
  play(quiet, {"LTIX16.DAT"});
  // Ending the level drops an announcement that is still waiting. The next level asks for track 16
  // again, which is the same song and so no change to announce.
  quiet.level_running(false);
  EXPECT_FALSE(quiet.announcement().pending);
  play(quiet, {"LTIX16.DAT"});
  EXPECT_FALSE(quiet.announcement().pending);
  // Without the switch nothing is announced.
  kitdll::Soundtrack& off = make(custom());
  play(off, {"LTIX16.DAT", "LTIX17.DAT"});
  EXPECT_FALSE(off.announcement().pending);
}

TEST_F(SoundtrackTest, TheGamesOwnSongsAreAnnouncedOncePerChange) {
  // Track 31 is added because it has no credits. Custom music is not switched on here, so the
  // requests stay with the game and the soundtrack only announces.
  set_game_track(31, true);
  kitdll::Soundtrack& soundtrack = make({{"PN_MUSIC_NOW_PLAYING", "1"}});
  EXPECT_EQ(play(soundtrack, {"LTIX17.DAT"}), Strings{""});
  ASSERT_TRUE(soundtrack.announcement().pending);
  EXPECT_EQ(soundtrack.announcement().line1, "Zalbo Deck 2");
  EXPECT_EQ(soundtrack.announcement().line2, "Track 17");
  // Ending a level makes the soundtrack forget which of the game's tracks it announced. This
  // differs from custom songs, where the same song in the next level stays unannounced.
  soundtrack.level_running(false);
  soundtrack.level_running(true);  // a new level announces the track again
  play(soundtrack, {"LTIX17.DAT"});
  EXPECT_TRUE(soundtrack.announcement().pending);
  soundtrack.level_running(false);
  soundtrack.level_running(true);
  soundtrack.choose("LTIX17.DAT");
  soundtrack.choose("LTIX31.DAT");  // no credits for track 31
  soundtrack.choose("LTIX17.DAT");
  EXPECT_TRUE(soundtrack.announcement().pending);
  soundtrack.level_running(false);
  soundtrack.level_running(true);
  // Track 31 alone in a fresh level leaves nothing pending, since there are no names to show for
  // it.
  soundtrack.choose("LTIX31.DAT");
  soundtrack.choose("LTIX31.DAT");
  EXPECT_FALSE(soundtrack.announcement().pending);
}

TEST_F(SoundtrackTest, NameTestAnnouncesAtEveryLevelStart) {
  // The value is split at its first bar, so later bars belong to the title. Starting the level is
  // enough to announce, with no request made before or after it.
  kitdll::Soundtrack& soundtrack = make({{"PN_MUSIC_NAME_TEST", "Test Band|Test Title|x"}});
  soundtrack.level_running(true);
  EXPECT_TRUE(soundtrack.announcement().pending);
  EXPECT_EQ(soundtrack.announcement().line1, "Test Band");
  EXPECT_EQ(soundtrack.announcement().line2, "Test Title|x");
  // Without a bar the whole value is the band and the title stays empty. Switching the normal
  // announcements off does not silence the name test.
  kitdll::Soundtrack& band_only = make({{"PN_MUSIC_NAME_TEST", "Only"}, {"PN_MUSIC_NOW_PLAYING", "0"}});
  band_only.choose("x");
  band_only.level_running(true);
  EXPECT_EQ(band_only.announcement().line1, "Only");
  EXPECT_EQ(band_only.announcement().line2, "");
}

}  // namespace
}  // namespace plankrun::testing
