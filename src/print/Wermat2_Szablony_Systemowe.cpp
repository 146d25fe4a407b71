// The program's own system templates: a title page, element headers above the printout
// place and a technical description with prepared texts, laid out on the 756-unit page.
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"

#include "core/CpLiteral.h"

namespace lurax {

namespace {

// The tables fill this by position, so the field order must stay as it is. Values left out at the
// end of a row take size 10, style 0, alignment 0 and no text.
struct TPoleSzablonu {
    std::int32_t Rodzaj;
    int Left, Top, Right, Bottom;
    int RozmiarWartosci = 10;
    std::uint8_t StylWartosci = 0;
    int Wyrownanie = 0;
    std::string_view Tekst = {};
};

const std::string kLinia29(29, '.');

// Seven lines, each closed by CR LF, the last one too: label, blank, dots, name caption, blank,
// dots, date caption.
std::string Podpis(std::string_view etykieta) {
    std::string t;
    for (const std::string& l : {std::string(etykieta), std::string(" "), kLinia29, std::string("(imię i nazwisko)"_cp),
                                 std::string(" "), kLinia29, std::string("(data)")})
        t += l + "\r\n";
    return t;
}

// Blocks span 20 to 736, which leaves 20 units on either side of the 756-unit page. The first two
// share a band side by side; the last ends at 800, above the signatures that `SzablonSystemowy`
// puts at 840.
const TPoleSzablonu kStronaTytulowa[] = {
    {kBlokFirma, 20, 10, 320, 40, 10, 1, 0},
    {kBlokStempel, 636, 10, 736, 40},
    {kBlokTytul, 20, 120, 736, 150, 16, 1, 2},
    {kBlokNazwy, 20, 180, 736, 240},
    {kBlokCPV, 20, 250, 736, 270, 10, 0, 0, "CPV:"},
    {kBlokZamaw, 20, 290, 736, 340},
    {kBlokWykon, 20, 350, 736, 400},
    {kBlokPoziomy, 20, 430, 736, 600},
    {kBlokWartosci, 20, 620, 736, 720},
    {kBlokData, 20, 750, 736, 770},
    {kBlokKosztorysant, 20, 780, 736, 800},
};

const TPoleSzablonu kNaglowekElementu[] = {
    {kBlokTytulWydruku, 20, 10, 736, 35, 14, 1, 2},
    {kBlokTytul, 20, 45, 736, 65, 11, 1, 2},
    {kBlokNazwy, 20, 75, 736, 115},
    {kBlokMiejsce, 20, 130, 736, 160},
};

// The four text blocks are 50 high and start every 60 units (140, 200, 260, 320), so 10 units part
// them.
const TPoleSzablonu kOpisTechniczny[] = {
    {kBlokTytulWydruku, 20, 10, 736, 35, 14, 1, 2},
    {kBlokTytul, 20, 45, 736, 65, 11, 1, 2},
    {kBlokNazwy, 20, 75, 736, 115},
    {kBlokTekst, 20, 140, 736, 190, 10, 0, 0, "1. Podstawa opracowania\r\n"},
    {kBlokTekst, 20, 200, 736, 250, 10, 0, 0, "2. Zakres robót\r\n"_cpv},
    {kBlokTekst, 20, 260, 736, 310, 10, 0, 0, "3. Warunki wykonania i odbioru robót\r\n"_cpv},
    {kBlokTekst, 20, 320, 736, 370, 10, 0, 0, "4. Uwagi\r\n"},
};

// The description font is always style 1, whatever the row says. The text is copied, so the block
// does not depend on the table.
void Dodaj(TBlokiDanych& l, const TPoleSzablonu& u) {
    recBlok& b = l.DodajBlok();
    b.Rodzaj = u.Rodzaj;
    b.Prostokat = {u.Left, u.Top, u.Right, u.Bottom};
    b.CzcionkaWartosci.Rozmiar = u.RozmiarWartosci;
    b.CzcionkaWartosci.Styl = u.StylWartosci;
    b.CzcionkaWartosci.Wyrownanie = u.Wyrownanie;
    b.CzcionkaOpisu.Styl = 1;
    b.Tekst = std::string(u.Tekst);
}

}  // namespace

// Kind 0 gets the title page, 6 the technical description and any other value the element header.
// The two flags do not change which blocks are added here.
std::unique_ptr<recSzablon> SzablonSystemowy(bool przedmiar, bool tradycyjny, int typ) {
    auto s = std::make_unique<recSzablon>();
    s->Typ = static_cast<std::uint8_t>(typ);
    s->Przedmiar = przedmiar;
    s->Tradycyjny = tradycyjny;
    SzablonDomyslny(*s);
    TBlokiDanych l(*s);
    if (typ == 0) {
        for (const TPoleSzablonu& u : kStronaTytulowa) Dodaj(l, u);
        static constexpr std::string_view kPodpisy[] = {"sporządził:"_cpv, "sprawdził:"_cpv, "zatwierdził:"_cpv};
        for (int i = 0; i < 3; ++i) {
            // Three boxes 200 wide with gaps of 40: 40-240, 280-480 and 520-720.
            Dodaj(l, {kBlokPodpis, 40 + 240 * i, 840, 40 + 240 * i + 200, 960, 10, 0, 2});
            // The text is composed for each signature, so it goes into the block just added, the
            // last one in the zero-based list.
            l.Blok(l.Ilosc() - 1).Tekst = Podpis(kPodpisy[i]);
        }
        // The estimate's comment closes the page; an empty one prints nothing.
        Dodaj(l, {kBlokKomentarz, 20, 975, 736, 1045});
    } else if (typ == 6) {
        for (const TPoleSzablonu& u : kOpisTechniczny) Dodaj(l, u);
    } else {
        for (const TPoleSzablonu& u : kNaglowekElementu) Dodaj(l, u);
    }
    // Must follow the last added block, since the list is written out as it stands at this call.
    l.Zapisz();
    // `ZapiszDBF` stores only templates with this flag, so without it a new system table would
    // stay empty.
    s->Wlasny = true;
    return s;
}

}  // namespace lurax
