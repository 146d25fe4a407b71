// The RTF tokenizer and its group state machine. One pass, no recursion: a group deeper
// than the limit is skipped by counting braces, so no input can exhaust the stack.
#include "ui/rtf/RtfParser.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <map>
#include <set>

namespace lurax {
namespace {

// Turns RTF bytes into a TRtfDokument in a single pass. ParsujRtf checks the size, then Parser
// takes one byte, brace or control word per step: an opening brace saves the current state on a
// stack, a closing one restores it, and the state's destination decides whether what arrives is
// document text, a font or colour entry, picture data, a field instruction or nothing. Text ends
// up in Znak, which appends to the last fragment of the last paragraph. The font and colour tables
// and the picture being read lie outside the stack, so they outlast the groups that fill them.
// Damage sets Uszkodzony and reading continues as far as it can.
enum class Cel { Tekst, Pomin, Czcionki, Kolory, Obrazek, Instrukcja };

// Measures are in twips, 1440 to the inch. The values gather in the state and are copied into a
// paragraph by ZamknijAkapit.
struct FormatAkapitu {
    TRtfWyrownanie Wyrownanie = TRtfWyrownanie::Lewo;
    int Lewe = 0, Prawe = 0, Pierwsza = 0, Przed = 0, Po = 0;
    std::vector<int> Tabulatory;
};

// Everything a group inherits from its parent and gives up at its closing brace. A setting that
// must outlive its group does not belong here.
struct Stan {
    Cel cel = Cel::Tekst;
    TRtfZnaki znaki;
    // The number is kept beside the name in `znaki` because the charset for decoding bytes is
    // looked up by number; -1 means no font has been chosen yet.
    int czcionka = -1;
    int uc = 1;
    FormatAkapitu akapit;
    std::u16string poleLink;  // the HYPERLINK target of the field this group belongs to
};

struct Czcionka {
    std::u16string nazwa;
    // -1 when the table names no charset; bytes are then decoded in the document's code page.
    int charset = -1;
};

// Destinations whose text is not part of the document.
const std::set<std::string, std::less<>>& Pomijane() {
    // Includes "nonshppict", the second copy of a picture already given in "shppict"; reading both
    // would show it twice. The transparent comparison lets a string_view be looked up without
    // building a string.
    static const std::set<std::string, std::less<>> s = {
        "stylesheet",   "info",      "header",    "headerl",  "headerr",   "headerf",
        "footer",       "footerl",   "footerr",   "footerf",  "footnote",  "annotation",
        "nonshppict",   "pntext",    "pntxta",    "pntxtb",   "listtable", "listoverridetable",
        "revtbl",       "rsidtbl",   "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "filetbl",   "objdata",  "objclass",  "bkmkstart",
        "bkmkend",      "txe",       "xe",        "tc",       "comment",   "atnid",
        "atnauthor",    "private",   "fchars",    "lchars",   "pgdsctbl",  "template",
        "userprops",    "docvar",    "author",    "operator", "title",     "subject"};
    return s;
}

// Destinations after "\*" that this reader understands (the rest are skipped whole).
bool ZnanyPoGwiazdce(std::string_view w) { return w == "fldinst" || w == "shppict" || w == "pict"; }

// Accepts font charsets and code page numbers alike, as the two sets of values do not overlap: 238
// and 1250 both give Cp1250. An unknown number gives nothing, and the caller keeps its own
// fallback.
std::optional<CodePage> StronaZnakow(int charsetOrCpg) {
    switch (charsetOrCpg) {
        case 238:
        case 1250: return CodePage::Cp1250;
        case 186:
        case 1257: return CodePage::Cp1257;
        case 204:
        case 1251: return CodePage::Cp1251;
        case 0:
        case 1252: return CodePage::Cp1252;
        default: return std::nullopt;
    }
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Litera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Longer words are cut to this length and mark the document as damaged, but are still consumed
// whole.
constexpr int kMaxSlowo = 32;
// Further digits are consumed without being counted, so the value fits easily in a long long
// before it is clamped.
constexpr int kMaxCyfr = 10;

// Good for one reading, since Czytaj moves the document out. It keeps a view of the text and a
// reference to the limits, so both must outlive it.
class Parser {
public:
    // There is a paragraph from the start, so Biezacy() can take the last one without a check.
    Parser(std::string_view s, const TRtfLimity& l) : s_(s), l_(l) { doc_.Akapity.emplace_back(); }

    TRtfDokument Czytaj() {
        // A wrong beginning is only noted; the text is still read.
        if (s_.substr(0, 5) != "{\\rtf") doc_.Uszkodzony = true;
        while (i_ < s_.size() && !koniec_) Krok();
        if (!stos_.empty()) doc_.Uszkodzony = true;
        ZamknijAkapit();
        // A closing "\par" opens a paragraph that nothing follows: "a\par" gives "a" and an empty
        // one, which is dropped here. One that carries a page break stays.
        if (doc_.Akapity.size() > 1 && doc_.Akapity.back().Fragmenty.empty() && !doc_.Akapity.back().NowaStrona)
            doc_.Akapity.pop_back();
        return std::move(doc_);
    }

private:
    void Krok() {
        const char c = s_[i_++];
        switch (c) {
            case '{': Otworz(); break;
            case '}': Zamknij(); break;
            case '\\': Sterujace(); break;
            case '\r':
            case '\n': break;
            case '\t': Znak(u'\t'); break;
            default:
                // Other control characters are dropped. The cast matters where char is signed:
                // bytes above 0x7F would be negative and fail the comparison.
                if (static_cast<unsigned char>(c) >= 0x20) Bajt(static_cast<unsigned char>(c));
        }
    }

    void Otworz() {
        pomijajU_ = 0;
        nowyFragment_ = true;
        if (static_cast<int>(stos_.size()) >= l_.Glebokosc) {
            PominGrupe();
            return;
        }
        // Saves the parent's state while st_ goes on unchanged, which is how a group inherits its
        // formatting and destination.
        stos_.push_back(st_);
        gwiazdka_ = false;
        poczatekGrupy_ = true;
    }

    // Skips a group nested too deep, up to its balancing brace (or the end of the text).
    void PominGrupe() {
        doc_.Uszkodzony = true;
        int glebokosc = 1;
        while (i_ < s_.size() && glebokosc > 0) {
            const char c = s_[i_++];
            // Steps over the escaped character, so that "\{" and "\}" do not upset the count.
            if (c == '\\') ++i_;
            else if (c == '{') ++glebokosc;
            else if (c == '}') --glebokosc;
        }
    }

    void Zamknij() {
        pomijajU_ = 0;
        nowyFragment_ = true;
        gwiazdka_ = false;
        if (stos_.empty()) {  // a stray brace in a text that did not open with one
            doc_.Uszkodzony = true;
            koniec_ = true;
            return;
        }
        // Comparing the closing group's destination with its parent's shows when the destination
        // itself ends. A group nested inside a picture or an instruction shares its destination
        // and completes nothing.
        const Cel byl = st_.cel;
        Stan rodzic = std::move(stos_.back());
        stos_.pop_back();
        // Stores an entry that had no closing semicolon. After a semicolon czcionkaNr_ is already
        // -1 and the call does nothing.
        if (byl == Cel::Czcionki) ZatwierdzCzcionke();
        // Text without a "\f" of its own is in the default font, once the table names it.
        if (byl == Cel::Czcionki && rodzic.cel != Cel::Czcionki && rodzic.czcionka < 0) {
            auto it = czcionki_.find(deff_);
            if (it != czcionki_.end()) rodzic.znaki.Czcionka = it->second.nazwa;
            rodzic.czcionka = deff_;
        }
        if (byl == Cel::Obrazek && rodzic.cel != Cel::Obrazek) ZamknijObrazek(rodzic);
        // The instruction's parent is the field's group. Keeping the target in that state lets the
        // "\fldrslt" group, opened next to the instruction, inherit it.
        if (byl == Cel::Instrukcja && rodzic.cel != Cel::Instrukcja) rodzic.poleLink = LinkZInstrukcji();
        st_ = std::move(rodzic);
        koniec_ = stos_.empty();  // the document's own group has closed: what follows is not RTF
    }

    // Reads what follows a backslash: a single symbol, or a word with an optional signed number.
    // In "\li-720 x" the word is "li", the number -720, the space is swallowed and "x" is text.
    void Sterujace() {
        if (i_ >= s_.size()) return;
        const char c = s_[i_];
        if (!Litera(c)) {
            ++i_;
            Symbol(c);
            return;
        }
        std::string slowo;
        while (i_ < s_.size() && Litera(s_[i_])) {
            if (static_cast<int>(slowo.size()) < kMaxSlowo) slowo += s_[i_];
            else doc_.Uszkodzony = true;
            ++i_;
        }
        std::optional<long long> param;
        bool minus = false;
        if (i_ < s_.size() && s_[i_] == '-') {
            minus = true;
            ++i_;
        }
        int cyfry = 0;
        long long v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            if (cyfry++ < kMaxCyfr) v = v * 10 + (s_[i_] - '0');
            ++i_;
        }
        // Keeps the number within int: "\fs99999999999" has its first ten digits read as
        // 9999999999 and becomes 2147483647.
        if (cyfry > 0) param = std::clamp(minus ? -v : v, -2147483647LL, 2147483647LL);
        // Only one space belongs to the control word; a second one is text.
        if (i_ < s_.size() && s_[i_] == ' ') ++i_;
        Slowo(slowo, param);
    }

    void Symbol(char c) {
        switch (c) {
            case '\'': Szesnastkowy(); return;
            case '\\':
            case '{':
            case '}': Bajt(static_cast<unsigned char>(c)); return;
            case '~': Znak(u'\u00A0'); return;
            case '_': Znak(u'\u2011'); return;
            case '\r':
            // A backslash right before a line end means the same as "\par".
            case '\n':
                if (Tekstowy()) NowyAkapit();
                return;
            case '*': gwiazdka_ = true; return;
            default: return;  // "\-" optional hyphen, "\:" and "\|" index marks
        }
    }

    void Szesnastkowy() {
        const int hi = i_ < s_.size() ? Hex(s_[i_]) : -1;
        const int lo = i_ + 1 < s_.size() ? Hex(s_[i_ + 1]) : -1;
        // Nothing is consumed here, so the characters after the broken escape are read as usual.
        if (hi < 0 || lo < 0) {
            doc_.Uszkodzony = true;
            return;
        }
        i_ += 2;
        // "\'b9" gives 11 * 16 + 9 = 185, which Bajt decodes in the current font's code page; in
        // Cp1250 that is "ą".
        Bajt(static_cast<unsigned char>(hi * 16 + lo));
    }

    bool Tekstowy() const { return st_.cel == Cel::Tekst; }

    void Slowo(std::string_view w, std::optional<long long> p) {
        // A missing number counts as 1 here, while `wlacz` treats it as on: "\b" and "\b1" switch
        // bold on, "\b0" off.
        const int n = static_cast<int>(p.value_or(1));
        const bool wlacz = !p || *p != 0;
        // Read before both flags are cleared below: only the first word of a group or one after
        // "\*" may open a destination.
        const bool cel = poczatekGrupy_ || gwiazdka_;
        const bool poGwiazdce = gwiazdka_;
        poczatekGrupy_ = false;
        gwiazdka_ = false;
        if (w != "u") pomijajU_ = 0;
        nowyFragment_ = true;
        if (st_.cel == Cel::Pomin) {
            // Even in a skipped group the raw bytes must be jumped over, as they may contain
            // braces that would be taken for group ends.
            if (w == "bin") Binarne(n, false);
            return;
        }
        if (cel && Przeznaczenie(w, poGwiazdce)) return;
        if (st_.cel == Cel::Obrazek) return SlowoObrazka(w, n);
        if (st_.cel == Cel::Czcionki) return SlowoCzcionek(w, n);
        if (st_.cel == Cel::Kolory) return SlowoKolorow(w, n);
        if (w == "bin") return Binarne(n, false);
        if (w == "u") return Unicode(n);
        if (w == "uc") {
            st_.uc = std::clamp(n, 0, 10);
            return;
        }
        if (w == "ansicpg") {
            // An unknown code page leaves the current one in force.
            if (auto cp = StronaZnakow(n)) ansi_ = *cp;
            return;
        }
        if (w == "deff") {
            deff_ = n;
            return;
        }
        if (SlowoZnakow(w, n, wlacz)) return;
        if (SlowoAkapitu(w, n)) return;
        // Words that produce text or paragraphs count only in document text; the formatting words
        // above also apply inside a field instruction.
        if (st_.cel == Cel::Tekst) SlowoTekstu(w);
    }

    // A control word that opens a destination; true when it did.
    bool Przeznaczenie(std::string_view w, bool poGwiazdce) {
        // A starred word this reader does not know makes its whole group disappear. "\*\shppict"
        // passes and returns false, so the group stays ordinary text and the "\pict" inside it is
        // read.
        if (poGwiazdce && !ZnanyPoGwiazdce(w)) {
            st_.cel = Cel::Pomin;
            return true;
        }
        if (Pomijane().count(w)) st_.cel = Cel::Pomin;
        else if (w == "fonttbl") st_.cel = Cel::Czcionki;
        else if (w == "colortbl") st_.cel = Cel::Kolory;
        else if (w == "pict") OtworzObrazek();
        else if (w == "fldinst") {
            // In {\field{\*\fldinst HYPERLINK "a"}{\fldrslt b}} the instruction is collected here,
            // its group's end stores "a" in the field's state, and "\fldrslt" puts it on the
            // character "b".
            st_.cel = Cel::Instrukcja;
            instrukcja_.clear();
        } else if (w == "fldrslt") st_.znaki.Link = st_.poleLink;
        else if (w == "field") st_.poleLink.clear();
        else return false;
        return true;
    }

    bool SlowoZnakow(std::string_view w, int n, bool wlacz) {
        // Underline styles are not told apart: a word beginning with "ul" sets the one underline
        // flag, except "ulnone", which clears it, and "ulc", which is not an underline style.
        TRtfZnaki& z = st_.znaki;
        if (w == "plain") {
            // "\plain" resets character formatting, but the link comes from the surrounding field
            // and must survive it.
            std::u16string link = std::move(z.Link);
            z = TRtfZnaki{};
            z.Link = std::move(link);
            UstawCzcionke(deff_);
        } else if (w == "b") z.Pogrubienie = wlacz;
        else if (w == "i") z.Kursywa = wlacz;
        else if (w == "strike") z.Przekreslenie = wlacz;
        else if (w == "protect") z.Chronione = wlacz;
        else if (w == "v") z.Ukryte = wlacz;
        else if (w == "ulnone") z.Podkreslenie = false;
        else if (w.substr(0, 2) == "ul" && w != "ulc") z.Podkreslenie = wlacz;
        else if (w == "f") UstawCzcionke(n);
        else if (w == "fs") z.Rozmiar = std::clamp(n, 2, 2000);
        else if (w == "cf") z.Kolor = Kolor(n);
        else if (w == "cb") z.Tlo = Kolor(n);
        else if (w == "highlight") z.Tlo = n == 0 ? std::nullopt : Kolor(n);
        else return false;
        return true;
    }

    bool SlowoAkapitu(std::string_view w, int n) {
        FormatAkapitu& a = st_.akapit;
        const int tw = std::clamp(n, -31680, 31680);  // 22 inches either way
        if (w == "pard") a = FormatAkapitu{};
        else if (w == "ql") a.Wyrownanie = TRtfWyrownanie::Lewo;
        else if (w == "qc") a.Wyrownanie = TRtfWyrownanie::Srodek;
        else if (w == "qr") a.Wyrownanie = TRtfWyrownanie::Prawo;
        else if (w == "qj") a.Wyrownanie = TRtfWyrownanie::Obustronnie;
        else if (w == "li") a.Lewe = tw;
        else if (w == "ri") a.Prawe = tw;
        else if (w == "fi") a.Pierwsza = tw;
        else if (w == "sb") a.Przed = std::max(0, tw);
        else if (w == "sa") a.Po = std::max(0, tw);
        else if (w == "tx" || w == "tb") {
            // Tab stops beyond the 32nd are ignored without marking the document as damaged.
            if (a.Tabulatory.size() < 32) a.Tabulatory.push_back(std::max(0, tw));
        } else return false;
        return true;
    }

    void SlowoTekstu(std::string_view w) {
        static const std::map<std::string, char16_t, std::less<>> znaki = {
            {"tab", u'\t'},           {"line", u'\u2028'},    {"emdash", u'\u2014'},  {"endash", u'\u2013'},
            {"bullet", u'\u2022'},    {"lquote", u'\u2018'},  {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}, {"qmspace", u'\u2005'}};
        if (w == "par") return NowyAkapit();
        if (w == "page") return Strona();
        if (w == "pagebb") {
            // Marks the current paragraph itself, unlike "\page", which may have to start a new
            // one.
            Biezacy().NowaStrona = true;
            return;
        }
        if (w == "cell" || w == "nestcell") {
            Znak(u'\t');
            // Set after Znak, which clears the flag for each character of text it writes.
            poKomorce_ = true;
            return;
        }
        if (w == "row" || w == "nestrow") return KoniecWiersza();
        if (auto it = znaki.find(w); it != znaki.end()) Znak(it->second);
    }

    // ---- Text.

    void Bajt(unsigned char b) {
        if (pomijajU_ > 0) {
            --pomijajU_;
            return;
        }
        switch (st_.cel) {
            case Cel::Obrazek: return HexObrazka(static_cast<char>(b));
            case Cel::Kolory:
                // Only the semicolon matters here, as the components arrive as control words.
                if (b == ';') ZatwierdzKolor();
                return;
            case Cel::Czcionki:
                // Bytes before a font number or after the entry's semicolon belong to no name and
                // are dropped.
                if (b == ';') ZatwierdzCzcionke();
                else if (czcionkaNr_ >= 0 && czcionkaNazwa_.size() < l_.Nazwa)
                    czcionkaNazwa_ += ToUnicode(StronaDla(czcionkaCharset_), b);
                return;
            default: Znak(ToUnicode(StronaDla(CharsetBiezacy()), b), false);
        }
    }

    void Unicode(int n) {
        // RTF writes the code as a signed 16-bit number, so values above 32767 come out negative:
        // -3913 + 65536 = 61623.
        Znak(static_cast<char16_t>(n < 0 ? n + 65536 : n));
        // Must follow Znak, which resets the count to zero.
        pomijajU_ = st_.uc;
    }

    void Znak(char16_t c, bool resetujPomijanie = true) {
        if (resetujPomijanie) pomijajU_ = 0;
        if (c == u'\r' || c == u'\n') return;  // escaped line ends are no paragraphs; "\par" is
        if (st_.cel == Cel::Instrukcja) {
            if (instrukcja_.size() < l_.Nazwa) instrukcja_ += c;
            return;
        }
        if (st_.cel != Cel::Tekst) return;
        poKomorce_ = false;
        auto& fr = Biezacy().Fragmenty;
        // A brace or control word only calls for a comparison; a new fragment starts when the
        // formatting really differs or a picture came last. "a{\b b}c" makes three fragments,
        // "a{b}c" stays one.
        if (nowyFragment_ || fr.empty()) {
            nowyFragment_ = false;
            if (fr.empty() || fr.back().Obrazek >= 0 || !(fr.back().Znaki == st_.znaki)) {
                fr.emplace_back();
                fr.back().Znaki = st_.znaki;
            }
        }
        fr.back().Tekst += c;
    }

    // ---- Paragraphs.

    TRtfAkapit& Biezacy() { return doc_.Akapity.back(); }

    // Paragraph settings in force at the end count for the whole paragraph, so "a\qc b\par"
    // centres both letters. NowaStrona is not part of these settings and stays untouched.
    void ZamknijAkapit() {
        TRtfAkapit& a = Biezacy();
        const FormatAkapitu& f = st_.akapit;
        a.Wyrownanie = f.Wyrownanie;
        a.Lewe = f.Lewe;
        a.Prawe = f.Prawe;
        a.Pierwsza = f.Pierwsza;
        a.Przed = f.Przed;
        a.Po = f.Po;
        a.Tabulatory = f.Tabulatory;
    }

    // st_.akapit is left as it is: the next paragraph keeps the same settings until "\pard" or a
    // closing brace changes them.
    void NowyAkapit() {
        ZamknijAkapit();
        doc_.Akapity.emplace_back();
        nowyFragment_ = true;
        poKomorce_ = false;
    }

    // A page break stands before a paragraph; a second one in a row needs an empty paragraph
    // between, so that both survive.
    void Strona() {
        if (!Biezacy().Fragmenty.empty() || Biezacy().NowaStrona) NowyAkapit();
        Biezacy().NowaStrona = true;
    }

    // Table rows become paragraphs of tab-separated cells; the last cell's tab goes.
    void KoniecWiersza() {
        auto& fr = Biezacy().Fragmenty;
        // "a\cell b\cell\row" becomes "a", a tab and "b". The flag is true only directly after a
        // cell's end, so a tab that is part of the cell's text is kept.
        if (poKomorce_ && !fr.empty() && !fr.back().Tekst.empty() && fr.back().Tekst.back() == u'\t') {
            fr.back().Tekst.pop_back();
            if (fr.back().Tekst.empty()) fr.pop_back();
        }
        NowyAkapit();
    }

    // ---- Fonts and colours.

    void SlowoCzcionek(std::string_view w, int n) {
        // Begins a new entry and forgets the name and charset of the one before.
        if (w == "f") {
            czcionkaNr_ = n;
            czcionkaNazwa_.clear();
            czcionkaCharset_ = -1;
        } else if (w == "fcharset") {
            // Has to come before the name, because the name's bytes are decoded as they arrive.
            czcionkaCharset_ = n;
        }
    }

    void ZatwierdzCzcionke() {
        if (czcionkaNr_ < 0) return;
        while (!czcionkaNazwa_.empty() && czcionkaNazwa_.back() == u' ') czcionkaNazwa_.pop_back();
        // A full table still accepts a new definition of a number it already holds.
        if (static_cast<int>(czcionki_.size()) < l_.Tablica || czcionki_.count(czcionkaNr_))
            czcionki_[czcionkaNr_] = Czcionka{czcionkaNazwa_, czcionkaCharset_};
        else doc_.Uszkodzony = true;
        czcionkaNr_ = -1;
        czcionkaNazwa_.clear();
    }

    void UstawCzcionke(int n) {
        st_.czcionka = n;
        auto it = czcionki_.find(n);
        // An unknown font leaves the name empty, but its number is still remembered in the state.
        st_.znaki.Czcionka = it == czcionki_.end() ? std::u16string() : it->second.nazwa;
    }

    int CharsetBiezacy() const {
        auto it = czcionki_.find(st_.czcionka);
        return it == czcionki_.end() ? -1 : it->second.charset;
    }

    CodePage StronaDla(int charset) const { return StronaZnakow(charset).value_or(ansi_); }

    // Each component replaces only its own byte of 0xRRGGBB: red 255, green 128 and blue 0 give
    // 0xFF8000. The first one turns the empty entry into a real colour.
    void SlowoKolorow(std::string_view w, int n) {
        const std::uint32_t v = static_cast<std::uint32_t>(std::clamp(n, 0, 255));
        if (w == "red") kolor_ = (kolor_.value_or(0) & 0x00FFFF) | v << 16;
        else if (w == "green") kolor_ = (kolor_.value_or(0) & 0xFF00FF) | v << 8;
        else if (w == "blue") kolor_ = (kolor_.value_or(0) & 0xFFFF00) | v;
    }

    void ZatwierdzKolor() {
        // An entry without components is stored empty, so that numbers match positions:
        // "{\colortbl;\red255\green0\blue0;}" gives no colour at 0 and red at 1.
        if (static_cast<int>(kolory_.size()) < l_.Tablica) kolory_.push_back(kolor_);
        else doc_.Uszkodzony = true;
        kolor_.reset();
    }

    std::optional<std::uint32_t> Kolor(int n) const {
        // A number outside the table means no colour, as for an empty entry.
        if (n < 0 || n >= static_cast<int>(kolory_.size())) return std::nullopt;
        return kolory_[static_cast<std::size_t>(n)];
    }

    // ---- Pictures.

    void OtworzObrazek() {
        st_.cel = Cel::Obrazek;
        obraz_ = TRtfObrazek{};
        // A digit left over from an earlier picture must not pair with the first digit of this
        // one.
        polBajtu_ = -1;
        skalaX_ = skalaY_ = 100;
        pikseleX_ = pikseleY_ = 0;
    }

    void SlowoObrazka(std::string_view w, int n) {
        if (w == "pngblip") obraz_.Typ = TRtfObrazek::Png;
        else if (w == "jpegblip") obraz_.Typ = TRtfObrazek::Jpeg;
        else if (w == "emfblip" || w == "wmetafile" || w == "macpict" || w == "dibitmap" || w == "wbitmap") {
            // Keeps the type word with its number, so "\wmetafile8" becomes "wmetafile8". A 1 is
            // left out, as a missing number looks the same here, except for "wmetafile", which
            // always carries one.
            obraz_.Typ = TRtfObrazek::Inny;
            obraz_.Slowo = std::string(w) + (n != 1 || w == "wmetafile" ? std::to_string(n) : "");
        } else if (w == "picwgoal") obraz_.SzerokoscTw = std::clamp(n, 0, 31680);
        else if (w == "pichgoal") obraz_.WysokoscTw = std::clamp(n, 0, 31680);
        else if (w == "picw") pikseleX_ = std::clamp(n, 0, 31680);
        else if (w == "pich") pikseleY_ = std::clamp(n, 0, 31680);
        else if (w == "picscalex") skalaX_ = std::clamp(n, 1, 1000);
        else if (w == "picscaley") skalaY_ = std::clamp(n, 1, 1000);
        else if (w == "bin") Binarne(n, true);
    }

    void HexObrazka(char c) {
        const int h = Hex(c);
        if (h < 0) return;  // blanks and line breaks between the digits
        // The first digit of a pair waits in polBajtu_ until the second arrives: "8" and then "9"
        // make the byte 0x89.
        if (polBajtu_ < 0) {
            polBajtu_ = h;
            return;
        }
        if (obraz_.Dane.size() < l_.Obrazek) obraz_.Dane += static_cast<char>(polBajtu_ * 16 + h);
        else obrazZaDuzy_ = true;
        polBajtu_ = -1;
    }

    // "\binN": N raw bytes follow; bounded by what remains and by the picture limit.
    void Binarne(long long n, bool doObrazka) {
        if (n <= 0) return;
        const std::size_t reszta = s_.size() - i_;
        std::size_t ile = static_cast<std::size_t>(n);
        if (ile > reszta) {
            doc_.Uszkodzony = true;
            ile = reszta;
        }
        if (doObrazka) {
            // The inner minimum keeps this unsigned subtraction from wrapping round.
            const std::size_t miejsce = l_.Obrazek - std::min(l_.Obrazek, obraz_.Dane.size());
            if (ile > miejsce) obrazZaDuzy_ = true;
            obraz_.Dane.append(s_.substr(i_, std::min(ile, miejsce)));
        }
        // Moves past all the bytes, including those that found no room; otherwise the rest would
        // be read as RTF.
        i_ += ile;
    }

    void ZamknijObrazek(const Stan& rodzic) {
        // A picture cut at the limit would be useless, so its bytes are dropped altogether; its
        // fragment and size still take their place in the text.
        if (obrazZaDuzy_) {
            doc_.Uszkodzony = true;
            obraz_.Dane.clear();
            obraz_.Typ = TRtfObrazek::Inny;
        }
        obrazZaDuzy_ = false;
        // Without a goal size the picture's own size stands (pixels at 96 per inch).
        obraz_.PikseleX = pikseleX_;
        obraz_.PikseleY = pikseleY_;
        // An inch is 1440 twips or 96 pixels, hence 15 per pixel: 200 pixels make 3000, and a
        // scale of 50 percent then leaves 1500.
        if (obraz_.SzerokoscTw == 0) obraz_.SzerokoscTw = pikseleX_ * 15;
        if (obraz_.WysokoscTw == 0) obraz_.WysokoscTw = pikseleY_ * 15;
        obraz_.SzerokoscTw = static_cast<int>(static_cast<long long>(obraz_.SzerokoscTw) * skalaX_ / 100);
        obraz_.WysokoscTw = static_cast<int>(static_cast<long long>(obraz_.WysokoscTw) * skalaY_ / 100);
        // A picture inside a font table or a field instruction has no place in the text and is not
        // kept.
        if (rodzic.cel != Cel::Tekst) return;
        doc_.Obrazki.push_back(std::move(obraz_));
        TRtfFragment f;
        f.Znaki = rodzic.znaki;
        f.Obrazek = static_cast<int>(doc_.Obrazki.size()) - 1;
        Biezacy().Fragmenty.push_back(std::move(f));
        // Text after the picture must start a fragment of its own.
        nowyFragment_ = true;
    }

    // ---- Fields: the target of HYPERLINK "target" (quoted or not).

    std::u16string LinkZInstrukcji() const {
        std::u16string s = instrukcja_;
        const std::size_t p = s.find(u"HYPERLINK");
        if (p == std::u16string::npos) return {};
        // 9 is the length of the word HYPERLINK.
        std::size_t b = s.find_first_not_of(u' ', p + 9);
        if (b == std::u16string::npos) return {};
        if (s[b] == u'"') {
            const std::size_t e = s.find(u'"', b + 1);
            // For HYPERLINK "abc" the quotes stand at 10 and 14, giving 3 characters from 11.
            // Without a closing quote the rest of the instruction is taken.
            return s.substr(b + 1, e == std::u16string::npos ? std::u16string::npos : e - b - 1);
        }
        const std::size_t e = s.find(u' ', b);
        return s.substr(b, e == std::u16string::npos ? std::u16string::npos : e - b);
    }

    std::string_view s_;
    const TRtfLimity& l_;
    std::size_t i_ = 0;
    bool koniec_ = false;
    TRtfDokument doc_;
    // States of the enclosing groups; the current one is in st_, so the size equals the number of
    // open groups.
    std::vector<Stan> stos_;
    Stan st_;
    bool gwiazdka_ = false, poczatekGrupy_ = false, nowyFragment_ = true, poKomorce_ = false;
    int pomijajU_ = 0;
    // Used until "\ansicpg" names another page, and for fonts whose charset is missing or unknown.
    CodePage ansi_ = CodePage::Cp1252;
    int deff_ = 0;
    std::map<int, Czcionka> czcionki_;
    int czcionkaNr_ = -1, czcionkaCharset_ = -1;
    std::u16string czcionkaNazwa_;
    std::vector<std::optional<std::uint32_t>> kolory_;
    std::optional<std::uint32_t> kolor_;
    TRtfObrazek obraz_;
    // polBajtu_ is -1 when no hex digit is waiting for its partner.
    int polBajtu_ = -1, skalaX_ = 100, skalaY_ = 100, pikseleX_ = 0, pikseleY_ = 0;
    bool obrazZaDuzy_ = false;
    std::u16string instrukcja_;
};

}  // namespace

TRtfDokument ParsujRtf(std::string_view rtf, const TRtfLimity& limity) {
    // Checked before any parsing. The message shows whole megabytes rounded down, so 5.5 MB reads
    // as 5.
    if (rtf.size() > limity.Rozmiar)
        throw ERtfError("Tekst sformatowany jest za duży ("_cp + std::to_string(rtf.size() >> 20) + " MB)."_cp);
    return Parser(rtf, limity).Czytaj();
}

}  // namespace lurax
