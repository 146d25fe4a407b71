// The faces of a PDF document: found once per run font, embedded once per face at the end.
#include "print/qt/MiernikQt.h"
#include "print/qt/PisarzPdf_Stan.h"

#include <QByteArray>

#include <cctype>

namespace lurax {

namespace {

// Faces are resolved at this pixel size; glyph indexes and design advances do not depend on
// it and the underline's place is read per em.
constexpr int kRozmiarWzorcowy = 1000;

// Keeps only letters, digits and hyphens, which need no escaping in a PDF name: DejaVu Sans with
// style Bold gives DejaVuSans-Bold. The cast matters, as `isalnum` is undefined for negative
// values.
std::string NazwaPs(const QRawFont& raw) {
    std::string s;
    for (const char c : (raw.familyName() + QLatin1Char('-') + raw.styleName()).toStdString())
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') s += c;
    return s.empty() ? "Font" : s;
}

// PDF marks a subset with six capitals before the name. Face 0 gets LURAAA and face 27 gets
// LURABB; the tags repeat after 676 faces.
std::string TagPodzbioru(std::size_t nr) {
    std::string t = "LURA";
    t += char('A' + nr / 26 % 26);
    t += char('A' + nr % 26);
    return t;
}

// Builds the map from glyph index back to character that lets a reader search and copy: glyph 0x24
// standing for A gives the entry <0024> <0041>.
std::string ToUnicode(const TFontPdf& f) {
    static const char kHex[] = "0123456789ABCDEF";
    auto hex = [](std::string& s, unsigned v) {
        s += '<';
        for (int i = 12; i >= 0; i -= 4) s += kHex[(v >> i) & 0xF];
        s += '>';
    };
    std::string wpisy;
    int ile = 0;
    std::string s =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // The number of entries stands before the block, so entries are gathered first and counted.
    // With none waiting nothing is written, as an empty block would serve no purpose.
    auto wyslij = [&] {
        if (ile == 0) return;
        DopiszLiczbe(s, static_cast<long long>(ile));
        s += " beginbfchar\n" + wpisy + "endbfchar\n";
        wpisy.clear();
        ile = 0;
    };
    for (std::size_t g = 0; g < f.Unicode.size(); ++g) {
        if (!f.Uzyte[g] || f.Unicode[g] == 0) continue;
        hex(wpisy, static_cast<unsigned>(g));
        wpisy += ' ';
        hex(wpisy, f.Unicode[g]);
        wpisy += '\n';
        // A block may hold at most 100 entries.
        if (++ile == 100) wyslij();
    }
    wyslij();
    return s + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The widths of the glyphs shown, in runs of consecutive indexes.
std::string Szerokosci(const TFontPdf& f) {
    std::string s = " /W [";
    for (std::size_t g = 0; g < f.Uzyte.size();) {
        if (!f.Uzyte[g]) {
            ++g;
            continue;
        }
        // With glyphs 3, 4 and 7 used, the array gets 3 with two widths, then 7 with one. The
        // inner loop moves `g` past the run, so the outer one has no step of its own.
        s += ' ';
        DopiszLiczbe(s, static_cast<long long>(g));
        s += " [";
        for (; g < f.Uzyte.size() && f.Uzyte[g]; ++g) {
            s += ' ';
            DopiszLiczbe(s, static_cast<long long>(f.Szerokosc(static_cast<std::uint32_t>(g))));
        }
        s += " ]";
    }
    return s + " ]";
}

// Converts font units to the thousandths of an em that PDF expects: 1024 in a face of 2048 units
// gives 500. The product is taken in 64 bits, and the fraction is cut off. The face's tables must
// be loaded, since its em size is the divisor.
int Em1000(const TFontPdf& f, int v) { return static_cast<int>(static_cast<long long>(v) * 1000 / f.Tt.JednostkiEm()); }

}  // namespace

// Looks a character up once and remembers the answer. `kBrak` means not asked yet, while 0 is the
// missing glyph, which is remembered too.
std::uint32_t TFontPdf::Glif(char16_t z) {
    std::uint32_t& g = Glify[z];
    if (g == kBrak) {
        const QChar c(z);
        quint32 wynik = 0;
        int ile = 1;
        g = Raw.glyphIndexesForChars(&c, 1, &wynik, &ile) && ile == 1 ? wynik : 0;
        // Keeps the index within `Uzyte` and `Unicode`, which have one entry per glyph of the
        // face.
        if (TrueType && g >= Uzyte.size()) g = 0;
    }
    return g;
}

int TFontPdf::Szerokosc(std::uint32_t glif) const { return TrueType ? Em1000(*this, Tt.Przesuw(glif)) : 0; }

// Finds a face in two steps: by what the run asks for, then by the face Qt resolved it to. Two
// family names that end in the same face thus share one index and are embedded once. Size and
// underline are not in the key, as neither changes the face.
int TPisarzPdf::TStan::Font(const TCzcionkaRunu& c) {
    const auto klucz = std::make_tuple(c.Nazwa, c.Windows, c.Pogrubiona, c.Kursywa);
    if (auto it = FontRunu.find(klucz); it != FontRunu.end()) return it->second;
    TCzcionkaRunu wzor = c;
    wzor.Wysokosc = kRozmiarWzorcowy;
    wzor.Podkreslona = false;
    QRawFont raw = QRawFont::fromFont(CzcionkaRunu(wzor));
    const std::string twarz =
        NazwaPs(raw) + '|' + std::to_string(raw.weight()) + '|' + std::to_string(static_cast<int>(raw.style()));
    // The index is fixed before the face is added, so it equals the place `push_back` gives it
    // below. For a known face nothing is inserted and the old index comes back.
    auto [it, nowa] = FontTwarzy.emplace(twarz, static_cast<int>(Fonty.size()));
    if (nowa) {
        TFontPdf f;
        f.Raw = raw;
        f.Nazwa = NazwaPs(raw);
        f.TrueType = raw.isValid() && f.Tt.Wczytaj([&raw](std::uint32_t tag) {
            // A table's tag is four letters packed into a number, first letter highest: 0x68656164
            // reads as "head".
            const char nazwa[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
            const QByteArray t = raw.fontTable(nazwa);
            return std::string(t.constData(), static_cast<std::size_t>(t.size()));
        });
        if (raw.isValid() && raw.pixelSize() > 0) {
            f.PodkreslenieY = raw.underlinePosition() / raw.pixelSize();
            // At least one pixel at the reference size, that is a thousandth of an em, so the
            // underline never has zero thickness.
            f.PodkreslenieGrubosc = std::max(raw.lineThickness(), 1.0) / raw.pixelSize();
        }
        // One slot for each UTF-16 unit, so `Glif` can index by character without a range check.
        f.Glify.assign(0x10000, TFontPdf::kBrak);
        f.Uzyte.assign(f.TrueType ? static_cast<std::size_t>(f.Tt.LiczbaGlifow()) : 0, false);
        f.Unicode.assign(f.Uzyte.size(), 0);
        Fonty.push_back(std::move(f));
    }
    FontRunu.emplace(klucz, it->second);
    return it->second;
}

// Type 0 fonts over TrueType CID fonts: two-byte codes are glyph indexes (Identity).
void TPisarzPdf::TStan::ZapiszFonty(std::string& zasoby) {
    zasoby += " /Font <<";
    for (std::size_t i = 0; i < Fonty.size(); ++i) {
        TFontPdf& f = Fonty[i];
        // A skipped face still uses up its index, so the /F names of the others keep matching
        // their places in `Fonty`.
        if (!f.TrueType) continue;
        const std::string nazwa = TagPodzbioru(i) + '+' + f.Nazwa;
        // The five objects refer to one another, so all their numbers are taken before the first
        // is written.
        const int typ0 = NowyObiekt(), cid = NowyObiekt(), opis = NowyObiekt(), program = NowyObiekt(),
                  unicode = NowyObiekt();
        const std::string podzbior = f.Tt.Podzbior(f.Uzyte);
        // This is the length of the font program before compression; `Strumien` adds the
        // compressed length itself.
        std::string d = " /Length1 ";
        DopiszLiczbe(d, static_cast<long long>(podzbior.size()));
        Strumien(program, podzbior, d);
        Strumien(unicode, ToUnicode(f));

        ZacznijObiekt(opis);
        Bufor += "<< /Type /FontDescriptor /FontName /" + nazwa + " /Flags ";
        // 4 marks a face with its own character set, 64 an italic one, so an italic face gets 68.
        DopiszLiczbe(Bufor, static_cast<long long>(f.Tt.Kursywa ? 4 + 64 : 4));
        Bufor += " /FontBBox [";
        for (int v : {f.Tt.XMin, f.Tt.YMin, f.Tt.XMax, f.Tt.YMax}) {
            Bufor += ' ';
            DopiszLiczbe(Bufor, static_cast<long long>(Em1000(f, v)));
        }
        Bufor += " ] /ItalicAngle 0 /Ascent ";
        DopiszLiczbe(Bufor, static_cast<long long>(Em1000(f, f.Tt.Wznios)));
        Bufor += " /Descent ";
        DopiszLiczbe(Bufor, static_cast<long long>(Em1000(f, f.Tt.Zejscie)));
        Bufor += " /CapHeight ";
        DopiszLiczbe(Bufor, static_cast<long long>(Em1000(f, f.Tt.WysokoscWersalikow)));
        Bufor += " /StemV 80 /FontFile2 ";
        DopiszLiczbe(Bufor, static_cast<long long>(program));
        Bufor += " 0 R >>\nendobj\n";

        ZacznijObiekt(cid);
        Bufor += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nazwa +
                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
        DopiszLiczbe(Bufor, static_cast<long long>(opis));
        // With the identity map here and Identity-H in the parent font, a two-byte code in the
        // page text is the glyph index itself, so the subset must keep the original numbering.
        Bufor += " 0 R /CIDToGIDMap /Identity" + Szerokosci(f) + " >>\nendobj\n";

        ZacznijObiekt(typ0);
        Bufor += "<< /Type /Font /Subtype /Type0 /BaseFont /" + nazwa + " /Encoding /Identity-H /DescendantFonts [";
        DopiszLiczbe(Bufor, static_cast<long long>(cid));
        Bufor += " 0 R] /ToUnicode ";
        DopiszLiczbe(Bufor, static_cast<long long>(unicode));
        Bufor += " 0 R >>\nendobj\n";
        Wyslij(false);

        zasoby += " /F";
        DopiszLiczbe(zasoby, static_cast<long long>(i));
        zasoby += ' ';
        DopiszLiczbe(zasoby, static_cast<long long>(typ0));
        zasoby += " 0 R";
    }
    zasoby += " >>";
}

}  // namespace lurax
