// The park editor and level launch steps of the front-end loop, and the
// level launch itself through their natives: the exit actions, the level
// names, the network lobby after every launch, the park test play, the demo's
// characters, the players and gap tables, the replay's level, the shell
// music, the equipment bytes and the texture-set entries.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/front_loop_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

// Runs the front-end loop, or the launch routine on its own, and checks which screen, mode, level
// and tables they leave in guest memory. The loop keeps going until the quit byte is set, so tests
// steer it from the during hook, which sees engine calls as they happen: the cursor load is the
// moment to plant a screen, and the game launch the moment to plant an exit and ask for the quit.
// The quit byte must be cleared before the loop is run again.
constexpr std::uint32_t kLaunchLevel = 0x4544A0, kStartMusic = 0x454710, kSyncSlots = 0x454760;
constexpr std::uint32_t kTextureEntry = 0x4547F0;
constexpr std::uint32_t kLevelIndex = 0x56A898, kGameMode = 0x533F38, kPlayers = 0x533F3C;
constexpr std::uint32_t kGapTable = 0x56DD58, kNameBuffer = 0x6A0548, kDemoMode = 0x561990;
constexpr std::uint32_t kVoice = 0x52CB38, kSoundLevel = 0x561C84, kSoundTarget = 0x561C94;
constexpr std::uint32_t kMusicVolume = 0x52BE48, kEffectsVolume = 0x52BE44;
// From here on the constants are mostly routine addresses, turned into log names by engine(); the
// ones above, apart from the launch, music, slot and texture routines, are data words.
constexpr std::uint32_t kSelectChecked = 0x4B18D0, kSelectSlot = 0x4B18A0, kStopVoice = 0x4AD9F0;
constexpr std::uint32_t kEditorMapsFree = 0x4327A0, kUnlocked = 0x416FB0, kSelectCharacter = 0x4B0E60;
constexpr std::uint32_t kResourceSlot = 0x4B0C60;

class LevelLaunch : public FrontLoopArena {
 protected:
  // Character 0 is one of the characters the unlock flags reselect.
  LevelLaunch() { put_u32(0x53A514, 0x100); }
};

