#pragma once
/* The HAL contract between the game library and the video library.

   Every HAL table is a plain record: a pointer to its NUL-terminated name,
   then one C function pointer per operation in a fixed slot order. Tables are
   immutable objects of static lifetime owned by the library that defines
   them; the receiver keeps only the pointer. An operation takes no context:
   the state behind a table is global to its library. A null table means "no
   such device"; a table fills every slot. Handles are unsigned 32-bit numbers
   and 0 always means "none" or "failed".

   Records are C layouts with natural alignment, little-endian, shared byte
   for byte by the two libraries: their sizes and key offsets are asserted. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Rectangles, modes and pictures ---------------------------------- */

/* Logical pixels for viewports, scissors, clears and sprite destinations;
   texels for texture updates and sprite sources. */
typedef struct PnHalRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} PnHalRect;

/* A logical drawing size. The GL table uses only width and height, keeps the
   whole record, and lists its modes with spare0 0 and spare1 1. */
typedef struct PnHalVideoMode {
  int32_t width;
  int32_t height;
  int32_t bits; /* bits per pixel */
  int32_t spare0;
  int32_t spare1;
} PnHalVideoMode;

/* HAL texture formats: the pixel data texture_update receives. */
enum {
  PN_TEXTURE_BGRA8888 = 1, /* u32 0xAARRGGBB (bytes blue, green, red, alpha) */
  PN_TEXTURE_ARGB1555 = 2, /* u16: alpha bit 15, red 10-14, green 5-9, blue 0-4 */
  PN_TEXTURE_ARGB4444 = 3, /* u16: alpha 12-15, red 8-11, green 4-7, blue 0-3 */
  PN_TEXTURE_RGB565 = 4,   /* u16: red 11-15, green 5-10, blue 0-4; opaque */
  PN_TEXTURE_INDEX8 = 5,   /* one palette index a byte */
  PN_TEXTURE_INDEX4 = 6    /* two palette indices a byte, the even pixel in the low nibble */
};

/* Palettes hold up to this many entries of u32 0xAARRGGBB. */
#define PN_HAL_PALETTE_ENTRIES 256u

typedef struct PnHalTextureDesc {
  int32_t width;
  int32_t height;
  uint32_t format;  /* a PN_TEXTURE_ code */
  uint32_t palette; /* palette id for INDEX8 and INDEX4, else 0 */
} PnHalTextureDesc;

/* A read-back picture. The pixels belong to the video library and stay valid
   until the next read-back or capture or until shutdown. */
typedef struct PnHalImage {
  int32_t width;
  int32_t height;
  int32_t pitch;   /* bytes from one row to the next */
  uint32_t format; /* read-back pictures are PN_TEXTURE_BGRA8888 */
  void* pixels;    /* the top row */
} PnHalImage;

/* ---- Draw records ----------------------------------------------------- */

/* One pre-transformed vertex of a draw; arrays of it go to the video table
   with a stride of 32 bytes. A draw whose every vertex has rhw exactly 1.0 is
   2-D, any other is 3-D. */
typedef struct PnHalVertex {
  float x;           /* +0  logical pixels */
  float y;           /* +4  logical pixels, 0 at the top */
  float z;           /* +8  depth 0..1 */
  float rhw;         /* +12 reciprocal of the homogeneous w; 1.0 for 2-D */
  uint32_t color;    /* +16 diffuse 0xAARRGGBB */
  uint32_t specular; /* +20 second colour 0xAARRGGBB; its alpha is the fog factor (255 = no fog) */
  float u;           /* +24 0..1 across the texture */
  float v;           /* +28 0..1 down the texture */
} PnHalVertex;

