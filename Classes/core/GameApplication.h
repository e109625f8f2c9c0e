#pragma once

// The play screen still names the application's first-launch key through this header;
// once it reads StoredKeys::kFirstLaunch this file goes.
#include "app/GameApplication.h"
