// The estimate window's small dialogs: the error list of an estimate, the options list, the
// table of composite elements, the backups of an estimate, the review of copied groups and
// item renumbering, on one estimate built here.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/small/uKosztOpcje.h"
#include "estimate/dialogs/small/uKosztPokaz.h"
#include "estimate/dialogs/small/uKosztPop.h"
#include "estimate/dialogs/small/uKosztPrzenum.h"
#include "estimate/dialogs/small/uKosztTES.h"
#include "estimate/dialogs/small/uKosztWzorzec.h"
#include "net/net_Store.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <functional>

namespace lurax {

namespace {

// A fixed number of event rounds, with no waiting between them: enough for posted events and
// repaints that follow from one another, but not for work that needs time to pass.
void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// Common course of the shots below: `ustaw` fills the window before it is first shown, `po` works
// on it once it is shown, active and has had its events. Put into `po` whatever needs a laid out
// window, such as bounds or a chosen row. The caller gets the host, with the window on it.
template <class T>
QWidget* Okno(QSize rozmiar, const std::function<void(T*)>& ustaw, const std::function<void(T*)>& po = {}) {
    auto* host = new TTestHost(rozmiar);
    auto* f = TLurForm::Create<T>(host);
    ustaw(f);
    f->show();
    host->show();
    host->ActivateChild(f);
    Czekaj();
    // `po` is optional, and calling an empty std::function would throw.
    if (po) po(f);
    Czekaj();
    return host;
}

// An offer estimate of two sections with works, one subsection left empty and one item
// without its quantity: values for the table and problems for the list.
struct TDane {
    TWermat2 k{"GAL00002"};
    // Kept apart from `k` because only the shot of copied groups uses it; its groups hold no
    // items.
    TWermat2 wzorce{"GAL00003"};
    TWermatMgr mgr;
    // First item of the first group, the one the renumbering dialog is opened on. It points into
    // `k` and is valid only as long as that item stays there.
    TPozycja* pierwsza = nullptr;
    // Last item number given out. It runs on across groups in steps of ten, so the five items are
    // numbered 10 to 50 in the order the constructor adds them.
    int nr = 0;

    // Adds a group to the estimate passed in, which may be `k` or `wzorce`. A null `nad` makes it
    // a top-level group; otherwise `nad` must be a group of the same estimate.
    TGrupa* Grupa(TWermat2& w, const std::string& symbol, const std::string& nazwa, TGrupa* nad = nullptr) {
        TGrupa* g = w.Grupy().DodajNowa();
        g->setNadrzedna(nad);
        g->setSymbol(symbol);
        g->setNazwa(NaKodWewn2(nazwa));
        return g;
    }
    // Adds an item with the same three resources as every other one, so items differ in value only
    // by quantity. The resources come from the list of `k`, therefore `g` must be a group of `k`
    // and not of `wzorce`.
    TPozycja* Pozycja(TGrupa* g, const std::string& symbol, const std::string& nazwa, Extended ilosc) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn2(nazwa));
        p->setSJMnor("050");
        p->setSJM("050");
        p->UstawIlosc("050", true, ilosc);
        p->setNumer(nr += 10);
        // Looks the resource up in the estimate's list, or adds it, then ties it to this item with
        // its norm. The price is entered on the offer and the investor side alike.
        auto uzyj = [&](std::uint8_t typ, const std::string& s, const std::string& n, Extended norma, Extended cena) {
            TSrodek* r = k.Srodki().ZnajdzLubDodaj(typ, s, typ == kTypRobocizna ? "149" : "020", NaKodWewn2(n));
            p->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, cena),
                              *r->CenyI().ZnajdzLubDodaj(false, false, 0, cena), norma);
        };
        uzyj(kTypRobocizna, "", "Robotnicy", 1.8L, 32);
        uzyj(kTypMaterial, "1000001", "Cegła budowlana pełna"_cp, 0.39L, 1.45L);
        uzyj(kTypSprzet, "2000001", "Żuraw budowlany"_cp, 0.05L, 180);
        return p;
    }

    TDane() {
        k.setTypKosztorysu(TWermat2::kOfertowy);
        k.setTypJednostek(0);
        TPoziomyCen& pc = k.PoziomyCenT();
        pc.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
        pc.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        // The flags joined with | name the amounts a rate is taken on. Overheads are 65 % on R and
        // S; profit is 12 % on the same two and on the overheads as well.
        pc.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        pc.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.12f);
        TGrupa* g1 = Grupa(k, "1", "Roboty murowe");
        pierwsza = Pozycja(g1, "0202-01-03-01-00", "Ściany budynków z cegły pełnej gr. 1 ceg."_cp, 120);
        Pozycja(g1, "0202-01-06-01-00", "Ściany działowe z cegły dziurawki"_cp, 45);
        Pozycja(g1, "0202-01-07-01-00", "Kominy murowane z cegły"_cp, 12);
        TGrupa* g2 = Grupa(k, "2", "Stropy i nadproża"_cp);
        // The subsection's symbol is only its own part, "01"; the link to section "2" comes from
        // the parent passed as the last argument.
        TGrupa* g21 = Grupa(k, "01", "Stropy gęstożebrowe"_cp, g2);
        Pozycja(g21, "0202-02-10-01-00", "Strop Teriva 4,0/1"_cp, 86);
        Pozycja(g21, "0202-02-11-01-00", "Wieńce żelbetowe"_cp, 0);
        Grupa(k, "02", "Nadproża prefabrykowane"_cp, g2);
        // Called once all groups and items of `k` are in place, so that its values take in every
        // one of them. The groups added below go to the other estimate and do not change these
        // values.
        k.Przelicz();
        // Two templates copied each under a group of its own, both with a section "01".
        TGrupa* w1 = Grupa(wzorce, "1", "Wzorzec: budynek gospodarczy");
        Grupa(wzorce, "01", "Fundamenty", w1);
        Grupa(wzorce, "02", "Ściany"_cp, w1);
        TGrupa* w2 = Grupa(wzorce, "2", "Wzorzec: garaż"_cp);
        Grupa(wzorce, "01", "Fundamenty", w2);
        Grupa(wzorce, "03", "Dach", w2);
    }
};