/* Draw flag bits of PnHalDrawState.flags; bits 5 and 15-31 are ignored. */
enum {
  PN_DRAW_DEPTH_TEST = 0x0001,   /* depth test on */
  PN_DRAW_DEPTH_WRITE = 0x0002,  /* depth writes on (independent of the test) */
  PN_DRAW_ALPHA_TEST = 0x0004,   /* discard fragments whose alpha is at most alpha_ref / 255 */
  PN_DRAW_LINEAR = 0x0008,       /* bilinear filtering (clear: nearest) */
  PN_DRAW_WRAP = 0x0010,         /* coordinates repeat (clear: clamp to edge) */
  PN_DRAW_MODULATE = 0x0040,     /* texture colour times vertex colour (clear: texture alone) */
  PN_DRAW_BLEND = 0x0080,        /* blending with src_blend, dst_blend, blend_op */
  PN_DRAW_FLAT = 0x0100,         /* every fragment takes the first vertex's colour */
  PN_DRAW_PERSPECTIVE = 0x0200,  /* perspective-correct interpolation through rhw */
  PN_DRAW_DEPTH_GEQUAL = 0x0400, /* depth passes on >= (clear: <=) */
  PN_DRAW_MODULATE2X = 0x0800,   /* with PN_DRAW_MODULATE: red, green and blue doubled */
  PN_DRAW_ATMOSPHERE = 0x1000    /* through the atmosphere program when one is active */
};

/* Bits 13-14: the atmosphere layer (0 world surface, 1 retail sky, 2 marked
   textured surface; 3 is graded as 0). */
#define PN_DRAW_LAYER_SHIFT 13
#define PN_DRAW_LAYER_MASK (3u << PN_DRAW_LAYER_SHIFT)

/* Blend factor codes of src_blend and dst_blend; codes above 9 act as one.
   The same pair applies to colour and alpha. */
enum {
  PN_BLEND_ZERO = 0,
  PN_BLEND_ONE = 1,
  PN_BLEND_SRC_COLOR = 2,
  PN_BLEND_INV_SRC_COLOR = 3,
  PN_BLEND_SRC_ALPHA = 4,
  PN_BLEND_INV_SRC_ALPHA = 5,
  PN_BLEND_DST_COLOR = 6,
  PN_BLEND_INV_DST_COLOR = 7,
  PN_BLEND_DST_ALPHA = 8,
  PN_BLEND_INV_DST_ALPHA = 9
};

/* Blend equations of blend_op; any other value adds. */
enum {
  PN_BLEND_OP_ADD = 0,
  PN_BLEND_OP_SUBTRACT = 1,        /* source minus destination */
  PN_BLEND_OP_REVERSE_SUBTRACT = 2 /* destination minus source */
};

/* The state of one draw, passed by pointer; the callee copies what it keeps. */
typedef struct PnHalDrawState {
  uint32_t texture;   /* +0  HAL texture id; 0 draws untextured */
  uint32_t flags;     /* +4  PN_DRAW_ bits and the layer */
  uint8_t src_blend;  /* +8  PN_BLEND_ factor code */
  uint8_t dst_blend;  /* +9  PN_BLEND_ factor code */
  uint8_t blend_op;   /* +10 PN_BLEND_OP_ code */
  uint8_t alpha_ref;  /* +11 alpha-test reference */
  uint32_t batch_key; /* +12 draws with different keys are never merged */
} PnHalDrawState;

/* Primitive codes of draw; any other code is drawn as a triangle list. */
enum {
  PN_PRIM_TRIANGLES = 0,
  PN_PRIM_STRIP = 1,
  PN_PRIM_FAN = 2,
  PN_PRIM_LINES = 3,
  PN_PRIM_LINE_STRIP = 4
};

/* Flags of clear. */
enum {
  PN_CLEAR_COLOR = 1,
  PN_CLEAR_DEPTH = 2
};

/* ---- The video table -------------------------------------------------- */

