// The three investment cost table windows the menu and the start panel open: the planned
// investment value table (`TWkiInw`, "WKI"), the planning of construction-work costs
// (`TWkiPkrb`, "PKRB") and the planning of design-work costs (`TWkiPkpp`, "PKPP", with its
// list of work-kind codes and their indicators). The PKRB and PKPP windows show the
// regulation texts the program carries. Main (GUI) thread only.
#pragma once

#include "catalogs/zbioryInne2.h"
#include "wki/qt/uWki.h"

#include <memory>

class QLabel;
class QListWidget;
class QRadioButton;

namespace lurax {

class TLurLiczba;

class TWkiInw : public TWki {
public:
    QLabel* lblNowyTryb = nullptr;
    QRadioButton *rbNowyTrybMin = nullptr, *rbNowyTrybQuanbel = nullptr;

protected:
    void FormCreate() override;
    void PrzedNowaTabela() override;
    void PoOdswiezeniu() override;
};

// The regulation buttons of the PKRB and PKPP windows.
class TWkiRozporz : public TWki {
public:
    TPanelEx* pBtnsRozporz = nullptr;
    TLurBtn *bOpis = nullptr, *bRozporz = nullptr;
    void UstawPrzyciski() override;
    void PokazRozporzadzenie();
    virtual void PokazOpis() = 0;
    // The window's own text can be shown: its window is registered and the file is carried.
    virtual bool OpisDostepny() = 0;

protected:
    void BudujRozporz(const std::string& hintOpis);
    // A plain button of the regulation panel at `x`, `szer` wide.
    TLurBtn* PrzyciskRozporz(const std::string& opis, const std::string& hint, int x, int szer,
                             std::function<void()> akcja);
    static bool Dostepny(const char* klasa, const std::string& plik);
    // Shows a carried text in the RTF viewer, reusing the viewer this window has open.
    void PokazTekst(const std::string& plik, const std::string& tytul, int gora);
    void KlawiszF6() override { PokazOpis(); }
    void resizeEvent(QResizeEvent* e) override;
    // Shown unless the table's bar shows its selection info or the panel would lie over one
    // of the bar's keys (a narrow window).
    void PokazRozporz();
    int gornaRozporz_ = 300;
};

class TWkiPkrb : public TWkiRozporz {
public:
    void PokazOpis() override;
    bool OpisDostepny() override { return Dostepny("TXRtfViewer", "R2PKRB.RTF"); }

protected:
    void FormCreate() override;
};

class TWkiPkpp : public TWkiRozporz {
public:
    ~TWkiPkpp() override;
    std::unique_ptr<TPkppDBF> zbPkpp;
    TPanelEx *pKody = nullptr, *pKodyWsk = nullptr;
    QListWidget* lbKody = nullptr;
    QLabel* lblKodyInfo = nullptr;
    TLurLiczba *edWsk1 = nullptr, *edWsk2 = nullptr, *edWsk3 = nullptr;
    TLurBtn* btnKodyDalej = nullptr;

    void PokazOpis() override;
    bool OpisDostepny() override { return Dostepny("TKnrOpisy2", "R2PKPP.RTX"); }
    void PokazKody(bool odswiez, bool zWskaznikiem);
    int WczytajListeKodow(const std::string& prefiks, const std::string& kod, Extended w);
    void UlozListeKodow();
    // The own indicator table, else the example the program carries; true for the example.
    bool OtworzWskazniki();
    // "Tabela wskaźników": the user's own table chosen in a file dialog, or given.
    void WczytajWskazniki();
    void WczytajWskaznikiZ(const std::string& plik);
    TLurBtn* bWskazniki = nullptr;
    bool Przyklad() const { return przyklad_; }
    void WybierzKod(int item);
    void Dalej();
    bool CzyWklejacWiersz(void* obj) override;
    void ZdarzenieKolumny(TWkiKolumna& kolumna, int kod, const std::string& tekst) override;
    void UstawHinty() override;

protected:
    void FormCreate() override;
    void PoOdswiezeniu() override;
    bool FokusPozaEdytorem(QWidget* f) override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    bool przyklad_ = false;
    void BudujKody();
    bool WPoluKodu() const;
    int KolumnaKodu() const;
};

}  // namespace lurax
