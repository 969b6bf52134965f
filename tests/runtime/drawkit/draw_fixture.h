#pragma once
// The draw kit of a whole Kits aggregate over a whole guest arena, with its
// process-wide state (output, presentation, stream, counters, the host
// options' HUD lists) reset around each test, inverting gamma tables (so an
// uncorrected colour shows), a screen of 640 x 480, and builders of the
// packets the walk reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "runtime/drawkit/draw_kit.h"
#include "runtime/drawkit/draw_output.h"
#include "runtime/drawkit/draw_stream.h"
#include "runtime/drawkit/draw_words.h"
#include "runtime/options/host_options.h"
#include "tests/support/kits_arena.h"
#include "tests/support/recording_video.h"

namespace plankrun::testing {

namespace dk = runtime::drawkit;

// Where the tests lay their packets and texture chains.
inline constexpr std::uint32_t kPackets = 0x01000000;
inline constexpr std::uint32_t kTextures = 0x01100000;

class DrawFixture : public KitsArena {
 protected:
  DrawFixture() {
    reset_globals();
    for (std::uint32_t i = 0; i < 256; ++i) {
      put_u32(dk::words::kGammaRed + 4 * i, (i ^ 0xFF) << 16);
      put_u32(dk::words::kGammaGreen + 4 * i, (i ^ 0xFF) << 8);
      put_u32(dk::words::kGammaBlue + 4 * i, i ^ 0xFF);
    }
    screen(640, 480);
    a.put<float>(dk::words::kUnitScale, 1.0F);
    // The words an opaque packet of the walk leaves, which the entries draw with.
    put_u32(dk::words::kDepthMode, 2);
    put_u32(dk::words::kBlendMode, 1);
    put_u32(dk::words::kVertexAlpha, 0xFF000000);
  }
  ~DrawFixture() override { reset_globals(); }

  static void reset_globals() {
    dk::set_output({});
    dk::set_presentation({});
    dk::reset_stream();
    dk::counters() = {};
    runtime::HostOptions& options = runtime::host_options();
    options.hud_muted = false;
    options.muted_ranges.clear();
    options.hud_groups.clear();
    options.hud_anchor = false;
    options.hud_scale = 1.0F;
    options.hud_margin = 0.0F;
    RecordingVideo::reset();
  }

  dk::DrawKit& kit() { return kits->draw_kit; }

  void screen(std::int32_t width, std::int32_t height) {
    a.put(dk::words::kScreenWidth, width);
    a.put(dk::words::kScreenHeight, height);
  }
  // The recording table as the video table, with recording on or off.
  static void with_video(bool record = false) {
    dk::Output out;
    out.video = RecordingVideo::table();
    out.record = record;
    dk::set_output(out);
  }
  static void recording_only() {
    dk::Output out;
    out.record = true;
    dk::set_output(out);
  }

  // The inverting gamma tables' answer for a colour.
  static std::uint32_t gamma(std::uint32_t rgb) { return (rgb ^ 0xFFFFFF) & 0xFFFFFF; }

  void put_i16(std::uint32_t address, int value) { a.put(address, static_cast<std::int16_t>(value)); }
  void put_f32(std::uint32_t address, float value) { a.put(address, value); }
  void put_u16_at(std::uint32_t address, int value) { a.put(address, static_cast<std::uint16_t>(value)); }
  // The first command word's top byte is the packet code.
  void put_code(std::uint32_t packet, std::uint32_t code, std::uint32_t rgb = 0x102030) {
    put_u32(packet + 4, code << 24 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  }

  // A texture chain whose surface id is `surface`: record -> descriptor
  // (flag byte, width, height) -> holder -> handle -> surface id.
  std::uint32_t texture_chain(std::uint32_t at, std::uint32_t surface, std::uint8_t flags = 0x10, int width = 65,
                              int height = 33) {
    const std::uint32_t record = at, descriptor = at + 0x40, holder = at + 0x80, handle = at + 0xC0;
    put_u32(record + 20, descriptor);
    put_u32(descriptor, 1);
    put_u32(descriptor + 4, holder);
    a.put<std::uint8_t>(descriptor + 16, flags);
    put_i16(descriptor + 20, width);
    put_i16(descriptor + 22, height);
    put_u32(holder + 20, handle);
    put_u32(handle, surface);
    return record;
  }

  // A general polygon packet (code 0xB0) with untextured 20-byte or textured
  // 28-byte vertices {x, y, z, rhw, colour[, u, v]}.
  struct Vertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u = 0, v = 0;
  };
  void general(std::uint32_t packet, std::uint32_t flags, std::uint32_t record, const std::vector<Vertex>& vertices,
               std::uint32_t count_word = ~0u) {
    put_u32(packet + 4, 0xB0u << 24);
    put_u32(packet + 8, flags);
    put_u32(packet + 16, record);
    put_u32(packet + 20, count_word != ~0u ? count_word : static_cast<std::uint32_t>(vertices.size()));
    const std::uint32_t stride = record != 0 ? 28 : 20;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const std::uint32_t at = packet + 24 + static_cast<std::uint32_t>(i) * stride;
      put_f32(at, vertices[i].x);
      put_f32(at + 4, vertices[i].y);
      put_f32(at + 8, vertices[i].z);
      put_f32(at + 12, vertices[i].rhw);
      put_u32(at + 16, vertices[i].colour);
      if (record != 0) {
        put_f32(at + 20, vertices[i].u);
        put_f32(at + 24, vertices[i].v);
      }
    }
  }
  // Links the packets into one chain, the first first.
  void chain(std::initializer_list<std::uint32_t> packets) {
    std::uint32_t previous = 0;
    for (std::uint32_t packet : packets) {
      if (previous != 0) put_u32(previous, packet);
      previous = packet;
    }
    if (previous != 0) put_u32(previous, 0);
  }

  // The kind-1 records of the stream: a parsed view of each.
  struct Record {
    std::uint32_t kind;
    std::vector<std::uint8_t> payload;
  };
  static std::vector<Record> records() {
    std::vector<Record> out;
    const std::vector<std::uint8_t>& bytes = dk::stream();
    std::size_t at = 0;
    while (at + 8 <= bytes.size()) {
      std::uint32_t kind, length;
      std::memcpy(&kind, bytes.data() + at, 4);
      std::memcpy(&length, bytes.data() + at + 4, 4);
      out.push_back({kind, std::vector<std::uint8_t>(bytes.begin() + at + 8, bytes.begin() + at + 8 + length)});
      at += 8 + length;
    }
    return out;
  }
  static std::vector<std::uint32_t> payload_words(const Record& record) {
    std::vector<std::uint32_t> words(record.payload.size() / 4);
    std::memcpy(words.data(), record.payload.data(), words.size() * 4);
    return words;
  }
  static std::uint32_t counter(dk::Counter which) { return dk::counters()[which]; }
};

}  // namespace plankrun::testing
