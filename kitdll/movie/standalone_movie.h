#pragma once
// The movie player: one native player stands in for the retail movie layer.
// Its ten seams (start, create surface, set up and draw a full-screen movie,
// next frame, update, close, the stream thread, the C runtime's thread
// starter and the stand-in device's methods) and the named "win32_" services
// play one movie or music track at a time: the file is decoded by a
// hal::MovieSource, pictures go to the video library's movie table, sound to
// a stream of its audio table, and frames follow the game's clock. The music
// thread feeds a music track's stream beside the game thread; the player and
// every HAL call made for it are guarded by one mutex.
//
// With PN_MOVIE_LOG set (read once) the player reports on standard error
// ("movie: ").

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kSetupFullScreenMovie = 0x4E5720;
inline constexpr std::uint32_t kDrawFullScreenMovie = 0x4E5A80;
inline constexpr std::uint32_t kCreateMovieSurface = 0x4E6020;
inline constexpr std::uint32_t kStartMovie = 0x4E6590;
inline constexpr std::uint32_t kNextMovieFrame = 0x4E6890;
inline constexpr std::uint32_t kCloseMovie = 0x4E6DA0;
inline constexpr std::uint32_t kMovieUpdate = 0x4E6E50;
inline constexpr std::uint32_t kStreamThread = 0x4E71D0;
inline constexpr std::uint32_t kBeginThread = 0x501E57;
inline constexpr std::uint32_t kStandInDeviceMethod = 0xD3D7;

// The retail routine that stops an in-game movie, run when the update seam
// has shown its last frame.
inline constexpr std::uint32_t kStopFmv = 0x4E7140;

// Guest words of the retail movie layer.
inline constexpr std::uint32_t kMovieActive = 0x6A6CE0;      // byte: a movie or music plays
inline constexpr std::uint32_t kKeepPlayerOpen = 0x6A6CE2;   // byte: the music thread leaves the player open
inline constexpr std::uint32_t kMovieHandle = 0x6A6CE4;      // the current handle, 0 = none
inline constexpr std::uint32_t kMusicClosedWord = 0x6A6D08;  // cleared when the music thread closes the player
inline constexpr std::uint32_t kMovieScaleX = 0x6A6BD8;      // f32
inline constexpr std::uint32_t kMovieScaleY = 0x6A6BDC;      // f32
inline constexpr std::uint32_t kDirect3dDevice = 0x29DA3C0;  // the retail device pointer
inline constexpr std::uint32_t kControlMode = 0x6A6964;      // the retail control-mode word
inline constexpr std::uint32_t kMusicStopFlag = 0x54B0A8;    // byte: the music thread stops

// True for the ten seam addresses above.
bool has_movie_seam(std::uint32_t address);

// Runs the movie seam at `address` into `result`; false (result untouched)
// for any other address.
bool call_movie_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

// Stores the movie table and the audio table for streams (either may be null).
void set_movie_hal(const PnHalMovie* movie, const PnHalAudio* audio);

// The movie table's texture of a full-screen movie's picture, else 0.
std::uint32_t movie_overlay_texture();

// Connects movie_overlay_texture to the draw output's host link.
void connect_movie();

}  // namespace plankrun::kitdll
