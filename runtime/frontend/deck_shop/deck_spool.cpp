// The deck graphic spooler: one item per board of the deck rack with the
// small state machine that puts its board or the placeholder on its face,
// and the priority queue that reads the nearest boards one staged read at a
// time, keeping at most its capacity of board images.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/resourcekit/open_resource_size.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// Upper bound for reading a file name out of guest memory.
constexpr std::uint64_t kNameReadLimit = 64;
// More nodes than a rack can ever queue (14 sets of 20 boards): a longer
// walk is a list that loops.
constexpr std::uint64_t kWalkLimit = 1u << 16;

// A lower value is read sooner. Distance in sets weighs double: a board 3 decks and 2 sets away
// scores 3 + 2 * 2 = 7, behind one 6 decks away in the same set. Both distances are signed bytes.
std::int32_t priority(const flat_memory::RetailMemory& memory, std::uint32_t item) {
  const auto deck_distance = static_cast<std::int8_t>(byte_at(memory, item + item::kDeckDistance));
  const auto set_distance = static_cast<std::int8_t>(byte_at(memory, item + item::kSetDistance));
  return deck_distance + 2 * set_distance;
}

std::uint32_t node_item(const flat_memory::RetailMemory& memory, std::uint32_t node) {
  return word_at(memory, node + spool::kNodeItem);
}
std::uint32_t node_next(const flat_memory::RetailMemory& memory, std::uint32_t node) {
  return word_at(memory, node + spool::kNodeNext);
}

}  // namespace

// ---- Items

std::uint32_t EquipSelect::item_construct(std::uint32_t item, std::uint32_t name, std::uint32_t placeholder,
                                          std::uint32_t not_owned) {
  // Fills an item in memory the caller supplies and returns the same address. It starts with no
  // image, nothing shown and no request pending. The material is not set here: it arrives as the
  // key of item_set_wanted, which must come before the item is first shown.
  auto& memory = screen.memory;
  // The name field holds 15 characters and the terminator: a longer name is cut.
  std::string text = retail_format("%s", {memory.cstring(name, kNameReadLimit)}, {});
  if (text.size() >= item::kNameSize) text.resize(item::kNameSize - 1);
  screen.write_string(item + item::kName, text);
  set_word_at(memory, item + item::kImage, 0);
  if (placeholder == 0) retail_assert(item::kNoPlaceholder);
  set_word_at(memory, item + item::kPlaceholder, placeholder);
  for (const std::uint32_t field : {item::kShown, item::kBoardOnFace, item::kWanted, item::kDrop, item::kLoaded}) {
    set_byte_at(memory, item + field, 0);
  }
  // Only the low byte is kept. A nonzero flag makes item_update leave the placeholder on the face
  // even when the image is there.
  set_byte_at(memory, item + item::kNotOwned, not_owned & 0xFF);
  return item;
}

// The item takes over the image block, and item_free releases it later. An item may be filled only
// once between two frees; a second filling is reported through retail_assert.
void EquipSelect::item_set_data(std::uint32_t item, std::uint32_t image) {
  if (byte_at(screen.memory, item + item::kLoaded) != 0) retail_assert(item::kSetTwice);
  set_word_at(screen.memory, item + item::kImage, image);
  set_byte_at(screen.memory, item + item::kLoaded, 1);
}

// Clearing the image and the loaded flag together lets spool_start_next read the board again
// later. The face is not touched here: item_update sees that the image is gone and puts the
// placeholder back. An item without an image has nothing to release.
void EquipSelect::item_free(std::uint32_t item) {
  if (const std::uint32_t image = word_at(screen.memory, item + item::kImage); image != 0) free_block(image);
  set_word_at(screen.memory, item + item::kImage, 0);
  set_byte_at(screen.memory, item + item::kLoaded, 0);
}

void EquipSelect::item_free_thunk(std::uint32_t item) { item_free(item); }

// Only records a request, which the next item_update carries out. A key of 0xFFFFFFFF keeps the
// material already stored. Wanted and drop are always set as opposites, so the latest call before
// the update wins.
void EquipSelect::item_set_wanted(std::uint32_t item, std::uint32_t wanted, std::uint32_t key) {
  auto& memory = screen.memory;
  if (key != 0xFFFFFFFF) set_word_at(memory, item + item::kMaterial, key);
  const std::uint32_t on = wanted & 0xFF;
  set_byte_at(memory, item + item::kWanted, on);
  set_byte_at(memory, item + item::kDrop, on == 0 ? 1 : 0);
}

// Needs an image in the item, which item_update checks first. The flag set afterwards keeps the
// same board from being loaded into the material again on each update.
void EquipSelect::put_board(std::uint32_t item) {
  auto& memory = screen.memory;
  screen.engine(kLoadBmpIntoMaterial,
                {word_at(memory, item + item::kMaterial), word_at(memory, item + item::kImage), item + item::kName});
  set_byte_at(memory, item + item::kBoardOnFace, 1);
}

