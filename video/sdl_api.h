/*
 * Declares the table through which the video library reaches SDL, together with the types and
 * constants its signatures need. One macro list of slots feeds every use: here it becomes the
 * table's pointer fields, in `sdl_adapters.h` the adapter declarations, and in `sdl_api.cpp` the
 * assignments that fill the table. A caller runs `pn_sdl_load`, checks its result and then calls
 * through the shared `pn_sdl_api`; before that, and after `pn_sdl_unload`, the slots are null. The
 * types follow SDL3's view of things and live in their own namespace, so they never clash with
 * SDL2's types of similar names.
 */
#pragma once
// The video library's one door to SDL: a table of SDL's functions, loaded by
// name from the shared library at run time (never linked), that every part of
// the video library calls through. The table offers SDL3's calls and
// semantics; on this platform adapters carry them out over SDL2 2.26
// (window properties, window events as event types of their own, gamepads by
// instance id, a nanosecond clock, bool results, audio streams mixed on one
// playback device, PNG pictures, folder listings).
//
// `PnSdlApi` is a byte "loaded" padded to the pointer size, then 138 function
// pointers in a fixed order. SDL2 has no GPU interface: those slots exist and
// fail (null or false, with an SDL error text saying so).

#include <cstddef>
#include <cstdint>

// It is declared at global scope so that it names the same type as SDL2's header does, and window
// pointers pass through the adapters without a cast. Inside the namespace below it would be a
// different type.
struct SDL_Window;  // SDL's own opaque window

