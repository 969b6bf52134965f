#pragma once
// The launcher's one application record: the settings and their last-written
// copies, the game folder and its check, the key bindings, trick sets and
// presets, the background task, the key capture, the footer status and the
// page state. `main` builds it once on the main thread; every page reads and
// edits it during the frame.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/core/bindings.h"
#include "launcher/core/presets_file.h"
#include "launcher/core/retail_tables.h"
#include "launcher/core/settings.h"
#include "launcher/import/game_check.h"
#include "launcher/import/import_plan.h"
#include "launcher/main/frame_hooks.h"
#include "launcher/main/task.h"
#include "launcher/texture/setup/readiness.h"
#include "launcher/tricks/trick_catalog.h"
#include "launcher/tricks/trick_sets.h"
#include "launcher/update/release.h"
#include "launcher/update/update_check.h"
#include "launcher/update/update_install.h"
#include "shared/ini/ini_file.h"
#include "shared/layout/layout.h"
#include "shared/music/scan.h"
#include "shared/scores/record.h"
#include "shared/stats/record.h"

struct SDL_Window;
struct SDL_Texture;

namespace bowlside2 {

// The version this launcher compares with releases.
inline constexpr const char* kLauncherVersion = "v0.8.0";

// How long a failed trick catalogue load is not tried again.
inline constexpr std::uint64_t kCatalogRetryMs = 3000;

// The key and pad capture of the binding and hotkey editors.
struct KeyCapture {
  bool active = false;
  bool pad = false;             // a pad button, else a key
  std::int32_t hotkey = -1;     // the hotkey of `settings`, or -1 for a game binding
  std::int32_t action = 0;      // a binding's action and slot
  std::int32_t slot = 0;
  std::string message;          // why the last press was refused
  std::uint32_t pad_seen = 0;   // pad hotkey: every button pressed during the capture
  std::uint32_t pad_held = 0;   // pad hotkey: the buttons down now
  std::uint64_t pad_cooldown_until = 0;  // ms: pad navigation stays off until then
};

// A game folder the launcher can play from: the package is there and either
// the executable is a supported build, or there is none and the data is
// prepared.
bool game_usable(const GameCheck& check);

// The full-screen modes the Display tab offers: each width and height once
// (refresh rates and pixel densities collapse), none below 640 x 480, sorted
// by width, then height.
std::vector<std::pair<int, int>> usable_display_modes(const std::vector<std::pair<int, int>>& reported);

// The whole text `write_settings` gives for the settings in a fresh document
// with CR LF line ends.
std::string settings_text(const Settings& settings);

// The Home page's two columns for pad and arrow navigation: the rows'
// centres measured this frame, the focused control, a focus wanted next
// frame and a sideways move waiting to see whether the interface moved.
struct HomeNav {
  std::array<std::array<float, 8>, 2> rows{};  // screen y per column and row; -1 not measured
  std::int32_t focus_column = -1;
  std::int32_t focus_row = -1;
  bool focus_edge = false;  // left/right may leave the control for the other column
  std::int32_t request_column = -1;
  std::int32_t request_row = -1;
  std::int32_t move_column = -1;  // -1: no sideways move pending
  std::int32_t move_row = -1;
  std::int32_t move_frame = 0;
  float move_y = 0.0f;
};

// The controller buttons this frame, read from SDL's controller state: bits
// 0..14 the gamepad button numbers, 15 and 16 the left and right triggers,
// 17..20 the left stick up, down, left, right.
struct PadButtons {
  std::uint32_t held = 0;
  std::uint32_t pressed = 0;   // went down this frame
  std::uint32_t repeated = 0;  // went down, or held long enough to repeat this frame
  std::array<double, 21> down_since{};  // interface time the button went down
  std::uint32_t (*source)() = nullptr;  // null: every open controller's state
};

class App {
 public:
  App() = default;
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  // Sets the task's cancel flags and waits for its worker.
  ~App();

