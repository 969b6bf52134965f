// A native called by retail address (Fixed_MulQ12, 0x4F5FC0): through the
// host program's export, through the resolver, through a kit's call by
// address (the address as a number to the service host), through the same
// call by its "engine_" service name and through its entry thunk alone, each
// against a plain indirect call of the same kit method; and an empty built-in
// native and a method returning its object, by the export, by a kit's call,
// method call and virtual call, against an empty function; and a leaf kit
// method (SlicedImage2__screenWidth, 0x457820) by a kit's virtual call, by
// its method call and by the export, against an indirect call of the method.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/resolver.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/renderkit/image_layout.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/bridge/guest_scalar.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/attached_library.h"

namespace {

using plankrun::runtime::mathkit::MathKit;

constexpr std::uint32_t kFixedMulQ12 = 0x4F5FC0;
// A built-in native that does nothing: its calls show the cost of the path
// alone, where the maths of Fixed_MulQ12 can hide it.
constexpr std::uint32_t kEmptyHook = 0x401240;
// A built-in method that returns its object (EditorInModel_Construct): the
// export's path for a method's words.
constexpr std::uint32_t kReturnThis = 0x43F8E0;

// The library attached once to the benchmark's own arena, in direct mode.
void attach_once() {
  static const bool attached = [] {
    plankrun::testing::attach_library();
    return true;
  }();
  benchmark::DoNotOptimize(attached);
}

void call_baseline_indirect(benchmark::State& state) {
  attach_once();
  MathKit& kit = plankrun::kitdll::g_kits->math_kit;
  // Volatile, so the call stays an indirect call the compiler cannot inline.
  std::int32_t (MathKit::*volatile method)(std::int32_t, std::int32_t) = &MathKit::mul_q12;
  std::int32_t a = 0x1800;
  for (auto _ : state) {
    benchmark::DoNotOptimize((kit.*method)(a, 0x2400));
    ++a;
  }
}

void call_entry_thunk(benchmark::State& state) {
  attach_once();
  const plankrun::kitdll::Native* native = plankrun::kitdll::find_native(kFixedMulQ12);
  auto* volatile thunk = native->thunk.as<2>();
  std::uint32_t a = 0x1800;
  for (auto _ : state) {
    benchmark::DoNotOptimize(thunk(a, 0x2400));
    ++a;
  }
}

void call_by_address_export(benchmark::State& state) {
  attach_once();
  std::uint32_t words[2] = {0x1800, 0x2400};
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn_standalone_call(kFixedMulQ12, words, 2));
    ++words[0];
  }
}

void call_by_address_resolver(benchmark::State& state) {
  namespace kitdll = plankrun::kitdll;
  attach_once();
  const std::string no_text;
  const kitdll::CallWhat what = kitdll::CallWhat::origin(kitdll::CallWhat::kProgram);
  std::uint32_t a = 0x1800;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kitdll::resolve_and_call(kFixedMulQ12, {a, 0x2400}, no_text, what, false));
    ++a;
  }
}

void call_by_address_kit(benchmark::State& state) {
  attach_once();
  plankrun::runtime::pcplatform::PcKit& kit = plankrun::kitdll::g_kits->math_kit.bridge;
  std::uint32_t a = 0x1800;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kit.engine_value(kFixedMulQ12, {a, 0x2400}));
    ++a;
  }
}

// The same call by its service name, as the words and the name travel to a
// host that answers by name: the name built, the words in a vector, the host
// parsing the address back and the value taken by name.
void call_by_service_name_kit(benchmark::State& state) {
  attach_once();
  plankrun::runtime::RetailServices& services = plankrun::kitdll::g_kits->math_kit.bridge.services;
  std::uint32_t a = 0x1800;
  for (auto _ : state) {
    const std::string name = plankrun::runtime::pcplatform::engine_service_name(kFixedMulQ12);
    services.note(name, {a, 0x2400}, {});
    benchmark::DoNotOptimize(services.value(name, 0));
    ++a;
  }
}

[[gnu::noinline]] std::uint32_t nothing(std::uint32_t) { return 0; }

// A guest object whose virtual table's slot 1 is the method returning its object.
constexpr std::uint32_t kObject = 0x20000000;
constexpr std::uint32_t kTable = kObject + 0x100;
constexpr std::uint32_t kSlot = 1;
// Slot 2 of the same table: the image's scaled width, a method that reads two
// fields of its object and multiplies.
constexpr std::uint32_t kScaledWidth = 0x457820;
constexpr std::uint32_t kWidthSlot = 2;

plankrun::runtime::pcplatform::PcKit& object_kit() {
  attach_once();
  plankrun::runtime::pcplatform::PcKit& kit = plankrun::kitdll::g_kits->math_kit.bridge;
  static const bool laid = [&] {
    plankrun::testing::commit_guest(kObject, 0x1000);
    plankrun::runtime::guest::write_scalar<std::uint32_t>(kit.memory, kObject, kTable);
    plankrun::runtime::guest::write_scalar<std::uint32_t>(kit.memory, kTable + 4 * kSlot, kReturnThis);
    plankrun::runtime::guest::write_scalar<std::uint32_t>(kit.memory, kTable + 4 * kWidthSlot, kScaledWidth);
    namespace images = plankrun::runtime::renderkit::images;
    plankrun::runtime::guest::write_scalar<std::int16_t>(kit.memory, kObject + images::kWidth, 96);
    plankrun::runtime::guest::write_scalar<std::int32_t>(kit.memory, kObject + images::kScale, 0x1800);
    return true;
  }();
  benchmark::DoNotOptimize(laid);
  return kit;
}

