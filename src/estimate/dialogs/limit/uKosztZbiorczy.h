// The aggregation window: buildings, objects and estimates marked in an estimate window's
// tree, each estimate's values on the contractor and investor sides, marks, and the result
// of its mode: a collective limit shown in the limit window (mode 1), a collective table of
// composite elements printed in the preview (mode 2), or that table offered to the
// investment cost table window that is collecting rows (mode 3).
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lurax {

struct IPostepZbiorczy;
class TGridHeader;
class TLurGrid;
class TLurGridEdit;
class TLurListBox;
class TWydruk;
class TWermatTabela;
class TZbiorczyStan;

class TKosztZbiorczy : public TLurForm {
public:
    TKosztZbiorczy();
    ~TKosztZbiorczy() override;

    // One row of the tree: symbol with dashes, name, level (1 building, 2 object, 3 estimate).
    struct TPozycjaDrzewa {
        std::string Symbol, Nazwa;
        int Poziom = 0;
    };
    // Mode 1, and modes 2 (`dlaWki` off) and 3. An empty list: "Nie znaleziono żadnego
    // kosztorysu !" and a silent abort.
    void LimitZbiorczy(const std::vector<TPozycjaDrzewa>& drzewo);
    void TabelaZbiorcza(const std::vector<TPozycjaDrzewa>& drzewo, bool dlaWki);

    TZbiorczyStan& Stan() { return *stan_; }
    int Tryb() const;
    const TWermatTabela* Tabela() const { return tabela_.get(); }

    QRadioButton *rbTypTrad = nullptr, *rbTypInw = nullptr;
    QFrame *pLimit = nullptr, *pTabela = nullptr;
    QRadioButton *rbLimitIlosc = nullptr, *rbLimitWartosc = nullptr;
    QCheckBox* cbLimitBKZ = nullptr;
    QRadioButton *rbTabelaRMS = nullptr, *rbTabelaOgolem = nullptr, *rbTabelaWsk = nullptr;
    QCheckBox* cbTabelaBezVatu = nullptr;
    QPushButton *btnOtworz = nullptr, *btnPopraw = nullptr;
    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;

    // Toggles the mark of a row as the user does (Space, Insert, right button).
    void PrzelaczZaznaczenie(int wiersz);
    // Enter or the edit button (modes 2 and 3): the row editor over the current estimate
    // row, on its reference unit and quantity; accepted, they are saved into the estimate.
    void Popraw();
    // F4 in the unit field: the list of units dropped below or above the field.
    void ListaJednostek();
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    // F5: an estimate window on the current estimate row.
    void OtworzKosztorys();
    // Reads the estimate again, e.g. after it was changed in a window opened here.
    void SprawdzPonownie(int wiersz);

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void FormResize() override;
    bool FormCloseQuery() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void UpdateActiveLook() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    std::uint8_t PrzerzutSprawdz(bool& single, bool prepare) override;
    void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) override;

private:
    // The choice (radio button or check box) shown here whose underlined letter is `key`.
    QAbstractButton* WyborLitery(int key) const;
    void Przygotuj(const std::vector<TPozycjaDrzewa>& drzewo, int tryb);
    void Kontrolki();
    void ZbudujSiatke();
    void PodlaczOpcje();
    void UstawKolumny();
    void DopasujNazwe();
    void Odswiez();
    void ZmianaOpcji(QObject* zrodlo);
    void TworzLimit();
    void TworzTabele();
    void TabelaGotowa();
    // The row editor and its unit list (uKosztZbiorczy_Edycja.cpp).
    void UtworzEdytor();
    bool SprawdzJednostke();
    void AkceptujEdytor();
    void PokazWierszEdytora();
    // Mode 2: the collective table printout, held until the preview takes it over
    // (uKosztZbiorczy_Wydruk.cpp).
    std::shared_ptr<TWydruk> TworzWydrukTabeli(std::vector<std::string>& bledy, IPostepZbiorczy* postep);
    void PokazWydrukTabeli();
    void WycofajZrodlo();
    void PokazWskazowke();
    std::string TekstKomorki(int kol, int wiersz) const;
    void Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany);

    std::unique_ptr<TZbiorczyStan> stan_;
    std::unique_ptr<TWermatTabela> tabela_;
    std::shared_ptr<TWydruk> wydruk_;
    QTimer* timerUaktualnij = nullptr;
    int otwartyWiersz_ = -1;
    bool ustawianie_ = false;
};

}  // namespace lurax
