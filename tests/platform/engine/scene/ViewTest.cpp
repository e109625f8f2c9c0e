#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using SharedViewTest = testing_support::EngineFixture;

// The host sizes the shared surface before the app exists; the app attaches it later, and
// a director reset (a test, the host's shutdown) must not take it away from the host.
TEST_F(SharedViewTest, IsOneSurfaceThatOutlivesTheDirectorsHoldOnIt) {
    View* shared = View::getShared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(View::getShared(), shared);

    shared->setFrameSize(480, 800);
    director()->setView(shared);
    director()->reset();
    EXPECT_EQ(director()->getView(), nullptr);
    EXPECT_EQ(View::getShared(), shared);
    EXPECT_EQ(shared->getFrameSize(), Size(480, 800));
    EXPECT_EQ(shared->referenceCount(), 1u);
    SetUp();
}

}  // namespace
