/*
 * Opens the search, list, confirmation and aggregation windows by class name through the window
 * factory, with the estimate window as their source. `Otworz` carries these requests: the
 * operation travels as the request's mode string, so one window class serves several operations.
 * Going to the archive is the exception: it builds its own request without a source, because the
 * estimate window closes right after.
 */
#include "estimate/qt/OperacjeNaZaznaczonych.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysTryby.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"

namespace lurax {

namespace {

// False when the class is not registered or has no creator; nothing is opened then.
bool Otworz(IOknoDrzewaKosztorysow& okno, const std::string& klasa, const std::string& tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return false;
    TZadanieOkna z(tryb);
    z.Zrodlo = &okno.FormaOkna();
    k->Utworz(z);
    return true;
}

}  // namespace

void SzukajKosztorysow(IOknoDrzewaKosztorysow& okno) {
    // Turned off before the opening, so it stays off even when no search window is registered.
    SetPokazInfo("kosSzukajWyprobuj", false);
    Otworz(okno, "TKosztSzukaj", {});
}

void DokopiujKosztorysy(IOknoDrzewaKosztorysow& okno) { Otworz(okno, "TKosztWykaz", "Dokopiowanie"); }

void WykazNazw(IOknoDrzewaKosztorysow& okno) { Otworz(okno, "TKosztWykaz", "Nazwy"); }

void KonwertujKosztorysy(IOknoDrzewaKosztorysow& okno, bool dos) {
    Otworz(okno, "TKosztWykaz", dos ? "KonwersjaDOS" : "Konwersja2000");
}

bool OperacjaNaZaznaczonych(IOknoDrzewaKosztorysow& okno) {
    switch (okno.Tryb()) {
        case kTrybWykop: return Otworz(okno, "TKosztWykopUsun", "Wykopiuj");
        case kTrybArchiwum: return Otworz(okno, "TKosztWykopUsun", okno.ArchiwumPrzenosi() ? "Przenies" : "Archiwizuj");
        case kTrybUsuwanie: return Otworz(okno, "TKosztWykopUsun", "Usun");
        case kTrybEksportATH: return Otworz(okno, "TKosztWykopUsun", "EksportATH");
        case kTrybEksportExcel: return Otworz(okno, "TKosztWykopUsunXlsx", "EksportExcel");
        case kTrybLimit: return Otworz(okno, "TKosztZbiorczy", "LimitZbiorczy");
        case kTrybTabela: return Otworz(okno, "TKosztZbiorczy", okno.DlaWki() ? "TabelaZbiorczaWki" : "TabelaZbiorcza");
        default: return false;
    }
}

void PrzejdzDoArchiwum(IOknoDrzewaKosztorysow& okno) {
    const TKlasaOkna* k = WindowFactory().Klasa("TInstArch");
    if (!k || !k->Utworz) return;
    TLurForm& forma = okno.FormaOkna();
    // A count of 1 is this window itself, so the second child stops the move. Without a host there
    // is nothing to count and the check is skipped.
    if (forma.Host() && forma.Host()->GetChildCount() > 1) {
        OkienkoInfo("Zamknij najpierw inne okna !",
                    "Pozamykaj najpierw wszystkie inne okna\r(otwarte w tle - patrz menu \"Okna\")");
        return;
    }
    if (!OkienkoOkAnuluj("Potwierdź"_cp, "Na pewno zamknąć to okno\ri otworzyć Archiwum Kosztorysów?"_cp)) return;
    // Without a source the archive window belongs to the main window.
    k->Utworz(TZadanieOkna("Kosztorysy"));
    // Closed last: if creating the archive window throws, this window stays open.
    forma.close();
}

}  // namespace lurax
