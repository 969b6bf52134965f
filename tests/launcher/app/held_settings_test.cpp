// A settings file that cannot be read while the launcher reads the game's
// bindings (at start, when a game folder is taken into use, after a run) is
// held like the settings: its own keys come back once it reads, with only the
// changes made meanwhile over them, also when it reads again at such a
// reading; one save reads it once. And the footer's notice of a file that
// cannot be read goes once that file's held changes are written.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "launcher/core/key_bindings.h"
#include "launcher/core/settings_file.h"
#include "launcher/tricks/trick_sets.h"
#include "tests/launcher/app/app_fixture.h"
#include "tests/launcher/app/held_files.h"

namespace bowlside2::testing {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

constexpr std::size_t kJump = 0;
constexpr std::size_t kGrind = 1;
constexpr std::size_t kPause = 8;
constexpr std::uint8_t kKeyY = 0x15;  // no action's default
constexpr std::uint8_t kKeyG = 0x22;  // no action's default

// The user's own keys, none of them the game's defaults, and a comment.
constexpr const char* kUsersFile = "; my keys\r\n[KEYBOARD]\r\nJUMP=Y\r\n[JOYPAD]\r\nPAUSE=11\r\n";

// A way a file cannot be read, for every user: made in the file's place once
// the user's file is set aside, and undone by putting it back.
struct Unreadable {
  const char* what;
  int error;
  std::string state;  // what the path holds meanwhile
};

const std::vector<Unreadable>& unreadable_ways() {
  static const std::vector<Unreadable> ways = {
      {"a folder in its place", EISDIR, "folder: inside"},
      {"a link to a file whose read fails", EIO, "link to /proc/self/mem"},
  };
  return ways;
}

void make_unreadable(const Unreadable& way, const fs::path& file) {
  if (fs::exists(file)) fs::rename(file, fs::path(file) += ".mine");
  if (way.error == EISDIR) {
    fs::create_directories(file / "inside");
  } else {
    fs::create_symlink("/proc/self/mem", file);
  }
}

void make_readable(const fs::path& file) {
  fs::remove_all(file);
  if (fs::exists(fs::path(file) += ".mine")) fs::rename(fs::path(file) += ".mine", file);
}

// How often a file is opened while this lives: the reads of it, as a write
// goes to another name and is renamed into place.
class FileOpens {
 public:
  explicit FileOpens(const fs::path& file)
      : name_(file.filename().string()), watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(watch_, 0) << std::strerror(errno);
    // The closes too: two opens in a row would be told as one.
    EXPECT_GE(::inotify_add_watch(watch_, file.parent_path().c_str(), IN_OPEN | IN_CLOSE), 0) << std::strerror(errno);
  }
  ~FileOpens() { ::close(watch_); }

  // The opens reported since the last call: the system reports each before
  // the open returns.
  int count() {
    int opens = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch_, events, sizeof events)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name_ == event->name) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens;
  }

 private:
  std::string name_;
  int watch_;
};

// Where the launcher reads the bindings while the settings file cannot be read.
struct Reading {
  const char* where;
  std::function<void(Installation&, const Unreadable&)> read;
};

