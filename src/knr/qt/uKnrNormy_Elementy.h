// The norms window's elements: the data sets it owns and the controls it builds. The window
// keeps them as a private base; its parts (levels, view, editing, a new norm's name, prices)
// reach them through a reference, and code outside the window reads them through
// `TKnrNormy::Elementy()`. Qt parents free the controls. Main (GUI) thread only.
#pragma once

#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorCen.h"
#include "catalogs/zbOpis.h"
#include "catalogs/zbWyk.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabBar;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurEdit;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TLurLiczba;
class TLurNorma;
class TLurTekst;
class TPanelEx;
class TWybPozCen;
class TWybZakres;

struct TElementyNorm {
    // ---- Data sets.
    std::unique_ptr<TZbNorCen> zbiorNor;
    std::unique_ptr<TZbNorma> zbiorNor2;
    std::unique_ptr<TZbNazNorm> zbiorNaz;
    std::unique_ptr<TZbNazNorm> zbiorNazPom;
    std::unique_ptr<TZbOpisy> zbiorOpisy;
    std::unique_ptr<TZbWyk> zbiorWyk;
    TWybPozCen *wpcMat = nullptr, *wpcSpr = nullptr;

    // ---- Controls.
    TLurNorma* edSymbol = nullptr;
    QCheckBox* cbWarianty = nullptr;
    QTabBar* tabs = nullptr;
    QPushButton* btnRozwinNazwy = nullptr;
    TPanelEx *pNazwyKRT = nullptr, *pNazwaN = nullptr, *pGridWybor = nullptr, *pGridNorma = nullptr;
    QLabel *lblKatalog = nullptr, *lblRozdzial = nullptr, *lblTabela = nullptr;
    QLabel *lblNorma = nullptr, *lblJednostka = nullptr, *lblNorNazJM = nullptr;
    QLabel *lblInfoNowaNorma = nullptr, *lblInfoWklej = nullptr, *lblSerwis = nullptr;
    TGridHeader *hdrWybor = nullptr, *hdrNorma = nullptr;
    TLurGrid* gridWybor = nullptr;
    TLurDBGrid* gridNorma = nullptr;
    TLurBtn *bWybor = nullptr, *bSzukaj = nullptr, *bOpis = nullptr, *bPlus = nullptr, *bMinus = nullptr,
            *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr,
            *bWydruk = nullptr, *bPrzerzut = nullptr;
    // The range chooser, made at its first use.
    TWybZakres* wybZakres = nullptr;
    // The input editor over the inputs grid and its unit list.
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    // Prices.
    TPanelEx* pCeny = nullptr;
    QCheckBox* cbCeny = nullptr;
    QPushButton* btnCeny = nullptr;
    TPanelEx *pPozCen = nullptr, *pWartosci = nullptr, *pWartosci2 = nullptr;
    TLurLiczba *edCenyR = nullptr, *edCenyKz = nullptr, *edCenyKo = nullptr, *edCenyZ = nullptr;
    TLurEdit *edCenyM1 = nullptr, *edCenyM2 = nullptr, *edCenyS1 = nullptr, *edCenyS2 = nullptr;
    TLurBtn* btnCenyOk = nullptr;
    QLabel *lblWartKz = nullptr, *lblWartKo = nullptr, *lblWartZysk = nullptr, *lblWartNormy = nullptr,
           *lblWartNazJM = nullptr;
    // A new norm: the banner, the pattern field, the missing-name notice, name and unit.
    TPanelEx *pNowaNorma = nullptr, *pKopiowanie = nullptr, *pBrakNazwy = nullptr;
    QLabel* lblBrakNazwy = nullptr;
    TLurNorma* edWzorzec = nullptr;
    TLurTekst* edNorma = nullptr;
    TLurEdit* edNorJM = nullptr;
};

}  // namespace lurax
