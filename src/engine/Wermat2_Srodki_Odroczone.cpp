// Uses of a whole estimate's read entering their item lists in one pass (TOdroczoneUzycia).
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <iterator>

namespace lurax {

TOdroczoneUzycia::TOdroczoneUzycia(TWermat2& kosztorys, std::int64_t bajtow) : fKosztorys(kosztorys) {
    // A stored use takes at least 29 bytes: room for as many as the stream can hold spares
    // the regrowing of a list of tens of thousands (memory not written is not touched).
    constexpr std::int64_t kBajtowUzycia = 29;
    if (bajtow > 0) fWpisy.reserve(static_cast<std::size_t>(bajtow / kBajtowUzycia));
    // The resources are read before the groups: one walk over them and their variants here
    // spares every use read the chase through its resource's variant lists.
    const TSrodki& srodki = kosztorys.Srodki();
    const int n = srodki.GetCount();
    fZasoby.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        TSrodek* s = srodki.Srodek(i);
        const TSrCenyT& t = s->CenyT();
        const TSrCenyI& c = s->CenyI();
        fZasoby.push_back({static_cast<std::int32_t>(fSloty.size()), t.GetCount(), c.GetCount()});
        fSloty.push_back({s, &s->Pozycje()});
        for (int j = 1; j <= t.GetCount(); ++j) fSloty.push_back({t.GetItem(j), &t.GetItem(j)->Pozycje()});
        for (int j = 1; j <= c.GetCount(); ++j) fSloty.push_back({c.GetItem(j), &c.GetItem(j)->Pozycje()});
    }
    fIle.assign(fSloty.size(), 0);
    fKosztorys.fOdroczoneUzycia = this;
}

TOdroczoneUzycia::~TOdroczoneUzycia() {
    fKosztorys.fOdroczoneUzycia = nullptr;
    try {
        Polacz();
    } catch (...) {
        // No room to link them: the uses stay unlinked (and say so when written) rather
        // than pointing at lists that do not hold them.
        for (const TWpis& w : fWpisy) {
            TPozSrodek& u = *w.Uzycie;
            u.fSrodek = nullptr;
            u.fCenaT = nullptr;
            u.fCenaI = nullptr;
        }
    }
}

bool TOdroczoneUzycia::Dodaj(TPozSrodek& uzycie, std::int32_t ns, std::int32_t nt, std::int32_t ni) {
    if (ns < 1 || ns > static_cast<std::int32_t>(fZasoby.size())) return false;
    const TZasob& z = fZasoby[static_cast<std::size_t>(ns - 1)];
    if (nt < 1 || nt > z.CenyT || ni < 1 || ni > z.CenyI) return false;
    const TWpis w{&uzycie, &uzycie.fPozycja, z.Pierwszy, z.Pierwszy + nt, z.Pierwszy + z.CenyT + ni};
    fWpisy.push_back(w);
    ++fIle[static_cast<std::size_t>(w.S)];
    ++fIle[static_cast<std::size_t>(w.T)];
    ++fIle[static_cast<std::size_t>(w.I)];
    uzycie.fSrodek = static_cast<TSrodek*>(fSloty[static_cast<std::size_t>(w.S)].Obiekt);
    uzycie.fCenaT = static_cast<TSrCenaT*>(fSloty[static_cast<std::size_t>(w.T)].Obiekt);
    uzycie.fCenaI = static_cast<TSrCenaI*>(fSloty[static_cast<std::size_t>(w.I)].Obiekt);
    // The positions just read are where the resource and variants stand: the next write
    // of the use need not visit them to learn it.
    uzycie.ZapamietajPolozenia(fKosztorys.Liczniki()->Polozenia, ns, nt, ni);
    return true;
}

bool TOdroczoneUzycia::Usun(const TPozSrodek& uzycie) {
    // A failed read frees the uses it read last first, so they are found at the end.
    for (auto it = fWpisy.rbegin(); it != fWpisy.rend(); ++it) {
        if (it->Uzycie != &uzycie) continue;
        --fIle[static_cast<std::size_t>(it->S)];
        --fIle[static_cast<std::size_t>(it->T)];
        --fIle[static_cast<std::size_t>(it->I)];
        fWpisy.erase(std::next(it).base());
        return true;
    }
    return false;
}

void TOdroczoneUzycia::Polacz() {
    if (fWpisy.empty()) return;
    // Items sorted by list (a counting sort that keeps the reading order within a list);
    // every list then grows once, and the lists are touched once each instead of once per
    // use. Nothing fails once the buffer and the lists' room are there.
    std::vector<std::int32_t> poczatek(fIle.size() + 1, 0);
    for (std::size_t i = 0; i < fIle.size(); ++i) poczatek[i + 1] = poczatek[i] + fIle[i];
    std::vector<TWermatObj*> pozycje(static_cast<std::size_t>(poczatek.back()));
    std::vector<std::int32_t> dalej(poczatek.begin(), poczatek.end() - 1);
    for (const TWpis& w : fWpisy) {
        pozycje[static_cast<std::size_t>(dalej[static_cast<std::size_t>(w.S)]++)] = w.Pozycja;
        pozycje[static_cast<std::size_t>(dalej[static_cast<std::size_t>(w.T)]++)] = w.Pozycja;
        pozycje[static_cast<std::size_t>(dalej[static_cast<std::size_t>(w.I)]++)] = w.Pozycja;
    }
    // The lists live in their resources and variants, apart from each other: each is asked
    // for a few ahead of its turn.
    constexpr std::size_t kNaprzod = 8;
    for (std::size_t i = 0; i < fIle.size(); ++i) {
        if (i + kNaprzod < fIle.size()) fSloty[i + kNaprzod].Lista->ZapowiedzSiebie();
        if (fIle[i] > 0) fSloty[i].Lista->Rezerwuj(fSloty[i].Lista->GetCount() + fIle[i]);
    }
    fKosztorys.ZmianaPowiazanSrodkow();
    for (std::size_t i = 0; i < fIle.size(); ++i) {
        if (fIle[i] == 0) continue;
        fSloty[i].Lista->DodajWiele(pozycje.data() + poczatek[i], fIle[i]);
        fIle[i] = 0;
    }
    fWpisy.clear();
}

}  // namespace lurax
