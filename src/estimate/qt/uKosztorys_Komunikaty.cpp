// The estimate window's messages through which the row editor and other windows continue
// the update actions: the content check after an add, number, type and quantity editing
// from position to position, the quantity of a position just added, the error list's
// checks and hits, the measurement lines of a found row, the first group and the next add.
#include "estimate/KosztorysKolumny.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"

#include <QKeyEvent>

namespace lurax {

namespace {
constexpr int kGora = 38, kDol = 40;  // the arrow keys' numbers the editor sends
}

bool TKosztorys::KomunikatAkcji(TKomunikat k, TFormMessage& m) {
    auto* km = dynamic_cast<TKomunikatKosztorysu*>(&m);
    const std::intptr_t lParam = km ? km->LParamLiczba : 0;
    switch (k) {
        case TKomunikat::Wiersz81A:
        case TKomunikat::Wiersz81F:
        case TKomunikat::Wiersz820:
        case TKomunikat::EdycjaIlosci:
        case TKomunikat::Wiersz822:
        case TKomunikat::ListaBledow:
        case TKomunikat::BladWybrany:
        case TKomunikat::LinieObmiaru:
        case TKomunikat::Wiersz82E:
        case TKomunikat::PierwszaGrupa:
        case TKomunikat::DalszeDopisywanie:
        case TKomunikat::NowyOkres: {
            const int wynik = KomunikatWiersza(k, m.WParam, lParam);
            if (km) km->Wynik = wynik;
            return true;
        }
        default: return false;
    }
}

int TKosztorys::KomunikatWiersza(TKomunikat k, std::intptr_t wParam, std::intptr_t lParam) {
    if (!JestWermat() || !wiersze_) return 0;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    switch (k) {
        case TKomunikat::Wiersz81A:
            if (wParam == 1 && r == rwPozycja && o->getFlaga(0)) RozwinWiersz();
            else if (wParam == 2) Nacisnij(bAktModyf);
            else if (wParam == 3) return SprawdzTresc();
            return 0;
        case TKomunikat::Wiersz81F: Przenumeruj(static_cast<int>(lParam), 3); return 0;
        case TKomunikat::Wiersz820: Przenumeruj(static_cast<int>(lParam), 4); return 0;
        case TKomunikat::EdycjaIlosci: EdycjaIlosci(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
        case TKomunikat::Wiersz822:
            if (r == rwPozycja && !EdytorPracuje()) {
                auto* p = static_cast<TPozycja*>(o);
                if (p->Skladniki().GetCount() == 0 && Rowne(p->Ilosc(), 0) &&
                    !EdytorOkna->Edytor().Ustawienia.ZerowaIloscPoz)
                    Edytuj(rwPozycja, p, 0, 7);
            }
            return 0;
        case TKomunikat::ListaBledow:
            if (wParam == 1) PostKomunikatKosztorysu(this, TKomunikat::ListaBledow, 0);
            else if (Kosztorys()->getPoziomBledow() > 0 && !IgnorujBledy) Nacisnij(bAktBledy);
            return 0;
        case TKomunikat::BladWybrany:
            // The error list names its line in the first parameter.
            wmPokazBlad(static_cast<int>(lParam ? lParam : wParam));
            return 0;
        case TKomunikat::LinieObmiaru:
            bAktSklad->setProperty("tag", static_cast<int>(wParam));
            Nacisnij(bAktSklad);
            return 0;
        case TKomunikat::Wiersz82E:
            WyborRusztowania(static_cast<int>(wParam), reinterpret_cast<TRusztLista*>(lParam));
            return 0;
        case TKomunikat::PierwszaGrupa:
            QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier));
            return 0;
        case TKomunikat::DalszeDopisywanie:
            DopisywanieDalej = true;
            bAktDodajClick(nullptr);
            return 0;
        case TKomunikat::NowyOkres: wmNowyOkres(); return 0;
        default: return 0;
    }
}

int TKosztorys::SprawdzTresc() {
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) != rwPozycja) return 0;
    auto* p = static_cast<TPozycja*>(o);
    const bool brak = BrakTresci(*p, wiersze_->Wymiary().Wariant());
    const int wynik = WynikTresci(brak, EdytorOkna->Edytor().Ustawienia.ModZawartPozycji || Szkolka);
    if (wynik == 2) {
        p->setFlaga(0, true);
        PostKomunikatKosztorysu(this, TKomunikat::Wiersz81A, 2);
    } else if (wynik == 1) {
        PostKomunikatKosztorysu(this, TKomunikat::Wiersz81A, 1);
    }
    return wynik;
}

