// The update panel's actions that start the row editor: add, correct, modify content,
// renumber, another estimate, the R/M/S coefficients and the price levels; the wiring of
// the grid's events and of the buttons.
#include "estimate/KosztorysKolumny.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

namespace lurax {

namespace {

constexpr TRodzajeWierszy kZawartosc =
    Rodzaje({rwSrodek, rwSrPozRMS, rwSrPozKjs, rwMaterPom, rwSkladnik, rwPozOpis, rwPozCR});

// The grid's double click carries no point; the window reads the last one the mouse gave.
class TMyszSiatki : public QObject {
public:
    explicit TMyszSiatki(QWidget* grid) : QObject(grid), fGrid(grid) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            fGrid->setProperty("mysz", static_cast<QMouseEvent*>(e)->position().toPoint());
        return QObject::eventFilter(o, e);
    }

private:
    QWidget* fGrid;
};

void PostKlawisz(QObject* cel, int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QCoreApplication::postEvent(cel, new QKeyEvent(QEvent::KeyPress, key, mod));
}

}  // namespace

void TKosztorys::PodlaczAkcje() {
    grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { gridKeyDown(key, shift); };
    grid->OnKeyUp = [this](QObject*, int& key, TShiftState shift) { gridKeyUp(key, shift); };
    grid->OnKeyPress = [this](QObject*, char& key) { gridKeyPress(key); };
    auto wybor = grid->OnSelectCell;
    grid->OnSelectCell = [this, wybor](QObject* s, int col, int row, bool& can) {
        gridSelectCell(row, can);
        if (can && wybor) wybor(s, col, row, can);
    };
    grid->OnTopLeftChanged = [this](QObject*) { gridTopLeftChanged(); };
    grid->OnDodajWiersz = [this](QObject*) { gridDodajWiersz(); };
    grid->OnExit = [this](QObject*) { gridExit(); };
    grid->OnDblClick = [this](QObject*) { gridDblClick(); };
    grid->viewport()->installEventFilter(new TMyszSiatki(grid));
    grid->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) { gridMouseUp(b, s, x, y); };
    grid->OnMouseMove = [this](QObject*, TShiftState s, int x, int y) { gridMouseMove(s, x, y); };
    grid->viewport()->setMouseTracking(true);
    grid->SetWantTab(true);  // Tab is the composite-elements table's key here
    pGrid->OnMouseLeave = [this](QObject*) { pGridMouseLeave(); };
    auto klik = [](TLurBtn* b, std::function<void(QObject*)> f) {
        b->OnClick = [f = std::move(f)](QObject* s) { f(s); };
    };
    klik(bAktDodaj, [this](QObject* s) { bAktDodajClick(s); });
    klik(bAktPopraw, [this](QObject* s) { bAktPoprawClick(s); });
    klik(bAktModyf, [this](QObject*) { bAktModyfClick(); });
    klik(bAktUsun, [this](QObject*) { bAktUsunClick(); });
    klik(bAktLP, [this](QObject* s) { bAktLPClick(s); });
    klik(bAktCofnij, [this](QObject*) { bAktCofnijClick(); });
    klik(bAktPop, [this](QObject*) { bAktPopClick(); });
    klik(bAktOst, [this](QObject*) { bAktOstClick(); });
    klik(bAktWybor, [this](QObject*) { bAktWyborClick(); });
    klik(bAktGrupy, [this](QObject*) { bAktGrupyClick(); });
    klik(bAktRozwin, [this](QObject*) { bAktRozwinClick(); });
    klik(bAktObmiar, [this](QObject*) { bAktObmiarClick(); });
    klik(bAktTabela, [this](QObject*) { bAktTabelaClick(); });
    klik(bAktWsp, [this](QObject*) { bAktWspClick(); });
    klik(bAktPozCen, [this](QObject*) { bAktPozCenClick(); });
    PodlaczTyp();
    klik(bAktOpis, [this](QObject*) { bAktOpisClick(); });
    klik(bAktSklad, [this](QObject* s) { bAktSkladClick(s); });
    klik(bAktICB, [this](QObject*) { bAktICBClick(); });
    PodlaczPanel();
    klik(bAktKopiuj, [this](QObject*) { bAktKopiujClick(); });
}

