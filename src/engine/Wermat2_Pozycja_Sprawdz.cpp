// Validation of groups and items: empty groups and items, missing symbols and names,
// units, zero quantities, contents by calculation form and overflowing amounts.
#include "engine/Wermat2_Pozycja.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace lurax {
namespace {

// Walks from a group through its own items to their sub-items, resource uses and measurement
// lines, and adds what it finds to one list of errors without changing the estimate. Each entry
// carries a code, the object concerned and a place made of group, item and resource. The form in
// which an item was calculated decides which contents are checked. With `przedmiar` set, checks of
// prices and amounts are left out at every level, while those of texts, units and quantities stay.
TMiejsceBledu MiejscePozycji(const TPozycja& p) { return {p.Grupa().getSymbolPelny(), p.getNumerPelny(), ""}; }

std::string NaKodWewnPrzekroczenia(int nazwa, Extended kwota) { return TekstPrzekroczenia(NazwaKwoty(nazwa), kwota); }

// Each number in `pola` picks the overflow flag, the amount and its name alike, so the three must
// keep the same numbering.
void PrzekroczeniaWartosci(TBledy& b, std::uint8_t kod, TWermatObj* obj, const TMiejsceBledu& m, const TWartosci& w,
                           std::initializer_list<int> pola) {
    for (int i : pola)
        if (w.Przekroczenia[i]) b.Dodaj(kod, obj, m, NaKodWewnPrzekroczenia(i, w.Kwota(i)));
}

std::string TekstPozycjiPustej(std::uint8_t typ) {
    switch (typ) {
        case kTypNorma: return std::string(komunikaty::kBrakNormy);
        case kTypRobocizna: return std::string(komunikaty::kBrakRobotnika);
        default: return KomunikatWewn(kBladPozycjaPusta, typ);
    }
}

// An unknown unit is told once (the norm unit only when the item's own is known); two
// known units must convert. True when both are known.
bool SprawdzJednostki(TBledy& b, TPozycja* p, const TMiejsceBledu& m, const std::string& jmNor, const std::string& jm) {
    const bool norNieznana = JednostkaNieznana(jmNor), jmNieznana = JednostkaNieznana(jm);
    const std::string bladJm = KomunikatWewn(kBladJednostki);
    if (norNieznana && !jmNieznana) b.Dodaj(kBladJednostki, p, m, bladJm + ": " + jmNor);
    if (jmNieznana) b.Dodaj(kBladJednostki, p, m, bladJm + ": " + jm);
    if (norNieznana || jmNieznana) return false;
    if (!JednostkaPasuje(jmNor, jm))
        b.Dodaj(kBladJednostki, p, m,
                bladJm + ": " + jmNor + " (" + NazwaJednostki(jmNor) + ") -> " + jm + " (" + NazwaJednostki(jm) + ")");
    // Two known units that do not convert still give true, so the caller goes on to check for a
    // zero quantity.
    return true;
}

}  // namespace

// A failing line counts 0 towards the quantity, so the user has to be told which one it is.
void TPozycja::SprawdzSkladniki(TBledy& b, const TMiejsceBledu& m) {
    // The number told is the line's place in the list, not the number stored in it. One line can
    // be reported twice, for its formula and for its value.
    for (int i = 1; i <= fSkladniki.GetCount(); ++i) {
        TSkladnik* s = fSkladniki.GetItem(i);
        const Extended x = s->getWartosc();
        const std::string nr = std::to_string(i);
        if (s->Blad()) b.Dodaj(kBladWzoruObmiaru, s, m, KomunikatWewn(kBladWzoruObmiaru) + " " + nr);
        if (s->Przekroczenie())
            b.Dodaj(kBladWartosciObmiaru, s, m,
                    KomunikatWewn(kBladWartosciObmiaru) + " " + nr + " (" + NumStr(3, x) + ")");
    }
}