  // Window and interface.
  SDL_Window* window = nullptr;
  bool quit = false;
  std::string page;         // the "--page" request
  std::string page_detail;  // a second text of the page request
  bool play_on_start = false;
  float ui_scale = 1.0f;
  float base_scale = 1.0f;
  float font_size = 18.0f;
  bool console = false;
  bool console_keeps_window = false;
  SDL_Texture* logo = nullptr;
  bool updates_allowed = true;
  std::string version = kLauncherVersion;
  bool update_now = false;
  std::int32_t section = 0;  // 0 home, 1 settings, 2 high scores, 3 stats, 4 trick editor
  bool scaled = false;
  bool pad_active = false;
  bool cursor_hidden = false;
  std::int32_t pad_type = 1;  // SDL3's gamepad type of the last pad used
  std::int32_t last_mode = -1;
  bool focus_reset = false;
  std::int32_t settings_tab = 0;  // the settings tab shown
  std::int32_t settings_tab_requested = -1;
  std::string controls_tab_request;  // the Controls tab's sub-tab to open
  bool quit_prompt = false;
  bool quit_popup_opening = false;  // the quit popup's first frame: the press that opened it is ignored
  HomeNav home_nav;
  std::int32_t initials_cursor = -1;  // the initials letter being edited; -1 none
  std::int32_t initials_cursor_frame = -1;  // the frame on which `initials_cursor` last changed
  std::uint64_t back_hold_start_ms = 0;  // a held View button
  bool back_hold_used = false;
  PadButtons pad;
  std::int32_t picker_kind = 0;  // the in-window path field's dialog kind; 0 closed
  std::string picker_text;
  bool picker_focus = false;     // the path field takes the keyboard focus on its first frame
  std::int32_t board_tab = 0;    // High Scores: the board, the speed-run kind, the level filter (-1 all)
  std::int32_t speed_kind = 0;
  std::int32_t board_level = -1;
  bool scores_loaded = false;
  bool reset_prompt = false;     // the System tab's reset-to-defaults confirmation is asked for
  std::int32_t trick_page = 0;   // the trick editor's page to select once (-1 none) and message
  std::string trick_message;
  std::array<char, 48> rename_text{};  // the trick editor's rename dialog: the name typed and why it was refused
  std::string rename_error;
  std::array<char, 64> trick_search{};  // the open trick picker's search text
  bool speed_run_choice_open = false;
  bool last_card_visible = false;
  std::vector<plankrun::scores::Record> last_run_records;
  std::vector<plankrun::scores::Record> last_run_new_bests;
  std::string last_run_played;
  float label_width = 0.0f;  // 0: 250 x scale
  float field_width = 0.0f;  // 0: 330 x scale
  bool new_best_badge = false;
  std::int32_t badge_tab = 0;
  bool badge_cash = false;
  std::array<float, 4> header_rect{};
  bool light_theme = false;
  std::uint64_t theme_polled_ms = 0;  // 0: never asked
  bool theme_poll_light = false;

  // Installation and settings.
  plankrun::layout::Layout layout;
  IniFile ini;
  Settings settings;
  Settings saved_settings;
  update::ReleaseService release_service = update::built_in_service();
  std::string texture_pack_override;  // a PN_TEXTURE_PACK the launcher was started with
  // Files that exist but could not be read, each with the reason last told:
  // they are never written over, and the changes meant for them stay unsaved.
  std::map<std::filesystem::path, std::string> unreadable_files;
  // The parts of the footer's notice, each file's own text in the order
  // told, and the notice they make together.
  std::vector<std::pair<std::filesystem::path, std::string>> unreadable_parts;
  std::string unreadable_notice;  // the footer text that told them

  // Game folder and bindings.
  std::int32_t screen = 0;  // 0 find-your-game screen, 1 main screen
  std::filesystem::path game_dir;
  GameCheck game_check;
  std::optional<RetailTables> retail_tables;
  std::string tables_error;
  Bindings bindings;
  Bindings saved_bindings;
  std::vector<std::string> binding_problems;

  // Lists and editors.
  std::vector<std::pair<int, int>> display_modes;
  bool custom_resolution = false;
  std::vector<TrickSet> trick_sets;
  std::vector<TrickSet> saved_trick_sets;
  std::vector<CustomPreset> presets;
  // The trick sets or presets file could not be read at start: the lists
  // hold only this run's own entries until the file reads again.
  bool trick_sets_unread = false;
  bool presets_unread = false;
  // The same for the settings file, at start or when the bindings are read
  // again: the settings and bindings are those held then (the defaults at
  // start) until it reads again, when the file's own come back and only the
  // changes made meanwhile go over them.
  bool settings_unread = false;
  std::string preset_name;    // the presets bar's save modal: the name typed, its refusal
  std::string preset_error;
  std::string preset_delete;  // the preset the delete modal asks about
  std::optional<TrickCatalog> catalog;
  std::string catalog_error;
  std::uint64_t catalog_attempt_ms = 0;  // 0: build at the next chance
  std::uint64_t (*interface_clock_ms)() = nullptr;  // the interface clock; null: the SDL adapter's
  std::int32_t editor_skater = -1;  // the trick editor's "Start from" skater
  std::optional<ImportPlan> import_plan;
  std::string import_destination;
  std::string setup_status;
  bool setup_status_error = false;

