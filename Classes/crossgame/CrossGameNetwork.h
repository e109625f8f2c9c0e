#pragma once

#include "engine/scene/Node.h"

// The more-games panel, one per process. For now it only keeps whether its list of
// games is loaded, which the app clears when it comes back to the foreground.
class CrossGameNetwork : public engine::Node {
public:
    static CrossGameNetwork* sharedInstance();

    bool init() override;
    // The next set-up of the panel downloads the list again; nothing else changes.
    void clearData();
    bool isDataLoaded() const { return dataLoaded_; }

private:
    bool dataLoaded_ = false;
};
