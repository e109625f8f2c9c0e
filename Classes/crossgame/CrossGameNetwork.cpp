#include "crossgame/CrossGameNetwork.h"

CrossGameNetwork* CrossGameNetwork::sharedInstance() {
    // Lives for the whole process; never released.
    static CrossGameNetwork* instance = [] {
        auto* network = new CrossGameNetwork();
        network->init();
        return network;
    }();
    return instance;
}

bool CrossGameNetwork::init() {
    dataLoaded_ = false;
    return true;
}

void CrossGameNetwork::clearData() { dataLoaded_ = false; }
