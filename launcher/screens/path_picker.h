#pragma once
// The file and folder choosers of the game files page. With "zenity"
// installed its dialog runs on a thread of its own; otherwise a path field
// in the window asks for the path. Either way the answer reaches the dialog
// slot through `on_dialog` with the chooser's kind: 1 game or disc folder,
// 2 disc image file, 3 import destination.

#include <filesystem>
#include <string>
#include <vector>

namespace bowlside2 {

class App;

// The arguments of the zenity dialog of that kind, starting in `start`.
std::vector<std::string> zenity_arguments(int kind, const std::filesystem::path& start);

// Opens the chooser of that kind, starting in the game folder when one is
// set, else in the installation's root.
void open_picker(App& app, int kind);

// Draws the in-window path field while one is open.
void draw_path_field(App& app);

}  // namespace bowlside2
