// The price search window "SZUKANIE" over a materials or equipment window: by index, by the
// start of the name or by words anywhere in the name (the user's own records among the
// service's), run as jobs on a worker a moment after the typing stops; the owner's grid
// follows the hits ("Nast.", F3) and the hits show as a list grouped by catalogue levels
// ("Lista", F4) with names fetched lazily.
// Main (GUI) thread only; the query runs on the job manager's worker.
#pragma once

#include "prices/CenSzukaj.h"
#include "ui/uLurForm.h"

#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QRadioButton;
class QTabBar;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurEdit;
class TLurGrid;
class TPanelEx;
class TZbKatalogCen;

class TCenSzukaj : public TLurForm {
public:
    TCenSzukaj();
    ~TCenSzukaj() override;

    // The opener's catalogue: its data set and table decide materials or equipment.
    void UstawZbior(TLurForm* wlasciciel, TZbKatalogCen* zbior);
    TZbKatalogCen* Zbior() const { return zb_; }

    QGroupBox* rbTryb = nullptr;
    QRadioButton* rb[3] = {};
    TLurEdit* edSzukaj = nullptr;
    TLurBtn *btnNastepny = nullptr, *btnLista = nullptr, *btnCofnij = nullptr;
    TPanelEx* pWyniki = nullptr;
    QTabBar* tabs = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* lbox = nullptr;
    QLabel* lblInfo = nullptr;
    TThreadMgr threadMgr;

    TSearchResults Wyniki;
    std::vector<std::string> Indeksy;  // the last job's INDE values
    int Tryb() const { return tryb_; }
    void UstawTryb(int tryb);
    bool Sprzet() const { return sprzet_; }
    bool Znaleziono() const { return znaleziono_; }
    // Jobs whose result was taken (a cancelled or stale one is dropped).
    int Wyniki_Przyjete = 0;

    // The text changed: the job is scheduled anew (or cancelled for a blank text).
    void Zmiana();
    void Nastepny(bool przesun = true);
    void Lista();
    void PokazPrzyciski(bool wyczysc = false);

    void UpdateActiveLook() override;

protected:
    void FormCreate() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormResize() override;

private:
    void ZbudujWyniki();
    void PoZadaniu(TJobThread* watek);
    void WypelnijListe();
    void NaWpis(int i);
    void DoczytajNazwy(int i);
    TPanelEx* pTresc = nullptr;
    int TrybIndeksu() const;
    int TrybNazwy() const;

    TZbKatalogCen* zb_ = nullptr;
    std::string tabela_;
    bool sprzet_ = false;
    int tryb_ = 0;
    bool znaleziono_ = false;
    bool wZmianie_ = false;
    std::uint64_t pokolenie_ = 0;  // bumped by every keystroke: a job of an older one is stale
    std::vector<int> lista_;       // entries shown in the list, as positions in `Wyniki`
    bool nazwyWToku_ = false;      // the list's names are being read
};

}  // namespace lurax
