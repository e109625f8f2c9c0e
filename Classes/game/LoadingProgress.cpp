#include "game/LoadingProgress.h"

namespace {

// Loaded over total, 0 for an empty list (which never reports a picture).
double share(int loaded, int total) { return total > 0 ? static_cast<double>(loaded) / total : 0; }

}  // namespace

int LoadingProgress::percent(int loaded, int total) { return static_cast<int>(share(loaded, total) * 100); }

std::string LoadingProgress::percentText(int loaded, int total) {
    return std::to_string(percent(loaded, total)) + " %";
}

int LoadingProgress::fillWidth(int loaded, int total) {
    return static_cast<int>(kFillEnds + kFillSpan * share(loaded, total));
}