void TKosztorys::Edytuj(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb) {
    EdytorOkna->Rozpocznij(rodzaj, obiekt, pole, tryb);
    OdswiezStan();
}

// ---------------------------------------------------------------- add

void TKosztorys::bAktDodajClick(QObject* sender) {
    if (!JestWermat() || EdytorPracuje()) return;
    TWermat2& k = *Kosztorys();
    const TShiftState ws = Wcisniete();
    const bool shift = ws & ssShift, ctrl = ws & ssCtrl;
    const bool dalej = DopisywanieDalej;
    DopisywanieDalej = false;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = k.BrakGrup() ? rwNull : RodzajBiezacego(o);
    const int row = grid->Row();
    TRodzajWiersza nowy = r;
    TWermatObj* obj = o;
    int wiersz = row + 1;
    auto dalszaGrupa = [&] {
        const int w = wiersze_->ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa}));
        return w < 0 ? grid->RowCount() : w;
    };
    switch (r) {
        case rwNull: nowy = rwGrupa, obj = nullptr, wiersz = 0; break;
        case rwNagKoszt:
            if ((shift || ctrl) && k.getFlagi(TWermat2::kFlagaATH)) return KonwertujKosztorys();
            nowy = rwGrupa;
            if (TGrupyRO& glowne = k.getGrupyGlowne(); glowne.GetCount()) obj = glowne.Grupa(glowne.GetCount());
            else obj = nullptr;
            wiersz = grid->RowCount();
            break;
        case rwGrupa:
            wiersz = dalszaGrupa();
            if (!RodzajPoGrupie(*static_cast<TGrupa*>(o), dalej, shift, nowy)) return;
            break;
        case rwPozycja: {
            auto* p = static_cast<TPozycja*>(o);
            if ((shift || ctrl) && sender == bAktDodaj && p->getLiteraTypu() == ' ' && !p->Symbol2().empty())
                return ctrl ? KonwertujKosztorys() : DopiszOdpowiednik();
            if (sender == bAktSklad) {
                nowy = rwSkladnik;
                const int w = wiersze_->ZnajdzWiersz(row, false, nullptr, kZawartosc | Rodzaje({rwGrupa, rwPozycja}));
                wiersz = w < 0 ? grid->RowCount() : w;
                break;
            }
            wiersz = WierszPoPozycji(*p, row);
            nowy = (sender == bAktModyf || sender == bAktUsun) ? rwSrodek : rwPozycja;
            break;
        }
        default: break;
    }
    DodajWiersz(nowy, obj, wiersz, dalej);
}

bool TKosztorys::RodzajPoGrupie(TGrupa& g, bool dalej, bool shift, TRodzajWiersza& nowy) {
    nowy = rwGrupa;
    if (dalej) {
        nowy = rwPozycja;
    } else if (!shift && !TKosztorysWiersze::GrupaMaPozycje(g)) {
        if (g.BrakNazwy()) {
            nowy = rwPozycja;
        } else {
            ExtraCaption[1] = "&Pozycję"_cp, ExtraWidth[1] = 80;
            ExtraCaption[2] = "&Grupę"_cp, ExtraWidth[2] = 80;
            const int w = PokazOkienko("Rodzaj nowego wiersza", "Utworzyć pozycję czy kolejną grupę?"_cp, mbQuestion,
                                       mbExtra1 | mbExtra2 | mbAnuluj);
            if (w == mrExtra1) nowy = rwPozycja;
            else if (w != mrExtra2) return false;
        }
    }
    return true;
}