namespace plankrun::video::sdl {

using PropertiesID = std::uint32_t;
using DisplayID = std::uint32_t;
using WindowID = std::uint32_t;
using JoystickID = std::uint32_t;
using AudioDeviceID = std::uint32_t;
using Scancode = std::int32_t;
using GLContext = void*;
using FunctionPointer = void (*)(void);

// This and the next three types stay incomplete here, so callers can only hold and pass pointers
// to them. A gamepad is opened from a JoystickID and given back through `SDL_CloseGamepad`.
struct Gamepad;
// Distinct from Gamepad, so the compiler rejects a joystick pointer in a gamepad slot. The virtual
// button and axis setters take this type.
struct Joystick;
// Made by `SDL_CreateAudioStream` with a source and a destination format, and bound to a device in
// a separate step.
struct AudioStream;
// Locking and unlocking return nothing, so a caller gets no failure to check; only
// `SDL_CreateMutex` has a result.
struct Mutex;

// Subsystem bits of SDL_Init and friends.
inline constexpr std::uint32_t kInitAudio = 0x10;
// These bits have the same values in SDL2 and are combined with OR: video and gamepad together are
// 0x20 | 0x2000 = 0x2020. Starting video also starts events in SDL.
inline constexpr std::uint32_t kInitVideo = 0x20;
inline constexpr std::uint32_t kInitJoystick = 0x200;
// SDL2 calls the same bit its game controller subsystem, and starting it starts the joystick
// subsystem too.
inline constexpr std::uint32_t kInitGamepad = 0x2000;
inline constexpr std::uint32_t kInitEvents = 0x4000;

// Property names the window adapters know.
inline constexpr const char* kPropCreateTitle = "SDL.window.create.title";
// Width and height must be set as numbers. A value stored as another kind is treated as absent,
// and the window is then asked for with 0 on that side.
inline constexpr const char* kPropCreateWidth = "SDL.window.create.width";
inline constexpr const char* kPropCreateHeight = "SDL.window.create.height";
// This and the following switches must be set as booleans and count as false when absent. True
// here asks for full screen at the desktop's resolution, not for a change of display mode.
inline constexpr const char* kPropCreateFullscreen = "SDL.window.create.fullscreen";
// A window made hidden is created without being shown, so its owner can finish setting it up
// first.
inline constexpr const char* kPropCreateHidden = "SDL.window.create.hidden";
inline constexpr const char* kPropCreateResizable = "SDL.window.create.resizable";
inline constexpr const char* kPropCreateBorderless = "SDL.window.create.borderless";
// OpenGL and Vulkan are the two switches also read when an existing X11 window is adopted; there
// they become SDL2 hints instead of window flags.
inline constexpr const char* kPropCreateOpenGL = "SDL.window.create.opengl";
inline constexpr const char* kPropCreateVulkan = "SDL.window.create.vulkan";
// The X11 window to adopt (a number) and, in a window's properties, the X11
// window it lives in (its id held as a pointer-sized value).
inline constexpr const char* kPropCreateX11Window = "SDL.window.create.x11.window";
// Read this one with `SDL_GetPointerProperty`, unlike the creation property above, which is a
// number. It is absent when SDL does not run on X11, so the caller's default comes back.
inline constexpr const char* kPropX11Window = "SDL.window.x11.window";

// The adapters build this by position from SDL2's rectangle, so the order x, y, w, h matters. The
// right and bottom edges lie outside: x = 1920 with w = 1280 covers columns 1920 to 3199.
struct Rect {
  int x, y, w, h;
};

// The window adapters fill this by position, in the order of the fields, so moving a field here
// means changing `from_sdl2` as well. Several neighbours share a type, and the compiler would not
// notice a swap.
struct DisplayMode {
  // Counted from 1, with 0 for no display.
  DisplayID displayID;
  // This is SDL2's format value carried over unchanged, and it goes back to SDL2 unchanged when
  // the mode is given to a window. A mode written by hand therefore needs a format SDL2 knows.
  std::uint32_t format;
  int w, h;
  // The adapters put 1.0 here for every mode, since SDL2's mode record has no such field.
  float pixel_density;
  // In hertz. Modes that come from SDL2 hold whole numbers, and a fraction supplied by a caller is
  // cut off on the way back, so 143.9 is passed on as 143.
  float refresh_rate;
  // The exact rate as a fraction with the next field, for example 60/1. Check the denominator
  // before dividing: both are 0 when the rate is unknown.
  int refresh_rate_numerator;
  int refresh_rate_denominator;
  // Null in every mode the window adapters produce.
  void* internal;
};

// Pixel formats of surfaces: 32-bit words 0xAARRGGBB and 0xAABBGGRR.
inline constexpr std::uint32_t kPixelFormatARGB8888 = 0x16362004u;
// The names give the order from the highest byte of the word to the lowest. On a little-endian
// machine the bytes of ABGR8888 lie in memory as R, G, B, A, and those of ARGB8888 as B, G, R, A.
inline constexpr std::uint32_t kPixelFormatABGR8888 = 0x16762004u;

// A picture in memory, handed out by pointer from `SDL_LoadPNG` and `SDL_ConvertSurface` and given
// back through `SDL_DestroySurface`. Plain delete or free would bypass whatever stands behind it.
struct Surface {
  std::uint32_t flags;
  std::uint32_t format;
  int w, h;
  // The distance between rows in bytes, not pixels, and it may include padding. In a 32-bit
  // picture, pixel (x, y) starts at byte y * pitch + x * 4, so (3, 2) with a pitch of 512 is at
  // byte 1036.
  int pitch;
  // Rows start at this address; cast it to the element type that `format` calls for before
  // reading.
  void* pixels;
  int refcount;
  void* reserved;
};

// Event types.
enum EventType : std::uint32_t {
  // The quit, keyboard and mouse values are the same numbers in SDL2. The window values below are
  // SDL3's.
  kEventQuit = 0x100,
  // SDL2 reports window changes as one event type, 0x200, with a sub-event code. Here each change
  // is a type of its own, so a switch on `type` alone tells them apart.
  kEventWindowShown = 0x202,
  // Carries the new size in window coordinates, while the pixel-size event below concerns the
  // drawable area. On a high-density display the two sizes can differ, so a renderer should follow
  // the pixel one.
  kEventWindowResized = 0x206,
  kEventWindowPixelSizeChanged = 0x207,
  kEventWindowMinimized = 0x209,
  kEventWindowMaximized = 0x20A,
  kEventWindowRestored = 0x20B,
  kEventWindowFocusGained = 0x20E,
  kEventWindowFocusLost = 0x20F,
  // A request only: the window stays open until the program destroys it.
  kEventWindowCloseRequested = 0x210,
  kEventKeyDown = 0x300,
  kEventKeyUp = 0x301,
  kEventMouseMotion = 0x400,
  kEventMouseButtonDown = 0x401,
  kEventMouseButtonUp = 0x402,
  // The five gamepad values equal those of SDL2's game controller events, from 0x650 to 0x654.
  kEventGamepadAxisMotion = 0x650,
  kEventGamepadButtonDown = 0x651,
  kEventGamepadButtonUp = 0x652,
  kEventGamepadAdded = 0x653,
  kEventGamepadRemoved = 0x654,
};

// Every record below begins with these same three fields in this order, so `type` and `timestamp`
// can be read before the kind of event is known. A new record has to keep that beginning.
struct CommonEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;  // ns
};
// Used with the window event types. Both data fields mean something only for some of them; for the
// size events they are the new width and height.
struct WindowEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  // The number that `SDL_GetWindowID` gives for the window, not a pointer.
  WindowID windowID;
  std::int32_t data1;
  std::int32_t data2;
};
struct KeyboardEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  WindowID windowID;
  std::uint32_t which;
  // The physical key by position, independent of the keyboard layout, and the index to use in the
  // array from `SDL_GetKeyboardState`. Check it against that call's `numkeys` first.
  Scancode scancode;
  // The key as the current layout names it, so the same scancode can give different values here on
  // different layouts.
  std::uint32_t key;
  std::uint16_t mod;
  std::uint16_t raw;
  // Agrees with the event type: true for key down, false for key up.
  bool down;
  // True when the key was already held and the system is repeating it. Code that acts once per
  // press must skip these events.
  bool repeat;
};
// Used for button down and up. Mouse motion has a type value but no record of its own in the union
// below, so for it only the common fields apply.
struct MouseButtonEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  WindowID windowID;
  std::uint32_t which;
  std::uint8_t button;
  bool down;
  // 1 for a single click, 2 for a double click, and so on.
  std::uint8_t clicks;
  std::uint8_t padding;
  // The position inside the window. SDL2 counts in whole units, where SDL3 uses floats.
  float x, y;
};
// Reports one axis at a time; a stick moved diagonally therefore arrives as separate events for
// its two axes.
struct GamepadAxisEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  JoystickID which;
  std::uint8_t axis;
  // The full signed 16-bit range, -32768 to 32767. Negating it in 16 bits overflows at -32768, so
  // widen it first. Triggers rest at 0 and use only the positive half.
  std::int16_t value;
};
// Covers both press and release, with `down` telling which, in agreement with the event type.
struct GamepadButtonEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  JoystickID which;
  std::uint8_t button;
  bool down;
};
// Used when a gamepad arrives or leaves.
struct GamepadDeviceEvent {
  std::uint32_t type;
  std::uint32_t reserved;
  std::uint64_t timestamp;
  // The instance id, which can be passed to `SDL_OpenGamepad`. SDL2's own arrival event carries a
  // device index in this place, so the two must not be mixed.
  JoystickID which;
};