TEST_F(LevelLaunch, TheLevelExitActionChoosesTheNextScreen) {
  struct Case {
    std::uint32_t exit, screen, relaunch;
    bool reselect;
  };
  // Exits that lead to screen 0 are also the ones that reselect a character after an unlock. Exit
  // 6 returns to the launch screen with the relaunch word set, and exit 7 goes to screen 18 and is
  // used up, so its word reads 0 afterwards.
  const std::vector<Case> cases = {{0, 0, 0, true}, {1, 2, 0, false}, {2, 1, 0, false}, {3, 0, 0, true},
                                   {4, 0, 0, true}, {5, 0, 0, true},  {6, 6, 1, false}, {7, 18, 0, false},
                                   {8, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    put_u8(kQuitRequest, 0);
    put_u32(kRelaunch, 0);
    put_u32(0x561CA4, 0);
    // The unlock answer has to be 0 before the level and 1 after it in each case, since the
    // reselection depends on a change and the previous case left it at 1.
    a.host.answers[engine(kUnlocked)] = 0;
    const std::uint32_t exit = c.exit;
    std::uint32_t screen = 0;
    {
      a.host.during = [&, exit](const SeenCall& seen) {
        // Screen 6 sends the loop straight to a launch. Forgetting the calls here keeps character
        // selections made during start-up out of the reselect check.
        if (seen.name == engine(kLoadCursors)) {
          put_u32(kScreen, 6);
          forget_calls();
        }
        // The exit is written while the game call is under way, as if the level had just ended
        // with it. The quit byte set beside it lets the loop act on this one exit and then return.
        if (seen.name == engine(kLaunchGame)) {
          put_u32(kLevelExit, exit);
          put_u8(kQuitRequest, 1);
          a.host.answers[engine(kUnlocked)] = 1;  // an unlock changed during the level
        }
      };
      call(kFrontEndMain);
      screen = u32(kScreen);
    }
    EXPECT_EQ(screen, c.screen);
    EXPECT_EQ(u32(kRelaunch), c.relaunch);
    EXPECT_EQ(u32(0x561CA4), c.exit == 2 ? 1u : 0u);
    EXPECT_EQ(u32(kLevelExit), c.exit == 7 ? 0u : c.exit);
    EXPECT_EQ(!args_of(engine(kSelectCharacter)).empty(), c.reselect);
  }
}

// Levels 10 to 12 share one name, and level 13 has none here, so its buffer still holds the text
// planted before the run.
TEST_F(LevelLaunch, TheLevelNameBufferHoldsTheLevelsNameWhileItRuns) {
  put_text(0x52CBD4, "level nine");
  put_text(0x55FE10, "later level");
  put_text(0x52CC14, "first");
  struct Case {
    std::uint32_t level;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{0, "first"}, {9, "level nine"}, {10, "later level"},
                                         {11, "later level"}, {12, "later level"}, {13, "untouched"}}) {
    SCOPED_TRACE(c.level);
    put_u8(kQuitRequest, 0);
    put_text(kNameBuffer, "untouched");
    std::string during;
    a.host.during = [&](const SeenCall& seen) {
      if (seen.name == engine(kLoadCursors)) {
        put_u32(kScreen, 6);
        put_u32(kChosenLevel, c.level);
      }
      if (seen.name == engine(kLaunchGame)) {
        // The name must be read during the launch, because the loop empties the buffer afterwards,
        // even for level 13, where it wrote nothing.
        during = a.memory.cstring(kNameBuffer, 32);
        put_u8(kQuitRequest, 1);
      }
    };
    call(kFrontEndMain);
    EXPECT_EQ(during, c.name);
    EXPECT_EQ(u8(kNameBuffer), 0u);
    EXPECT_EQ(u32(kLevelIndex), c.level);
  }
}

TEST_F(LevelLaunch, NetworkLaunchesEndInTheLobbyAndAParkTestPlayRunsAsModeEight) {
  a.host.answers[engine(kModeUsesNet)] = 1;
  // These exits lead to screens 0, 2, 6 and 18 in the exit test above. In a network mode each must
  // end in screen 22 instead.
  for (std::uint32_t exit : {0u, 1u, 6u, 7u}) {
    put_u8(kQuitRequest, 0);
    a.host.during = [&, exit](const SeenCall& seen) {
      if (seen.name == engine(kLoadCursors)) {
        put_u32(kScreen, 6);
        put_u32(kShellMode, 5);
        put_u8(kNetworkByte, 1);
      }
      if (seen.name == engine(kLaunchGame)) {
        put_u32(kLevelExit, exit);
        put_u8(kQuitRequest, 1);
      }
    };
    call(kFrontEndMain);
    EXPECT_EQ(u32(kScreen), 22u) << exit;
  }
  // The network-mode query takes no words: the routine reads the shell mode itself.
  for (const auto& words : args_of(engine(kModeUsesNet))) EXPECT_TRUE(words.empty());
  // Without this check the loop before it would also pass if the query had never been called.
  EXPECT_FALSE(args_of(engine(kModeUsesNet)).empty());

  // The park editor's test play with the network byte: level 13 in mode 8,
  // then the lobby, not the editor.
  put_u8(kQuitRequest, 0);
  forget_calls();
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine(kLoadCursors)) {
      put_u32(kScreen, 5);
      put_u8(kNetworkByte, 1);
    }
    // The editor's command call is where the test play is asked for: raising the byte there makes
    // the loop launch the park instead of staying in the editor.
    if (seen.name == engine(kEditorCommand)) put_u8(kParkTest, 1);
    if (seen.name == engine(kLaunchGame)) put_u8(kQuitRequest, 1);
  };
  call(kFrontEndMain);
  EXPECT_EQ(args_of(engine(kEditorCommand)), (WordLists{{0, 0}}));
  EXPECT_EQ(args_of(engine(kLaunchGame)), (WordLists{{0}}));  // the guest value replaced 13
  EXPECT_EQ(u32(kLevelIndex), 13u);
  EXPECT_EQ(u32(kGameMode), 8u);
  EXPECT_EQ(u8(kCustomPark), 1u);
  EXPECT_EQ(u32(kScreen), 22u);
  // Without the network the test play returns to the editor.
  a.host.answers[engine(kModeUsesNet)] = 0;
  // The hook is still installed and sets the network byte again, so the difference from the run
  // before is the answer to the mode query, which is now 0.
  put_u8(kQuitRequest, 0);
  call(kFrontEndMain);
  EXPECT_EQ(u32(kScreen), 5u);
}

