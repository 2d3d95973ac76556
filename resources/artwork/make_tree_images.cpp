// Writes the tree's image strip to the path given, as a 24-bit BMP:
//   cmake --build <dir> --target regenerate_tree_images
#include <QImage>

#include <cstdio>

#include "resources/artwork/tree_images_art.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    const QImage strip = res::artwork::DrawTreeImages().convertToFormat(QImage::Format_RGB888);
    if (!strip.save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
