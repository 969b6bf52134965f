// The census table: level runs, skater and look runs, trick runs and menu
// tours, built row by row in their fixed order.

#include <cstdio>

#include "launcher/texture/setup/census.h"

namespace bowlside2::upscale_setup {
namespace {

// Builds the rows once, on the first call of census(), and hands out the same list from then on.
// Level rows come from level_run and menu rows from menu_run; pad scripts and key events are
// computed as text from loops of fixed timings, or written out by hand. Row order and row text
// both feed census_hash, so moving, renaming or retiming a run changes the hash. Names must stay
// unique, since each one names a run's folder.
constexpr int kLevels = 13;
constexpr int kTrickFrames = 2400;

// One key event "poll:code:held" with the code in lower-case hexadecimal.
struct Events {
  std::string text;
  // Appends in call order without sorting, so callers add events by ascending poll. add(530,
  // kRight) yields "530:cd:5"; the comma goes in front of every event but the first.
  void add(int poll, int code, int held = 5) {
    char event[32];
    std::snprintf(event, sizeof event, "%d:%x:%d", poll, code, held);
    if (!text.empty()) text += ',';
    text += event;
  }
};

enum Key : int {
  kEscape = 0x01,
  kEnter = 0x1c,
  kRight = 0xcd,
  kDown = 0xd0,
};

// Frames stay at the default 600 and unlock stays unset; the trick runs overwrite frames and add
// actions afterwards. A skater or look left at -1 gets no line in the scenario file.
CensusRun level_run(std::string name, bool psx, int level, int skater = -1, int look = -1) {
  CensusRun run;
  run.name = std::move(name);
  run.psx = psx;
  run.level = level;
  run.skater = skater;
  run.look = look;
  return run;
}

// Level stays at -1, which is what marks the row as a menu run for census_deliveries and
// census_environment. An unset unlock falls back to census_unlock().
CensusRun menu_run(std::string name, bool psx, int deliveries, std::string key_events,
                   std::optional<std::string> unlock = std::nullopt) {
  CensusRun run;
  run.name = std::move(name);
  run.psx = psx;
  run.deliveries = deliveries;
  run.key_events = std::move(key_events);
  run.unlock = std::move(unlock);
  return run;
}

// 120 pad actions in ascending order of first frame: the held button, 51
// jumps each followed by a trick, and 17 grabs between them.
std::string trick_script() {
  struct Line {
    int mask, first, count;
  };
  // Starting the list with the held button keeps the output ascending, as its frame 20 comes
  // before the first jump at 60. It is held through frame 2379, within the 2400 frames of a trick
  // run.
  std::vector<Line> lines{{0x1000, 20, 2360}};
  constexpr int kMasks[] = {0x8080, 0x2020, 0x1080, 0x4020, 0x9080, 0x6020, 0x80,
                            0x8020, 0x2080, 0x1020, 0x4080, 0x9020, 0x6080, 0x20};
  std::vector<Line> tricks;
  for (int k = 0; k <= 50; ++k) {
    const int first = 60 + 45 * k;
    const int mask = kMasks[k % 14];
    tricks.push_back({0x40, first, 8});
    // The trick starts 12 frames after its jump, when the 8-frame jump press is over. Masks with
    // low byte 0x80 are held for 6 frames, the 0x20 ones for 14: k = 0 gives 0x8080 at 72 for 6, k
    // = 1 gives 0x2020 at 117 for 14.
    tricks.push_back({mask, first + 12, (mask & 0xff) == 0x80 ? 6 : 14});
  }
  std::vector<Line> grabs;
  // Grabs fall 30 frames after every third jump, in the gap before the next one: the jump at 150
  // has its trick at 162, the grab covers 180 to 189, and the next jump is at 195. Changing either
  // spacing can make presses overlap.
  for (int k = 0; k <= 16; ++k) grabs.push_back({0x10, 180 + 135 * k, 10});
  // Merge the two ascending lists; no first frame appears in both.
  std::size_t t = 0, g = 0;
  while (t < tricks.size() || g < grabs.size()) {
    // Testing g first keeps grabs[g] in range once the grabs run out; the else branch is reached
    // only while a grab is left.
    if (g == grabs.size() || (t < tricks.size() && tricks[t].first < grabs[g].first)) {
      lines.push_back(tricks[t++]);
    } else {
      lines.push_back(grabs[g++]);
    }
  }
  std::string text;
  for (const Line& line : lines) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "0x%x %d %d", line.mask, line.first, line.count);
    if (!text.empty()) text += '\n';
    text += buffer;
  }
  return text;
}