TEST_F(LevelLaunch, TheDemoReplaySelectsTheSavedCharactersBack) {
  put_i16(0x56B8D4, 0);
  // Both players' current slots read as 5. These are the characters that must come back once the
  // replay is over.
  a.host.answers[engine(kSelectSlot)] = 5;
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine(kLoadCursors)) forget_calls();
    if (seen.name == engine(kMainMenu)) {
      // Result 42 from the main menu starts the replay. The record's fields are signed: byte 0xFF
      // becomes character 0xFFFFFFFF and mode -1 becomes 0xFFFFFFFF.
      put_u32(kResult, 42);
      put_u8(0x56B8D6, 0xFF);
      put_u8(0x56B8D7, 3);
      put_i16(0x56B8DA, 7);
      put_i16(0x56B8DC, -1);
    }
    if (seen.name == engine(kLaunchGame)) {
      EXPECT_EQ(u8(kDemoMode), 1u);
      put_u8(kQuitRequest, 1);
    }
  };
  call(kFrontEndMain);
  // The order matters: the record's characters for players 0 and 1 are selected first, then the
  // saved slot 5 for both.
  EXPECT_EQ(args_of(engine(kSelectChecked)), (WordLists{{0xFFFFFFFF, 0}, {3, 1}, {5, 0}, {5, 1}}));
  EXPECT_EQ(u32(kLevelIndex), 7u);
  EXPECT_EQ(u32(kGameMode), 0xFFFFFFFFu);
  EXPECT_EQ(u8(kDemoMode), 0u);
}

TEST_F(LevelLaunch, PlayersAndGapTablesFollowModeAndLevel) {
  struct Mode {
    std::uint32_t mode, players;
  };
  // Modes 0, 4 and 8 play with two players, the others listed with one.
  for (const Mode& m : std::vector<Mode>{{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 2}, {10, 1}}) {
    call(kLaunchLevel, 2, m.mode);
    EXPECT_EQ(u32(kGameMode), m.mode);
    EXPECT_EQ(u32(kPlayers), m.players) << m.mode;
  }
  struct Level {
    std::uint32_t index, park, table;
    bool frees;
  };
  // Level 12 and a custom park have gap tables of their own and do not free the editor maps; the
  // park byte wins over the level index, as the last case shows with level 4. The launch argument
  // stays 2 throughout, so the table is seen to follow the index word.
  for (const Level& l : std::vector<Level>{{0, 0, 0x541990, true}, {9, 0, 0x541990, true},
                                           {12, 0, 0x546110, false}, {13, 0, 0x541990, true},
                                           {0xFFFFFFFF, 0, 0x541990, true}, {4, 1, 0x5283D0, false}}) {
    SCOPED_TRACE(l.index);
    forget_calls();
    put_u32(kLevelIndex, l.index);
    put_u8(kCustomPark, l.park);
    call(kLaunchLevel, 2, 2);
    EXPECT_EQ(u32(kGapTable), l.table);
    EXPECT_EQ(args_of(engine(kEditorMapsFree)).size(), l.frees ? 1u : 0u);
    EXPECT_EQ(args_of(engine(0x4B32F0)).size(), l.park);  // the park's region cleared
  }
}

