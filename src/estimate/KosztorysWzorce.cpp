/*
 * Builds an estimate out of templates: each one is read from the store into a temporary model, its
 * top groups are copied, and its scaffolding lists follow. Once the last template is in,
 * ReorganizujGrupy goes over all top groups of the target, including any that were there before.
 * Read failures pass through BladOdczytu, while aborts travel on unchanged.
 */
#include "estimate/KosztorysWzorce.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pliki.h"

#include <memory>

namespace lurax {

namespace {

// Does not return, which is why the catch blocks of CzytajWzorzec can end with a call to it and
// still leave no path without a result.
[[noreturn]] void BladOdczytu(const std::string& symbol, const std::string& powod) {
    throw ESafeException("Nie można otworzyć kosztorysu "_cp + symbol + " !\r" + powod);
}

// The template read whole from the store; what failed decides the reason given.
std::unique_ptr<TWermat2> CzytajWzorzec(const std::string& symbol) {
    TPamiecKontenera dane;
    try {
        IMagazynKosztorysow* m = MagazynKosztorysow();
        if (!m) throw EWermatError("Brak połączenia z magazynem kosztorysów"_cp);
        m->Otworz(symbol, true, dane);
    } catch (const EAbort&) {
        // Must be caught ahead of Exception, or a silent abort would turn into the message about
        // an estimate open elsewhere.
        throw;
    } catch (const Exception&) {
        BladOdczytu(symbol, "Sprawdź, czy nie jest on już otwarty\r(w innym oknie lub na innym komputerze)."_cp);
    }
    auto w = std::make_unique<TWermat2>(symbol);
    try {
        // The stream has just been filled, so it is rewound for the reading to start at the first
        // byte.
        dane.SetPosition(0);
        w->WczytajStrumien(dane);
    } catch (const EWermatReadError& e) {
        // This error carries its own reason; caught after the general handler, it would be
        // reported as a damaged file.
        BladOdczytu(symbol, e.Message());
    } catch (const Exception&) {
        BladOdczytu(symbol, "Zbiór jest prawdopodobnie uszkodzony."_cp);
    }
    return w;
}

void KopiujGrupyGlowne(TWermat2& k, TWermat2& w, TGrupa* pod, bool ceny, const TKopiowanieWzorcow& o) {
    TGrupyRO& glowne = w.getGrupyGlowne();
    std::vector<TGrupa*> grupy;
    // Group lists count from 1, so the last index is GetCount() itself.
    for (int i = 1; i <= glowne.GetCount(); ++i) grupy.push_back(glowne.Grupa(i));
    for (TGrupa* g : grupy) {
        // Every item, scaffolding too: the scaffolding lists are carried over after the groups.
        TGrupa* kopia = k.Grupy().KopiujGrupe(*g, pod, true, ceny);
        // Templates copied side by side may repeat symbols; a clash takes the next free one.
        TGrupyRO& rodzenstwo = pod ? pod->getPodGrupy(0) : k.getGrupyGlowne();
        if (rodzenstwo.SzukajSymbolu(kopia->Symbol(), kopia)) kopia->setSymbol(kopia->NowySymbol(false, false));
        if (o.OnGrupa) o.OnGrupa();
    }
}

}  // namespace

void KopiujWzorce(TWermat2& k, const std::vector<TWzorzecKosztorysu>& wzorce, const TKopiowanieWzorcow& opcje) {
    TWermatUpdate zmiana(k);
    const bool jeden = wzorce.size() == 1;
    for (const TWzorzecKosztorysu& wz : wzorce) {
        if (opcje.OnWzorzec) opcje.OnWzorzec(wz.Symbol);
        // Abort() throws: the remaining templates are not read and the closing ReorganizujGrupy is
        // not reached.
        if (opcje.OtwartyGdzieIndziej && !opcje.OtwartyGdzieIndziej(wz.Symbol)) Abort();
        std::unique_ptr<TWermat2> w = CzytajWzorzec(wz.Symbol);
        TGrupa* pod = nullptr;
        if (jeden) {
            k.KopiujUstawienia(*w, opcje.Ceny);
        } else {
            TGrupyRO& glowne = k.getGrupyGlowne();
            // Worked out before DodajNowa, while the last group in the list is still the one to
            // count on from. An estimate without groups starts with "1".
            const std::string symbol =
                glowne.GetCount() ? glowne.Grupa(glowne.GetCount())->NowySymbol(false, false) : std::string("1");
            pod = k.Grupy().DodajNowa();
            pod->setSymbol(symbol);
            pod->setNazwa(NaKodWewn("Kosztorys: "_cp + wz.Wpis));
        }
        // Prices need a single template: with two, `Ceny` set to true still passes false here.
        KopiujGrupyGlowne(k, *w, pod, jeden && opcje.Ceny, opcje);
        TRusztLista::KopiujRusztowania(k, *w);
    }
    ReorganizujGrupy(k);
}

void ReorganizujGrupy(TWermat2& k) {
    // KopiujWzorce already holds a bracket of its own; this one serves callers that use the
    // function alone.
    TWermatUpdate zmiana(k);
    TGrupyRO& glowne = k.getGrupyGlowne();
    std::vector<TGrupa*> grupy;
    for (int i = 1; i <= glowne.GetCount(); ++i) grupy.push_back(glowne.Grupa(i));
    for (TGrupa* g : grupy) {
        TGrupyRO& pod = g->getPodGrupy(0);
        // Five subgroups leave the group as it is, six are reorganised.
        if (pod.GetCount() <= 5) continue;
        TGrupa* pierwsza = pod.Grupa(1);
        g->setSymbol(pierwsza->Symbol());
        TGrupyRO& wnuki = pierwsza->getPodGrupy(0);
        // Gathered before the move, because each setNadrzedna takes a group out of the list being
        // walked and the indexes would shift.
        std::vector<TGrupa*> dzieci;
        for (int i = 1; i <= wnuki.GetCount(); ++i) dzieci.push_back(wnuki.Grupa(i));
        // With 6 subgroups, the first holding 3 of its own, the top group ends with 9: the 3 moved
        // ones join the 6, the emptied first among them.
        for (TGrupa* d : dzieci) d->setNadrzedna(g);
    }
    // Done once after all the moves, and also when no group had more than 5 subgroups.
    k.Grupy().KasujPozycje();
    k.Grupy().KasujPodgrupyWszystkich();
    k.Changed(&k, kZmianaGrup, kMaskaEl1do8);
}

}  // namespace lurax
