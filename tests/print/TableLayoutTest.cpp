// The table printouts of an estimate checked as their reader sees them, by invariants that
// hold for any estimate rather than by stored positions: every column heading, of the page
// header and of the tables within the printout, stands above a column of the lines printed
// under it (right-aligned headings end where a value of its block ends), no
// text leaves the page, texts of one line do not overlap, and black-and-white printing darkens
// nothing that the colour page leaves white. A small estimate and one of 300 items, with
// the built-in headings and with the print templates.
#include "EstimateFixture.h"

#include "support/LinieWydruku.h"

#include "print/Jednostki.h"
#include "print/WydrukiWermat.h"
#include "print/Znaki.h"
#include "print/qt/DrawMetafile.h"
#include "print/qt/DrukQt.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

namespace lurax {
namespace {

using testing::KosztorysWydruku;

// Device units of slack for widths rounded field by field (a unit is a quarter millimetre).
constexpr int kLuz = 3;

// The small estimate plus ten groups of thirty items each with labour, a material and equipment.
struct DuzyKosztorys : KosztorysWydruku {
    explicit DuzyKosztorys(std::uint8_t typ) : KosztorysWydruku(typ) {
        for (int g = 1; g <= 10; ++g) {
            TGrupa* grupa = Grupa(std::to_string(g + 3), "Grupa robót " + std::to_string(g));
            for (int i = 1; i <= 30; ++i) {
                TPozycja* p = Pozycja(grupa, 0, "0201-01" + std::to_string(10 + i), "Roboty numer " + std::to_string(i),
                                      1.5L * i);
                Uzyj(p, kTypRobocizna, 0.25L * i, 21.5L, "", "Robotnicy");
                Uzyj(p, kTypMaterial, 1.1L, 12.34L * g, "11010" + std::to_string(10 + i),
                     "Materiał "_cp + std::to_string(i));
                Uzyj(p, kTypSprzet, 0.05L, 140, "0101", "Koparka", 0, "148");
            }
        }
        k->Przelicz();
    }
};

struct Element {
    const char* nazwa;
    std::function<std::unique_ptr<TWydrukWermata>()> utworz;
};

const std::vector<Element>& Elementy() {
    static const std::vector<Element> e = {
        {"kalkulacja", [] { return std::make_unique<TWydrukKalkulacja>(); }},
        {"przedmiar", [] { return std::make_unique<TWydrukPrzedmiar>(); }},
        {"tabela", [] { return std::make_unique<TWydrukTabelaElScal>(); }},
        {"robocizna", [] { return std::make_unique<TWydrukRobocizny>(); }},
        {"limit", [] { return std::make_unique<TWydrukLimit>(); }},
        {"materialy inwestora", [] { return std::make_unique<TWydrukZestMatInw>(); }},
    };
    return e;
}

bool Pusty(std::string_view t) { return t.find_first_not_of(" \r\n") == std::string_view::npos; }

bool Tekstowe(TPole& p) {
    return p.Rodzaj == TPole::rTekst || p.Rodzaj == TPole::rLiczba || p.Rodzaj == TPole::rKropki;
}

// A heading cell: any cell of a block's heading lines, and a cell set in a heading style
// ("prNaglSklad", "kaNaglowekSrodkow") among the block's own lines.
bool StylNaglowka(std::string_view styl) { return styl.find("Nagl") != std::string_view::npos; }

bool Naglowkowa(TLinia& l, TPole& p) { return StylNaglowka(l.Styl) || StylNaglowka(p.Styl()); }

// The edges of the data cells a block prints under its headings: its own lines and those of
// its blocks, headings left out. Right-aligned cells give their right edges, left-aligned
// ones their left edges.
struct Krawedzie {
    std::multiset<int> prawe, lewe;
    std::vector<std::pair<int, int>> komorki;  // non-empty cells: a centred heading's centre lies in one
};

void KrawedzieDanych(TMLine& b, Krawedzie& k) {
    for (TLinie* run : {&b.Wstepne, &b.Stopka})
        for (int i = 0; i < run->Count(); ++i) {
            TLinia& l = run->GetLinia(i);
            for (int j = 0; j < l.Count(); ++j) {
                TPole& p = l.Pole(j);
                // An empty cell still stands in its column (a measurement line without a name).
                if (!Tekstowe(p) || Naglowkowa(l, p)) continue;
                if (p.Wyrownanie == 1) k.prawe.insert(p.X + p.Szerokosc);
                else if (p.Wyrownanie == 0) k.lewe.insert(p.X);
                if (!Pusty(p.Tekst())) k.komorki.emplace_back(p.X, p.X + p.Szerokosc);
            }
        }
    for (int i = 0; i < b.IloscBlokow(); ++i) KrawedzieDanych(b.Blok(i), k);
}

bool Trafia(const std::multiset<int>& krawedzie, int x) {
    const auto it = krawedzie.lower_bound(x - kLuz);
    return it != krawedzie.end() && *it <= x + kLuz;
}

// The first printed character of a heading starts its text: a heading that opens with a
// blank (or a line that does) is placed by hand and only kept on the page.
bool ZaczynaTekstem(std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' || t[i] == '\n') continue;
        if (t[i] == ' ') return false;
        const std::size_t nl = t.find_first_of("\r\n", i);
        if (nl == std::string_view::npos) return true;
        i = nl;
    }
    return true;
}

// Every heading cell of a block against the data cells printed under it in that block (not
// anywhere in the document): a right-aligned heading ends where a right-aligned value ends,
// a left-aligned one starts where a left-aligned text starts.
void SprawdzNaglowkiBloku(TMLine& b, const std::string& opis, int& naglowkow) {
    Krawedzie dane;
    KrawedzieDanych(b, dane);
    const int strona = MmNaJednostki(kSzerokoscStronyMM);
    auto sprawdz = [&](TLinia& l, bool wNaglowku) {
        for (int j = 0; j < l.Count(); ++j) {
            TPole& p = l.Pole(j);
            if (!wNaglowku && !Naglowkowa(l, p)) continue;
            const int prawa = p.X + p.Szerokosc;
            EXPECT_LE(prawa, strona + kLuz) << opis << ": heading \"" << p.Tekst() << "\" runs off the page";
            if (!Tekstowe(p) || Pusty(p.Tekst())) continue;
            if (p.Wyrownanie == 2) {
                ++naglowkow;
                // Centred over one column (its centre near the column's), or over a group of
                // whole columns.
                const int srodek = p.X + p.Szerokosc / 2;
                int calych = 0;
                bool nadKolumna = false;
                for (const auto& [od, do_] : dane.komorki) {
                    if (od >= p.X - kLuz && do_ <= prawa + kLuz) ++calych;
                    if (std::abs((od + do_) / 2 - srodek) <= std::max(kLuz, (do_ - od) / 4)) nadKolumna = true;
                }
                EXPECT_TRUE(nadKolumna || calych >= 2) << opis << ": heading \"" << p.Tekst() << "\" centred at "
                                                       << srodek << ", above no column of its table";
            } else if (p.Wyrownanie == 1) {
                ++naglowkow;
                EXPECT_TRUE(Trafia(dane.prawe, prawa)) << opis << ": heading \"" << p.Tekst() << "\" ends at " << prawa
                                                       << ", above no column of its table";
            } else if (ZaczynaTekstem(p.Tekst()) && l.Styl != "Start") {
                ++naglowkow;
                EXPECT_TRUE(Trafia(dane.lewe, p.X)) << opis << ": heading \"" << p.Tekst() << "\" starts at " << p.X
                                                    << ", above no column of its table";
            }
        }
    };
    for (int i = 0; i < b.Naglowek.Count(); ++i) sprawdz(b.Naglowek.GetLinia(i), true);
    for (TLinie* run : {&b.Wstepne, &b.Stopka})
        for (int i = 0; i < run->Count(); ++i) sprawdz(run->GetLinia(i), false);
    for (int i = 0; i < b.IloscBlokow(); ++i) SprawdzNaglowkiBloku(b.Blok(i), opis, naglowkow);
}

void SprawdzNaglowki(TMLineWydruk& d, const std::string& opis) {
    int naglowkow = 0;
    SprawdzNaglowkiBloku(d.Korzen(), opis, naglowkow);
    EXPECT_GT(naglowkow, 0) << opis;
}

// Text runs of the page itself (pictures placed on it keep their own coordinates).
void SprawdzTeksty(const TObraz& s, const std::string& opis) {
    std::map<int, std::vector<const TRunTekstu*>> linie;
    for (const auto& e : s.Elementy()) {
        const auto* r = std::get_if<TRunTekstu>(&e);
        if (!r || r->Dlugosc == 0) continue;
        // Dot leaders are set right-aligned into their gap and clipped to it: their run may
        // start under the label they follow.
        if (s.Tekst(*r).find_first_not_of(u". ") == std::u16string_view::npos) continue;
        EXPECT_GE(r->X, -kLuz) << opis << ": \"" << Utf16NaUtf8(s.Tekst(*r)) << "\" starts left of the page";
        EXPECT_LE(r->X + r->Szerokosc, s.Szerokosc() + kLuz) << opis << ": a text leaves the page";
        EXPECT_GT(r->Y, 0) << opis;
        EXPECT_LE(r->Y, s.Wysokosc()) << opis;
        linie[r->Y].push_back(r);
    }
    for (auto& [y, runy] : linie) {
        std::sort(runy.begin(), runy.end(), [](auto* a, auto* b) { return a->X < b->X; });
        for (std::size_t i = 1; i < runy.size(); ++i) {
            // Blanks at a run's end may reach into the next cell: only inked text counts.
            const std::u16string_view t = s.Tekst(*runy[i - 1]);
            const std::size_t ost = t.find_last_not_of(u' ');
            if (ost == std::u16string_view::npos) continue;
            const int koniec = ost + 1 < t.size() ? runy[i - 1]->X + s.Pozycje(*runy[i - 1])[ost + 1]
                                                  : runy[i - 1]->X + runy[i - 1]->Szerokosc;
            EXPECT_LE(koniec, runy[i]->X + kLuz)
                << opis << ": texts overlap on the line at y " << y << ": \"" << Utf16NaUtf8(t) << "\" and \""
                << Utf16NaUtf8(s.Tekst(*runy[i])) << "\"";
        }
    }
}

QImage Odtworz(const TObraz& s, bool czarnoBialo) {
    QImage o(s.Szerokosc(), s.Wysokosc(), QImage::Format_RGB32);
    o.fill(Qt::white);
    QPainter p(&o);
    RysujMetaplik(p, QRect(0, 0, s.Szerokosc(), s.Wysokosc()), s, czarnoBialo);
    return o;
}

bool Bialy(const QImage& o, int x, int y) {
    if (y < 0 || y >= o.height()) return true;
    const QRgb p = o.pixel(x, y);
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}

// A stretch of 8 or more pixels that black and white paints dark where the colour page and
// the rows beside it are white: a box or bar that only black-and-white printing shows. (The
// neighbouring rows allow for letters set a pixel apart by the two ways of drawing them.)
void SprawdzCzarnoBialo(const TObraz& s, const std::string& opis) {
    const QImage kolor = Odtworz(s, false), czb = Odtworz(s, true);
    for (int y = 0; y < kolor.height(); ++y) {
        int ciag = 0;
        for (int x = 0; x < kolor.width(); ++x) {
            const bool tylkoCzB =
                qGray(czb.pixel(x, y)) < 128 && Bialy(kolor, x, y - 1) && Bialy(kolor, x, y) && Bialy(kolor, x, y + 1);
            ciag = tylkoCzB ? ciag + 1 : 0;
            if (ciag >= 8) {
                ADD_FAILURE() << opis << ": black and white paints a dark bar at " << x << ", " << y;
                return;
            }
        }
    }
}

struct Przypadek {
    const char* nazwa;
    std::uint8_t typ;
    bool duzy;
};

class TableLayout : public ::testing::TestWithParam<Przypadek> {
protected:
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }

