// The data blocks of one print template (`TBlokiDanych`, items `recBlok`): rectangles on a
// page 756 editor units wide, each showing one kind of estimate data with its own label and
// value fonts. The list reads and writes the template's body, renders every block into a
// recorded picture, packs the blocks vertically after rendering and cuts the page into the
// horizontal strips that the estimate printouts place at their start and end (or as the
// whole title page). The page editor works on the same list through the panels and the
// collision operations.
//
// Body format (block-stream framing, no stream header): 220 (empty), per block 230 (and 231
// with the RTF of a free text), then 242 `TytulOkresy`, 241 `DaneZamawSlepy`, 240 labels and
// switches. Implementation: BlokiDanych.cpp (list, body), BlokiDanych_Rysuj.cpp (renderers),
// BlokiDanych_Paski.cpp (packing, strips, collisions).
//
// Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty_Szablony.h"
#include "print/Obraz.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TNazwyKoszt;
class TParamWydruku;
class TPoziomyCen;
class TWermat2;

// Block kinds.
enum : std::int32_t {
    kBlokTekst = 0,
    kBlokTytul = 1,
    kBlokNazwy = 2,
    kBlokZamaw = 3,
    kBlokWykon = 4,
    kBlokPoziomy = 5,
    kBlokSporz = 6,
    kBlokData = 7,
    kBlokWartosci = 8,
    kBlokPodpis = 9,
    kBlokStempel = 10,
    kBlokTytulWydruku = 11,
    kBlokFirma = 12,
    kBlokKosztorysant = 13,
    kBlokMiejsce = 14,
    kBlokKomentarz = 17,
    kBlokCPV = 18,
};

// A block's font: size in points at 96 dpi, colour $00BBGGRR, style bits 1 bold, 2 italic,
// 4 underline, 8 strike-out, alignment 0 left, 1 right, 2 centre.
struct TCzcionkaBloku {
    std::string Nazwa = "Times New Roman";
    std::int32_t Rozmiar = 10;
    std::int32_t Kolor = 0;
    std::uint8_t Styl = 0;
    std::int32_t Wyrownanie = 0;
    bool operator==(const TCzcionkaBloku&) const = default;
};

// The page editor's panel of a block.
class IPanelBloku {
public:
    virtual ~IPanelBloku() = default;
    virtual TProstokat Granice() const = 0;
    virtual void UstawGranice(const TProstokat& r) = 0;
    virtual void Odswiez() = 0;
};

struct recBlok {
    std::unique_ptr<IPanelBloku> Panel;  // editor only
    std::shared_ptr<const TObraz> Obraz;
    bool Zaznaczony = false;
    TProstokat Prostokat;
    TProstokat ProstokatPierwotny;
    std::int32_t Rodzaj = 0;
    std::int32_t RodzajNowy = 0;  // 100-103: the variant of a new signature block
    std::uint16_t WierszeBloku = 0;
    std::uint8_t WartosciBloku = 0;
    bool DoUsuniecia = false;
    bool Kolizja = false;
    bool Znacznik = false;
    bool MaKolizje = false;
    bool DoSprawdzenia = false;
    bool BrakDanychBloku = false;
    std::int32_t Szerokosc = 0;
    std::int32_t Wysokosc = 0;
    TCzcionkaBloku CzcionkaOpisu;
    TCzcionkaBloku CzcionkaWartosci;
    std::string Tekst;
    std::string TekstRtf;

    // Every field but the panel.
    void KopiujPola(const recBlok& z);
};

class TBlokiDanych {
public:
    explicit TBlokiDanych(recSzablon& szablon);
    ~TBlokiDanych();
    TBlokiDanych(const TBlokiDanych&) = delete;
    TBlokiDanych& operator=(const TBlokiDanych&) = delete;

    // Set by the user of the list before rendering; none is owned.
    TWermat2* Wermat = nullptr;
    int TypSzablonu = 0;
    TParamWydruku* Param = nullptr;
    TNazwyKoszt* Nazwy = nullptr;
    TPoziomyCen* PoziomyT = nullptr;
    TPoziomyCen* PoziomyI = nullptr;
    // The rows the template asks for (masks of `MaskaPoziomowSzablonu`, `MaskaWartosciSzablonu`).
    std::uint16_t WierszePoziomow = 0xFFFF;
    std::uint8_t WierszeWartosci = 0xFF;

    recSzablon& Szablon() { return fSzablon; }

    // ---- Body.
    // `doRysowania` false reads the body as stored, leaving out what only rendering needs
    // (the purchase-costs row off without an estimate, print option 2 from `JestSymbol`).
    void Wczytaj(bool doRysowania = true);
    void Zapisz();

    // ---- Items.
    int Ilosc() const { return static_cast<int>(fBloki.size()); }
    recBlok& Blok(int i) { return *fBloki.at(static_cast<std::size_t>(i)); }
    int IndeksBloku(const recBlok* blok) const;
    recBlok* BlokRodzaju(int rodzaj);
    recBlok& DodajBlok();
    void UsunBlok(int i);
    void Wyczysc();
    void UsunPusty();
    recBlok* Zaznaczony();
    IPanelBloku* ZaznaczonyPanel();
    void OdznaczWszystkie();

    // ---- Rendering (BlokiDanych_Rysuj.cpp).
    // Renders the block (or every block when nullptr); the editor gives its panels itself.
    bool Rysuj(recBlok* blok, bool doWydruku);
    void RysujBlok(int i, bool doWydruku);
    void OdswiezPanele(recBlok* pomin);
    bool BrakDanych(int rodzaj) const;
    std::uint16_t MaskaPoziomow() const;
    std::uint8_t MaskaWartosci() const;
    std::string TytulWydruku() const;

    // ---- Layout (BlokiDanych_Paski.cpp).
    void UstalProstokaty();
    void Sortuj();
    void UlozPionowo();
    // The strips of the page, owned by the caller; see the packing rules in the .cpp.
    std::vector<std::shared_ptr<const TObraz>> Paski(bool naglowek, bool stopka);
    bool Koliduje(const TProstokat& granice, recBlok* blok);
    void Rozsun(recBlok* blok);
    void UsunKolizje();

    // ---- Copy and paste of one block.
    void ZapamietajBlok(const recBlok& blok);
    void WklejBlok(recBlok& cel) const;

private:
    void CzytajBlok230(TStream& s);
    void CzytajOpisy(TStream& s);
    void PiszOpisy(TStream& s) const;

    recSzablon& fSzablon;
    std::vector<std::unique_ptr<recBlok>> fBloki;
    std::unique_ptr<recBlok> fSchowek;
    bool fRozsuwanie = false;
};

// The strips of a template for a printout of the estimate (header, footer or both).
// The estimator printed after "Kosztorys sporządził" (internal letter code): the print
// options' estimator, else the preparer of the title data, whose name the user gave there.
std::string KosztorysantWydruku(const TParamWydruku* param, const TNazwyKoszt* nazwy);

std::vector<std::shared_ptr<const TObraz>> PaskiSzablonu(recSzablon& szablon, TWermat2* wermat, bool naglowek,
                                                         bool stopka);

}  // namespace lurax