void TPozycja::Sprawdz(TBledy& b, bool przedmiar) {
    const TMiejsceBledu m = MiejscePozycji(*this);
    // An empty item gets this one message; its missing name, unit and quantity would only repeat
    // it.
    if (JestPusta()) {
        b.Dodaj(kBladPozycjaPusta, this, m, TekstPozycjiPustej(fTyp));
        return;
    }
    if (fSymbol.empty()) b.Dodaj(kBladSymbolPozycji, this, m, komunikaty::kBrakSymboluPozycji);
    if (fNazwa.empty()) b.Dodaj(kBladNazwaPozycji, this, m, komunikaty::kBrakNazwyPozycji);
    const bool jednostkiZnane = SprawdzJednostki(b, this, m, fSJMnor, fSJM);
    SprawdzSkladniki(b, m);
    // Before the first calculation the quantity itself stands for the full quantity.
    const Extended cala = fPoliczona ? IloscCala : PrzeliczIlosc(fSJM, getSJMjedn(), fIlosc);
    // An unknown unit has been reported already, and a quantity converted through it says nothing
    // about being zero.
    if (jednostkiZnane && Rowne(cala, 0)) b.Dodaj(kBladIlosciZero, this, m, KomunikatWewn(kBladIlosciZero));
    // Forms 0 and 1 have contents to go through, 3 and 4 are themselves the error, and 5 lacks
    // only a price. Other values add nothing here.
    switch (PoliczonaJako) {
        case 0:
            // Sub-items run the whole check themselves and report under their own numbers, to any
            // depth.
            for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->Sprawdz(b, przedmiar);
            break;
        case 1:
            // Coefficients multiply quantities, so they are checked for a `przedmiar` too;
            // auxiliary materials and the fListaKz entries matter only with prices.
            for (int k = 1; k <= 3; ++k)
                if (fWspRMS.Przekroczenie(k))
                    b.Dodaj(kBladWartosciPozycji, &fWspRMS, m, NaKodWewnPrzekroczenia(12, fWspRMS.getWsp(k)));
            SprawdzSrodki(b, przedmiar);
            if (!przedmiar) {
                if (fMaterPom.Przekroczenie)
                    b.Dodaj(kBladWartosciPozycji, &fMaterPom, m, NaKodWewnPrzekroczenia(13, fMaterPom.Wartosc));
                for (int i = 1; i <= fListaKz.GetCount(); ++i) {
                    TPozycjaKz* kz = fListaKz.GetItem(i);
                    if (kz->Przekroczenie)
                        b.Dodaj(kBladWartosciPozycji, kz, m, NaKodWewnPrzekroczenia(14, kz->Wartosc));
                }
            }
            break;
        case 3: b.Dodaj(kBladBezTresci, this, m, KomunikatWewn(kBladBezTresci)); break;
        case 4: b.Dodaj(kBladNormaBezTresci, this, m, KomunikatWewn(kBladNormaBezTresci)); break;
        case 5:
            // The entry points to the price object and not to the item, as the price is what is
            // missing.
            if (!przedmiar) b.Dodaj(kBladBrakCenyRobot, &getCena(), m, komunikaty::kBrakCenyRobot);
            break;
        default: break;
    }
    // Stands before the return below because a quantity can overflow without any prices.
    if (fIloscPrzekroczona) b.Dodaj(kBladWartosciPozycji, this, m, NaKodWewnPrzekroczenia(9, IloscJedn));
    if (przedmiar) return;
    const bool tradycyjny = Kosztorys().JestTradycyjny();
    // The two ways of calculating fill different fields, so only those of the estimate's own way
    // are read.
    if (tradycyjny) {
        PrzekroczeniaWartosci(b, kBladWartosciPozycji, this, m, WartosciJedn(), {0, 1, 2, 3});
        PrzekroczeniaWartosci(b, kBladWartosciPozycji, this, m, WartosciPoz(), {0, 1, 2, 3});
    } else {
        PrzekroczeniaWartosci(b, kBladWartosciPozycji, this, m, WartosciJedn(), {4, 5, 6});
        // For the whole item only field 6 is read: an overflow in field 4 or 5 is told from the
        // unit values alone.
        PrzekroczeniaWartosci(b, kBladWartosciPozycji, this, m, WartosciPoz(), {6});
    }
}

