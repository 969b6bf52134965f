// A native called by retail address (Fixed_MulQ12, 0x4F5FC0): through the
// host program's export, through the resolver, through a kit's call by
// address (the service host's "engine_" name) and through its entry thunk
// alone, each against a plain indirect call of the same kit method; and an
// empty built-in native and a method returning its object against an empty
// function.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/resolver.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"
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

[[gnu::noinline]] std::uint32_t nothing(std::uint32_t) { return 0; }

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

}  // namespace

BENCHMARK(call_baseline_indirect)->Name("call/baseline: indirect call of MathKit::mul_q12");
BENCHMARK(call_entry_thunk)->Name("call/entry thunk of Fixed_MulQ12");
BENCHMARK(call_by_address_export)->Name("call/by address through pn_standalone_call");
BENCHMARK(call_by_address_resolver)->Name("call/by address through resolve_and_call");
BENCHMARK(call_by_address_kit)->Name("call/by address through a kit's engine_value");
BENCHMARK(empty_baseline_indirect)->Name("empty/baseline: indirect call of an empty function");
BENCHMARK(empty_entry_thunk)->Name("empty/entry thunk of an empty built-in native");
BENCHMARK(empty_by_address_export)->Name("empty/by address through pn_standalone_call");
BENCHMARK(empty_method_by_address_export)->Name("empty/by address through pn_standalone_call of a method");
