// The estimate window's second view of another window's estimate, and the creation of the
// tutorial window the assistant drives.
#include "estimate/qt/uKosztorys_Duplikat.h"

#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/uKosztorys.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"

#include <QScopeGuard>

namespace lurax {

namespace {

// The view takes the other window's manager, role and symbol and shows what it shows.
void PokazDuplikat(TKosztorys& d, TKosztorys& inny) {
    d.Menedzer()->UstawDuplikat(*inny.Menedzer());
    d.UstawRozliczanie(inny.Rozliczanie());
    d.Elementy().edSym->SetText(inny.Elementy().edSym->Text());
    TWermat2& k = d.Menedzer()->getWermat();
    d.OtworzZbiory(true, true, !k.getTrybPrzedmiar());
    // A second view of a printout shows its pages: the run is the other window's, ready, and
    // the print mode shows its pages here without laying them out again.
    d.UstawTryb(inny.Tryb() == kTrybWydruki ? kTrybWydruki : kTrybAktualizacja);
    d.Zdarzenia().Zmieniony();
    d.Zdarzenia().Policzony();
}

}  // namespace

TKosztorys* NowyDuplikatKosztorysu(TKosztorys& inny) {
    auto* d = TLurForm::Create<TKosztorys>(inny.Owner());
    // Its first show must not run the start: the view is set up here.
    d->TrybOkna().Zmien(kTrybStart);
    d->show();
    try {
        PokazDuplikat(*d, inny);
    } catch (...) {
        d->close();
        throw;
    }
    return d;
}

TKosztorys* OtworzSzkolkeKosztorysu(TStream* strumien, const std::string& polecenia) {
    auto* k = dynamic_cast<TKosztorys*>(TKosztorysSzkolka::Okno());
    if (k && !k->SzkolkaOkna().Zwolnij()) {
        k->SzkolkaOkna().Opusc();
        k = nullptr;
    }
    if (k) {
        k->UstawTryb(kTrybSzkolka);
        k->Wybor().PorzucATH();
    } else {
        k = TLurForm::Create<TKosztorys>(dynamic_cast<QObject*>(ChildHost()));
        k->TrybOkna().Zmien(kTrybSzkolka);
        k->SzkolkaOkna().Zostan();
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
    k->Menedzer()->OtworzZeStrumienia(*strumien);
    zamknij.dismiss();
    TWermat2& w = k->Menedzer()->getWermat();
    w.setSymbol("12345678");
    k->Elementy().edSym->SetText(SymbKosZKreskami("12345678"));
    k->Elementy().bWybNowy->SetDown(w.getFlagi(TWermat2::kFlagaNowy));
    if (Trim(w.Nazwy().getNazwa()).empty()) {
        k->UstawTryb(kTrybNazwy);
        return k;
    }
    TKosztorysSzkolka::PrzygotujKosztorys(w);
    k->SzkolkaOkna().UstawPolecenia(w.getPozycje().GetCount() == 0 ? std::string("\x01") : polecenia);
    k->UstawTryb(kTrybOtwarty);
    return k;
}

}  // namespace lurax
