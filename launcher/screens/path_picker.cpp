/*
 * Asks for a path and hands the answer to on_dialog as a null-terminated list, or as a null
 * pointer when zenity gave none. open_picker either starts zenity on a detached thread or fills
 * the picker fields of App. While picker_kind is not 0, draw_path_field shows the text field on
 * each call, and an accepted path or Cancel sets the kind back to 0. The kind is passed along with
 * each answer, so one slot can serve all the choosers.
 */
#include "launcher/screens/path_picker.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <thread>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

// The number itself travels as the pointer's value. It is not an address, so it must not be
// dereferenced or freed.
void* kind_value(int kind) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)); }

// The X11 window zenity is made a child of; empty without X11.
std::string x11_window_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version from the structure before filling it, so this has to come before
  // SDL_GetWindowWMInfo. The subsystem is checked before info.x11 is read because the window data
  // is a union.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

// Runs zenity and hands its one answer (or none) to the dialog slot.
void run_zenity(const std::filesystem::path& program, std::vector<std::string> arguments, int kind) {
  // Runs on the thread that open_picker starts, so on_dialog is called from there and not from the
  // drawing thread. The parameters are the thread's own copies.
  std::string answer;
  bool first = true;
  std::string error;
  const int code = run_process(
      program, arguments, "/", {},
      [&](const std::string& line) {
        // The first line of output is the answer; later lines are dropped.
        if (first) answer = line;
        first = false;
      },
      {}, error);
  const char* files[2] = {answer.c_str(), nullptr};
  // A non-zero exit code or an empty answer counts as no choice. The list points into the local
  // answer, so it is valid only until on_dialog returns.
  on_dialog(kind_value(kind), code == 0 && !answer.empty() ? files : nullptr, -1);
}

}  // namespace

std::vector<std::string> zenity_arguments(int kind, const std::filesystem::path& start) {
  std::vector<std::string> arguments = {"--file-selection", "--modal"};
  // A trailing slash makes zenity open the folder itself.
  arguments.push_back("--filename=" + utf8_of(start / ""));
  // Only kind 2 selects a file; the other kinds make zenity choose folders.
  if (kind == 2) {
    arguments.push_back("--title=Disc image");
    arguments.push_back("--file-filter=Disc images (*.iso, *.bin, *.img) | *.iso *.bin *.img");
    arguments.push_back("--file-filter=All files | *");
  } else {
    arguments.push_back("--directory");
    arguments.push_back(kind == 3 ? "--title=Import destination" : "--title=Game or disc folder");
  }
  return arguments;
}

void open_picker(App& app, int kind) {
  const std::filesystem::path start = app.game_dir.empty() ? app.layout.root() : app.game_dir;
  const std::filesystem::path zenity = system_program("zenity");
  std::error_code error;
  if (std::filesystem::is_regular_file(zenity, error)) {
    std::vector<std::string> arguments = zenity_arguments(kind, start);
    const std::string parent = x11_window_of(app.window);
    if (!parent.empty()) arguments.push_back("--attach=" + parent);
    // Detached so that the window keeps drawing while the dialog is open. Nothing waits for this
    // thread.
    std::thread(run_zenity, zenity, std::move(arguments), kind).detach();
    return;
  }
  // A kind other than 0 is what makes draw_path_field appear. An import starts from the
  // destination already set, not from the start folder.
  app.picker_kind = kind;
  app.picker_focus = true;
  app.picker_text = kind == 3 ? app.import_destination : utf8_of(start);
}

void draw_path_field(App& app) {
  if (app.picker_kind == 0) return;
  const float s = app.ui_scale;
  static constexpr std::array<const char*, 4> kPrompts = {
      "", "Path of the game or disc folder:", "Path of the disc image (.iso, .bin or .img):",
      "Path of the folder to import into:"};
  ImGui::Spacing();
  // The remainder keeps the index inside the table: a kind of 4 would show the empty prompt at 0.
  ImGui::TextUnformatted(kPrompts[static_cast<std::size_t>(app.picker_kind) % kPrompts.size()]);
  ImGui::SetNextItemWidth(600.0f * s);
  if (app.picker_focus) ImGui::SetKeyboardFocusHere();  // ready for typing when it opens
  app.picker_focus = false;
  const bool entered = text_field("##pathfield", app.picker_text, 1024, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::SameLine();
  const bool ok = ImGui::Button("OK", ImVec2(100.0f * s, 0.0f)) || entered;
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel##pathfield", ImVec2(100.0f * s, 0.0f));
  // OK or Enter on an empty field does nothing and leaves the field open. The kind is set to 0
  // only after on_dialog has received it.
  if (ok && !app.picker_text.empty()) {
    const char* files[2] = {app.picker_text.c_str(), nullptr};
    on_dialog(kind_value(app.picker_kind), files, -1);
    app.picker_kind = 0;
  } else if (cancel) {
    app.picker_kind = 0;
  }
}

}  // namespace bowlside2