void TPozycja::SprawdzSrodki(TBledy& b, bool przedmiar) {
    for (int i = 1; i <= fSrodki.GetCount(); ++i) {
        TPozSrodek* u = fSrodki.GetItem(i);
        TSrodek* s = u->Srodek();
        // A use without a resource has no symbol, name or unit to check and is passed over.
        if (!s) continue;
        // The place is named only for a use with something to tell: naming every use took
        // most of the check of a large estimate, where nearly all uses are sound.
        std::optional<TMiejsceBledu> miejsce;
        // Builds the place at the first finding and keeps it for later ones of the same use.
        // `miejsce` is declared inside the loop, so the next use starts without one and cannot
        // inherit a wrong symbol.
        auto dodaj = [&](std::uint8_t kod, TWermatObj* obiekt, std::string_view tekst) {
            if (!miejsce) miejsce.emplace(TMiejsceBledu{fGrupa.getSymbolPelny(), getNumerPelny(), s->Symbol()});
            b.Dodaj(kod, obiekt, *miejsce, tekst);
        };
        if (s->Symbol().empty()) dodaj(kBladSymbolSrodka, u, KomunikatWewn(kBladSymbolSrodka));
        if (s->Nazwa().empty()) dodaj(kBladNazwaSrodka, u, KomunikatWewn(kBladNazwaSrodka));
        if (JednostkaNieznana(s->SJM())) dodaj(kBladJednostkaSrodka, u, KomunikatWewn(kBladJednostkaSrodka));
        if (BrakWZbiorze(s->Nazwa())) dodaj(kBladSrodekSpozaZbioru, u, KomunikatWewn(kBladSrodekSpozaZbioru));
        const TWartosciSrodek& w = u->Wartosci();
        // A zero amount in the norm and a negative calculated amount share one code, so a use with
        // both is told once.
        if (Rowne(u->getIloscNor(), 0) || w.IloscUjemna) dodaj(kBladIlosciSrodka, u, KomunikatWewn(kBladIlosciSrodka));
        if (w.PrzekroczenieIlosci) dodaj(kBladWartosciSrodka, u, NaKodWewnPrzekroczenia(9, w.IloscWsp));
        // What follows needs prices; the quantity overflow above is told either way.
        if (przedmiar) continue;
        if (w.BrakCeny) dodaj(kBladCenySrodka, u, KomunikatWewn(kBladCenySrodka) + " " + s->Nazwa());
        if (w.PrzekroczenieCeny) dodaj(kBladWartosciSrodka, u, NaKodWewnPrzekroczenia(10, w.Cena));
        if (w.PrzekroczenieWartosci) dodaj(kBladWartosciSrodka, u, NaKodWewnPrzekroczenia(11, w.Wartosc));
    }
}

// Subgroups are only counted here, not checked: a group without items of its own is not empty
// while it has a subgroup.
void TGrupa::Sprawdz(TBledy& b, bool przedmiar) {
    const TMiejsceBledu m{getSymbolPelny(), "", ""};
    if (fPozycje->GetCount() == 0 && getPodGrupy(0).GetCount() == 0)
        b.Dodaj(kBladGrupaPusta, this, m, komunikaty::kGrupaPusta);
    if (fSymbol.empty()) b.Dodaj(kBladSymbolGrupy, this, m, komunikaty::kBrakSymboluGrupy);
    if (fNazwa.empty()) b.Dodaj(kBladNazwaGrupy, this, m, komunikaty::kBrakNazwyGrupy);
    // Items come before the group's own amounts, so the cause of an overflow is listed ahead of
    // the total it spoils.
    for (int i = 1; i <= fPozycje->GetCount(); ++i) fPozycje->GetItem(i)->Sprawdz(b, przedmiar);
    if (przedmiar) return;
    // Unlike for an item, all seven fields are read whichever way the estimate is calculated. The
    // second set is read without fields 1 to 3.
    PrzekroczeniaWartosci(b, kBladWartosciGrupy, this, m, fWartosci->WartosciPozRazem(), {0, 1, 2, 3, 4, 5, 6});
    PrzekroczeniaWartosci(b, kBladWartosciGrupy, this, m, fWartosci->WartosciDoplataR(), {0, 4, 5, 6});
}

}  // namespace lurax
