// plankrun_spike: the game process.
#include "spike/game_process.h"

int main(int argc, char** argv) { return plankrun::spike::run_game_process(argc, argv); }