void empty_baseline_indirect(benchmark::State& state) {
  std::uint32_t (*volatile function)(std::uint32_t) = &nothing;
  std::uint32_t a = 0;
  for (auto _ : state) benchmark::DoNotOptimize(function(a++));
}

void empty_entry_thunk(benchmark::State& state) {
  attach_once();
  auto* volatile thunk = plankrun::kitdll::find_native(kEmptyHook)->thunk.as<0>();
  for (auto _ : state) benchmark::DoNotOptimize(thunk());
}

void empty_by_address_export(benchmark::State& state) {
  attach_once();
  for (auto _ : state) benchmark::DoNotOptimize(pn_standalone_call(kEmptyHook, nullptr, 0));
}

void empty_method_by_address_export(benchmark::State& state) {
  attach_once();
  std::uint32_t object = 0x20000000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn_standalone_call(kReturnThis, &object, 1));
    ++object;
  }
}

void empty_by_address_kit(benchmark::State& state) {
  attach_once();
  plankrun::runtime::pcplatform::PcKit& kit = plankrun::kitdll::g_kits->math_kit.bridge;
  for (auto _ : state) benchmark::DoNotOptimize(kit.engine_value(kEmptyHook));
}

void empty_method_by_address_kit(benchmark::State& state) {
  plankrun::runtime::pcplatform::PcKit& kit = object_kit();
  for (auto _ : state) benchmark::DoNotOptimize(kit.thiscall_value(kReturnThis, kObject));
}

void empty_virtual_call_kit(benchmark::State& state) {
  plankrun::runtime::pcplatform::PcKit& kit = object_kit();
  for (auto _ : state) benchmark::DoNotOptimize(kit.virtual_call(kObject, kSlot));
}

void method_baseline_indirect(benchmark::State& state) {
  object_kit();
  plankrun::runtime::renderkit::RenderKit& kit = plankrun::kitdll::g_kits->render_kit;
  // Volatile, so the call stays an indirect call the compiler cannot inline.
  std::uint32_t (plankrun::runtime::renderkit::RenderKit::*volatile method)(std::uint32_t) =
      &plankrun::runtime::renderkit::RenderKit::image_scaled_width;
  for (auto _ : state) benchmark::DoNotOptimize((kit.*method)(kObject));
}

void method_virtual_call_kit(benchmark::State& state) {
  plankrun::runtime::pcplatform::PcKit& kit = object_kit();
  for (auto _ : state) benchmark::DoNotOptimize(kit.virtual_call(kObject, kWidthSlot));
}

void method_thiscall_kit(benchmark::State& state) {
  plankrun::runtime::pcplatform::PcKit& kit = object_kit();
  for (auto _ : state) benchmark::DoNotOptimize(kit.thiscall_value(kScaledWidth, kObject));
}

void method_by_address_export(benchmark::State& state) {
  object_kit();
  std::uint32_t object = kObject;
  for (auto _ : state) benchmark::DoNotOptimize(pn_standalone_call(kScaledWidth, &object, 1));
}

}  // namespace

BENCHMARK(call_baseline_indirect)->Name("call/baseline: indirect call of MathKit::mul_q12");
BENCHMARK(call_entry_thunk)->Name("call/entry thunk of Fixed_MulQ12");
BENCHMARK(call_by_address_export)->Name("call/by address through pn_standalone_call");
BENCHMARK(call_by_address_resolver)->Name("call/by address through resolve_and_call");
BENCHMARK(call_by_address_kit)->Name("call/by address through a kit's engine_value");
BENCHMARK(call_by_service_name_kit)->Name("call/by its engine_ name through a kit's services (note, value)");
BENCHMARK(empty_baseline_indirect)->Name("empty/baseline: indirect call of an empty function");
BENCHMARK(empty_entry_thunk)->Name("empty/entry thunk of an empty built-in native");
BENCHMARK(empty_by_address_export)->Name("empty/by address through pn_standalone_call");
BENCHMARK(empty_method_by_address_export)->Name("empty/by address through pn_standalone_call of a method");
BENCHMARK(empty_by_address_kit)->Name("empty/by address through a kit's engine_value");
BENCHMARK(empty_method_by_address_kit)->Name("empty/by address through a kit's thiscall_value of a method");
BENCHMARK(empty_virtual_call_kit)->Name("empty/virtual call through a kit's virtual_call of a method");
BENCHMARK(method_baseline_indirect)->Name("method/baseline: indirect call of RenderKit::image_scaled_width");
BENCHMARK(method_virtual_call_kit)->Name("method/virtual call through a kit's virtual_call");
BENCHMARK(method_thiscall_kit)->Name("method/by address through a kit's thiscall_value");
BENCHMARK(method_by_address_export)->Name("method/by address through pn_standalone_call");
