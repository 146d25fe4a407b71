// The pass that finds where each group's record starts without reading it: every start is
// where the read itself comes to the group, in a stream with the display flags and in one
// without, over texts of every length form; and damaged bytes are refused, never stepped
// past the end.
#include "ContainerFixture.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Poczatki.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Srodki.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

class TStrumienBezFlag : public TMemoryStream {
public:
    TStreamKind Kind() const override { return TStreamKind::Other; }
};

// The full estimate, with a group whose texts take each of the three length forms, an item
// with measurement lines, and a group without items.
void Zbuduj(Kosztorys& d) {
    ZbudujPelny(d);
    TGrupa* g = d.Grupa(std::string(300, 'S'));
    g->setNazwa(std::string(70000, 'N'));
    TPozycja* p = d.Pozycja(3, g);
    p->setNazwa(std::string(254, 'n'));
    d.Uzyj(p, kTypMaterial, 2, 5);
    for (int i = 0; i < 3; ++i) {
        TSkladnik* linia = p->Skladniki().DodajNowy();
        linia->setNazwa(std::string(static_cast<size_t>(100 * i), 'L'));
        linia->setWzor("2*3");
    }
    d.Grupa("pusta");
}

// The groups' list as the container lays it, with the offset of its first record.
struct Lista {
    std::string bajty;
    std::int64_t pierwsza;
};

Lista ZapiszListe(const TWermat2& k, TMemoryStream& m) {
    k.Grupy().Zapisz(m);
    const std::int64_t naglowek = 1 + 7 + (StrumienZFlagami(m) ? 1 : 0);  // "#GRUPY#" and the flags
    return {Bajty(m), naglowek + 4};
}

// Where the read comes to each group, and the end of the last.
std::vector<std::int64_t> PoczatkiOdczytu(TWermat2& k, TMemoryStream& m, const Lista& l) {
    m.SetPosition(l.pierwsza);
    std::vector<std::int64_t> poczatki;
    for (int i = 0; i < k.Grupy().GetCount(); ++i) {
        poczatki.push_back(m.Position() - l.pierwsza);
        TGrupa::CreateFromStream(k, kWersjaKontenera, m);
    }
    poczatki.push_back(m.Position() - l.pierwsza);
    return poczatki;
}

std::span<const char> Rekordy(const Lista& l, std::size_t ile) {
    return std::span<const char>(l.bajty).subspan(static_cast<std::size_t>(l.pierwsza), ile);
}

}  // namespace

TEST(GroupStarts, EveryStartIsWhereTheReadComesToTheGroup) {
    Kosztorys d;
    Zbuduj(d);
    const int n = d.k.Grupy().GetCount();
    TMemoryStream zFlagami;
    TStrumienBezFlag bezFlag;
    for (TMemoryStream* m : {&zFlagami, static_cast<TMemoryStream*>(&bezFlag)}) {
        const Lista l = ZapiszListe(d.k, *m);
        const std::size_t rekordow = l.bajty.size() - static_cast<std::size_t>(l.pierwsza);
        const auto poczatki = PoczatkiGrup(Rekordy(l, rekordow), n, kWersjaKontenera, StrumienZFlagami(*m));
        ASSERT_TRUE(poczatki) << "flags " << StrumienZFlagami(*m);
        EXPECT_EQ(*poczatki, PoczatkiOdczytu(d.k, *m, l));
        EXPECT_EQ(poczatki->back(), static_cast<std::int64_t>(rekordow));
        // A container without tags is not stepped over.
        EXPECT_FALSE(PoczatkiGrup(Rekordy(l, rekordow), n, 9, StrumienZFlagami(*m)));
    }
}

TEST(GroupStarts, DamagedBytesAreRefusedInsideTheirEnd) {
    Kosztorys d;
    ZbudujPelny(d);
    TGrupa* g = d.Grupa("3");
    d.Uzyj(d.Pozycja(2, g), kTypRobocizna, 1, 10);
    d.Grupa("4");
    const int n = d.k.Grupy().GetCount();
    TMemoryStream m;
    const Lista l = ZapiszListe(d.k, m);
    const std::size_t rekordow = l.bajty.size() - static_cast<std::size_t>(l.pierwsza);
    // Cut anywhere, the list no longer steps over.
    for (std::size_t ile = 0; ile < rekordow; ++ile)
        EXPECT_FALSE(PoczatkiGrup(Rekordy(l, ile), n, kWersjaKontenera, true)) << ile;
    // Any byte changed: refused, or starts that stay in order within the bytes. Each copy
    // holds only the records, so that a step past them is a step outside the buffer.
    for (std::size_t i = 0; i < rekordow; ++i) {
        for (const unsigned char b : {0x00u, 0x7Fu, 0xFEu, 0xFFu}) {
            std::vector<char> kopia(l.bajty.begin() + l.pierwsza, l.bajty.end());
            kopia[i] = static_cast<char>(b);
            const auto poczatki = PoczatkiGrup(kopia, n, kWersjaKontenera, true);
            if (!poczatki) continue;
            ASSERT_EQ(poczatki->size(), static_cast<std::size_t>(n) + 1);
            for (std::size_t j = 1; j < poczatki->size(); ++j) EXPECT_LT((*poczatki)[j - 1], (*poczatki)[j]) << i;
            EXPECT_LE(poczatki->back(), static_cast<std::int64_t>(kopia.size())) << i;
        }
    }
    // More groups than the bytes hold.
    EXPECT_FALSE(PoczatkiGrup(Rekordy(l, rekordow), n + 1, kWersjaKontenera, true));
}

TEST(GroupStarts, FromTheResourcesListTheSameStartsAsFromTheGroups) {
    // The full estimate has equipment with one-off costs and resources with two variants.
    Kosztorys d;
    Zbuduj(d);
    const int n = d.k.Grupy().GetCount();
    TMemoryStream zFlagami;
    TStrumienBezFlag bezFlag;
    for (TMemoryStream* m : {&zFlagami, static_cast<TMemoryStream*>(&bezFlag)}) {
        const bool flagi = StrumienZFlagami(*m);
        d.k.Srodki().Zapisz(*m);
        const auto srodki = static_cast<std::int64_t>(m->Size());
        const Lista l = ZapiszListe(d.k, *m);
        const std::span<const char> bajty(l.bajty);
        const std::size_t rekordow = l.bajty.size() - static_cast<std::size_t>(srodki + l.pierwsza);
        const auto grupy =
            PoczatkiGrup(bajty.subspan(static_cast<std::size_t>(srodki + l.pierwsza)), n, kWersjaKontenera, flagi);
        const auto zaSrodkami = PoczatkiGrupZaSrodkami(bajty, kWersjaKontenera, flagi);
        ASSERT_TRUE(grupy && zaSrodkami) << "flags " << flagi;
        EXPECT_EQ(zaSrodkami->Grup, n);
        EXPECT_EQ(zaSrodkami->Pierwsza, srodki + l.pierwsza);
        EXPECT_EQ(zaSrodkami->Poczatki, *grupy);
        EXPECT_EQ(grupy->back(), static_cast<std::int64_t>(rekordow));
        EXPECT_FALSE(PoczatkiGrupZaSrodkami(bajty, 9, flagi));
        // Cut anywhere in the resources or the groups' list header, the lists no longer step
        // over (the cuts among the groups' records: the test below).
        for (std::size_t ile = 0; ile <= static_cast<std::size_t>(srodki + l.pierwsza); ++ile)
            EXPECT_FALSE(PoczatkiGrupZaSrodkami(bajty.first(ile), kWersjaKontenera, flagi)) << ile;
    }
}
