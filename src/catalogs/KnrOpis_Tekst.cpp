// Building a norm description from an old plain-text description: numbered points, headings
// in capitals, dash items and running text get the ten paragraph styles by their level.
#include "catalogs/KnrOpis.h"

#include "core/CpLiteral.h"

#include <algorithm>
#include <cctype>

namespace lurax {

// Converts old plain-text lines into styled paragraphs. ZTekstu classifies each line as numbered,
// heading, enumerated or running text and keeps one pending paragraph in a TKonwersja. The order
// there matters: Emituj sends the pending paragraph out, Styl starts a new one, and only then is
// its text set. Styles are counted from 1: the heading, then point, text and subpoint for each of
// three levels. When only numbered points are wanted, TylkoNumerowana does the whole work instead.
const TKnrOpis::TStyl TKnrOpis::kStyle[10] = {
    {"Nagłówek"_cpv.data(), 0, 0, 0, 1, true, true},        {"1-Punkt"_cpv.data(), -20, 20, 0, 6, false, true},
    {"1-Tekst"_cpv.data(), 0, 20, 0, 0, false, false},      {"1-Podpunkt"_cpv.data(), -10, 30, 0, 0, false, false},
    {"2-Punkt"_cpv.data(), -30, 30, 0, 2, false, false},    {"2-Tekst"_cpv.data(), 0, 30, 0, 0, false, false},
    {"2-Podpunkt"_cpv.data(), -10, 40, 0, 0, false, false}, {"3-Punkt"_cpv.data(), -40, 40, 0, 2, false, false},
    {"3-Tekst"_cpv.data(), 0, 40, 0, 0, false, false},      {"3-Podpunkt"_cpv.data(), -10, 50, 0, 0, false, false},
};

namespace {

// Trims blanks only, not tabs; a line of nothing but blanks gives an empty string.
std::string Przytnij(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string PrzytnijPrawo(const std::string& s) {
    const auto b = s.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(0, b + 1);
}

// "12.3." and the rest of the line; false for a line that is not numbered.
bool Numerowana(const std::string& linia, std::string& numer, std::string& tekst, int& poziom) {
    std::size_t i = 0;
    while (i < linia.size() && (std::isdigit(static_cast<unsigned char>(linia[i])) || linia[i] == '.')) ++i;
    // The length test comes first and protects the index reads on an empty line. "12." passes, but
    // "12.5 m" fails because its leading digits and dots end in 5.
    if (i < 2 || !std::isdigit(static_cast<unsigned char>(linia[0])) || linia[i - 1] != '.') return false;
    numer = linia.substr(0, i);
    tekst = Przytnij(linia.substr(i));
    // The final dot is left out of the count: "1." is level 1, "1.2." level 2, and "1.2.3." or
    // anything deeper level 3.
    const auto kropki = std::count(numer.begin(), numer.end() - 1, '.');
    poziom = kropki == 0 ? 1 : kropki == 1 ? 2 : 3;
    return true;
}

// The Polish capitals are compared as single bytes, so the result does not depend on the locale.
bool Wielka(unsigned char c) {
    static const std::string polskie = "ĄĆĘŁŃÓŚŹŻ"_cp;
    return (c >= 'A' && c <= 'Z') || polskie.find(static_cast<char>(c)) != std::string::npos;
}

bool Naglowek(const std::string& linia) {
    // A heading has its first 20 columns blank and after them only capitals and blanks, so a digit
    // or a dash rules it out. A line of blanks passes this test but ends with no letter found.
    if (linia.size() <= 20 || linia.find_first_not_of(' ') < 20) return false;
    bool litera = false;
    for (std::size_t i = 20; i < linia.size(); ++i) {
        const auto c = static_cast<unsigned char>(linia[i]);
        if (c == ' ') continue;
        if (!Wielka(c)) return false;
        litera = true;
    }
    return litera;
}

// Tells lines laid out in columns: five dashes in a row, 20 blanks in a row, or at least 11
// characters of which half or more are blanks. With 12 characters, 6 blanks are enough and 5 are
// not.
bool Tabelaryczna(const std::string& s) {
    if (s.find("-----") != std::string::npos || s.find(std::string(20, ' ')) != std::string::npos) return true;
    const auto blanki = std::count(s.begin(), s.end(), ' ');
    return s.size() >= 11 && static_cast<std::size_t>(blanki) * 2 >= s.size();
}

struct TKonwersja {
    std::vector<TKnrOpis::TElement>& wynik;
    TKnrOpis::TAkapit akapit;
    bool pogrubiony = false;
    std::string tekst;

    // Starts the pending paragraph afresh and drops its runs, so the previous one must have been
    // emitted. The text is left alone, and nr counts from 1.
    void Styl(int nr) {
        const TKnrOpis::TStyl& s = TKnrOpis::kStyle[nr - 1];
        akapit = {};
        akapit.WcieciePierwszejLinii = static_cast<std::int16_t>(s.fi);
        akapit.WciecieZLewej = static_cast<std::uint16_t>(s.li);
        akapit.WciecieZPrawej = static_cast<std::uint16_t>(s.ri);
        akapit.OdstepPrzed = static_cast<std::uint8_t>(s.sb);
        akapit.Wysrodkowany = s.Wysrodkowany;
        pogrubiony = s.Pogrubiony;
    }

    // The digit of "m2" or "m3" after a blank or a digit is a run of the second font.
    void Emituj() {
        const std::uint8_t atr = pogrubiony ? TKnrOpis::kBold : 0;
        std::size_t od = 0;
        // "5 m2 muru" becomes the runs "5 m", "2" and " muru", the middle one in the second font.
        // The bounds leave room for the character before the "m" and the digit after it.
        for (std::size_t i = 1; i + 1 < tekst.size(); ++i) {
            const char p = tekst[i - 1];
            if (tekst[i] != 'm' || (tekst[i + 1] != '2' && tekst[i + 1] != '3')) continue;
            if (p != ' ' && !std::isdigit(static_cast<unsigned char>(p))) continue;
            akapit.Teksty.push_back({atr, tekst.substr(od, i + 1 - od)});
            akapit.Teksty.push_back({static_cast<std::uint8_t>(atr | TKnrOpis::kFont2), tekst.substr(i + 1, 1)});
            od = i + 2;
        }
        if (od < tekst.size()) akapit.Teksty.push_back({atr, tekst.substr(od)});
        // The paragraph goes out even without text, as a blank line.
        wynik.emplace_back(akapit);
        akapit.Teksty.clear();
        tekst.clear();
    }
};

void TylkoNumerowana(std::vector<TKnrOpis::TElement>& wynik, const std::vector<std::string>& linie) {
    std::vector<std::pair<std::string, std::string>> punkty;
    // An unnumbered line joins the point before it; those ahead of the first point are dropped
    // once a point is found.
    for (const std::string& l : linie) {
        std::string numer, tekst;
        int poziom = 0;
        if (Numerowana(l, numer, tekst, poziom)) punkty.emplace_back(numer, tekst);
        else if (!punkty.empty() && !Przytnij(l).empty())
            punkty.back().second += (punkty.back().second.empty() ? "" : " ") + Przytnij(l);
    }
    // Without a single numbered line, the whole text becomes one point with an empty number.
    if (punkty.empty()) {
        std::string calosc;
        for (const std::string& l : linie)
            if (!Przytnij(l).empty()) calosc += (calosc.empty() ? "" : " ") + Przytnij(l);
        punkty.emplace_back("", calosc);
    }
    for (const auto& [numer, tekst] : punkty) {
        TKonwersja k{wynik, {}, false, {}};
        k.Styl(2);
        k.akapit.OdstepPrzed = 0;
        // Adds the run directly rather than through Emituj, so the text is not bold, although
        // style 2 is, and "m2" is not split.
        k.akapit.Teksty.push_back({0, numer + "\t" + tekst});
        wynik.emplace_back(k.akapit);
    }
}

// A line whose dash comes within its first few characters starts an enumerated paragraph
// of the level; false for any other line.
bool Wyliczenie(TKonwersja& k, const std::string& linia, int poziom) {
    // Up to five characters may stand before the dash, so "a) - tekst" qualifies while a dash in
    // the middle of a sentence does not.
    const std::size_t myslnik = linia.find("- ");
    if (myslnik == std::string::npos || Przytnij(linia.substr(0, myslnik)).size() > 5) return false;
    // The previous paragraph must go out before Styl resets it.
    k.Emituj();
    const int styl = poziom == 1 ? 4 : poziom == 2 ? 7 : 10;
    k.Styl(styl);
    const std::string prefiks = Przytnij(linia.substr(0, myslnik));
    std::size_t za = myslnik + 1;
    while (za < linia.size() && linia[za] == ' ') ++za;
    k.tekst = prefiks + (prefiks.empty() ? "" : " ") + "-\t" + linia.substr(za);
    if (!prefiks.empty()) {
        // The first line stays where it was while the following lines move right.
        const int li = std::max<int>(TKnrOpis::kStyle[styl - 1].li, 10 * static_cast<int>(za) - 30);
        // For "  a) - tekst" at level 1, za is 7 and li is 10 * 7 - 30 = 40, which is 10 more than
        // the style's 30. The first-line indent drops from -10 to -20, so the line still starts at
        // 20.
        const int zmiana = li - TKnrOpis::kStyle[styl - 1].li;
        k.akapit.WciecieZLewej = static_cast<std::uint16_t>(li);
        k.akapit.WcieciePierwszejLinii = static_cast<std::int16_t>(TKnrOpis::kStyle[styl - 1].fi - zmiana);
    }
    return true;
}

}  // namespace

void TKnrOpis::ZTekstu(bool tylkoNumerowana, const std::vector<std::string>& linie) {
    elementy_.clear();
    if (tylkoNumerowana) return TylkoNumerowana(elementy_, linie);
    TKonwersja k{elementy_, {}, false, {}};
    // True from the start, so the lines before the first numbered one each become a heading.
    bool naglowki = true;
    int poziom = 1;
    k.Styl(1);
    for (std::size_t n = 0; n < linie.size(); ++n) {
        const std::string& linia = linie[n];
        const bool pierwsza = n == 0;
        std::string numer, reszta;
        int p = 0;
        if (Numerowana(linia, numer, reszta, p)) {
            // Nothing is pending at the first line, and emitting there would add a blank
            // paragraph.
            if (!pierwsza) k.Emituj();
            naglowki = false;
            poziom = p;
            k.Styl(poziom == 1 ? 2 : poziom == 2 ? 5 : 8);
            k.tekst = numer + "\t" + reszta;
            continue;
        }
        if (!naglowki && Naglowek(linia)) {
            if (!pierwsza) k.Emituj();
            // Emits an empty heading paragraph as a gap; the heading branch below then emits a
            // second one before it takes the text.
            k.Styl(1);
            k.Emituj();
            naglowki = true;
        }
        if (naglowki) {
            if (!pierwsza) k.Emituj();
            k.Styl(1);
            k.tekst = Przytnij(linia);
            continue;
        }
        if (Wyliczenie(k, linia, poziom)) continue;
        const std::string dotad = PrzytnijPrawo(k.tekst);
        const bool tab = Tabelaryczna(linia);
        // A line continues the pending text unless that text ends in a full stop or either of them
        // looks tabular.
        if ((dotad.empty() || dotad.back() != '.') && !tab && !Tabelaryczna(k.tekst)) {
            if (!Przytnij(linia).empty()) k.tekst += (k.tekst.empty() ? "" : " ") + Przytnij(linia);
            // Bold is applied when the paragraph is emitted, so a point that runs over several
            // lines loses it altogether. A blank line joined here has the same effect.
            k.pogrubiony = false;
        } else {
            k.Emituj();
            k.Styl(poziom == 1 ? 3 : poziom == 2 ? 6 : 9);
            // A tabular line keeps its leading blanks, which hold its columns in place.
            k.tekst = tab ? PrzytnijPrawo(linia) : Przytnij(linia);
        }
    }
    // The last paragraph has no following line to send it out; empty input adds nothing.
    if (!k.tekst.empty()) k.Emituj();
}

}  // namespace lurax
