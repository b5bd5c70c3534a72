// orvo-screenshot FILE.png [X Y WIDTH HEIGHT] — saves the whole X screen, or the given rectangle
// of it, as a PNG (used by ./run.sh and the screenshot scripts, which run headless).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: orvo-screenshot FILE.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "orvo-screenshot: no screen\n");
        return 1;
    }
    int x = 0, y = 0, width = -1, height = -1;
    if (argc == 6) {
        x = std::atoi(argv[2]);
        y = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
        if (width <= 0 || height <= 0) {
            std::fprintf(stderr, "orvo-screenshot: the rectangle must have a size\n");
            return 2;
        }
    }
    const QPixmap shot = screen->grabWindow(0, x, y, width, height);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "orvo-screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