TEST_F(LevelLaunch, ScriptedLaunchStoresTheLevelsExitAndAReplayTakesItsOwnLevel) {
  replay();
  // In scripted replay the launch call returns the listed value, and that return value is what
  // lands in the level exit word.
  script(engine(kLaunchGame), {6});
  call(kLaunchLevel, 4, 2);
  EXPECT_EQ(u32(kLevelExit), 6u);
  EXPECT_EQ(args_of(engine(kLaunchGame)), (WordLists{{4}}));
  EXPECT_EQ(u32(0x56A880), 1u);
  EXPECT_EQ(u32(0x5361D0), 0xFFFFFFFFu);

  // A replay plays with the level and mode of its record.
  forget_calls();
  // With this word nonzero the launch ignores its own arguments 4 and 2 and takes the record's
  // level -1, widened to 0xFFFFFFFF, and mode 3.
  put_i16(0x56B8D4, 1);
  put_i16(0x56B8DA, -1);
  put_i16(0x56B8DC, 3);
  call(kLaunchLevel, 4, 2);
  EXPECT_EQ(args_of(engine(kLaunchGame)), (WordLists{{0xFFFFFFFF}}));
  EXPECT_EQ(u32(kGameMode), 3u);
}

TEST_F(LevelLaunch, AReplayOrCompetitionRunSetsTheCompetitionUpOnItsObject) {
  // The first launch runs without the replay byte and logs no set-up, so the single entry after
  // the second launch can only come from that one.
  call(kLaunchLevel, 4, 2);
  EXPECT_TRUE(args_of(engine(0x4195E0)).empty());
  put_u8(0x560080, 1);  // a replay runs
  call(kLaunchLevel, 4, 2);
  EXPECT_EQ(args_of(engine(0x4195E0)), (WordLists{{0x55FE28}}));
}

TEST_F(LevelLaunch, TheShellMusicRestartsAtItsLevel) {
  // A voice is stopped before the music starts again; none is not.
  for (std::uint32_t voice : {0xFFFFFFFFu, 9u}) {
    forget_calls();
    put_u32(kVoice, voice);
    a.host.answers["sfx"] = 21;
    call(kLaunchLevel, 0, 2);
    EXPECT_EQ(args_of(engine(kStopVoice)), voice == 9 ? WordLists{{9}} : WordLists{});
    EXPECT_EQ(u32(kVoice), 21u);
    EXPECT_EQ(u32(kSoundLevel), 0u);
    EXPECT_EQ(u32(kSoundTarget), 0x3FFFu);
    EXPECT_EQ(args_of("sfx").back(), (std::vector<std::uint32_t>{157, 0, 0}));
  }
  struct Case {
    std::uint32_t volume, level, passed;
  };
  // The passed volume is volume x level / 255, cut towards zero, then shifted right by one with
  // its sign. 128 x 16383 / 255 gives 8223, halved to 4111. -254 / 255 gives 0, while 255 x -3 /
  // 255 gives -3, which the shift rounds down to -2. Dividing once by 510 would give -1 there.
  for (const Case& c : std::vector<Case>{{255, 0x3FFF, 8191}, {128, 0x3FFF, 4111}, {1, 0xFFFFFF02, 0},
                                         {255, 0xFFFFFFFD, 0xFFFFFFFE}}) {
    put_u32(kMusicVolume, c.volume);
    put_u32(kSoundLevel, c.level);
    // The effects volume is raised to 0x3FFF only around the sound call and put back afterwards;
    // 77 is planted to show both halves.
    put_u32(kEffectsVolume, 77);
    a.host.during = [&](const SeenCall& seen) {
      if (seen.name == "sfx") {
        EXPECT_EQ(u32(kEffectsVolume), 0x3FFFu);
      }
    };
    call(kStartMusic);
    a.host.during = nullptr;
    EXPECT_EQ(args_of("sfx").back(), (std::vector<std::uint32_t>{157, c.passed, 0})) << c.level;
    EXPECT_EQ(u32(kEffectsVolume), 77u);
  }
}