// Read `type` first and then only the member that belongs to it: a window type goes with `window`,
// a key type with `key`. `type` overlaps the first field of every record, so it is readable
// whichever one was written.
union Event {
  std::uint32_t type;
  CommonEvent common;
  WindowEvent window;
  KeyboardEvent key;
  MouseButtonEvent button;
  GamepadAxisEvent gaxis;
  GamepadButtonEvent gbutton;
  GamepadDeviceEvent gdevice;
  // Fixes the union at 128 bytes, well above the largest record here, so a new record up to that
  // size does not change how much space callers reserve.
  std::uint8_t padding[128];
};

// Virtual joysticks (the fields SDL2 can honour).
inline constexpr std::uint16_t kJoystickTypeGamepad = 1;
// Describes a joystick made in software for `SDL_AttachVirtualJoystick`. The id that call returns
// is what `SDL_OpenJoystick` needs before buttons and axes can be set.
struct VirtualJoystickDesc {
  std::uint32_t version;
  std::uint16_t type;
  // Written out so that the gap is explicit; it carries no information.
  std::uint16_t padding;
  std::uint16_t vendor_id;
  std::uint16_t product_id;
  // The counts bound the indices used later: with naxes = 6 the valid axes are 0 to 5.
  std::uint16_t naxes;
  std::uint16_t nbuttons;
  std::uint16_t nballs;
  std::uint16_t nhats;
  const char* name;
};

// OpenGL attributes of SDL_GL_SetAttribute.
enum GLAttr : int {
  // Attributes take effect when a window or context is created, so they have to be set before
  // that. Setting one afterwards leaves existing windows and contexts as they are.
  kGlRedSize = 0,
  kGlDoubleBuffer = 5,
  kGlDepthSize = 6,
  // Multisampling needs both values: 1 here to ask for a sample buffer, and the number of samples
  // per pixel in the next attribute.
  kGlMultisampleBuffers = 13,
  kGlMultisampleSamples = 14,
  // Major and minor are set separately, so version 3.3 takes two calls, each with the value 3.
  kGlContextMajorVersion = 17,
  kGlContextMinorVersion = 18,
  // From this value on the numbering differs from SDL2's. `adapt_SDL_GL_SetAttribute` compares
  // against this constant and adds 1, so the enumerators must keep SDL3's numbers.
  kGlContextFlags = 19,
  kGlContextProfileMask = 20,
};
// A value for `kGlContextProfileMask`, not an attribute itself.
inline constexpr int kGlContextProfileCore = 1;

