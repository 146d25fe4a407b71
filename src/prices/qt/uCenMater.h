// The materials window "Materiały": the materials catalogue browsed by branches, groups,
// assortments and articles, with up to three price columns from materials price levels, the
// user's own materials added, corrected and deleted in place, prices typed into the shown
// levels (price entry, F12), and the hidden service levels with the maintainers' columns and
// the price multiplication. Opened from the menu and the start panel, and as a material
// picker by other windows (the picker protocol of `TOknoKatalogu`: F11 hands the index back).
//
// Price-level files (F3), the search window (F5) and the printout (F2) are windows of their
// own; their keys work once those window classes are registered.
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbMater.h"
#include "prices/qt/uCenKatalog.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lurax {

class TLurListBox;

class TCenMater : public TCenKatalog {
public:
    // Grid columns (and editor fields) by number.
    enum : int {
        kIndeks = 0,
        kDodIndeks = 1,
        kJednostka = 2,
        kNazwa = 3,
        kNazwa2 = 4,
        kCena1 = 5,
        kCena2 = 6,
        kSym = 7,
        kWsp = 8,
        kCena3 = 9,
        kDodatkowe = 10
    };

    TCenMater();
    ~TCenMater() override;

    // ---- Data set: the window's own, or the opener's (`UstawZbior`).
    std::unique_ptr<TZbMater> zbMater;
    // The catalogue the shared body holds, as this window's own kind.
    TZbMater* Zbior() const { return static_cast<TZbMater*>(ZbiorKatalogu()); }
    void UstawZbior(TZbMater* zbior);

    // ---- Controls of its own.
    TLurListBox* lbJM = nullptr;
    TPanelEx *pTrybNazwy = nullptr, *pSerwis = nullptr;
    QRadioButton *rbStare = nullptr, *rbNowe = nullptr;
    QCheckBox *cbWSP = nullptr, *cbNAZ2 = nullptr, *cbINDE = nullptr;
    QPushButton* bInneKol = nullptr;
    QMenu* tsKolPopup = nullptr;
    TLurBtn* bLiczenie = nullptr;

    // ---- State.
    std::string Plus;
    std::string LiczZrodlo, LiczCel;  // the levels the price multiplication last used
    bool NoweNazwy() const;
    bool Wsp() const;
    bool Naz2() const;
    bool IndeX() const;

    // ---- Operations.
    void UstawPoziomSerwisowy(int poziom) override;
    void UstawNoweNazwy(bool nowe);
    void UlozKolumny(bool dopasuj = false) override;
    // Texts of a cell of the current record (the grid's columns, the editor's fields).
    std::string TekstKomorki(int kolumna) const;

    void bPorzClick() override;
    void bWyborClick() override;
    void bLiczenieClick();
    void cbWSPClick();
    void cbNAZ2Click();
    void cbINDEClick();
    void AktualizujZnaczniki();

    // ---- Editing (correcting, adding, price entry, deleting).
    void Popraw(int pole = -1, bool jednoPole = false) override;
    void Usun() override;
    void Zapisz() override;
    void AnulujEdycje() override;
    // Editable fields of the current row in price entry; `domyslne` is the field to start in.
    std::vector<int> PolaEdytowalne(int& domyslne) const;
    void RuchWpisu(int key);
    void PrzewinWpis() override;

    // ---- Overrides of the base window.
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    std::string* UstawieniePoziomu(int n) override;
    void PrzyciskiWlasne(std::vector<TOpisPrzycisku>& lista) override;
    void Drukuj() override;
    bool KlawiszSiatki(int key, TShiftState shift) override;
    void PoZmianieTrybu() override;
    void NaglowekKlik(int kolumna, bool prawy) override;
    void RysujKomorke(QPainter& c, const QRect& r, int kol, bool wybrany, std::string& text, bool& drawText) override;
    void PodwojnyKlik() override;
    void PrzygotujEdytor(bool dodawanie) override;
    void PoAnulowaniuWiersza() override { jednoPole_ = false; }
    void EdytorKlawisz(int& key, TShiftState shift) override;
    std::string NapisWpisu() const override;
    void PokazPrzyciski() override;
    void PokazHinty() override;

private:
    void ZbudujGoreWlasna();
    void ZbudujWidok();
    void ZbudujEdytorWlasny();
    void ZbudujKlawiszeWlasne();
    void ZbudujKolumnyDodatkowe();
    void PokazPopupKolumn();
    void WybierzDodatkowyIndeks();
    void UstawDodatkowyIndeks(const std::string& nazwa);
    bool SprawdzPole(int pole);
    bool SprawdzIndeks();
    void ListaJednostek();
    void NazwaF10();
    void ZapiszRekord(bool nowy);
    std::string HintPola(int pole) const;

    bool jednoPole_ = false;
    int zadanePole_ = -1;
    int odpUsunCeny_ = 0;  // 0 not asked, else the answer to the price-deletion question
    bool kolumnyDodatkowe_ = false;
};

}  // namespace lurax

namespace lurax {
// Registers "TCenMater" with the window factory.
void RejestrujOknaMaterialow();
}  // namespace lurax
