#include <gtest/gtest.h>

#include "home/LandingPrompts.h"

namespace {

using Prompt = LandingPrompts::Prompt;
using After = LandingPrompts::AfterPrompts;

TEST(LandingPromptsTest, TheLikeComesFirstTheRateAfterAGameEachByADraw) {
    struct Case {
        const char* name;
        LandingPrompts::Stored stored;
        bool draw;
        Prompt prompt;
        int draws;
    };
    const Case cases[] = {
        {"never launched a game", {0, 0, 1, 0}, true, Prompt::UpdateStep, 0},
        {"like due, drawn", {1, 0, 0, 0}, true, Prompt::Like, 1},
        {"like due, not drawn", {1, 0, 1, 0}, false, Prompt::UpdateStep, 1},
        {"rate due, drawn", {1, 1, 1, 0}, true, Prompt::Rate, 1},
        {"rate due, not drawn", {1, 1, 1, 0}, false, Prompt::UpdateStep, 1},
        {"no game played yet", {1, 1, 0, 0}, true, Prompt::UpdateStep, 0},
        {"rate shown", {1, 1, 1, 1}, true, Prompt::UpdateStep, 0},
        // Only 1 counts as played.
        {"played flag 2", {1, 1, 2, 0}, true, Prompt::UpdateStep, 0},
        {"first launch any other number", {5, 0, 0, 0}, true, Prompt::Like, 1},
    };
    for (const Case& c : cases) {
        int draws = 0;
        const Prompt prompt = LandingPrompts::next(c.stored, [&] {
            ++draws;
            return c.draw;
        });
        EXPECT_EQ(prompt, c.prompt) << c.name;
        EXPECT_EQ(draws, c.draws) << c.name;
    }
}

TEST(LandingPromptsTest, TheUpdateBoxNeedsANewVersionAndTheServersLeaveThenAGuestGoesOn) {
    struct Case {
        bool updateDue, popupAllowed, guest;
        After after;
    };
    const Case cases[] = {
        {true, true, false, After::UpdatePrompt}, {true, true, true, After::UpdatePrompt},
        {true, false, true, After::Ranking},      {false, true, true, After::Ranking},
        {true, false, false, After::Stay},        {false, false, false, After::Stay},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LandingPrompts::after(c.updateDue, c.popupAllowed, c.guest), c.after)
            << c.updateDue << c.popupAllowed << c.guest;
    }
    EXPECT_EQ(LandingPrompts::afterPromptsDone(true), After::Ranking);
    EXPECT_EQ(LandingPrompts::afterPromptsDone(false), After::Stay);
}

}  // namespace