typedef struct PnHalVideo {
  const char* name;
  int (*init)(const PnHalVideoMode* mode); /* 1 on success, 0 with an error text */
  void (*shutdown)(void);
  int (*set_mode)(const PnHalVideoMode* mode);
  uint32_t (*enumerate_modes)(PnHalVideoMode* modes, uint32_t capacity); /* returns how many exist */
  uint32_t (*texture_create)(const PnHalTextureDesc* desc);                  /* 0: none made */
  void (*texture_update)(uint32_t id, const PnHalRect* rect, const void* pixels, int32_t pitch);
  void (*texture_destroy)(uint32_t id);
  uint32_t (*palette_create)(uint32_t entries); /* all entries zero; 0 when full */
  void (*palette_update)(uint32_t id, uint32_t first, uint32_t count, const uint32_t* colours);
  void (*palette_destroy)(uint32_t id);
  void (*begin_frame)(void);
  void (*clear)(uint32_t flags, uint32_t colour, float depth, const PnHalRect* rect);
  void (*set_viewport)(const PnHalRect* rect);
  void (*set_scissor)(const PnHalRect* rect); /* null: the whole logical area */
  void (*draw)(const PnHalDrawState* state, uint32_t primitive, const PnHalVertex* vertices, uint32_t count);
  void (*draw_sprite)(const PnHalDrawState* state, const PnHalRect* source, const PnHalRect* destination,
                      uint32_t colour);
  void (*present)(void);
  int (*read_back)(PnHalImage* image); /* 1 with the last rendered frame, 0 when none */
} PnHalVideo;

/* ---- The window table ------------------------------------------------- */

/* Flags of PnHalWindowDesc. */
enum {
  PN_WINDOW_FULLSCREEN = 1u << 0,
  PN_WINDOW_HIDDEN = 1u << 1,
  PN_WINDOW_RESIZABLE = 1u << 2,
  PN_WINDOW_BORDERLESS = 1u << 3,
  PN_WINDOW_EXCLUSIVE = 1u << 4 /* full screen in the display mode closest to width x height */
};

typedef struct PnHalWindowDesc {
  const char* title; /* null: an empty title */
  int32_t width;     /* client size in window coordinates */
  int32_t height;
  uint32_t flags; /* PN_WINDOW_ bits */
} PnHalWindowDesc;

/* Kinds of PnHalWindowEvent; only a resize carries words (width, height). */
enum {
  PN_WINDOW_EVENT_CLOSE = 1, /* the window's close button */
  PN_WINDOW_EVENT_FOCUS_GAINED = 2,
  PN_WINDOW_EVENT_FOCUS_LOST = 3,
  PN_WINDOW_EVENT_MINIMIZED = 4,
  PN_WINDOW_EVENT_RESTORED = 5,
  PN_WINDOW_EVENT_RESIZED = 6,
  PN_WINDOW_EVENT_QUIT = 7 /* quit requested by the platform */
};

typedef struct PnHalWindowEvent {
  uint32_t kind; /* a PN_WINDOW_EVENT_ code */
  int32_t a;
  int32_t b;
} PnHalWindowEvent;

typedef struct PnHalWindow {
  const char* name;
  int32_t (*create)(const PnHalWindowDesc* desc); /* 1; 0 when a window exists or the platform refuses */
  int32_t (*adopt)(void* native_window);          /* 0 for null or when a window exists */
  void (*destroy)(void);                          /* also drops queued window events */
  uint32_t (*pump)(PnHalWindowEvent* out, uint32_t capacity); /* oldest first; returns how many */
  void* (*native_handle)(void);                               /* null without a window */
  void (*get_size)(int32_t* width, int32_t* height);          /* 0 and 0 without a window */
  void (*set_title)(const char* title);
  void (*show_cursor)(int32_t show);
  int32_t (*set_fullscreen)(int32_t on); /* 0 without a window, for an adopted one, or refused */
} PnHalWindow;

/* ---- The input table -------------------------------------------------- */

/* Gamepad buttons, bit n of PnHalGamepadState.buttons. */
enum {
  PN_PAD_SOUTH = 0,
  PN_PAD_EAST = 1,
  PN_PAD_WEST = 2,
  PN_PAD_NORTH = 3,
  PN_PAD_BACK = 4,
  PN_PAD_GUIDE = 5,
  PN_PAD_START = 6,
  PN_PAD_LEFT_STICK = 7,
  PN_PAD_RIGHT_STICK = 8,
  PN_PAD_LEFT_SHOULDER = 9,
  PN_PAD_RIGHT_SHOULDER = 10,
  PN_PAD_UP = 11,
  PN_PAD_DOWN = 12,
  PN_PAD_LEFT = 13,
  PN_PAD_RIGHT = 14,
  PN_PAD_BUTTONS = 15
};

