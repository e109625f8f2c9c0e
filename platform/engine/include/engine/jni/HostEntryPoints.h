#pragma once

// The native methods of the host's renderer class, org.gameengine.host.EngineRenderer.
// The JVM finds them by name, so nothing in the library calls them. Their declarations
// are the ones javac writes for the Java class, so C++ and Java cannot drift apart.
// Everything but nativeInit is defined by the engine (HostEntryPoints.cpp); nativeInit
// belongs to the game, which creates its application object there.
#include "org_gameengine_host_EngineRenderer.h"

namespace engine {
// The renderer class, for look-ups and for registering natives by hand.
inline constexpr const char* kRendererClassPath = "org/gameengine/host/EngineRenderer";
}  // namespace engine