    std::unique_ptr<KosztorysWydruku> Kosztorys() const {
        const Przypadek& c = GetParam();
        if (c.duzy) return std::make_unique<DuzyKosztorys>(c.typ);
        return std::make_unique<KosztorysWydruku>(c.typ);
    }
};

// Headings on the built-in heading blocks, every print type of the calculation.
TEST_P(TableLayout, HeadingsStandAboveTheirColumnsAndTextsStayApart) {
    testing::NaglowkiWbudowane wbudowane;
    const auto e = Kosztorys();
    // Type 3 is type 0 with the resources' own heading above each item's resources.
    constexpr int kOpcjaNaglowekSrodkow = 26;
    for (std::uint8_t typ : {0, 1, 2, 3}) {
        e->k->ParamWydruku().KalkTypWydr = typ % 3;
        e->k->ParamWydruku().setOpcja(kOpcjaNaglowekSrodkow, typ == 3);
        for (const Element& el : Elementy()) {
            if (typ > 0 && std::string(el.nazwa) != "kalkulacja") continue;
            const std::string opis = std::string(GetParam().nazwa) + " " + el.nazwa + " type " + std::to_string(typ);
            auto w = el.utworz();
            w->Wermat = e->k.get();
            w->Przygotuj();
            w->Paginuj();
            SprawdzNaglowki(w->Tekst(), opis);
            ASSERT_FALSE(w->Tekst().Strony().empty()) << opis;
            for (std::size_t i = 0; i < w->Tekst().Strony().size(); ++i)
                SprawdzTeksty(*w->Tekst().Strony()[i], opis + " page " + std::to_string(i + 1));
        }
    }
}

