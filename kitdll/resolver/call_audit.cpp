#include "kitdll/resolver/call_audit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "kitdll/fatal/fatal.h"
#include "kitdll/host/service_names.h"
#include "kitdll/host/service_tables.h"
#include "kitdll/kits/kits.h"
#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/no_op_natives.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/resolver/native_lookup.h"
#include "kitdll/seams/seam_dispatch.h"
#include "platform/environment.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/guest/hex_text.h"

namespace plankrun::kitdll {

namespace {

using runtime::AuditedCall;
using runtime::guest::hex;

// The audit's settings and what it has seen, behind one lock: calls come from
// the game thread, but the music thread reaches the host layer too.
struct AuditState {
  std::mutex lock;
  bool fails = false;
  AuditReporter reporter = nullptr;
  std::FILE* pairs = nullptr;
  std::set<std::string> pairs_seen;
  std::set<std::string> lines_seen;
  std::set<std::string> notes_seen;  // the calls of addresses that nothing answers yet
};

AuditState& state() {
  static AuditState* audit = new AuditState;  // lives to the end: threads may call while the process exits
  return *audit;
}

// A call as the host will make it: the address it reaches, the words it
// passes and how; or nothing for a service that is not a call by address.
struct ResolvedCall {
  std::uint32_t address = 0;
  std::size_t count = 0;
  bool virtual_call = false;
  std::string via;  // the service's name when a named service stands for the address
  bool variadic = false;
};

// The target in the virtual table of the object in the first word, when the
// kits' memory can tell it.
std::optional<std::uint32_t> virtual_target(const AuditedCall& call, std::uint32_t slot) {
  if (g_kits == nullptr || call.count == 0) return std::nullopt;
  try {
    const auto& memory = memory_of(*g_kits);
    const auto table = runtime::guest::read_scalar<std::uint32_t>(memory, call.words[0]);
    return runtime::guest::read_scalar<std::uint32_t>(memory, table + 4 * slot);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<ResolvedCall> resolve(const AuditedCall& call) {
  const std::string_view name = call.name;
  if (const auto address = address_after(name, kEnginePrefix)) {
    return ResolvedCall{*address, call.count, call.virtual_call, {}, false};
  }
  if (const auto address = address_after(name, kVcallPrefix)) {
    return ResolvedCall{*address, call.count, true, {}, false};
  }
  const std::size_t count = call.count + text_service_added_words(name, call.count);
  if (const VirtualService* service = find_virtual_service(name); service != nullptr && call.count != 0) {
    const auto target = virtual_target(call, service->slot);
    if (!target) return std::nullopt;
    return ResolvedCall{*target, count, true, std::string(name), false};
  }
  if (const LiveCall* live = find_live_call(name)) {
    return ResolvedCall{live->address, count + live->prepend_count, false, std::string(name), live->variadic};
  }
  if (const ServiceAddress* service = find_service(name)) {
    return ResolvedCall{service->address, count, false, std::string(name), false};
  }
  return std::nullopt;
}

std::string caller_name() {
  const char* native = running_native();
  return native != nullptr ? std::string(native) : std::string("(no native running)");
}

std::string callee_text(const ResolvedCall& call, const char* name) {
  std::string text = call.via.empty() ? std::string() : "service '" + call.via + "' ";
  text += "0x" + hex(call.address);
  if (name != nullptr) text += std::string(" ") + name;
  return text;
}

std::string passed_text(const ResolvedCall& call) {
  return std::to_string(call.count) + (call.count == 1 ? " word" : " words") +
         (call.virtual_call ? " through the virtual table" : "");
}

void default_report(const std::string& line) {
  AuditState& audit = state();
  {
    std::lock_guard<std::mutex> guard(audit.lock);
    if (!audit.lines_seen.insert(line).second && !audit.fails) return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  if (audit.fails) fatal(caller_name(), line);
}

void report(const std::string& line) {
  AuditReporter reporter = nullptr;
  {
    AuditState& audit = state();
    std::lock_guard<std::mutex> guard(audit.lock);
    if (audit.pairs != nullptr) {
      std::fprintf(audit.pairs, "mismatch\t%s\n", line.c_str());
      std::fflush(audit.pairs);
    }
    reporter = audit.reporter;
  }
  (reporter != nullptr ? reporter : &default_report)(line);
}

void record_pair(const std::string& caller, const ResolvedCall& call, const char* callee) {
  AuditState& audit = state();
  std::lock_guard<std::mutex> guard(audit.lock);
  if (audit.pairs == nullptr) return;
  std::string line = caller + "\t" + hex(call.address) + "\t" + (callee != nullptr ? callee : "-");
  if (audit.pairs_seen.insert(line).second) {
    std::fprintf(audit.pairs, "pair\t%s\n", line.c_str());
    std::fflush(audit.pairs);
  }
}

// Routines whose retail callers push further words than the routine takes,
// which it does not read (the resolver drops them from the end).
constexpr std::uint32_t kDropsSurplusWords[] = {
    0x454E50,  // GameFmv_Start: the level preview passes 1
    0x454E70,  // GameFmv_Update: the level preview passes 1
    0x4586F0,  // Init_Restart: the main loop passes (0, 16)
    0x466A00,  // ReplayLoadingBanner ("panel_prepare"): the panel passes its object
    0x473A00,  // Mess_LoadFont ("mess_load_font"): the panel passes (name, 2, 2, -1)
    0x473BE0,  // Mess_SetCurrentFont ("mess_set_current_font"): the panel passes its font word
    0x490730,  // Skater_OuterFloorRecoveryCheck: (skater, x, y, z, text); it reads the first four
    0x4B1980,  // Skater_MapEnabledIndex: the appearance set-up passes the player twice
    0x4B8560,  // Tag_CheckCaught: the physics frame passes the skater
    0x4B9AC0,  // FallingTextEffect_ClearClip ("falling_clear_clip"): the panel passes a word
    0x4C4BD0,  // Trig_TriggerCommandPoint: both face tests pass (command point, 1)
    0x4CB430,  // Replay_RecordSplat: the blood splat passes the count after (skater, kind)
    0x4E7090,  // PCMovie_PlayGameFMV: the game movie's caller passes one word
    0x4E8710,  // PsxStub_ReturnArg_004e8710: the display set-up passes five words; it answers the first
    0x4E8720,  // PsxStub_ReturnArg_004e8720: likewise
};

bool drops_surplus_words(std::uint32_t address) {
  return std::find(std::begin(kDropsSurplusWords), std::end(kDropsSurplusWords), address) !=
         std::end(kDropsSurplusWords);
}

// Word lists that a routine's caller gives only under scripted replay, where
// no service host runs the call: the caller's own replay form (what the log
// holds and the script answers), never a live call. Each is accepted only in
// replay, from that caller, with exactly those words; its live form is
// checked like any other call.
struct ReplayOnlyForm {
  std::uint32_t callee;
  std::size_t words;
  const char* caller;  // the running native, or "(no native running)"
};

constexpr ReplayOnlyForm kReplayOnlyForms[] = {
    {0x420420, 1, "CreateEditor_SetupScene"},      // MySkater__FindBoardChecksum: [skater]
    {0x425CA0, 1, "CardWindow_Draw"},              // Text_Layout ("textbox_set_text"): [box]
    {0x425CA0, 1, "CardWindow_Update"},            // likewise
    {0x44A4D0, 0, "Text_Layout"},                  // Font_TextWidth ("text_width"): no word, the text alone
    {0x45B080, 1, "LevelSelect_Update"},           // ModeMenu_Result: [menu]
    {0x4674D0, 1, "CommonFe_LoadFaceBitmap"},      // Skater_LoadBitmap: [face bitmap]
    {0x48AAD0, 1, "Create_RememberPalette"},       // Pal_CopyToMemory ("palette_read"): [handle]
    {0x48AB00, 1, "Palette_ShiftHsv"},             // Pal_StoreFromMemory ("palette_store"): [handle]
    {0x48AD50, 0, "Front_LoadGame"},               // Panel_LoadRuntimeSprites: no argument word
    {0x48FD60, 3, "MySkater__ApplyBodyScale"},     // Skater_Fatten: the three words without the object
    {0x4B0B50, 0, "ShellUtils_Tail"},              // RecordBank_Construct: no argument word
    {0x4B18D0, 1, "Skater_LoadPlayerResources"},   // SkaterManager_SelectCharacterChecked: [m]
    {0x4B18D0, 1, "Skater_SetupAppearance"},       // likewise
    {0x4B4AD0, 2, "CommonFe_BusiestMaterial"},     // PSX_CollectModelMaterials: [record, model]
    {0x4DD520, 0, "CMenu__Update"},                // MenuRows_PickByMouse: no argument word
    {0x4B47A0, 1, "(no native running)"},          // PlayerSpool_LoadPartManifest: [name]
};

bool replay_only_form(std::uint32_t callee, std::size_t words, const std::string& caller) {
  return std::any_of(std::begin(kReplayOnlyForms), std::end(kReplayOnlyForms), [&](const ReplayOnlyForm& form) {
    return form.callee == callee && form.words == words && caller == form.caller;
  });
}

// Retail addresses that callers reach but that nothing answers yet: no
// natives row, no seam, no alias. Their callers leave the call (the host
// refuses it, the caller goes on, see `engine_or_leave`), so the audit notes
// each once on standard error instead of reporting a mismatch.
struct AddressWithoutRoutine {
  std::uint32_t address;
  const char* what;
};

constexpr AddressWithoutRoutine kAddressesWithoutRoutine[] = {
    {0x465F60, "the view transform of a direction, in place"},  // M3D_RenderStage, Tag_DrawPointers,
                                                                 // Tag_PointerToSkater
    {0x4B93A0, "a tape's default model"},                       // Tape_Construct
};

const AddressWithoutRoutine* address_without_routine(std::uint32_t address) {
  const auto found = std::find_if(std::begin(kAddressesWithoutRoutine), std::end(kAddressesWithoutRoutine),
                                  [&](const AddressWithoutRoutine& known) { return known.address == address; });
  return found != std::end(kAddressesWithoutRoutine) ? found : nullptr;
}

void note_without_routine(const std::string& line) {
  AuditState& audit = state();
  {
    std::lock_guard<std::mutex> guard(audit.lock);
    if (audit.pairs != nullptr) {
      std::fprintf(audit.pairs, "unanswered\t%s\n", line.c_str());
      std::fflush(audit.pairs);
    }
    if (!audit.notes_seen.insert(line).second) return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// Follows the retail jump thunks to the address that answers.
std::uint32_t through_jump_thunks(std::uint32_t address) {
  for (int step = 0; step < 4; ++step) {
    const std::optional<std::uint32_t> target = jump_thunk_target(address);
    if (!target) break;
    address = *target;
  }
  return address;
}

}  // namespace

bool words_fit(const CalleeShape& shape, std::size_t count, bool virtual_call) {
  const std::size_t stack = shape.stack_words;
  switch (shape.convention) {
    case 0:
      if (virtual_call) return stack == 0 && (count == 1 || (shape.ignores_words && count >= 1));
      return shape.variadic || shape.ignores_words ? count >= stack : count == stack;
    case 1:
      return count == stack + 1 || (!virtual_call && count == stack);
    case 2:
      return count == stack + 1;
    default:
      return false;
  }
}

std::string shape_text(const CalleeShape& shape) {
  std::string text = "convention " + std::to_string(shape.convention) + " with ";
  if (shape.convention == 2) text += "the object word and ";
  text += std::to_string(shape.stack_words) + (shape.stack_words == 1 ? " stack word" : " stack words");
  if (shape.variadic) text += ", variadic";
  return text;
}

void check_call(const AuditedCall& call) {
  std::optional<ResolvedCall> resolved = resolve(call);
  if (!resolved) return;
  resolved->address = through_jump_thunks(resolved->address);
  const std::string caller = caller_name();
  const Native* row = find_native(resolved->address);
  record_pair(caller, *resolved, row != nullptr ? row->name : nullptr);
  if (row == nullptr) {
    // A vtable that holds no retail routine is a test's own; a retail one
    // holds only routines with natives rows or seams.
    if (seam_implemented(resolved->address) || resolved->virtual_call) return;
    if (const AddressWithoutRoutine* known = address_without_routine(resolved->address)) {
      note_without_routine("call audit: " + caller + " calls " + callee_text(*resolved, nullptr) + " (" + known->what +
                           "), which has no routine yet: the call is left");
      return;
    }
    report("call audit: " + caller + " calls " + callee_text(*resolved, nullptr) + " with " +
           passed_text(*resolved) + "; the address has neither a natives row nor a seam");
    return;
  }
  const CalleeShape shape{row->convention, row->stack_words, resolved->variadic,
                          native_is_no_op(row->address) || drops_surplus_words(row->address)};
  if (words_fit(shape, resolved->count, resolved->virtual_call)) return;
  if (call.replay && replay_only_form(row->address, resolved->count, caller)) return;
  report("call audit: " + caller + " calls " + callee_text(*resolved, row->name) + " with " + passed_text(*resolved) +
         "; its natives row takes " + shape_text(shape));
}

void start_call_audit() {
  static const bool started = [] {
    const std::optional<std::string> mode = platform::get_env("PN_CALL_AUDIT");
    if (!mode || mode->empty()) return false;
    AuditState& audit = state();
    audit.fails = *mode == "fail";
    if (const std::optional<std::string> pairs = platform::get_env("PN_CALL_AUDIT_PAIRS"); pairs && !pairs->empty()) {
      audit.pairs = std::fopen(pairs->c_str(), "a");
    }
    runtime::install_call_checker(&check_call);
    return true;
  }();
  (void)started;
}

bool call_audit_fails() {
  start_call_audit();
  return state().fails;
}

AuditReporter set_call_audit_reporter(AuditReporter reporter) {
  AuditState& audit = state();
  std::lock_guard<std::mutex> guard(audit.lock);
  return std::exchange(audit.reporter, reporter);
}

}  // namespace plankrun::kitdll
