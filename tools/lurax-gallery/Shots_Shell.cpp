// The shell's own windows: About and the file associations, each in a host the size of a
// small main window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "shell/uAbout.h"
#include "shell/uInstRozsz.h"
#include "ui/TestHost.h"

#include <QCheckBox>

namespace lurax {

namespace {

QWidget* AboutShot() {
    auto* host = new TTestHost(QSize(760, 440));
    TAboutForm::NazwaZalogowanego = [] { return "Jan Kowalski, Łódź"_cp; };
    auto* f = TLurForm::Create<TAboutForm>(host);
    TAboutForm::NazwaZalogowanego = nullptr;
    f->show();
    return host;
}

QWidget* SkojarzeniaShot() {
    auto* host = new TTestHost(QSize(460, 300));
    TMiejscaSkojarzen nigdzie;  // no folders: every box starts unchecked
    auto* f = TLurForm::Create<TInstRozsz>(host, nigdzie);
    f->cbLUR->setChecked(true);
    f->cbATH->setChecked(true);
    f->show();
    return host;
}

}  // namespace

std::vector<GalleryShot> ShellShots() {
    return {
        {"about", "About window: version, user, the maker's data, the program's logo", AboutShot},
        {"skojarzenia", "file associations: four kinds, two checked", SkojarzeniaShot},
    };
}

}  // namespace lurax