// Presses Right r times, then repeats one round of keys eight times. Everything after those
// presses shifts by 40 polls per r, so the Enter always comes 440 polls after the last of them. A
// round ends at b + 1200, 400 polls before the next begins; for r = 0 the last event is at 14050,
// for r = 15 at 14650.
std::string shop_tour(int r) {
  Events e;
  e.add(530, kRight);
  e.add(700, kEnter);
  for (int i = 0; i < r; ++i) e.add(850 + 40 * i, kRight);
  e.add(1250 + 40 * r, kEnter);
  for (int k = 0; k <= 7; ++k) {
    const int b = 1650 + 1600 * k + 40 * r;
    e.add(b, kDown);
    e.add(b + 80, kDown);
    e.add(b + 160, kDown);
    e.add(b + 400, kEnter);
    e.add(b + 900, kRight);
    e.add(b + 1200, kEnter);
  }
  return e.text;
}

void add_menu_runs(std::vector<CensusRun>& rows) {
  Events quarvo;
  for (int i = 0; i <= 6; ++i) quarvo.add(500 + 100 * i, kEnter);
  rows.push_back(menu_run("menu-career-quarvo", false, 6000, quarvo.text));
  rows.push_back(menu_run("menu-career-end-run", false, 7000,
                          "500:1c:5,600:1c:5,700:1c:5,800:1c:5,900:1c:5,1000:1c:5,1100:1c:5,2000:1:5,2100:d0:5,"
                          "2150:d0:5,2200:d0:5,2300:1c:5,2450:1c:5,2600:1c:5,2750:1c:5"));
  rows.push_back(menu_run("menu-options", false, 2400, "500:cb:5,560:1c:5,900:1:5"));
  // Held in one string so that the PC and PSX runs replay the same tour and differ only in the
  // texture set.
  const std::string saved_data =
      "530:cd:5,560:cd:5,590:cd:5,620:cd:5,650:cd:5,680:cd:5,760:1c:5,1000:d0:5,1060:d0:5,1120:d0:5,1180:d0:5,"
      "1260:1c:5,1500:d0:5,1620:1c:5,1900:1c:5,2200:1c:5,2500:1:5,2700:1:5";
  rows.push_back(menu_run("menu-saved-data", false, 6800, saved_data));
  rows.push_back(menu_run("menu-saved-data-psx", true, 6800, saved_data));
  const std::string park_editor =
      "530:cd:5,560:cd:5,590:cd:5,620:cd:5,650:cd:5,710:1c:5,900:1c:5,1400:cd:12,1450:d0:12,1500:1c:5,1560:3d:5,"
      "1600:3d:5,1640:1c:5,1700:4e:5,1760:3b:5,1800:3e:5,1850:1c:5,1950:cd:20,2000:1c:5,2100:1:5,2200:d0:5,"
      "2260:d0:5,2320:d0:5,2380:d0:5,2460:1c:5,2800:1c:5,3100:1c:5,3400:1c:5,3700:1:5,3800:d0:5,3880:1c:5,"
      "4500:1c:5,4900:c8:60,5100:39:5,5300:c8:80,5600:cb:40,5900:c8:60";
  rows.push_back(menu_run("menu-park-editor", false, 12000, park_editor));
  rows.push_back(menu_run("menu-park-editor-psx", true, 12000, park_editor));

  Events levels;
  for (int poll : {500, 800, 1100, 1400, 1700}) levels.add(poll, kEnter);
  for (int k = 0; k <= 9; ++k) {
    levels.add(2200 + 1000 * k, kEscape);
    levels.add(2500 + 1000 * k, kRight);
    // The last round stops after its Right at poll 11500, so there are ten Escapes but nine
    // Enters.
    if (k < 9) levels.add(2700 + 1000 * k, kEnter);
  }
  rows.push_back(menu_run("menu-career-levels", false, 24400, levels.text));
  rows.push_back(menu_run("menu-career-levels-psx", true, 24400, levels.text));

  Events single;
  single.add(530, kRight);
  for (int poll : {700, 1000, 1300, 1600, 1900}) single.add(poll, kEnter);
  // These twelve presses start 4500 polls after the previous Enter and end at 8050.
  for (int i = 0; i <= 11; ++i) single.add(6400 + 150 * i, kEnter);
  rows.push_back(menu_run("menu-single-session", false, 16800, single.text));

  rows.push_back(menu_run("menu-free-skate", false, 9600,
                          "530:cd:5,560:cd:5,700:1c:5,1000:1c:5,1300:1c:5,1600:1c:5,3000:1:5,3300:d0:5,3420:d0:5,"
                          "3540:d0:5,3660:d0:5,3780:d0:5,3900:d0:5,4200:1:5"));

  Events two_player;
  for (int poll : {530, 560, 590}) two_player.add(poll, kRight);
  for (int i = 0; i <= 7; ++i) two_player.add(800 + 250 * i, kEnter);
  rows.push_back(menu_run("menu-two-player", false, 10000, two_player.text));

  Events create;
  for (int poll : {530, 560, 590, 620}) create.add(poll, kRight);
  create.add(710, kEnter);
  create.add(900, kEnter);
  for (int i = 0; i <= 5; ++i) create.add(1300 + 40 * i, kDown);
  create.add(1600, kEnter);
  for (int j = 0; j <= 9; ++j) {
    // Each of the ten rows gets eight Rights over 280 polls, then a Down 70 polls later. Row 0
    // runs from 1900 to 2180 with its Down at 2250, and row 1 starts at 2300. The final Down at
    // 5850 precedes the Escapes from 5950.
    for (int i = 0; i <= 7; ++i) create.add(1900 + 400 * j + 40 * i, kRight);
    create.add(2250 + 400 * j, kDown);
  }
  for (int poll : {5950, 6070, 6190}) create.add(poll, kEscape);
  rows.push_back(menu_run("menu-create-skater", false, 12800, create.text));

  for (bool psx : {false, true}) {
    for (int r = 0; r <= 15; ++r) {
      rows.push_back(menu_run(std::string(psx ? "menu-shop-psx-r" : "menu-shop-pc-r") + std::to_string(r), psx,
                              29700 + 80 * r, shop_tour(r), "levels,skaters,decks"));
    }
  }
}

