// Numbering of the price variants and the unit prices a run keeps by number.
#include "engine/Wermat2_Przelicz_Uzycia.h"

#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "core/ext_Zaokr.h"

namespace lurax {

TCenaUzycia::TCenaUzycia(Extended cena)
    : Cena(Ograniczona(cena)), BrakCeny(Rowne(Cena, 0)), PrzekroczenieCeny(!MiesciSie(6, Cena)) {}

TStawkiPoziomow::TStawkiPoziomow(const TPoziomyCen& poziomy)
    : StawkaKz(StawkaPoziomow(poziomy, TPoziomyCen::kStawkaKz)),
      Wsp{WspPoziomow(poziomy, 1), WspPoziomow(poziomy, 2), WspPoziomow(poziomy, 3)} {}

const TStawkiPoziomow& TUzyciaRachunku::Stawki(const TPoziomyCen& poziomy, std::uint64_t przebieg) {
    if (przebieg != fPrzebiegStawek || &poziomy != fPoziomyStawek) {
        fStawki = TStawkiPoziomow(poziomy);
        fPrzebiegStawek = przebieg;
        fPoziomyStawek = &poziomy;
    }
    return fStawki;
}

std::uint32_t TUzyciaRachunku::Przygotuj(const TSrodki& srodki) {
    if (fPokolenie != 0) return fPokolenie;
    ZacznijNumeracje(srodki);
    const int n = srodki.GetCount();
    // The resources, their price lists and the prices lie scattered, and in a large
    // estimate they are not in the caches (just read, or last touched long ago): the walk
    // asks for them a few resources ahead, each at the stage after the one its address
    // comes from, instead of waiting for every one in turn.
    auto zapowiedz = [](const auto& l, int etap) {
        if (etap == 1) {
            l.ZapowiedzSiebie();
        } else if (etap == 2) {
            l.ZapowiedzWpis(1);
            l.ZapowiedzWpis(l.GetCount());
        } else {
            for (int j = 1; j <= l.GetCount(); ++j) l.GetItem(j)->ZapowiedzSiebie();
        }
    };
    for (int i = 1; i <= n; ++i) {
        if (i + 6 <= n) srodki.Srodek(i + 6)->ZapowiedzSiebie();
        for (int etap = 1; etap <= 3; ++etap) {
            if (i + 5 - etap > n) continue;
            const TSrodek& z = *srodki.Srodek(i + 5 - etap);
            zapowiedz(z.CenyT(), etap);
            zapowiedz(z.CenyI(), etap);
        }
        Numeruj(*srodki.Srodek(i));
    }
    return ZakonczNumeracje();
}

void TUzyciaRachunku::ZacznijNumeracje(const TSrodki& srodki) {
    fPokolenie = 0;
    fSrodki = &srodki;
    fSrodkow = 0;
    fCenyWgNr.assign(1, nullptr);
    fCenyIWgNr.clear();
}

void TUzyciaRachunku::Numeruj(const TSrodek& srodek) {
    srodek.setNrRachunku(++fSrodkow);
    const TSrCenyT& t = srodek.CenyT();
    for (int j = 1; j <= t.GetCount(); ++j) {
        const TSrCena* c = t.GetItem(j);
        c->setNrRachunku(static_cast<std::int32_t>(fCenyWgNr.size()));
        fCenyWgNr.push_back(c);
    }
    const TSrCenyI& i = srodek.CenyI();
    for (int j = 1; j <= i.GetCount(); ++j) {
        const TSrCena* c = i.GetItem(j);
        fCenyIWgNr.push_back(c);
        c->setNrRachunku(static_cast<std::int32_t>(fCenyIWgNr.size()));
    }
}

std::uint32_t TUzyciaRachunku::ZakonczNumeracje() {
    fPoczatekI = static_cast<std::int32_t>(fCenyWgNr.size()) - 1;
    fCenyWgNr.insert(fCenyWgNr.end(), fCenyIWgNr.begin(), fCenyIWgNr.end());
    fCenyIWgNr.clear();
    // A new number for every numbering: a use that kept an earlier one looks again.
    fCeny.assign(fCenyWgNr.size(), TCenaPrzebiegu{});
    if (++fOstatnie == 0) ++fOstatnie;
    fPokolenie = fOstatnie;
    return fPokolenie;
}

std::uint32_t TUzyciaRachunku::Stempel(std::uint64_t przebieg) {
    if (przebieg != fPrzebiegStempla) {
        fPrzebiegStempla = przebieg;
        if (++fStempel == 0) {
            for (TCenaPrzebiegu& c : fCeny) c.Stempel = 0;
            fStempel = 1;
        }
    }
    return fStempel;
}

namespace {

void WezZWariantu(TCenaPrzebiegu& c, const TSrCena& cena, const Extended wspPoziomow[3], std::uint64_t przebieg, bool t,
                  std::uint32_t stempel) {
    const TCenaUzycia u(cena.getCenaWsp(wspPoziomow, przebieg));
    if (t) c.Ustaw(u, static_cast<const TSrCenaT&>(cena).WM(), false, stempel);
    else c.Ustaw(u, 0, static_cast<const TSrCenaI&>(cena).MatInw(), stempel);
}

}  // namespace

const TCenaPrzebiegu* TUzyciaRachunku::WezCene(size_t nr, const TSrCena& cena, const Extended wspPoziomow[3],
                                               std::uint64_t przebieg, bool t) {
    TCenaPrzebiegu& c = fCeny[nr];
    const std::uint32_t stempel = Stempel(przebieg);
    if (c.Stempel != stempel) {
        // A run that prices many items takes all prices at once, in the resources' order;
        // one that prices a few items takes only theirs.
        if (fStempelBrakow != stempel) {
            fStempelBrakow = stempel;
            fBraki = 0;
        }
        if (++fBraki == ProgWszystkich() && fSrodki) WezCeny(*fSrodki, wspPoziomow, przebieg, t);
        if (c.Stempel != stempel) WezZWariantu(c, cena, wspPoziomow, przebieg, t, stempel);
    }
    return &c;
}

void TUzyciaRachunku::WezCeny(const TSrodki& srodki, const Extended wspPoziomow[3], std::uint64_t przebieg, bool t) {
    if (ZacznijCeny(srodki, przebieg)) WezCeny(srodki, wspPoziomow, t, 1, srodki.GetCount() + 1);
}

bool TUzyciaRachunku::ZacznijCeny(const TSrodki& srodki, std::uint64_t przebieg) {
    // Renumbering while a run lasts would leave its uses' numbers behind.
    if (fPokolenie == 0 || &srodki != fSrodki) return false;
    Stempel(przebieg);
    return true;
}

int TUzyciaRachunku::WezCeny(const TSrodki& srodki, const Extended wspPoziomow[3], bool t, int od, int doN) {
    const std::uint64_t przebieg = fPrzebiegStempla;
    const std::uint32_t stempel = fStempel;
    int bezNumeru = 0;
    auto wez = [&](const auto& lista) {
        for (int j = 1; j <= lista.GetCount(); ++j) {
            const TSrCena& cena = *lista.GetItem(j);
            const std::int32_t nr = t ? cena.NrRachunku() : NrCenyI(cena.NrRachunku());
            // A variant that came without a notice has no number yet: its uses take it.
            if (nr > 0 && static_cast<size_t>(nr) < fCeny.size())
                WezZWariantu(fCeny[static_cast<size_t>(nr)], cena, wspPoziomow, przebieg, t, stempel);
            else ++bezNumeru;
        }
    };
    // The resources, their lists and the variants lie scattered: each is asked for a few
    // resources ahead of the walk, the stage after the one its address comes from.
    const int n = doN - 1;
    auto lista = [t](const TSrodek& s) -> const TWermatLista& {
        if (t) return s.CenyT();
        return s.CenyI();
    };
    for (int i = od; i <= n; ++i) {
        if (i + 6 <= n) {
            const TSrodek& s = *srodki.Srodek(i + 6);
            s.ZapowiedzSiebie();
            s.ZapowiedzDlaRachunku();
        }
        if (i + 4 <= n) lista(*srodki.Srodek(i + 4)).ZapowiedzSiebie();
        if (i + 3 <= n) {
            const TWermatLista& l = lista(*srodki.Srodek(i + 3));
            l.ZapowiedzWpis(1);
            l.ZapowiedzWpis(l.GetCount());
        }
        if (i + 2 <= n) {
            const TWermatLista& l = lista(*srodki.Srodek(i + 2));
            for (int j = 1; j <= l.GetCount(); ++j) static_cast<const TSrCena*>(l.GetItem(j))->ZapowiedzDlaRachunku();
        }
        const TSrodek& s = *srodki.Srodek(i);
        if (t) wez(s.CenyT());
        else wez(s.CenyI());
    }
    return bezNumeru;
}

std::uint32_t TUzyciaRachunku::ZacznijSumy(const TSrodki& srodki) {
    if (srodki.GetCount() != fSrodkow) Zmiana();
    const std::uint32_t pokolenie = Przygotuj(srodki);
    fIloscSrodkow.assign(static_cast<size_t>(fSrodkow) + 1, 0.0L);
    fIloscCen.assign(std::max<size_t>(fCeny.size(), 1), 0.0L);
    fSumyPoza = false;
    return pokolenie;
}

// Each resource and variant is checked to hold its own number of this numbering: one that
// came without a notice would otherwise take another's sum.
bool TUzyciaRachunku::ZakonczSumy(TSrodki& srodki, bool t, bool przedmiar) const {
    if (fSumyPoza || srodki.GetCount() != fSrodkow) return false;
    for (int i = 1; i <= fSrodkow; ++i) {
        TSrodek& s = *srodki.Srodek(i);
        if (s.NrRachunku() != i) return false;
        s.IloscRazem = fIloscSrodkow[static_cast<size_t>(i)];
        if (przedmiar) continue;
        auto wstaw = [&](const auto& lista) {
            for (int j = 1; j <= lista.GetCount(); ++j) {
                TSrCena& cena = *lista.GetItem(j);
                const auto nr = static_cast<size_t>(t ? cena.NrRachunku() : NrCenyI(cena.NrRachunku()));
                if (nr == 0 || nr >= fCenyWgNr.size() || fCenyWgNr[nr] != &cena) return false;
                cena.Ilosc = fIloscCen[nr];
            }
            return true;
        };
        if (!(t ? wstaw(s.CenyT()) : wstaw(s.CenyI()))) return false;
    }
    return true;
}

}  // namespace lurax
