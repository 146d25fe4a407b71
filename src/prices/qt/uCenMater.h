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
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TLurGridEdit;
class TLurListBox;
class TPanelEx;
class TWybPozCen;
class TWybZakres;

class TCenMater : public TCenKatalog {
public:
    // Grid columns (and editor fields) by number.
    enum : int {
        kIndeks = 0, kDodIndeks = 1, kJednostka = 2, kNazwa = 3, kNazwa2 = 4, kCena1 = 5, kCena2 = 6, kSym = 7,
        kWsp = 8, kCena3 = 9, kDodatkowe = 10
    };

    TCenMater();
    ~TCenMater() override;

    // ---- Data set: the window's own, or the opener's (`UstawZbior`).
    std::unique_ptr<TZbMater> zbMater;
    TZbMater* Zbior() const { return zb_; }
    void UstawZbior(TZbMater* zbior);

    // ---- Controls.
    QTabBar* tabs = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    TPanelEx *pGora = nullptr, *pTrybNazwy = nullptr, *pSerwis = nullptr;
    QRadioButton *rbStare = nullptr, *rbNowe = nullptr, *rbAktual = nullptr, *rbWpisCen = nullptr;
    QCheckBox *cbWSP = nullptr, *cbNAZ2 = nullptr, *cbINDE = nullptr;
    QPushButton* bInneKol = nullptr;
    QMenu* tsKolPopup = nullptr;
    QLabel* ts = nullptr;
    TLurBtn *bWybor = nullptr, *bSzukaj = nullptr, *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr,
            *bPorz = nullptr, *bDodaj = nullptr, *bUsun = nullptr, *bWydruk = nullptr,
            *bAktPoz = nullptr, *bPrzerzut = nullptr, *bLiczenie = nullptr, *bPoprzKol = nullptr, *bNastKol = nullptr;
    TWybZakres* wybZakres = nullptr;
    TWybPozCen* wybind = nullptr;

    // ---- State.
    std::string DodatkowyIndeks;
    std::string Plus;
    std::string LiczZrodlo, LiczCel;  // the levels the price multiplication last used
    int Tryb() const { return zb_->Tryb(); }
    bool WpisCen() const { return wpisCen_; }
    bool Edycja() const;
    bool NoweNazwy() const;
    bool Wsp() const;
    bool Naz2() const;
    bool IndeX() const;

    // ---- Operations.
    void UstawTryb(int mode);
    void UstawPoziomSerwisowy(int poziom);
    void UstawWpisCen(bool on, bool zUzytkownika = false);
    void UstawNoweNazwy(bool nowe);
    void UlozKolumny(bool dopasuj);
    // Texts of a cell of the current record (the grid's columns, the editor's fields).
    std::string TekstKomorki(int kolumna) const;

    void bWejdzClick();
    void bWsteczClick();
    void bPorzClick();
    void bPrzerzutClick();
    void bWyborClick();
    void bLiczenieClick();
    void cbWSPClick();
    void cbNAZ2Click();
    void cbINDEClick();
    void AktualizujZnaczniki();

    // ---- Editing (correcting, adding, price entry, deleting).
    void Popraw(int pole = -1, bool jednoPole = false);
    void Dodaj();
    void Usun();
    void Zapisz();
    void AnulujEdycje() override;
    // Editable fields of the current row in price entry; `domyslne` is the field to start in.
    std::vector<int> PolaEdytowalne(int& domyslne) const;
    void RuchWpisu(int key);
    void PrzewinWpis();

    // ---- Overrides of the base window.
    void UpdateActiveLook() override;
    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormResize() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    std::string* UstawieniePoziomu(int n) override;
    void FokusZmieniony() override { FocusChanged(); }
    void PrzyciskiIHinty() override {
        PokazPrzyciski();
        PokazHinty();
    }

private:
    void ZbudujGore();
    void ZbudujPrzyciski();
    void ZbudujSiatke();
    void ZbudujEdytor();
    void ZbudujKlawisze();
    void PodlaczZbior();
    void OdlaczZbior();
    void PoZmianieTrybu();
    void PokazPrzyciski();
    void PokazHinty();
    void NaglowekKlik(int kolumna, bool prawy);
    void ZbudujKolumnyDodatkowe();
    void PokazPopupKolumn();
    void WybierzDodatkowyIndeks();
    void UstawDodatkowyIndeks(const std::string& nazwa);
    void PrzygotujEdytor(bool dodawanie);
    void PolozEdytor();
    void StartEdytora(int pole);
    bool SprawdzPole(int pole);
    bool SprawdzIndeks();
    void ListaJednostek();
    void NazwaF10();
    void EdytorKlawisz(int& key, TShiftState shift);
    void ZapiszCeny();
    void ZapiszRekord(bool nowy);
    void FocusChanged();
    std::string HintPola(int pole) const;

    TZbMater* zb_ = nullptr;
    TKlawiszeKatalogu klawisze_;
    bool wpisCen_ = false;
    bool jednoPole_ = false;
    int zadanePole_ = -1;
    int odpUsunCeny_ = 0;  // 0 not asked, else the answer to the price-deletion question
    bool kolumnyDodatkowe_ = false;
    bool wZmianieTrybu_ = false;
};

}  // namespace lurax

namespace lurax {
// Registers "TCenMater" with the window factory.
void RejestrujOknaMaterialow();
}  // namespace lurax
