// The printouts of an estimate: the base `TWydrukWermata` (the estimate printed, its named
// Times New Roman styles with the user's changes from the print parameters, the heading and
// title blocks, the running page header, the price-level descriptions, the heading line of
// an item, the measurement and scaffolding tables and the masking of amounts) and the
// elements built on it: the title page (element 1), the composite-element table (element 2), the calculation (3), the
// bill of quantities (4), the limit (5), the investor materials (6), the labour
// calculation (7), the technical description (8) and the attachments (9 to 11). WydrukiWermat_Fabryka.h hands them to
// the estimate manager.
//
// An element in short: the owner sets `Wermat` (and `ZbiorWyk` where the element reads the
// catalogue list), calls `Przygotuj`, then `Paginuj`. `Przygotuj` rebuilds the whole
// document every time. Literal texts go through `K` (cp1250 to the internal letter code of
// the styles); names of the model are in that code already.
//
// Implementation: WydrukiWermat.cpp (base), WydrukiWermat_Pozycja.cpp (item line and the
// two tables), WydrukiWermat_Kalkulacja.cpp, WydrukiWermat_Przedmiar.cpp,
// WydrukiWermat_Tabela.cpp, WydrukiWermat_Robocizna.cpp, WydrukiWermat_Limit.cpp,
// WydrukiWermat_MatInw.cpp, WydrukiWermat_StronaTyt.cpp (title page, technical description,
// attachments).
//
// Main thread only.
#pragma once

#include "core/Types.h"
#include "print/Wydruki.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lurax {

class TGrupa;
class TParamWydruku;
class TPozycja;
class TRusztLista;
class TSkladniki;
class TSrCena;
class TSrodek;
class TWermat2;
class TWermatLimit;
struct TLimitWiersz;
class TWermatTabela;
class TZbWyk;

// The calculation's options of an item's symbol and of its number among the technical terms of
// the works (ST); the labour printout follows them too.
inline constexpr int kOpcjaKalkSymbPoz = 20, kOpcjaKalkNumSpec = 21;

// The product's web address printed in the heading block (settings "ParametrySystemu",
// "AdresWWW"); empty until the program sets it.
inline std::string AdresWWWProduktu;

// "UstawieniaKosztorys" "WydrukiBezEdycji": the estimate printouts print their built-in
// heading blocks instead of the strips of their print templates.
inline bool WydrukiBezEdycji = false;

// A literal of the printouts (cp1250) in the internal letter code.
std::string K(std::string_view tekst);

class TWydrukWermata : public TWydruk {
public:
    TWermat2* Wermat = nullptr;  // not owned
    std::int32_t SzerSymbolu = 0;

    void Przygotuj() override;
    void UstawStyle() override;

protected:
    TParamWydruku& Param() const;
    bool Opcja(int n) const;
    // Lines per page of the element: parameter 5 of the estimate.
    virtual int LiniiNaStrone() const;

    void Naglowek(std::string_view tytul, TMLine& blok);
    void OpisKosztorysu(std::string_view tytul, TMLine& blok);
    void KosztorysySkladowe(TMLine& blok);
    std::string SymbolWydruku() const;
    void NaglowekStrony(std::string_view tekst);
    // A page-header line of the block for a table's column headings: the small heading face
    // on the 122-column grid of the data lines below it.
    static TLinia& NaglowekTabeli(TMLine& blok);
    void OpisPoziomowT(TMLine& blok);
    void OpisPoziomowI(TMLine& blok);
    // Returns whether the item has content; `kolumna` receives where its details start.
    bool WierszPozycji(TMLine& blok, TPozycja& pozycja, std::string_view styl, bool zCenami, bool zSpecyfikacja,
                       bool zSymbolem, TZbWyk* wyk, int& kolumna);
    void TabelaSkladnikow(TMLine& blok, TSkladniki& lista, int dostepne, int lewy, bool zNaglowkiem);
    void TabelaRusztowania(TMLine& blok, TRusztLista& lista);
    // The item's description (rich text, may run over pages) under its heading line.
    void Opis(TMLine& blok, TPozycja& pozycja);

    std::string TekstSlepy(const std::string& tekst) const;
    std::string TekstSlepyKrotki(const std::string& tekst) const;
    std::string TekstKwoty(int szerokosc, const std::string& tekst) const;
    // The basis word of an item by the catalogue list (the catalogue's type, "KNR" without one).
    static std::string Podstawa(TPozycja& pozycja, TZbWyk* wyk);
    // "OBMIAR ROBÓT  ", "PRZEDMIAR ROBÓT  " or "KOSZTORYS  " (`krotki`: without "ROBÓT").
    std::string TytulKosztorysu(bool krotki) const;
    // The strips of the estimate's template of that kind as picture lines of the root's
    // leading lines (header) or closing lines (footer); returns that run.
    TLinie& DodajSzablon(int rodzaj, bool naglowek);

private:
    void OpisPoziomow(TMLine& blok, bool t);
    void LiniaPoziomu(TMLine& blok, bool t, std::string_view etykieta, std::string wartosc);
    void LiniaOpisu(TMLine& blok, std::string_view etykieta, const std::string& wartosc);
};

