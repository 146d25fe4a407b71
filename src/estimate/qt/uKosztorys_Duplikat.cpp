// The estimate window's second view of another window's estimate, and the creation of the
// tutorial window the assistant drives.
#include "estimate/qt/uKosztorys_Duplikat.h"

#include "core/Exceptions.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Otwieranie.h"
#include "estimate/qt/uKosztorys_Szkolka.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Wybor.h"
#include "estimate/qt/uKosztorys_Zdarzenia.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/uLurForm.h"

#include <QScopeGuard>

namespace lurax {

namespace {

// The estimate window class creates the window the request names, shown without its start.
IOknoDuplikatu& NoweOknoKosztorysu(const TZadanieOkna& z) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    TLurForm* f = k && k->Utworz ? k->Utworz(z) : nullptr;
    auto* okno = dynamic_cast<IOknoDuplikatu*>(f);
    if (okno) return *okno;
    if (f) f->close();
    throw ESafeException("Brak okna kosztorysu.");
}

// The view takes the other window's manager, role and symbol and shows what it shows.
void PokazDuplikat(IOknoDuplikatu& d, IOknoDuplikatu& inny) {
    d.Menedzer()->UstawDuplikat(*inny.Menedzer());
    d.UstawRozliczanieOkna(inny.Rozliczanie());
    d.KontrolkiOkna().edSym->SetText(inny.KontrolkiOkna().edSym->Text());
    TWermat2& k = d.Menedzer()->getWermat();
    d.CzescOtwierania().OtworzZbiory(true, true, !k.getTrybPrzedmiar());
    // A second view of a printout shows its pages: the run is the other window's, ready, and
    // the print mode shows its pages here without laying them out again.
    d.CzescTrybow().UstawTryb(inny.Tryb() == kTrybWydruki ? kTrybWydruki : kTrybAktualizacja);
    d.CzescZdarzen().Zmieniony();
    d.CzescZdarzen().Policzony();
}

}  // namespace

TLurForm* NowyDuplikatKosztorysu(IOknoDuplikatu& inny) {
    TZadanieOkna z("Duplikat");
    z.Zrodlo = &inny.FormaOkna();
    IOknoDuplikatu& d = NoweOknoKosztorysu(z);
    try {
        PokazDuplikat(d, inny);
    } catch (...) {
        d.FormaOkna().close();
        throw;
    }
    return &d.FormaOkna();
}

TLurForm* OtworzSzkolkeKosztorysu(TStream* strumien, const std::string& polecenia) {
    auto* k = dynamic_cast<IOknoDuplikatu*>(TKosztorysSzkolka::Okno());
    if (k && !k->CzescSzkolki().Zwolnij()) {
        k->CzescSzkolki().Opusc();
        k = nullptr;
    }
    if (k) {
        k->CzescTrybow().UstawTryb(kTrybSzkolka);
        k->ModelOkna().PorzucATH();
    } else {
        k = &NoweOknoKosztorysu(TZadanieOkna("Szkolka"));
    }
    // A window that cannot take the lesson's estimate is no use to the tutorial.
    auto zamknij = qScopeGuard([] { TKosztorysSzkolka::Zamknij(); });
    // The start is skipped in the tutorial's setup: the general data sets open here.
    k->CzescOtwierania().OtworzZbiory(true, false, false);
    if (!strumien) {
        k->CzescTrybow().UstawTryb(kTrybNowy);
        zamknij.dismiss();
        return &k->FormaOkna();
    }
    k->Menedzer()->OtworzZeStrumienia(*strumien);
    zamknij.dismiss();
    TWermat2& w = k->Menedzer()->getWermat();
    w.setSymbol("12345678");
    k->KontrolkiOkna().edSym->SetText(SymbKosZKreskami("12345678"));
    k->KontrolkiOkna().bWybNowy->SetDown(w.getFlagi(TWermat2::kFlagaNowy));
    if (Trim(w.Nazwy().getNazwa()).empty()) {
        k->CzescTrybow().UstawTryb(kTrybNazwy);
        return &k->FormaOkna();
    }
    TKosztorysSzkolka::PrzygotujKosztorys(w);
    k->CzescSzkolki().UstawPolecenia(w.getPozycje().GetCount() == 0 ? std::string("\x01") : polecenia);
    k->CzescTrybow().UstawTryb(kTrybOtwarty);
    return &k->FormaOkna();
}

}  // namespace lurax
