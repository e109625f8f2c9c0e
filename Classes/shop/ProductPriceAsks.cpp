/*
 * Pairs price lists with earlier asks by count alone, using one queue, oldest first, that all
 * callers share.
 */
#include "shop/ProductPriceAsks.h"

ProductPriceAsks* ProductPriceAsks::sharedAsks() {
    static ProductPriceAsks asks;
    return &asks;
}

void ProductPriceAsks::ask(const std::vector<std::string>& productIds) {
    // At the limit of eight the oldest ask makes room, so unanswered asks cannot pile up.
    if (outstanding_.size() == kMaxOutstanding) outstanding_.pop_front();
    outstanding_.push_back(productIds);
}

void ProductPriceAsks::answered(std::size_t count) {
    answered_ = false;
    lastAnswer_.clear();
    for (auto ask = outstanding_.begin(); ask != outstanding_.end(); ++ask) {
        if (ask->size() != count) continue;
        lastAnswer_ = std::move(*ask);
        answered_ = true;
        // With asks of 3, 5 and 3 ids, a list of 5 removes the first two.
        outstanding_.erase(outstanding_.begin(), ask + 1);
        return;
    }
}

bool ProductPriceAsks::lastAnswer(std::vector<std::string>& productIds) const {
    if (!answered_) return false;
    productIds = lastAnswer_;
    return true;
}

void ProductPriceAsks::reset() {
    outstanding_.clear();
    lastAnswer_.clear();
    answered_ = false;
}
