// The estimate window's second view of another window's estimate, and the creation of the
// tutorial window the assistant drives with its estimate and commands (the tutorial part
// uKosztorys_Szkolka.h keeps the role and runs the commands).
#include "estimate/qt/uKosztorys.h"

#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"

#include <QScopeGuard>

namespace lurax {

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

// ---------------------------------------------------------------- the tutorial window

TKosztorys* TKosztorys::OtworzSzkolke(TStream* strumien, const std::string& polecenia) {
    auto* k = dynamic_cast<TKosztorys*>(TKosztorysSzkolka::Okno());
    if (k && !k->szkolka_.Zwolnij()) {
        k->szkolka_.Opusc();
        k = nullptr;
    }
    if (k) {
        k->UstawTryb(kTrybSzkolka);
        k->wybor_.PorzucATH();
    } else {
        k = TLurForm::Create<TKosztorys>(dynamic_cast<QObject*>(ChildHost()));
        k->TrybOkna().Zmien(kTrybSzkolka);
        k->szkolka_.Zostan();
        k->show();
    }
    // A window that cannot take the lesson's estimate is no use to the tutorial.
    auto zamknij = qScopeGuard([] { TKosztorysSzkolka::Zamknij(); });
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
    TKosztorysSzkolka::PrzygotujKosztorys(w);
    k->szkolka_.UstawPolecenia(w.getPozycje().GetCount() == 0 ? std::string("\x01") : polecenia);
    k->UstawTryb(kTrybOtwarty);
    return k;
}

}  // namespace lurax
