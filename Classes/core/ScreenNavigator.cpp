#include "core/ScreenNavigator.h"

namespace {

ScreenNavigator* installed = nullptr;

}  // namespace

ScreenNavigator& ScreenNavigator::shared() { return installed ? *installed : applicationNavigator(); }

ScreenNavigator* ScreenNavigator::install(ScreenNavigator* navigator) {
    ScreenNavigator* previous = installed;
    installed = navigator;
    return previous;
}