/* Gamepad axes, the index into PnHalGamepadState.axes. */
enum {
  PN_PAD_LEFT_X = 0,
  PN_PAD_LEFT_Y = 1,
  PN_PAD_RIGHT_X = 2,
  PN_PAD_RIGHT_Y = 3,
  PN_PAD_LEFT_TRIGGER = 4,
  PN_PAD_RIGHT_TRIGGER = 5,
  PN_PAD_AXES = 6
};

/* Mouse buttons of PnHalInputState.buttons. */
enum {
  PN_MOUSE_LEFT = 1u << 0,
  PN_MOUSE_RIGHT = 1u << 1,
  PN_MOUSE_MIDDLE = 1u << 2
};

/* One pad slot of a poll; all zero when no pad occupies it. */
typedef struct PnHalGamepadState {
  int32_t connected; /* +0 1 when a pad occupies the slot */
  uint32_t buttons;  /* +4 bit n = PN_PAD_ button n, n = 0..14 */
  int16_t axes[6];   /* +8 sticks -32768..32767 (down and right positive), triggers 0..32767; raw */
} PnHalGamepadState;

/* One input snapshot. */
typedef struct PnHalInputState {
  uint32_t sequence; /* +0   poll counter, 1 for the first poll, counted even when not ready */
  uint32_t focused;  /* +4   1 when the window has keyboard focus */
  uint8_t keys[256]; /* +8   by the game's key code: 0x80 held; all 0 while unfocused */
  int32_t rel_x;     /* +264 pointer motion since the last poll, window coordinates, */
  int32_t rel_y;     /*      rounded half away from zero */
  int32_t x;         /* +272 pointer position, rounded the same way */
  int32_t y;
  uint32_t buttons;            /* +280 PN_MOUSE_ bits */
  PnHalGamepadState pads[2];   /* +284 */
} PnHalInputState;

typedef struct PnHalInput {
  const char* name;
  int32_t (*init)(void); /* non-zero when input is ready */
  void (*shutdown)(void);
  int32_t (*poll)(PnHalInputState* state); /* also runs the platform event pump */
  int32_t (*rumble)(uint32_t pad, uint16_t low, uint16_t high, uint32_t duration_ms);
  void (*warp_mouse)(int32_t x, int32_t y);
} PnHalInput;

/* ---- The audio table -------------------------------------------------- */

typedef struct PnHalPcmFormat {
  uint32_t sample_rate; /* Hz */
  uint16_t channels;    /* 2 interleaved stereo; anything else is mono */
  uint16_t bits;        /* 16 signed little-endian; anything else is unsigned 8-bit */
} PnHalPcmFormat;

typedef struct PnHalSoundDesc {
  PnHalPcmFormat format;
  const void* data; /* null: a buffer of silence */
  uint32_t length;  /* bytes; 0 is refused */
} PnHalSoundDesc;

/* Flags of PnHalVoiceParams. */
enum { PN_VOICE_LOOP = 1u << 0 };

/* Audio levels are millibels: 0 full, -10000 and below silence. */
typedef struct PnHalVoiceParams {
  int32_t volume;
  int32_t pan;        /* negative attenuates the right side, positive the left */
  uint32_t frequency; /* Hz; 0 plays the sound at its own rate */
  uint8_t flags;      /* PN_VOICE_ bits */
} PnHalVoiceParams;

