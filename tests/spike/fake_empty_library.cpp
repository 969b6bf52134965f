// A loadable library that has none of the game library's exports.
#include "kitdll/export.h"

PN_EXPORT int pn_fake_nothing_here() { return 0; }