// The same printouts with the estimate's print templates, played in black and white.
TEST_P(TableLayout, BlackAndWhiteDarkensNothingTheColourPageLeavesWhite) {
    const auto e = Kosztorys();
    std::vector<Element> elementy = Elementy();
    elementy.push_back({"strona tytulowa", [] { return std::make_unique<TWydrukStronaTyt>(); }});
    for (const Element& el : elementy) {
        const std::string opis = std::string(GetParam().nazwa) + " " + el.nazwa;
        auto w = el.utworz();
        w->Wermat = e->k.get();
        w->Przygotuj();
        w->Paginuj();
        const auto& strony = w->Tekst().Strony();
        ASSERT_FALSE(strony.empty()) << opis;
        // The first pages hold the templates' heading blocks; the last one the closing ones.
        for (std::size_t i = 0; i < strony.size(); ++i)
            if (i < 2 || i + 1 == strony.size())
                SprawdzCzarnoBialo(*strony[i], opis + " page " + std::to_string(i + 1));
    }
}

// The text runs of one printed line, left to right, blanks trimmed.
struct TRunLinii {
    std::string tekst;
    int x, prawa;
};

// The printed lines of a document, each as its runs; with `slowami` each run is cut into
// its words, a caption set with blanks between its letters giving one word a letter.
std::vector<std::vector<TRunLinii>> LinieStron(TMLineWydruk& d, bool slowami = false) {
    std::vector<std::vector<TRunLinii>> wynik;
    for (const auto& s : d.Strony()) {
        std::map<int, std::vector<TRunLinii>> linie;
        for (const auto& e : s->Elementy()) {
            const auto* r = std::get_if<TRunTekstu>(&e);
            if (!r || r->Dlugosc == 0) continue;
            const std::u16string_view t = s->Tekst(*r);
            const auto poz = s->Pozycje(*r);
            std::size_t a = t.find_first_not_of(u' ');
            while (a != std::u16string_view::npos) {
                const std::size_t koniec = slowami ? t.find(u' ', a) : std::u16string_view::npos;
                const std::size_t b = t.substr(0, koniec).find_last_not_of(u' ');
                const int x = r->X + poz[a], prawa = b + 1 < t.size() ? r->X + poz[b + 1] : r->X + r->Szerokosc;
                linie[r->Y].push_back({Utf16NaUtf8(t.substr(a, b - a + 1)), x, prawa});
                a = koniec == std::u16string_view::npos ? koniec : t.find_first_not_of(u' ', koniec);
            }
        }
        for (auto& [y, runy] : linie) {
            std::sort(runy.begin(), runy.end(), [](const auto& l, const auto& p) { return l.x < p.x; });
            wynik.push_back(std::move(runy));
        }
    }
    return wynik;
}

