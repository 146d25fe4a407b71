// The estimate window's messages: each goes, when it arrives, to the part that owns what it
// does; the row messages continue the update actions (the content check after an add, number,
// type and quantity editing from position to position, the quantity of a position just added,
// the error list's checks and hits, the measurement lines of a found row, the first group and
// the next add).
#include "estimate/qt/uKosztorys_Komunikaty.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Druk.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Otwieranie.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys_Wskazowki.h"
#include "estimate/qt/uKosztorys_Wybor.h"

#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"

#include <QKeyEvent>

namespace lurax {

void TKosztorysKomunikaty::Wyslij(TKomunikat k, std::intptr_t wParam) { PostFormMessage(&forma_, Typ(k), wParam); }

void TKosztorysKomunikaty::ZmianaDrzewa() {
    if (zmianaDrzewaCzeka_) return;
    zmianaDrzewaCzeka_ = true;
    Wyslij(TKomunikat::ZmianaDrzewa);
}

bool TKosztorysKomunikaty::Obsluz(QEvent* e) {
    if (e->type() <= QEvent::User || e->type() >= QEvent::MaxUser) return false;
    auto* m = dynamic_cast<TFormMessage*>(e);
    if (!m) return false;
    try {
        return Komunikat(static_cast<TKomunikat>(e->type() - QEvent::User), *m);
    } catch (...) {
        LurApplication::HandleException(&forma_, std::current_exception());
        return true;
    }
}

bool TKosztorysKomunikaty::Komunikat(TKomunikat k, TFormMessage& m) {
    switch (k) {
        case TKomunikat::Start: return false;  // the base form's first-show message: FormInit runs the start
        case TKomunikat::UstawTryb: c_.tryby.UstawTryb(static_cast<int>(m.WParam)); return true;
        case TKomunikat::ListaZamknieta:
            if (!(m.WParam & 1)) m_.DrzewoNieaktualne();
            c_.tryby.NowyLubWybor(false);
            return true;
        case TKomunikat::ZmianaDrzewa:
            zmianaDrzewaCzeka_ = false;
            c_.wybor.ZmianaDrzewa();
            return true;
        case TKomunikat::Nazwy: c_.tryby.OtworzNazwy(); return true;
        case TKomunikat::SprawdzNazwy:
            c_.tryby.Kroki().OtwarcieUdane = true;
            okno_.OdswiezStan();
            return true;
        case TKomunikat::PoziomyCen: c_.tryby.OknoPoziomow(); return true;
        case TKomunikat::Znaleziony: PokazZnalezione(); return true;
        case TKomunikat::Limit: c_.wskazowki.PodpowiedzLimitu(); return true;
        case TKomunikat::Drukuj: c_.druk.Krok(static_cast<int>(m.WParam)); return true;
        default: return KomunikatAkcji(k, m);
    }
}

// ---------------------------------------------------------------- the update actions' messages

bool TKosztorysKomunikaty::KomunikatAkcji(TKomunikat k, TFormMessage& m) {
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

int TKosztorysKomunikaty::KomunikatWiersza(TKomunikat k, std::intptr_t wParam, std::intptr_t lParam) {
    if (!okno_.Kosztorys() || !c_.wiersze) return 0;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = c_.klawisze.RodzajBiezacego(o);
    switch (k) {
        case TKomunikat::Wiersz81A:
            if (wParam == 1 && r == rwPozycja && o->getFlaga(0)) c_.klawisze.RozwinWiersz();
            else if (wParam == 2) c_.klawisze.Nacisnij(k_.bAktModyf);
            else if (wParam == 3) return c_.edycja.SprawdzTresc();
            return 0;
        case TKomunikat::Wiersz81F: c_.edycja.Przenumeruj(static_cast<int>(lParam), 3); return 0;
        case TKomunikat::Wiersz820: c_.edycja.Przenumeruj(static_cast<int>(lParam), 4); return 0;
        case TKomunikat::EdycjaIlosci:
            c_.edycja.EdycjaIlosci(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case TKomunikat::Wiersz822:
            if (r == rwPozycja) PozycjaBezIlosci(*static_cast<TPozycja*>(o));
            return 0;
        case TKomunikat::ListaBledow:
            if (wParam == 1) PostKomunikatKosztorysu(&forma_, TKomunikat::ListaBledow, 0);
            else if (okno_.Kosztorys()->getPoziomBledow() > 0 && !m_.IgnorujBledy) c_.klawisze.Nacisnij(k_.bAktBledy);
            return 0;
        case TKomunikat::BladWybrany:
            // The error list names its line in the first parameter.
            c_.edycja.PokazBlad(static_cast<int>(lParam ? lParam : wParam));
            return 0;
        case TKomunikat::LinieObmiaru:
            k_.bAktSklad->setProperty("tag", static_cast<int>(wParam));
            c_.klawisze.Nacisnij(k_.bAktSklad);
            return 0;
        case TKomunikat::Wiersz82E:
            c_.sklad.WyborRusztowania(static_cast<int>(wParam), reinterpret_cast<TRusztLista*>(lParam));
            return 0;
        case TKomunikat::PierwszaGrupa:
            QCoreApplication::postEvent(k_.grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier));
            return 0;
        case TKomunikat::DalszeDopisywanie:
            m_.DopisywanieDalej = true;
            c_.edycja.Dodaj(nullptr);
            return 0;
        case TKomunikat::NowyOkres: c_.naglowek.NowyOkres(); return 0;
        default: return 0;
    }
}

// The grid shows the place the search found; the place is taken whether or not the grid can
// show it.
void TKosztorysKomunikaty::PokazZnalezione() {
    const std::string miejsce = c_.otwieranie.WezZnalezione();
    if (c_.wiersze) c_.wiersze->ZnalezioneMiejsce(miejsce);
}

// A position just added without content and with a zero quantity opens its quantity for
// editing, unless the editor's settings allow a zero quantity.
void TKosztorysKomunikaty::PozycjaBezIlosci(TPozycja& p) {
    if (m_.EdytorPracuje()) return;
    if (p.Skladniki().GetCount() == 0 && Rowne(p.Ilosc(), 0) && !m_.EdytorOkna->Edytor().Ustawienia.ZerowaIloscPoz)
        c_.edycja.Edytuj(rwPozycja, &p, 0, 7);
}

}  // namespace lurax
