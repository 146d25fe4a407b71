// The printout document (`TMLineWydruk`): a style sheet of named text styles (`TStyle`,
// `TStyl`) and a tree of blocks (`TMLine`) holding runs (`TLinie`) of lines (`TLinia`) of
// fields (`TPole`) placed on a character grid across the 210 mm page. Every printout of the
// program is built only through the adders below; about forty printouts rely on their
// defaults, so they are part of the contract:
//   - positions and sizes come in millimetres and are kept in device units once placed
//     (print/Jednostki.h); a width in columns is 210 mm / the columns of the LINE's style,
//     also when the field is given another style;
//   - a field's left edge is the previous field's X + Szerokosc plus `PrzesuniecieX`;
//   - style names and descriptions match ignoring case; a name that matches nothing falls
//     back to the default style "Domyslny" (item 0), which no look-up by name finds;
//   - texts are single bytes, decoded when drawn by the style's `Charset`.
//
// Laying out (`Paginuj`, LineDruk_Uklad.cpp) turns the document into pages: recorded
// pictures handed to `OnNowaStrona` and kept in `Strony`. A block's page-header lines are
// repeated at the top of every further page while its sub-blocks run.
//
// Main thread only.
#pragma once

#include "core/Exceptions.h"
#include "print/Kanwa.h"
#include "print/Obraz.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// Damaged printout record streams.
LURAX_EXCEPTION(EReadFileError, Exception);

class TStyle;
class TLinia;
class TLinie;
class TMLine;
class TMLineWydruk;
class TStream;
class TCzytnikWydruku;
class TPamiecPol;

// The font of a style as built for drawing: what was asked for after the fit step, its
// metrics and its colour.
struct TFont {
    TOpisCzcionki Opis;
    std::shared_ptr<const TMetrykiCzcionki> Metryki;
    TKolor Kolor = 0;
};

// A named text style.
class TStyl {
public:
    explicit TStyl(TStyle& arkusz);

    std::string Nazwa;
    std::string Opis;
    std::int32_t Kolor = 0;
    std::string Czcionka = "Courier New";
    std::uint8_t Atrybuty = 0;  // 1 bold, 2 italic, 4 underline
    std::int32_t Kolumny = 132;
    float WysokoscZnaku;   // mm
    float SzerokoscZnaku;  // mm
    std::int32_t Charset = 186;
    std::int32_t Grupa = -1;  // -1 internal; 0 and more offered in the style editor
    bool Zmieniony = true;    // the font must be rebuilt before use

    void SetKolor(std::int32_t kolor);
    void SetAtrybuty(std::uint8_t atrybuty);
    void SetCzcionka(std::string_view nazwa);
    void SetCharset(std::int32_t charset);
    // Nothing when unchanged and not marked changed; `przelicz` sets the cell as UstawStyl does.
    void SetKolumny(std::int32_t n, bool przelicz);
    void OznaczZmiane() { Zmieniony = true; }

    // Builds the font when marked changed (or never built), clearing the mark.
    const TFont& GetFont();
    int WysokoscTekstu();  // height of "A", device units
    float WysokoscTekstuMM();
    int SzerokoscZera();  // width of "0", device units
    bool PasujeNazwa(std::string_view nazwa) const;
    bool Edytowalny() const { return Grupa != -1; }
    // The style's record of a printout file (LineDruk_Plik.cpp).
    void Zapisz(TStream& s, std::string_view przedrostek = {}) const;
    void Wczytaj(TCzytnikWydruku& c);
    void SetEdytowalny(bool b) { Grupa = b ? 0 : -1; }
    // Changes whenever the font is rebuilt, so measured fields know to measure again; no two
    // styles ever share a value.
    std::uint32_t Generacja() const { return fGeneracja; }

private:
    void UpuscMetryki() { fZbudowana = false; }
    void ZbudujFont();

    TStyle& fArkusz;
    TFont fFont;
    bool fZbudowana = false;
    int fWspMM = 0;
    int fWysokoscTekstu = 0;
    int fSzerokoscZera = 0;
    std::uint32_t fGeneracja = 0;
};

// The style sheet: item 0 is the default style "Domyslny", never removed, never found by
// name; items 1 and up are the printout's styles in the order of definition.
class TStyle {
public:
    explicit TStyle(TMLineWydruk& dokument);
    TStyle(const TStyle&) = delete;
    TStyle& operator=(const TStyle&) = delete;

