// Taking a power-up and its end: what each type gives the skater who takes
// it (a letter, the goal token, money, the level pickup), the node links it
// runs, hiding it from both views, marking it dying, and its release and
// destruction with its glow; beside them the small setters of its fields.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/powerup_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace powerup;

// Retail routines reached by address.
constexpr std::uint32_t kDeleteAllMessages = 0x473650;  // Mess_DeleteAll
constexpr std::uint32_t kAddMessage = 0x4736F0;         // Mess_AddMessage
constexpr std::uint32_t kGiveGoalType = 0x414570;       // Career_GiveGoalType
constexpr std::uint32_t kGetLevelPickup = 0x4152F0;     // Career_GetLevelPickup
constexpr std::uint32_t kGiveMoney = 0x415180;          // Career_GiveMoney
constexpr std::uint32_t kTakeOff = 0x48F5F0;            // Trick_TakeOff
constexpr std::uint32_t kLand = 0x48F8F0;               // Trick_Land
constexpr std::uint32_t kPlayX = 0x4AD620;              // SFX_PlayX
constexpr std::uint32_t kSetFrequency = 0x4AD890;       // SFX_SetVoiceFrequency
constexpr std::uint32_t kLetterCollected = 0x48D7C0;    // Panel_SkateLetterCollected
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;       // TRG_GetNodeLinks
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00; // TRG_ExecuteCommandList
constexpr std::uint32_t kRemove = 0x4801F0;             // ObjectList_Remove
constexpr std::uint32_t kObjectFree = 0x47FD60;         // Object_Free

// Guest data.
constexpr std::uint32_t kLetterStyle = 0x534EC8;
constexpr std::uint32_t kMoneyStyle = 0x534F68;
constexpr std::uint32_t kUnknownTypeFile = 0x5373EC;  // the source-file name the check names
constexpr std::uint32_t kUnknownTypeText = 0x537408;
constexpr std::uint32_t kUnknownTypeLine = 853;
constexpr std::uint32_t kFileNameLimit = 256;

// Skater words.
constexpr std::uint32_t kBailing = 0x2F64;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kTrickWords[] = {0x306C, 0x3068};

constexpr std::uint32_t kHiddenInBothViews = 0x41;
constexpr std::uint32_t kLevelPickup = 33;
constexpr std::uint32_t kGoalToken = 16;
constexpr std::uint32_t kTokenGoalType = 6;

struct Letter {
  std::uint32_t type, index, message;
};
constexpr Letter kLetters[] = {{5, 0, 0x52EA00}, {4, 1, 0x52EA04}, {6, 2, 0x52EA08}, {15, 3, 0x52EA0C}, {10, 4, 0x52EA10}};

struct Money {
  std::uint32_t type, amount, message, frequency;
};
constexpr Money kMoney[] = {{24, 250, 0x52E424, 900}, {25, 50, 0x52E428, 1114}, {26, 100, 0x52E42C, 1500}};

}  // namespace

