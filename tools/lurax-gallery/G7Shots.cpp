// The previews of the dialogs' printouts, each opened by its window's F2 (or accept) over the
// window that made it: the limit, the resource prices, the CPV vocabulary, the error list and
// the collective table of composite elements.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/dialogs/limit/KosztLimit.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztLimit.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "estimate/dialogs/small/uKosztPokaz.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "net/net_Store.h"
#include "print/qt/DrukQt.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <memory>

namespace lurax {

namespace {

void Czekaj(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TTestHost* Host() {
    InstalujDrukQt();
    RejestrujOknaWydrukowKosztorysu();
    auto* host = new TTestHost(QSize(1000, 700));
    host->show();
    return host;
}

// The preview the window opened, brought to the front once its pages are laid out.
QWidget* Podglad(TTestHost* host, QRect miejsce = QRect(120, 60, 860, 620)) {
    Czekaj();
    for (QWidget* w : host->findChildren<QWidget*>()) {
        auto* p = dynamic_cast<TWydrukiPodglad*>(w);
        if (!p) continue;
        for (int i = 0; i < 100 && !p->Gotowy(); ++i) Czekaj(20);
        p->SetBounds(miejsce.x(), miejsce.y(), miejsce.width(), miejsce.height());
        host->ActivateChild(p);
        Czekaj();
    }
    return host;
}

// A warehouse estimate: walls, a floor slab and roofing, with labour, materials and
// equipment; `skala` changes its quantities from one estimate to the next.
std::unique_ptr<TWermat2> Magazyn(const std::string& symbol, Extended skala = 1) {
    auto k = std::make_unique<TWermat2>(symbol);
    k->setTypKosztorysu(TWermat2::kOfertowy);
    k->setTypJednostek(0);
    TPoziomyCen& p = k->PoziomyCenT();
    p.setStan(TPoziomyCen::kUstalone, true);
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaKz, 0.06L);
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.6f);
    p.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
    int nr = 0;
    struct TUzycie {
        std::uint8_t typ;
        const char* symbol;
        std::string nazwa;
        Extended norma, cena;
    };
    auto pozycja = [&](const char* grupa, const std::string& nazwa, Extended ilosc,
                       std::initializer_list<TUzycie> uzycia) {
        TGrupa* g = k->Grupy().DodajNowa();
        g->setSymbol(grupa);
        g->setNazwa(NaKodWewn2(nazwa));
        TPozycja* poz = g->Pozycje().DodajNowa();
        poz->setSymbol("KNR 2-02 0301-0" + std::to_string(++nr));
        poz->setNazwa(NaKodWewn2(nazwa));
        poz->setSJMnor("050");
        poz->setSJM("050");
        poz->UstawIlosc("050", true, ilosc * skala);
        for (const TUzycie& u : uzycia) {
            const char* jm = u.typ == kTypRobocizna ? "149" : u.typ == kTypSprzet ? "148" : "020";
            TSrodek* r = k->Srodki().ZnajdzLubDodaj(u.typ, u.symbol, jm, NaKodWewn2(u.nazwa));
            poz->Srodki().Dodaj(*r, *r->CenyT().ZnajdzLubDodaj(false, 0, 0, u.cena),
                                *r->CenyI().ZnajdzLubDodaj(false, false, 0, u.cena), u.norma);
        }
    };
    pozycja("1", "Ściany z bloczków betonowych"_cp, 240,
            {{kTypRobocizna, "", "Robotnicy", 1.4L, 34},
             {kTypMaterial, "1101001", "Bloczki betonowe M-6"_cp, 10.2L, 4.1L},
             {kTypMaterial, "1101002", "Zaprawa murarska", 0.04L, 295},
             {kTypSprzet, "2101001", "Mieszarka do zapraw 150 dm3", 0.03L, 38}});
    pozycja("2", "Płyta posadzkowa żelbetowa"_cp, 410,
            {{kTypRobocizna, "", "Robotnicy", 0.9L, 34},
             {kTypMaterial, "1101003", "Beton C20/25", 0.16L, 330},
             {kTypMaterial, "1101004", "Stal zbrojeniowa A-IIIN", 0.012L, 4300},
             {kTypSprzet, "2101002", "Pompa do betonu", 0.01L, 410}});
    pozycja("3", "Pokrycie dachu blachą trapezową"_cp, 520,
            {{kTypRobocizna, "", "Robotnicy", 0.35L, 34},
             {kTypMaterial, "1101005", "Blacha trapezowa T-35"_cp, 1.08L, 42},
             {kTypSprzet, "2101003", "Żuraw samojezdny"_cp, 0.004L, 260}});
    k->Przelicz();
    return k;
}

QWidget* WydrukLimituShot() {
    static std::unique_ptr<TWermat2> k = Magazyn("MAG03001");
    TOpcjeLimitu o;
    o.R = o.M = o.S = o.Wartosci = true;
    o.Dokl = 2;
    o.Zapisz(k->ParamWydruku());
    TTestHost* host = Host();
    auto* f = TLurForm::Create<TKosztLimit>(host);
    f->UstawWermat(k.get());
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->Drukuj();
    return Podglad(host);
}

QWidget* WydrukCenShot() {
    TTestHost* host = Host();
    if (!UruchomSerwisGalerii()) return host;
    ZainstalujWermatMgrNet();
    {
        std::unique_ptr<TWermat2> k = Magazyn("GAL00031");
        TPamiecKontenera c;
        k->ZapiszStrumien(c);
        TNetLurMemStream s("GAL00031");
        s.WriteBuffer(c.Memory(), c.Size());
        s.SetPosition(0);
        s.SaveFile(true, false);
    }
    auto* mgr = new TWermatMgr;
    mgr->Otworz("GAL00031");
    mgr->getWermat().Przelicz();
    auto* f = TLurForm::Create<TKosztCeny>(host);
    QObject::connect(f, &QObject::destroyed, [mgr] {
        mgr->ZamknijBezZapisu();
        delete mgr;
    });
    f->UstawMgr(mgr, nullptr);
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->Drukuj();
    return Podglad(host);
}

QWidget* WydrukCPVShot() {
    TTestHost* host = Host();
    auto* f = TLurForm::Create<TKosztCPV>(host);
    f->Wczytaj = [](const std::string&) {
        return std::vector<TRekordCPV>{
            {0, "45000000-7", "Roboty budowlane"},
            {1, "45100000-8", "Przygotowanie terenu pod budowę"_cp},
            {2, "45110000-1", "Roboty w zakresie burzenia i rozbiórki obiektów budowlanych"_cp},
            {3, "45111000-8", "Roboty w zakresie burzenia, roboty przygotowawcze"_cp},
            {4, "45111100-9", "Roboty w zakresie burzenia"},
            {4, "45111200-0", "Roboty w zakresie przygotowania terenu pod budowę"_cp},
            {3, "45112000-5", "Roboty ziemne i wykopaliskowe"},
            {2, "45120000-4", "Próbne wiercenia i wykopy"_cp},
            {1, "45200000-9", "Roboty w zakresie wznoszenia kompletnych obiektów"_cp},
            {2, "45210000-2", "Roboty budowlane w zakresie budynków"_cp},
            {3, "45211000-9", "Roboty budowlane w zakresie budynków mieszkalnych"_cp},
            {2, "45220000-5", "Roboty inżynieryjne i budowlane"_cp}};
    };
    f->Kod = "45111200";
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->Drukuj();
    return Podglad(host);
}

QWidget* WydrukBledowShot() {
    TTestHost* host = Host();
    auto* f = TLurForm::Create<TKosztPokaz>(host);
    f->BledyKosztorysow({"MAG-03-001\t   Pozycja 1.2: brak ceny materiału \"Bloczki betonowe M-6\""_cp,
                         "MAG-03-001\t   Pozycja 2.1: ilość równa zero"_cp,
                         "MAG-03-002\t   Wartość pozycji 3.1 nie mieści się w kolumnie wydruku"_cp,
                         "MAG-03-004\t   Nie ustalono poziomów cen kosztorysu"_cp});
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->Drukuj();
    return Podglad(host);
}

QWidget* WydrukTabeliZbiorczejShot() {
    TTestHost* host = Host();
    auto* f = TLurForm::Create<TKosztZbiorczy>(host);
    f->Stan().Wczytaj = [](const std::string& symbol) {
        return Magazyn(symbol, symbol == "MAG03002" ? 1.6L : symbol == "MAG03003" ? 0.7L : 1);
    };
    f->Stan().BladOtwarcia = [](const std::string&) {};
    f->TabelaZbiorcza({{"MAG", "Centrum logistyczne\r\nul. Magazynowa 4, Poznań"_cp, 1},
                       {"MAG-03", "Hala magazynowa C", 2},
                       {"MAG-03-001", "Hala C - część składowa"_cp, 3},
                       {"MAG-03-002", "Hala C - część socjalna"_cp, 3},
                       {"MAG-03-003", "Hala C - rampa"_cp, 3}},
                      false);
    f->show();
    host->ActivateChild(f);
    Czekaj();
    f->hb->AcceptButton()->click();
    return Podglad(host, QRect(60, 40, 920, 640));
}

}  // namespace

std::vector<GalleryShot> G7Shots() {
    return {
        {"wydruk-limitu", "preview of the limit printed by F2 in the limit window", WydrukLimituShot},
        {"wydruk-cen", "preview of the quantity and value limit printed by F2 in the resource prices window",
         WydrukCenShot},
        {"wydruk-cpv", "preview of the CPV vocabulary printed by F2 in the browser, tree as expanded", WydrukCPVShot},
        {"wydruk-bledow", "preview of an error list printed by F2", WydrukBledowShot},
        {"wydruk-tabeli-zbiorczej", "preview of the collective table of composite elements over three estimates",
         WydrukTabeliZbiorczejShot},
    };
}

}  // namespace lurax
