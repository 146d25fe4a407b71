// The groups a calculation keeps from run to run (see the header).
#include "engine/Wermat2_Przelicz_Grupy.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>

namespace lurax {

void TSumaGrup::Wez(const TWartosciGrupa& w) {
    for (int i = 0; i < 7; ++i) {
        Zwykle[i] = w.WartosciPozZwykle().Kwota(i);
        DoplataR[i] = w.WartosciDoplataR().Kwota(i);
    }
    Godziny = w.IloscRoboczogodzin;
    CRupr = w.WartosciPozCRupr().Ogolem;
}

void TSumaGrup::Suma(const TSumaGrup& a, const TSumaGrup& b) {
    for (int i = 0; i < 7; ++i) {
        Zwykle[i] = a.Zwykle[i] + b.Zwykle[i];
        DoplataR[i] = a.DoplataR[i] + b.DoplataR[i];
    }
    Godziny = a.Godziny + b.Godziny;
    CRupr = a.CRupr + b.CRupr;
}

void TGrupyPrzeliczenia::Oznacz(TGrupa& g) {
    if (g.fZnakPrzeliczenia == fZnak) return;
    g.fZnakPrzeliczenia = fZnak;
    g.fNrOznaczenia = fOznaczone.size();
    fOznaczone.push_back(&g);
}

// The group knows its place in the list: many groups deleted before a run cost one step
// each. The place is left empty rather than closed, so the others keep theirs.
void TGrupyPrzeliczenia::Odznacz(const TGrupa& g) {
    if (g.fZnakPrzeliczenia != fZnak) return;
    if (g.fNrOznaczenia < fOznaczone.size() && fOznaczone[g.fNrOznaczenia] == &g) {
        fOznaczone[g.fNrOznaczenia] = nullptr;
        ++fPustych;
    }
}

std::vector<TGrupa*> TGrupyPrzeliczenia::Wez() {
    std::vector<TGrupa*> wynik;
    wynik.swap(fOznaczone);
    if (fPustych) wynik.erase(std::remove(wynik.begin(), wynik.end(), nullptr), wynik.end());
    fPustych = 0;
    // A new number unmarks every group at once, including those that leave the estimate
    // before the next run.
    ++fZnak;
    fOstatnioOznaczonych = wynik.size();
    fRusztowania.clear();
    return wynik;
}

void TGrupyPrzeliczenia::OznaczRusztowania() {
    for (TGrupa* g : fRusztowania)
        if (g->ZRusztowaniem()) Oznacz(*g);
    fRusztowania.clear();
}

void TGrupyPrzeliczenia::Buduj(TGrupyRO& glowne, std::uint64_t pokolenie) {
    const auto n = static_cast<std::size_t>(glowne.GetCount());
    fLiscie = 1;
    while (fLiscie < n) fLiscie *= 2;
    fDrzewo.assign(2 * fLiscie, TSumaGrup{});
    for (std::size_t i = 0; i < n; ++i) {
        TGrupa& g = *glowne.Grupa(static_cast<int>(i) + 1);
        g.fNrGlownej = i + 1;
        fDrzewo[fLiscie + i].Wez(g.Wartosci());
    }
    for (std::size_t i = fLiscie - 1; i >= 1; --i) fDrzewo[i].Suma(fDrzewo[2 * i], fDrzewo[2 * i + 1]);
    fPokolenie = pokolenie;
}

bool TGrupyPrzeliczenia::Popraw(TGrupyRO& glowne, const std::vector<TGrupa*>& zmienione) {
    for (TGrupa* g : zmienione) {
        const std::size_t nr = g->fNrGlownej;
        if (nr == 0 || nr > fLiscie || nr > static_cast<std::size_t>(glowne.GetCount()) ||
            glowne.Grupa(static_cast<int>(nr)) != g)
            return false;
    }
    for (TGrupa* g : zmienione) {
        std::size_t i = fLiscie + g->fNrGlownej - 1;
        fDrzewo[i].Wez(g->Wartosci());
        for (i /= 2; i >= 1; i /= 2) fDrzewo[i].Suma(fDrzewo[2 * i], fDrzewo[2 * i + 1]);
    }
    return true;
}

void TGrupyPrzeliczenia::DodajDo(TWartosciKosztorys& w) const {
    if (fDrzewo.size() < 2) return;
    const TSumaGrup& s = fDrzewo[1];
    for (int i = 0; i < 7; ++i) {
        w.WartosciPozZwykle().Kwota(i) += s.Zwykle[i];
        w.WartosciDoplataR().Kwota(i) += s.DoplataR[i];
    }
    w.IloscRoboczogodzin += s.Godziny;
    w.WartosciPozCRupr().Ogolem += s.CRupr;
}

}  // namespace lurax