void EquipSelect::put_placeholder(std::uint32_t item) {
  auto& memory = screen.memory;
  screen.engine(kLoadBmpIntoMaterial, {word_at(memory, item + item::kMaterial),
                                       word_at(memory, item + item::kPlaceholder), deck::kPlaceholderName});
  set_byte_at(memory, item + item::kBoardOnFace, 0);
}

// Moves the item between hidden and shown. A hidden item changes only when wanted; a shown one
// swaps its face as its image comes or goes, and is hidden by a drop. The requests are cleared at
// the end, so each lasts for one update.
void EquipSelect::item_update(std::uint32_t item) {
  auto& memory = screen.memory;
  const bool has_image = word_at(memory, item + item::kImage) != 0;
  const bool owned = byte_at(memory, item + item::kNotOwned) == 0;
  if (byte_at(memory, item + item::kShown) != 0) {
    const bool board_on_face = byte_at(memory, item + item::kBoardOnFace) != 0;
    // The image may arrive while the placeholder is showing, and then the board replaces it. It
    // may also be freed while the board is showing, and then the placeholder returns. A deck not
    // owned never gets its board.
    if (has_image && !board_on_face && owned) {
      put_board(item);
    } else if (!has_image && board_on_face) {
      put_placeholder(item);
    }
    // Hiding resets only the flags and loads nothing into the material. With the board flag
    // cleared, the next showing starts by choosing a face afresh.
    if (byte_at(memory, item + item::kDrop) != 0) {
      set_byte_at(memory, item + item::kShown, 0);
      set_byte_at(memory, item + item::kBoardOnFace, 0);
    }
  } else if (byte_at(memory, item + item::kWanted) != 0) {
    // The first showing must load one picture or the other, since the material may still hold
    // another item's face. If the image comes later, the branch above swaps it in.
    if (has_image && owned) {
      put_board(item);
    } else {
      put_placeholder(item);
    }
    set_byte_at(memory, item + item::kShown, 1);
  }
  set_byte_at(memory, item + item::kWanted, 0);
  set_byte_at(memory, item + item::kDrop, 0);
}

// Equal priorities answer 1, which makes spool_insert place a new item behind those of the same
// value.
std::uint32_t EquipSelect::item_priority_le(std::uint32_t item, std::uint32_t other) {
  return priority(screen.memory, item) <= priority(screen.memory, other) ? 1 : 0;
}

// ---- The queue

std::uint32_t EquipSelect::spool_construct(std::uint32_t spooler, std::int32_t capacity) {
  // The queue starts empty and idle. The end mark is not set here, because spool_begin writes it
  // before any read starts.
  auto& memory = screen.memory;
  set_word_at(memory, spooler + spool::kCapacity, static_cast<std::uint32_t>(capacity));
  set_word_at(memory, spooler + spool::kHead, 0);
  set_word_at(memory, spooler + spool::kCursor, 0);
  set_word_at(memory, spooler + spool::kBuffer, 0);
  set_word_at(memory, spooler + spool::kState, 0);
  return spooler;
}

void EquipSelect::spool_reset(std::uint32_t spooler) {
  auto& memory = screen.memory;
  // The sync comes before the free because the buffer may belong to a read still under way.
  screen.engine(kSyncResource);
  if (const std::uint32_t buffer = word_at(memory, spooler + spool::kBuffer); buffer != 0) {
    free_block(buffer);
    set_word_at(memory, spooler + spool::kBuffer, 0);
  }
  // Idle state and an empty cursor must be in place before the queue is cleared: spool_clear_queue
  // then spares no node of the list and does not expect a read to finish.
  set_word_at(memory, spooler + spool::kState, 0);
  set_word_at(memory, spooler + spool::kCursor, 0);
  spool_clear_queue(spooler);
}

// Frees the nodes but not the items or their images. The node of a read under way is kept, because
// spool_poll needs it to find the item the buffer belongs to. The state then tells spool_begin to
// link that node to the new queue.
void EquipSelect::spool_clear_queue(std::uint32_t spooler) {
  auto& memory = screen.memory;
  const std::uint32_t cursor = word_at(memory, spooler + spool::kCursor);
  BoundedLoop walk("DeckSpool_ClearQueue", "the walk of the load queue", kWalkLimit);
  for (std::uint32_t node = word_at(memory, spooler + spool::kHead); node != 0;) {
    walk.step();
    // The link is read before the node is freed, as it lies inside the freed block.
    const std::uint32_t next = node_next(memory, node);
    if (node != cursor) free_block(node);
    node = next;
  }
  set_word_at(memory, spooler + spool::kHead, 0);
  if (int_at(memory, spooler + spool::kState) != spool::kIdle) {
    if (cursor == 0) retail_assert(spool::kClearedWithoutCursor);
    set_word_at(memory, spooler + spool::kState, static_cast<std::uint32_t>(spool::kReadingCleared));
  }
}