    TStyl& UstawStyl(std::string_view nazwa, std::int32_t kolor, std::string_view czcionka, std::uint8_t atrybuty,
                     std::int32_t kolumny);
    TStyl& UstawStylOpis(std::string_view nazwa, std::int32_t kolor, std::int32_t grupa, std::string_view opis,
                         std::string_view czcionka, std::uint8_t atrybuty, std::int32_t kolumny);
    TStyl& UstawStylWymiary(std::string_view nazwa, std::int32_t kolor, std::string_view czcionka,
                            std::uint8_t atrybuty, float szerokoscMM, float wysokoscMM);

    // The first of items 1 and up whose name or description matches, else the default style.
    TStyl& Styl(std::string_view nazwa);
    TStyl& Items(int i) { return *fStyle.at(static_cast<std::size_t>(i)); }
    int Count() const { return static_cast<int>(fStyle.size()); }
    void Przepisz(const TStyle& inne);

    bool Zmienione() const;
    void OznaczZmiany();
    void WyczyscZmiany();
    void UsunStyle();
    // The styles but the default one, with their count; `Wczytaj` appends after the last.
    void Zapisz(TStream& s, std::string_view przedrostek = {}) const;
    void Wczytaj(TCzytnikWydruku& c);
    // The ".sty" style sheet file: the count and the records above, nothing else. Saving goes
    // through a temporary name; reading appends the file's styles (a missing file changes
    // nothing, a damaged one keeps the styles read before the damage and raises EReadFileError).
    void ZapiszDoPliku(const std::string& sciezka) const;
    void CzytajZPliku(const std::string& sciezka);

    TMLineWydruk& Dokument() { return fDokument; }
    // Changes when styles are added or removed, so fields and lines drop the style objects
    // they keep.
    std::uint32_t Wersja() const { return fWersja; }

private:
    TStyl* Znajdz(std::string_view nazwa);
    TStyl& ZnajdzLubDodaj(std::string_view nazwa);

    TMLineWydruk& fDokument;
    std::vector<std::unique_ptr<TStyl>> fStyle;
    std::uint32_t fWersja = 0;
};

// A field of a line. Fields live in their document's pool (`TPamiecPol`), a few tens of
// bytes each with no allocation of their own, their texts copied into the pool's shared
// blocks and their style named by a number of the pool's table: a printout of 50 000 items
// holds millions of them. A field stays where it is until its document is cleared.
class TPole {
public:
    enum : std::uint8_t {
        rTekst = 0,
        rLiczba = 1,
        rNumerStrony = 2,
        rOdstep = 3,
        rKreska = 4,
        rKropki = 5,
        rObraz = 6,
        rRtf = 7
    };

    TPole(TLinia& linia, std::uint32_t styl) : fLinia(&linia), fStyl(styl) {}
    TPole(const TPole&) = delete;
    TPole& operator=(const TPole&) = delete;

    std::int32_t X = 0;          // device units
    std::int32_t Szerokosc = 0;  // device units
    std::uint8_t Rodzaj = rTekst;
    std::uint8_t Wyrownanie = 0;  // 0 left, 1 right, 2 centre
    bool BezZawijania = false;
    bool DoDolu = false;
    bool Wielokropek = false;
    std::uint8_t RodzajKreski = 0;  // 0 single, 1 dashed, 2 double, 3 thick

    const std::string& Styl() const;
    std::string_view Tekst() const { return {fTekst, fDlugosc}; }
    void SetStyl(std::string_view nazwa);  // looks the style up at once
    void SetTekst(std::string_view tekst);
    void SetKolumny(int n);  // in the columns of the field's style
    void SetSzerokosc(float mm);
    void SetX(float mm);
    // Kind 6: the picture, and for one read from a file its metafile bytes, written back as
    // they came.
    const std::shared_ptr<const TObraz>& Obraz() const;
    const std::shared_ptr<const std::string>& Emf() const;
    void SetObraz(std::shared_ptr<const TObraz> obraz, std::shared_ptr<const std::string> emf = {});

    // The style object the field's style name finds in the given sheet.
    TStyl& StylObj(TStyle& arkusz);
    void Zapisz(TStream& s, std::string_view przedrostek = {}) const;
    void Wczytaj(TCzytnikWydruku& c);
    // Measured height (device units), kept until the text, the width or the style changes.
    int Wysokosc(TMLineWydruk& dokument);
    bool Narysowane() const { return fNarysowane; }
    TProstokat Prostokat() const { return {X, fGora, X + Szerokosc, fGora + fWysokoscNarysowana}; }
    int WysokoscNarysowana() const { return fWysokoscNarysowana; }
    TLinia& Linia() { return *fLinia; }

private:
    friend class TLinia;
    friend class TUklad;
    unsigned Format() const;
    TPamiecPol& Pamiec() const;

