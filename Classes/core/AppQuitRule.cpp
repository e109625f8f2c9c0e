#include "core/AppQuitRule.h"

#include "core/AndroidBridge.h"
#include "core/StoredKeys.h"
#include "engine/storage/KeyValueStore.h"

bool AppQuitRule::quitUnlessKeptAlive() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (store->getInt(StoredKeys::kShouldKillAndroidApp, 0) != 0 || AndroidBridge::isFacebookLoggingIn()) return false;
    store->setInt(StoredKeys::kShouldKillAndroidApp, 1);
    // The Java side may end the process at once: the flag must be on disk first.
    store->flushAndWait();
    AndroidBridge::quitApp();
    return true;
}
