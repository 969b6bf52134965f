#pragma once
// The guest layouts of the network lobby and of the player summary panel: the
// 2552-byte lobby record, the 864-byte panel, the lobby's globals, the pad
// trigger bytes it reads, the retail texts, tables and images it names, and
// the retail routines it reaches by address. The session globals themselves
// are the network game's (netsession).

#include <cstdint>

#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::frontend::netlobby {

namespace session = pcplatform::netsession;

// ---- The lobby record (2552 bytes over the window part)
inline constexpr std::uint32_t kRecordSize = 2552;
inline constexpr std::uint32_t kVtable = 0x519348;
inline constexpr std::uint32_t kStartTick = 172;
inline constexpr std::uint32_t kStatus = 176;
inline constexpr std::uint32_t kStatusSize = 64;  // 63 characters and the NUL
inline constexpr std::uint32_t kState = 240;
inline constexpr std::uint32_t kPreviousState = 244;
inline constexpr std::uint32_t kNextRefresh = 248;
inline constexpr std::uint32_t kGameCount = 252;
inline constexpr std::uint32_t kPadMove = 256;
inline constexpr std::uint32_t kPie = 260;
inline constexpr std::uint32_t kPieShown = 312;  // the pie's byte +52
inline constexpr std::uint32_t kBackground = 320;
inline constexpr std::uint32_t kNetworkMenu = 324;
inline constexpr std::uint32_t kNetworkItems = 328;  // 11 words
inline constexpr std::uint32_t kGameList = 384;
inline constexpr std::uint32_t kGameRows = 388;  // 4 words
inline constexpr std::uint32_t kHostList = 404;
inline constexpr std::uint32_t kHostItems = 408;  // 9 words; items 1 and 2 are edit fields
inline constexpr std::uint32_t kLobbyList = 444;
inline constexpr std::uint32_t kLobbyItems = 448;  // 3 words; item 0 is the chat input field
inline constexpr std::uint32_t kAddressList = 460;
inline constexpr std::uint32_t kAddressItems = 464;  // 3 words; items 0 and 1 are edit fields
inline constexpr std::uint32_t kStatusFont = 476;
inline constexpr std::uint32_t kTitleFont = 808;
inline constexpr std::uint32_t kOwnChatFont = 1140;
inline constexpr std::uint32_t kChatFont = 1472;
inline constexpr std::uint32_t kMenuStyle = 1804;
inline constexpr std::uint32_t kLabelStyle = 1808;
inline constexpr std::uint32_t kFormStyle = 1812;
inline constexpr std::uint32_t kChatKinds = 1816;  // 7 words, line 0 (oldest) first
inline constexpr std::uint32_t kChatLines = 1844;  // 7 slots of 56 bytes
inline constexpr std::uint32_t kChatSlotSize = 56;  // 55 characters and the NUL
inline constexpr std::uint32_t kChatDrawnLength = 48;
inline constexpr std::uint32_t kChatSlots = 7;
inline constexpr std::uint32_t kChatInput = 2236;
inline constexpr std::uint32_t kChatInputLimit = 28;
inline constexpr std::uint32_t kBackPrompt = 2532;
inline constexpr std::uint32_t kSpriteA = 2536;
inline constexpr std::uint32_t kSpriteB = 2540;
inline constexpr std::uint32_t kLeftArrow = 2544;
inline constexpr std::uint32_t kRightArrow = 2548;
static_assert(kChatLines + kChatSlots * kChatSlotSize == kChatInput, "the chat input follows the newest chat slot");
static_assert(kRightArrow + 4 == kRecordSize, "the right arrow is the record's last word");

inline constexpr std::uint32_t kNetworkItemCount = 11, kGameRowCount = 4, kHostItemCount = 9, kLobbyItemCount = 3,
                               kAddressItemCount = 3;

// Chat line kinds.
inline constexpr std::uint32_t kOwnLine = 0, kReceivedLine = 1, kSystemLine = 2;

// Lobby states.
inline constexpr std::uint32_t kLeaving = 0, kNetworkMenuState = 1, kHostSetup = 2, kHostSetupAddress = 3,
                               kSearch = 4, kAddressEntry = 5, kStartHosting = 6, kHostedLobby = 7,
                               kJoinByAddress = 9, kConnected = 10, kGameListState = 11, kLobby = 12;

// Lobby results: the next front-end screen.
inline constexpr std::uint32_t kToMainMenu = 0, kToPlayerSelect = 1, kToLevelSelect = 2;

