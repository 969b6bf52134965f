#pragma once
// Handing things to the system's shell without waiting: a script started in
// its own process group, and files or folders opened with their default
// handler through "xdg-open".

#include <filesystem>
#include <string>

namespace bowlside2 {

// Starts the system's "sh" on `script` with the one argument `argument`,
// with the launcher's environment, in the script's folder, in a process group
// of its own and with none of the launcher's files open, and returns at once;
// the script is never waited for. False with `error` = "cannot start
// <script> (error N)" when it cannot be started.
bool start_batch(const std::filesystem::path& script, const std::string& argument, std::string& error);

// Opens the file or folder with its default handler. Reports nothing.
void open_in_explorer(const std::filesystem::path& path);

// Opens a web address ("http://" or "https://") in the default browser;
// false when it is no web address or the opener cannot be started.
bool open_address(const std::string& address);

// Shows the item in the file manager: opens the folder that holds it.
// Reports nothing.
void reveal_in_explorer(const std::filesystem::path& path);

// The folder `reveal_in_explorer` opens for the item.
std::filesystem::path folder_to_reveal(const std::filesystem::path& path);

}  // namespace bowlside2