TEST_F(LevelLaunch, TheEquipmentBytesFollowTheSkatersSlot) {
  // Slot tables of kinds A, B and C at 0x55FAFA, 0x55FB0E and 0x55FB22.
  for (std::uint32_t s = 0; s < 20; ++s) {
    put_u8(0x55FAFA + s, 0x10 + s);
    put_u8(0x55FB0E + s, 0x40 + s);
    put_u8(0x55FB22 + s, 0x70 + s);
  }
  // Player 0 keeps slot 4; player 1 changes from 4 to 6.
  put_u8(0x55FAF8, 4);
  put_u8(0x55FAF9, 4);
  // Player 0's current bytes differ from the table's bytes for slot 4 (0x14, 0x44, 0x74), so a
  // needless reload from the tables would show in the checks.
  put_u8(0x55FB36, 1);
  put_u8(0x55FB38, 2);
  put_u8(0x55FB3A, 3);
  int player = 0;
  a.host.during = [&](const SeenCall& seen) {
    // Only the low byte of the answer counts as the slot: 0x104 is still slot 4 for player 0. The
    // counter relies on player 0 being asked first, which the argument check below confirms.
    if (seen.name == engine(kResourceSlot)) a.host.answers[seen.name] = player++ == 0 ? 0x104 : 6;
  };
  call(kSyncSlots);
  EXPECT_EQ(args_of(engine(kResourceSlot)), (WordLists{{0x56C580, 0}, {0x56C580, 1}}));
  // Unchanged: the current bytes are saved.
  EXPECT_EQ(u8(0x55FAF8), 4u);
  EXPECT_EQ(u8(0x56A2DC), 1u);
  EXPECT_EQ(u8(0x56A688), 2u);
  EXPECT_EQ(u8(0x56A2E0), 3u);
  // Changed: the slot's table bytes become current and saved.
  EXPECT_EQ(u8(0x55FAF9), 6u);
  // Slot 6 picks the seventh byte of each table: 0x10 + 6, 0x40 + 6 and 0x70 + 6.
  EXPECT_EQ(u8(0x55FB37), 0x16u);
  EXPECT_EQ(u8(0x56A2DD), 0x16u);
  EXPECT_EQ(u8(0x55FB39), 0x46u);
  EXPECT_EQ(u8(0x56A689), 0x46u);
  EXPECT_EQ(u8(0x55FB3B), 0x76u);
  EXPECT_EQ(u8(0x56A2E1), 0x76u);
}

TEST_F(LevelLaunch, TextureSetEntriesOfPlainAndFlaggedCharacters) {
  // The flags lie 280 bytes into a character's 368-byte record, which starts at 0x53A3FC.
  constexpr std::uint32_t kFlags = 0x53A514;
  put_u8(kFlags + 368 * 5, 0x02);
  struct Case {
    std::uint32_t slot, entry, address;
    std::vector<std::uint32_t> asserted;
  };
  // An entry is 32 bytes, so entry 7 of slot 3 is 3 x 368 + 7 x 32 past the base. For the flagged
  // slot 5, entry 7 still comes from its own record, while entry 12 comes from the shared table at
  // 0x53BF78. An entry or slot out of range is asserted, but the address is computed and returned
  // all the same.
  const std::vector<Case> cases = {
      {3, 7, 0x53A3FC + 1104 + 224, {}},
      {3, 8, 0x53A3FC + 1104 + 256, {0x52CF10}},
      {5, 12, 0x53BF78 + 384, {}},
      {5, 7, 0x53A3FC + 368 * 5 + 224, {}},
      {5, 20, 0x53BF78 + 640, {0x52CF10}},
      {20, 0, 0x53A3FC + 368 * 20, {0x52CF24}},
  };
  for (const Case& c : cases) {
    forget_calls();
    EXPECT_EQ(call(kTextureEntry, c.slot, c.entry), c.address) << c.slot << "," << c.entry;
    EXPECT_EQ(assertions(), c.asserted);
  }
}

}  // namespace
}  // namespace plankrun::testing
