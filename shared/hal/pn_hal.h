#pragma once
/* The HAL contract between the game library and the video library. Every HAL
   table is a name followed by operations in a fixed slot order, owned by the
   video library for the life of the process; the game library keeps only
   pointers to them. Records and tables are declared here as the code that
   uses them arrives; so far the game library only passes these by pointer. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The video table: its name, then its drawing operations. */
typedef struct PnHalVideo PnHalVideo;

/* The lighting record the draw kit hands to the atmosphere sink once a frame. */
typedef struct PnHalAtmosphere PnHalAtmosphere;

/* A level's cover map record, handed to the cover sink; valid only during the call. */
typedef struct PnHalCoverMap PnHalCoverMap;

/* Called after every present with the frame number and the caller's context. */
typedef void (*PnHalPresentCallback)(uint32_t frame, void* context);
typedef void (*PnHalAtmosphereSink)(const PnHalAtmosphere* atmosphere);
typedef void (*PnHalCoverSink)(const PnHalCoverMap* cover);

#ifdef __cplusplus
}
#endif