bool Liczba(const std::string& t) {
    return t.find_first_of("0123456789") != std::string::npos &&
           t.find_first_not_of("0123456789 ,.-") == std::string::npos;
}

// The labour calculation's lines, as printed: the labour line of an item starts under the
// item's name, not in the symbol column; the hours' unit stands once on a line, after the
// hours; and the sums of the groups and of the estimate stand in the value and hours
// columns of the items' labour lines.
TEST(LabourLayout, LabourLineUnderTheItemNameAndSumsInTheItemsColumns) {
    InstalujDrukQt();
    {
        testing::NaglowkiWbudowane wbudowane;
        KosztorysWydruku e(TWermat2::kTradycyjny);
        TWydrukRobocizny w;
        w.Wermat = e.k.get();
        w.Przygotuj();
        w.Paginuj();
        const auto linie = LinieStron(w.Tekst());
        const std::string nazwa = "Wykopy ręczne";
        std::optional<int> xNazwy;
        int robotnikow = 0;
        std::set<int> wartosci, godziny, jednostki;
        for (const auto& l : linie) {
            for (const auto& r : l)
                if (r.tekst == nazwa) xNazwy = r.x;
            if (l.front().tekst == "Robotnik budowlany") {
                ++robotnikow;
                ASSERT_TRUE(xNazwy);
                EXPECT_NEAR(l.front().x, *xNazwy, kLuz) << "the labour line starts off the item's name column";
            }
            const auto n = std::count_if(l.begin(), l.end(), [](const auto& r) { return r.tekst == "r-godz"; });
            EXPECT_LE(n, 1) << "a line names the hours' unit twice: " << l.front().tekst;
            if (l.size() >= 3 && l.back().tekst == "r-godz" && Liczba(l[l.size() - 2].tekst) &&
                Liczba(l[l.size() - 3].tekst)) {
                jednostki.insert(l.back().prawa);
                godziny.insert(l[l.size() - 2].prawa);
                wartosci.insert(l[l.size() - 3].prawa);
            }
        }
        EXPECT_GE(robotnikow, 1);
        // The item's labour, the group "1" and the estimate's total at least.
        ASSERT_FALSE(wartosci.empty());
        EXPECT_LE(*wartosci.rbegin() - *wartosci.begin(), kLuz) << "values out of their column";
        EXPECT_LE(*godziny.rbegin() - *godziny.begin(), kLuz) << "hours out of their column";
        EXPECT_LE(*jednostki.rbegin() - *jednostki.begin(), kLuz) << "units out of their column";
    }
    OdinstalujDrukQt();
}

