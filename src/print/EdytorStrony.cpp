// The page editor's rules without a window.
#include "print/EdytorStrony.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Ext.h"
#include "print/Szablony_Types.h"

#include <algorithm>
#include <array>

namespace lurax {

namespace {

TCzcionkaBloku Czcionka(std::int32_t kolor, std::int32_t rozmiar, std::uint8_t styl = 0) {
    TCzcionkaBloku c;
    c.Kolor = kolor;
    c.Rozmiar = rozmiar;
    c.Styl = styl;
    return c;
}

TRodzajWstawiany Rodzaj(int rodzaj, std::string_view nazwa, std::string_view opis, std::string_view podpowiedz,
                        bool projektant, bool jeden, int szerokosc, TCzcionkaBloku opisu, TCzcionkaBloku wartosci) {
    return {rodzaj, nazwa, opis, podpowiedz, projektant, jeden, szerokosc, std::move(opisu), std::move(wartosci)};
}

// The same style bits that CzcionkaZPaska packs and PasekZCzcionki unpacks; the values have to
// stay in step.
constexpr std::uint8_t kPogrubiona = 1, kKursywa = 2;

}  // namespace

// The table is built on the first call and shared afterwards. RodzajWstawiany hands out pointers
// into it, so it must stay unchanged once built. Each row gives the kind, button name, caption,
// hint, two flags, width, then the caption font and the value font.
const std::vector<TRodzajWstawiany>& RodzajeWstawiane() {
    static const std::vector<TRodzajWstawiany> rodzaje = {
        Rodzaj(kBlokFirma, "btnFirmaMiasto", "Firma i miasto", {}, true, true, 150, Czcionka(0, 9), Czcionka(0, 9)),
        Rodzaj(kBlokTytul, "btnSymbolKosztorysu", "Symbol kosztorysu", "Blok z nazwą i symbolem kosztorysu"_cpv, false,
               true, 600, Czcionka(0x0000FF, 15, kPogrubiona), Czcionka(0x0000FF, 15, kPogrubiona)),
        Rodzaj(kBlokCPV, "btnBlokCPV", "Kod CPV", "Oznaczenie kosztorysu wg Wspólnego Słownika Zamówień (CPV)"_cpv,
               false, true, 600, Czcionka(0x008000, 11), Czcionka(0x008000, 12)),
        Rodzaj(kBlokNazwy, "btnBudowa", "Nazwa budowy", "Blok z nazwami kosztorysowymi", false, true, 600,
               Czcionka(0x004080, 11), Czcionka(0x004080, 12)),
        Rodzaj(kBlokZamaw, "btnZamawiajacy", "Zamawiający (Inwestor)"_cpv, "Dane zamawiającego (inwestora)"_cpv, false,
               true, 600, Czcionka(0xFF0000, 11), Czcionka(0xFF0000, 12)),
        Rodzaj(kBlokWykon, "btnWykonawca", "Wykonawca", "Dane wykonawcy", false, true, 600, Czcionka(0xFF0000, 11),
               Czcionka(0xFF0000, 12)),
        Rodzaj(kBlokSporz, "btnSporzadzil", "Sporządzający (firma)"_cpv, "Dane firmy sporządzającej kosztorys"_cpv,
               false, true, 600, Czcionka(0xFF0000, 11), Czcionka(0xFF0000, 12)),
        Rodzaj(kBlokPoziomy, "btnPoziomyCen", "Poziomy cen", "Ustawienia poziomów cen i stawek"_cpv, false, true, 600,
               Czcionka(0x408080, 10), Czcionka(0x408080, 10)),
        Rodzaj(kBlokKosztorysant, "btnKosztorysant", "Kosztorysant", "Nazwisko kosztorysanta", false, true, 600,
               Czcionka(0x008000, 11), Czcionka(0x008000, 12)),
        Rodzaj(kBlokData, "btnData", "Data opracowania kosztorysu", {}, false, true, 600, Czcionka(0x008000, 11),
               Czcionka(0x008000, 12)),
        Rodzaj(kBlokWartosci, "btnWartoscKosztorysu", "Wartość kosztorysu"_cpv,
               "Blok z końcowymi wartościami kosztorysu (netto/brutto)"_cpv, false, true, 600, Czcionka(0x00FF00, 11),
               Czcionka(0x0000FF, 12, kPogrubiona | kKursywa)),
        Rodzaj(kBlokPodpis, "btnPodpisy", "Podpisy", {}, false, false, 120, Czcionka(0, 10), Czcionka(0, 10)),
        Rodzaj(kBlokTytulWydruku, "btnNazwaWydruku", "Opis wydruku", {}, true, true, 600, Czcionka(0xFF0000, 12),
               Czcionka(0xFF0000, 12)),
        Rodzaj(kBlokStempel, "btnStempel", "LURAX", {}, true, false, 600, Czcionka(0, 9), Czcionka(0, 9)),
        Rodzaj(kBlokMiejsce, "btnStopka", "Stopka", {}, true, false, 790, Czcionka(0xFF0000, 10),
               Czcionka(0xFF0000, 10)),
        Rodzaj(kBlokKomentarz, "btnKomentarz", "Komentarz / Notatka", {}, false, true, 370, Czcionka(0, 12),
               TCzcionkaBloku()),
    };
    return rodzaje;
}

// A linear search by kind. A kind without a row in the table gives nullptr, so the result needs a
// check before use.
const TRodzajWstawiany* RodzajWstawiany(int rodzaj) {
    for (const TRodzajWstawiany& r : RodzajeWstawiane())
        if (r.Rodzaj == rodzaj) return &r;
    return nullptr;
}

// A kind not named here falls to the default of 50, so a new block kind with labels or wide fields
// needs its own case.
int MinimalnaSzerokoscBloku(int rodzaj) {
    switch (rodzaj) {
        case kBlokTytul: return 300;
        case kBlokNazwy:
        case kBlokZamaw:
        case kBlokWykon:
        case kBlokSporz: return 310;
        case kBlokPoziomy:
        case kBlokData:
        case kBlokKosztorysant:
        case kBlokCPV: return 350;
        case kBlokWartosci: return 400;
        case kBlokMiejsce: return 500;
        default: return 50;
    }
}

bool RodzajNaStronie(TBlokiDanych& bloki, int rodzaj) {
    // A block counts under either of its two kind fields, so one block can make this true for two
    // different kinds.
    for (int i = 0; i < bloki.Ilosc(); ++i)
        if (bloki.Blok(i).Rodzaj == rodzaj || bloki.Blok(i).RodzajNowy == rodzaj) return true;
    return false;
}

// Rounds the left edge to the nearest grid line, then keeps the block inside the right page edge.
// The edge limit comes last and may leave the block off the grid; a block wider than the page gets
// a negative position.
int PrzyciagnijDoSiatki(int left, int width, int szerokoscStrony) {
    // A block already flush with the right edge stays there, even if that is not a grid line.
    if (left + width == szerokoscStrony) return left;
    // Rounds the quotient down for negative positions too, where plain division would round
    // towards zero. With a grid of 10, left -3 gives q = -1, and the remainder below becomes 7
    // rather than a negative number.
    int q = left >= 0 ? left / kKratka : -((-left + kKratka - 1) / kKratka);
    const int reszta = left - q * kKratka;
    // An exact half goes to the even grid line. With a grid of 10, 15 has q = 1 and moves up to
    // 20, while 25 has q = 2 and drops to 20.
    if (reszta > kKratka / 2 || (reszta == kKratka / 2 && q % 2 != 0)) ++q;
    return std::min(q * kKratka, szerokoscStrony - width);
}

// Moves the rectangle without resizing it, which is why the width and height are taken before an
// edge changes. The right edge is handled last and wins: a block 900 wide on a page of 800 ends
// with Left = -100. The bottom is not limited.
TProstokat OgraniczDoStrony(TProstokat r, int szerokoscStrony) {
    const int w = r.Szerokosc(), h = r.Wysokosc();
    if (r.Left <= 0) r.Left = 0, r.Right = w;
    if (r.Top <= 0) r.Top = 0, r.Bottom = h;
    if (r.Right >= szerokoscStrony) r.Right = szerokoscStrony, r.Left = szerokoscStrony - w;
    return r;
}

// The right zone is tested first, so it wins where the two overlap on a very narrow block. For a
// width of 100, x up to 4 is the left zone and x from 96 on is the right one.
TStrefaBloku StrefaBloku(int x, int szerokosc) {
    if (x > szerokosc - 5) return TStrefaBloku::Prawa;
    if (x <= 4) return TStrefaBloku::Lewa;
    return TStrefaBloku::Srodek;
}

// While inserting, only wybrany decides and the position is ignored. Otherwise the last 70 units
// at the right edge are barred, and so is any height taken by a block that cannot have a neighbour
// beside it.
TKursorStrony KursorStrony(TBlokiDanych& bloki, int x, int y, int szerokoscStrony, bool wstawianie, bool wybrany) {
    if (wstawianie) return wybrany ? TKursorStrony::Przeciaganie : TKursorStrony::Zakaz;
    if (x > szerokoscStrony - 70) return TKursorStrony::Zakaz;
    for (int i = 0; i < bloki.Ilosc(); ++i) {
        const recBlok& b = bloki.Blok(i);
        const bool obok =
            b.Rodzaj == kBlokTekst || b.Rodzaj == kBlokPodpis || b.Rodzaj == kBlokStempel || b.Rodzaj == kBlokFirma;
        // Only the height is compared, both edges included: such a block bars its whole row, even
        // to the left or right of its rectangle.
        if (!obok && y >= b.Prostokat.Top && y <= b.Prostokat.Bottom) return TKursorStrony::Zakaz;
    }
    return TKursorStrony::Kreska;
}

// Aligns the bar's right end with the block's, held within the page, and puts it below the block,
// or above when there is no room. If the bar is wider than the space to its left, it starts at 0
// and runs past the block's right edge.
TProstokat PolozenieBelki(const TProstokat& blok, int szerokosc, int wysokosc, int szerokoscStrony, int przewiniecie,
                          int widocznaWysokosc) {
    const int prawa = std::min(blok.Right, szerokoscStrony);
    const int lewa = std::max(0, prawa - szerokosc);
    // With scroll 0, a visible height of 600 and a bar of 40, a block ending at 560 still has the
    // bar below it; one ending at 570 gets it above.
    const bool ponad = przewiniecie + widocznaWysokosc - wysokosc < blok.Bottom;
    const int gora = ponad ? blok.Top - wysokosc : blok.Bottom;
    return {lewa, gora, lewa + szerokosc, gora + wysokosc};
}

// ---- Range lists

std::vector<TWierszZakresu> WierszeZakresu(int rodzaj, bool stronaT) {
    struct TOpis {
        std::string_view Tekst;
        std::uint16_t Bit;
        bool TylkoT;
    };
    // Row order is display order, not bit order. The bits are the ones WidocznoscPoziomow tests,
    // so a change here has to be made there too.
    static constexpr std::array<TOpis, 13> kPoziomy = {{
        {"poziom cen robót"_cpv, 2, false},
        {"poziom cen robocizny", 4, false},
        {"stawka robocizny kalkulacyjnej", 1, false},
        {"dopłata do robocizny"_cpv, 8, true},
        {"poziom cen materiałów (1)"_cpv, 16, false},
        {"poziom cen materiałów (2)"_cpv, 2048, false},
        {"koszty zakupu materiałów"_cpv, 32, true},
        {"poziom cen sprzętu (1)"_cpv, 64, false},
        {"poziom cen sprzętu (2)"_cpv, 4096, false},
        {"narzuty kosztów pośrednich"_cpv, 128, false},
        {"zysk", 256, false},
        {"dopłaty do całości"_cpv, 512, false},
        {"podatek VAT", 1024, false},
    }};
    static constexpr std::array<TOpis, 6> kWartosci = {{
        {"wartość kosztorysowa netto"_cpv, 1, false},
        {"wartość kosztorysowa netto - słownie"_cpv, 2, false},
        {"wartość kosztorysowa brutto"_cpv, 4, false},
        {"wartość kosztorysowa brutto - słownie"_cpv, 8, false},
        {"wartość materiałów inwestora"_cpv, 16, false},
        {"wartość materiałów inwestora - słownie"_cpv, 32, false},
    }};
    // These are plain numbers, not single bits: 100 and 101 share bits, so they must not be
    // combined into a mask. UstawZakres treats these rows apart for that reason.
    static constexpr std::array<TOpis, 4> kPodpisy = {{
        {"Podpis sporządzającego"_cpv, 100, false},
        {"Podpis sprawdzającego"_cpv, 101, false},
        {"Podpis zatwierdzającego"_cpv, 102, false},
        {"Podpis dyrektora", 103, false},
    }};
    std::vector<TWierszZakresu> w;
    // Generic because the three tables differ in length. Rows marked TylkoT are left out unless
    // stronaT is set; a kind without a table yields an empty list.
    auto dodaj = [&](const auto& opisy) {
        for (const TOpis& o : opisy)
            if (stronaT || !o.TylkoT) w.push_back({std::string(o.Tekst), o.Bit});
    };
    if (rodzaj == kBlokPoziomy) dodaj(kPoziomy);
    else if (rodzaj == kBlokWartosci) dodaj(kWartosci);
    else if (rodzaj == kBlokPodpis) dodaj(kPodpisy);
    return w;
}

// Signature rows ignore both masks: the first is ticked and all are enabled. For other kinds the
// tick comes from maska and the enabled state from maskaDanych, independently, so a row can be
// ticked yet disabled.
void UstawZakres(std::vector<TWierszZakresu>& wiersze, int rodzaj, std::uint16_t maska, std::uint16_t maskaDanych) {
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        TWierszZakresu& w = wiersze[i];
        if (rodzaj == kBlokPodpis) {
            w.Zaznaczony = i == 0;
            w.Wlaczony = true;
        } else {
            w.Zaznaczony = (maska & w.Bit) != 0;
            w.Wlaczony = (maskaDanych & w.Bit) != 0;
        }
    }
}