typedef struct PnHalAudio {
  const char* name;
  int32_t (*init)(void); /* accepts a second call */
  void (*shutdown)(void);
  uint32_t (*sound_create)(const PnHalSoundDesc* desc);
  void (*sound_write)(uint32_t sound, uint32_t offset, const void* data, uint32_t bytes);
  void (*sound_destroy)(uint32_t sound);
  uint32_t (*voice_play)(uint32_t sound, const PnHalVoiceParams* params, uint32_t start_offset);
  void (*voice_update)(uint32_t voice, const PnHalVoiceParams* params);
  void (*voice_stop)(uint32_t voice);
  void (*voice_pause)(uint32_t voice, int32_t paused);
  int32_t (*voice_playing)(uint32_t voice);
  uint32_t (*voice_position)(uint32_t voice);
  void (*voice_set_position)(uint32_t voice, uint32_t offset);
  uint32_t (*stream_open)(const PnHalPcmFormat* format);
  uint32_t (*stream_write)(uint32_t stream, const void* data, uint32_t bytes); /* bytes, or 0 */
  uint32_t (*stream_queued)(uint32_t stream);
  void (*stream_set_volume)(uint32_t stream, int32_t volume);
  void (*stream_pause)(uint32_t stream, int32_t paused);
  void (*stream_close)(uint32_t stream);
} PnHalAudio;

/* ---- The movie table -------------------------------------------------- */

typedef struct PnHalMovieFrame {
  void* pixels;    /* the top row */
  uint32_t pitch;  /* bytes from one row to the next */
  uint32_t width;
  uint32_t height;
  uint32_t format; /* a PN_TEXTURE_ code */
} PnHalMovieFrame;

typedef struct PnHalMovie {
  const char* name;
  int32_t (*open)(int32_t width, int32_t height, uint32_t format, uint32_t flags);
  int32_t (*lock_frame)(PnHalMovieFrame* frame); /* 0 when no movie is open */
  void (*unlock_frame)(void);
  void (*present)(const PnHalRect* destination); /* null: own size at the top left */
  void (*close)(void);
  uint32_t (*texture)(void); /* video texture id of the current picture, 0 without a movie */
} PnHalMovie;

/* ---- Sinks and callbacks ------------------------------------------------ */

/* The lighting record the draw kit hands to the atmosphere sink once a frame;
   the video library copies all 284 bytes. */
typedef struct PnHalAtmosphere {
  uint32_t revision;      /* +0   the atmosphere state's change counter */
  float grade[3][4];      /* +4   per layer: red, green, blue multipliers, gamma exponent */
  float tone[3][4];       /* +52  per layer: saturation, lowest light level, 0, 0 */
  float fog[4];           /* +100 fog colour red, green, blue 0..1, then the fog amount */
  float distance;         /* +116 fog distance scale */
  float lit[4];           /* +120 lamp light: night, dimming, glow, strength (0: no lamps) */
  float view_pos[4];      /* +136 camera x, y, z, 0 */
  float view_inv[3][4];   /* +152 rows of the inverse camera rotation, each x, y, z, 0 */
  float proj[4];          /* +200 focal length, centre x, centre y, vertical sky scale */
  int32_t level;          /* +216 the game's level number */
  float sky_h[4];         /* +220 sky at the horizon: red, green, blue, band on above 0.5 */
  float sky_z[4];         /* +236 sky towards the zenith: red, green, blue, desaturation */
  float surface[4];       /* +252 wetness, snow, ripples on, ripple time */
  float reflection[4];    /* +268 colour reflected by wet ground: red, green, blue, 0 */
} PnHalAtmosphere;

/* A level's cover map record, handed to the cover sink once a level; valid
   only during the call. */
typedef struct PnHalCoverMap {
  int32_t level;
  int32_t cells_x;
  int32_t cells_z;
  float origin_x;         /* world x and z of the low corner of cell (0, 0) */
  float origin_z;
  float cell_size;        /* edge of a square cell in world units */
  const int16_t* heights; /* cells_x * cells_z top heights, row by row of z; 0x7FFF: nothing above */
} PnHalCoverMap;

/* Called after every present with the frame number and the caller's context. */
typedef void (*PnHalPresentCallback)(uint32_t frame, void* context);
typedef void (*PnHalAtmosphereSink)(const PnHalAtmosphere* atmosphere);
typedef void (*PnHalCoverSink)(const PnHalCoverMap* cover);

