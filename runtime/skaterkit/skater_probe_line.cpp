// Queries on a line of the physics (the position probe line, the air
// flight line): the line set-up and the zone query by
// retail address with the line's end points as the call's text; without a
// live host the answer words the zone query would have written are taken
// from its scripted values, and the hit face's surface flags are published.

#include "runtime/m3d/line_query_view.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/worldkit/call_text.h"

namespace plankrun::runtime::skaterkit {

namespace {
constexpr std::uint32_t kLineTextBytes = 24;  // start and end points
constexpr std::uint32_t kNormalXyWord = 120;
constexpr std::uint32_t kNormalZWord = 124;
}  // namespace

using guest::SLineInfoView;
using physics::kProbeLine;
namespace calls = physics::calls;

void SkaterKit::query_probe_line(std::uint32_t line) {
  bridge.engine(calls::kInitCollisionQuery, {line});
  bridge.engine(calls::kQueryZoneCollision, {line, 1}, worldkit::call_text(bridge.memory, line, kLineTextBytes));
}

bool SkaterKit::replaying() const { return bridge.services.host == nullptr; }

std::uint32_t SkaterKit::scripted_word(std::uint32_t address) {
  return bridge.services.value(pcplatform::engine_service_name(address), 0);
}

Hit SkaterKit::take_probe_hit(std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const SLineInfoView line(memory, line_address);
  if (replaying()) {
    line.set_hit_body(scripted_word(calls::kQueryZoneCollision));
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      line.set_hit_position(axis, static_cast<std::int32_t>(scripted_word(calls::kQueryZoneCollision)));
    }
    guest::write_scalar(memory, line_address + kNormalXyWord, scripted_word(calls::kQueryZoneCollision));
    guest::write_scalar(memory, line_address + kNormalZWord, scripted_word(calls::kQueryZoneCollision));
    line.set_hit_distance(static_cast<std::int32_t>(scripted_word(calls::kQueryZoneCollision)));
    line.set_hit_face_record(scripted_word(calls::kQueryZoneCollision));
  }
  read_surface_flags(line_address);
  Hit hit;
  hit.body = line.hit_body();
  for (std::uint32_t axis = 0; axis < 3; ++axis) hit.position[axis] = line.hit_position(axis);
  hit.normal_xy = guest::read_scalar<std::uint32_t>(memory, line_address + kNormalXyWord);
  hit.normal_z = guest::read_scalar<std::uint32_t>(memory, line_address + kNormalZWord);
  hit.distance = line.hit_distance();
  hit.face = line.hit_face_record();
  return hit;
}

Hit SkaterKit::probe_line(std::uint32_t line_address, const std::int32_t (&start)[3], const std::int32_t (&end)[3]) {
  const SLineInfoView line(bridge.memory, line_address);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    line.set_line_start(axis, start[axis]);
    line.set_line_end(axis, end[axis]);
  }
  query_probe_line(line_address);
  return take_probe_hit(line_address);
}

}  // namespace plankrun::runtime::skaterkit