TEST(HeldSettingsFile, BindingsReadWhileItCannotBeReadGiveBackTheUsersOwnKeys) {
  const std::vector<Reading> readings = {
      {"after a run of the game",
       [](Installation& install, const Unreadable& way) {
         App& app = install.app;
         app.load_game(app.layout.game());
         install.install_runner(0);
         app.start_play(-1);
         ASSERT_EQ(app.task.kind, Task::play);
         ASSERT_NO_FATAL_FAILURE(install.wait_for_worker());
         make_unreadable(way, app.layout.ini());  // while the game ran
         app.frame();
         EXPECT_EQ(app.task.kind, Task::none);
       }},
      {"when the game folder is taken into use again",
       [](Installation& install, const Unreadable& way) {
         App& app = install.app;
         app.load_game(app.layout.game());
         make_unreadable(way, app.layout.ini());
         app.load_game(app.layout.game());  // as the end of a data preparation does
       }},
      {"at start",
       [](Installation& install, const Unreadable& way) {
         App& app = install.app;
         make_unreadable(way, app.layout.ini());
         app.settings_unread = true;  // as the start leaves it
         app.load_game(app.layout.game());
       }},
  };
  // Where the file reads again: at a save, or when the bindings are read
  // again (the game folder taken into use) before the save.
  const struct {
    const char* where;
    bool at_a_reading;
  } endings[] = {{"reads again at a save", false}, {"reads again when the bindings are read", true}};
  for (const Reading& reading : readings) {
    for (const Unreadable& way : unreadable_ways()) {
      for (const auto& ending : endings) {
        SCOPED_TRACE(std::string(reading.where) + ", " + way.what + ", " + ending.where);
        InterfaceContext interface;
        Installation install;
        install.prepare_data();
        App& app = install.app;
        app.screen = 1;
        const fs::path ini = app.layout.ini();
        write_file(ini, kUsersFile);
        reading.read(install, way);
        ASSERT_TRUE(app.retail_tables) << app.tables_error;
        EXPECT_EQ(app.status, cannot_read(ini, way.error)) << "told";
        EXPECT_TRUE(app.status_error);
        EXPECT_FALSE(app.bindings_dirty());
        EXPECT_EQ(held_state(ini), way.state);

        // One binding changed meanwhile is held, the file left as it is.
        assign_key(app.bindings, kGrind, 0, kKeyG);
        EXPECT_FALSE(app.save(false));
        EXPECT_TRUE(app.bindings_dirty());
        EXPECT_EQ(held_state(ini), way.state);
        const Bindings defaults = read_bindings(IniFile{}, *app.retail_tables, nullptr);

        // Read again while it still cannot be read: the change stays, over
        // the defaults.
        app.load_game(app.layout.game());
        EXPECT_EQ(app.saved_bindings, defaults);
        EXPECT_EQ(app.bindings.keys[kGrind][0], kKeyG);
        EXPECT_EQ(app.bindings.keys[kJump], defaults.keys[kJump]);
        EXPECT_TRUE(app.bindings_dirty());
        EXPECT_EQ(held_state(ini), way.state);

        make_readable(ini);
        const std::string users_text = read_file(ini);
        if (ending.at_a_reading) {
          // Its own keys come back with the change over them, still unsaved.
          app.load_game(app.layout.game());
          const Bindings users = read_bindings(IniFile::load(ini), *app.retail_tables, nullptr);
          EXPECT_EQ(app.saved_bindings, users);
          EXPECT_EQ(app.bindings.keys[kJump][0], kKeyY);
          EXPECT_EQ(app.bindings.keys[kGrind][0], kKeyG);
          EXPECT_EQ(app.bindings.pad[kPause], 11);
          EXPECT_TRUE(app.bindings_dirty());
          EXPECT_EQ(read_file(ini), users_text);
        }
        // Once it reads, the user's keys stay and the change goes over them.
        EXPECT_TRUE(app.save(false));
        EXPECT_FALSE(app.bindings_dirty());
        EXPECT_EQ(app.status, "");
        EXPECT_EQ(read_file(ini).rfind("; my keys\r\n", 0), 0u);
        const Bindings written = read_bindings(IniFile::load(ini), *app.retail_tables, nullptr);
        EXPECT_EQ(written.keys[kJump][0], kKeyY);
        EXPECT_EQ(written.keys[kGrind][0], kKeyG);
        EXPECT_EQ(written.pad[kPause], 11);
        EXPECT_EQ(app.bindings, written);
        EXPECT_EQ(app.saved_bindings, written);
      }
    }
  }
}