// Element 1: the title page, the whole page from its template (built in with
// `WydrukiBezEdycji`).
class TWydrukStronaTyt : public TWydrukWermata {
public:
    void Przygotuj() override;

protected:
    int LiniiNaStrone() const override { return 77; }

private:
    void Wartosci(TMLine& r, bool slepy);
};

// Element 8: the technical description; its text lives in its template.
class TWydrukOpisTechn : public TWydrukWermata {
public:
    void Przygotuj() override;
};

// Elements 9 to 11: one attachment text of the print parameters, rich text that may run over
// several pages. Uses the base styles, not the estimate's.
class TWydrukZalacznik : public TWydruk {
public:
    explicit TWydrukZalacznik(int element) : Element(element) {}
    void Przygotuj() override;

    TWermat2* Wermat = nullptr;  // not owned
    const int Element;
    std::string Tytul;
};

// Element 2: the table of composite elements (the list of sections in a bill of quantities,
// the collective table over several estimates).
class TWydrukTabelaElScal : public TWydrukWermata {
public:
    TWydrukTabelaElScal();
    ~TWydrukTabelaElScal() override;
    void Przygotuj() override;
    TWermatTabela& Tabela() { return *fTabela; }
    // The estimate is freed with the printout (a combined estimate of the collective table).
    bool WlasnyWermat = false;
    std::string Tytul;

private:
    void TytulTabeli(TMLine& r, bool zbiorczy, bool przedmiar);
    void NaglowekKolumnTabeli(TMLine& r, bool zbiorczy, bool przedmiar);
    void WierszTabeli(TMLine& b, const class TWierszTabeli& w, bool podgrupy);
    void WierszDanych(TMLine& blok, const class TWierszTabeli& w);
    std::unique_ptr<TWermatTabela> fTabela;
};

// Element 3: the calculation (the blind estimate in a bill of quantities).
class TWydrukKalkulacja : public TWydrukWermata {
public:
    TZbWyk* ZbiorWyk = nullptr;  // not owned
    void Przygotuj() override;

private:
    bool FormaRMS() const;
    void NaglowekRMS(TMLine& r, int qtyW, const std::string& nazwa);
    void NaglowekJednoliniowy(TMLine& r, int qtyW, int priceW, const std::string& nazwa);
    void Grupa(TGrupa& g, bool pierwsza, const TGrupa* poprzednia);
    void TytulGrupyKalk(TLinia& n, TGrupa& g, const std::string& symbol, const std::string& s);
    void SumaGrupyRMS(TMLine& zb, TGrupa& g, const std::string& etykieta, const std::string& s);
    void DrukujPozycje(TPozycja& p, TMLine& blok, int przesuniecie);
    class TSrodkiPozycji;
    void DrukujSrodki(TPozycja& p, TMLine& blok);
    void Podsumowanie(TMLine& blok);
    void PodsumowanieRMS(TMLine& r);
    void PodsumowanieCen(TMLine& r);
    TLinia& LiniaPodsumowania(TMLine& r);
    std::string StawkaDoplatyR() const;
    std::string EtykietaDoplaty() const;
    int fLicznik = 0, fRazem = 0;
    bool fStop = false;
};

// Element 4: the bill of quantities.
class TWydrukPrzedmiar : public TWydrukWermata {
public:
    TZbWyk* ZbiorWyk = nullptr;  // not owned
    void Przygotuj() override;

private:
    void NaglowekKolumnPrzedmiaru(TMLine& r);
    void GrupaPrzedmiaru(TMLine& gb, TGrupa& g, TGrupa* poprzednia);
    void DrukujPozycjePrzedmiaru(TPozycja& p, TMLine& blok);
    void Naklady(TPozycja& p, TMLine& blok);
    int fSzerSpec = 0, fSzerIlosci = 0;
    int fLicznik = 0, fRazem = 0;
    bool fStop = false;
};

// Element 5: the limit, built from the estimate or handed in by a window.
class TWydrukLimit : public TWydrukWermata {
public:
    TWydrukLimit();
    ~TWydrukLimit() override;
    void Przygotuj() override;
    // The list printed; an owned empty one is made when there is none.
    TWermatLimit& Limit();
    // Frees an owned list and prints the given one, never freeing it.
    void UstawLimit(TWermatLimit* lista);
    std::string Tytul;

private:
    void NaglowekLimitu(TMLine& r, bool zbiorczy, bool wartosci);
    void WierszLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, int dokl, bool grupy);
    void SrodekLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, int dokl);
    void RazemLimitu(TMLine& b, const TLimitWiersz& w, bool wartosci, bool grupy);
    TWermatLimit* fLimit = nullptr;
    bool fWlasny = false;
};

// Element 6: the investor's materials.
class TWydrukZestMatInw : public TWydrukWermata {
public:
    void Przygotuj() override;
    bool Pusty = true;

private:
    void NaglowekMatInw(TMLine& r);
    void WierszMatInw(TMLine& r, TMLine*& b, const TSrodek& s, const TSrCena& c, Extended& suma);
};

// Element 7: the labour calculation.
class TWydrukRobocizny : public TWydrukWermata {
public:
    TZbWyk* ZbiorWyk = nullptr;  // not owned
    void Przygotuj() override;
    std::string Tytul;

private:
    void NaglowekKolumn(TMLine& r);
    void GrupaRobocizny(TMLine& gb, TGrupa& g, Extended& H, Extended& V);
};

}  // namespace lurax
