/*
 * Writes printouts as indented text, one record per line, with two spaces per level. There are two
 * separate walks. The layout walk goes through a document's styles and then its tree of blocks,
 * lines and fields, gathering the text in one member string. The picture walk goes through the
 * fonts and elements of a recorded picture, appending to a string passed by reference, and calls
 * itself for pictures placed inside pictures. The wording, field order and number formats make up
 * the output format, so changing them changes every dump that is compared with a stored one.
 */
#include "print/Zrzut.h"

#include "print/Znaki.h"

#include <cstdio>

namespace lurax {
namespace {

// Quotes a text so that it stays on one line and its end can be told. A quote or backslash gets a
// backslash here and is then added itself by the last branch, so a"b becomes "a\"b". Other bytes,
// UTF-8 sequences included, pass unchanged.
std::string Cytat(std::string_view utf8) {
    std::string s = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') s += '\\';
        if (c == '\r') s += "\\r";
        else if (c == '\n') s += "\\n";
        else if (c == '\t') s += "\\t";
        else s += c;
    }
    return s + "\"";
}

// Three fixed decimals hide tiny floating-point differences between runs: 4.23333 is written as
// 4.233.
std::string Mm(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// Keeps the low 24 bits and writes them as six hex digits in the order they are stored, so the
// value 255 gives 0000FF.
std::string Kolor(TKolor k) {
    char b[16];
    std::snprintf(b, sizeof b, "%06X", static_cast<unsigned>(k & 0xFFFFFF));
    return b;
}

std::string R(const TProstokat& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

// Holds the document by reference, so it must not outlive it. The text piles up in fS and is not
// cleared, so an object serves for one Zrob call.
class TZrzutUkladu {
public:
    explicit TZrzutUkladu(TMLineWydruk& d) : fD(d) {}

    std::string Zrob() {
        for (int i = 0; i < fD.Style.Count(); ++i) Styl(fD.Style.Items(i));
        fS += "lines-per-page " + std::to_string(fD.LiniiNaStrone()) + " first-page " +
              std::to_string(fD.PierwszaStrona()) + "\n";
        Blok(fD.Korzen(), 0);
        return fS;
    }

private:
    void Wciecie(int n) { fS.append(static_cast<std::size_t>(n) * 2, ' '); }

    void Styl(const TStyl& s) {
        // The style's name and description are decoded with set 238, whatever Charset the style
        // sets for the texts it draws.
        fS += "style " + Cytat(Utf16NaUtf8(DekodujTekst(s.Nazwa, 238))) +
              " desc=" + Cytat(Utf16NaUtf8(DekodujTekst(s.Opis, 238))) + " face=" + Cytat(s.Czcionka) +
              " cols=" + std::to_string(s.Kolumny) + " cell=" + Mm(s.WysokoscZnaku) + "x" + Mm(s.SzerokoscZnaku) +
              " attr=" + std::to_string(s.Atrybuty) + " colour=" + Kolor(static_cast<TKolor>(s.Kolor)) +
              " charset=" + std::to_string(s.Charset) + " group=" + std::to_string(s.Grupa) + "\n";
    }

    // Writes a block in a fixed order: leading lines, header, child blocks one level deeper, then
    // the closing lines. The recursion depth follows the nesting of the document.
    void Blok(TMLine& b, int poziom) {
        Wciecie(poziom);
        fS += "block name=" + Cytat(b.Nazwa) + " style=" + Cytat(b.Styl) + " newpage=" + std::to_string(b.NowaStrona) +
              "\n";
        Linie("leading", b.Wstepne, poziom + 1);
        Linie("header", b.Naglowek, poziom + 1);
        for (int i = 0; i < b.IloscBlokow(); ++i) Blok(b.Blok(i), poziom + 1);
        Linie("closing", b.Stopka, poziom + 1);
    }

    void Linie(const char* nazwa, TLinie& r, int poziom) {
        // A run without lines is left out only when both its flags are off; with a flag set it
        // still gets its heading, since the flag is part of the layout.
        if (r.Count() == 0 && !r.MoznaDzielic && !r.NowaStrona) return;
        Wciecie(poziom);
        fS += std::string(nazwa) + " split=" + std::to_string(r.MoznaDzielic) +
              " newpage=" + std::to_string(r.NowaStrona) + "\n";
        for (int i = 0; i < r.Count(); ++i) Linia(r.GetLinia(i), poziom + 1);
    }

    void Linia(TLinia& l, int poziom) {
        Wciecie(poziom);
        fS += "line style=" + Cytat(l.Styl) + (l.Pomijaj ? " omit" : "") + "\n";
        for (int i = 0; i < l.Count(); ++i) {
            TPole& p = l.Pole(i);
            // The style the field resolves to, which may differ from the name it carries; both are
            // written, as style="own"->"resolved". The text is decoded with the resolved style's
            // Charset.
            TStyl& s = p.StylObj(fD.Style);
            Wciecie(poziom + 1);
            fS += "field kind=" + std::to_string(p.Rodzaj) + " align=" + std::to_string(p.Wyrownanie) +
                  " x=" + std::to_string(p.X) + " w=" + std::to_string(p.Szerokosc) + " style=" + Cytat(p.Styl()) +
                  "->" + Cytat(s.Nazwa);
            if (p.BezZawijania) fS += " nowrap";
            if (p.DoDolu) fS += " bottom";
            if (p.Wielokropek) fS += " ellipsis";
            if (p.Rodzaj == TPole::rKreska) fS += " rule=" + std::to_string(p.RodzajKreski);
            // The else belongs to this test alone: a rule field writes its text after the rule
            // kind, and a picture field without a picture falls back to its text.
            if (p.Rodzaj == TPole::rObraz && p.Obraz())
                fS +=
                    " picture=" + std::to_string(p.Obraz()->Szerokosc()) + "x" + std::to_string(p.Obraz()->Wysokosc());
            else fS += " text=" + Cytat(Utf16NaUtf8(DekodujTekst(p.Tekst(), s.Charset)));
            fS += "\n";
        }
    }

    TMLineWydruk& fD;
    std::string fS;
};

// Declared ahead because the two functions call each other: an element may hold a whole picture.
void ZrzutCalegoObrazu(const TObraz& o, int poziom, std::string& s);

// Writes one element, choosing the branch by the type held in the variant. Clip start and end are
// plain records, so the elements between them are not indented further.
void ZrzutElementu(const TObraz& o, const TElementObrazu& e, int poziom, std::string& s) {
    s.append(static_cast<std::size_t>(poziom) * 2, ' ');
    if (auto* t = std::get_if<TRunTekstu>(&e)) {
        s += "text f" + std::to_string(t->Czcionka) + " #" + Kolor(t->Kolor) + " x=" + std::to_string(t->X) +
             " base=" + std::to_string(t->Y) + " w=" + std::to_string(t->Szerokosc) + " " +
             Cytat(Utf16NaUtf8(o.Tekst(*t))) + "\n";
    } else if (auto* l = std::get_if<TOdcinek>(&e)) {
        s += "line #" + Kolor(l->Pioro.Kolor) + "/" + std::to_string(l->Pioro.Grubosc) + " (" + std::to_string(l->X1) +
             "," + std::to_string(l->Y1) + ")-(" + std::to_string(l->X2) + "," + std::to_string(l->Y2) + ")\n";
    } else if (auto* r = std::get_if<TProstokatEl>(&e)) {
        s += "rect " + R(r->R);
        if (r->ZPiorem) s += " pen #" + Kolor(r->Pioro.Kolor) + "/" + std::to_string(r->Pioro.Grubosc);
        if (r->Pedzel.Jest) s += " fill #" + Kolor(r->Pedzel.Kolor);
        s += "\n";
    } else if (auto* w = std::get_if<TWielokat>(&e)) {
        s += w->Zamkniety ? "polygon" : "polyline";
        for (const TPunkt& p : w->Punkty) s += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
        s += "\n";
    } else if (auto* ra = std::get_if<TRastrEl>(&e)) {
        // An element without raster data is written as 0x0, so its place in the dump is kept.
        s += "image " + std::to_string(ra->Rastr ? ra->Rastr->Szerokosc : 0) + "x" +
             std::to_string(ra->Rastr ? ra->Rastr->Wysokosc : 0) + " " + R(ra->R) + "\n";
    } else if (auto* p = std::get_if<TPodobraz>(&e)) {
        s += "picture " + R(p->R) + "\n";
        // The nested picture is written one level deeper with its own size and font lines; without
        // one only the rectangle appears.
        if (p->Obraz) ZrzutCalegoObrazu(*p->Obraz, poziom + 1, s);
    } else if (auto* c = std::get_if<TObciecie>(&e)) {
        s += "clip " + R(c->R) + "\n";
    } else {
        // Catches whatever the tests above did not match, so a type newly added to the variant
        // would be written as "clip end" until it gets its own branch.
        s += "clip end\n";
    }
}

void ZrzutCalegoObrazu(const TObraz& o, int poziom, std::string& s) {
    s.append(static_cast<std::size_t>(poziom) * 2, ' ');
    s += "size " + std::to_string(o.Szerokosc()) + "x" + std::to_string(o.Wysokosc()) + "\n";
    for (std::size_t i = 0; i < o.Czcionki().size(); ++i) {
        const TCzcionkaRunu& c = o.Czcionki()[i];
        s.append(static_cast<std::size_t>(poziom) * 2, ' ');
        // The number after f is the font's position in this picture's own list, so numbering
        // starts again at f0 in a nested picture.
        s += "font f" + std::to_string(i) + " " + Cytat(c.Nazwa) + " h=" + std::to_string(c.Wysokosc) +
             " sx=" + Mm(c.SkalaX) + (c.Pogrubiona ? " bold" : "") + (c.Kursywa ? " italic" : "") +
             (c.Podkreslona ? " underline" : "") + "\n";
    }
    for (const TElementObrazu& e : o.Elementy()) ZrzutElementu(o, e, poziom, s);
}

}  // namespace

// A fresh object for each call, so every dump starts from an empty text.
std::string ZrzutUkladu(TMLineWydruk& dokument) { return TZrzutUkladu(dokument).Zrob(); }

std::string ZrzutObrazu(const TObraz& obraz) {
    std::string s;
    ZrzutCalegoObrazu(obraz, 0, s);
    return s;
}

std::string ZrzutStron(const std::vector<std::shared_ptr<const TStronaWydruku>>& strony) {
    std::string s;
    for (std::size_t i = 0; i < strony.size(); ++i) {
        s += "=== page " + std::to_string(i + 1) + "\n";
        // Each pointer is dereferenced without a test, so the list must not hold null pages. Page
        // numbers start at 1 and follow the list's order, not the document's own first page
        // number.
        s += ZrzutObrazu(*strony[i]);
    }
    return s;
}

}  // namespace lurax