// Audio.
inline constexpr std::uint16_t kAudioU8 = 0x0008;
// The low byte of a format is the sample size in bits: 0x10 is 16 bits, or 2 bytes. The top bit
// marks signed samples, which is why the unsigned 8-bit format lacks it.
inline constexpr std::uint16_t kAudioS16 = 0x8010;
// Signed, with the 0x0100 bit marking floating point, and 0x20 for 32 bits. The usual sample range
// is -1.0 to 1.0.
inline constexpr std::uint16_t kAudioF32 = 0x8120;
// Given to `SDL_OpenAudioDevice` to ask for the default playback device. Later calls take the id
// which that call returned.
inline constexpr AudioDeviceID kAudioDeviceDefaultPlayback = 0xFFFFFFFFu;
// The bytes of one frame follow from the format and the channels: 16-bit stereo takes 2 * 2 = 4
// bytes, and at 48000 frames per second that is 192000 bytes per second. Stream lengths are
// counted in bytes, so work in whole frames.
struct AudioSpec {
  std::uint16_t format;
  int channels;
  int freq;
};
using AudioStreamCallback = void (*)(void* userdata, AudioStream* stream, int additional_amount, int total_amount);

// Folder listings.
using GlobFlags = std::uint32_t;

// The GPU interface's objects; SDL2 has none, so no slot ever returns one.
struct GPUDevice;
// The types in this group are declared but never defined here. Pointers to them are enough for the
// slot signatures, and code that tries to create one by value does not compile.
struct GPUShader;
struct GPUGraphicsPipeline;
struct GPUSampler;
struct GPUTexture;
struct GPUBuffer;
struct GPUTransferBuffer;
struct GPUCommandBuffer;
struct GPUCopyPass;
struct GPURenderPass;
// From here on the names stand for descriptions passed in by const pointer, rather than objects
// returned by a slot. The failing adapters ignore their parameters, so no fields are needed.
struct GPUShaderCreateInfo;
struct GPUGraphicsPipelineCreateInfo;
struct GPUSamplerCreateInfo;
struct GPUTextureCreateInfo;
struct GPUBufferCreateInfo;
struct GPUTransferBufferCreateInfo;
struct GPUTextureTransferInfo;
struct GPUTextureRegion;
struct GPUTransferBufferLocation;
struct GPUBufferRegion;
struct GPUColorTargetInfo;
struct GPUDepthStencilTargetInfo;
struct GPUViewport;
struct GPUBufferBinding;
struct GPUTextureSamplerBinding;
struct GPUBlitInfo;

}  // namespace plankrun::video::sdl

