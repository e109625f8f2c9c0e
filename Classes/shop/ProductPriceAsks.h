#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Which product ids a price list from the store answers. The list carries only the price
// texts, in the order of the ids asked for, and both shops ask: a list is taken as the
// answer to the oldest ask of as many ids (older asks, never answered, are given up; a list
// that fits no ask answers none), so a shop writes only the prices of its own ids into its rows.
class ProductPriceAsks {
public:
    static constexpr std::size_t kMaxOutstanding = 8;

    static ProductPriceAsks* sharedAsks();

    void ask(const std::vector<std::string>& productIds);
    // A price list of `count` texts arrived.
    void answered(std::size_t count);
    // The ids the last price list answers; false when it answered no ask.
    bool lastAnswer(std::vector<std::string>& productIds) const;

    void reset();

private:
    ProductPriceAsks() = default;

    std::deque<std::vector<std::string>> outstanding_;
    std::vector<std::string> lastAnswer_;
    bool answered_ = false;
};
