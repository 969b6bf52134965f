// The OpenGL video table "sdl-gl33": its eighteen operations in slot order.
#include "video/gl_video.h"

namespace plankrun::video {

// These have external linkage and are referenced by the table below. A definition whose parameter
// list differs would be a separate overload, so the mismatch shows up at link time and not when
// this file compiles.
int video_init(const PnHalVideoMode* mode);
void video_shutdown();
int video_set_mode(const PnHalVideoMode* mode);
std::uint32_t video_enumerate_modes(PnHalVideoMode* modes, std::uint32_t capacity);
std::uint32_t video_texture_create(const PnHalTextureDesc* desc);
void video_texture_update(std::uint32_t id, const PnHalRect* rect, const void* pixels, std::int32_t pitch);
void video_texture_destroy(std::uint32_t id);
std::uint32_t video_palette_create(std::uint32_t entries);
void video_palette_update(std::uint32_t id, std::uint32_t first, std::uint32_t count, const std::uint32_t* colours);
void video_palette_destroy(std::uint32_t id);
void video_begin_frame();
void video_clear(std::uint32_t flags, std::uint32_t colour, float depth, const PnHalRect* rect);
void video_set_viewport(const PnHalRect* rect);
void video_set_scissor(const PnHalRect* rect);
void video_draw(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices,
                std::uint32_t count);
void video_draw_sprite(const PnHalDrawState* state, const PnHalRect* source, const PnHalRect* destination,
                       std::uint32_t colour);
void video_present();
int video_read_back(PnHalImage* image);

// The entries are matched to the PnHalVideo members by position, so their order is the contract.
// Neighbours with the same signature, such as video_set_viewport and video_set_scissor, can be
// swapped without a compile error and would then answer each other's calls. The extern declaration
// in gl_video.h gives this object external linkage; a namespace-scope const is otherwise private
// to its file.
const PnHalVideo pn_hal_sdl_video_gl = {
    "sdl-gl33",          video_init,           video_shutdown,          video_set_mode,        video_enumerate_modes,
    video_texture_create, video_texture_update, video_texture_destroy,  video_palette_create,  video_palette_update,
    video_palette_destroy, video_begin_frame,   video_clear,             video_set_viewport,    video_set_scissor,
    video_draw,          video_draw_sprite,    video_present,           video_read_back,
};

}  // namespace plankrun::video