std::vector<CensusRun> build_table() {
  std::vector<CensusRun> rows;
  for (bool psx : {false, true}) {
    for (int level = 0; level < kLevels; ++level) {
      rows.push_back(level_run(std::string(psx ? "psx-L" : "pc-L") + std::to_string(level), psx, level));
    }
  }

  // Skater 0 is absent because it has its own rows before each loop; 13 to 16 get no row at all.
  const std::vector<int> pc_skaters{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19};
  rows.push_back(level_run("look-pc-s0-k1", false, 12, 0, 1));
  rows.push_back(level_run("look-pc-s0-k2", false, 12, 0, 2));
  for (int s : pc_skaters) {
    const std::string n = std::to_string(s);
    rows.push_back(level_run("skater-pc-s" + n + "-L0", false, 0, s, 0));
    rows.push_back(level_run("skater-pc-s" + n + "-L2", false, 2, s, 0));
    rows.push_back(level_run("look-pc-s" + n + "-k1", false, 12, s, 1));
  }
  // The loop has already given skater 19 its look 1 row, so only looks 2 and 3 are added here.
  rows.push_back(level_run("look-pc-s19-k2", false, 12, 19, 2));
  rows.push_back(level_run("look-pc-s19-k3", false, 12, 19, 3));

  rows.push_back(level_run("look-psx-s0-k1", true, 12, 0, 1));
  rows.push_back(level_run("look-psx-s0-k2", true, 12, 0, 2));
  for (int s : pc_skaters) {
    // Skater 19 gets looks 0 to 3 from the loop further down; without this skip its k0 and k1 rows
    // would appear twice under the same names.
    if (s == 19) continue;
    const std::string n = std::to_string(s);
    rows.push_back(level_run("look-psx-s" + n + "-k0", true, 12, s, 0));
    rows.push_back(level_run("look-psx-s" + n + "-k1", true, 12, s, 1));
  }
  for (int look = 0; look <= 3; ++look) {
    rows.push_back(level_run("look-psx-s19-k" + std::to_string(look), true, 12, 19, look));
  }

  const std::string tricks = trick_script();
  for (int level = 0; level < kLevels; ++level) {
    CensusRun run = level_run("tricks-pc-L" + std::to_string(level), false, level);
    // The script's last press ends before frame 2380, so the default 600 frames would cut most of
    // it off. Being over 1200, this count also adds the mapping size to the environment.
    run.frames = kTrickFrames;
    run.actions = tricks;
    rows.push_back(std::move(run));
  }
  CensusRun psx_tricks = level_run("tricks-psx-L12", true, 12);
  psx_tricks.frames = kTrickFrames;
  psx_tricks.actions = tricks;
  rows.push_back(std::move(psx_tricks));

  add_menu_runs(rows);
  return rows;
}

}  // namespace

const std::vector<CensusRun>& census() {
  // Built on the first call, with initialisation that the language makes thread-safe; the returned
  // reference stays valid until the program's static objects are destroyed.
  static const std::vector<CensusRun> table = build_table();
  return table;
}

const char* census_unlock() { return "levels,skaters"; }

}  // namespace bowlside2::upscale_setup