// ---- The lobby's globals
inline constexpr std::uint32_t kEntryWord = 0x56AD10;
inline constexpr std::uint32_t kLastSessionState = 0x56AD14;
inline constexpr std::uint32_t kReselect = 0x56AD18;  // byte
inline constexpr std::uint32_t kLeave = 0x56AD19;     // byte
inline constexpr std::uint32_t kResult = 0x56AD1C;
inline constexpr std::uint32_t kDone = 0x56AD20;  // byte
inline constexpr std::uint32_t kMenuChoice = 0x5358F8;
inline constexpr std::uint32_t kHostChoice = 0x5358FC;
inline constexpr std::uint32_t kPlayType = 0x561C74;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kLobbyOpen = 0x6A3C11;    // byte
inline constexpr std::uint32_t kHosting = 0x6A3B22;      // byte
inline constexpr std::uint32_t kJoining = 0x6A3B23;      // byte
inline constexpr std::uint32_t kAddressMode = 0x6A3B24;  // byte
inline constexpr std::uint32_t kSkyColour = 0x56114C;
inline constexpr std::uint32_t kLocalAddress = 0x6A3DCD;  // text up to the address service byte
inline constexpr std::uint32_t kLocalAddressField = 20;
inline constexpr std::uint32_t kActivePlayer = 0x56A888;
inline constexpr std::uint32_t kCurrentLevel = 0x561C90;
inline constexpr std::uint32_t kLocalName = session::kLocalPlayer + session::kPlayerName;
inline constexpr std::uint32_t kRemoteName = session::kRemoteName;
inline constexpr std::uint32_t kIncomingChatField = session::kChatLine - session::kIncomingChat;
inline constexpr std::uint32_t kSessionNameField = session::kPassword - session::kSessionName;

// Play types.
inline constexpr std::uint32_t kPlayTypeNetwork = 5, kPlayTypeItemNine = 7, kPlayTypeLeft = 0;

// Pad trigger bytes.
inline constexpr std::uint32_t kBackPad0 = 0x56AFF9;  // also the Back marker of the summary panel
inline constexpr std::uint32_t kBackPad1 = 0x56B165;
inline constexpr std::uint32_t kConfirmPad0 = 0x56B029, kConfirmPad1 = 0x56B195, kConfirmPad0Alt = 0x56B0D9;
inline constexpr std::uint32_t kPadRecord0 = 0x56AFF8, kPadRecord1 = 0x56B164;

// Front-end sounds.
inline constexpr std::uint32_t kSoundMove = 144, kSoundConfirm = 145, kSoundBack = 147;

// Keys.
inline constexpr std::uint32_t kReturnKey = 28, kDeleteKey = 211;

// ---- Retail texts, images and tables
inline constexpr std::uint32_t kEmptyText = 0x5252F0;
inline constexpr std::uint32_t kFontFile = 0x525458;
inline constexpr std::uint32_t kBackgroundName = 0x535A48;
inline constexpr std::uint32_t kLeftArrowImage = 0x535A34, kRightArrowImage = 0x535A20;
inline constexpr std::uint32_t kSpriteAImage = 0x525908, kSpriteBImage = 0x5258F8;
inline constexpr std::uint32_t kPromptTexts[3] = {0x525400, 0x535A10, 0x52540C};
inline constexpr std::int32_t kPromptX[3] = {50, 207, 400};
inline constexpr std::int32_t kPromptY = 220;
inline constexpr std::uint32_t kNetworkTable = 0x56AD30 - 8;
inline constexpr std::uint32_t kHostTable = 0x56AE30;
inline constexpr std::uint32_t kLobbyTable = 0x535900;
inline constexpr std::uint32_t kAddressTable = 0x535960;
inline constexpr std::uint32_t kTableEntrySize = 24;
inline constexpr std::uint32_t kEntryX = 0, kEntryKind = 8, kEntryText = 16;
inline constexpr std::uint32_t kKindLabel = 0, kKindText = 2, kKindEdit = 5;
inline constexpr std::uint32_t kAssertNoNetworkItem = 0x535A58;
inline constexpr std::uint32_t kNameFormat = 0x525854;    // own and received lines: name, message
inline constexpr std::uint32_t kSystemFormat = 0x5256DC;  // system lines: the message
inline constexpr std::uint32_t kDefaultSessionName = 0x535AEC;
inline constexpr std::uint32_t kPlayTypeNames = 0x5359C0;  // a text address per play type
inline constexpr std::uint32_t kLevelRecords = 0x53C1F8;   // the level name of level 0
inline constexpr std::uint32_t kLevelSecondText = 0x53C238;
inline constexpr std::uint32_t kLevelRecordSize = 428;

// Status text words (each holds a retail text's address).
inline constexpr std::uint32_t kStatusHosting = 0x52EAC4, kStatusSearching = 0x52EACC, kStatusListed = 0x52EAD0,
                               kStatusConnectedListed = 0x52EAD4, kStatusJoiningAddress = 0x52EAD8,
                               kStatusWaitingTakeIn = 0x52EADC, kStatusInLobby = 0x52EAE0,
                               kStatusLinkLost = 0x52EAE8;
inline constexpr std::uint32_t kTakenInFormat = 0x52EAE4, kArrivalFormat = 0x52EAC8;

