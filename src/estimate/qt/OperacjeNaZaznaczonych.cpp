#include "estimate/qt/OperacjeNaZaznaczonych.h"

#include "estimate/qt/uKosztorys.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"

#include <QRadioButton>

namespace lurax {

namespace {

bool Otworz(TKosztorys& okno, const std::string& klasa, const std::string& tryb) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return false;
    TZadanieOkna z(tryb);
    z.Zrodlo = &okno;
    k->Utworz(z);
    return true;
}

}  // namespace

void SzukajKosztorysow(TKosztorys& okno) {
    SetPokazInfo("kosSzukajWyprobuj", false);
    Otworz(okno, "TKosztSzukaj", {});
}

void DokopiujKosztorysy(TKosztorys& okno) { Otworz(okno, "TKosztWykaz", "Dokopiowanie"); }

bool OperacjaNaZaznaczonych(TKosztorys& okno) {
    switch (okno.FTryb) {
    case kTrybWykop: return Otworz(okno, "TKosztWykopUsun", "Wykopiuj");
    case kTrybArchiwum: return Otworz(okno, "TKosztWykopUsun", okno.rbArchPrzenies->isChecked() ? "Przenies" : "Archiwizuj");
    case kTrybUsuwanie: return Otworz(okno, "TKosztWykopUsun", "Usun");
    case kTrybEksportATH: return Otworz(okno, "TKosztWykopUsun", "EksportATH");
    case kTrybEksportExcel: return Otworz(okno, "TKosztWykopUsunXlsx", "EksportExcel");
    default: return false;
    }
}

}  // namespace lurax