// X(return type, name, parameters): the 138 slots in table order.
#define PN_SDL_API_SLOTS(X)                                                                                       \
  X(bool, SDL_Init, (std::uint32_t flags))                                                                        \
  X(void, SDL_Quit, (void))                                                                                       \
  X(bool, SDL_InitSubSystem, (std::uint32_t flags))                                                               \
  X(void, SDL_QuitSubSystem, (std::uint32_t flags))                                                               \
  X(std::uint32_t, SDL_WasInit, (std::uint32_t flags))                                                            \
  X(int, SDL_GetVersion, (void))                                                                                  \
  X(const char*, SDL_GetRevision, (void))                                                                         \
  X(const char*, SDL_GetError, (void))                                                                            \
  X(bool, SDL_SetHint, (const char* name, const char* value))                                                     \
  X(std::uint64_t, SDL_GetTicksNS, (void))                                                                        \
  X(const char*, SDL_GetScancodeName, (sdl::Scancode scancode))                                                   \
  X(void, SDL_DelayNS, (std::uint64_t ns))                                                                        \
  X(void, SDL_DelayPrecise, (std::uint64_t ns))                                                                   \
  X(std::uint64_t, SDL_GetPerformanceCounter, (void))                                                             \
  X(std::uint64_t, SDL_GetPerformanceFrequency, (void))                                                           \
  X(void, SDL_free, (void* memory))                                                                               \
  X(void*, SDL_malloc, (std::size_t size))                                                                        \
  X(std::size_t, SDL_strlcpy, (char* dst, const char* src, std::size_t maxlen))                                   \
  X(char**, SDL_GlobDirectory, (const char* path, const char* pattern, sdl::GlobFlags flags, int* count))         \
  X(sdl::Surface*, SDL_LoadPNG, (const char* file))                                                               \
  X(sdl::Surface*, SDL_ConvertSurface, (sdl::Surface * surface, std::uint32_t format))                            \
  X(void, SDL_DestroySurface, (sdl::Surface * surface))                                                           \
  X(sdl::PropertiesID, SDL_CreateProperties, (void))                                                              \
  X(void, SDL_DestroyProperties, (sdl::PropertiesID props))                                                       \
  X(bool, SDL_SetPointerProperty, (sdl::PropertiesID props, const char* name, void* value))                       \
  X(bool, SDL_SetStringProperty, (sdl::PropertiesID props, const char* name, const char* value))                  \
  X(bool, SDL_SetNumberProperty, (sdl::PropertiesID props, const char* name, std::int64_t value))                 \
  X(bool, SDL_SetBooleanProperty, (sdl::PropertiesID props, const char* name, bool value))                        \
  X(void*, SDL_GetPointerProperty, (sdl::PropertiesID props, const char* name, void* default_value))              \
  X(SDL_Window*, SDL_CreateWindowWithProperties, (sdl::PropertiesID props))                                       \
  X(void, SDL_DestroyWindow, (SDL_Window * window))                                                               \
  X(sdl::PropertiesID, SDL_GetWindowProperties, (SDL_Window * window))                                            \
  X(sdl::WindowID, SDL_GetWindowID, (SDL_Window * window))                                                        \
  X(bool, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h))                                               \
  X(bool, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h))                                       \
  X(sdl::DisplayID, SDL_GetPrimaryDisplay, (void))                                                                \
  X(bool, SDL_GetDisplayUsableBounds, (sdl::DisplayID display, sdl::Rect * rect))                                 \
  X(bool, SDL_GetDisplayBounds, (sdl::DisplayID display, sdl::Rect * rect))                                       \
  X(const sdl::DisplayMode*, SDL_GetDesktopDisplayMode, (sdl::DisplayID display))                                 \
  X(bool, SDL_SetWindowTitle, (SDL_Window * window, const char* title))                                           \
  X(bool, SDL_SetWindowFullscreen, (SDL_Window * window, bool fullscreen))                                        \
  X(sdl::DisplayID, SDL_GetDisplayForWindow, (SDL_Window * window))                                               \
  X(bool, SDL_GetClosestFullscreenDisplayMode,                                                                    \
    (sdl::DisplayID display, int w, int h, float refresh_rate, bool include_high_density_modes,                   \
     sdl::DisplayMode* closest))                                                                                  \
  X(bool, SDL_SetWindowFullscreenMode, (SDL_Window * window, const sdl::DisplayMode* mode))                       \
  X(bool, SDL_ShowCursor, (void))                                                                                 \
  X(bool, SDL_HideCursor, (void))                                                                                 \
  X(void, SDL_PumpEvents, (void))                                                                                 \
  X(bool, SDL_PollEvent, (sdl::Event * event))                                                                    \
  X(const bool*, SDL_GetKeyboardState, (int* numkeys))                                                            \
  X(SDL_Window*, SDL_GetKeyboardFocus, (void))                                                                    \
  X(std::uint32_t, SDL_GetMouseState, (float* x, float* y))                                                       \
  X(std::uint32_t, SDL_GetRelativeMouseState, (float* x, float* y))                                               \
  X(void, SDL_WarpMouseInWindow, (SDL_Window * window, float x, float y))                                         \
  X(sdl::JoystickID*, SDL_GetGamepads, (int* count))                                                              \
  X(sdl::Gamepad*, SDL_OpenGamepad, (sdl::JoystickID instance_id))                                                \
  X(void, SDL_CloseGamepad, (sdl::Gamepad * gamepad))                                                             \
  X(sdl::JoystickID, SDL_GetGamepadID, (sdl::Gamepad * gamepad))                                                  \
  X(const char*, SDL_GetGamepadName, (sdl::Gamepad * gamepad))                                                    \
  X(bool, SDL_GetGamepadButton, (sdl::Gamepad * gamepad, int button))                                             \
  X(std::int16_t, SDL_GetGamepadAxis, (sdl::Gamepad * gamepad, int axis))                                         \
  X(bool, SDL_RumbleGamepad, (sdl::Gamepad * gamepad, std::uint16_t low, std::uint16_t high, std::uint32_t ms))   \
  X(sdl::JoystickID, SDL_AttachVirtualJoystick, (const sdl::VirtualJoystickDesc* desc))                           \
  X(bool, SDL_DetachVirtualJoystick, (sdl::JoystickID instance_id))                                               \
  X(sdl::Joystick*, SDL_OpenJoystick, (sdl::JoystickID instance_id))                                              \
  X(void, SDL_CloseJoystick, (sdl::Joystick * joystick))                                                          \
  X(bool, SDL_SetJoystickVirtualButton, (sdl::Joystick * joystick, int button, bool down))                        \
  X(bool, SDL_SetJoystickVirtualAxis, (sdl::Joystick * joystick, int axis, std::int16_t value))                   \
  X(bool, SDL_GL_SetAttribute, (sdl::GLAttr attr, int value))                                                     \
  X(sdl::GLContext, SDL_GL_CreateContext, (SDL_Window * window))                                                  \
  X(bool, SDL_GL_MakeCurrent, (SDL_Window * window, sdl::GLContext context))                                      \
  X(sdl::FunctionPointer, SDL_GL_GetProcAddress, (const char* proc))                                              \
  X(bool, SDL_GL_DestroyContext, (sdl::GLContext context))                                                        \
  X(bool, SDL_GL_SwapWindow, (SDL_Window * window))                                                               \
  X(bool, SDL_GL_SetSwapInterval, (int interval))                                                                 \
  X(const char*, SDL_GetCurrentAudioDriver, (void))                                                               \
  X(int, SDL_GetNumAudioDrivers, (void))                                                                          \
  X(const char*, SDL_GetAudioDriver, (int index))                                                                 \
  X(sdl::AudioDeviceID, SDL_OpenAudioDevice, (sdl::AudioDeviceID device, const sdl::AudioSpec* spec))             \
  X(void, SDL_CloseAudioDevice, (sdl::AudioDeviceID device))                                                      \
  X(bool, SDL_ResumeAudioDevice, (sdl::AudioDeviceID device))                                                     \
  X(bool, SDL_GetAudioDeviceFormat, (sdl::AudioDeviceID device, sdl::AudioSpec * spec, int* sample_frames))       \
  X(sdl::AudioStream*, SDL_CreateAudioStream, (const sdl::AudioSpec* src_spec, const sdl::AudioSpec* dst_spec))   \
  X(void, SDL_DestroyAudioStream, (sdl::AudioStream * stream))                                                    \
  X(bool, SDL_BindAudioStream, (sdl::AudioDeviceID device, sdl::AudioStream * stream))                            \
  X(void, SDL_UnbindAudioStream, (sdl::AudioStream * stream))                                                     \
  X(bool, SDL_SetAudioStreamGetCallback,                                                                          \
    (sdl::AudioStream * stream, sdl::AudioStreamCallback callback, void* userdata))                               \
  X(bool, SDL_PutAudioStreamData, (sdl::AudioStream * stream, const void* buf, int len))                          \
  X(int, SDL_GetAudioStreamQueued, (sdl::AudioStream * stream))                                                   \
  X(bool, SDL_ClearAudioStream, (sdl::AudioStream * stream))                                                      \
  X(bool, SDL_SetAudioStreamFrequencyRatio, (sdl::AudioStream * stream, float ratio))                             \
  X(bool, SDL_SetAudioStreamGain, (sdl::AudioStream * stream, float gain))                                        \
  X(sdl::Mutex*, SDL_CreateMutex, (void))                                                                         \
  X(void, SDL_DestroyMutex, (sdl::Mutex * mutex))                                                                 \
  X(void, SDL_LockMutex, (sdl::Mutex * mutex))                                                                    \
  X(void, SDL_UnlockMutex, (sdl::Mutex * mutex))                                                                  \
  PN_SDL_API_GPU_SLOTS(X)