// A quantity as the estimate prints it: three decimals, where amounts have two.
bool Ilosc(const std::string& t) {
    const std::size_t przecinek = t.find(',');
    return Liczba(t) && przecinek != std::string::npos && t.size() - przecinek == 4;
}

// The calculation's R/M/S form as printed: each caption of the page heading stands over the
// values of its own column and over no other column's: "ILOŚĆ" over the items' quantities,
// R, M and S over the amounts of the items' sum lines (purchase costs and works prices in M),
// of the groups' sums and of the estimate's direct costs.
TEST(CalculationLayout, EachCaptionStandsOverItsOwnValueColumn) {
    InstalujDrukQt();
    {
        testing::NaglowkiWbudowane wbudowane;
        DuzyKosztorys e(TWermat2::kTradycyjny);
        for (std::uint8_t typ : {0, 1}) {
            e.k->ParamWydruku().KalkTypWydr = typ;
            TWydrukKalkulacja w;
            w.Wermat = e.k.get();
            w.Przygotuj();
            w.Paginuj();
            const std::string opis = "print type " + std::to_string(typ);
            std::map<std::string, TRunLinii> podpisy;
            std::map<std::string, std::pair<int, int>> kolumny;  // the values' left and right ends
            auto wartosc = [&](const std::string& kolumna, const TRunLinii& r) {
                auto [it, nowa] = kolumny.try_emplace(kolumna, r.x, r.prawa);
                it->second = {std::min(it->second.first, r.x), std::max(it->second.second, r.prawa)};
            };
            for (const auto& l : LinieStron(w.Tekst(), true)) {
                if (std::any_of(l.begin(), l.end(), [](const auto& r) { return r.tekst == "ILOŚĆ"; }))
                    for (const auto& r : l)
                        if (r.tekst == "ILOŚĆ" || r.tekst == "R" || r.tekst == "M" || r.tekst == "S")
                            podpisy[r.tekst] = r;
            }
            for (const auto& l : LinieStron(w.Tekst())) {
                const std::size_t n = l.size();
                const bool liczby3 =
                    n >= 3 && Liczba(l[n - 1].tekst) && Liczba(l[n - 2].tekst) && Liczba(l[n - 3].tekst);
                if (n == 3 && (l[0].tekst == "R" || l[0].tekst == "M" || l[0].tekst == "T" || l[0].tekst == "S" ||
                               l[0].tekst == "CR")) {
                    wartosc(l[0].tekst == "R" || l[0].tekst == "S" ? l[0].tekst : "M", l[2]);
                } else if (liczby3 && (n == 3 || l[0].tekst.starts_with("Razem K. Bezpo"))) {
                    wartosc("R", l[n - 3]);
                    wartosc("M", l[n - 2]);
                    wartosc("S", l[n - 1]);
                } else if (n >= 2 && Ilosc(l[n - 1].tekst) && !Liczba(l[n - 2].tekst)) {
                    wartosc("ILOŚĆ", l[n - 1]);  // an item's line: its unit and quantity
                }
            }
            for (const std::string k : {"ILOŚĆ", "R", "M", "S"}) {
                ASSERT_TRUE(podpisy.count(k)) << opis << ": no caption " << k;
                ASSERT_TRUE(kolumny.count(k)) << opis << ": no values of " << k;
            }
            for (const auto& [nazwa, p] : podpisy)
                for (const auto& [kolumna, zakres] : kolumny) {
                    const bool nad = p.x < zakres.second && p.prawa > zakres.first;
                    EXPECT_EQ(nad, nazwa == kolumna) << opis << ": caption " << nazwa << " at " << p.x << "-" << p.prawa
                                                     << (nad ? " stands" : " does not stand") << " over the values of "
                                                     << kolumna << " at " << zakres.first << "-" << zakres.second;
                }
        }
    }
    OdinstalujDrukQt();
}

