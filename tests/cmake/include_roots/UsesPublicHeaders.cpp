// Compiled with the game's include roots: the engine's public headers are reachable.
#include "engine/network/HttpClient.h"
#include "engine/text/Label.h"

int publicHeadersCompile() { return engine::HttpClient::getInstance() != nullptr; }