// Kept as a list of its own so that `sdl_adapt_gpu.cpp` can generate the failing functions from
// it, while the main list ends by including it. A slot added here gets its adapter automatically;
// one added above needs a handwritten adapter. The return type must be void or one whose empty
// value reads as failure, because the stubs return `T{}`. Parameters stay in parentheses so that
// their commas do not split the macro's arguments.
#define PN_SDL_API_GPU_SLOTS(X)                                                                                   \
  X(sdl::GPUDevice*, SDL_CreateGPUDevice, (std::uint32_t format_flags, bool debug_mode, const char* name))        \
  X(void, SDL_DestroyGPUDevice, (sdl::GPUDevice * device))                                                        \
  X(const char*, SDL_GetGPUDeviceDriver, (sdl::GPUDevice * device))                                               \
  X(std::uint32_t, SDL_GetGPUShaderFormats, (sdl::GPUDevice * device))                                            \
  X(sdl::GPUShader*, SDL_CreateGPUShader, (sdl::GPUDevice * device, const sdl::GPUShaderCreateInfo* info))        \
  X(void, SDL_ReleaseGPUShader, (sdl::GPUDevice * device, sdl::GPUShader * shader))                               \
  X(sdl::GPUGraphicsPipeline*, SDL_CreateGPUGraphicsPipeline,                                                     \
    (sdl::GPUDevice * device, const sdl::GPUGraphicsPipelineCreateInfo* info))                                    \
  X(void, SDL_ReleaseGPUGraphicsPipeline, (sdl::GPUDevice * device, sdl::GPUGraphicsPipeline * pipeline))         \
  X(sdl::GPUSampler*, SDL_CreateGPUSampler, (sdl::GPUDevice * device, const sdl::GPUSamplerCreateInfo* info))     \
  X(void, SDL_ReleaseGPUSampler, (sdl::GPUDevice * device, sdl::GPUSampler * sampler))                            \
  X(sdl::GPUTexture*, SDL_CreateGPUTexture, (sdl::GPUDevice * device, const sdl::GPUTextureCreateInfo* info))     \
  X(void, SDL_ReleaseGPUTexture, (sdl::GPUDevice * device, sdl::GPUTexture * texture))                            \
  X(sdl::GPUBuffer*, SDL_CreateGPUBuffer, (sdl::GPUDevice * device, const sdl::GPUBufferCreateInfo* info))        \
  X(void, SDL_ReleaseGPUBuffer, (sdl::GPUDevice * device, sdl::GPUBuffer * buffer))                               \
  X(sdl::GPUTransferBuffer*, SDL_CreateGPUTransferBuffer,                                                         \
    (sdl::GPUDevice * device, const sdl::GPUTransferBufferCreateInfo* info))                                      \
  X(void, SDL_ReleaseGPUTransferBuffer, (sdl::GPUDevice * device, sdl::GPUTransferBuffer * buffer))               \
  X(void*, SDL_MapGPUTransferBuffer, (sdl::GPUDevice * device, sdl::GPUTransferBuffer * buffer, bool cycle))      \
  X(void, SDL_UnmapGPUTransferBuffer, (sdl::GPUDevice * device, sdl::GPUTransferBuffer * buffer))                 \
  X(sdl::GPUCommandBuffer*, SDL_AcquireGPUCommandBuffer, (sdl::GPUDevice * device))                               \
  X(void, SDL_PushGPUVertexUniformData,                                                                           \
    (sdl::GPUCommandBuffer * commands, std::uint32_t slot, const void* data, std::uint32_t length))               \
  X(void, SDL_PushGPUFragmentUniformData,                                                                         \
    (sdl::GPUCommandBuffer * commands, std::uint32_t slot, const void* data, std::uint32_t length))               \
  X(sdl::GPUCopyPass*, SDL_BeginGPUCopyPass, (sdl::GPUCommandBuffer * commands))                                  \
  X(void, SDL_UploadToGPUTexture,                                                                                 \
    (sdl::GPUCopyPass * pass, const sdl::GPUTextureTransferInfo* source, const sdl::GPUTextureRegion* destination, \
     bool cycle))                                                                                                 \
  X(void, SDL_UploadToGPUBuffer,                                                                                  \
    (sdl::GPUCopyPass * pass, const sdl::GPUTransferBufferLocation* source,                                       \
     const sdl::GPUBufferRegion* destination, bool cycle))                                                        \
  X(void, SDL_EndGPUCopyPass, (sdl::GPUCopyPass * pass))                                                          \
  X(sdl::GPURenderPass*, SDL_BeginGPURenderPass,                                                                  \
    (sdl::GPUCommandBuffer * commands, const sdl::GPUColorTargetInfo* colour_targets, std::uint32_t count,        \
     const sdl::GPUDepthStencilTargetInfo* depth_target))                                                         \
  X(void, SDL_BindGPUGraphicsPipeline, (sdl::GPURenderPass * pass, sdl::GPUGraphicsPipeline * pipeline))          \
  X(void, SDL_SetGPUViewport, (sdl::GPURenderPass * pass, const sdl::GPUViewport* viewport))                      \
  X(void, SDL_SetGPUScissor, (sdl::GPURenderPass * pass, const sdl::Rect* scissor))                               \
  X(void, SDL_BindGPUVertexBuffers,                                                                               \
    (sdl::GPURenderPass * pass, std::uint32_t first_slot, const sdl::GPUBufferBinding* bindings,                  \
     std::uint32_t count))                                                                                        \
  X(void, SDL_BindGPUFragmentSamplers,                                                                            \
    (sdl::GPURenderPass * pass, std::uint32_t first_slot, const sdl::GPUTextureSamplerBinding* bindings,          \
     std::uint32_t count))                                                                                        \
  X(void, SDL_DrawGPUPrimitives,                                                                                  \
    (sdl::GPURenderPass * pass, std::uint32_t vertices, std::uint32_t instances, std::uint32_t first_vertex,      \
     std::uint32_t first_instance))                                                                               \
  X(void, SDL_EndGPURenderPass, (sdl::GPURenderPass * pass))                                                      \
  X(void, SDL_BlitGPUTexture, (sdl::GPUCommandBuffer * commands, const sdl::GPUBlitInfo* info))                   \
  X(bool, SDL_WindowSupportsGPUPresentMode, (sdl::GPUDevice * device, SDL_Window * window, int present_mode))     \
  X(bool, SDL_ClaimWindowForGPUDevice, (sdl::GPUDevice * device, SDL_Window * window))                            \
  X(void, SDL_ReleaseWindowFromGPUDevice, (sdl::GPUDevice * device, SDL_Window * window))                         \
  X(bool, SDL_SetGPUSwapchainParameters,                                                                          \
    (sdl::GPUDevice * device, SDL_Window * window, int composition, int present_mode))                            \
  X(bool, SDL_WaitAndAcquireGPUSwapchainTexture,                                                                  \
    (sdl::GPUCommandBuffer * commands, SDL_Window * window, sdl::GPUTexture * *texture, std::uint32_t * width,    \
     std::uint32_t * height))                                                                                     \
  X(bool, SDL_SubmitGPUCommandBuffer, (sdl::GPUCommandBuffer * commands))                                         \
  X(bool, SDL_GPUTextureSupportsFormat, (sdl::GPUDevice * device, int format, int type, std::uint32_t usage))     \
  X(void, SDL_DownloadFromGPUTexture,                                                                             \
    (sdl::GPUCopyPass * pass, const sdl::GPUTextureRegion* source, const sdl::GPUTextureTransferInfo* destination)) \
  X(bool, SDL_WaitForGPUIdle, (sdl::GPUDevice * device))