// Keeps the list sorted with the lowest priority value first. The order is fixed at insertion, so
// when distances change the queue has to be cleared and filled again, followed by spool_begin.
void EquipSelect::spool_insert(std::uint32_t spooler, std::uint32_t item) {
  auto& memory = screen.memory;
  screen.services.note("alloc", {spool::kNodeSize, 0, 1, 0}, {});
  const std::uint32_t node = screen.services.value("alloc", 0);
  // No node: the item is not queued this time.
  if (node == 0) return;
  set_word_at(memory, node + spool::kNodeItem, item);
  set_word_at(memory, node + spool::kNodeNext, 0);
  const std::uint32_t cursor = word_at(memory, spooler + spool::kCursor);
  // The item being read already has a node, which spool_begin links in again after a clear. A
  // second node would queue it twice, so the new one is given back.
  if (cursor != 0 && node_item(memory, cursor) == item) {
    free_block(node);
    return;
  }
  std::uint32_t previous = 0;
  std::uint32_t at = word_at(memory, spooler + spool::kHead);
  BoundedLoop walk("DeckSpool_Insert", "the walk of the load queue", kWalkLimit);
  // Stops at the first node with a higher value. A 3 put into 1, 3, 3, 5 lands just before the 5.
  while (at != 0 && item_priority_le(node_item(memory, at), item) != 0) {
    walk.step();
    previous = at;
    at = node_next(memory, at);
  }
  set_word_at(memory, node + spool::kNodeNext, at);
  // The link to change is either the previous node's or the spooler's head, so inserting at the
  // front or into an empty list takes the same path.
  set_word_at(memory, previous != 0 ? previous + spool::kNodeNext : spooler + spool::kHead, node);
}

// Called once the queue is filled. It first drops the images of items beyond the capacity, then
// starts reading, or joins a read still under way to the new queue.
void EquipSelect::spool_begin(std::uint32_t spooler) {
  auto& memory = screen.memory;
  const std::uint32_t head = word_at(memory, spooler + spool::kHead);
  if (head == 0) retail_assert(spool::kEmptyQueue);
  // Zero means that the whole queue fits and reading may go on to its last node.
  set_word_at(memory, spooler + spool::kEndMark, 0);
  const std::int32_t capacity = int_at(memory, spooler + spool::kCapacity);
  std::int32_t position = 0;
  BoundedLoop walk("DeckSpool_Begin", "the walk of the load queue", kWalkLimit);
  for (std::uint32_t node = head; node != 0; node = node_next(memory, node), ++position) {
    walk.step();
    // With a capacity of 3 and five nodes, positions 0 to 2 keep their images, positions 3 and 4
    // lose theirs, and the node at position 3 becomes the end mark.
    if (position < capacity) continue;
    item_free(node_item(memory, node));
    if (word_at(memory, spooler + spool::kEndMark) == 0) set_word_at(memory, spooler + spool::kEndMark, node);
  }
  switch (int_at(memory, spooler + spool::kState)) {
    case spool::kIdle:
      // An empty queue has nothing to read.
      if (head == 0) return;
      set_word_at(memory, spooler + spool::kCursor, head);
      set_word_at(memory, spooler + spool::kState, static_cast<std::uint32_t>(spool::kReading));
      spool_start_next(spooler);
      break;
    case spool::kReadingCleared: {
      const std::uint32_t cursor = word_at(memory, spooler + spool::kCursor);
      if (cursor != 0) {
        // The kept node goes in front of the new list. When its read finishes, spool_poll follows
        // this link to the nearest board of the new queue. Making it the head as well lets a later
        // clear or verify find it.
        set_word_at(memory, cursor + spool::kNodeNext, head);
        set_word_at(memory, spooler + spool::kHead, cursor);
      }
      set_word_at(memory, spooler + spool::kState, static_cast<std::uint32_t>(spool::kReading));
      break;
    }
    // A read already running on this queue goes on undisturbed; the new end mark takes effect when
    // it finishes.
    default:
      break;
  }
}

