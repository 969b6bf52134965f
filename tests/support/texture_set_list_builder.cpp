/*
 * Serialises the six sections in a fixed order, with no header, counts or offsets: position alone
 * tells what a byte means. An empty list comes out as six 0 bytes.
 */
#include "tests/support/texture_set_list_builder.h"

namespace plankrun::testing {

namespace {

// An empty value leaves just the 0 byte, which is also how a section ends, so the first text of an
// entry must not be empty.
void text(std::vector<std::uint8_t>& out, const std::string& value) {
  out.insert(out.end(), value.begin(), value.end());
  out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> build_texture_set_list(const TextureSetList& list) {
  std::vector<std::uint8_t> out;
  for (const FaceSet& s : list.faces) {
    text(out, s.set_name);
    text(out, s.first_texture);
    text(out, s.second_texture);
    text(out, s.label);
    out.push_back(s.hidden);
  }
  // This 0 stands where the next set name would begin.
  out.push_back(0);
  for (const BodySet& s : list.bodies) {
    text(out, s.set_name);
    out.push_back(s.continues);
    text(out, s.first_texture);
    text(out, s.second_texture);
    text(out, s.third_texture);
    text(out, s.unused);
    text(out, s.label);
  }
  out.push_back(0);
  for (const SetFlag& s : list.flags) {
    text(out, s.set_name);
    out.push_back(s.flag);
  }
  out.push_back(0);
  for (const HeadSet& s : list.heads) {
    text(out, s.set_name);
    text(out, s.texture);
    text(out, s.label);
  }
  out.push_back(0);
  // Both sections share one layout, and each gets its own end byte.
  for (const auto* section : {&list.fifth, &list.sixth}) {
    for (const PlainSet& s : *section) {
      text(out, s.texture);
      text(out, s.label);
    }
    out.push_back(0);
  }
  return out;
}

}  // namespace plankrun::testing
