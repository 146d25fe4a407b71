// The norm search window "SZUKANIE NORM": a sub-window of the norms, names, works price-list
// or composite elements window that finds norms by symbol (at once, in the opener), by words
// of their names or by their content (a background search two seconds after the typing
// stops), shows the hits as a tree of catalogues, chapters, tables and norms, and hands each
// hit to the opener through `OnZnaleziono`. The user's own records are searched together
// with the service's (the statements go through the source that merges them).
// Main (GUI) thread only; the statements run on the search worker.
#pragma once

#include "knr/KnrSearchResults.h"
#include "knr/KnrSearchThread.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QFont;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace lurax {

class ITimer;
class TGridHeader;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TLurNorma;
class TPanelEx;

// The last mode and the last unforced restriction, kept while the program runs.
inline int OstatniTrybSzukania = 3;
inline bool OstatnieOgraniczenie = false;

class TKnrSzukaj : public TLurForm {
public:
    TKnrSzukaj();
    ~TKnrSzukaj() override;

    // ---- Set up by the opener before the window is shown.
    void UstawKatalog(const std::string& katalog, bool wymuszony);
    void UstawTrybNazw(bool on);
    void UstawTylkoScalone(bool on);
    void UstawTrybScalone(bool on);
    // Shows a hit in the opener: (window, symbol, extra text) -> whether it could.
    std::function<bool(TKnrSzukaj*, const std::string& symbol, const std::string& extra)> OnZnaleziono;

    // ---- State.
    std::string KatalogBiezacy;
    bool KatalogWymuszony = false;
    bool TrybNazw = false, TylkoScalone = false, TrybScalone = false;
    bool PokazListePoSzukaniu = false;
    TKnrSearchResults Wyniki;

    // ---- Controls.
    TPanelEx *pSzukanie = nullptr, *pWyniki = nullptr, *pZawartosc = nullptr;
    QGroupBox* gbTryb = nullptr;
    QRadioButton *rbTrybSym = nullptr, *rbTrybNaz = nullptr, *rbTrybZaw = nullptr;
    QCheckBox* cbTryb1Knr = nullptr;
    QPushButton *bZawM = nullptr, *bZawS = nullptr, *bZawN = nullptr, *bZawNaz = nullptr, *bZawInd = nullptr;
    QLabel* lblEdit = nullptr;
    TLurNorma *edSym = nullptr, *edSym2 = nullptr;
    TLurEdit* edTxt = nullptr;
    TLurBtn *btnNast = nullptr, *btnLista = nullptr, *btnCofnij = nullptr;
    QLabel* lblWynikiInfo = nullptr;
    QTabBar* tabs = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* lbox = nullptr;
    std::unique_ptr<ITimer> timerChanged, timerSearching;

    // ---- Operations.
    // The mode code the controls choose (0 by symbol, 3 by name, 10-15 by content).
    int TrybKontrolek() const;
    bool Szuka() const { return szuka_; }
    void ZglosZnaleziony(const std::string& symbol, const std::string& extra);
    void ZlecSzukanie();
    void PrzerwijSzukanie();
    void btnNastClick();
    void btnListaClick();
    void btnCofnijClick();
    void tabsChange();
    void rbTrybClick(bool zUzytkownika);
    // The lines of the list: the entries shown on the current tab.
    const std::vector<int>& Linie() const { return linie_; }

    void UpdateActiveLook() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormResize() override;
    void FormKeyDown(int& key, TShiftState shift) override;

private:
    void ZbudujParametry();
    void ZbudujZawartosc();
    void ZbudujPolaSzukania(const QFont& font);
    void ZbudujWyniki();
    void PrzesunPola(int dy);
    void PokazPanel(TPanelEx* panel);
    void UaktualnijStan();
    void PoZmianieTekstu();
    void PokazPodpowiedz();
    void PoczatekSzukania();
    void WynikiSzukania(const std::vector<std::string>& rows, const std::string& text);
    void PokazBlad(const std::string& message);
    void PokazTrafienie();
    void WybierzLinie(int row);
    std::string OpisWynikow() const;
    std::string Hint() const;

    std::unique_ptr<IWierszeSzukania> wiersze_;
    std::unique_ptr<TKnrSearchThread> watek_;
    std::vector<int> linie_;
    std::string tekst_;  // the text of the last search
    int tryb_ = 0;       // the mode of the last search
    bool szuka_ = false;
    int kropki_ = 0;
    bool wUstawianiu_ = false;
};

}  // namespace lurax