// Keeps ticked rows even when they are disabled, so a choice whose data is absent survives. Bits
// of rows that WierszeZakresu left out come back as 0.
std::uint16_t MaskaZWierszyPoziomow(const std::vector<TWierszZakresu>& wiersze) {
    std::uint16_t m = 0;
    for (const TWierszZakresu& w : wiersze)
        if (w.Zaznaczony) m |= w.Bit;
    return m;
}

// Unlike the price levels, a ticked row counts only when it is enabled too. The cast loses nothing
// for the values table, whose largest bit is 32.
std::uint8_t MaskaZWierszyWartosci(const std::vector<TWierszZakresu>& wiersze) {
    std::uint8_t m = 0;
    for (const TWierszZakresu& w : wiersze)
        if (w.Zaznaczony && w.Wlaczony) m |= static_cast<std::uint8_t>(w.Bit);
    return m;
}

// ---- Texts

std::string TytulEdytora(int typ) {
    static constexpr std::array<std::string_view, 7> kStrony = {"Strony Tytułowej"_cpv,
                                                                "Tabeli Elementów Scalonych"_cpv,
                                                                "Kalkulacji",
                                                                "Przedmiaru",
                                                                "Limitu",
                                                                "Zestawienia Mat. Inwestora",
                                                                "Opisu Technicznego"};
    std::string t = "Edycja ";
    // The type is the index into the table, so the order of names must follow the type numbers. A
    // type outside 0 to 6 leaves just the opening word.
    if (typ >= 0 && typ < static_cast<int>(kStrony.size())) t += kStrony[static_cast<std::size_t>(typ)];
    return t;
}

std::string OpisSzablonu(const recSzablon& s) {
    // Przedmiar is tested first and hides Tradycyjny when both flags are set.
    const std::string tryb = s.Przedmiar ? "Przedmiar" : s.Tradycyjny ? "Koszt. Trad." : "Koszt. Inw.";
    return tryb + " - " + NazwaElementuWydruku(ElementSzablonu(s.Typ), s.Przedmiar);
}

}  // namespace lurax
