// The application record's persistence: taking a game folder into use, the
// unsaved-change tests, saving with the bindings gate, the install paths,
// the display modes, the readiness cache, the trick catalogue and the
// self-update starters.

#include <algorithm>
#include <system_error>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/settings_file.h"
#include "launcher/main/app.h"
#include "launcher/main/named_lists.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/texture/setup/class_table.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

// A package is needed in either case. With an executable its build decides, even if the data is
// unpacked; without one, the unpacked data is enough.
bool game_usable(const GameCheck& check) {
  if (check.package.empty()) return false;
  if (!check.exe.empty()) return build_supported(check.build);
  return check.unpacked;
}

// Writes the settings into an empty document. settings_dirty compares two such texts, so only
// differences that would reach the file count as changes.
std::string settings_text(const Settings& settings) {
  IniFile document;
  document.newline = "\r\n";
  write_settings(document, settings);
  return document.text();
}

App::~App() { stop_task(); }

// Only imports and upscaling have a cancel flag here. For a Prepare or a running game the join
// waits until the worker ends by itself. It must come before the members are destroyed, because
// the workers hold a pointer to task.
void App::stop_task() {
  task.import_progress.cancel = true;
  task.upscale_progress.cancel = true;
  if (task.thread.joinable()) task.thread.join();
}

// Everything derived from the old folder is replaced. Clearing catalog_attempt_ms lets
// tricks_catalog try the new folder at once. The tables must be loaded before the bindings, which
// can't be read without them.
void App::load_game(const std::filesystem::path& folder) {
  game_dir = folder;
  catalog.reset();
  catalog_attempt_ms = 0;
  game_check = check_game_folder(folder, layout.unpacked(), true);
  tables_error.clear();
  retail_tables = load_retail_tables(folder, layout.static_image(), tables_error);
  read_bindings_file();
}

bool App::settings_dirty() const { return settings_text(settings) != settings_text(saved_settings); }

// Without tables there is nothing to save. The test also guards save(), which uses *retail_tables
// only after this has returned true.
bool App::bindings_dirty() const { return retail_tables && bindings != saved_bindings; }

bool App::trick_sets_dirty() const { return trick_sets != saved_trick_sets; }

bool App::anything_unsaved() const { return settings_dirty() || bindings_dirty() || trick_sets_dirty(); }

namespace {

constexpr const char* kBindingsHeldBack = "Bindings not saved until the conflicts are fixed.";

// Gives `document` every key that `after` holds with another value than
// `before` does: the changes between two writes of the same settings.
void lay_changed_keys(IniFile& document, const IniFile& before, const IniFile& after) {
  // If before has A=1 and B=2, after has A=1 and B=3, and the document has A=5 and B=2, the
  // document ends with A=5 and B=3. A key missing from before counts as changed; one missing from
  // after is left as it is.
  for (const IniFile::Line& line : after.lines) {
    if (line.key.empty()) continue;
    const std::optional<std::string> value = after.get(line.section, line.key);
    if (value && value != before.get(line.section, line.key)) document.set(line.section, line.key, *value);
  }
}

}  // namespace

// Returns the file as read, without the held changes. They are in settings and bindings
// afterwards, and the caller writes them.
std::optional<IniFile> App::read_settings_caught_up() {
  std::optional<IniFile> file = read_for_writing(layout.ini());
  if (file && settings_unread) take_settings_file(*file);
  return file;
}

// A three-way merge: the user's changes since the last save are laid over what the file holds now.
// saved_settings becomes the file's state and settings the merged one, so those changes still
// count as unsaved. Both old states must be written out before either member is replaced.
void App::take_settings_file(const IniFile& file) {
  IniFile before;
  IniFile after;
  write_settings(before, saved_settings);
  write_settings(after, settings);
  IniFile merged = file;
  lay_changed_keys(merged, before, after);
  saved_settings = read_settings(file);
  settings = read_settings(merged);
  if (retail_tables) rebase_bindings(file);
  settings_unread = false;
}

// The same merge for the bindings, which needs the tables to be loaded. Problems are gathered only
// from the merged reading, the one the user goes on editing.
void App::rebase_bindings(const IniFile& file) {
  IniFile before;
  IniFile after;
  write_bindings(before, saved_bindings, *retail_tables);
  write_bindings(after, bindings, *retail_tables);
  IniFile merged = file;
  lay_changed_keys(merged, before, after);
  saved_bindings = read_bindings(file, *retail_tables, nullptr);
  binding_problems.clear();
  bindings = read_bindings(merged, *retail_tables, &binding_problems);
}

void App::read_bindings_file() {
  binding_problems.clear();
  if (!retail_tables) {
    bindings = saved_bindings = Bindings{};
    return;
  }
  const std::optional<IniFile> file = read_for_writing(layout.ini());
  if (!file) {
    settings_unread = true;
    // An empty document stands in for the unreadable file, so the saved bindings become what a
    // file without keys gives, with any unsaved edits laid on top. settings_unread makes a later
    // read merge them into the real file.
    rebase_bindings(IniFile{});
  } else if (settings_unread) {
    take_settings_file(*file);
  } else {
    bindings = read_bindings(*file, *retail_tables, &binding_problems);
    saved_bindings = bindings;
  }
}

