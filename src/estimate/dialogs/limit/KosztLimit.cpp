/*
 * Lends the estimate's limit print options to a window and turns the limit list into what a grid
 * shows. The constructor remembers six settings, Buduj writes the user's choices over them and
 * builds the list from the estimate, and Przywroc puts the remembered ones back, so closing the
 * window has to end with it. The static methods keep no state: they map columns, row kinds and
 * list rows to sort orders, heights and texts.
 */
#include "estimate/dialogs/limit/KosztLimit.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

constexpr int kOpcjaR = 40, kOpcjaM = 41, kOpcjaS = 42, kOpcjaWartosci = 44, kOpcjaGrupy = 45;
constexpr int kParametrDokl = 6;

}  // namespace

TOpcjeLimitu TOpcjeLimitu::Czytaj(const TParamWydruku& p) {
    TOpcjeLimitu o;
    o.R = p.getOpcja(kOpcjaR);
    o.M = p.getOpcja(kOpcjaM);
    o.S = p.getOpcja(kOpcjaS);
    o.Wartosci = p.getOpcja(kOpcjaWartosci);
    o.Grupy = p.getOpcja(kOpcjaGrupy);
    o.Dokl = p.getParametr(kParametrDokl);
    return o;
}

void TOpcjeLimitu::Zapisz(TParamWydruku& p) const {
    p.setOpcja(kOpcjaR, R);
    p.setOpcja(kOpcjaM, M);
    p.setOpcja(kOpcjaS, S);
    p.setOpcja(kOpcjaWartosci, Wartosci);
    p.setOpcja(kOpcjaGrupy, Grupy);
    p.setParametr(kParametrDokl, Dokl);
}

// The handle is declared before the options in the class and is therefore set up first; with the
// two members swapped, the options would be read through a handle not yet there.
TKosztLimitStan::TKosztLimitStan(TUchwytKosztorysu k)
    : fKosztorys(std::move(k)), fZapamietane(TOpcjeLimitu::Czytaj(fKosztorys->ParamWydruku())) {}

bool TKosztLimitStan::Przedmiar() const { return fKosztorys->getTrybPrzedmiar(); }

std::string TKosztLimitStan::Tytul() const {
    if (Przedmiar()) return "Limit";
    return fKosztorys->Zbiorczy ? "Limit Zbiorczy" : "Limit Kosztorysu";
}

TOpcjeLimitu TKosztLimitStan::PoczatkoweWybory() const {
    TOpcjeLimitu o = fZapamietane;
    o.Wartosci = fZapamietane.Wartosci && !Przedmiar();
    // A stored 7 is offered as 3 and a negative number as 0. Only the copy is clamped, so Przywroc
    // still gives the 7 back.
    o.Dokl = std::clamp<std::int32_t>(o.Dokl, 0, 3);
    return o;
}

// Goes by the remembered option, so later choices in the window do not change the answer.
bool TKosztLimitStan::TrybyZablokowane() const { return fKosztorys->Zbiorczy && !fZapamietane.Wartosci; }

void TKosztLimitStan::Buduj(const TOpcjeLimitu& wybory) {
    // The choices must be in the estimate before the build, which is handed nothing but the
    // estimate.
    wybory.Zapisz(fKosztorys->ParamWydruku());
    fLimit.Buduj(*fKosztorys);
}

// All six come back, the value option of a bill of quantities too: the window wrote it off
// there, and the estimate's own choice must outlive a look at its limit.
void TKosztLimitStan::Przywroc() const { fZapamietane.Zapisz(fKosztorys->ParamWydruku()); }

int TKosztLimitStan::PorzadekKolumny(int kol, bool ilosciowy) {
    // In quantity mode column 4 or 5 first becomes 0 and so sorts by symbol. The unit column has
    // no order and gives -1.
    switch (KolumnaSortu(kol, ilosciowy)) {
        case kKolSymbol: return TWermatLimit::kPoSymbolu;
        case kKolNazwa: return TWermatLimit::kPoNazwie;
        case kKolIlosc: return TWermatLimit::kPoIlosci;
        case kKolCena: return TWermatLimit::kPoCenie;
        case kKolWartosc: return TWermatLimit::kPoWartosci;
        default: return -1;
    }
}

int TKosztLimitStan::KolumnaSortu(int kol, bool ilosciowy) {
    if (ilosciowy && (kol == kKolCena || kol == kKolWartosc)) return kKolSymbol;
    return kol;
}

int TKosztLimitStan::NastepnaKolumna(int kol, bool ilosciowy) {
    switch (kol) {
        case kKolSymbol: return kKolNazwa;
        case kKolNazwa: return kKolIlosc;
        case kKolIlosc: return ilosciowy ? kKolSymbol : kKolCena;
        case kKolCena: return kKolWartosc;
        default: return kKolSymbol;
    }
}

// In quantity mode the sum rows get height 0 instead of being left out, so grid rows and list rows
// keep the same numbering.
int TKosztLimitStan::WysokoscWiersza(std::uint8_t rodzaj, bool ilosciowy) {
    switch (rodzaj) {
        case TLimitWiersz::kNaglowekTypu: return 25;
        case TLimitWiersz::kNaglowekGrupy: return 16;
        case TLimitWiersz::kSumaGrupy: return ilosciowy ? 0 : 16;
        case TLimitWiersz::kSumaTypu: return ilosciowy ? 0 : 19;
        default: return 19;
    }
}

std::string TKosztLimitStan::Tekst(const TLimitWiersz& w, int kol, int dokl) {
    switch (w.RodzajWiersza) {
        case TLimitWiersz::kSrodek:
            switch (kol) {
                case kKolSymbol: return w.Symbol;
                case kKolNazwa: return w.Nazwa;
                case kKolJm: return w.Jednostka;
                // The decimals are limited here as well, since callers may pass the raw stored
                // number: 5 prints three.
                case kKolIlosc: return FixStr(std::clamp(dokl, 0, 3), w.Ilosc);
                case kKolCena: return FixStr2(w.Cena);
                case kKolWartosc: return NumStr2(w.Wartosc);
                default: return {};
            }
        case TLimitWiersz::kSumaGrupy: return kol == kKolWartosc ? NumStr2(w.Wartosc) : std::string();
        case TLimitWiersz::kSumaTypu:
            if (kol == kKolNazwa) return " R A Z E M :";
            return kol == kKolWartosc ? NumStr2(w.Wartosc) : std::string();
        case TLimitWiersz::kNaglowekGrupy: return " GRUPA:  " + w.Symbol + " - " + w.Nazwa;
        case TLimitWiersz::kNaglowekTypu: return TytulTypu(w.Typ);
        default: return {};
    }
}

std::string TKosztLimitStan::TytulTypu(std::uint8_t typ) {
    switch (typ) {
        case kTypRobocizna: return "R O B O C I Z N A";
        case kTypMaterial: return "M A T E R I A Ł Y"_cp;
        case kTypSprzet: return "S P R Z Ę T"_cp;
        default: return {};
    }
}

// The list counts from 1 and the grid from 0, so a hit at 7 gives row 6. The typed text is first
// put into the internal code in which the names are stored.
int TKosztLimitStan::Szukaj(const std::string& tekst, int biezacy) const {
    const int i = fLimit.Szukaj(NaKodWewn2(tekst));
    if (i < 1) return -1;
    return Wybieralny(fLimit.GetWiersz(i)) ? i - 1 : biezacy;
}

}  // namespace lurax
