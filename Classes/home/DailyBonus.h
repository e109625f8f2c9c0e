#pragma once

// The landing screen still includes this rule from its old place; once it includes
// core/DailyBonus.h this file goes.
#include "core/DailyBonus.h"
