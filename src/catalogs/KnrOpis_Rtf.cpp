// Rebuilding a norm description from the RTF of the description editor. Groups are
// followed (their formatting ends with them) and destinations the document has no use for
// are skipped; each character is decoded by its font's character set, so that the
// Western characters of the second font come back as the second font.
#include "catalogs/KnrOpis.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace lurax {

namespace {

// Parses RTF into paragraphs and tables in one forward pass. ZRtf first lets Tabele find the font
// and colour tables, then sets the position p to the first \pard and has Czytaj run to the end of
// the text. Characters gather in the current run and runs in the current paragraph; \par moves
// that paragraph into the result, or puts the next table in place of a protected marker line.
// Braces save and restore only the attributes, protection and font held in this state, while
// paragraph settings carry on past them.
struct TStan {
    std::uint8_t atr = 0;
    bool chroniony = false;
    int czcionka = 0;
};

struct TCzytnik {
    const std::string& rtf;
    const TTabelki& tabelki;
    // This is the document's own element list, so the results land there as they are read.
    std::vector<TKnrOpis::TElement>& wynik;

    std::size_t p = 0;
    std::map<int, bool> zachodnie;  // font number -> Western character set
    std::vector<std::uint32_t> kolory;
    std::vector<TStan> stos;
    TStan st;
    TKnrOpis::TAkapit akapit;
    TKnrOpis::TTekst run;
    int nastepnaTabelka = 0;
    int uc = 1;
    // The current run holds protected text (its group may have ended before the "\par").
    bool runChroniony = false;