// Opens the next board that has no image, beginning at the cursor itself, and hands it to the
// loader. It only starts the read; spool_poll carries it on and completes it.
void EquipSelect::spool_start_next(std::uint32_t spooler) {
  auto& memory = screen.memory;
  if (int_at(memory, spooler + spool::kState) != spool::kReading) retail_assert(spool::kNotReading);
  std::uint32_t cursor = word_at(memory, spooler + spool::kCursor);
  if (cursor == 0) {
    retail_assert(spool::kNoCursor);
    return;
  }
  const std::uint32_t end = word_at(memory, spooler + spool::kEndMark);
  BoundedLoop walk("DeckSpool_StartNext", "the walk of the load queue", kWalkLimit);
  // Items that kept their image from an earlier queue are skipped, so moving along the rack reads
  // only what is new. Reaching the end mark or the end of the list means all boards within
  // capacity are done, and the spooler goes idle.
  while (byte_at(memory, node_item(memory, cursor) + item::kLoaded) != 0) {
    walk.step();
    cursor = node_next(memory, cursor);
    if (cursor == 0 || cursor == end) {
      set_word_at(memory, spooler + spool::kCursor, 0);
      set_word_at(memory, spooler + spool::kState, static_cast<std::uint32_t>(spool::kIdle));
      return;
    }
  }
  // Stored before the read starts, so that spool_poll gives the finished image to this item and
  // not to one that was skipped.
  set_word_at(memory, spooler + spool::kCursor, cursor);
  const std::uint32_t name = node_item(memory, cursor) + item::kName;
  const std::string file = memory.cstring(name, kNameReadLimit);
  const auto size = static_cast<std::int32_t>(screen.engine_value(kOpenResource, {name}, file));
  if (size < 1) retail_assert(spool::kBadSize);
  // One read at a time: the buffer of the previous read must have been handed over before another
  // is opened.
  if (word_at(memory, spooler + spool::kBuffer) != 0) retail_assert(spool::kBufferHeld);
  if (static_cast<std::uint32_t>(size) == resourcekit::kCannotOpenSize) {
    // A file the open cannot open (size -1) has no size to allocate and
    // nothing to read: no read buffer, so the poll finishes this read empty
    // and the board keeps the placeholder.
    resourcekit::log_cannot_open("board picture", file, "the board keeps the placeholder");
    set_word_at(memory, spooler + spool::kBuffer, 0);
    return;
  }
  screen.services.note("alloc", {static_cast<std::uint32_t>(size), 0, 1, 0}, {});
  const std::uint32_t buffer = screen.services.value("alloc", 0);
  set_word_at(memory, spooler + spool::kBuffer, buffer);
  // The state stays at reading and the cursor stays put. A later poll with nothing pending finds
  // no buffer, leaves this item without an image and moves on to the next.
  if (buffer == 0) {
    retail_assert(spool::kNoBuffer);
    return;
  }
  screen.engine(kLoadResource, {buffer});
}

// Returns 0 only while a read is pending. A 1 means idle or that one read has just ended, and the
// next may already be started, so it does not tell that the whole queue is loaded.
std::uint32_t EquipSelect::spool_poll(std::uint32_t spooler) {
  auto& memory = screen.memory;
  if (int_at(memory, spooler + spool::kState) == spool::kIdle) return 1;
  screen.engine(kContinueRead);
  if (global_word(memory, kPendingRead) != 0) return 0;
  const std::uint32_t buffer = word_at(memory, spooler + spool::kBuffer);
  if (buffer == 0) retail_assert(spool::kFinishedWithoutBuffer);
  const std::uint32_t cursor = word_at(memory, spooler + spool::kCursor);
  // The buffer passes from the spooler to the item. Clearing the spooler's own word right after
  // keeps spool_reset from freeing a block the item now owns.
  if (cursor != 0 && buffer != 0) item_set_data(node_item(memory, cursor), buffer);
  set_word_at(memory, spooler + spool::kBuffer, 0);
  const std::uint32_t next = cursor != 0 ? node_next(memory, cursor) : 0;
  // The end mark is the first node beyond the capacity, so reading stops in front of it. Its items
  // had their images freed in spool_begin and must not be loaded again.
  if (next != 0 && next != word_at(memory, spooler + spool::kEndMark)) {
    set_word_at(memory, spooler + spool::kCursor, next);
    spool_start_next(spooler);
  } else {
    set_word_at(memory, spooler + spool::kCursor, 0);
    set_word_at(memory, spooler + spool::kState, static_cast<std::uint32_t>(spool::kIdle));
  }
  return 1;
}

// Checks that no item in the queue still holds the given image and reports each that does through
// retail_assert. It changes nothing.
void EquipSelect::spool_verify(std::uint32_t spooler, std::uint32_t image) {
  auto& memory = screen.memory;
  BoundedLoop walk("DeckSpool_Verify", "the walk of the load queue", kWalkLimit);
  for (std::uint32_t node = word_at(memory, spooler + spool::kHead); node != 0; node = node_next(memory, node)) {
    walk.step();
    if (word_at(memory, node_item(memory, node) + item::kImage) == image) retail_assert(spool::kImageQueued);
  }
}

}  // namespace plankrun::runtime::frontend
