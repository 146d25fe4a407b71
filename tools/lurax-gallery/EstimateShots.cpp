// The estimate library's shots: the tree of estimates in its states.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/kostree/KosTree.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"

#include <QDir>
#include <QTemporaryDir>

namespace lurax {

namespace {

// Fills trees of estimates from code and shows them alone or inside the estimate window in three
// modes. Adding an estimate by its symbol also brings in its building and object, which are then
// named through the "last building" and "last object" calls, so naming has to follow the estimate
// that introduced them. The window shots share one filled, still hidden window; each sets its
// mode, shows it and refreshes its state. The update shot also writes an estimate to a temporary
// file and opens it through the window's manager.
void Kosztorys(TKosTreeDane& d, const std::string& symbol, std::uint8_t rodzaj, const std::string& nazwa,
               const std::string& adres = {}) {
    TKTElement* e = d.DodajKosztorys(symbol, rodzaj);
    if (nazwa.empty()) return;  // left unloaded: the reader has not named it yet
    TKTNodeRec r;
    r.Nazwa = nazwa;
    r.Adres = adres;
    r.DataUtw = "2026-03-02 09:15";
    r.DataMod = "2026-11-20 16:40";
    e->Wezel->SetDane(r);
}

// Leaves a node that already has data as it is, so a repeated call cannot rename it.
void Nazwij(TKTElement* e, const std::string& nazwa) {
    if (!e->Wezel->Zaladowany()) e->Wezel->UstawDane(nazwa, {});
}

// Buildings with objects, estimates of kinds 3 and 4, a marked branch, a closed branch that
// hides a marked estimate, and a row not read yet.
QWidget* KosTreeShot() {
    auto* t = new TKosTree;
    t->resize(760, 330);
    t->SetWyswietlDaty(true);
    t->SetWyswietlIkonke(true);
    t->Zaznaczanie = true;
    TKosTreeDane& d = t->Dane();
    // In SZK01001 the building is SZK, the object SZK01 and the estimate 001. Both parents are new
    // here, so both get names next; SZK02001 below brings a new object alone.
    Kosztorys(d, "SZK01001", kRodzajKosztorys, "Roboty ziemne"_cp);
    Nazwij(d.OstatniaBudowa(), "Szkoła podstawowa nr 3"_cp);
    Nazwij(d.OstatniObiekt(), "Budynek główny"_cp);
    Kosztorys(d, "SZK01002", kRodzajKosztorys, "Roboty dachowe");
    Kosztorys(d, "SZK02001", kRodzajKosztorys, "Instalacje elektryczne");
    Nazwij(d.OstatniObiekt(), "Sala gimnastyczna");
    // The empty name makes the helper return early, which leaves this row unread.
    Kosztorys(d, "SZK02002", kRodzajKosztorys, "");
    Kosztorys(d, "GAR00001", kRodzajSamodzielny, "Garaż blaszany"_cp, "Kraków\r\nul. Długa 1"_cp);
    Kosztorys(d, "PRZ01001", kRodzajKosztorys, "Fundamenty");
    Nazwij(d.OstatniaBudowa(), "Przedszkole");
    Nazwij(d.OstatniObiekt(), "Pawilon A");
    Kosztorys(d, "PRZ01002", kRodzajKosztorys, "Ściany"_cp);
    Kosztorys(d, "WAR01001", kRodzajKosztorys, "Ogrodzenie");
    Nazwij(d.OstatniaBudowa(), "Warsztat");
    Nazwij(d.OstatniObiekt(), "Plac");
    Kosztorys(d, "WAR01002", kRodzajKosztorys, "");
    // The school open with its sports hall marked; the nursery closed over a marked estimate.
    d.RozwinCalosc(d.ZnajdzSymbol("SZK"));
    // Marks the whole object, so the mark concerns SZK02001 and the unread SZK02002 together.
    d.UstawZaznaczenie(d.ZnajdzSymbol("SZK02"), true);
    d.RozwinCalosc(d.ZnajdzSymbol("WAR"));
    d.UstawZaznaczenie(d.ZnajdzSymbol("PRZ01002"), true);
    t->Wybierz(d.ZnajdzSymbol("SZK01002"));
    return t;
}

// The same estimates in the window's own tree; the window is put into a mode before it is
// shown, so it needs no online service.
void Wypelnij(TKosTreeDane& d) {
    Kosztorys(d, "SZK01001", kRodzajKosztorys, "Roboty ziemne"_cp);
    Nazwij(d.OstatniaBudowa(), "Szkoła podstawowa nr 3"_cp);
    Nazwij(d.OstatniObiekt(), "Budynek główny"_cp);
    Kosztorys(d, "SZK01002", kRodzajKosztorys, "Roboty dachowe");
    Kosztorys(d, "SZK02001", kRodzajKosztorys, "Instalacje elektryczne");
    Nazwij(d.OstatniObiekt(), "Sala gimnastyczna");
    Kosztorys(d, "GAR00001", kRodzajSamodzielny, "Garaż blaszany"_cp, "Kraków\r\nul. Długa 1"_cp);
    Kosztorys(d, "PRZ01001", kRodzajKosztorys, "Fundamenty");
    Nazwij(d.OstatniaBudowa(), "Przedszkole");
    Nazwij(d.OstatniObiekt(), "Pawilon A");
    // The data was put in by hand, so the tree is also marked as loaded by hand, before the window
    // takes its mode.
    d.Wczytane = true;
    d.RozwinWszystko(true);
}

// Returns the window filled but neither shown nor in a mode; the caller must do both.
TKosztorys* Okno(TTestHost* host) {
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    Wypelnij(k->Elementy().kostree->Dane());
    return k;
}

QWidget* WyborShot() {
    auto* host = new TTestHost(QSize(1000, 560));
    TKosztorys* k = Okno(host);
    k->UstawTryb(kTrybWybor);
    k->show();
    // The row is chosen once the window is up, and the refresh after it lets the window state
    // follow the choice.
    k->Elementy().kostree->Wybierz(k->Elementy().kostree->ZnajdzSymbol("SZK01002"));
    k->OdswiezStan();
    return host;
}

QWidget* NowyShot() {
    auto* host = new TTestHost(QSize(1000, 560));
    TKosztorys* k = Okno(host);
    k->Elementy().bWybNowy->SetDown(true);
    // The symbol is typed with dashes between building, object and number. 003 is the next free
    // number in SZK01, as the tree holds 001 and 002.
    k->Elementy().edSym->SetText("SZK-01-003");
    k->UstawTryb(kTrybNowy);
    k->show();
    k->OdswiezStan();
    return host;
}

// Adds one position with its quantity in the same unit as both unit fields. It does not number it;
// the caller does that when the group is full.
void Pozycja(TGrupa* g, const std::string& symbol, const std::string& nazwa, Extended ilosc) {
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setSymbol(symbol);
    p->setNazwa(NaKodWewn2(nazwa));
    p->setSJMnor("060");
    p->setSJM("060");
    p->UstawIlosc("060", true, ilosc);
}

// Two groups of positions open for changes: the rows as the user works on them.
QWidget* AktualizacjaShot() {
    auto* host = new TTestHost(QSize(1000, 560));
    TKosztorys* k = Okno(host);
    // QTemporaryDir deletes its folder when destroyed. Being static, it keeps the file in place
    // after this function returns, while the window still has the estimate open.
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath("SZK01001.lur").toStdString();
    {
        // The inner scope ends this estimate once it is written, so the manager below works on a
        // copy read from the file.
        TWermat2 w("SZK01001");
        TGrupa* g = w.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Roboty ziemne"_cp));
        Pozycja(g, "KNR 2-01 0217-02", "Wykopy oraz przekopy wykonywane koparkami"_cp, 245.5L);
        Pozycja(g, "KNR 2-01 0230-02", "Zasypanie wykopów spycharkami"_cp, 120);
        g->Pozycje().Przenumeruj();
        TGrupa* g2 = w.Grupy().DodajNowa();
        g2->setSymbol("2");
        g2->setNazwa(NaKodWewn2("Fundamenty"));
        Pozycja(g2, "KNR 2-02 0201-04", "Ławy fundamentowe żelbetowe"_cp, 18.4L);
        g2->Pozycje().Przenumeruj();
        // Recalculated before writing, so the file holds computed values.
        w.Przelicz();
        w.ZapiszDoPliku(plik);
    }
    // The estimate is opened before the window enters update mode, which therefore starts with an
    // estimate at hand.
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText("SZK-01-001");
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OdswiezStan();
    return host;
}

}  // namespace

// Nothing is built here; each entry pairs a name and a description with the function that makes
// the shot.
std::vector<GalleryShot> EstimateShots() {
    return {
        {"estimate-tree", "tree of estimates: buildings, objects, both estimate kinds, marks, a grey unread row",
         KosTreeShot},
        {"estimate-choice", "estimate window choosing an estimate in the tree (mode 10)", WyborShot},
        {"estimate-new", "estimate window with the symbol of a new estimate (mode 20)", NowyShot},
        {"estimate-update", "estimate window with an estimate open for changes (mode 32)", AktualizacjaShot},
    };
}

}  // namespace lurax