/* ---- The texture key ---------------------------------------------------- */

/* The 64-bit FNV-1a hash of a texture as uploaded: the four bytes of width,
   of height and of format (lowest first), then `count` pixel bytes (the rows
   packed end to end in the HAL format). It names texture-pack and texture-dump
   files as 16 lower-case hexadecimal digits, most significant first. */
static inline uint64_t pn_hal_texture_key(int32_t width, int32_t height, uint32_t format, const void* pixels,
                                          size_t count) {
  const uint64_t prime = 0x100000001b3ull;
  uint64_t hash = 0xcbf29ce484222325ull;
  const uint32_t words[3] = {(uint32_t)width, (uint32_t)height, format};
  for (int w = 0; w < 3; ++w) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash = (hash ^ ((words[w] >> shift) & 0xFFu)) * prime;
    }
  }
  const uint8_t* bytes = (const uint8_t*)pixels;
  for (size_t i = 0; i < count; ++i) {
    hash = (hash ^ bytes[i]) * prime;
  }
  return hash;
}

#ifdef __cplusplus
}
#define PN_HAL_STATIC_ASSERT static_assert
#else
#define PN_HAL_STATIC_ASSERT _Static_assert
#endif

#define PN_HAL_PTR sizeof(void*)

PN_HAL_STATIC_ASSERT(sizeof(PnHalRect) == 16, "PnHalRect is 16 bytes");
PN_HAL_STATIC_ASSERT(sizeof(PnHalVideoMode) == 20, "PnHalVideoMode is 20 bytes");
PN_HAL_STATIC_ASSERT(sizeof(PnHalTextureDesc) == 16, "PnHalTextureDesc is 16 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalTextureDesc, palette) == 12, "PnHalTextureDesc palette at +12");
PN_HAL_STATIC_ASSERT(offsetof(PnHalImage, pixels) == 16, "PnHalImage pixels at +16");
PN_HAL_STATIC_ASSERT(sizeof(PnHalImage) == 16 + PN_HAL_PTR, "PnHalImage ends after its pointer");

PN_HAL_STATIC_ASSERT(sizeof(PnHalVertex) == 32, "PnHalVertex is 32 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVertex, color) == 16, "PnHalVertex colour at +16");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVertex, u) == 24, "PnHalVertex u at +24");
PN_HAL_STATIC_ASSERT(sizeof(PnHalDrawState) == 16, "PnHalDrawState is 16 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalDrawState, src_blend) == 8, "PnHalDrawState src_blend at +8");
PN_HAL_STATIC_ASSERT(offsetof(PnHalDrawState, alpha_ref) == 11, "PnHalDrawState alpha_ref at +11");
PN_HAL_STATIC_ASSERT(offsetof(PnHalDrawState, batch_key) == 12, "PnHalDrawState batch_key at +12");

PN_HAL_STATIC_ASSERT(sizeof(PnHalVideo) == 19 * PN_HAL_PTR, "PnHalVideo is a name and 18 slots");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVideo, texture_create) == 5 * PN_HAL_PTR, "PnHalVideo texture_create is slot 5");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVideo, draw) == 15 * PN_HAL_PTR, "PnHalVideo draw is slot 15");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVideo, read_back) == 18 * PN_HAL_PTR, "PnHalVideo read_back is slot 18");

PN_HAL_STATIC_ASSERT(offsetof(PnHalWindowDesc, width) == PN_HAL_PTR, "PnHalWindowDesc width after the title");
PN_HAL_STATIC_ASSERT(offsetof(PnHalWindowDesc, flags) == PN_HAL_PTR + 8, "PnHalWindowDesc flags after the size");
PN_HAL_STATIC_ASSERT(sizeof(PnHalWindowEvent) == 12, "PnHalWindowEvent is 12 bytes");
PN_HAL_STATIC_ASSERT(sizeof(PnHalWindow) == 10 * PN_HAL_PTR, "PnHalWindow is a name and 9 slots");
PN_HAL_STATIC_ASSERT(offsetof(PnHalWindow, pump) == 4 * PN_HAL_PTR, "PnHalWindow pump is slot 4");
PN_HAL_STATIC_ASSERT(offsetof(PnHalWindow, set_fullscreen) == 9 * PN_HAL_PTR, "PnHalWindow set_fullscreen is slot 9");