    TLinia* fLinia;
    const char* fTekst = "";
    std::uint32_t fDlugosc = 0;
    std::int32_t fWysokosc = -1;
    std::uint32_t fGeneracjaStylu = 0;  // of the style the height was measured in
    std::int32_t fGora = 0;             // where the last layout drew the field
    std::int32_t fWysokoscNarysowana = 0;
    std::uint32_t fStyl;  // a name of the pool's table
    bool fNarysowane = false;
};

// A printed line: the fields it owns.
class TLinia {
public:
    TLinia(TLinie& linie, std::string styl);

    std::string Styl;  // the style new fields receive
    // The grid that widths in columns count in; 0 takes the columns of the line's style. A
    // table's column header set in a smaller face keeps the data lines' grid this way, so its
    // headings stand above their columns.
    std::int32_t Siatka = 0;
    bool Pomijaj = false;  // left out as the first line after a page break and in repeated headers

    int Count() const { return static_cast<int>(fPola.size()); }
    TPole& Pole(int i) { return *fPola.at(static_cast<std::size_t>(i)); }
    const TPole& Pole(int i) const { return *fPola.at(static_cast<std::size_t>(i)); }
    TLinie& Linie() { return fLinie; }
    TMLineWydruk& Dokument();

    TPole& DodajPole(int kolumny, std::string_view tekst);
    // The same with the arguments in the order some callers write them.
    TPole& DodajPole(std::string_view tekst, int kolumny) { return DodajPole(kolumny, tekst); }
    TPole& DodajDoLewej(std::string_view tekst, int kolumny, std::string_view styl = {});
    TPole& DoLewejStyl(std::string_view tekst, int kolumny, std::string_view styl) {
        return DodajDoLewej(tekst, kolumny, styl);
    }
    TPole& DoLewej(std::string_view tekst, int kolumny, std::string_view styl = {}) {
        return DodajDoLewej(tekst, kolumny, styl);
    }
    TPole& DodajDoPrawej(std::string_view tekst, int kolumny, std::string_view styl = {});
    TPole& DoPrawej(std::string_view tekst, int kolumny, std::string_view styl = {}) {
        return DodajDoPrawej(tekst, kolumny, styl);
    }
    TPole& DodajNaSrodku(std::string_view tekst, int kolumny, std::string_view styl = {});
    TPole& NaSrodkuStyl(std::string_view tekst, int kolumny, std::string_view styl) {
        return DodajNaSrodku(tekst, kolumny, styl);
    }
    TPole& NaSrodku(std::string_view tekst, int kolumny, std::string_view styl = {}) {
        return DodajNaSrodku(tekst, kolumny, styl);
    }
    TPole& DodajLiczbe(std::string_view tekst, int kolumny, std::string_view styl = {});
    TPole& Liczba(std::string_view tekst, int kolumny, std::string_view styl = {}) {
        return DodajLiczbe(tekst, kolumny, styl);
    }
    TPole& DodajOdstep(int kolumny);
    TPole& Odstep(int kolumny) { return DodajOdstep(kolumny); }
    TPole& DodajKreske(int kolumny);
    TPole& DodajKreske(int kolumny, std::uint8_t rodzaj);  // rule style 0-3
    TPole& DodajCienkaKreske(int kolumny);
    TPole& DodajRtf(int kolumny, std::string_view rtf);
    TPole& DodajObraz(std::shared_ptr<const TObraz> obraz);
    // Raises EWriteError for more than 255 fields, which the record cannot count.
    void Zapisz(TStream& s, std::string_view przedrostek = {}) const;
    void Wczytaj(TCzytnikWydruku& c);

    // The line's height in device units: the largest measured height of its fields but spacers.
    int Wysokosc(TMLineWydruk& dokument);
    float WysokoscMM(TMLineWydruk& dokument);

private:
    TPole& Dodaj(std::uint8_t wyrownanie, std::string_view tekst, int kolumny, std::string_view styl);
    // The pool's number of `Styl`, kept while `Styl` names it: a line adds many fields.
    std::uint32_t NumerStylu(TPamiecPol& pamiec);

    TLinie& fLinie;
    std::vector<TPole*> fPola;  // in the document's pool
    std::uint32_t fNumerStylu = UINT32_MAX;
};

// A run of lines.
class TLinie {
public:
    explicit TLinie(TMLine& blok) : fBlok(blok) {}

