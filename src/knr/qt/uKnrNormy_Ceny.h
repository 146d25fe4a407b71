// The norms window's prices (`TKnrNormyCeny`): the rates and the two price columns given to
// the norm price data set (the program's defaults, or an estimate's), the display switch
// "&CENY", the price panel and the totals under the inputs. The norms window builds the
// controls, owns one part and hands it the controls; what the part asks of the window goes
// through `IOknoCenNorm`. Main (GUI) thread only.
#pragma once

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;

namespace lurax {

class TDataSet;
class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurEdit;
class TLurForm;
class TLurGrid;
class TLurLiczba;
class TPanelEx;
class TWybPozCen;
class TZbNorCen;

// What the prices ask of the norms window.
class IOknoCenNorm {
public:
    virtual ~IOknoCenNorm() = default;
    // The norm price data set the prices are given to.
    virtual TZbNorCen& ZbiorCen() const = 0;
    // The level the window shows (5 the level list of columns, 6 the inputs).
    virtual int PoziomOkna() const = 0;
    // The window is still opening: its data sets are not open yet.
    virtual bool Otwierane() const = 0;
    // The controls laid out again, the view shown anew.
    virtual void UlozOkno() = 0;
    virtual void OdswiezWidok() = 0;
};

// The controls of the prices, built by the window, and the window's grids they follow.
struct TKontrolkiCen {
    TPanelEx *pCeny = nullptr, *pPozCen = nullptr, *pWartosci = nullptr, *pWartosci2 = nullptr;
    QCheckBox* cbCeny = nullptr;
    TLurLiczba *edCenyR = nullptr, *edCenyKz = nullptr, *edCenyKo = nullptr, *edCenyZ = nullptr;
    TLurEdit *edCenyM1 = nullptr, *edCenyM2 = nullptr, *edCenyS1 = nullptr, *edCenyS2 = nullptr;
    QLabel *lblWartKz = nullptr, *lblWartKo = nullptr, *lblWartZysk = nullptr, *lblWartNormy = nullptr,
           *lblWartNazJM = nullptr, *lblNorNazJM = nullptr;
    TWybPozCen *wpcMat = nullptr, *wpcSpr = nullptr;
    QTabBar* tabs = nullptr;
    TPanelEx* pGridNorma = nullptr;
    TGridHeader* hdrNorma = nullptr;
    TLurGrid* gridWybor = nullptr;
    TLurDBGrid* gridNorma = nullptr;
};

class TKnrNormyCeny {
public:
    TKnrNormyCeny(TLurForm& forma, IOknoCenNorm& okno) : forma_(forma), okno_(okno) {}
    TKnrNormyCeny(const TKnrNormyCeny&) = delete;
    TKnrNormyCeny& operator=(const TKnrNormyCeny&) = delete;

    void Podlacz(const TKontrolkiCen& k) { k_ = k; }

    // The program's default rates and price lists.
    void WczytajDomyslne();
    // Takes the rates and price lists of another norm price data set (an estimate's).
    void KopiujUstawienia(TDataSet* zrodlo);
    void UstawCenniki(const std::string& m1, const std::string& m2, const std::string& s1, const std::string& s2);
    // Some price list is set and every list set is a known price level.
    bool CennikiZnane() const;
    // "&CENY" switched, by the user or by a change of the price lists.
    void Przelacz(bool zUzytkownika);
    // The window as wide as the price columns need.
    void Poszerz();
    // The totals under the inputs.
    void PokazWartosci();

    // ---- The price panel: shown or hidden, accepted, left, a price list chosen.
    void Panel();
    void Akceptuj();
    void Opusc();
    void WybierzCennik(TLurEdit* pole);

private:
    void KolorujPoleCennika(TLurEdit* pole, int rodzaj);
    bool SprawdzCennik(TLurEdit* pole, int rodzaj);

    TLurForm& forma_;
    IOknoCenNorm& okno_;
    TKontrolkiCen k_;
};

}  // namespace lurax
