#pragma once

// The landing screen still includes this rule from its old place; once it includes
// core/LoginAnswerRule.h this file goes.
#include "core/LoginAnswerRule.h"
