#pragma once
// CameraKit: the skater camera: its modes, settings, smoothing, effects and
// shake, and free look. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include "runtime/core/core_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::camerakit {

class CameraKit {
 public:
  CameraKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), math(memory, services) {}

  pcplatform::PcKit bridge;
  core::CoreKit core;  // computes in place
  mathkit::MathKit math;
};

}  // namespace plankrun::runtime::camerakit
