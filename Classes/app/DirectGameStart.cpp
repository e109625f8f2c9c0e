#include "app/DirectGameStart.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/ScreenScene.h"
#include "core/UserInfo.h"
#include "engine/base/Log.h"
#include "game/GameLayer.h"
#include "game/GameRandom.h"

engine::Scene* DirectGameStart::sceneFromEnvironment() { return sceneForValue(std::getenv(kEnvironmentVariable)); }

engine::Scene* DirectGameStart::sceneForValue(const char* value) {
    if (!value || !*value) return nullptr;
    char* end = nullptr;
    errno = 0;
    const unsigned long seed = std::strtoul(value, &end, 10);
    if (*end == '\0' && errno == 0 && *value != '-' && seed <= UINT_MAX) {
        GameRandom::setSeedForTesting(static_cast<unsigned>(seed));
    } else {
        engine::log("DirectGameStart: %s=\"%s\" is not a seed (a number from 0 to %u): the draws follow the clock",
                    kEnvironmentVariable, value, UINT_MAX);
    }
    // The first launch puts the profile into the tutorial; a game started directly is an
    // ordinary one.
    UserInfo::sharedInfo()->setTutorialMode(false);
    GameLayer* game = GameLayer::create(kBoardSize, kGameSeconds);
    if (!game) {
        engine::log("DirectGameStart: the play screen could not be made");
        return nullptr;
    }
    engine::Scene* scene = ScreenScene::holding(game);
    engine::log("DirectGameStart: a game of %d by %d, %d seconds", kBoardSize, kBoardSize, kGameSeconds);
    return scene;
}
