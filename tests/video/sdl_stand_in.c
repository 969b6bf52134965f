/* A stand-in for the SDL library that has its first two functions and lacks
   the third, so that a loader shows which one it missed. */
int SDL_Init(unsigned flags) { return (int)(flags & 0u); }
void SDL_Quit(void) {}