    bool MoznaDzielic = false;  // may split between pages line by line
    bool NowaStrona = false;    // always begins on a new page

    int Count() const { return static_cast<int>(fLinie.size()); }
    TLinia& GetLinia(int i) { return *fLinie.at(static_cast<std::size_t>(i)); }
    TMLine& Blok() { return fBlok; }
    TLinia& Dodaj(std::string styl);
    void Zapisz(TStream& s, std::string_view przedrostek = {}, bool pusty = false) const;
    void Wczytaj(TCzytnikWydruku& c);

private:
    TMLine& fBlok;
    std::vector<std::unique_ptr<TLinia>> fLinie;
};

// A block: leading lines, page-header lines, sub-blocks, a reserved run (stored, never laid
// out) and closing lines.
class TMLine {
public:
    enum : int { sBezczynny = 0, sGotowy = 1, sWstepne = 2, sStopka = 3, sBloki = 4, sNaglowek = 5 };

    TMLine(TMLineWydruk& dokument, TMLine* rodzic, std::string styl);
    ~TMLine();
    TMLine(const TMLine&) = delete;
    TMLine& operator=(const TMLine&) = delete;

    std::string Styl;
    std::string Nazwa;
    bool NowaStrona = false;
    int Stan = sBezczynny;
    int StronaPoczatkowa = 0;

    TLinia& NowaLinia() { return Wstepne.Dodaj(Styl); }
    TLinia& NowaLiniaNaglowka() { return Naglowek.Dodaj(Styl); }
    TLinia& NowaLiniaStopki() { return Stopka.Dodaj(Styl); }
    TMLine& NowyBlok();
    TMLine& Blok(int i) { return *fBloki.at(static_cast<std::size_t>(i)).blok; }
    bool Wlasny(int i) const { return fBloki.at(static_cast<std::size_t>(i)).wlasny; }  // not borrowed
    int IloscBlokow() const { return static_cast<int>(fBloki.size()); }
    TMLine* Rodzic() { return fRodzic; }
    TMLineWydruk& Dokument() { return fDokument; }

    TLinie Wstepne;
    TLinie Naglowek;
    TLinie Zarezerwowane;
    TLinie Stopka;

    // Leading and closing lines of this block and all its sub-blocks.
    int IloscLinii() const;

    // The block's record with its sub-blocks, borrowed ones included.
    void Zapisz(TStream& s, std::string_view przedrostek = {}) const;
    void Wczytaj(TCzytnikWydruku& c);

private:
    friend class TMLineWydruk;
    friend class TUklad;
    struct TPodblok {
        TMLine* blok;
        bool wlasny;
    };
    TMLineWydruk& fDokument;
    TMLine* fRodzic;
    std::vector<TPodblok> fBloki;
};

// The document.
class TMLineWydruk {
public:
    using TOnLinia = std::function<void(TLinie& linie, TMLineWydruk& dokument)>;
    using TOnNowaStrona =
        std::function<void(TMLineWydruk& dokument, const std::shared_ptr<const TStronaWydruku>& strona)>;
    using TOnPole = std::function<void(TPole& pole)>;

    TMLineWydruk();
    virtual ~TMLineWydruk();
    TMLineWydruk(const TMLineWydruk&) = delete;
    TMLineWydruk& operator=(const TMLineWydruk&) = delete;

private:
    int fLiniiNaStrone = 84;  // before the sheet: the default style takes its cell from it

public:
    TStyle Style;
    TMLine& Korzen() { return *fKorzen; }

    // ---- Building.
    TLinia& NowaLinia() { return fKorzen->NowaLinia(); }
    TLinia& NowaLiniaNaglowka() { return fKorzen->NowaLiniaNaglowka(); }
    TMLine& NowyBlok() { return fKorzen->NowyBlok(); }
    TLinia& NowaLiniaStopki() { return fKorzen->NowaLiniaStopki(); }
    // The other document's root becomes this root's last sub-block, borrowed, not copied: the
    // other document must outlive this one's layouts, or be detached first (`OdlaczWydruki`).
    void DolaczWydruk(TMLineWydruk& inny, std::string_view nazwa);
    // Empties the root's sub-block list; borrowed blocks stay with their documents.
    void OdlaczWydruki();

