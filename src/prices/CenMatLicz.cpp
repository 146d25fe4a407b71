// The multiplication of material prices between two materials levels.
#include "prices/CenMatLicz.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbMater.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <cmath>

namespace lurax {

// Entries whose prefix does not begin `inde` are dropped first, which needs records in index
// order. After "12" with 1.1 and "123" with 1.2, the record "124" without a coefficient drops
// "123" and gets 1.1.
float TStosWspolczynnikow::Aktualizuj(const std::string& inde, float w) {
    while (n_ > 0 && inde.compare(0, wpisy_[n_ - 1].Prefiks.size(), wpisy_[n_ - 1].Prefiks) != 0) --n_;
    // A coefficient of 0 means none: the stack stays as it is and the record inherits.
    if (std::fabs(static_cast<Extended>(w)) >= 0.000001L) {
        // Prefixes end at five characters, so a 7-digit material is stored under its assortment's
        // prefix and replaces that entry.
        const std::string p = inde.substr(0, 5);
        while (n_ > 0 && wpisy_[n_ - 1].Prefiks.size() >= p.size()) --n_;
        // A fourth level has no place of its own: it takes the deepest one's.
        if (n_ == 3) wpisy_[2] = {p, w};
        else wpisy_[n_++] = {p, w};
    }
    return n_ > 0 ? wpisy_[n_ - 1].W : 1.0f;
}

// Looks at the field definitions, loading them when needed, so the table need not be open; letter
// case in the names is ignored.
void SprawdzPoleWsp(TZbMater& mater, const std::string& kwartal) {
    if (!mater.DefinicjeWczytane() && mater.FieldDefs.empty()) mater.WczytajDefinicje();
    for (const TDefinicjaPola& d : mater.FieldDefs)
        if (AnsiSameText(d.Nazwa, "WSP_" + kwartal)) return;
    throw ESafeException("Brak w zbiorze pola WSP_" + kwartal + " !");
}

namespace {
// A missing column and a null value both give 0, which the stack reads as no coefficient.
float Wspolczynnik(TZbMater& mater, const std::string& pole) {
    TField* f = mater.FindField(pole);
    return f && !f->IsNull() ? static_cast<float>(f->AsFloat()) : 0.0f;
}
}  // namespace

int PomnozCeny(TZbMater& mater, TZbCenMS& zrodlo, TZbCenMS& cel, const TMnozenieCen& m) {
    SprawdzPoleWsp(mater, m.Kwartal);
    const std::string pole = "WSP_" + m.Kwartal;
    if (m.WgWsp && !mater.FindField(pole)) mater.DodajWspolczynnik();
    const std::string od = TrimRight(m.Od), do_ = TrimRight(m.Do);
    if (mater.Tryb() != TZbMater::kIndeks) mater.UstawIndeks(TZbMater::kIndeks);
    if (!mater.Active()) mater.Open();
    TStosWspolczynnikow stos;
    // The coefficients of the branch and its groups come before the range's first material.
    mater.FindKey({m.WgWsp ? od.substr(0, 2) : od});
    int licznik = 0;
    float czynnik = m.WgWsp ? 1.0f : m.Wsp;
    for (; !mater.Eof(); mater.Next()) {
        const std::string inde = Trim(mater.FieldByName("INDE").AsString());
        // Compares only as many characters as the limit has: "123" still takes in "1239999" and
        // stops at "124". An empty limit runs to the end of the catalogue.
        if (inde.substr(0, do_.size()) > do_) break;
        // Must come before the skip below, because headings and records ahead of the range also
        // set the coefficients that its materials inherit.
        if (m.WgWsp) czynnik = stos.Aktualizuj(inde, Wspolczynnik(mater, pole));
        if (!mater.JestMaterialem() || inde.substr(0, od.size()) < od) continue;
        if (m.Postep) m.Postep(inde);
        const Extended p = zrodlo.Cena(inde);
        // Without a source price the target is left untouched and the material is not counted.
        if (std::fabs(p) < 0.000001L) continue;
        cel.UstawCene(inde, p * static_cast<Extended>(czynnik));
        ++licznik;
    }
    return licznik;
}

}  // namespace lurax
