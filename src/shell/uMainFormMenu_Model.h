// The start panel's plain parts: the items with their design rectangles, fonts and actions,
// the layout for a panel size, the context texts and the rules that enable items. The widget
// (uMainFormMenu.h) paints and forwards the mouse. Any thread; no Qt widgets.
#pragma once

#include <QRect>
#include <QSize>

#include <string>
#include <vector>

namespace lurax {

inline constexpr int kProjektSzer = 1020, kProjektWys = 725;

enum class TRodzajElementu { Tekst, Postep, Znacznik, Przycisk, Podmenu };

struct TElementProjektu {
    int Kod;
    TRodzajElementu Rodzaj;
    std::string Napis;   // cp1250
    int Czcionka;        // font index 0-9
    QRect Projekt;       // design rectangle (left, top, width, height)
    std::string Akcja;   // the main menu's item path (cp1250), empty: none
    int Podmenu = 0;     // the submenu a button belongs to (0: the top level)
    int Wyrownanie = 2;  // 0 left, 1 right, 2 centre
    bool Wysrodkuj = false;
};
// Every item in creation order.
const std::vector<TElementProjektu>& ElementyPanelu();
const TElementProjektu* ElementProjektu(int kod);

// Face, design size and style (fsBold...) of a font index.
struct TCzcionkaPanelu {
    const char* Kroj;
    int Rozmiar;
    unsigned Styl;
};
TCzcionkaPanelu CzcionkaPanelu(int indeks);

// Where the picture lies in a panel of a size, and the scale of the design units.
struct TUkladPanelu {
    double Skala = 1;
    QRect Obraz;
    QRect Element(const QRect& projekt) const;
};
TUkladPanelu UkladPanelu(QSize rozmiar);
// The shift of child windows so they centre over the picture's working part.
int PrzesuniecieOkienPanelu(const TUkladPanelu& u, int szerokoscPanelu);

// The state the context texts and enable rules depend on.
struct TStanPanelu {
    bool DoPracy = false;  // not starting up and not installing
    bool KatalogiUzyteczne = false;
    bool Aktualizacja = false;  // an update was installed
    bool Podpowiedzi = true;
    bool TrybPostepu = false;
};
std::string TekstKontekstu(int kod, const TStanPanelu& s, const std::string& podpowiedzPrzycisku = {});

// Items disabled for good (no function in this system).
bool ZawszeNieaktywny(int kod);
// The enable rule of a button before the menu's own state of its action is applied.
bool PrzyciskAktywny(int kod, const TStanPanelu& s);

}  // namespace lurax
