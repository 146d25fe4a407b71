// The estimate window's bottom values panel and its grid header, on an estimate read from a
// file (no online service): the values of the current position, its group and the estimate
// in update mode, and a settlement window whose header carries the periods band.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "OknoKosztorysuGalerii.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "testhost/TestHost.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QDir>
#include <QTemporaryDir>

namespace lurax {

namespace {

struct TKosztorysPokazowy {
    TWermat2 k{"HAL01001"};
    int nr = 0;

    void Uzyj(TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, const std::string& jm,
              const std::string& nazwa) {
        const std::string symbol = typ == kTypRobocizna ? std::string() : std::to_string(1000200 + ++nr);
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, NaKodWewn2(nazwa));
        p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena),
                          *s->CenyI().ZnajdzLubDodaj(false, false, 0, cena), norma);
    }
    TPozycja* Pozycja(TGrupa* g, const std::string& symbol, const std::string& nazwa, Extended ilosc) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn2(nazwa));
        p->setSJMnor("060");
        p->setSJM("060");
        p->UstawIlosc("060", true, ilosc);
        Uzyj(p, kTypRobocizna, 0.35L, 31.2L, "149", "Robotnicy");
        Uzyj(p, kTypMaterial, 1.04L, 48.9L, "060", "Beton C20/25");
        return p;
    }
    TKosztorysPokazowy() {
        k.setTypKosztorysu(TWermat2::kOfertowy);
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn2("Fundamenty hali magazynowej"_cp));
        Pozycja(g, "KNR 2-02 0201-04", "Ławy fundamentowe żelbetowe"_cp, 18.4L);
        Pozycja(g, "KNR 2-02 0205-03", "Stopy fundamentowe pod słupy"_cp, 42);
        g->Pozycje().Przenumeruj();
        TGrupa* g2 = k.Grupy().DodajNowa();
        g2->setSymbol("2");
        g2->setNazwa(NaKodWewn2("Posadzki"));
        Pozycja(g2, "KNR 2-02 1101-01", "Podkład betonowy pod posadzkę"_cp, 640);
        g2->Pozycje().Przenumeruj();
        k.Przelicz();
    }
};

TKosztorys* Otwarte(TTestHost* host, bool rozliczanie) {
    static QTemporaryDir dir;
    const std::string plik = QDir(dir.path()).filePath("HAL01001.lur").toStdString();
    TKosztorysPokazowy().k.ZapiszDoPliku(plik);
    auto* k = NoweOknoKosztorysu(host);
    k->SetMaximized(true);
    k->UstawRozliczanie(rozliczanie);
    k->Menedzer()->zbiorWyk = nullptr;
    k->Menedzer()->zbiorNorma = nullptr;
    k->Menedzer()->OtworzZPliku(plik);
    k->Elementy().edSym->SetText("HAL-01-001");
    return k;
}

void Pokaz(TKosztorys* k) {
    k->UstawTryb(kTrybAktualizacja);
    k->show();
    k->OdswiezStan();
    const int poz = k->Wiersze().Mapa().ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwPozycja}));
    k->WybierzWiersz(k->Wiersze().Mapa().ZnajdzWiersz(poz, false, nullptr, Rodzaje({rwPozycja})));
}

QWidget* WartosciShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    Pokaz(Otwarte(host, false));
    return host;
}

// A settlement of the bill of quantities in two periods: the header's two-line columns of
// the periods under the "W Y K O N A N I E" band with its chooser arrow.
QWidget* RozliczenieShot() {
    auto* host = new TTestHost(QSize(1000, 640));
    TKosztorys* k = Otwarte(host, true);
    TWermat2& e = k->Menedzer()->getWermat();
    e.setTrybPrzedmiar(true);
    e.OkresyRozl().setAktywne(true);
    e.OkresyRozl().setNazwaAktualnego("11/2026");
    e.OkresyRozl().Dodaj("12/2026");
    Pokaz(k);
    return host;
}

}  // namespace

std::vector<GalleryShot> EstimateWindowShots() {
    return {
        {"estimate-values", "estimate window in update mode: the values of the position, its group and the estimate",
         WartosciShot},
        {"estimate-settlement", "settlement window: the grid header with the periods band and its chooser",
         RozliczenieShot},
    };
}

}  // namespace lurax
