// Compiled with the game's include roots, this must fail: the engine's internals (the
// HTTP transfer, the picture decoders, fonts, text layout) are not the game's to use.
#include "network/HttpTransfer.h"

int internalsCompile() { return 0; }
