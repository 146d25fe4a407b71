// The estimate window's built controls: the caption bar's parts, the top panels and their key
// buttons, the symbol panel, the centre with the grid and the trees, the bottom strip, the
// view tabs, the window's menus and clocks. The window builds and owns them (the Qt parents
// free them); code outside the window reads them through `TKosztorys::Elementy()`.
// Main (GUI) thread only.
#pragma once

#include <map>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTimer;
class QWidget;

namespace lurax {

class TGridHeader;
class TKosTree;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TPanelEx;
class TZakladkiSiatki;

struct TKontrolkiKosztorysu {
    // ---- Caption bar.
    TPanelEx *pCap1 = nullptr, *pCapMain = nullptr, *pCapSymbol = nullptr, *pCapTryb = nullptr, *pCapTryb2 = nullptr,
             *pCapTypKoszt = nullptr;
    TLurBtn* btnTypKoszt = nullptr;
    // ---- Top panels.
    TPanelEx *pGoraWyb = nullptr, *pGoraAkt = nullptr, *pGoraWyd = nullptr;
    QWidget* BevelGoraWyb = nullptr;
    std::map<std::string, QWidget*> Kontrolki;  // every flowed control by name
    TLurBtn *bWybNowy = nullptr, *bWybOst = nullptr, *bWybPop = nullptr, *bWybRozwin = nullptr, *bWybTab = nullptr,
            *bWybWstecz = nullptr, *bWybWejdz = nullptr, *bWybSzukaj = nullptr, *bWybWykop = nullptr,
            *bWybDokop = nullptr, *bWybKonw = nullptr, *bWybATH = nullptr, *bWybExcel = nullptr, *bWybUsun = nullptr,
            *bWybArch = nullptr, *bWybLimit = nullptr, *bWybTabela = nullptr, *bWybWydruki = nullptr,
            *bWybNazwy = nullptr, *bWybWyswietlArch = nullptr, *bWybTop = nullptr, *bWybBtm = nullptr,
            *bWybZaznacz = nullptr, *bWybOdznacz = nullptr;
    QCheckBox* cbKostreeDaty = nullptr;
    TPanelEx *pWybZazn = nullptr, *pWybArch = nullptr;
    QRadioButton *rbArchKopiuj = nullptr, *rbArchPrzenies = nullptr;
    TLurBtn *bAktUstaw = nullptr, *bAktWybor = nullptr, *bAktOst = nullptr, *bAktPop = nullptr, *bAktGrupy = nullptr,
            *bAktRozwin = nullptr, *bAktObmiar = nullptr, *bAktModyf = nullptr, *bAktSklad = nullptr,
            *bAktPopraw = nullptr, *bAktDodaj = nullptr, *bAktUsun = nullptr, *bAktWsp = nullptr, *bAktOpis = nullptr,
            *bAktLP = nullptr, *bAktPozCen = nullptr, *bAktLimit = nullptr, *bAktICB = nullptr, *bAktBledy = nullptr,
            *bAktNazwy = nullptr, *bAktCofnij = nullptr, *bAktKopiuj = nullptr, *bAktTabela = nullptr,
            *bAktTop = nullptr, *bAktBtm = nullptr, *bAktOpcje = nullptr, *bAktTES = nullptr;
    QWidget* imgAktZazn = nullptr;
    TPanelEx* pAktInfo = nullptr;
    QLabel* lblAktInfo = nullptr;
    TLurBtn *bWydOpcje = nullptr, *bWydEdytuj = nullptr, *bWydWyslij = nullptr, *bWydExcel = nullptr,
            *bWydOtworz = nullptr, *bWydDoOkna = nullptr;
    QComboBox* cTypWydruku = nullptr;
    TPanelEx *pWydZoom = nullptr, *pWydStrona = nullptr;
    // ---- Symbol panel.
    TPanelEx* pSymbol = nullptr;
    QLabel* lblSym = nullptr;
    TLurEdit* edSym = nullptr;
    QWidget* pbSymInfo = nullptr;
    QCheckBox* cbWzorzec = nullptr;
    TPanelEx* pWzorzec = nullptr;
    TLurEdit* edSymWzorzec = nullptr;
    QLabel* lblWzorzecInfo = nullptr;
    TPanelEx* pImportATH = nullptr;
    QLabel* lblImportATHplik = nullptr;
    QListWidget* lbWzorzecLista = nullptr;
    // ---- Centre.
    TPanelEx *pSrodek = nullptr, *pGrid = nullptr, *pWydruki = nullptr;
    TGridHeader* gridHdr = nullptr;
    TLurGrid* grid = nullptr;  // the rows of the open estimate (drawn by the row part)
    TKosTree *kostree0 = nullptr, *kostree = nullptr;
    TPanelEx* pKosTreeNazwa = nullptr;
    // ---- Bottom.
    TPanelEx* pDolnyKos = nullptr;
    QLabel *lblWPoz = nullptr, *lblWartPoz = nullptr, *lblWGr = nullptr, *lblWartGrupy = nullptr, *lblWKoszt = nullptr,
           *lblWartKoszt = nullptr;
    TPanelEx *pDlugaNazwa = nullptr, *pDlugaNazwa2 = nullptr;  // balloons of texts too long for their column
    QWidget* gPostep = nullptr;                                // the progress gauge of the strip
    TPanelEx *pPostep = nullptr, *pDrukujZaraz = nullptr;
    QLabel* lblPostep = nullptr;
    QTimer* timerGridSel = nullptr;
    // ---- View tabs and quantity editing of the settlement window.
    TPanelEx* pZakladki = nullptr;
    TZakladkiSiatki* gridTabs = nullptr;
    TLurBtn* bObmIlosci = nullptr;
    // ---- The limit button's blinking; its "tag" property counts the blinks.
    QTimer* timerLimitBtn = nullptr;
    // ---- Menus of the ATH and conversion buttons (the copy menu is the marking part's).
    QMenu* mATH = nullptr;
    QAction *mImportATH = nullptr, *mEksportATH = nullptr;
    QMenu* mKonw = nullptr;
    QAction *mKonwLurDOS = nullptr, *mKonwLur2000 = nullptr;
};

}  // namespace lurax
