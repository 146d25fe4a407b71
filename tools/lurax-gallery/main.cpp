// lurax-gallery: the widgets of the window kit in their states, for review of the program's
// look. Without arguments it opens a window with every shot; with --shot NAME --out FILE it
// saves one shot as PNG (headless when no display is set); --list names the shots.
#include "Shots.h"

#include "ui/vcl/LurApplication.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace lurax;

namespace {

int Usage() {
    std::fputs("usage: lurax-gallery [--list | --shot NAME --out FILE.png]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string shot, out;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--list")) list = true;
        else return Usage();
    }
    if (list) {
        for (const GalleryShot& s : GalleryShots()) std::printf("%s\t%s\n", s.name, s.about);
        return 0;
    }
    if (!shot.empty() != !out.empty()) return Usage();
    if (!shot.empty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    LurApplication::PrepareEnvironment();
    LurApplication app(argc, argv);
    LurApplication::ApplyLook();

    if (!shot.empty()) {
        for (const GalleryShot& s : GalleryShots()) {
            if (shot != s.name) continue;
            std::unique_ptr<QWidget> w(s.make());
            w->show();
            QApplication::processEvents();
            if (!w->grab().save(QString::fromStdString(out), "PNG")) {
                std::fprintf(stderr, "lurax-gallery: cannot write %s\n", out.c_str());
                return 1;
            }
            return 0;
        }
        std::fprintf(stderr, "lurax-gallery: no shot named %s (see --list)\n", shot.c_str());
        return 2;
    }

    QScrollArea area;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (const GalleryShot& s : GalleryShots()) {
        layout->addWidget(new QLabel(QString("%1 — %2").arg(s.name, s.about)));
        QWidget* w = s.make();
        w->setMinimumSize(w->size());
        layout->addWidget(w);
    }
    area.setWidget(page);
    area.resize(900, 700);
    area.setWindowTitle("lurax-gallery");
    area.show();
    return app.exec();
}