// Number (mode 3) or type (mode 4) editing goes on at the previous or next position; the type
// skips positions other than norm positions.
void TKosztorys::Przenumeruj(int kierunek, int tryb) {
    if (EdytorPracuje()) return;
    if (kierunek == kGora || kierunek == kDol) {
        for (;;) {
            if (!wiersze_->IdzDoWiersza(kierunek == kGora, rwPozycja)) break;
            if (tryb != 4) break;
            if (TPozycja* p = wiersze_->PozycjaWiersza(grid->Row()); p && p->Typ() == 0) break;
        }
    }
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) == rwPozycja) Edytuj(rwPozycja, o, 0, tryb);
}

void TKosztorys::EdycjaIlosci(int wParam, int kierunek) {
    TLurBtn* ilosci = Przycisk("bObmIlosci");  // the settlement tabs bring it
    TWermatObj* o = nullptr;
    switch (wParam) {
        case 0:
            if (ilosci && ilosci->Down() && !EdytorPracuje() && RodzajBiezacego(o) == rwPozycja)
                PostKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, 1);
            return;
        case 2:
            if (EdytorPracuje()) EdytorOkna->Edytor().Zakoncz(false);
            return;
        case 3:
            if (kierunek == kGora || kierunek == kDol) wiersze_->IdzDoWiersza(kierunek == kGora, rwPozycja);
            [[fallthrough]];
        case 1:
            if (EdytorPracuje() && edytor_->TrybEdytora() == 6) return;
            // Only the measurement holds the period's quantity; the estimate's view would open
            // the position's value there.
            if (!Kosztorys() || !Kosztorys()->OkresyWPrzedmiarze()) return;
            if (EdytorPracuje()) EdytorOkna->Edytor().Przerwij();
            if (RodzajBiezacego(o) != rwPozycja) wiersze_->IdzDoWiersza(false, rwPozycja);
            if (RodzajBiezacego(o) == rwPozycja) Edytuj(rwPozycja, o, 0, 6);
            return;
        default: return;
    }
}

bool TKosztorys::PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki) {
    if (otworzSkladniki) {
        // The measurement lines open for entry under the new or changed position.
        if (TPozycja* p = TKosztorysWiersze::PozycjaObiektu(obiekt)) p->setFlaga(1, false);
        if ((tryb == 1 || tryb == 2) && (EdytorOkna->Edytor().Ustawienia.ModZawartPozycji || Szkolka))
            PostKomunikatKosztorysu(this, TKomunikat::Wiersz81A, 1);
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier));
        return false;
    }
    switch (tryb) {
        case 0:
        case 7: SendKomunikatKosztorysu(this, TKomunikat::Wiersz81A, 3); break;
        case 1:
        case 2:
            if (SendKomunikatKosztorysu(this, TKomunikat::Wiersz81A, 3) >= 2) break;
            PostKomunikatKosztorysu(this, TKomunikat::DalszeDopisywanie);
            return true;
        case 3: SendKomunikatKosztorysu(this, TKomunikat::Wiersz81F, 0, kDol); break;
        case 4: SendKomunikatKosztorysu(this, TKomunikat::Wiersz820, 0, kDol); break;
        case 6: SendKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, 3, kDol); break;
        default: break;
    }
    return false;
}

void TKosztorys::wmPokazBlad(int linia) {
    const TBledy& bledy = Kosztorys()->getBledy();
    if (linia < 0 || linia >= bledy.GetCount()) return;
    const TBlad& b = bledy.GetItem(linia + 1);
    switch (b.Kod) {
        case 0: Nacisnij(bAktNazwy); return;
        case 1: Nacisnij(bAktPozCen); return;
        case 3: WybierzWiersz(wiersze_->ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwNagKoszt}))); return;
        default: break;
    }
    if (!b.Obiekt) return;
    wiersze_->SzukajWiersza(b.Obiekt, true);
    if (b.Kod != 7) {
        if (auto* p = dynamic_cast<TPozycja*>(b.Obiekt); p && p->getFlaga(0)) {
            WermatMgr->ZwinRozwin(*p, 0, 1);
            wiersze_->SzukajWiersza(b.Obiekt, true);
            wiersze_->PokazZawartoscPozycji();
        }
    }
    UstawPrzyciskiWiersza(grid->Row());
    if (b.Kod == 7) return;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (o != b.Obiekt) throw Exception("TKosztorys.wmPokazBlad - Nie znaleziono odpowiedniego wiersza.");
    if (const int pole = PoleBledu(b.Kod)) Edytuj(r, o, pole, 8);
}

}  // namespace lurax
