#pragma once
// The movie table "movie-on-video": the game's movie player writes decoded
// pictures into one CPU frame buffer; the table uploads it into one texture of
// the video table it is bound to when a new picture has arrived, and either
// draws it as a whole frame or hands out the texture for the draw kit.

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

extern const PnHalMovie kMovieOnVideo;

// Binds the table to a video table and returns it. Binding another table
// first closes an open movie on the old one; the same table changes nothing.
const PnHalMovie* pn_hal_movie_on_video(const PnHalVideo* video);

}  // namespace plankrun::video
