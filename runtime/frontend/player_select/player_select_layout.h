/*
 * Gives the player select code its map of guest memory: fixed addresses, byte offsets into
 * records, record sizes, routine addresses and small codes. It keeps no state; callers add an
 * offset to the base of a record, or a stride times an index to the base of a table, and read or
 * write there. An offset fits only the record it is listed under, since several records reuse the
 * same numbers. The compiler cannot notice a wrong value, so a change to one field must be matched
 * in the offsets after it and in the record's size.
 */
#pragma once
// The player select screen's records, guest words, retail routines and
// retail texts: the screen window, the skater preview with its embedded
// roster spool record, the biography, the page dots, the player header and
// menu, and the custom skater load window.

#include <cstdint>

namespace plankrun::runtime::frontend::playerselect {

// ---- Guest words.
inline constexpr std::uint32_t kGameMode = 0x561C74;
// Written by the flow when a choice leads to another screen, and read by run after its loop to
// decide whether the current player is kept.
inline constexpr std::uint32_t kScreen = 0x561C78;
// Saved and set to zero when the screen starts, then put back when its loop has ended.
inline constexpr std::uint32_t kSkyColour = 0x56114C;
// Counts from zero. It can briefly hold -1 when player 0 backs out, or the player count after the
// last turn, so the code that tests its limits reads it as signed.
inline constexpr std::uint32_t kCurrentPlayer = 0x56A888;
// Holds the window mode while another screen runs, because the window itself is deleted on
// leaving.
inline constexpr std::uint32_t kSavedMode = 0x56A884;
// A request that works once: if it is not zero, select_init opens the window in the menu, whatever
// kSavedMode says, and clears it.
inline constexpr std::uint32_t kReturnToMenu = 0x561CA4;
// Gives the number of players for the modes that have a header but are not fixed at two players.
inline constexpr std::uint32_t kPlayerCountWord = 0x561C60;
// The characters of slots 0 and 1, written by run once unavailable ones have been replaced.
inline constexpr std::uint32_t kChosenCharacters = 0x568A2C;  // then 0x568A30
inline constexpr std::uint32_t kHandicaps = 0x56A2F0;         // then 0x56A2F4
inline constexpr std::uint32_t kPreManager = 0x56B834;
// Used to place unused prompts 20 units below the bottom of the display.
inline constexpr std::uint32_t kDisplayHeight = 0x527D54;
inline constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeight = 0x29DA398;
inline constexpr std::uint32_t kPcDrawing = 0x29DA3A0;
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
inline constexpr std::uint32_t kOrderingTable = 136;  // in a display buffer
inline constexpr std::uint32_t kPlayerSpooler = 0x56DB4C;
inline constexpr std::uint32_t kMouseY = 0x6A13F4, kMouseButton = 0x6A13F8, kMouseHover = 0x6A13FF;

// Pads: 364 bytes each, 16-byte button records with the held byte at +0 and
// the trigger at +1.
inline constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164, kPadSize = 364;
// These are indexes of button records, not offsets; held_of and trigger_of multiply them by 16.
inline constexpr std::uint32_t kButtonBack = 0, kButtonTurnLeft = 1, kButtonTurnRight = 2, kButtonAccept = 3,
                               kButtonPrevious = 8, kButtonNext = 9, kButtonUp = 10, kButtonDown = 11;
// Player 1 gives 0x56AFF8 + 364 = 0x56B164, which is kPad2. There is no range check, so the player
// must be 0 or 1.
constexpr std::uint32_t pad_of(std::uint32_t player) { return kPad1 + kPadSize * player; }
constexpr std::uint32_t held_of(std::uint32_t player, std::uint32_t button) { return pad_of(player) + 16 * button; }
// For player 1 and kButtonAccept this is 0x56B164 + 48 + 1 = 0x56B195.
constexpr std::uint32_t trigger_of(std::uint32_t player, std::uint32_t button) {
  return pad_of(player) + 16 * button + 1;
}

// Character records, 368 bytes each.
inline constexpr std::uint32_t kCharacterSize = 368;
// The table addresses from here to kAnimation point into the record of character 0; the same field
// of another character lies a multiple of 368 bytes further on. The two attributes are a byte
// apart, so they must be read as bytes.
inline constexpr std::uint32_t kAttributeA = 0x53A506, kAttributeB = 0x53A507;
inline constexpr std::uint32_t kBiography = 0x53A50C, kAvailable = 0x53A510, kCharacterFlags = 0x53A514;
inline constexpr std::uint32_t kTurnAngle = 0x53A518, kAnimation = 0x53A51C;
// A mask, not a bit number: the flags word is tested with & 2.
inline constexpr std::uint32_t kCustomBit = 2;
inline constexpr std::int32_t kCharacters = 20;
// Equal to kCharacters, so it is one past the last character and has no record. Code that holds a
// selection must test for it before using it as a character.
inline constexpr std::int32_t kLoadEntry = 20;
// For kAvailable and character 3 this gives 0x53A510 + 1104 = 0x53A960. A negative or too large
// character would give an address outside the table, so callers check the range first or loop over
// 0 to 19.
constexpr std::uint32_t character_word(std::uint32_t table, std::int32_t character) {
  return table + kCharacterSize * static_cast<std::uint32_t>(character);
}

// The career save image, its per-character records and its custom skaters.
inline constexpr std::uint32_t kCareerImage = 0x568A68, kCareerImageSize = 7620;
// Lies 60 bytes into the career image, so it is part of the block that starts at kCareerImage.
inline constexpr std::uint32_t kStats = 0x568AA4, kCareerRecordSize = 260;
inline constexpr std::uint32_t kCustomRecords = 0x56A488, kCustomRecordSize = 128;
// Byte offsets in one custom record. The in-use byte is copied into the character's availability
// word when the window is built.
inline constexpr std::uint32_t kCustomAttributeA = 36, kCustomAttributeB = 37, kCustomInUse = 38;

// ---- PlayerSelectWindow, 1244 bytes.
inline constexpr std::uint32_t kWindowVtable = 0x5195A4;
// The last field, kWindowDots at 1240, is one word long and ends exactly here; a field added after
// it needs a larger size, since this is what operator new is asked for.
inline constexpr std::uint32_t kWindowSize = 1244;
// 172 is the first field of its own for the window, and for the preview, biography, dots, header,
// menu and load window as well.
inline constexpr std::uint32_t kWindowMode = 172, kWindowBackground = 176;
// The fonts lie inside the window, 332 bytes each, and the third ends at 1176 where the header
// flag begins. They are therefore constructed and destroyed in place.
inline constexpr std::uint32_t kWindowFont1 = 180, kWindowFont2 = 512, kWindowFont3 = 844;
// kWindowPlayers is the number of players who choose in turn; select_next_player compares the
// current player with it.
inline constexpr std::uint32_t kWindowHeaderFlag = 1176, kWindowPlayers = 1180;
// Each holds the address of a child element, and zero where there is none. kWindowPrompts starts
// an array of seven words, 1212 + 28 = 1240, which is where kWindowDots follows.
inline constexpr std::uint32_t kWindowPreview = 1184, kWindowMedal = 1188, kWindowBio = 1192, kWindowHeader = 1196,
                               kWindowMenu = 1200, kWindowName = 1204, kWindowLoad = 1208, kWindowPrompts = 1212,
                               kWindowDots = 1240;
inline constexpr std::uint32_t kPrompts = 7;
// The states of the window at kWindowMode. They are separate from the mode the screen is entered
// with, which also uses small numbers.
inline constexpr std::uint32_t kModeChoosing = 0, kModeMenu = 1, kModeLoad = 2;

// ---- SkaterView, 5084 bytes, with the roster spool record at +224.
inline constexpr std::uint32_t kViewVtable = 0x5195E4;
inline constexpr std::uint32_t kViewSize = 5084;
// kViewIconCount is a count among offsets: seven words from 180 end at 208, where kViewLoadingText
// begins. The spool record lies inside the view, so its own offsets are added to 224;
// kSpoolRequested, for example, is at 224 + 1620 = 1844 in the view.
inline constexpr std::uint32_t kViewObject = 172, kViewMode = 176, kViewIcons = 180, kViewIconCount = 7,
                               kViewLoadingText = 208, kViewFont = 212, kViewLarge = 216, kViewFrame = 220,
                               kViewSpool = 224;
// kViewSelection holds 0 to 19 for a character or 20 for the load entry. While kViewPendingRelease
// is not zero, view_refresh works on the release and does not update the spool.
inline constexpr std::uint32_t kViewFallbackFace = 2168, kViewCostumeFace = 2172, kViewCustomFace = 2176,
                               kViewFace = 2180, kViewSpriteA = 2184, kViewSpriteB = 2188, kViewSelection = 2192,
                               kViewAnimationRegion = 2196, kViewModelRegion = 2200, kViewModelView = 2204,
                               kViewManifestNames = 2208, kViewManifestCount = 2336, kViewPartRecords = 2340,
                               kViewManifest = 4980, kViewDefinition = 4984, kViewPendingRelease = 5004,
                               kViewRecord = 5008, kViewLight = 5028, kViewSpare = 5080;
inline constexpr std::uint32_t kPartRecordSize = 132, kPartRecordCount = 128;

// The roster spool record.
inline constexpr std::uint32_t kSpoolBuffers = 0, kSpoolPending = 1604, kSpoolRequested = 1620,
                               kSpoolCustom = 1700, kSpoolFaces = 1780, kSpoolCostumes = 1860, kSpoolListener = 1940;
inline constexpr std::uint32_t kSpoolPendingCount = 3;
inline constexpr std::uint32_t kModelLimit = 67584;  // the roster spool's model file limit

// The preview object (an animated retail object).
inline constexpr std::uint32_t kObjectSize = 360;
// kObjectAngle is a 16-bit field and must be written as a half, or the bytes after it would be
// changed too.
inline constexpr std::uint32_t kObjectPosition = 8, kObjectAngle = 22, kObjectModel = 31, kObjectLight = 64,
                               kObjectFlags = 216, kObjectScale = 264;

// PSX region records.
inline constexpr std::uint32_t kRegions = 0x56D428, kRegionSize = 68, kRegionLoaded = 10;
inline constexpr std::int32_t kRegionCount = 20;

// ---- BioWindow, 580 bytes.
inline constexpr std::uint32_t kBioVtable = 0x5195C4;
inline constexpr std::uint32_t kBioSize = 580;
// The line words run from 176 for 16 slots to 240, and the font inside the record takes 332 bytes
// from 244 to 576.
inline constexpr std::uint32_t kBioRange = 172, kBioLines = 176, kBioLineSlots = 16, kBioCount = 240,
                               kBioFont = 244, kBioCharacter = 576;

// ---- PageDots, PlayerHeader, PlayerMenu.
inline constexpr std::uint32_t kDotsVtable = 0x519604, kDotsSize = 176, kDotsStrip = 172;
inline constexpr std::uint32_t kHeaderVtable = 0x519624, kHeaderSize = 176, kHeaderFont = 172;
inline constexpr std::uint32_t kMenuVtable = 0x519644, kMenuSize = 576;
// Between kMenuEntries and kMenuProperties there is room for 384 bytes, which is kItemSlots words.
// kMenuChoice is where the flow finds what the player picked.
inline constexpr std::uint32_t kMenuList = 172, kMenuEntries = 176, kMenuProperties = 560, kMenuChoice = 564,
                               kMenuUpArrow = 568, kMenuDownArrow = 572;
inline constexpr std::uint32_t kItemSlots = 96;

// ---- LoadWindow, 584 bytes.
inline constexpr std::uint32_t kLoadVtable = 0x519664, kLoadSize = 584;
// kLoadItems has the same 96 word slots as the menu: 184 + 384 = 568, where the properties begin.
inline constexpr std::uint32_t kLoadState = 172, kLoadImage = 176, kLoadList = 180, kLoadItems = 184,
                               kLoadEntryProperties = 568, kLoadTitleProperties = 572, kLoadUpArrow = 576,
                               kLoadDownArrow = 580;
// The values of kLoadState. select_draw brings up the prompts of the load window only in
// kLoadChoosing.
inline constexpr std::int32_t kLoadIdle = 0, kLoadCard = 1, kLoadChoosing = 2;

// Sizes of the blocks the widgets are built in.
inline constexpr std::uint32_t kListSize = 444, kPropertiesSize = 380, kMenuTextSize = 84, kMenuTextScaledSize = 88;
inline constexpr std::uint32_t kMedalSize = 184, kModelViewSize = 64, kDefinitionSize = 44, kBackgroundSize = 28;

// Menu properties and font fields.
inline constexpr std::uint32_t kPropertiesFont = 4;
// kFontByte33 is a single byte and the fields set beside it are words, so it needs the byte
// setter.
inline constexpr std::uint32_t kFontAlignX = 4, kFontAlignY = 8, kFontSpacing = 12, kFont16 = 16, kFontByte33 = 33,
                               kFontScale = 48;
inline constexpr std::uint32_t kHighScale = 336, kNormalScale = 340, kHighColour = 344;
inline constexpr std::uint32_t kItemId = 8;
inline constexpr std::uint32_t kHalfScale = 2048;

// Menu virtual slots.
inline constexpr std::uint32_t kSlotLoad = 4;
// Slot numbers of the list's virtual table. kListFollow and kSlotLoad are both 4 but belong to
// different classes, so a slot number is right only for its own kind of element.
inline constexpr std::uint32_t kListArrows = 1, kListLayout = 2, kListDraw = 3, kListFollow = 4, kListNavigate = 5,
                               kListAdd = 6;
inline constexpr std::uint32_t kItemSetText = 8;

// Sounds.
inline constexpr std::uint32_t kSoundMove = 144, kSoundAccept = 145, kSoundRefused = 146, kSoundBack = 147;

// Next screens.
inline constexpr std::uint32_t kToLevelSelect = 2, kToDeckShop = 3, kToEditor = 12, kToStats = 15, kToTricks = 16;

// ---- Retail routines called by address.
inline constexpr std::uint32_t kPalInit = 0x48A0B0, kPalCleanup = 0x48A320;
inline constexpr std::uint32_t kUpdateSky = 0x42FC70;
inline constexpr std::uint32_t kStartFade = 0x4C8F10, kStopFade = 0x4C8F30;
inline constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0, kFrameRateUpdate = 0x4DAE00, kNetUpdate = 0x4E02D0,
                               kUpdateMenuSound = 0x418150, kFlipClear = 0x4304B0, kUpdateActions = 0x489A10,
                               kQuitCombo = 0x452D30, kLeakCheck = 0x46F480;
inline constexpr std::uint32_t kModeUsesNet = 0x4DE150;
// kFreeCustomSkaters may need several calls: view_refresh takes a zero answer as not finished and
// calls it again on a later refresh.
inline constexpr std::uint32_t kResetCreateSpool = 0x423BD0, kFreeCustomSkaters = 0x423B50,
                               kDefinitionConstruct = 0x42F880, kLoadCustomSkaters = 0x42FA10,
                               kCheckedRegion = 0x4203C0, kBuildCustomObject = 0x423BE0;
// select_init uses these in this order: it looks for the archive, loads it if it is not found, and
// unloads it once the children and the background have been made.
inline constexpr std::uint32_t kPreFind = 0x4A9510, kPreLoad = 0x4A90F0, kPreUnload = 0x4A9330;
inline constexpr std::uint32_t kSpriteCreate = 0x4D74A0, kSpriteDestroy = 0x4D78C0, kSpriteQuad = 0x4D7990;
inline constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390, kClearSourceLookup = 0x48A420,
                               kOptionsNothingH = 0x489490;
inline constexpr std::uint32_t kSpoolUpdate = 0x4A6880, kSpoolSetBuffer = 0x4A62B0, kSpoolPreview = 0x4A6340,
                               kSpoolUsable = 0x4A63B0, kSpoolInstall = 0x4A6440, kSpoolPartIndices = 0x4A6720,
                               kSpoolBegin = 0x4A67C0;
inline constexpr std::uint32_t kPlayerSpoolReset = 0x4B52B0, kPlayerSpoolPending = 0x4B5300,
                               kPlayerSpoolFinalize = 0x4B5350;
inline constexpr std::uint32_t kFindTrailingTables = 0x4B20F0, kFindRgbsChunk = 0x418330;
inline constexpr std::uint32_t kSetupCareerLoad = 0x47A6C0, kMmuUpdate = 0x47AC60, kMmuDraw = 0x47ACE0,
                               kMmuFinalize = 0x47AE10;
inline constexpr std::uint32_t kMouseHitRect = 0x4DBF90, kSetPendingButtons = 0x4E4190;
inline constexpr std::uint32_t kSetIdentity = 0x4F5430, kSetTranslation = 0x4E8460, kSetFogRange = 0x464710,
                               kInitAtStart = 0x4645F0, kBeginRenderView = 0x45E8E0, kBuildTransform = 0x461BF0,
                               kRenderObjects = 0x45F530, kRenderCleanup = 0x45F3F0;
inline constexpr std::uint32_t kAllocObject = 0x47FD30, kAnimatedConstruct = 0x480610,
                               kAnimationHooks = 0x480FA0, kAnimationCycle = 0x480890;
inline constexpr std::uint32_t kLoadAnimation = 0x4B46A0, kInitFreeSlot = 0x4B4640, kClearRegion = 0x4B32F0,
                               kShareAnimation = 0x452390;
inline constexpr std::uint32_t kLightDefaults = 0x418200, kModelViewConstruct = 0x418FC0,
                               kBusiestMaterial = 0x418360, kLoadFaceBitmap = 0x418480;
inline constexpr std::uint32_t kLoadPartManifest = 0x4B47A0;

// The 3-D view object of the front end and the render-state words.
inline constexpr std::uint32_t kView3d = 0x55F7C8, kViewPosition = 0x55F7CC, kViewMatrix = 0x55F7FC;
inline constexpr std::uint32_t kRenderState = 0x564368;  // three halves
inline constexpr std::uint32_t kPreviewScaleWord = 0x56865C;

}  // namespace plankrun::runtime::frontend::playerselect
