// The estimate window's messages through which the row editor and other windows continue
// the update actions: the content check after an add, number, type and quantity editing
// from position to position, the quantity of a position just added, the error list's
// checks and hits, the measurement lines of a found row, the first group and the next add;
// the dispatch of every message of the window, and what the mode machine asks of the window.
#include "exchange/ath/uKosztorysATH.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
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
#include "estimate/qt/kostree/KosTree.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <QKeyEvent>

namespace lurax {

void TKosztorys::Wyslij(TKomunikat k, std::intptr_t wParam) { PostFormMessage(this, Komunikat(k), wParam); }

bool TKosztorys::event(QEvent* e) {
    if (e->type() > QEvent::User && e->type() < QEvent::MaxUser && dynamic_cast<TFormMessage*>(e)) {
        if (Komunikat(e)) return true;
    }
    return TLurForm::event(e);
}

bool TKosztorys::Komunikat(QEvent* e) {
    auto* m = static_cast<TFormMessage*>(e);
    const auto k = static_cast<TKomunikat>(e->type() - QEvent::User);
    try {
        switch (k) {
            case TKomunikat::Start: return false;  // the base form's first-show message: FormInit runs the start
            case TKomunikat::UstawTryb: UstawTryb(static_cast<int>(m->WParam)); return true;
            case TKomunikat::ListaZamknieta:
                if (!(m->WParam & 1)) kostree->Dane().Wczytane = false;
                tryby_.NowyLubWybor(false);
                return true;
            case TKomunikat::ZmianaDrzewa:
                ZmianaDrzewaCzeka = false;
                wybor_.ZmianaDrzewa();
                return true;
            case TKomunikat::Nazwy: tryby_.OtworzNazwy(); return true;
            case TKomunikat::SprawdzNazwy:
                tryby_.Kroki().OtwarcieUdane = true;
                OdswiezStan();
                return true;
            case TKomunikat::PoziomyCen: tryby_.OknoPoziomow(); return true;
            case TKomunikat::Znaleziony: PokazZnalezioneMiejsce(); return true;
            case TKomunikat::Limit: PodpowiedzLimitu(); return true;
            case TKomunikat::Drukuj: druk_.Krok(static_cast<int>(m->WParam)); return true;
            default: return KomunikatAkcji(k, *m);
        }
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return true;
    }
}

// ---------------------------------------------------------------- what the mode machine asks

void TKosztorys::OperacjaZaznaczonych() { OperacjaNaZaznaczonych(*this); }

bool TKosztorys::NowyPokazujeNazwy() const {
    return UslugiKosztorysu().NowyKosPokazNAZiPC && UslugiKosztorysu().NowyKosPokazNAZiPC();
}

bool TKosztorys::MoznaOtworzyc(const std::string& klasa) const {
    return OknoDostepne(klasa) && UslugiKosztorysu().OtworzOkno;
}

TLurForm* TKosztorys::OtworzOknoKlasy(const std::string& klasa) { return UslugiKosztorysu().OtworzOkno(klasa, this); }

bool TKosztorys::EscEdytora() {
    if (!EdytorPracuje() || !EdytorOkna) return false;
    EdytorOkna->Esc();
    return true;
}

// ---------------------------------------------------------------- what the tutorial part asks

void TKosztorys::OznaczSzkolke(bool szkolka) {
    Szkolka = szkolka;
    // The lesson types the whole symbol and goes on to its next step without Enter.
    edSym->LeaveWhenFull = szkolka;
}

// ---------------------------------------------------------------- what the opening part asks

void TKosztorys::PrzekazZnalezione(TLurForm& okno, std::string miejsce) {
    auto* k = dynamic_cast<TKosztorys*>(&okno);
    if (!k || k->Tryb() != kTrybAktualizacja || k->EdytorPracuje()) return;
    k->otwieranie_.UstawZnalezione(std::move(miejsce));
    k->Wyslij(TKomunikat::Znaleziony);
}

bool TKosztorys::SprawdzaNazwy() const {
    return UslugiKosztorysu().SprawdzNazwKos && UslugiKosztorysu().SprawdzNazwKos();
}

void TKosztorys::ZapisCenOdNowa() {
    if (UslugiKosztorysu().UstawZapisCen) UslugiKosztorysu().UstawZapisCen();
}

std::string TKosztorys::MiejsceKonta() const {
    return UslugiKosztorysu().DomenaILogin ? UslugiKosztorysu().DomenaILogin() : std::string("konto online");
}

// ---------------------------------------------------------------- what the layout part asks

std::string TKosztorys::KontoWTytule() const {
    return UslugiKosztorysu().DomenaILogin ? UslugiKosztorysu().DomenaILogin() : std::string();
}

// ---------------------------------------------------------------- the update actions' messages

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
            else if (wParam == 3) return edycja_.SprawdzTresc();
            return 0;
        case TKomunikat::Wiersz81F: edycja_.Przenumeruj(static_cast<int>(lParam), 3); return 0;
        case TKomunikat::Wiersz820: edycja_.Przenumeruj(static_cast<int>(lParam), 4); return 0;
        case TKomunikat::EdycjaIlosci:
            edycja_.EdycjaIlosci(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case TKomunikat::Wiersz822:
            if (r == rwPozycja && !EdytorPracuje()) {
                auto* p = static_cast<TPozycja*>(o);
                if (p->Skladniki().GetCount() == 0 && Rowne(p->Ilosc(), 0) &&
                    !EdytorOkna->Edytor().Ustawienia.ZerowaIloscPoz)
                    edycja_.Edytuj(rwPozycja, p, 0, 7);
            }
            return 0;
        case TKomunikat::ListaBledow:
            if (wParam == 1) PostKomunikatKosztorysu(this, TKomunikat::ListaBledow, 0);
            else if (Kosztorys()->getPoziomBledow() > 0 && !IgnorujBledy) Nacisnij(bAktBledy);
            return 0;
        case TKomunikat::BladWybrany:
            // The error list names its line in the first parameter.
            edycja_.PokazBlad(static_cast<int>(lParam ? lParam : wParam));
            return 0;
        case TKomunikat::LinieObmiaru:
            bAktSklad->setProperty("tag", static_cast<int>(wParam));
            Nacisnij(bAktSklad);
            return 0;
        case TKomunikat::Wiersz82E:
            sklad_.WyborRusztowania(static_cast<int>(wParam), reinterpret_cast<TRusztLista*>(lParam));
            return 0;
        case TKomunikat::PierwszaGrupa:
            QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier));
            return 0;
        case TKomunikat::DalszeDopisywanie:
            DopisywanieDalej = true;
            edycja_.Dodaj(nullptr);
            return 0;
        case TKomunikat::NowyOkres: naglowek_.NowyOkres(); return 0;
        default: return 0;
    }
}

}  // namespace lurax