    bool Zachodnia(int f) const {
        auto it = zachodnie.find(f);
        // A font missing from the font table counts as Western only if its number is 1, as in the
        // head JakoRtf writes.
        return it != zachodnie.end() ? it->second : f == 1;
    }
    std::uint8_t Atrybuty() const {
        // The second-font bit follows from the current font's character set, so any such bit in
        // the saved attributes is masked out first.
        std::uint8_t a = st.atr & ~TKnrOpis::kFont2;
        return Zachodnia(st.czcionka) ? (a | TKnrOpis::kFont2) : a;
    }
    // An empty run is dropped, so formatting without text leaves nothing behind. The run keeps its
    // attributes for the text that follows.
    void ZamknijRun() {
        if (!run.Tekst.empty()) akapit.Teksty.push_back(run);
        run.Tekst.clear();
        runChroniony = false;
    }
    // Formatting changes close the run that has text before they apply.
    void Uzgodnij() {
        // This runs when a character arrives, not when a control word does, so \b and \b0 with no
        // text between them do not split the run.
        const std::uint8_t a = Atrybuty();
        if (a == run.Atrybuty) return;
        ZamknijRun();
        run.Atrybuty = a;
    }
    void Znak(char c) {
        Uzgodnij();
        // Must follow Uzgodnij, because closing the old run there clears this flag.
        if (st.chroniony) runChroniony = true;
        run.Tekst += c;
    }
    void ZnakUnicode(char32_t u) {
        // Cp1250 is tried first unless the font is Western. U+00B2 is not in cp1250 but is 0xb2 in
        // cp1252, so under the first font it becomes a one-character run with the second-font bit.
        const int b = FromUnicode(CodePage::Cp1250, u);
        if (b >= 0 && !Zachodnia(st.czcionka)) return Znak(static_cast<char>(b));
        const int w = FromUnicode(CodePage::Cp1252, u);
        // A character in neither code page becomes a question mark.
        if (w < 0) return Znak(b >= 0 ? static_cast<char>(b) : '?');
        // A character only the Western set has is a run of the second font of its own.
        ZamknijRun();
        run.Atrybuty = static_cast<std::uint8_t>(Atrybuty() | TKnrOpis::kFont2);
        run.Tekst += static_cast<char>(w);
        ZamknijRun();
        run.Atrybuty = Atrybuty();
    }
    void ZnakBajt(unsigned char b) {
        // The same byte means different characters by font: 0xb3 is "ł" in cp1250 and a
        // superscript three in cp1252.
        ZnakUnicode(ToUnicode(Zachodnia(st.czcionka) ? CodePage::Cp1252 : CodePage::Cp1250, b));
    }
    // A marker counts only if it lies whole in the current run and that run or the current state
    // is protected. The whole run is then dropped, and runs already closed in the paragraph go out
    // as a paragraph before the table.
    void Par() {
        if ((st.chroniony || runChroniony) && run.Tekst.find(TKnrOpis::kLiniaTabelki) != std::string::npos) {
            run.Tekst.clear();
            runChroniony = false;
            if (!akapit.Teksty.empty()) wynik.emplace_back(akapit);
            akapit.Teksty.clear();
            // The first marker line takes table 0, the second table 1 and so on; once the list is
            // used up, a marker line adds nothing.
            if (nastepnaTabelka < tabelki.Liczba()) wynik.emplace_back(tabelki[nastepnaTabelka++]);
            return;
        }
        ZamknijRun();
        // A paragraph without runs is kept as a blank line. Only the runs are cleared afterwards,
        // so the next paragraph inherits the indents and stops until a \pard.
        wynik.emplace_back(akapit);
        akapit.Teksty.clear();
    }
    // Resets the paragraph settings but keeps the runs already read, since \pard can come before
    // the \par that ends them.
    void Pard() {
        TKnrOpis::TAkapit a;
        a.Teksty = std::move(akapit.Teksty);
        akapit = std::move(a);
    }
    void Tabulator(int v) {
        // The stop at the left indent of a hanging first line is the writer's own.
        if (akapit.WcieciePierwszejLinii < 0 && v == akapit.WciecieZLewej) return;
        // Slots fill from the front, which lets the writer stop at the first -1.
        for (auto& t : akapit.Tabulatory)
            if (t == -1) {
                t = static_cast<std::int16_t>(v);
                return;
            }
        // With all five slots taken, a further stop replaces the last one.
        akapit.Tabulatory[4] = static_cast<std::int16_t>(v);
    }
    void Przelacz(std::uint8_t bit, bool on) { st.atr = on ? (st.atr | bit) : (st.atr & ~bit); }
    // The automatic colour is not in the list, so \cfN looks up entry N-1. With the head JakoRtf
    // writes, \cf1 finds 0 and is not red, while \cf2 finds 0xff0000 and is.
    bool Czerwony(int n) const {
        // Any colour but black (or automatic) is the second colour.
        return n > 0 && n <= static_cast<int>(kolory.size()) && kolory[static_cast<std::size_t>(n - 1)] != 0;
    }

    // Formatting words change only the state or the paragraph settings; the run catches up at the
    // next character. Words not listed have no effect. Measures are cut from twips to whole
    // points, so 419 gives 20.
    void Slowo(const std::string& w, bool maLiczbe, int n) {
        // A bare \b switches on, \b0 switches off and \b1 switches on.
        const bool wlacz = !maLiczbe || n != 0;
        if (w == "par") Par();
        else if (w == "pard") Pard();
        else if (w == "protect") st.chroniony = wlacz;
        else if (w == "qc") akapit.Wysrodkowany = true;
        else if (w == "ql" || w == "qj" || w == "qr") akapit.Wysrodkowany = false;
        else if (w == "fi") akapit.WcieciePierwszejLinii = static_cast<std::int16_t>(n / 20);
        else if (w == "li") akapit.WciecieZLewej = static_cast<std::uint16_t>(std::max(0, n / 20));
        else if (w == "ri") akapit.WciecieZPrawej = static_cast<std::uint16_t>(std::max(0, n / 20));
        else if (w == "sb") akapit.OdstepPrzed = static_cast<std::uint8_t>(std::clamp(n / 20, 0, 255));
        else if (w == "tx" || w == "tb") Tabulator(n / 20);
        else if (w == "plain") st.atr = 0, st.czcionka = 0, st.chroniony = false;
        else if (w == "b") Przelacz(TKnrOpis::kBold, wlacz);
        else if (w == "i") Przelacz(TKnrOpis::kItalic, wlacz);
        else if (w == "ul") Przelacz(TKnrOpis::kUnderline, wlacz);
        else if (w == "ulnone") Przelacz(TKnrOpis::kUnderline, false);
        else if (w == "cf") Przelacz(TKnrOpis::kRed, Czerwony(n));
        else if (w == "f") st.czcionka = maLiczbe ? n : 0;
        else if (w == "tab") Znak('\t');
        else if (w == "line") Znak(' ');
        else if (w == "uc") uc = maLiczbe ? n : 1;
        else if (w == "u") {
            // RTF writes the code as a signed 16-bit number, so -4096 stands for 61440, U+F000.
            ZnakUnicode(static_cast<char32_t>(n < 0 ? n + 65536 : n));
            PominZastepcze();
        }
    }