// Builds the data at the first call and keeps it until the process ends; it is never deleted, so
// references held by open windows stay good. All shots share it, so a change made through one
// window is seen by the next.
TDane& Dane() {
    static TDane* d = new TDane;
    return *d;
}

QWidget* BledyShot() {
    // The list is filled before the window is shown; the switch, the bounds and the chosen row
    // come afterwards.
    return Okno<TKosztPokaz>(
        QSize(760, 320), [](TKosztPokaz* f) { f->BledyKosztorysu(Dane().k, true); },
        [](TKosztPokaz* f) {
            // Opened by an estimate window the box shows its switch.
            f->cbIgnorujBledy->show();
            f->SetBounds(10, 10, 720, 260);
            f->lb->setCurrentRow(0);
        });
}

QWidget* OpcjeShot() {
    return Okno<TKosztOpcje>(QSize(560, 260), [](TKosztOpcje* f) { f->Ustaw(nullptr); });
}

QWidget* TesShot() {
    return Okno<TKosztTES>(
        QSize(1040, 420), [](TKosztTES* f) { f->Ustaw(TUchwytKosztorysu::Staly(Dane().k), "2.01"); },
        [](TKosztTES* f) { f->SetBounds(5, 5, 1020, 400); });
}

QWidget* PoprzednieShot() {
    // The hook is reached through a static accessor, so it stays set after this shot for later
    // windows of this kind. It answers two questions: with an empty symbol it lists estimates,
    // without date or count, and with any other symbol it gives the same three copies, newest
    // first, without looking at which symbol was asked for.
    TKosztPop::ListaKopii() = [](const std::string& symbol) {
        std::vector<TNetLurFileObj> w;
        auto wpis = [&](const char* s, int nr, const char* data, int ile) {
            TNetLurFileObj o;
            o.Symbol = s;
            o.Numer = nr;
            o.Data = data;
            o.IloscPozycji = ile;
            w.push_back(o);
        };
        if (symbol.empty()) {
            wpis("GAL00002", 1, "", 0);
            wpis("BUD01002", 1, "", 0);
        } else {
            wpis("GAL00002", 3, "2026-12-10 14:05", 5);
            wpis("GAL00002", 2, "2026-12-09 09:40", 4);
            wpis("GAL00002", 1, "2026-12-08 16:12", 1);
        }
        return w;
    };
    return Okno<TKosztPop>(
        QSize(560, 420), [](TKosztPop* f) { f->SetBounds(10, 10, 520, 380); },
        [](TKosztPop* f) {
            // Rows of a QListWidget count from 0, so this is the second one. Accepting is called
            // directly, in place of a key or a click, and needs the row chosen first.
            f->lb->setCurrentRow(1);
            f->hb->OnAccept(nullptr);
        });
}

QWidget* WzorzecShot() {
    return Okno<TKosztWzorzec>(
        QSize(640, 360), [](TKosztWzorzec* f) { f->Ustaw(TUchwytKosztorysu::Staly(Dane().wzorce), true); },
        [](TKosztWzorzec* f) {
            f->SetBounds(10, 10, 600, 320);
            // Once the templates' own level is gone, their sections stand side by side: "01" comes
            // from both and repeats, while "02" and "03" occur once.
            f->UsunPodzial();
        });
}

QWidget* PrzenumerowanieShot() {
    // The item is passed straight from `k`; nothing here opens an estimate through the manager.
    return Okno<TKosztPrzenum>(
        QSize(480, 400), [](TKosztPrzenum* f) { f->Ustaw(Dane().mgr, *Dane().pierwsza); },
        [](TKosztPrzenum* f) { f->SetBounds(10, 10, 433, 355); });
}

}  // namespace

// The first text of an entry is the shot's name, the second says what should be seen on it. Keep
// the second in step with the data in TDane.
std::vector<GalleryShot> MaleShots() {
    return {
        {"bledy", "error list of an estimate before printing: problems red by severity, the ignore box", BledyShot},
        {"opcje", "options list of the estimate window: yes/no rows under a heading", OpcjeShot},
        {"tes", "table of composite elements: sections, subsections by level colour, totals", TesShot},
        {"poprzednie", "backups of one estimate with their item counts", PoprzednieShot},
        {"wzorzec", "copied groups after lifting the templates' level: repeated symbols in red", WzorzecShot},
        {"przenumerowanie", "item renumbering: scope, start and step", PrzenumerowanieShot},
    };
}

}  // namespace lurax