int TKosztorys::WierszPoPozycji(TPozycja& p, int row) {
    // After the position and the last sub-position of each expanded merged position.
    int od = row;
    for (TPozycja* q = &p; !q->getFlaga(0) && q->PozycjeScal().GetCount() > 0;) {
        q = q->PozycjeScal().GetItem(q->PozycjeScal().GetCount());
        const int w = wiersze_->ZnajdzWiersz(od, false, q, Rodzaje({rwPozycja}));
        if (w < 0) break;
        od = w;
    }
    const int w = wiersze_->ZnajdzWiersz(od, false, nullptr, Rodzaje({rwGrupa, rwPozycja}));
    return w < 0 ? grid->RowCount() : w;
}

void TKosztorys::DodajWiersz(TRodzajWiersza nowy, TWermatObj* obj, int wiersz, bool dalej) {
    if (nowy == rwPozycja) UstawNaglowek(2);
    // On a measurement line the object is the line itself, not its position.
    if (nowy == rwSkladnik)
        if (TPozycja* p = TKosztorysWiersze::PozycjaObiektu(obj)) UproscJednostke(*p, true);
    EdytorOkna->WstawWierszTymczasowy(wiersz, nowy);
    try {
        Edytuj(nowy, obj, 0, dalej ? 2 : 1);
    } catch (...) {
        EdytorOkna->UsunWierszTymczasowy();
        throw;
    }
}

// ---------------------------------------------------------------- correct and modify

void TKosztorys::bAktPoprawClick(QObject* sender) {
    if (!JestWermat() || EdytorPracuje()) return;
    Stan.PodswietlWklejone = false;
    grid->update();
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    // The description editor and the simple unit of measurement lines belong to the
    // position's details.
    if (r == rwNull) return;
    if (r == rwPozOpis) {
        if (TPozycja* p = wiersze_->PozycjaWiersza(grid->Row())) EdytujOpis(*p);
        return;
    }
    if (r == rwSkladnik)
        if (TPozycja* p = wiersze_->PozycjaWiersza(grid->Row())) UproscJednostke(*p, true);
    int pole = 0, tryb = 0;
    bool wybor = false;
    const int wariant = wiersze_->Wymiary().Wariant();
    if (r == rwPozycja) {
        auto* p = static_cast<TPozycja*>(o);
        if (KopiaKonwersji && BrakWZbiorze(p->Symbol()) && (wariant == 4 || wariant == 9 || wariant == 11))
            pole = 3, wybor = true;
        if (sender == bAktModyf && p->getLiteraTypu() == 'C' && wariant == 12) tryb = 5;
    }
    if (r == rwSrPozKjs && sender == bAktModyf) {
        auto* u = dynamic_cast<TPozSrodek*>(o);
        TSrodek* s = u ? u->Srodek() : nullptr;
        if (Kosztorys()->getTrybPrzedmiar() || (s && s->JestKjs() && !s->Kjs().Puste())) pole = 5;
    }
    Edytuj(r, o, pole, tryb);
    if (wybor && EdytorOkna->Kontrolka()) PostKlawisz(EdytorOkna->Kontrolka(), Qt::Key_F4);
}

void TKosztorys::bAktModyfClick() {
    if (!JestWermat() || EdytorPracuje()) return;
    TWermatObj* o = nullptr;
    TRodzajWiersza r = RodzajBiezacego(o);
    if (WZbiorze(kZawartosc, r)) {
        const int w =
            wiersze_->ZnajdzWiersz(grid->Row(), true, wiersze_->PozycjaWiersza(grid->Row()), Rodzaje({rwPozycja}));
        if (w >= 0) WybierzWiersz(w);
        r = RodzajBiezacego(o);
    }
    if (r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    if (p->PoliczonaJako == 3 || p->PoliczonaJako == 4) {
        if (bAktDodaj->isEnabled()) bAktDodajClick(bAktModyf);
        return;
    }
    const bool robocizna12 = p->getLiteraTypu() == 'C' && wiersze_->Wymiary().Wariant() == 12;
    if (!p->getFlaga(0) && wiersze_->PokazujSrodki(*p) && !robocizna12) {
        WermatMgr->ZwinRozwin(*p, 0, -1);
        return;
    }
    if (!robocizna12) {
        if (!wiersze_->PokazujSrodki(*p)) return;
        WermatMgr->ZwinRozwin(*p, 0, 1);
        int w = wiersze_->ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja}));
        TRodzajWiersza nr = rwNull;
        TWermatObj* no = nullptr;
        do {
            ++w;
            wiersze_->RodzajWiersza(w, nr, no);
        } while (nr == rwSkladnik);
        if (nr != rwSrPozRMS && nr != rwSrPozKjs && nr != rwPozCR) return;
        WybierzWiersz(w);
    }
    if (bAktPopraw->isEnabled()) bAktPoprawClick(bAktModyf);
}

