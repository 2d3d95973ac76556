// Writes the demo's program icon to the path given, as a PNG:
//   cmake --build <dir> --target regenerate_demo_icon
#include <QImage>

#include <cstdio>

#include "resources/artwork/demo_icon_art.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }
    if (!res::artwork::DrawDemoIcon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
