#pragma once
/* The HAL contract between the game library and the video library. Every HAL
   table is a name followed by operations in a fixed slot order, owned by the
   video library for the life of the process; the game library keeps only
   pointers to them. Records and tables are declared here as the code that
   uses them arrives. Records are C layouts, little-endian, shared byte for
   byte by the two libraries: their sizes and key offsets are asserted. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The video table: its name, then its drawing operations. */
typedef struct PnHalVideo PnHalVideo;

/* One pre-transformed vertex of a draw; arrays of it go to the video table
   with a stride of 32 bytes. */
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

/* A level's cover map record, handed to the cover sink; valid only during the call. */
typedef struct PnHalCoverMap PnHalCoverMap;

/* Called after every present with the frame number and the caller's context. */
typedef void (*PnHalPresentCallback)(uint32_t frame, void* context);
typedef void (*PnHalAtmosphereSink)(const PnHalAtmosphere* atmosphere);
typedef void (*PnHalCoverSink)(const PnHalCoverMap* cover);

#ifdef __cplusplus
}
#define PN_HAL_STATIC_ASSERT static_assert
#else
#define PN_HAL_STATIC_ASSERT _Static_assert
#endif

PN_HAL_STATIC_ASSERT(sizeof(PnHalVertex) == 32, "PnHalVertex is 32 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVertex, color) == 16, "PnHalVertex colour at +16");
PN_HAL_STATIC_ASSERT(offsetof(PnHalVertex, u) == 24, "PnHalVertex u at +24");
PN_HAL_STATIC_ASSERT(sizeof(PnHalAtmosphere) == 284, "PnHalAtmosphere is 284 bytes");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, fog) == 100, "PnHalAtmosphere fog at +100");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, view_pos) == 136, "PnHalAtmosphere view_pos at +136");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, proj) == 200, "PnHalAtmosphere proj at +200");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, level) == 216, "PnHalAtmosphere level at +216");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, sky_z) == 236, "PnHalAtmosphere sky_z at +236");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, surface) == 252, "PnHalAtmosphere surface at +252");
PN_HAL_STATIC_ASSERT(offsetof(PnHalAtmosphere, reflection) == 268, "PnHalAtmosphere reflection at +268");

#undef PN_HAL_STATIC_ASSERT