// 0x4A86F0 CPowerUp__TakeEffect: `skater` touches the power-up.
void WorldKit::powerup_take_effect(std::uint32_t object, std::uint32_t skater) {
  auto& memory = bridge.memory;
  const std::uint32_t flags = byte_at(memory, object + record::kFlags);
  if (global_word(memory, kPlayerCount) == 1) {
    if ((flags & 0x01) != 0) return;
  } else {
    // Hidden from a player's view, it is not there for that player to take.
    const bool first = skater == global_word(memory, kSkaterList);
    if ((first && (flags & 0x40) != 0) || (!first && (flags & 0x01) != 0)) return;
  }

  const std::uint32_t type = half_at(memory, object + kType);
  bool taken = false;
  const Money* money = nullptr;
  for (const Money& m : kMoney) {
    if (m.type == type) money = &m;
  }
  if (type == 4 || type == 5 || type == 6 || type == 10 || type == 14 || type == 15 || type == kGoalToken) {
    bridge.engine(kDeleteAllMessages, {});
    for (const Letter& letter : kLetters) {
      if (letter.type != type) continue;
      bridge.engine(kPlayX, {20, 0x2000, 0});
      if (bridge.engine_value(kLetterCollected, {letter.index}) != 0) continue;
      const std::uint32_t text = global_word(memory, letter.message);
      if (text != 0) bridge.engine(kAddMessage, {text, kLetterStyle, 1, 0, 0});
    }
    if (type == kGoalToken) bridge.engine(kGiveGoalType, {kTokenGoalType});
    taken = true;
  } else if (money != nullptr || type == kLevelPickup) {
    // Money and the level pickup count as a trick of their own, not while bailing.
    if (word_at(memory, skater + kBailing) == 0) {
      if (word_at(memory, skater + kPhysicsState) == 0) thiscall(kTakeOff, skater);
      const std::uint32_t voice = bridge.engine_value(kPlayX, {type == kLevelPickup ? 316u : 18u, 0x2000, 0});
      if (money == nullptr) {
        bridge.engine(kGetLevelPickup, {});
        bridge.engine(kSetFrequency, {voice, 1114});
      } else {
        bridge.engine(kAddMessage, {global_word(memory, money->message), kMoneyStyle, 1, 0, 0});
        bridge.engine(kSetFrequency, {voice, money->frequency});
        bridge.engine(kGiveMoney, {half_at(memory, object + record::kNodeIndex), money->amount});
      }
      if (word_at(memory, skater + kPhysicsState) == 0) {
        for (std::uint32_t offset : kTrickWords) set_word_at(memory, skater + offset, 0);
        thiscall(kLand, skater);
      }
      taken = true;
    }
  } else {
    std::string file;
    for (std::uint32_t i = 0; i < kFileNameLimit; ++i) {
      const auto c = static_cast<char>(byte_at(memory, kUnknownTypeFile + i));
      if (c == '\0') break;
      file.push_back(c);
    }
    source_stamp(kUnknownTypeLine, file);
    bridge.services.assert_failed(kUnknownTypeText);
  }

  if (byte_at(memory, object + kHasLinks) != 0) {
    const std::uint32_t links = bridge.engine_value(kGetNodeLinks, {half_at(memory, object + kLinkNode)});
    bridge.engine(kExecuteCommandList, {links});
  }
  if (taken) bridge.virtual_call(object, kDieSlot);
}

// 0x4A8250 maybe_destroy_model: hidden in both views.
std::uint32_t WorldKit::powerup_kill(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | kHiddenInBothViews);
  return bridge.virtual_call(object, kHideSlot);
}

// 0x4A82E0 Powerup_MarkDying
void WorldKit::powerup_mark_dying(std::uint32_t object) {
  if (is_dying(object) != 0) return;
  auto& memory = bridge.memory;
  set_byte_at(memory, object + record::kState, byte_at(memory, object + record::kState) | record::kDying);
  powerup_kill(object);
}

// 0x4A8290 Powerup_Release: the ground sprite and the glow go.
void WorldKit::powerup_release(std::uint32_t object) {
  auto& memory = bridge.memory;
  release_sprite(object);
  const std::uint32_t glow = word_at(memory, object + kGlow);
  if (glow != 0) bridge.virtual_call(glow, kDeleteSlot, {1});
  set_word_at(memory, object + kGlow, 0);
}

// 0x4A81F0 Powerup_Destruct
void WorldKit::powerup_destruct(std::uint32_t object) {
  set_word_at(bridge.memory, object + record::kClassTable, record::kPowerupClass);
  thiscall(kRemove, object, {kPowerupList});
  powerup_release(object);
  object_destruct(object);
}

// 0x4A81D0 Powerup_ScalarDelete
std::uint32_t WorldKit::powerup_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  powerup_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

// 0x4A8260 Powerup_SetFields: the fall's gravity and its damping shift.
void WorldKit::powerup_set_fields(std::uint32_t object, std::uint32_t gravity, std::uint32_t shift) {
  set_word_at(bridge.memory, object + kGravity, gravity);
  set_byte_at(bridge.memory, object + kFallShift, shift & 0xFF);
}

// 0x4A82C0 CPowerUp__SetNode: the node whose links run when it is taken.
void WorldKit::powerup_set_node(std::uint32_t object, std::uint32_t node) {
  set_byte_at(bridge.memory, object + kHasLinks, 1);
  set_half_at(bridge.memory, object + kLinkNode, node & 0xFFFF);
}

// 0x4A8280 Powerup_AllowSprite
void WorldKit::powerup_allow_sprite() { set_global_word(bridge.memory, kEffectsBusy, 1); }

}  // namespace plankrun::runtime::worldkit