namespace plankrun::video {

// Turns a list entry into a pointer member: the entry for SDL_Init becomes
// `bool(*SDL_Init)(std::uint32_t flags);`. Calls through the table therefore look like ordinary
// SDL calls with `pn_sdl_api.` in front.
#define PN_SDL_API_FIELD(ret, name, params) ret(*name) params;
// The table must stay plain data, since loading and unloading clear it with memset. The order of
// the list is the memory layout: with 8-byte pointers, `loaded` is at offset 0, SDL_Init at 8 and
// SDL_Quit at 16, so inserting a slot in the middle moves all later ones.
struct PnSdlApi {
  // Set to 1 only after every slot is filled, so a nonzero value means the whole table is usable.
  // The alignment keeps the first pointer one pointer size from the start.
  alignas(void*) std::uint8_t loaded;
  PN_SDL_API_SLOTS(PN_SDL_API_FIELD)
};
#undef PN_SDL_API_FIELD

// Kept by hand, and it has to change together with the list.
inline constexpr std::size_t kSdlApiSlots = 138;
// With 8-byte pointers this requires 139 * 8 = 1112 bytes. A slot added or removed without
// changing the count stops the build, but two swapped slots keep the same size and pass unnoticed.
static_assert(sizeof(PnSdlApi) == (kSdlApiSlots + 1) * sizeof(void*), "a loaded byte and 138 slots");

// The table every part of the video library calls SDL through; all zero until
// `pn_sdl_load` succeeds.
extern PnSdlApi pn_sdl_api;

// The library file loaded: tried in the folder first, then through the
// system's search.
inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// Fills `pn_sdl_api`: 1 when it is complete (at once when it already is).
// The folder text (with its trailing separator; text longer than 250
// characters is not used) is put directly before the library's name; when
// that does not load, the name alone goes through the system's search. SDL's
// functions are looked up in slot order; the first one missing is named in
// `missing` (as is the library when it loads from neither place). On failure
// the library is unloaded and the table is all zero again: 0.
int pn_sdl_load(const char* folder, const char** missing);

// Unloads the library and empties the table (for a test that loads it twice).
void pn_sdl_unload();

}  // namespace plankrun::video
