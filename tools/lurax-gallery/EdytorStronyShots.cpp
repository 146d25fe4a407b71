// The page editor over the program's own title page of a small estimate: one block selected
// with its button bar, and a block dragged onto the next one, which shows its collision.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "print/Wermat2_Szablony.h"
#include "print/qt/DrukQt.h"
#include "print/qt/editor/uEdytorStrony.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"

#include <QApplication>

namespace lurax {

namespace {

TWermat2& KosztorysProbny() {
    static std::unique_ptr<TWermat2> k = [] {
        auto w = std::make_unique<TWermat2>("00000001");
        w->setTypKosztorysu(TWermat2::kTradycyjny);
        TNazwyKoszt& n = w->Nazwy();
        n.setPodzialBudObRR(false);
        n.setPole(TNazwyKoszt::kProstaNazwa, "Remont świetlicy wiejskiej w Zawadach"_cp);
        n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina Próbna"_cp);
        n.setPole(TNazwyKoszt::kZamawAdres, "ul. Długa 1, 00-001 Próbna"_cp);
        n.setPole(TNazwyKoszt::kWykonNazwa1, "Firma Budowlana Kowal sp. z o.o.");
        n.setCPVsymbol("45453000-7");
        n.setCPVnazwa("Roboty remontowe i renowacyjne");
        TParamWydruku& p = w->ParamWydruku();
        p.setOpcja(TParamWydruku::kOpcjaDataZmiana, true);
        p.DataWydruku = 46000;
        p.setTekst(TParamWydruku::kKosztorysant, NaKodWewn("mgr inż. Anna Nowak"_cp));
        TPoziomyCen& pc = w->PoziomyCenT();
        pc.setStawka(TPoziomyCen::kStawkaR, 32.5L);
        pc.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
        pc.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        pc.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        pc.NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.1f);
        w->Szablony().Dodaj(SzablonSystemowy(false, true, 0));
        return w;
    }();
    return *k;
}

TEdytorStrony* Edytor(TTestHost* host, int wysokosc) {
    InstalujDrukQt();
    TWermat2& k = KosztorysProbny();
    auto* e = TLurForm::Create<TEdytorStrony>(host);
    e->ShowNow();
    e->UstawDane(k.Szablony(), k.Szablony().GetItem(1), nullptr, nullptr, nullptr, nullptr);
    e->SetBounds(10, 4, 780, wysokosc);
    QApplication::processEvents();
    return e;
}

QWidget* EdytorStronyShot() {
    auto* host = new TTestHost(QSize(800, 720));
    TEdytorStrony* e = Edytor(host, 710);
    TBlokiDanych& b = e->Bloki();
    b.Sortuj();
    // The contractor block chosen and dragged halfway onto the ordering party's rows.
    recBlok* wybrany = b.BlokRodzaju(kBlokWykon);
    recBlok* inny = b.BlokRodzaju(kBlokZamaw);
    if (wybrany && inny) {
        b.OdznaczWszystkie();
        wybrany->Zaznaczony = true;
        TPanelEx* p = e->PanelBloku(*wybrany);
        p->move(p->x(), inny->Prostokat.Top + 20);
        p->raise();
        b.Koliduje(wybrany->Prostokat, wybrany);
        b.OdswiezPanele(nullptr);
        e->UstawBelke();
    }
    return host;
}

// The designer's bar and the insert panel of a low window over an emptied page, with the
// price-level rows under their button.
QWidget* EdytorStronyWstawShot() {
    auto* host = new TTestHost(QSize(800, 560));
    TEdytorStrony* e = Edytor(host, 550);
    e->TrybProjektanta();
    e->WyczyscBloki();
    e->Wstaw();
    e->PrzyciskWstawiania(kBlokPoziomy);
    QApplication::processEvents();
    return host;
}

// The price-levels block open in its editor, the font toolbar above the page and the edit bar
// under the block.
QWidget* EdytorStronyBlokShot() {
    auto* host = new TTestHost(QSize(800, 620));
    TEdytorStrony* e = Edytor(host, 610);
    TBlokiDanych& b = e->Bloki();
    if (!b.BlokRodzaju(kBlokPoziomy)) e->PolozBlok(0, 300, kBlokPoziomy);
    recBlok* poziomy = b.BlokRodzaju(kBlokPoziomy);
    b.OdznaczWszystkie();
    poziomy->Zaznaczony = true;
    e->UstawBelke();
    e->Edytuj();
    QApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> EdytorStronyShots() {
    return {
        {"edytorstrony", "page editor: a title page, one block selected and dragged onto another", EdytorStronyShot},
        {"edytorstrony-wstaw", "page editor: designer bar, insert panel with the price-level rows in a low window",
         EdytorStronyWstawShot},
        {"edytorstrony-blok", "page editor: the price-levels block open in its editor with the font toolbar",
         EdytorStronyBlokShot},
    };
}

}  // namespace lurax
