// The shell's own windows: About and the file associations, each in a host the size of a
// small main window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "shell/uAbout.h"
#include "shell/uInstRozsz.h"
#include "shell/uMainFormMenu.h"
#include "testhost/TestHost.h"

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

// The start panel as after the start: items enabled where a window exists, two recent
// estimates, the login; beside it the same panel without its picture.
TMainFormMenu* Panel(QWidget* parent, QRect r, bool obrazek) {
    auto* p = new TMainFormMenu(parent);
    p->ObrazekWlaczony = [obrazek] { return obrazek; };
    p->PozycjaAktywna = [](const std::string& s) {
        return s.rfind("Kosztorysy/", 0) == 0 || s.rfind("Pomoc/O", 0) == 0;
    };
    p->PobierzOstatnie = [] {
        return std::vector<std::string>{"ABC-01-001  Szkoła podstawowa, Łódź"_cp, "BUD-22-107  Hala magazynowa"};
    };
    p->Login = [] { return std::string("jkowalski"); };
    p->setGeometry(r);
    p->Rozmiesc(true);
    p->UstawDostepnosc(true, true);
    p->OdswiezOstatnie();
    p->OdswiezLogin();
    p->OdswiezKontekst(201);
    return p;
}

QWidget* StartPanelShot() {
    auto* board = new QWidget;
    board->resize(1020 + 8 + 510, 725);
    Panel(board, QRect(0, 0, 1020, 725), true);
    TMainFormMenu* bez = Panel(board, QRect(1028, 0, 510, 363), false);
    bez->Wykonaj(100);  // a submenu open
    TMainFormMenu* postep = Panel(board, QRect(1028, 370, 510, 355), true);
    postep->StartPostepu(14);
    postep->TekstPostepu("Sprawdzenie połączenia z serwerem"_cp);
    postep->Postep(5);
    return board;
}

}  // namespace

std::vector<GalleryShot> ShellShots() {
    return {
        {"about", "About window: version, user, the maker's data, the program's logo", AboutShot},
        {"skojarzenia", "file associations: four kinds, two checked", SkojarzeniaShot},
        {"startpanel", "start panel with its picture; without it (a submenu open); during the start", StartPanelShot},
    };
}

}  // namespace lurax
