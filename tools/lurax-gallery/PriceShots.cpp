// The price-list windows: the price service search with results from an in-memory client,
// in a host the size of a small main window.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "prices/IcbPamiec.h"
#include "prices/qt/uCenICB.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>

namespace lurax {

namespace {

QWidget* CenIcbShot() {
    // Shared because the maker installed below keeps a copy of the pointer: the client and its
    // articles last after this function returns, as long as that maker does.
    auto klient = std::make_shared<TIcbCommPamiec>();
    // Adds one article to the client's list. The prices are given in the order producer,
    // wholesale, final, and some are left at 0.
    auto dodaj = [&](const char* symbol, const std::string& nazwa, const char* jm, float p, float h, float k,
                     const char* producent) {
        TMyIcbRMS e;
        e.Symbol = symbol, e.Nazwa = nazwa, e.JmKod = jm, e.CenaProducenta = p, e.CenaHurtowa = h, e.CenaKoncowa = k;
        e.Producent = producent;
        klient->Baza.push_back({e, true});
    };
    dodaj("1111101", "Cement portlandzki CEM I 42,5R workowany"_cp, "033", 0.52f, 0.55f, 0.61f, "KAMIENIEC");
    dodaj("1111102", "Cement portlandzki CEM I 42,5R luzem"_cp, "034", 420.00f, 0, 0, "KAMIENIEC");
    // One name much longer than the others, to have it in the grid beside the short ones.
    dodaj("1111103",
          "Cement portlandzki żużlowy CEM II/B-S 32,5R, worki 25 kg, paleta foliowana, dostawa "
          "samochodem z HDS na plac budowy"_cp,
          "033", 0.47f, 0.49f, 0, "MURBET");
    dodaj("1111201", "Cement hutniczy CEM III/A 32,5N"_cp, "033", 0.44f, 0, 0.52f, "WAPNOPOL");
    dodaj("1111305", "Cement murarski 15"_cp, "033", 0.39f, 0.41f, 0.45f, "NADWARCIE");
    dodaj("1111306", "Cement biały CEM I 52,5R"_cp, "033", 1.85f, 0, 2.10f, "CEMBUD");
    // Lets go of the client in use before a new maker is installed. Both shots do so, which keeps
    // them independent of the order they run in.
    ZwolnijIcb();
    UstawKlientaIcb([klient] { return klient; });
    TUstawieniaIcb u;
    u.Uzytkownik = "jkowalski";
    u.Haslo = "haslo";
    // Stored before the window is created, so that it starts with these settings.
    ZapiszUstawieniaIcb(u);

    auto* host = new TTestHost(QSize(800, 540));
    host->show();
    auto* f = TLurForm::Create<TCenICB>(host);
    f->show();
    QApplication::processEvents();
    f->edNazwa->SetText("cement");
    // Called directly in place of the button. The text has to be in the field before, and the row
    // is chosen only once there are results.
    f->Szukaj();
    f->grid->SetRow(2);
    QApplication::processEvents();
    return host;
}

// Before a search: the information panel; beside it the settings panel of the same window.
QWidget* CenIcbUstawieniaShot() {
    ZwolnijIcb();
    // This maker gives a new client without articles at each call, unlike the one above, which
    // hands out the same filled one.
    UstawKlientaIcb([] { return std::make_shared<TIcbCommPamiec>(); });
    auto* board = new QWidget;
    // Two hosts of 800 with a gap of 8 between them: the second starts at 808 and ends at 1608.
    board->resize(1608, 540);
    for (int i = 0; i < 2; ++i) {
        auto* host = new TTestHost(QSize(800, 540));
        // The board becomes the owner of both hosts. Qt hides a widget when its parent changes, so
        // show comes after this.
        host->setParent(board);
        host->move(i * 808, 0);
        host->show();
        auto* f = TLurForm::Create<TCenICB>(host);
        f->show();
        QApplication::processEvents();
        // Only the right-hand window is switched to its settings; the left one stays as it opens.
        if (i == 1) f->PokazUstawienia();
        QApplication::processEvents();
    }
    return board;
}

}  // namespace

// The second entry shows two windows in one picture, so its widget is a plain board and not a
// host.
std::vector<GalleryShot> PriceShots() {
    return {
        {"cenicb", "price service search: results with producer, wholesale and final prices", CenIcbShot},
        {"cenicb-ustawienia", "price service search before a search, and its settings panel", CenIcbUstawieniaShot}};
}

}  // namespace lurax
