#pragma once

// A core header that names a screen: the folder rules must refuse it.
#include "game/GameLayer.h"