// Writes the settings file and then the trick sets. With force the settings file is written even
// if nothing changed. False means that something could not be written or was held back, which also
// keeps start_play from starting the game.
bool App::save(bool force) {
  // A file that could not be read is caught up from the read that is
  // written, so one that starts to read meanwhile never gets the values held.
  const bool catching_up = settings_unread;
  std::optional<IniFile> current;
  if (catching_up) current = read_settings_caught_up();
  // Worked out after the catching up, which can change the bindings. Conflicting bindings are left
  // out, while the other settings are still written.
  const bool write_bindings_now = bindings_dirty() && find_conflicts(bindings, *retail_tables).empty();
  // A file that cannot be read is not written: its changes stay unsaved.
  bool held = false;
  if (force || write_bindings_now || settings_dirty()) {
    if (!catching_up) current = read_for_writing(layout.ini());
    if (!current) {
      held = true;
    } else {
      // The new values go into the document just read from disk, so bindings that are held back
      // keep the file's values.
      ini = std::move(*current);
      write_settings(ini, settings);
      if (write_bindings_now) write_bindings(ini, bindings, *retail_tables);
      const bool written = save_config();
      // Marked as saved even when the write failed, so the settings don't by themselves make
      // frame_auto_save repeat a failing write in each frame.
      saved_settings = settings;
      if (!written) return false;
      if (write_bindings_now) {
        saved_bindings = bindings;
        binding_problems.clear();
      }
    }
  }
  if (trick_sets_dirty()) {
    const std::filesystem::path file = trick_sets_file();
    const std::optional<IniFile> on_disk = read_for_writing(file);
    if (!on_disk) {
      held = true;
    } else if (trick_sets_unread) {
      // The sets on disk become the saved state and the ones held are laid over them, so sets from
      // a file that could not be read earlier are taken in before it is written.
      saved_trick_sets = read_trick_sets(*on_disk);
      trick_sets = lay_over(saved_trick_sets, trick_sets);
      trick_sets_unread = false;
    }
    // Tested again because the merge may have left nothing to write.
    if (on_disk && trick_sets_dirty()) {
      const bool written = write_trick_sets(trick_sets).save(file);
      saved_trick_sets = trick_sets;
      if (!written) {
        status = "Cannot write " + utf8_of(file);
        status_error = true;
        return false;
      }
    }
  }
  // Checked only after both files had their turn, so one unreadable file does not stop the other
  // from being saved. read_for_writing has told the reason.
  if (held) return false;
  // Bindings still unsaved at this point are the ones with conflicts.
  if (bindings_dirty()) {
    status = kBindingsHeldBack;
    status_error = true;
    return false;
  }
  // Only this function's own notice is cleared; another message in the footer stays.
  if (status == kBindingsHeldBack) {
    status.clear();
    status_error = false;
  }
  return true;
}

bool App::save_config() {
  std::error_code ignored;
  // An error here is ignored, because without the folder the save below fails and is reported.
  std::filesystem::create_directories(layout.config(), ignored);
  const bool written = ini.save(layout.ini());
  if (!written) {
    status = "Cannot write " + utf8_of(layout.ini());
    status_error = true;
  }
  return written;
}

// Writes the saved settings with just the new folder changed. Other unsaved edits stay out of the
// file and still count as changes.
void App::save_settings_only() {
  std::optional<IniFile> current = read_settings_caught_up();
  if (!current) return;  // the folder choice stays unsaved with the rest
  ini = std::move(*current);
  Settings copy = saved_settings;
  copy.GameDir = settings.GameDir;
  write_settings(ini, copy);
  save_config();
  saved_settings.GameDir = settings.GameDir;
}

// Each failure is told once per file and reason. The automatic save can come here in every frame,
// so repeating it would keep overwriting the footer. A successful read forgets the file, and a
// later failure is told again.
std::optional<IniFile> App::read_for_writing(const std::filesystem::path& file) {
  std::string reason;
  std::optional<IniFile> document = IniFile::read(file, reason);
  // The footer still shows what was told of the files that could not be read.
  const bool telling = !unreadable_notice.empty() && status == unreadable_notice;
  if (document) {
    unreadable_files.erase(file);
    // Its changes are no longer held: its part of the notice goes, another
    // file's that still cannot be read stays.
    if (std::erase_if(unreadable_parts, [&file](const auto& part) { return part.first == file; }) > 0)
      join_unreadable_parts(telling);
    return document;
  }
  std::string& told = unreadable_files[file];
  if (told == reason) return std::nullopt;
  told = reason;
  // Another file told a moment ago stays in the footer beside this one.
  if (!telling) unreadable_parts.clear();
  unreadable_parts.emplace_back(
      file, "Cannot read " + utf8_of(file) + ": " + reason + ". Its changes stay unsaved until it can be read.");
  join_unreadable_parts(true);
  return std::nullopt;
}

