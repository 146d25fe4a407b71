// Small stand-ins for groups and items, enough to drive the estimate's change protocol,
// caches and validation from below.
#pragma once

#include "engine/Wermat2.h"

#include <memory>
#include <string>

namespace lurax::testing {

class FakeGrupa;

class FakePozycje : public TPozycjeX {
public:
    FakePozycje() : TPozycjeX("#POZYCJE#", true) {}
};

// An item: its change entry clears its own state and passes the notice to its parent (a
// parent item or the group).
class FakePozycja : public TPozycjaBaza, public IWermatZmiany {
public:
    FakePozycja(FakeGrupa& grupa, IWermatZmiany& nadrzedny) : fGrupa(grupa), fNadrzedny(nadrzedny) {}
    TGrupaBaza* GrupaBaza() const override;
    void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) override {
        if (rodzaj != kZmianaTekstow) Policzona = false;
        fNadrzedny.Changed(obiekt, rodzaj, maska);
    }
    bool Policzona = true;
    int Problem = 0;  // a code to report on validation, 0 for none

private:
    FakeGrupa& fGrupa;
    IWermatZmiany& fNadrzedny;
};

class FakeGrupa : public TGrupaBaza, public IWermatZmiany {
public:
    FakeGrupa(TWermat2& k, FakeGrupa* nadrzedna = nullptr) : fK(k), fNadrzedna(nadrzedna) {}

    TWermat2& KosztorysBaza() const override { return fK; }
    TGrupaBaza* NadrzednaBaza() const override { return fNadrzedna; }
    TJednOdnies& JednOdniesGrupy() override { return fK.JednOdnies(); }
    TPozycjeX& ListaPozycji() override { return fPozycje; }
    void KasujPoliczone(bool zeSkladnikami) override {
        ++Kasowania;
        KasowaniaZeSkladnikami += zeSkladnikami;
    }
    void KasujPodGrupy() override { ++KasowaniaPodgrup; }
    void UsunCeny(bool glowna) override { UsunieteCeny += glowna ? 10 : 1; }
    void Sprawdz(TBledy& bledy, bool) override {
        ++Sprawdzenia;
        TMiejsceBledu m{Symbol, "", ""};
        if (fPozycje.GetCount() == 0) bledy.Dodaj(kBladGrupaPusta, this, m, komunikaty::kGrupaPusta);
        for (int i = 1; i <= fPozycje.GetCount(); ++i) {
            auto* p = static_cast<FakePozycja*>(fPozycje.GetItem(i));
            m.Pozycja = std::to_string(i);
            if (p->Problem) bledy.Dodaj(static_cast<std::uint8_t>(p->Problem), p, m, "problem");
        }
    }
    // Kinds 4 and 5 travel on as values, as a group's entry does.
    void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t) override {
        fK.Changed(obiekt, rodzaj == kZmianaTypu || rodzaj == kZmianaZaokraglen ? kZmianaWartosci : rodzaj,
                   kMaskaEl1do8);
    }

    FakePozycja& DodajPozycje() {
        auto* p = new FakePozycja(*this, *this);
        fPozycje.Add(p);
        return *p;
    }

    std::string Symbol = "I";
    int Kasowania = 0, KasowaniaZeSkladnikami = 0, KasowaniaPodgrup = 0, UsunieteCeny = 0, Sprawdzenia = 0;

private:
    TWermat2& fK;
    FakeGrupa* fNadrzedna;
    FakePozycje fPozycje;
};

inline TGrupaBaza* FakePozycja::GrupaBaza() const { return &fGrupa; }

inline FakeGrupa& DodajGrupe(TWermat2& k, FakeGrupa* nadrzedna = nullptr) {
    auto* g = new FakeGrupa(k, nadrzedna);
    k.Grupy().Add(g);
    return *g;
}

}  // namespace lurax::testing