// ---------------------------------------------------------------- renumber, others

void TKosztorys::bAktLPClick(QObject*) {
    if (!JestWermat()) return;
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) != rwPozycja) PrzejdzDoPoprzedniej();
    if (RodzajBiezacego(o) != rwPozycja) return;
    // The dialog takes the manager and the current position from this window, and on its
    // acceptance posts 0x81F: number editing goes on position by position.
    if (TLurForm* f = podokna_.Otworz("TKosztPrzenum")) f->PlaceInParent(0);
}

void TKosztorys::bAktWyborClick() {
    // While the row editor works F4 is the current field's choice, which the editor takes.
    if (EdytorPracuje()) return;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (k && k->Utworz) k->Utworz(TZadanieOkna(FRozliczanie ? "Rozliczenia" : "Wybor"));
}

void TKosztorys::bAktWspClick() {
    if (!JestWermat() || EdytorPracuje()) return;
    Stan.PodswietlWklejone = false;
    grid->update();
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) != rwPozycja) {
        const int w =
            wiersze_->ZnajdzWiersz(grid->Row(), true, wiersze_->PozycjaWiersza(grid->Row()), Rodzaje({rwPozycja}));
        if (w >= 0) WybierzWiersz(w);
    }
    if (RodzajBiezacego(o) != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    TZadanieWspRMS z;
    z.Wsp = &p->WspRMS();
    z.Widoczne = {false, false, false};
    for (int i = 1; i <= p->Srodki().GetCount(); ++i)
        if (TSrodek* s = p->Srodki().GetItem(i)->Srodek()) {
            if (s->Typ() == kTypRobocizna) z.Widoczne[0] = true;
            if (s->Typ() == kTypMaterial) z.Widoczne[1] = true;
            if (s->Typ() == kTypSprzet) z.Widoczne[2] = true;
        }
    QPointer<TKosztorys> ja(this);
    z.OnAkceptacja = [ja](std::unique_ptr<TWspRMS> wsp) {
        if (!ja || !wsp || !ja->JestWermat()) return;
        TWermatObj* o = nullptr;
        if (ja->RodzajBiezacego(o) != rwPozycja) return;
        ja->WermatMgr->DodajKopie("Modyfikacja współczynników RMS"_cp);
        auto cofnij = qScopeGuard([&] { ja->WermatMgr->Cofnij(); });
        {
            TWermatUpdate u(*ja->Kosztorys());
            static_cast<TPozycja*>(o)->setWspRMS(*wsp);
        }
        cofnij.dismiss();
    };
    const TGridRect c = grid->CellRect(0, grid->Row());
    z.Miejsce.Podane = true;
    z.Miejsce.LewaSiatki = grid->mapTo(this, QPoint(0, 0)).x();
    z.Miejsce.GoraSiatki = grid->mapTo(this, QPoint(0, 0)).y();
    z.Miejsce.WysokoscSiatki = grid->height();
    z.Miejsce.GoraWiersza = z.Miejsce.GoraSiatki + c.Top;
    z.Miejsce.DolWiersza = z.Miejsce.GoraSiatki + c.Bottom;
    podokna_.Otworz("TKosztWspRMS", z);
}

void TKosztorys::bAktPozCenClick() {
    if (!JestWermat()) return;
    podokna_.Otworz("TKosztPoziomy");
}

}  // namespace lurax