// Log texts.
inline constexpr std::uint32_t kLogRunStart = 0x535A00, kLogRunEnd = 0x5359EC, kLogBack = 0x535AC4,
                               kLogFirstFrame = 0x535AAC, kLogChat = 0x535A88, kLogSummary = 0x535AD4;

// Text limits of the retail reads.
inline constexpr std::uint32_t kTextLimit = 64, kFormatLimit = 32, kImageNameLimit = 256;

// ---- The player summary panel (864 bytes over the window part)
inline constexpr std::uint32_t kPanelPointer = 0x56AF20;
inline constexpr std::uint32_t kPanelSize = 864;
inline constexpr std::uint32_t kPanelVtable = 0x519368;
inline constexpr std::uint32_t kPanelReady = 172;  // byte
inline constexpr std::uint32_t kPanelNameFont = 176;
inline constexpr std::uint32_t kPanelPromptFont = 508;
inline constexpr std::uint32_t kPanelStyle = 840;
inline constexpr std::uint32_t kPanelFaces = 848;  // players 0 and 1
inline constexpr std::uint32_t kPanelTitleWord = 0x52EAF8, kPanelLabelWord = 0x52EAF4;
inline constexpr std::uint32_t kPanelPromptKeys[2] = {0x52D878, 0x52D868};
inline constexpr std::uint32_t kPanelPromptImages[2] = {0x5316B8, 0x5318E0};
inline constexpr std::int32_t kPanelPromptX[2] = {159, 272};
inline constexpr std::uint32_t kVersusImage = 0x52DF4C;
inline constexpr std::uint32_t kSkaterManager = 0x56C580;
inline constexpr std::uint32_t kCharacterFlags = 0x53A514, kCharacterNames = 0x53A3D8, kCharacterSize = 368;
inline constexpr std::uint32_t kCustomFlag = 0x2;
inline constexpr std::uint32_t kCustomNames = 0x56A488, kCustomNameSize = 128;

// ---- Retail routines reached by address
namespace calls {
inline constexpr std::uint32_t kPieConstruct = 0x454930, kPieDestruct = 0x454970;
inline constexpr std::uint32_t kTextEditConstruct = 0x4DC100, kTextEditSetBuffer = 0x4DC370;
inline constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;  // D3DSprite_Destroy
inline constexpr std::uint32_t kNetUpdate = 0x4E02D0;      // NetGame_Update
inline constexpr std::uint32_t kEnumerate = 0x4DDD60;      // the session enumeration
inline constexpr std::uint32_t kResolveName = 0x4DDDB0;    // NetGame_ResolveSessionName
inline constexpr std::uint32_t kIsHost = 0x4DE040, kIsGuest = 0x4DE060;
inline constexpr std::uint32_t kModeUsesNet = 0x4DE150;
inline constexpr std::uint32_t kKeyDown = 0x4E41B0;        // PCInput_KeyDown
inline constexpr std::uint32_t kSendString = 0x4DF370;     // NetGame_SendString
inline constexpr std::uint32_t kSetLocalState = 0x4DE570;  // NetGame_SetLocalState
inline constexpr std::uint32_t kSetCustomLevel = 0x4DE180; // NetGame_SetCustomLevel
inline constexpr std::uint32_t kIsSpace = 0x5009D1;        // the C runtime's isspace
inline constexpr std::uint32_t kClose = 0x4DDB70, kLoadSettings = 0x4DDC00, kSaveSettings = 0x4DDCE0;
inline constexpr std::uint32_t kConnect = 0x4DDE10, kInputReset = 0x4DE9C0, kSessionStart = 0x4DD980;
inline constexpr std::uint32_t kSetParkName = 0x432980;    // EditorGlobal_SetParkName
inline constexpr std::uint32_t kUpdateSky = 0x42FC70, kFreeUnusedMaterials = 0x4B2390,
                               kClearSourceLookup = 0x48A420, kOptionsNothingH = 0x489490;
inline constexpr std::uint32_t kClearTriggers = 0x489670;  // Pad_ClearTriggers
inline constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0, kFrameRateUpdate = 0x4DAE00,
                               kUpdateMenuSound = 0x418150, kFlipClear = 0x4304B0, kPolyBufferEnd = 0x466BE0,
                               kUpdateActions = 0x489A10;
inline constexpr std::uint32_t kWaitForOptions = 0x4DFE50, kWaitForLoading = 0x4DFFB0;
inline constexpr std::uint32_t kLoadCustomLevel = 0x4DE2B0, kStashCareer = 0x4DE320, kRestoreCareer = 0x4DE420,
                               kRestoreLevel = 0x4DE270;
}  // namespace calls

// The custom level argument that stands for no custom park, and its name.
inline constexpr std::uint32_t kNoCustomPark = 100, kNoCustomParkName = 0x55FE10;

}  // namespace plankrun::runtime::frontend::netlobby