PN_HAL_STATIC_ASSERT(sizeof(PnHalGamepadState) == 20, "PnHalGamepadState is 20 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalGamepadState, axes) == 8, "PnHalGamepadState axes at +8");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInputState, keys) == 8, "PnHalInputState keys at +8");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInputState, rel_x) == 264, "PnHalInputState rel_x at +264");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInputState, x) == 272, "PnHalInputState x at +272");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInputState, buttons) == 280, "PnHalInputState buttons at +280");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInputState, pads) == 284, "PnHalInputState pads at +284");
PN_HAL_STATIC_ASSERT(sizeof(PnHalInputState) == 324, "PnHalInputState is 324 bytes");
PN_HAL_STATIC_ASSERT(sizeof(PnHalInput) == 6 * PN_HAL_PTR, "PnHalInput is a name and 5 slots");
PN_HAL_STATIC_ASSERT(offsetof(PnHalInput, warp_mouse) == 5 * PN_HAL_PTR, "PnHalInput warp_mouse is slot 5");

PN_HAL_STATIC_ASSERT(sizeof(PnHalPcmFormat) == 8, "PnHalPcmFormat is 8 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalPcmFormat, bits) == 6, "PnHalPcmFormat bits at +6");
PN_HAL_STATIC_ASSERT(offsetof(PnHalSoundDesc, data) == 8, "PnHalSoundDesc data at +8");
PN_HAL_STATIC_ASSERT(offsetof(PnHalSoundDesc, length) == 8 + PN_HAL_PTR, "PnHalSoundDesc length after data");
PN_HAL_STATIC_ASSERT(sizeof(PnHalVoiceParams) == 16, "PnHalVoiceParams is 16 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVoiceParams, flags) == 12, "PnHalVoiceParams flags at +12");
PN_HAL_STATIC_ASSERT(sizeof(PnHalAudio) == 19 * PN_HAL_PTR, "PnHalAudio is a name and 18 slots");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAudio, voice_play) == 6 * PN_HAL_PTR, "PnHalAudio voice_play is slot 6");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAudio, stream_open) == 13 * PN_HAL_PTR, "PnHalAudio stream_open is slot 13");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAudio, stream_close) == 18 * PN_HAL_PTR, "PnHalAudio stream_close is slot 18");

PN_HAL_STATIC_ASSERT(offsetof(PnHalMovieFrame, pitch) == PN_HAL_PTR, "PnHalMovieFrame pitch after pixels");
PN_HAL_STATIC_ASSERT(offsetof(PnHalMovieFrame, format) == PN_HAL_PTR + 12, "PnHalMovieFrame format last");
PN_HAL_STATIC_ASSERT(sizeof(PnHalMovie) == 7 * PN_HAL_PTR, "PnHalMovie is a name and 6 slots");
PN_HAL_STATIC_ASSERT(offsetof(PnHalMovie, texture) == 6 * PN_HAL_PTR, "PnHalMovie texture is slot 6");

PN_HAL_STATIC_ASSERT(sizeof(PnHalAtmosphere) == 284, "PnHalAtmosphere is 284 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, fog) == 100, "PnHalAtmosphere fog at +100");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, view_pos) == 136, "PnHalAtmosphere view_pos at +136");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, proj) == 200, "PnHalAtmosphere proj at +200");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, level) == 216, "PnHalAtmosphere level at +216");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, sky_z) == 236, "PnHalAtmosphere sky_z at +236");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, surface) == 252, "PnHalAtmosphere surface at +252");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, reflection) == 268, "PnHalAtmosphere reflection at +268");

#undef PN_HAL_PTR
#undef PN_HAL_STATIC_ASSERT
