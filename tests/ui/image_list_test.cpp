/*
 * ImageList cuts a horizontal strip into square images of a given width and makes the key colour
 * transparent. These tests check this on a hand-made strip and on the tree bitmap resource, and
 * check that the committed bitmap equals what DrawTreeImages renders.
 */
#include <gtest/gtest.h>

#include "resources/artwork/tree_images_art.h"
#include "resources/resource_ids.h"
#include "ui/qt/artwork.h"
#include "ui/qt/image_list.h"

namespace {

constexpr QRgb kMagenta = 0xFFFF00FF;

TEST(ImageListTest, CutsTheStripAndClearsTheKeyColour) {
    QImage strip(12, 4, QImage::Format_RGB32);
    strip.fill(kMagenta);
    strip.setPixel(1, 1, qRgb(10, 20, 30)); // image 0
    strip.setPixel(9, 2, qRgb(200, 0, 0));  // image 2
    // 12 px cut into 4 px images gives 3, and pixel (9, 2) falls in image 2 at x = 9 - 8 = 1.
    const ui::ImageList images(strip, 4, kMagenta);
    ASSERT_EQ(images.Count(), 3);
    EXPECT_EQ(images.Image(0).size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(images.Image(0).pixel(0, 0)), 0);
    EXPECT_EQ(images.Image(0).pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(images.Image(2).pixel(1, 2), qRgb(200, 0, 0));
    EXPECT_EQ(qAlpha(images.Image(1).pixel(3, 3)), 0);
}

TEST(TreeImagesTest, BitmapIsTheStripOfTwentySevenSixteenPixelImages) {
    const QImage strip = ui::qt::Bitmap(res::IDB_TREE_IMAGES);
    ASSERT_FALSE(strip.isNull());
    EXPECT_EQ(strip.size(), QSize(16 * 27, 16));
    const ui::ImageList images(strip, 16, kMagenta);
    ASSERT_EQ(images.Count(), 27);
    // Every image has a see-through corner and something drawn in it.
    for (int i = 0; i < images.Count(); ++i) {
        const QImage &image = images.Image(i);
        int drawn           = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        EXPECT_GT(drawn, 10) << i;
        // At least one pixel stays transparent, so fewer than all 256 are opaque.
        EXPECT_LT(drawn, 256) << i;
    }
    // An id with no bitmap yields a null image.
    EXPECT_TRUE(ui::qt::Bitmap(4711).isNull());
}

TEST(TreeImagesTest, CommittedStripIsWhatTheArtworkDraws) {
    // Fails when the artwork changed without regenerate_tree_images.
    const QImage committed = ui::qt::Bitmap(res::IDB_TREE_IMAGES).convertToFormat(QImage::Format_RGB32);
    const QImage drawn     = res::artwork::DrawTreeImages().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(committed, drawn);
}

} // namespace
