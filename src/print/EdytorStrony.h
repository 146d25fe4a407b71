// The page editor's rules that need no window: the block kinds it inserts (button, hint,
// "at most one", insert width and fonts), the minimum width of a block being resized, snapping
// to the 10-pixel grid, keeping a moved block on the page, the hit zones of a block, the
// cursor over the page, where the block button bar goes, the rows of the range lists and the
// masks read back from them, and the request through which an opener hands a template over.
// Positions are editor pixels of the page (756 wide).
//
// Main thread only.
#pragma once

#include "engine/UchwytKosztorysu.h"
#include "print/BlokiDanych.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TNazwyKoszt;
class TParamWydruku;
class TPoziomyCen;
class TWermatSzablony;

// ---- Kinds on the insert panel.

struct TRodzajWstawiany {
    int Rodzaj = 0;
    std::string_view Nazwa;  // the button's name ("btnBudowa")
    std::string_view Opis;   // caption, cp1250
    std::string_view Podpowiedz;
    bool Projektant = false;  // shown only in the designer mode
    bool JedenNaStronie = false;
    int Szerokosc = 600;
    TCzcionkaBloku CzcionkaOpisu, CzcionkaWartosci;
};

// The insert buttons in the panel's order.
const std::vector<TRodzajWstawiany>& RodzajeWstawiane();
// nullptr for a kind without an insert button (the free text).
const TRodzajWstawiany* RodzajWstawiany(int rodzaj);
// A new free text: 755 wide, value font colour 0, size 12, plain.
constexpr int kSzerokoscNowegoTekstu = 755;

// The narrowest a block of the kind may be made.
int MinimalnaSzerokoscBloku(int rodzaj);

// A block kind that may stand only once on the page is already there (by its kind, or by the
// kind a new block was inserted as).
bool RodzajNaStronie(TBlokiDanych& bloki, int rodzaj);

// ---- Geometry of the page.

constexpr int kKratka = 10;
// A new block ends at most here.
constexpr int kPrawaNowego = 750;
// Signatures inserted together stand this far apart.
constexpr int kOdstepPodpisow = 130;

// The left edge of a dropped block: on the grid (halves to the even tenth), yet not past the
// right edge; a block whose right edge lies on the page's right edge stays.
int PrzyciagnijDoSiatki(int left, int width, int szerokoscStrony);
// A moved block's proposed bounds kept inside the page, its size kept.
TProstokat OgraniczDoStrony(TProstokat r, int szerokoscStrony);

enum class TStrefaBloku { Lewa, Prawa, Srodek };
// The sizing edges are 5 pixels wide; the rest of a block moves it.
TStrefaBloku StrefaBloku(int x, int szerokosc);

enum class TKursorStrony { Domyslny, Reka, Przeciaganie, Zakaz, Kreska };
// The page's cursor at (x, y): while inserting the drag cursor when a kind is chosen, else
// no entry; otherwise no entry in the rows of a data block (anything but a free text,
// signature, stamp or company header) and near the right edge, else the text cursor.
TKursorStrony KursorStrony(TBlokiDanych& bloki, int x, int y, int szerokoscStrony, bool wstawianie, bool wybrany);

// The block button bar: its right edge on the block's (inside the page, never left of 0),
// under the block, or above it when it would fall below the visible part of the page.
TProstokat PolozenieBelki(const TProstokat& blok, int szerokosc, int wysokosc, int szerokoscStrony, int przewiniecie,
                          int widocznaWysokosc);

// ---- Range lists (price levels, values, signatures).

struct TWierszZakresu {
    std::string Tekst;      // cp1250
    std::uint16_t Bit = 0;  // for signatures the variant 100-103
    bool Zaznaczony = false;
    bool Wlaczony = true;
};

// The rows of the kind's list: price levels (5; without the offer-side-only rows on the
// investor side), values (8) or signatures (9); empty for any other kind.
std::vector<TWierszZakresu> WierszeZakresu(int rodzaj, bool stronaT);
// Checks and enabled states from the masks (signatures: the first checked, all enabled).
void UstawZakres(std::vector<TWierszZakresu>& wiersze, int rodzaj, std::uint16_t maska, std::uint16_t maskaDanych);
// A checked price-level row counts even when the estimate has no data for it ...
std::uint16_t MaskaZWierszyPoziomow(const std::vector<TWierszZakresu>& wiersze);
// ... a values row only when it is enabled as well.
std::uint8_t MaskaZWierszyWartosci(const std::vector<TWierszZakresu>& wiersze);

// ---- Texts.

// "Edycja " and the template kind's page (0-6).
std::string TytulEdytora(int typ);
// A template's line in the template choice: its mode and side, " - " and its element.
std::string OpisSzablonu(const recSzablon& szablon);

// ---- What an opener hands to the page editor (class "TEdytorStrony" of the window
// factory, in `TZadanieOkna::Dane`).

// The editor's working copies, still owned by the editor while the handler runs.
struct TKopieEdytoraStrony {
    TWermatSzablony* Szablony = nullptr;
    TParamWydruku* ParamWydruku = nullptr;
    TNazwyKoszt* Nazwy = nullptr;
    TPoziomyCen* PoziomyCenT = nullptr;
    TPoziomyCen* PoziomyCenI = nullptr;
};

struct TZadanieEdytoraStrony {
    TWermatSzablony* Szablony = nullptr;  // the set the template belongs to
    recSzablon* Szablon = nullptr;        // that set's record of the wanted key
    // Objects left nullptr come from the set's estimate.
    TPoziomyCen* PoziomyCenI = nullptr;
    TPoziomyCen* PoziomyCenT = nullptr;
    TNazwyKoszt* Nazwy = nullptr;
    TParamWydruku* ParamWydruku = nullptr;
    // The estimate the set belongs to, as an estimate window's manager holds it; left empty,
    // the set's own estimate, which nothing replaces while the editor is open.
    TUchwytKosztorysu Kosztorys;
    // Raised by Zapisz with the edited copies; nothing reaches the opener's objects otherwise.
    std::function<void(const TKopieEdytoraStrony&)> OnZapisz;
};

}  // namespace lurax
