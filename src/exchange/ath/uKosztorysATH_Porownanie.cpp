// What the file states against the estimate the import rebuilt: every item, group and the
// estimate whose figures differ by more than a grosz are named, and whether another
// program's rounding could explain it.
#include "exchange/ath/uKosztorysATH_Czytnik.h"
#include "exchange/ath/uKosztorysATH_Import.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

#include <cmath>
#include <exception>

namespace lurax {
namespace {

// More than a grosz apart.
bool RozneOGrosz(Extended a, Extended b) { return std::fabs(a - b) > 0.01L + 1e-7L; }

Extended DoGrosza(Extended x) {
    ZaokraglijDo(x, 0.01L);
    return x;
}

// How far another program's rounding can move figures from those calculated without it, at
// its coarsest (whole złoty): half a złoty for each use's value and for each of the seven
// unit amounts; in the item's value that times the quantity, half a złoty for each final
// amount and the quantity's last decimal; in a group the same for its items and subgroups
// and half a złoty for each of its own amounts.
constexpr Extended kPolZlotego = 0.5L;

Extended ZaokraglenieJedn(const TPozycja& p) { return kPolZlotego * (p.Srodki().GetCount() + 7); }

Extended ZaokraglenieWartosci(const TPozycja& p) {
    return ZaokraglenieJedn(p) * std::fabs(p.IloscJedn) + kPolZlotego * 7 +
           std::fabs(p.WartosciJedn().Ogolem) * 0.0005L;
}

Extended ZaokraglenieGrupy(TGrupa& g) {
    Extended s = kPolZlotego * 7;
    TPozycje& lista = g.Pozycje();
    for (int i = 1; i <= lista.GetCount(); ++i) s += ZaokraglenieWartosci(*lista.GetItem(i));
    TGrupyRO& pod = g.getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) s += ZaokraglenieGrupy(*pod.Grupa(i));
    return s;
}

// The gross: the groups' and the net's own amounts, then VAT on them.
Extended ZaokraglenieKosztorysu(TWermat2& k) {
    Extended s = kPolZlotego * 7;
    TGrupyRO& glowne = k.getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) s += ZaokraglenieGrupy(*glowne.Grupa(i));
    return s * (1 + std::fabs(k.getPoziomyCen().getStawka(TPoziomyCen::kStawkaVAT))) + kPolZlotego * 2;
}

}  // namespace

void TPlikATH::TImport::Roznica(std::string& komunikat, std::string_view co, Extended obliczona, Extended zPliku,
                                Extended granica) {
    komunikat = FormatujATH("%s %s różni się od podanej w pliku (%s)"_cpv, {co, FixStr2(obliczona), FixStr2(zPliku)});
    if (std::fabs(obliczona - zPliku) <= granica) fZaokraglenia = true;
}

// The unit price (cj) first; the value where the unit price agrees: this program's file
// states it (wpo), another program's only through the unit price and the quantity. A unit
// price of 0 is one a program did not give.
bool TPlikATH::TImport::PorownajPozycje(const TAthPoz& r, TPozycja& p) {
    std::string komunikat;
    const bool norma = r.Rodzaj == TAthPoz::kPozycja && r.MaCeneJedn && Rozne(r.CenaJedn, 0);
    if (norma && RozneOGrosz(p.WartosciJedn().Ogolem, r.CenaJedn)) {
        Roznica(komunikat, "Cena jednostkowa", p.WartosciJedn().Ogolem, r.CenaJedn, ZaokraglenieJedn(p));
    } else if (r.MaWartosc || norma) {
        const Extended wartosc = r.MaWartosc ? r.WartoscPoz : DoGrosza(r.CenaJedn * r.Ilosc);
        if (RozneOGrosz(p.WartosciPoz().Ogolem, wartosc))
            Roznica(komunikat, "Wartość"_cpv, p.WartosciPoz().Ogolem, wartosc, ZaokraglenieWartosci(p));
    }
    if (komunikat.empty()) return false;
    Komunikat(p, komunikat);
    return true;
}

// Every item and group whose figures differ from what the file states is named, and the
// estimate when its gross does; nothing is changed to make them agree.
void TPlikATH::TImport::Porownaj() {
    if (f.BezWartosci) return;
    try {
        k.Przelicz();
    } catch (const std::exception&) {
        return;  // the estimate window reports the calculation's error itself
    }
    bool rozne = false;
    for (std::size_t i = 0; i < f.Pozycje.size(); ++i) rozne = PorownajPozycje(*f.Pozycje[i], *fPozycje[i]) || rozne;
    for (std::size_t i = 0; i < f.Grupy.size(); ++i) {
        const TAthGrupa& r = *f.Grupy[i];
        TGrupa* g = fGrupy[i];
        if (!r.MaWartosc || !g) continue;
        const Extended w = g->Wartosci().WartosciPozRazem().Ogolem;
        if (!RozneOGrosz(w, r.Wartosc)) continue;
        std::string komunikat;
        Roznica(komunikat, "wartość"_cpv, w, r.Wartosc, ZaokraglenieGrupy(*g));
        f.Komunikaty.push_back(FormatujATH("gr:%s - %s"_cpv, {g->getSymbolPelny(), komunikat}));
        rozne = true;
    }
    const TWartosciKosztorys& w = k.Wartosci();
    const Extended brutto = w.WartoscKosztBrutto + (f.BezMatInw ? 0 : w.WartoscMatInw);
    if (Rozne(f.Wartosc, 0) && RozneOGrosz(brutto, f.Wartosc)) {
        std::string komunikat;
        Roznica(komunikat, "Wartość kosztorysu"_cpv, brutto, f.Wartosc, ZaokraglenieKosztorysu(k));
        f.Komunikaty.push_back(komunikat);
        rozne = true;
    }
    // Rounding is named only where it could explain a difference: a price sixteen times the
    // file's has another cause.
    if (rozne && fZaokraglenia && !f.ZTegoProgramu())
        f.Komunikaty.push_back(
            "Plik nie podaje zaokrągleń kosztorysu: przeliczono go bez zaokrągleń, kwoty mogą się różnić od podanych w pliku"_cp);
}

}  // namespace lurax
