#pragma once
// The park menu's arena: the editor's arena with every call by retail
// address hooked, menu wrappers that `MenuWrapper_Construct` makes as
// stand-ins (each answers "finished" and its chosen id as the test sets
// them, and counts its steps), the park menu's retail texts, a labels
// resource and the built-in parks' resources.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {

class ParkMenuArena : public EditorArena {
 protected:
  using Words = std::vector<std::uint32_t>;
  using Calls = std::vector<Words>;

  static constexpr std::uint32_t kConstruct = 0x4329D0, kLoadLabels = 0x433160, kDeleteMenu = 0x432B60,
                                 kDestroy = 0x432B80, kUpdate = 0x432C10, kProcess = 0x432C60, kSetMode = 0x433090,
                                 kLoadByName = 0x432F60, kSetParkName = 0x432980;
  static constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kWrapperConstruct = 0x472EF0,
                                 kParkListLoad = 0x4DC3A0, kSetCustomLevel = 0x4DE180,
                                 kLoadCustomLevel = 0x4F6140, kDeleteCustomLevel = 0x4F6400,
                                 kClassDelete = 0x466BB0;
  // The stand-in wrapper's slots 0..3, and its inner list's draw.
  static constexpr std::uint32_t kWidgetDelete = 0x00F10000, kWidgetStep = 0x00F10010,
                                 kWidgetFinished = 0x00F10020, kWidgetChoice = 0x00F10030,
                                 kInnerDraw = 0x00F10040;
  static constexpr std::uint32_t kMenuClass = 0x518850, kBaseClass = 0x5184B4, kMissingLabel = 0x5252F0;
  static constexpr std::uint32_t kScratchName = 0x7FF00900, kRowIds = 0x7FF00A00;
  static constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

  struct Widget {
    Words built;  // the construction's words after the object
    bool finished = false;
    std::uint32_t choice = kMinusOne;
    int steps = 0;
    int deletes = 0;
    std::uint32_t inner = 0;
  };

  ParkMenuArena() {
    also = [this](const SeenCall& seen) {
      if (seen.name == "operator_new") {
        const std::uint32_t size = seen.args.at(0);
        a.host.answers["operator_new"] = refuse_new.count(size) != 0 ? 0 : block(size);
      }
    };
    editor().alloc_maps();
    cells = u32(u32(runtime::leveleditor::layout::kRowTable));
    put_text(runtime::leveleditor::layout::kNameFormat, "%s");
    put_text(0x5287DC, "park%d.prk");
    put_text(0x528814, "parks.txt");
    put_text(0x528810, "%s?");  // four bytes before the labels name
    put_u32(kMenuClass, kDeleteMenu);  // slot 0 of the park menu's class table
    widget_table = block(16);
    for (std::uint32_t k = 0; k < 4; ++k) put_u32(widget_table + 4 * k, kWidgetDelete + 16 * k);
    inner_table = block(16);
    put_u32(inner_table + 12, kInnerDraw);

    hook_calls();
    run_natives = {kLoadLabels, kDeleteMenu, kDestroy, kUpdate, kProcess, kSetMode, kLoadByName,
                   kSetParkName};
    // Five words: past the editor arena's own runner.
    hook_work[kConstruct] = [](const Words& w) {
      return kitdll::find_native(kConstruct)->thunk.as<5>()(w.at(0), w.at(1), w.at(2), w.at(3), w.at(4));
    };
    hook_work[kWrapperConstruct] = [this](const Words& w) {
      const std::uint32_t object = w.at(0);
      Widget& widget = widgets[object];
      widget.built.assign(w.begin() + 1, w.end());
      widget.inner = block(8);
      put_u32(widget.inner, inner_table);
      put_u32(object, widget_table);
      put_u32(object + 4, widget.inner);
      return object;
    };
    hook_work[kWidgetDelete] = [this](const Words& w) { return ++widgets.at(w.at(0)).deletes, 0u; };
    hook_work[kWidgetStep] = [this](const Words& w) { return ++widgets.at(w.at(0)).steps, 0u; };
    hook_work[kWidgetFinished] = [this](const Words& w) { return widgets.at(w.at(0)).finished ? 0x101u : 0x100u; };
    hook_work[kWidgetChoice] = [this](const Words& w) { return widgets.at(w.at(0)).choice; };
    hook_work[kInnerDraw] = [](const Words& w) { return w.at(0) ^ 0xD0D0u; };
    // Resources by name: the size of the one opened, its bytes at its load.
    hook_work[kOpenResource] = [this](const Words& w) {
      opened = text_at(w.at(0));
      const auto found = resources.find(opened);
      return found == resources.end() ? kMinusOne : static_cast<std::uint32_t>(found->second.size());
    };
    hook_work[kLoadResource] = [this](const Words& w) {
      const std::string& bytes = resources.at(opened);
      a.memory.write(w.at(0), bytes.data(), bytes.size());
      return 0u;
    };
  }

  // A labels resource of `count` labels "Park <i>", each line ended by CR LF.
  static std::string labels(std::uint32_t count) {
    std::string out = "; built-in parks\r\n";
    for (std::uint32_t i = 0; i < count; ++i) out += "$Park " + std::to_string(i) + "\r\n";
    return out;
  }
  // A built-in parks menu over a fresh buffer, driven by pad `pad`.
  std::uint32_t built_in_menu(std::uint32_t pad = 0) {
    if (resources.count("parks.txt") == 0) resources["parks.txt"] = labels(50);
    record = block(324);
    buffer = block(8192);
    call(kConstruct, record, 0, buffer, 0, pad);
    return record;
  }
  // A park files menu over the cell grid or a fresh buffer, with its row
  // texts as the park list gives them (`names`, or the no-files row).
  std::uint32_t park_files_menu(const std::vector<std::string>& names, bool over_cells = false) {
    record = block(324);
    buffer = over_cells ? cells : block(7680 + 16);  // with a spare line past the park
    hook_work[kParkListLoad] = [this, names](const Words& w) {
      for (std::uint32_t i = 0; i < 50; ++i) {
        put_u32(w.at(0) + 124 + 4 * i, i < names.size() ? text(names[i]) : text(""));
        put_u32(w.at(1) + 4 * i, i < names.size() ? i : names.empty() && i == 0 ? 1000 : kMinusOne);
      }
      put_u32(w.at(0) + 120, block(50 * 260));
      return 0u;
    };
    call(kConstruct, record, 1, buffer, 0, 0);
    return record;
  }
  Widget& list() { return widgets.at(u32(record + 116)); }
  Widget& confirm() { return widgets.at(u32(record + 4)); }
  // The widget chooses (or backs out with -1).
  void choose(Widget& widget, std::uint32_t id) {
    widget.finished = true;
    widget.choice = id;
  }
  std::string park_name() const { return text_at(runtime::leveleditor::layout::kParkNameText); }
  std::vector<std::uint32_t> logs() const {
    std::vector<std::uint32_t> out;
    for (const auto& words : args_of("printf_log")) out.push_back(words.at(0));
    return out;
  }

  std::map<std::uint32_t, Widget> widgets;
  std::map<std::string, std::string> resources;
  std::set<std::uint32_t> refuse_new;  // operator_new sizes answered with 0
  std::string opened;
  std::uint32_t widget_table = 0, inner_table = 0, cells = 0, record = 0, buffer = 0;
};

}  // namespace plankrun::testing