    // ---- Settings.
    int LiniiNaStrone() const { return fLiniiNaStrone; }
    void SetLiniiNaStrone(int n);
    int PierwszaStrona() const { return fPierwszaStrona; }
    void SetPierwszaStrona(int n);
    bool Siatka() const { return fSiatka; }
    void SetSiatka(bool b);
    bool Linijka = false;
    float OdstepLinii = 0;              // mm after every line
    float PrzesuniecieX = 0;            // mm added to the start of every new field
    long double GruboscKreski = 0.15L;  // mm
    // False while a layout hands its pages only to `OnNowaStrona` (a PDF written page by
    // page): `Strony` stays empty and each page is freed once its receivers let it go.
    bool TrzymajStrony = true;
    // Set by the settings above, which change the pages without touching a style; cleared
    // by the next complete layout.
    bool ZmianaUkladu() const { return fZmianaUkladu; }

    // Frees the pages, the styles but the default one and all lines and blocks.
    void Wyczysc();

    // ---- The record stream of a printout file (LineDruk_Plik.cpp). Writing leaves the
    // document as it is; reading empties it first and raises EReadFileError on damage,
    // leaving it partly filled.
    void Zapisz(TStream& s) const;
    void Wczytaj(TStream& s);
    // The version of the last stream read (7 for a document built here).
    int WersjaPliku() const { return fWersjaPliku; }

    // ---- Layout (LineDruk_Uklad.cpp).
    void Paginuj();
    // Laying out while building, for a printout written page by page and not kept (a PDF of
    // thousands of items): with `NaBiezaco` set, a builder calls `Wypusc` whenever the root's
    // leading and header lines and all its sub-blocks so far are complete and will not be
    // touched again; those sub-blocks are laid out at once (their pages handed to
    // `OnNowaStrona`) and freed, so the document never holds more than a part. `Paginuj` then
    // lays out the rest. Without `NaBiezaco` `Wypusc` does nothing; a layout it began is ended
    // by `Paginuj` even when `NaBiezaco` was cleared in between. The document is not whole
    // afterwards: it must be built again before another layout.
    bool NaBiezaco = false;
    void Wypusc();
    // The canvas of the current page, created on first use (with rulers when `Linijka`).
    virtual TKanwa& GetCanvas();
    void ZamknijStrone(float& y);
    void PoczatekStrony(float& y);
    int IloscLinii() const { return fZajety ? fIloscLinii : fKorzen->IloscLinii(); }
    int LiczbaLinii() const { return fLiczbaLinii; }
    const std::vector<std::shared_ptr<const TStronaWydruku>>& Strony() const { return fStrony; }
    bool Przerwij = false;
    bool Zajety() const { return fZajety; }
    bool Powtarzanie() const { return fPowtarzanie; }

    TOnLinia OnLinia;
    TOnNowaStrona OnNowaStrona;

    // ---- Hit testing.
    int TrybSzukania = 1;  // 0 off, 1 find the field at the point, 2 mark the found style's fields
    int SzukajX = 0, SzukajY = 0;
    TStyl* ZnalezionyStyl = nullptr;
    TPole* ZnalezionePole = nullptr;
    TOnPole OnZnaleziono;
    TOnPole OnZaznacz;
    void Szukaj();

private:
    friend class TMLine;
    friend class TLinie;
    friend class TUklad;
    friend class TPole;
    friend class TLinia;
    void Szukaj(TMLine& blok);
    void Szukaj(TLinie& linie);
    void OznaczUklad();
    void ZerujStan(TMLine& blok);
    void RysujLinijki(TKanwa& kanwa);
    void ZacznijUklad();
    void ZakonczUklad();
    void WypuscBloki();  // the root's sub-blocks laid out by a layout `Wypusc` began

    // The fields of the blocks below, so declared first and freed last.
    std::unique_ptr<TPamiecPol> fPamiec;
    std::unique_ptr<TMLine> fKorzen;
    int fPierwszaStrona = 1;
    bool fSiatka = false;
    bool fZmianaUkladu = false;

    std::vector<std::shared_ptr<const TStronaWydruku>> fStrony;
    std::shared_ptr<const TStronaWydruku> fPoprzednia;  // the room a new page reserves
    int fZamkniete = 0;                                 // pages closed by this layout
    std::shared_ptr<TStronaWydruku> fStrona;
    std::unique_ptr<TKanwa> fKanwa;
    bool fZajety = false;
    bool fPowtarzanie = false;
    int fLiczbaLinii = 0;
    int fIloscLinii = 0;
    bool fTresc = false;  // the current page holds more than header lines
    bool fNaBiezacoTrwa = false;  // `Wypusc` began a layout that `Paginuj` ends
    float fY = 0;                 // where that layout stands on its page
    bool fPierwszyPrzeniesiony = false;
    int fWersjaPliku = 7;
};

}  // namespace lurax
