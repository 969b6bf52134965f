// The deck shop's rules and a rack's slide in the real game process with the
// real game library, called by retail address from a test script: the price
// of the shop character's next deck, what it can afford, the purchase, and
// the eleven steps of a rack sliding in.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(DeckShopScript, TheShopCharacterBuysItsNextDeckAndARackSlidesIn) {
  // Character 3 owns decks 0 and 1 and has 600 to spend; it is the shop's character.
  const std::string lines = run_test_script(
      "set32 0x568d80 600\n"
      "set32 0x568dac 3\n"
      "set32 0x561c68 3\n"
      "call price=0x444810 c 3 5\n"
      "val price price\n"
      "call afford=0x444900 c 3 5\n"
      "val afford afford\n"
      "call other=0x444900 c 4 5\n"
      "val other other\n"
      "call 0x444880 c 3 5\n"
      "val points [0x568d80]\n"
      "val owned [0x568dac]\n"
      "call next=0x444810 c 3 6\n"
      "val next next\n"
      "alloc r 20\n"
      "call 0x4468e0 s r\n"
      "call 0x446950 s r 1\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "call 0x446990 s r\n"
      "val sliding [r+8]\n"
      "val position [r+12]\n"
      "call 0x446990 s r\n"
      "val shown [r+8]\n"
      "val home [r+12]\n");
  EXPECT_EQ(lines,
            "val price 000001f4\n"
            "val afford 00000001\n"
            "val other 00000000\n"
            "val points 00000064\n"
            "val owned 00000023\n"
            "val next 000002ee\n"
            "val sliding 00000000\n"
            "val position 00000032\n"
            "val shown 00000001\n"
            "val home 00000000\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing
