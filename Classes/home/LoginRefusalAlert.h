#pragma once

// The landing screen still includes this rule from its old place; once it includes
// core/LoginRefusalAlert.h this file goes.
#include "core/LoginRefusalAlert.h"
