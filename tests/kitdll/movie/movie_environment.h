#pragma once
// The media folders of the movie test program: PLANKRUN_MEDIA_DIR names a
// folder made before main (the player finds its folders once), holding
// "MED/movies" and "Music", which the player must match ignoring case, and
// "Songs", the custom soundtrack's music folder with one unplayable song.

#include <filesystem>

namespace plankrun::testing {

const std::filesystem::path& media_root();
std::filesystem::path movie_folder();  // <root>/MED/movies
std::filesystem::path music_folder();  // <root>/Music
std::filesystem::path broken_song();   // <root>/Songs/Pack/broken.bik

}  // namespace plankrun::testing
