/*
 * Fixes the addresses, byte offsets, record sizes and limits through which the deck shop's code
 * reads and writes guest memory. A field is reached by adding its offset to the address of its
 * record, and a set or item lies deeper by the same means: rack, then set, then slot. Both racks
 * share the slide fields at the start of their blocks and place their own from offset 20 on. Many
 * values depend on each other, so a changed size or count has to be carried through the offsets
 * that follow it. The addresses and layouts must match what the retail routines called from here
 * expect.
 */
#pragma once
// The deck shop's guest words, record layouts, retail vtables and the retail
// routines it calls by address.

#include <cstdint>

#include "runtime/frontend/elements/screen_element.h"

namespace plankrun::runtime::frontend::deckshop {

// ---- The shop's own words (the shop player is 0 or 1)
inline constexpr std::uint32_t kBuyingMode = 0x561C64;     // byte: decks can be bought
inline constexpr std::uint32_t kShopCharacter = 0x561C68;  // character of the active slot at entry
inline constexpr std::uint32_t kShopPlayer = 0x561C7C;     // the player whose pad and bytes the shop uses
// Together with kDeckIndex this is how the choice passes in and out of the deck rack: read when
// the rack is built, and written each time deck_rack_scroll assigns the decks.
inline constexpr std::uint32_t kDeckOwner = 0x561CC4;      // the character whose set holds the highlighted deck
inline constexpr std::uint32_t kDeckIndex = 0x561CC8;      // the highlighted deck within that set
inline constexpr std::uint32_t kOpeningTruck = 0x561CCC;   // the truck chosen when the shop opened
inline constexpr std::uint32_t kTruckNames = 0x561CD0;     // three guest text addresses
inline constexpr std::uint32_t kResultWord = 0x7FF004F8;   // the shop's result in the scratch window
inline constexpr std::uint32_t kShortNameScratch = 0x7FF004C0;
inline constexpr std::uint32_t kSkyColour = 0x56114C;
inline constexpr std::uint32_t kCurrentPlayer = 0x56A888;
inline constexpr std::uint32_t kScreenHeightWord = 0x527D54;  // front-end display height
inline constexpr std::uint32_t kDisplayWidth = 0x29DA394;
inline constexpr std::uint32_t kDisplayHeight = 0x29DA398;
inline constexpr std::uint32_t kPcDrawing = 0x29DA3A0;
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4;  // the current display buffer record
inline constexpr std::uint32_t kOrderingTableStart = 136;  // in a display buffer record

// ---- Career records and the selection bytes
inline constexpr std::uint32_t kCareerRecords = 0x568A6C;
inline constexpr std::uint32_t kCareerRecordSize = 260;
inline constexpr std::uint32_t kPointsOffset = 8;
inline constexpr std::uint32_t kOwnedDecksOffset = 52;
// Twenty bits, as many as a set has item slots (deck::kMaxDecks).
inline constexpr std::uint32_t kOwnedDeckMask = 0xFFFFF;        // bits 0..19 are counted
inline constexpr std::uint32_t kSavedDeckIndex = 0x56A2DC;      // + player
inline constexpr std::uint32_t kSavedDeckSet = 0x56A688;        // + player
inline constexpr std::uint32_t kSavedTruck = 0x56A2E0;          // + player
inline constexpr std::uint32_t kLiveCharacter = 0x55FAF8;       // + player
inline constexpr std::uint32_t kLiveDeckIndex = 0x55FB36;       // + player
inline constexpr std::uint32_t kLiveDeckSet = 0x55FB38;         // + player
// The three arrays by character hold one byte for each of the 20 characters and lie end to end:
// 0x55FAFA + 20 is 0x55FB0E, another 20 gives kCharacterTruck at 0x55FB22, and 20 more reach
// kLiveDeckIndex. A character index of 20 would therefore touch the next array.
inline constexpr std::uint32_t kCharacterDeckIndex = 0x55FAFA;  // + character
inline constexpr std::uint32_t kCharacterDeckSet = 0x55FB0E;    // + character
inline constexpr std::uint32_t kLiveTruck = 0x55FB3A;           // + player
inline constexpr std::uint32_t kCharacterTruck = 0x55FB22;      // + character

// ---- Character records
inline constexpr std::uint32_t kCharacterNames = 0x53A3D8;
inline constexpr std::uint32_t kCharacterNamePointers = 0x53A3FC;
// Address of character 0's flags; the others follow at steps of kCharacterSize, so character 2 has
// its flags at 0x53A514 + 736 = 0x53A7F4.
inline constexpr std::uint32_t kCharacterFlags = 0x53A514;
inline constexpr std::uint32_t kCharacterSize = 368;
// Six more than deck::kMaxSets, which is why deck_rack_build_sets must limit the sets when many
// characters share the same letters.
inline constexpr std::uint32_t kCharacterCount = 20;
// A mask, not a bit number: it tests bit 1.
inline constexpr std::uint32_t kCustomFlag = 2;
// Two bits, 0x20 and 0x02; the second is kCustomFlag.
inline constexpr std::uint32_t kNoLogoFlags = 0x22;

// ---- Pads: button-state record k's trigger byte is at pad + 16k + 1
inline constexpr std::uint32_t kPad1 = 0x56AFF8;
inline constexpr std::uint32_t kPad2 = 0x56B164;
// Also the distance between the two pads: 0x56B164 - 0x56AFF8 is 364.
inline constexpr std::uint32_t kPadSize = 364;
// The second pad's start plus 160, the first byte of button-state record 10; the next word below
// is the same byte of record 11.
inline constexpr std::uint32_t kHeldDirection2 = 0x56B204;  // second pad, menu directions 2 and 3
inline constexpr std::uint32_t kHeldDirection3 = 0x56B214;

// ---- Sounds
inline constexpr std::uint32_t kSoundMove = 144;
inline constexpr std::uint32_t kSoundAccept = 145;
inline constexpr std::uint32_t kSoundRefused = 146;
inline constexpr std::uint32_t kSoundBack = 147;
inline constexpr std::uint32_t kSoundTurn = 151;
inline constexpr std::uint32_t kSoundTruck = 287;

// ---- Retail vtables
using element::kElementVtable;
using element::kSpriteVtable;
using element::kTextVtable;
using element::kWindowVtable;
// The five tables from here to kNameWindowVtable lie 32 bytes apart, room for eight 4-byte
// entries, which agrees with slots 0 to 7 below. The rack tables are shorter, so a window slot
// number may have no entry in them.
inline constexpr std::uint32_t kEquipWindowVtable = 0x518914;
inline constexpr std::uint32_t kStatDotsVtable = 0x518934;
inline constexpr std::uint32_t kCashWindowVtable = 0x518954;
inline constexpr std::uint32_t kEquipViewVtable = 0x518974;
inline constexpr std::uint32_t kNameWindowVtable = 0x518994;
inline constexpr std::uint32_t kRackBaseVtable = 0x5189B4;
inline constexpr std::uint32_t kDeckRackVtable = 0x5189C4;
inline constexpr std::uint32_t kTruckRackVtable = 0x5189D8;

// ---- Element and window fields
inline constexpr std::uint32_t kHomeX = 8;
inline constexpr std::uint32_t kHomeY = 12;
inline constexpr std::uint32_t kHidden = 20;
inline constexpr std::uint32_t kAtRest = 28;
inline constexpr std::uint32_t kCurrentX = 32;
inline constexpr std::uint32_t kCurrentY = 36;

// ---- Fonts and texts of the retail data
inline constexpr std::uint32_t kFontA = 0x52544C;
inline constexpr std::uint32_t kFontB = 0x526ACC;
inline constexpr std::uint32_t kFontC = 0x527960;
inline constexpr std::uint32_t kPromptCaption = 0x5252F0;
// The truck rack keeps a whole record of this size inside itself: truck::kFont at 20 plus 332
// gives truck::kChosen at 352.
inline constexpr std::uint32_t kFontRecordSize = 332;

// ---- Retail routines called by address
inline constexpr std::uint32_t kTextureSetEntry = 0x4547F0;      // Player_GetTextureSetEntry
inline constexpr std::uint32_t kVectorConstruct = 0x500400;      // C-runtime vector constructor
inline constexpr std::uint32_t kVectorDestruct = 0x50030C;       // C-runtime vector destructor
inline constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;     // PSX_InitObjectRecord
inline constexpr std::uint32_t kDestroyObjectRecord = 0x47FE20;  // PSX_DestroyObjectRecord
inline constexpr std::uint32_t kQueueResource = 0x4B37A0;        // PSX_QueueResource
inline constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;         // PSX_DrainSpooler
inline constexpr std::uint32_t kClearRegion = 0x4B32F0;          // PSX_ClearRegion
inline constexpr std::uint32_t kRegionRecords = 0x56D428;
// unload_model multiplies this by the region number and clears the record's first byte.
inline constexpr std::uint32_t kRegionRecordSize = 68;
inline constexpr std::uint32_t kOpenResource = 0x449030;         // FileIO_OpenResource
inline constexpr std::uint32_t kLoadResource = 0x449230;         // FileIO_LoadResource
inline constexpr std::uint32_t kContinueRead = 0x4494B0;         // FileIO_Continue
inline constexpr std::uint32_t kSyncResource = 0x449660;         // FileIO_SyncResource
inline constexpr std::uint32_t kPendingRead = 0x5615D0;          // non-zero while a staged read runs
inline constexpr std::uint32_t kRenderObjects = 0x45F530;        // M3D_RenderObjects
inline constexpr std::uint32_t kLoadBmpIntoMaterial = 0x457E10;  // Image_LoadBmpIntoMaterial

// ---- Record sizes
inline constexpr std::uint32_t kWindowSize = 1012;
inline constexpr std::uint32_t kDialogSize = 1064;
inline constexpr std::uint32_t kImageSize = 92;
// The last field, deck::kHighlighted, starts at 1756 and takes 4 bytes, which ends the block at
// 1760. A new field needs a larger size here.
inline constexpr std::uint32_t kDeckRackSize = 1760;
// Five object records from truck::kObjects on: 380 + 5 * 76 = 760. The helpers that build and
// destroy the records use the count of five for both racks.
inline constexpr std::uint32_t kTruckRackSize = 760;
// Used as the step from one face to the next and as the element size given to the vector
// constructor and destructor, so the three must agree.
inline constexpr std::uint32_t kObjectRecordSize = 76;

// ---- Virtual slots
inline constexpr std::uint32_t kSlotDelete = 0;
inline constexpr std::uint32_t kSlotUpdate = 1;
inline constexpr std::uint32_t kSlotDraw = 2;
inline constexpr std::uint32_t kSlotMove = 3;
inline constexpr std::uint32_t kSlotFour = 4;
inline constexpr std::uint32_t kSlotSnapX = 5;
inline constexpr std::uint32_t kSlotSnapY = 6;
inline constexpr std::uint32_t kSlotHook = 7;

// ---- Racks (RackBase part)
namespace rack {
inline constexpr std::uint32_t kSingleDirection = 4;  // byte
inline constexpr std::uint32_t kActive = 6;           // byte
inline constexpr std::uint32_t kState = 8;
inline constexpr std::uint32_t kPosition = 12;
inline constexpr std::uint32_t kTarget = 16;
// Zeroed memory reads as kSlidingIn, not as hidden, so a rack needs rack_init before its first
// step.
inline constexpr std::int32_t kSlidingIn = 0, kShown = 1, kSlidingOut = 2, kHidden = 3;
// The entry position; the slide out ends at the same distance on the other side, -600.
inline constexpr std::int32_t kOut = 600;
inline constexpr std::int32_t kSlideStep = 55;
}  // namespace rack

// ---- The deck rack
namespace deck {
inline constexpr std::uint32_t kRefresh = 20;  // byte
// Entry 0 marks a deck that cannot be bought at present, entry 1 one that can be afforded, and
// entry 2 one that is too dear. A word may be 0 when its sprite could not be allocated.
inline constexpr std::uint32_t kMarkers = 24;  // three sprite words
inline constexpr std::uint32_t kPlaceholder = 36;
// The target face is where the last turn request points, while the front face below follows the
// actual angle; they differ while the rack is turning.
inline constexpr std::uint32_t kTargetFace = 40;
inline constexpr std::uint32_t kFrontFace = 44;
inline constexpr std::uint32_t kTargetAngle = 48;
inline constexpr std::uint32_t kAngle = 52;
inline constexpr std::uint32_t kSpacing = 56;
inline constexpr std::uint32_t kRegion = 60;
// Five records of 76 bytes take 380 bytes and end at 444, where the sets begin.
inline constexpr std::uint32_t kFaces = 64;
// Fourteen sets of 92 bytes take 1288 bytes and end at 1732, where the set count lies. Raising
// kMaxSets or kMaxDecks moves every field after the sets.
inline constexpr std::uint32_t kSets = 444;
inline constexpr std::uint32_t kSetCount = 1732;
inline constexpr std::uint32_t kTargetSet = 1736;
inline constexpr std::uint32_t kCurrentSet = 1740;
inline constexpr std::uint32_t kTargetScroll = 1744;
inline constexpr std::uint32_t kScroll = 1748;
inline constexpr std::uint32_t kSpool = 1752;
inline constexpr std::uint32_t kHighlighted = 1756;

inline constexpr std::uint32_t kSetSize = 92;
inline constexpr std::uint32_t kSetCharacter = 0;
inline constexpr std::uint32_t kSetDecks = 4;
// Updated when the scroll leaves the set, so for the current set it can be out of date;
// kHighlighted holds the live value.
inline constexpr std::uint32_t kSetRemembered = 8;
// Twenty item addresses of 4 bytes follow, and 12 + 80 gives kSetSize. Only the first kSetDecks
// slots are filled when the sets are built.
inline constexpr std::uint32_t kSetItems = 12;
inline constexpr std::uint32_t kMaxSets = 14;
inline constexpr std::uint32_t kMaxDecks = 20;
inline constexpr std::int32_t kCharacterDecks = 8;

inline constexpr std::uint32_t kFaceCount = 5;
inline constexpr std::uint32_t kFaceTable = 0x52CB58;  // five {angle, material key}
// A fifth of a 4096-unit turn, rounded down from 819.2, so five faces cover 4095 units and leave
// one over.
inline constexpr std::int32_t kFaceSpacing = 819;
// The scroll distance between neighbouring sets. The update changes the current set halfway, and
// writes that half as 1000 in its own code, so the two must change together.
inline constexpr std::int32_t kSetSpan = 2000;
inline constexpr std::uint32_t kModelName = 0x52B7BC;
inline constexpr std::uint32_t kPlaceholderName = 0x52B7AC;
// The order decides which sprite each marker number shows, since deck_rack_draw picks by index.
inline constexpr std::uint32_t kMarkerNames[3] = {0x52B7E4, 0x52B7D4, 0x52B7C4};
inline constexpr std::uint32_t kBuiltLog = 0x52B7F4;
inline constexpr std::uint32_t kHeldLog = 0x52B818;
inline constexpr std::uint32_t kTooManyDecks = 0x52B82C;
inline constexpr std::uint32_t kBadFace = 0x52B844;
inline constexpr std::uint32_t kBadDeck = 0x52B85C;
inline constexpr std::uint32_t kBadSetCount = 0x52B874;
}  // namespace deck

// ---- Deck items and the deck graphic spooler
namespace item {
// The last field, kMaterial at 36, takes 4 bytes and ends the record at 40.
inline constexpr std::uint32_t kSize = 40;
inline constexpr std::uint32_t kDeckDistance = 0;  // signed byte
inline constexpr std::uint32_t kSetDistance = 1;   // signed byte
inline constexpr std::uint32_t kImage = 4;
// Sixteen bytes from 8 to 23, right up to kLoaded; a longer name would run into the flags.
inline constexpr std::uint32_t kName = 8;
inline constexpr std::uint32_t kNameSize = 16;
inline constexpr std::uint32_t kLoaded = 24;
// Six one-byte fields run from 24 to 29, and the next word starts at 32 to stay aligned.
inline constexpr std::uint32_t kNotOwned = 25;
inline constexpr std::uint32_t kWanted = 26;
inline constexpr std::uint32_t kDrop = 27;
inline constexpr std::uint32_t kShown = 28;
inline constexpr std::uint32_t kBoardOnFace = 29;
inline constexpr std::uint32_t kPlaceholder = 32;
inline constexpr std::uint32_t kMaterial = 36;
inline constexpr std::uint32_t kNoPlaceholder = 0x52B89C;
inline constexpr std::uint32_t kSetTwice = 0x52B8B4;
}  // namespace item

namespace spool {
inline constexpr std::uint32_t kSize = 24;
inline constexpr std::uint32_t kCapacity = 0;
inline constexpr std::uint32_t kHead = 4;
inline constexpr std::uint32_t kCursor = 8;
inline constexpr std::uint32_t kEndMark = 12;
inline constexpr std::uint32_t kBuffer = 16;
inline constexpr std::uint32_t kState = 20;
inline constexpr std::int32_t kIdle = 0, kReading = 1, kReadingCleared = 2;
inline constexpr std::uint32_t kNodeSize = 8;
inline constexpr std::uint32_t kNodeItem = 0;
inline constexpr std::uint32_t kNodeNext = 4;
// How many boards the spooler is asked to keep, passed to its construction. It equals kSize only
// by value; the two are unrelated.
inline constexpr std::uint32_t kBoardsKept = 24;
inline constexpr std::uint32_t kClearedWithoutCursor = 0x52B8D0;
inline constexpr std::uint32_t kEmptyQueue = 0x52B8F0;
inline constexpr std::uint32_t kNoBuffer = 0x52B904;
inline constexpr std::uint32_t kBufferHeld = 0x52B920;
inline constexpr std::uint32_t kBadSize = 0x52B948;
inline constexpr std::uint32_t kNoCursor = 0x52B95C;
inline constexpr std::uint32_t kNotReading = 0x52B978;
inline constexpr std::uint32_t kFinishedWithoutBuffer = 0x52B98C;
inline constexpr std::uint32_t kImageQueued = 0x52B9A0;
}  // namespace spool

// ---- The truck rack
namespace truck {
// The truck rack's own fields start at 20, like the deck rack's, so offsets from namespace deck
// must not be used on a truck rack or the other way round.
inline constexpr std::uint32_t kFont = 20;
inline constexpr std::uint32_t kChosen = 352;
inline constexpr std::uint32_t kSettled = 356;
// Separate from rack::kState at 8, which keeps the slide state in both racks.
inline constexpr std::uint32_t kState = 360;
inline constexpr std::uint32_t kOffset = 364;
inline constexpr std::uint32_t kSwing = 368;
inline constexpr std::uint32_t kSpin = 372;
inline constexpr std::uint32_t kRegion = 376;
inline constexpr std::uint32_t kObjects = 380;
inline constexpr std::uint32_t kModelName = 0x52B9AC;
inline constexpr std::int32_t kRestOffset = -75;
inline constexpr std::int32_t kOutOffset = 5;
inline constexpr std::int32_t kTrucks = 3;
}  // namespace truck

}  // namespace plankrun::runtime::frontend::deckshop
