#pragma once
// MenuToolkit: the menu widgets of the front end (items, rows, lists, grids,
// name entry) and the guest virtual calls on them. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.
//
// The widgets are called many times a frame, so two dispatchers recognise the
// retail vtable words of the widget classes and run the native method of a
// slot directly, with no service call; every other call is forwarded through
// the bridge.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/window_base.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// Retail vtable words of the menu widget classes.
namespace menu_vtable {
inline constexpr std::uint32_t kControl = 0x518E10;
inline constexpr std::uint32_t kControlB = 0x518E30;
inline constexpr std::uint32_t kProperties = 0x518E50;
inline constexpr std::uint32_t kText = 0x518E54;
inline constexpr std::uint32_t kRow = 0x518E78;
inline constexpr std::uint32_t kDots = 0x518EA0;
inline constexpr std::uint32_t kSlider = 0x518EA8;          // the slider's primary part
inline constexpr std::uint32_t kSliderText = 0x518EB0;      // its text part, 24 bytes in
inline constexpr std::uint32_t kTextScaled = 0x518ED4;
inline constexpr std::uint32_t kList = 0x518EF8;
inline constexpr std::uint32_t kScrollList = 0x518F18;
inline constexpr std::uint32_t kGrid = 0x518F38;
inline constexpr std::uint32_t kNameEntry = 0x518F40;
inline constexpr std::uint32_t kWrapper = 0x518F60;
inline constexpr std::uint32_t kWrapperInner = 0x518F70;
}  // namespace menu_vtable

class MenuToolkit {
 public:
  // Called as (object, slot, argument words) before a call is forwarded; true:
  // the call is handled. Nothing installs one.
  using Intercept =
      std::function<bool(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& words)>;

  MenuToolkit(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows)
      : bridge(memory, services), fonts(fonts), windows(windows) {}

  // A virtual call on a menu item. A devirtualised slot answers its native's
  // result; a forwarded one answers 0, and a caller that needs its answer
  // takes it with RetailServices::value(label, ...).
  std::uint32_t vcall_item(std::string_view label, std::uint32_t object, std::uint32_t slot,
                           const std::vector<std::uint32_t>& words = {});
  // The same for lists, grids, the name entry and the menu wrapper.
  std::uint32_t vcall_list(std::string_view label, std::uint32_t object, std::uint32_t slot,
                           const std::vector<std::uint32_t>& words = {});
  // Forwards one virtual call through the bridge under the label.
  void vcall(std::string_view label, std::uint32_t slot, std::uint32_t object,
             const std::vector<std::uint32_t>& words = {}, std::string text = {});

  // The text and its NUL at the guest address, as one write.
  void write_string(std::uint32_t address, const std::string& text);

  pcplatform::PcKit bridge;
  FontTools* fonts;
  WindowBase* windows;
  Intercept intercept;

 private:
  // The hook, else `vcall`; answers 1 when the hook handled the call, else 0.
  std::uint32_t forward(std::string_view label, std::uint32_t object, std::uint32_t slot,
                        const std::vector<std::uint32_t>& words);
};

}  // namespace plankrun::runtime::frontend
