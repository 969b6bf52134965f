#pragma once
// Marks a C function exported by the game library by name.
#define PN_EXPORT extern "C" __attribute__((visibility("default")))