  // Task, capture, messages and records.
  Task task;
  KeyCapture capture;
  std::string status;
  bool status_error = false;
  std::string last_session;
  std::string last_shuffle;
  std::vector<plankrun::scores::Record> scores;
  std::vector<plankrun::stats::Visit> visits;
  bool scores_missing = false;
  std::int32_t scores_skipped = 0;
  bool stats_missing = false;
  std::int32_t stats_skipped = 0;
  std::int32_t selected_row = -1;
  std::uint64_t scores_before_play = ~std::uint64_t{0};  // records in the scores file when Play started
  bool upscale_dialog = false;
  std::int32_t upscale_scale = 4;
  upscale_setup::SetupState upscale_readiness;
  bool upscale_readiness_valid = false;
  // The crash card of the last Play session and its report.
  bool crash_visible = false;
  std::string crash_outcome;
  std::string crash_reason;
  std::string report_status;
  bool report_status_error = false;
  std::array<char, 2048> crash_note{};  // UTF-8, NUL-terminated
  std::string note_status;              // why the note was left out of the zip; empty when it was saved
  std::filesystem::path crash_run_dir;  // empty when the sessions line named none
  std::filesystem::path report_zip;
  std::shared_ptr<UpdateCheck> update_check;
  std::shared_ptr<UpdateInstall> update_install;
  bool update_failed = false;
  std::string update_error;
  std::vector<plankrun::music::Folder> music_folders;
  bool music_scanned = false;

  // What the screens of the frame draw and the reactions to a game's end.
  FrameHooks hooks;

  // Takes a game folder into use: its check (hashed), its key tables and the
  // bindings read from the settings file; drops the trick catalogue.
  void load_game(const std::filesystem::path& folder);

  // Writes what changed (everything with `force`); false when a write failed
  // or the bindings were held back by conflicts.
  bool save(bool force);
  bool settings_dirty() const;
  bool bindings_dirty() const;    // only while the key tables are loaded
  bool trick_sets_dirty() const;
  bool anything_unsaved() const;  // any of the three
  bool save_config();
  // Stores the current game folder choice and nothing else.
  void save_settings_only();
  // The file as it is now, for a change to be written into it; nothing when
  // it exists but cannot be read, which the footer then says once (the
  // file and the system's reason). Once it reads again, its part of that
  // notice leaves the footer.
  std::optional<IniFile> read_for_writing(const std::filesystem::path& file);
  // Reads the settings file to write it. With `settings_unread`, a file that
  // reads is first caught up from that same read: its settings and bindings
  // become the saved ones, with the changes made meanwhile laid over them.
  std::optional<IniFile> read_settings_caught_up();
  // Reads the game's bindings from the settings file as it is now (when a
  // game folder is taken into use and after each run of the game). A file
  // that cannot be read is held as at start: told once, never written, its
  // bindings the defaults meanwhile with the unsaved changes kept over them,
  // until it reads again and its own come back under those changes.
  void read_bindings_file();
  // "" for the default game folder, else the folder as UTF-8.
  std::string stored_game_dir(const std::filesystem::path& folder) const;

  std::filesystem::path trick_sets_file() const;
  std::filesystem::path presets_file() const;
  std::filesystem::path plankrun_exe() const;
  std::filesystem::path music_root() const;

  void refresh_display_modes();
  const upscale_setup::SetupState& upscale_state();

  void start_update_check();
  void start_update_install();
  void apply_update();

  // Milliseconds of the interface clock.
  std::uint64_t now_ms() const;

  // The game's trick catalogue; tried again at most every kCatalogRetryMs.
  const TrickCatalog* tricks_catalog();

  // Background tasks.
  bool begin_task(Task::Kind kind);
  void prepare_import(const std::filesystem::path& source);
  void start_prepare(bool force);
  void start_import();
  void start_upscale();
  void start_play(std::int32_t mode);
  // Worker: runs the runner's data preparation for the game folder.
  static bool run_prepare(Task& task, const std::filesystem::path& runner, const std::filesystem::path& root,
                          const std::filesystem::path& game, bool force);
  // Sets the import and upscale cancel flags and waits for the worker.
  void stop_task();

  // Interface services.
  void set_console(bool on, bool remember);
  void rescale();
  void tooltip(const char* text) const;
  bool button(const char* label, const char* tip, float width = 0.0f) const;

  // One frame of the interface, between the start of an ImGui frame and its rendering.
  void frame();

  // The screens (launcher/screens), which `install_screens` puts into `hooks`.
  void main_screen();
  void game_files_page();
  void footer_bar();
  void home_page();
  void home_nav_fallback();
  void open_trick_editor();
  // Splits a sessions line at every " | ".
  static std::vector<std::string> session_fields(const std::string& line);
  // Raises the crash card for a crash or hang session line, else lowers it.
  void note_crash(const std::string& line);
  // Writes the note and the report zip; true when the zip was written.
  bool make_report(bool reveal);
  void clear_crash();

 private:
  void frame_theme();
  void frame_dialog_result();
  void frame_task_end();
  void frame_auto_save();
  void take_game_folder(const std::filesystem::path& folder);
  // The settings file read at last: its settings and bindings become the
  // saved ones, the changes made meanwhile laid over them.
  void take_settings_file(const IniFile& file);
  // `file`'s bindings become the saved ones, the bindings not yet saved
  // laid over them.
  void rebase_bindings(const IniFile& file);
  // Joins `unreadable_parts` into `unreadable_notice`, and shows it in the
  // footer with `shown`.
  void join_unreadable_parts(bool shown);
  void start_worker(std::function<void()> body);
};

}  // namespace bowlside2