// What each page of a laid-out printout holds: how many of the root's page-header lines were
// drawn on it, and its other lines that print something, as (run, line) pairs.
struct ZawartoscStrony {
    int naglowkow = 0;
    std::vector<std::pair<TLinie*, int>> linie;
};

bool LiniaPusta(TLinia& l) {
    for (int i = 0; i < l.Count(); ++i) {
        TPole& p = l.Pole(i);
        if (p.Rodzaj == TPole::rObraz || p.Rodzaj == TPole::rRtf) return false;
        if (Tekstowe(p) && !Pusty(p.Tekst())) return false;
    }
    return true;
}

// A line of text (no picture strip of a template).
bool Tekstowa(TLinia& l) {
    for (int i = 0; i < l.Count(); ++i)
        if (Tekstowe(l.Pole(i)) && !Pusty(l.Pole(i).Tekst())) return true;
    return false;
}

std::vector<ZawartoscStrony> ZawartoscStron(TWydrukWermata& w) {
    TMLineWydruk& d = w.Tekst();
    std::vector<ZawartoscStrony> strony;
    std::map<TLinie*, int> nastepna;  // the next line of each run to be drawn
    const auto poprzedni = d.OnLinia;
    d.OnLinia = [&](TLinie& r, TMLineWydruk& dok) {
        const std::size_t nr = dok.Strony().size();
        if (strony.size() <= nr) strony.resize(nr + 1);
        if (r.Blok().Stan == TMLine::sNaglowek) {
            if (&r.Blok() == &dok.Korzen()) ++strony[nr].naglowkow;
        } else {
            const int i = nastepna[&r]++;
            if (!LiniaPusta(r.GetLinia(i))) strony[nr].linie.emplace_back(&r, i);
        }
        if (poprzedni) poprzedni(r, dok);
    };
    w.Paginuj();
    d.OnLinia = poprzedni;
    return strony;
}

