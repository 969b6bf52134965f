/*
 * Declares one struct of function pointers, made from a single list of names, and the shared
 * instance api through which SDL2 is called. PN_SDL2_FUNCTIONS is the list, and PN_SDL2_FIELD
 * turns each name in it into a member of Functions with the type that SDL's own headers give it.
 * The same list can be expanded again to look the functions up, so the names need to be kept in
 * one place only. The pointers are null until the load has filled them, and calling through a null
 * one is undefined, so loading has to come first.
 */
#pragma once
// Inside the SDL adapters only: the SDL2 functions they are built on, looked
// up by name when the library is loaded, in the order the slots of
// `pn_sdl_api` first need them (so the first one missing is the one a slot
// nearest the start of the table lacks).

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// Takes the name of another macro as X and applies it to each function name in turn. The list
// supplies no separators, so X has to bring its own semicolons or commas. A function is added by a
// line at the place its first use calls for, and Functions then gains the member by itself. Each
// name must be a real function declared in the included SDL headers, because its address is taken;
// a name they lack stops the build. Every line but the last needs its closing backslash, and a //
// comment inside would swallow the rest.
#define PN_SDL2_FUNCTIONS(X)                                                                              \
  X(SDL_Init)                                                                                            \
  X(SDL_Quit)                                                                                            \
  X(SDL_InitSubSystem)                                                                                   \
  X(SDL_QuitSubSystem)                                                                                   \
  X(SDL_WasInit)                                                                                         \
  X(SDL_GetVersion)                                                                                      \
  X(SDL_GetRevision)                                                                                     \
  X(SDL_GetError)                                                                                        \
  X(SDL_SetHint)                                                                                         \
  X(SDL_GetPerformanceCounter)                                                                           \
  X(SDL_GetPerformanceFrequency)                                                                         \
  X(SDL_GetScancodeName)                                                                                 \
  X(SDL_Delay)                                                                                           \
  X(SDL_free)                                                                                            \
  X(SDL_malloc)                                                                                          \
  X(SDL_strlcpy)                                                                                         \
  X(SDL_SetError)                                                                                        \
  X(SDL_CreateWindow)                                                                                    \
  X(SDL_CreateWindowFrom)                                                                                \
  X(SDL_DestroyWindow)                                                                                   \
  X(SDL_GetWindowWMInfo)                                                                                 \
  X(SDL_GetWindowID)                                                                                     \
  X(SDL_GetWindowSize)                                                                                   \
  X(SDL_GetWindowSizeInPixels)                                                                           \
  X(SDL_GetNumVideoDisplays)                                                                             \
  X(SDL_GetDisplayUsableBounds)                                                                          \
  X(SDL_GetDisplayBounds)                                                                                \
  X(SDL_GetDesktopDisplayMode)                                                                           \
  X(SDL_SetWindowTitle)                                                                                  \
  X(SDL_SetWindowFullscreen)                                                                             \
  X(SDL_GetWindowDisplayIndex)                                                                           \
  X(SDL_GetClosestDisplayMode)                                                                           \
  X(SDL_SetWindowDisplayMode)                                                                            \
  X(SDL_ShowCursor)                                                                                      \
  X(SDL_PumpEvents)                                                                                      \
  X(SDL_PollEvent)                                                                                       \
  X(SDL_GetKeyboardState)                                                                                \
  X(SDL_GetKeyboardFocus)                                                                                \
  X(SDL_GetMouseState)                                                                                   \
  X(SDL_GetRelativeMouseState)                                                                           \
  X(SDL_WarpMouseInWindow)                                                                               \
  X(SDL_NumJoysticks)                                                                                    \
  X(SDL_IsGameController)                                                                                \
  X(SDL_JoystickGetDeviceInstanceID)                                                                     \
  X(SDL_GameControllerOpen)                                                                              \
  X(SDL_GameControllerClose)                                                                             \
  X(SDL_GameControllerGetJoystick)                                                                       \
  X(SDL_JoystickInstanceID)                                                                              \
  X(SDL_GameControllerName)                                                                              \
  X(SDL_GameControllerGetButton)                                                                         \
  X(SDL_GameControllerGetAxis)                                                                           \
  X(SDL_GameControllerRumble)                                                                            \
  X(SDL_JoystickAttachVirtual)                                                                           \
  X(SDL_JoystickDetachVirtual)                                                                           \
  X(SDL_JoystickOpen)                                                                                    \
  X(SDL_JoystickClose)                                                                                   \
  X(SDL_JoystickSetVirtualButton)                                                                        \
  X(SDL_JoystickSetVirtualAxis)                                                                          \
  X(SDL_GL_SetAttribute)                                                                                 \
  X(SDL_GL_CreateContext)                                                                                \
  X(SDL_GL_MakeCurrent)                                                                                  \
  X(SDL_GL_GetProcAddress)                                                                               \
  X(SDL_GL_DeleteContext)                                                                                \
  X(SDL_GL_SwapWindow)                                                                                   \
  X(SDL_GL_SetSwapInterval)                                                                              \
  X(SDL_GetCurrentAudioDriver)                                                                           \
  X(SDL_GetNumAudioDrivers)                                                                              \
  X(SDL_GetAudioDriver)                                                                                  \
  X(SDL_OpenAudioDevice)                                                                                 \
  X(SDL_PauseAudioDevice)                                                                                \
  X(SDL_CloseAudioDevice)                                                                                \
  X(SDL_CreateMutex)                                                                                     \
  X(SDL_DestroyMutex)                                                                                    \
  X(SDL_LockMutex)                                                                                       \
  X(SDL_UnlockMutex)

namespace plankrun::video::sdl2 {

// For SDL_Delay this gives decltype(&::SDL_Delay) SDL_Delay; which is a pointer member with the
// function's exact signature and calling convention, so a call with unsuitable arguments fails to
// compile. The leading :: is needed because member and function share one name: it picks SDL's
// global declaration and not the member. decltype does not evaluate its operand, so naming the
// function here asks nothing of the linker. The macro is undefined after the struct because it
// serves this one expansion.
#define PN_SDL2_FIELD(name) decltype(&::name) name;
// Members stand in the order of the list, one plain function pointer each, so a call reads like
// the SDL one with api in front, as in api.SDL_Delay(10). No member has a default value: api
// starts out null because it has static storage, but a local Functions would hold indeterminate
// pointers unless written as Functions f{}. Copying the struct copies addresses only, and they
// stay valid just as long as the library stays loaded. A new line in the list changes the layout,
// so all code that includes this header must be rebuilt together.
struct Functions {
  PN_SDL2_FUNCTIONS(PN_SDL2_FIELD)
};
#undef PN_SDL2_FIELD

// Filled by `pn_sdl_load`, zero otherwise.
extern Functions api;

}  // namespace plankrun::video::sdl2
