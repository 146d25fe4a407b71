// The change protocol of the estimate and its lazy validation.
#include "engine/Wermat2.h"

#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Wartosci.h"

#include <utility>

namespace lurax {

TWermatUpdate::~TWermatUpdate() {
    try {
        fK.EndUpdate();
    } catch (...) {
        // EndUpdate keeps OnChange's exceptions to itself; nothing else may leave here.
    }
}

void TWermat2::BeginUpdate() {
    if (fPoziomUpdate == 0) {
        fZmianaWUpdate = false;
        fRodzajeWUpdate = 0;
        fMaskaWUpdate = 0;
    }
    ++fPoziomUpdate;
}

bool TWermat2::EndUpdate() {
    if (fPoziomUpdate > 0) --fPoziomUpdate;
    if (fPoziomUpdate != 0 || !fZmianaWUpdate) return false;
    // Cleared here so that an unbalanced EndUpdate later cannot report the batch twice.
    fZmianaWUpdate = false;
    fHistZmian->Stempluj();
    if (OnChange) {
        try {
            OnChange(*this);
        } catch (...) {
            if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
        }
    }
    return true;
}

void TWermat2::EndUpdateBezZmian() {
    fZmianaWUpdate = false;
    EndUpdate();
}

void TWermat2::Changed(TWermatObj* /*obiekt*/, int rodzaj, std::uint32_t maska) {
    if (!std::exchange(fZmianaZGrupy, false) || rodzaj == kZmianaGrup) ++fZmianyPozaGrupamiKopii;
    if (rodzaj != kZmianaTekstow) {
        fPoliczony = false;
        ++fZmianyWszystkie;
    }
    if (rodzaj == kZmianaNormy && fTrybPrzedmiar) {
        fPoziomyCenT->setStan(TPoziomyCen::kUstalone, false);
        fPoziomyCenI->setStan(TPoziomyCen::kUstalone, false);
    }
    if (rodzaj == kZmianaTypu || rodzaj == kZmianaZaokraglen) {
        for (int i = 1; i <= fGrupy->GetCount(); ++i) fGrupy->GrupaBaza(i)->KasujPoliczone(rodzaj == kZmianaZaokraglen);
        fPoliczony = false;
    }
    if (rodzaj == kZmianaGrup || rodzaj == kZmianaPozycji) fPozycje.reset();
    if (rodzaj == kZmianaGrup) {
        fGrupyGlowne.reset();
        fGrupy->KasujPozycje();
        fGrupy->KasujPodgrupyWszystkich();
    }
    fParamWydruku->ZmienioneWyd |= static_cast<std::uint16_t>(maska);
    KasujBledy();
    fZmieniony = true;
    if (fPoziomUpdate == 0 && !fZmianaWUpdate) {
        // A lone change outside any bracket is a batch of its own.
        fRodzajeWUpdate = 0;
        fMaskaWUpdate = 0;
    }
    fZmianaWUpdate = true;
    if (rodzaj >= 0 && rodzaj <= kZmianaTekstow) fRodzajeWUpdate |= static_cast<std::uint8_t>(1u << rodzaj);
    fMaskaWUpdate |= maska;
    if (fPoziomUpdate == 0) EndUpdate();
}

void TWermat2::ZmianyCzesci(const TZmianyCzesci& z) {
    fLiczniki.Struktura += z.Struktura;
    fLiczniki.Ciche += z.Ciche;
    fZmianyWGrupach += z.WGrupach;
    for (std::uint64_t i = 0; i < z.KwotyGrup; ++i) ZmianaKwotGrup();
    // Each kind once through Changed (the rest of what it does is the same at every
    // notice), the counts it moves by the others added; a group tells each as its own.
    for (std::size_t r = 0; r < z.Rodzaje.size(); ++r) {
        const std::uint64_t n = z.Rodzaje[r];
        if (n == 0) continue;
        const int rodzaj = r <= kZmianaTekstow ? static_cast<int>(r) : -1;
        fZmianaZGrupy = true;
        Changed(nullptr, rodzaj, kMaskaEl1do8);
        if (rodzaj == kZmianaGrup) fZmianyPozaGrupamiKopii += n - 1;
        if (rodzaj != kZmianaTekstow) fZmianyWszystkie += n - 1;
    }
}

void TWermat2::KasujBledy() { fBledy.reset(); }

std::uint8_t TWermat2::getPoziomBledow() {
    if (!fBledy) Sprawdz();
    return fBledy->Poziom();
}

const TBledy& TWermat2::getBledy() {
    if (!fBledy) Sprawdz();
    return *fBledy;
}

// Overflowing totals of the estimate: each overflow flag of all values (R, M, Kz, S, Ko, Z,
// total); the net only when there is a surcharge, the gross only when there is VAT.
void TWermat2::SprawdzWartosciKosztorysu(TBledy& bledy) {
    const TMiejsceBledu brakMiejsca;
    const TWartosciKosztorys& w = Wartosci();
    const TWartosci& wszystkie = w.WartosciWszystkie();
    for (int i = 0; i <= 6; ++i)
        if (wszystkie.Przekroczenia[i])
            bledy.Dodaj(kBladWartosciKoszt, this, brakMiejsca, TekstPrzekroczenia(NazwaKwoty(i), wszystkie.Kwota(i)));
    if (w.PrzekroczenieNetto && Rozne(w.WartoscDoplaty, 0))
        bledy.Dodaj(kBladWartosciKoszt, this, brakMiejsca, TekstPrzekroczenia(NazwaKwoty(7), w.WartoscKosztNetto));
    if (w.PrzekroczenieBrutto && Rozne(getPoziomyCen().getStawka(TPoziomyCen::kStawkaVAT), 0))
        bledy.Dodaj(kBladWartosciKoszt, this, brakMiejsca, TekstPrzekroczenia(NazwaKwoty(8), w.WartoscKosztBrutto));
}

void TWermat2::Sprawdz() {
    auto bledy = std::make_unique<TBledy>();
    const TMiejsceBledu brakMiejsca;
    TPoziomyCen& poziomy = getPoziomyCen();
    if (!fTrybPrzedmiar && Rozne(poziomy.getStawka(TPoziomyCen::kStawkaDopl), 0) && poziomy.getOdCzegoDopl(3) == 0)
        bledy->Dodaj(kBladDoplaty, &poziomy, brakMiejsca, KomunikatWewn(kBladDoplaty));
    if (BrakGrup()) {
        bledy->Dodaj(kBladPusty, this, brakMiejsca, komunikaty::kKosztorysPusty);
    } else if (BrakPozycji()) {
        bledy->Dodaj(kBladPusty, this, brakMiejsca, komunikaty::kBrakPozycji);
    } else if (!SprawdzGrupyWCzesciach(*this, *bledy, fTrybPrzedmiar)) {
        for (int i = 1; i <= fGrupy->GetCount(); ++i) {
            SprawdzPrzerwanie();
            fGrupy->GrupaBaza(i)->Sprawdz(*bledy, fTrybPrzedmiar);
        }
    }
    if (!fTrybPrzedmiar) SprawdzWartosciKosztorysu(*bledy);
    fBledy = std::move(bledy);
}

}  // namespace lurax

namespace lurax {

// 64-bit arithmetic: done x 100 overflows 32 bits from about 21 MB on. A read reports its
// progress at each group and block, where a build no longer wanted may stop.
void TWermat2::Postep(std::int64_t zrobione, std::int64_t razem) {
    SprawdzPrzerwanie();
    if (!OnProgress) return;
    OnProgress(*this, razem == 0 ? 0 : static_cast<int>(zrobione * 100 / razem));
}

}  // namespace lurax