// The pages of every table printout: the final total never stands alone on a page, and every
// page that carries lines of the table carries the table's headings above them (the root's
// page-header lines), also a page holding only closing lines. Items are added one by one so
// that the page break falls at every place of the closing lines.
TEST(TableLayoutPages, TheFinalTotalKeepsItsHeadingsAndALineBeforeIt) {
    InstalujDrukQt();
    for (bool wbudowane : {true, false}) {
        std::optional<testing::NaglowkiWbudowane> n;
        if (wbudowane) n.emplace();
        KosztorysWydruku e(TWermat2::kOfertowy);
        TGrupa* grupa = e.Grupa("9", "Roboty dodatkowe");
        for (int dodane = 0; dodane <= 24; ++dodane) {
            if (dodane > 0) {
                TPozycja* p = e.Pozycja(grupa, 0, "0201-02" + std::to_string(10 + dodane),
                                        "Roboty dodatkowe nr " + std::to_string(dodane), 2);
                e.Uzyj(p, kTypRobocizna, 0.5L, 21.5L, "", "Robotnicy");
                e.k->Przelicz();
            }
            for (const Element& el : Elementy()) {
                const std::string opis = std::string(el.nazwa) + (wbudowane ? "" : " with templates") + ", " +
                                         std::to_string(dodane) + " items added";
                auto w = el.utworz();
                w->Wermat = e.k.get();
                w->Przygotuj();
                const int naglowka = w->Tekst().Korzen().Naglowek.Count();
                const std::vector<ZawartoscStrony> strony = ZawartoscStron(*w);
                for (std::size_t s = 0; s < strony.size(); ++s) {
                    if (strony[s].linie.empty()) continue;
                    EXPECT_EQ(strony[s].naglowkow, naglowka)
                        << opis << ": page " << s + 1 << " lacks the table's headings";
                }
                // The page of the final total (the root's last closing line of text): a line of the
                // table's text stands before it there.
                TMLine& korzen = w->Tekst().Korzen();
                int ostatnia = -1;
                for (int i = 0; i < korzen.Stopka.Count(); ++i)
                    if (Tekstowa(korzen.Stopka.GetLinia(i))) ostatnia = i;
                if (ostatnia < 0) continue;
                for (std::size_t s = 0; s < strony.size(); ++s) {
                    int przed = 0;
                    bool jest = false;
                    for (const auto& [run, i] : strony[s].linie) {
                        if (run == &korzen.Stopka && i == ostatnia) jest = true;
                        else if (!jest && Tekstowa(run->GetLinia(i))) ++przed;
                    }
                    EXPECT_TRUE(!jest || przed > 0)
                        << opis << ": page " << s + 1
                        << " holds the final total alone: " << testing::LiniaWydruku(korzen.Stopka.GetLinia(ostatnia));
                }
            }
        }
    }
    OdinstalujDrukQt();
}

INSTANTIATE_TEST_SUITE_P(Estimates, TableLayout,
                         ::testing::Values(Przypadek{"traditional", TWermat2::kTradycyjny, false},
                                           Przypadek{"offer", TWermat2::kOfertowy, false},
                                           Przypadek{"investor", TWermat2::kInwestorski, false},
                                           Przypadek{"traditional300", TWermat2::kTradycyjny, true},
                                           Przypadek{"offer300", TWermat2::kOfertowy, true}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

}  // namespace
}  // namespace lurax