    void PominZastepcze() {
        for (int i = 0; i < uc && p < rtf.size(); ++i) {
            if (rtf[p] == '\\' && p + 1 < rtf.size() && rtf[p + 1] == '\'') p += 4;
            else if (rtf[p] == '{' || rtf[p] == '}' || rtf[p] == '\\') break;
            else ++p;
        }
    }

    // The control word at p (after the backslash): name, optional number, one blank.
    std::string CzytajSlowo(bool& maLiczbe, int& n) {
        std::string w;
        while (p < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[p]))) w += rtf[p++];
        const std::size_t start = p;
        if (p < rtf.size() && rtf[p] == '-') ++p;
        while (p < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[p]))) ++p;
        // A lone minus is not a number: p then goes back to start and the minus is read as text.
        // In "\fi-200 x" the number is -200 and the blank after it is consumed.
        maLiczbe = p > start && !(p == start + 1 && rtf[start] == '-');
        if (!maLiczbe) p = start;
        n = maLiczbe ? static_cast<int>(std::strtol(rtf.c_str() + start, nullptr, 10)) : -1;
        if (p < rtf.size() && rtf[p] == ' ') ++p;
        return w;
    }

    // Skips the group whose "{" was just read.
    void PominGrupe() {
        for (int poziom = 1; p < rtf.size() && poziom > 0; ++p) {
            // The character after a backslash is stepped over, so \{ and \} do not change the
            // depth.
            if (rtf[p] == '\\') ++p;
            else if (rtf[p] == '{') ++poziom;
            else if (rtf[p] == '}') --poziom;
        }
    }

    // A group that is a destination the document does not keep.
    bool Pomijana() const {
        // These are compared as prefixes at p, which stands just after the opening brace.
        static const char* const slowa[] = {"\\*", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\info", "\\pict"};
        for (const char* s : slowa)
            if (rtf.compare(p, std::char_traits<char>::length(s), s) == 0) return true;
        return false;
    }

    void Tabele() {
        // Fonts: "{\fN ... \fcharsetM ...;}"; colours: "\redR\greenG\blueB;" entries.
        const std::size_t f = rtf.find("{\\fonttbl");
        if (f != std::string::npos) {
            std::size_t q = f;
            // The search stops at the first \pard, so groups in the text are not taken for font
            // entries.
            while ((q = rtf.find("{\\f", q + 1)) != std::string::npos && q < rtf.find("\\pard")) {
                // Passes over groups such as \fonttbl or \field, whose word merely starts with
                // "f".
                if (!std::isdigit(static_cast<unsigned char>(rtf[q + 3]))) continue;
                const int nr = std::atoi(rtf.c_str() + q + 3);
                const std::size_t cs = rtf.find("\\fcharset", q);
                const std::size_t kon = rtf.find('}', q);
                // The character set must stand before the entry's closing brace, or the font is
                // taken as not Western. Set 0 is the Western one; 238 is not.
                zachodnie[nr] = cs != std::string::npos && cs < kon && std::atoi(rtf.c_str() + cs + 9) == 0;
            }
        }
        const std::size_t c = rtf.find("{\\colortbl");
        if (c == std::string::npos) return;
        const std::size_t kon = rtf.find('}', c);
        std::size_t q = rtf.find(';', c);  // the automatic colour comes first
        // Each entry lies between two semicolons, and the one after the last semicolon is cut off
        // by the closing brace.
        while (q != std::string::npos && q < kon) {
            const std::size_t nast = rtf.find(';', q + 1);
            if (nast == std::string::npos || nast > kon) break;
            const std::string wpis = rtf.substr(q + 1, nast - q - 1);
            auto skladowa = [&](const char* nazwa) {
                const std::size_t i = wpis.find(nazwa);
                return i == std::string::npos ? 0u
                                              : static_cast<std::uint32_t>(std::atoi(
                                                    wpis.c_str() + i + std::char_traits<char>::length(nazwa)));
            };
            // Packed as 0xRRGGBB, with a missing component as 0; Czerwony tests only whether the
            // result is zero.
            kolory.push_back(skladowa("\\red") << 16 | skladowa("\\green") << 8 | skladowa("\\blue"));
            q = nast;
        }
    }

    void Czytaj(std::size_t koniec) {
        while (p < koniec) {
            const char c = rtf[p++];
            if (c == '{') {
                if (Pomijana()) PominGrupe();
                else stos.push_back(st);
            } else if (c == '}') {
                // A closing brace with nothing saved belongs to a group opened before the text and
                // is ignored.
                if (!stos.empty()) st = stos.back(), stos.pop_back();
            } else if (c == '\r' || c == '\n') {
            } else if (c != '\\') {
                Znak(c);
            } else if (p < koniec) {
                Sterowanie();
            }
        }
    }

    // The caller makes sure that p is inside the text and on the character after the backslash.
    void Sterowanie() {
        const char c = rtf[p];
        if (c == '\\' || c == '{' || c == '}') {
            ++p;
            return Znak(c);
        }
        if (c == '\'') {
            const std::string hex = rtf.substr(p + 1, 2);
            p += 3;
            char* e = nullptr;
            const long v = std::strtol(hex.c_str(), &e, 16);
            // Both digits must be valid hex; otherwise the escape is dropped without a character.
            if (hex.size() == 2 && e == hex.c_str() + 2) ZnakBajt(static_cast<unsigned char>(v));
            return;
        }
        if (c == '~') return ++p, Znak(static_cast<char>(0xA0));
        // Other control symbols are dropped together with their backslash.
        if (!std::isalpha(static_cast<unsigned char>(c))) return void(++p);
        bool maLiczbe = false;
        int n = -1;
        const std::string w = CzytajSlowo(maLiczbe, n);
        Slowo(w, maLiczbe, n);
    }
};

}  // namespace

void TKnrOpis::ZRtf(const std::string& rtf, const TTabelki& tabelki) {
    elementy_.clear();
    // Cutting the closing braces and blanks off the end leaves the last real content as the end.
    // The set begins with a zero character, hence its explicit length.
    std::size_t koniec = rtf.size();
    while (koniec > 0 && std::string_view("\0\n\r }", 5).find(rtf[koniec - 1]) != std::string_view::npos) --koniec;
    const std::size_t start = rtf.find("\\pard");
    if (start == std::string::npos) return;
    // The initialisers go by position, so they must follow the order of TCzytnik's fields.
    TCzytnik r{rtf, tabelki, elementy_, 0, {}, {}, {}, {}, {}, {}, 0, 1, false};
    // Has to run before the text is read, because the reading starts behind the font and colour
    // tables.
    r.Tabele();
    // Groups opened before the text (the document's own) are not closed inside it.
    r.p = start;
    r.Czytaj(koniec);
    r.ZamknijRun();
    // Keeps a last paragraph that has no \par. After a final \par there are no runs left, so no
    // blank paragraph is added.
    if (!r.akapit.Teksty.empty()) elementy_.emplace_back(r.akapit);
}

}  // namespace lurax