// A file that could not be read is caught up from the read that is written:
// one read for one save, so a file that starts to read between two reads is
// never written from the values held meanwhile, over its own keys.
TEST(HeldSettingsFile, ASaveReadsItOnce) {
  const struct {
    const char* save;
    std::function<void(App&)> run;
  } saves[] = {
      {"a save", [](App& app) { EXPECT_TRUE(app.save(false)); }},
      {"the game folder's save", [](App& app) { app.save_settings_only(); }},
  };
  for (const auto& c : saves) {
    SCOPED_TRACE(c.save);
    Installation install;
    App& app = install.app;
    const fs::path ini = app.layout.ini();
    write_file(ini, "; mine\r\n[Window]\r\nFrameRate=120\r\n");
    app.settings_unread = true;  // as a start that could not read it leaves it
    app.settings.VSync = 1;
    app.settings.GameDir = "elsewhere";
    FileOpens opens(ini);
    c.run(app);
    EXPECT_EQ(opens.count(), 1);
    const Settings written = read_settings(IniFile::load(ini));
    EXPECT_EQ(written.FrameRate, 120);
    EXPECT_EQ(written.GameDir, "elsewhere");
    EXPECT_EQ(read_file(ini).rfind("; mine\r\n[Window]\r\n", 0), 0u);
  }
}

TEST(HeldSettingsFile, ItsNoticeGoesOnceItsHeldChangesAreWritten) {
  for (const Unreadable& way : unreadable_ways()) {
    SCOPED_TRACE(way.what);
    Installation install;
    App& app = install.app;
    const fs::path ini = app.layout.ini();
    write_file(ini, "; mine\r\n[Window]\r\nFrameRate=60\r\n");
    make_unreadable(way, ini);
    app.settings.FrameRate = 120;
    EXPECT_FALSE(app.save(false));
    EXPECT_EQ(app.status, cannot_read(ini, way.error));

    make_readable(ini);
    EXPECT_TRUE(app.save(false));
    EXPECT_EQ(read_settings(IniFile::load(ini)).FrameRate, 120);
    EXPECT_EQ(app.status, "");
    EXPECT_FALSE(app.status_error);
  }
}

TEST(HeldSettingsFile, OfTwoFilesToldTogetherOnlyTheOneThatReadsLeavesTheNotice) {
  struct Case {
    const char* first;  // the file that reads again first
    bool settings_first;
  };
  for (const Case c : {Case{"the settings file reads first", true}, Case{"the trick sets file reads first", false}}) {
    SCOPED_TRACE(c.first);
    Installation install;
    App& app = install.app;
    const fs::path ini = app.layout.ini();
    const fs::path sets = app.trick_sets_file();
    const Unreadable& way = unreadable_ways().front();
    make_unreadable(way, ini);
    make_unreadable(way, sets);
    app.settings.FrameRate = 120;
    app.trick_sets.push_back(TrickSet{"Mine", {}, {}});
    EXPECT_FALSE(app.save(false));
    EXPECT_EQ(app.status, cannot_read(ini, EISDIR) + " " + cannot_read(sets, EISDIR));

    make_readable(c.settings_first ? ini : sets);
    EXPECT_FALSE(app.save(false)) << "the other file still holds its changes";
    EXPECT_EQ(app.status, cannot_read(c.settings_first ? sets : ini, EISDIR));
    EXPECT_TRUE(app.status_error);

    make_readable(c.settings_first ? sets : ini);
    EXPECT_TRUE(app.save(false));
    EXPECT_EQ(app.status, "");
    EXPECT_FALSE(app.status_error);
    EXPECT_EQ(read_settings(IniFile::load(ini)).FrameRate, 120);
    EXPECT_EQ(read_trick_sets(IniFile::load(sets)), app.trick_sets);
  }
}

TEST(HeldSettingsFile, AMessageShownSinceItsNoticeStaysWhenItReads) {
  Installation install;
  App& app = install.app;
  const fs::path ini = app.layout.ini();
  make_unreadable(unreadable_ways().front(), ini);
  app.settings.FrameRate = 120;
  EXPECT_FALSE(app.save(false));
  EXPECT_EQ(app.status, cannot_read(ini, EISDIR));
  app.status = "Game files ready.";
  app.status_error = false;

  make_readable(ini);
  EXPECT_TRUE(app.save(false));
  EXPECT_EQ(read_settings(IniFile::load(ini)).FrameRate, 120);
  EXPECT_EQ(app.status, "Game files ready.");
  EXPECT_FALSE(app.status_error);
}

}  // namespace
}  // namespace bowlside2::testing