// The notice is rebuilt in any case, but the footer is changed only when shown is true, so a newer
// message is not replaced. With no parts left, the footer and its error mark are cleared.
void App::join_unreadable_parts(bool shown) {
  unreadable_notice.clear();
  for (const auto& part : unreadable_parts) {
    if (!unreadable_notice.empty()) unreadable_notice += " ";
    unreadable_notice += part.second;
  }
  if (!shown) return;
  status = unreadable_notice;
  status_error = !status.empty();
}

// An empty text stands for the default game folder. equivalent() asks the file system and fails if
// a path doesn't exist; then the normalized spellings are compared instead.
std::string App::stored_game_dir(const std::filesystem::path& folder) const {
  std::error_code error;
  const bool same = std::filesystem::equivalent(folder, layout.game(), error);
  if (error ? folder.lexically_normal() == layout.game().lexically_normal() : same) return "";
  return utf8_of(folder);
}

std::filesystem::path App::trick_sets_file() const { return layout.config() / "TrickSets.ini"; }

std::filesystem::path App::presets_file() const { return layout.config() / "Presets.ini"; }

std::filesystem::path App::plankrun_exe() const { return layout.build() / "plankrun"; }

std::filesystem::path App::music_root() const { return layout.mods() / "Music"; }

// Drops modes below 640x480 and repeats, then sorts by width and height: 1920x1080, 320x240,
// 1920x1080 and 640x480 become 640x480 and 1920x1080.
std::vector<std::pair<int, int>> usable_display_modes(const std::vector<std::pair<int, int>>& reported) {
  std::vector<std::pair<int, int>> modes;
  for (const auto& mode : reported) {
    if (mode.first < 640 || mode.second < 480) continue;
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
  }
  std::sort(modes.begin(), modes.end());
  return modes;
}

void App::refresh_display_modes() {
  display_modes = usable_display_modes(sdl3::fullscreen_modes());
  // A width of 0 means that no size was chosen. Any other size counts as custom when the display
  // doesn't report it.
  if (settings.ResolutionX == 0) {
    custom_resolution = false;
  } else {
    const std::pair<int, int> chosen{settings.ResolutionX, settings.ResolutionY};
    custom_resolution = std::find(display_modes.begin(), display_modes.end(), chosen) == display_modes.end();
  }
}

// The state is worked out once and kept until upscale_readiness_valid is cleared, as
// frame_task_end does after an upscale.
const upscale_setup::SetupState& App::upscale_state() {
  if (!upscale_readiness_valid) {
    upscale::Options options = upscale_setup::chosen_options();
    options.scale = upscale_scale;
    upscale_readiness = upscale_setup::state(layout.upscaler(), layout.texture_dump(), layout.upscaled(), options);
    upscale_readiness_valid = true;
  }
  return upscale_readiness;
}

std::uint64_t App::now_ms() const { return interface_clock_ms ? interface_clock_ms() : sdl3::ticks_ms(); }

// A loaded catalogue is kept until load_game resets it. After a failure the file is not tried
// again until kCatalogRetryMs has passed, as callers may ask in every frame. The pointer leads
// into the member, so it must not be kept across load_game.
const TrickCatalog* App::tricks_catalog() {
  if (catalog) return &*catalog;
  const std::uint64_t now = now_ms();
  if (catalog_attempt_ms != 0 && (now < catalog_attempt_ms || now - catalog_attempt_ms <= kCatalogRetryMs))
    return nullptr;
  catalog_attempt_ms = now == 0 ? 1 : now;
  catalog = TrickCatalog::load(layout.package_data() / "TRICKS.BIN", catalog_error);
  return catalog ? &*catalog : nullptr;
}

void App::start_update_check() {
  if (update_check && update_check->state() == UpdateCheck::checking) return;
  update_check = UpdateCheck::start(release_service, version);
}

void App::start_update_install() {
  if (!update_check || update_check->state() != UpdateCheck::newer) return;
  // An install that is under way or done is not started twice; only a failed one may be repeated.
  if (update_install && update_install->state() != UpdateInstall::failed) return;
  update::Release release;
  if (const std::optional<update::Release> described = update_check->release()) {
    release = *described;
  } else {
    // Without a full description of the release, only its tag is passed on.
    release.tag = update_check->latest();
  }
  update_install = UpdateInstall::start(release_service, release, layout.root());
}

void App::apply_update() {
  if (!update_install) return;
  // Changes are saved before the update is applied, since success closes the launcher. The result
  // is not looked at, so a refused save does not hold up the update.
  save(true);
  if (update_install->apply(update_error)) quit = true;
}

}  // namespace bowlside2
