#pragma once
// The fixed knowledge the upscale pass starts from: the texture class table
// built into the program (which textures are world textures and which 2D),
// and the default options of the launcher and the command-line mode.

#include <filesystem>
#include <string>

#include "launcher/texture/upscale/inputs.h"

namespace bowlside2::upscale_setup {

// The file name of the class table in the upscaler folder.
inline constexpr const char* kClassTableFile = "texture_classes.tsv";

// The built-in table: three comment lines, the header and its rows.
const std::string& class_table_text();

// Makes the file hold the built-in table, leaving an equal file untouched.
// False with "cannot write <path>".
bool write_class_table(const std::filesystem::path& path, std::string& error);

// Writes the built-in table only when no table is at `path`: an existing
// regular file is the user's own table and is used as it is, never replaced.
// False with "cannot write <path>" (something else at the path included).
bool write_class_table_if_missing(const std::filesystem::path& path, std::string& error);

// scale 4, world "ultrasharp-4x", 2D "nearest", alpha by the model, border
// 16, smallest world side 16, batches of 400, every key, no true colour.
upscale::Options chosen_options();

}  // namespace bowlside2::upscale_setup
