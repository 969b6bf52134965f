// The Audio tab: the volumes and the custom soundtrack with its folders.

#include <imgui.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_rules.h"
#include "launcher/settings_page/settings_tabs.h"
#include "shared/music/scan.h"
#include "shared/process/shell.h"

namespace bowlside2 {

// Replaces the cached folder list. The flag is set even when the scan finds nothing, so an empty
// music folder is not scanned again on every frame.
void rescan_music(App& app) {
  app.music_folders = plankrun::music::scan(app.music_root());
  app.music_scanned = true;
}

namespace {

// Draws one tick box per scanned folder and adds up the songs of the ticked ones, which decides
// the note under the list. The setting holds the folders that are switched off, so a folder it
// does not mention counts as on.
void folder_lines(App& app) {
  Settings& s = app.settings;
  std::size_t selected_songs = 0;
  for (const plankrun::music::Folder& folder : app.music_folders) {
    const std::string path = music_folder_text(folder.name);
    bool on = music_folder_on(s.MusicFoldersOff, folder.name);
    // The part after ## is not shown but goes into the ImGui ID, so two folders with the same
    // display name still get separate boxes.
    const std::string label = (folder.display_name.empty() ? path : folder.display_name) + "##music:" + folder.name;
    // Checkbox has already flipped the value when it returns true, so the new state is stored here
    // and also counted in the sum below.
    if (ImGui::Checkbox(label.c_str(), &on)) s.MusicFoldersOff = toggle_music_folder(s.MusicFoldersOff, folder.name, on);
    app.tooltip(path.c_str());
    ImGui::SameLine();
    ImGui::TextColored(kDim, "%s", song_count_text(folder.tracks.size()).c_str());
    if (on) selected_songs += folder.tracks.size();
  }
  if (app.music_folders.empty()) {
    ImGui::TextColored(kDim, "No songs in Mods\\Music");
    app.tooltip(
        "Put .bik songs or music pack folders in Mods\\Music, then Rescan. Until then the game plays its own music.");
  } else if (selected_songs == 0) {
    ImGui::TextColored(kNote, "No songs selected: the game plays its own music");
  }
  if (ImGui::Button("Open folder")) {
    std::error_code ignored;
    // A failure is ignored on purpose of the error_code overload, which does not throw; the folder
    // is opened either way.
    std::filesystem::create_directories(app.music_root(), ignored);
    reveal_in_explorer(app.music_root() / ".");  // the folder itself, not the one holding it
  }
  ImGui::SameLine();
  // Runs after the loop above has ended, since it replaces the list that loop walks.
  if (ImGui::Button("Rescan")) rescan_music(app);
}

}  // namespace

void audio_tab(App& app) {
  Settings& s = app.settings;
  section_heading("Volume");
  slider_row(app, "Music", "The game's music level at every launch. It can still be changed in the game.",
             s.MusicLevel, 0, 10);
  slider_row(app, "Sound effects",
             "The game's sound effects level at every launch. It can still be changed in the game.", s.SfxLevel, 0,
             10);

  section_heading("Custom soundtrack");
  checkbox_row(app, "Enabled",
               "Plays your own Bink (.bik) songs from Mods\\Music in levels, in place of the game's. Music packs can "
               "be dropped in as folders.",
               s.CustomMusic);
  // Greys out everything down to EndDisabled, the folder list and its buttons included, while the
  // soundtrack is off. The stored choices are kept.
  ImGui::BeginDisabled(!s.CustomMusic);
  checkbox_row(app, "Shuffle", nullptr, s.MusicShuffle);
  checkbox_row(app, "Include original soundtrack", nullptr, s.MusicIncludeDefault);
  // The first drawing of the tab scans once; after that only the Rescan button does.
  if (!app.music_scanned) rescan_music(app);

  const char* tip = "Untick a folder to leave its songs out.";
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Folders");
  app.tooltip(tip);
  ImGui::SameLine(start + label_column(app));
  // The group keeps every line of the list at the value column; without it the second line would
  // start back at the left edge.
  ImGui::BeginGroup();
  folder_lines(app);
  ImGui::EndGroup();
  ImGui::EndDisabled();
}

}  // namespace bowlside2
