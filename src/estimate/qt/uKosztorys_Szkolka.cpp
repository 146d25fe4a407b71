// The estimate window's second view of another window's estimate, the services the
// assistant reads (the row editor, a row's position, a group's row, the editor's field
// texts), and the tutorial window the assistant drives with its estimate and commands.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Uslugi.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"

#include <QPointer>
#include <QScopeGuard>

#include <charconv>
#include <stdexcept>

namespace lurax {

namespace {

QPointer<TKosztorys>& OknoSzkolki() {
    static QPointer<TKosztorys> okno;
    return okno;
}

}  // namespace

// ---------------------------------------------------------------- second view

void TKosztorys::OtworzDuplikat(TKosztorys& inny) {
    WermatMgr->UstawDuplikat(*inny.WermatMgr);
    FRozliczanie = inny.FRozliczanie;
    edSym->SetText(inny.edSym->Text());
    TWermat2& k = WermatMgr->getWermat();
    OtworzZbiory(true, true, !k.getTrybPrzedmiar());
    // A second view of a printout shows its pages: the run is the other window's, ready, and
    // the print mode shows its pages here without laying them out again.
    UstawTryb(inny.Tryb() == kTrybWydruki ? kTrybWydruki : kTrybAktualizacja);
    WermatMgrZmieniony();
    WermatMgrPoliczony();
}

TKosztorys* TKosztorys::NowyDuplikat(TKosztorys& inny) {
    auto* d = TLurForm::Create<TKosztorys>(inny.Owner());
    // Its first show must not run the start: the view is set up here.
    d->TrybOkna().Zmien(kTrybStart);
    d->show();
    try {
        d->OtworzDuplikat(inny);
    } catch (...) {
        d->close();
        throw;
    }
    return d;
}

// ---------------------------------------------------------------- services of the assistant

TPozycja* TKosztorys::PozycjaWWierszu(int row) const {
    if (!wiersze_ || row < 0 || row >= grid->RowCount()) return nullptr;
    return wiersze_->PozycjaWiersza(row);
}

int TKosztorys::WierszGrupy(int n) const {
    if (!wiersze_ || !JestWermat()) return -1;
    TGrupy& g = WermatMgr->getWermat().Grupy();
    if (n < 1 || n > g.GetCount()) return -1;
    return wiersze_->ZnajdzWiersz(-1, false, g.Grupa(n), Rodzaje({rwGrupa}));
}

std::string TKosztorys::TekstPolaEdytora(int n) const {
    if (!EdytorPracuje() || !EdytorOkna) return {};
    TKosztEdytor& e = EdytorOkna->Edytor();
    if (n <= 0) n = e.Pole();
    try {
        return e.Wartosc(n);
    } catch (const std::out_of_range&) {
        return {};
    }
}

// ---------------------------------------------------------------- the tutorial window

// An estimate of the store in the tutorial window is the user's own work (one chosen there
// with Esc and the tree, or created through a lesson): it is closed only as the window's own
// close would, asking to keep changes; false when the user keeps it open.
bool TKosztorys::ZwolnijDlaSzkolki() {
    if (EdytorPracuje()) EdytorOkna->Edytor().Przerwij();
    // A dialog over the estimate works on its working copy: it goes before the estimate.
    podokna_.Usun();
    if (!JestWermat()) return true;
    if (WermatMgr->ZPliku()) {
        WermatMgr->ZamknijBezZapisu();
        return true;
    }
    if (Tryb() == kTrybWzorzec || Tryb() == kTrybNazwy) WermatMgr->ZamknijNowyBezZapisu();
    else WermatMgr->ZamknijPytaj(false);
    return !JestWermat();
}

// The window keeps the user's estimate as an ordinary estimate window.
void TKosztorys::OpuscSzkolke() {
    Szkolka = false;
    if (OknoSzkolki() == this) OknoSzkolki() = nullptr;
    PokazTryb();
}

void TKosztorys::ZostanSzkolka() {
    if (OknoSzkolki() && OknoSzkolki() != this) ZamknijSzkolke();
    Szkolka = true;
    OknoSzkolki() = this;
}

bool TKosztorys::SzkolkaDalej() {
    if (!Szkolka || !AssistExists() || !GetAssist()->SkryptAktywny("01.nowy")) return false;
    GetAssist()->PokazKrok("02.nazwy");
    return true;
}

TKosztorys* TKosztorys::OtworzSzkolke(TStream* strumien, const std::string& polecenia) {
    TKosztorys* k = OknoSzkolki();
    if (k && !k->ZwolnijDlaSzkolki()) {
        k->OpuscSzkolke();
        k = nullptr;
    }
    if (k) {
        k->UstawTryb(kTrybSzkolka);
        k->wybor_.PorzucATH();
    } else {
        k = TLurForm::Create<TKosztorys>(dynamic_cast<QObject*>(ChildHost()));
        k->TrybOkna().Zmien(kTrybSzkolka);
        k->ZostanSzkolka();
        k->show();
    }
    // A window that cannot take the lesson's estimate is no use to the tutorial.
    auto zamknij = qScopeGuard([] { ZamknijSzkolke(); });
    // The start is skipped in the tutorial's setup: the general data sets open here.
    k->OtworzZbiory(true, false, false);
    if (!strumien) {
        k->UstawTryb(kTrybNowy);
        zamknij.dismiss();
        return k;
    }
    k->WermatMgr->OtworzZeStrumienia(*strumien);
    zamknij.dismiss();
    TWermat2& w = k->WermatMgr->getWermat();
    w.setSymbol("12345678");
    k->edSym->SetText(SymbKosZKreskami("12345678"));
    k->bWybNowy->SetDown(w.getFlagi(TWermat2::kFlagaNowy));
    if (Trim(w.Nazwy().getNazwa()).empty()) {
        k->UstawTryb(kTrybNazwy);
        return k;
    }
    {
        TWermatUpdate zmiana(w);
        // The tutorial's estimate carries its levels marked set; it prices with the user's.
        // Marked set as the opening's check reads them: set, and set before this opening.
        if (w.PoziomyCenT().getStan(TPoziomyCen::kUstalone)) {
            w.setPoziomyCenT(DomyslnePoziomyCenT());
            w.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
            w.PoziomyCenT().setStan(TPoziomyCen::kBylyUstalone, true);
        }
        if (w.PoziomyCenI().getStan(TPoziomyCen::kUstalone)) {
            w.setPoziomyCenI(DomyslnePoziomyCenI());
            w.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
            w.PoziomyCenI().setStan(TPoziomyCen::kBylyUstalone, true);
        }
        if (w.BrakGrup()) {
            w.setDokladnosc(1, 3);
            w.setDokladnosc(2, 2);
        }
    }
    k->PoleceniaCzekaja = w.getPozycje().GetCount() == 0 ? std::string("\x01") : polecenia;
    k->UstawTryb(kTrybOtwarty);
    return k;
}

void TKosztorys::ZamknijSzkolke() {
    TKosztorys* k = OknoSzkolki();
    if (!k) return;
    OknoSzkolki() = nullptr;
    k->close();
    // Closing asked about the user's own estimate and the user kept it.
    if (!k->Destroying() && k->isVisible()) k->OpuscSzkolke();
}

namespace {

// The two digits after a command's word: the 1-based index of a position of the estimate.
TPozycja* PozycjaNr(TWermat2& k, const std::string& slowo, std::size_t dlugosc) {
    int n = 0;
    const char* b = slowo.data() + dlugosc;
    const auto [koniec, blad] = std::from_chars(b, slowo.data() + slowo.size(), n);
    if (blad != std::errc() || koniec == b) return nullptr;
    TPozycjeRO& p = k.getPozycje();
    if (n < 1 || n > p.GetCount()) return nullptr;
    return static_cast<TPozycja*>(p.GetItem(n));
}

}  // namespace

void TKosztorys::PoleceniaSzkolki(const std::string& polecenia) {
    if (!JestWermat() || !wiersze_) return;
    TWermat2& k = WermatMgr->getWermat();
    if (polecenia == "\x01") {
        // No position yet: the first row is started at once.
        Wyslij(TKomunikat::DalszeDopisywanie);
        return;
    }
    wiersze_->PrzebudujWiersze(false);
    std::string reszta = polecenia;
    while (!reszta.empty()) {
        const std::string slowo = Trim(WytnijDo(reszta, " "));
        if (slowo == "lastrow") {
            WybierzWiersz(grid->RowCount() - 1);
        } else if (slowo == "lastpoz") {
            WybierzWiersz(wiersze_->ZnajdzWiersz(grid->RowCount(), true, nullptr, Rodzaje({rwPozycja})));
        } else if (slowo.rfind("rozwpoz", 0) == 0 || slowo.rfind("rozwskl", 0) == 0) {
            if (TPozycja* p = PozycjaNr(k, slowo, 7)) WermatMgr->ZwinRozwin(*p, slowo[4] == 'p' ? 0 : 1, 1);
        } else if (slowo.rfind("usunpoz", 0) == 0) {
            TPozycja* p = PozycjaNr(k, slowo, 7);
            if (!p) continue;
            WermatMgr->DodajKopie("Usunięcie pozycji"_cp);
            try {
                p->getLista().Usun(p->getIndeks());
            } catch (...) {
                WermatMgr->Cofnij();
                throw;
            }
            ZmianaKosztorysu();
        } else if (slowo == "wydr") {
            Wyslij(TKomunikat::Drukuj, 5);
        }
    }
}

}  // namespace lurax
