/*
 * Checks how MenuItemImage::create turns picture file names into the sprites of its normal,
 * selected and disabled states. An empty name is accepted for the last two, but a name that cannot
 * be loaded makes create return null. The pictures are small PNG files written by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/MenuItemImage.h"
#include "engine/pictures/Sprite.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

class MenuItemImageTest : public testing_support::PictureFixture {};

TEST_F(MenuItemImageTest, EachNamedPictureBecomesItsStatesSprite) {
    std::string normal = pngFile("normal.png", 120, 60);
    std::string pressed = pngFile("pressed.png", 120, 60);
    std::string off = pngFile("off.png", 120, 60);
    int taps = 0;
    MenuItemImage* item = MenuItemImage::create(normal, pressed, off, [&](Ref*) { ++taps; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(120, 60));
    // The cast shows that the state holds a real Sprite and not just some node.
    ASSERT_NE(dynamic_cast<Sprite*>(item->getNormalImage()), nullptr);
    ASSERT_NE(item->getSelectedImage(), nullptr);
    ASSERT_NE(item->getDisabledImage(), nullptr);
    // Runs the callback directly, with no touch involved.
    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuItemImageTest, EmptyNamesLeaveTheirStatesWithoutAPicture) {
    // The selected name is empty and the disabled one left out; both end up as a null image.
    MenuItemImage* item = MenuItemImage::create(pngFile("normal.png", 10, 10), "");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
}

TEST_F(MenuItemImageTest, APictureThatCannotBeLoadedRefusesTheItem) {
    std::string normal = pngFile("normal.png", 10, 10);
    const std::string missing = dir.path() + "/missing-picture.png";
    struct Case {
        const char* name;
        std::string normal, selected, disabled;
    } cases[] = {
        {"no normal name", "", "", ""},
        {"normal missing", missing, "", ""},
        {"selected missing", normal, missing, ""},
        {"disabled missing", normal, "", missing},
    };
    // Each row has a single reason to fail. The first shows that the normal picture is required,
    // since an empty name there refuses the item.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuItemImage::create(c.normal, c.selected, c.disabled, nullptr), nullptr);
    }
}

}  // namespace
