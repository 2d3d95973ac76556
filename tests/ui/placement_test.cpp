/*
 * Checks ui::CentredOver, which centres a box of the given size over its owner rectangle and then
 * shifts it to stay inside the screen rectangle.
 */
#include <gtest/gtest.h>

#include "ui/placement.h"

namespace {

TEST(PlacementTest, CentredOverTheOwnerAndKeptOnTheScreen) {
    const ui::Rect screen{0, 0, 800, 600};
    struct Case {
        const char *name;
        ui::Rect owner;
        struct {
            int width, height;
        } size;
        struct {
            int x, y;
        } topLeft;
    };
    // Example: the owner {600, 500, 200, 100} centres a 300×160 box at top-left 550, 470, and the
    // 800×600 screen pulls that back to 500, 440.
    const Case cases[] = {
        {"inside", {100, 80, 500, 400}, {300, 160}, {200, 200}},
        {"owner is the screen", screen, {200, 100}, {300, 250}},
        {"past the right and bottom edges", {600, 500, 200, 100}, {300, 160}, {500, 440}},
        {"past the left and top edges", {-50, -40, 100, 80}, {300, 160}, {0, 0}},
        {"larger than the screen: its caption stays on it", {0, 0, 800, 600}, {900, 700}, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::CentredOver(c.owner, c.size.width, c.size.height, screen),
                  (ui::Rect{c.topLeft.x, c.topLeft.y, c.size.width, c.size.height}))
            << c.name;
}

} // namespace
