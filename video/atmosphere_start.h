#pragma once
// The start-up's atmosphere step: with PN_ATMOSPHERE set and a renderer, the
// game library's atmosphere and cover sinks become the OpenGL table's, and
// the lamp-texture list that PN_LIT_TEXTURES names is handed to the table.

#include <string>

namespace plankrun::video {

// The list is read in pieces of 4096 bytes until its end or until more than
// 1,048,575 bytes are in; empty when the name is empty, 1024 characters or
// longer, or the file cannot be read.
std::string read_lamp_texture_list(const std::string& path);

// Installs the sinks through the game library's exports (each only when it
// has it) and turns lamp detection on. Nothing without PN_ATMOSPHERE.
void start_atmosphere(void* game_library);

}  // namespace plankrun::video
