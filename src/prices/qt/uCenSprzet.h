// The equipment window: the equipment catalogue browsed by groups, subgroups and units, with
// up to three price columns from equipment price levels, the user's own units added,
// corrected and deleted in place (an own unit's prices follow its index in the shown own
// levels), prices typed into the shown own levels (price entry, F12), the one-off costs
// window on the current unit (J), and the service levels with the extra index column.
// Opened from the menu, and as a unit picker by other windows (F11 hands the index back).
// Main (GUI) thread only.
#pragma once

#include "catalogs/zbSprzet.h"
#include "prices/qt/uCenKatalog.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QRadioButton;
class QTabBar;

namespace lurax {

class TLurGridEdit;
class TPanelEx;
class TWybZakres;

class TCenSprzet : public TCenKatalog {
public:
    // Grid columns (and editor fields) by number.
    enum : int { kIndeks = 0, kDodIndeks = 1, kNazwa = 2, kCena1 = 3, kCena2 = 4, kCena3 = 5 };

    TCenSprzet();
    ~TCenSprzet() override;

    std::unique_ptr<TZbSprzet> ZbSprzet;
    TZbSprzet* Zbior() const { return zb_; }
    void UstawZbior(TZbSprzet* zbior);

    QTabBar* tabs = nullptr;
    TLurGridEdit* editor = nullptr;
    TPanelEx* pGora = nullptr;
    QRadioButton *rbAktual = nullptr, *rbWpisCen = nullptr;
    QLabel* ts = nullptr;
    TLurBtn *bWybor = nullptr, *bSzukaj = nullptr, *bWstecz = nullptr, *bWejdz = nullptr, *bPopraw = nullptr,
            *bPorz = nullptr, *bDodaj = nullptr, *bUsun = nullptr, *bWydruk = nullptr, *bAktPoz = nullptr,
            *bKJedn = nullptr, *bPrzerzut = nullptr, *bPoprzKol = nullptr, *bNastKol = nullptr;
    TWybZakres* wybZakres = nullptr;
    TWybPozCen* wybind = nullptr;

    std::string DodatkowyIndeks;  // empty, "INDEOLD" or "SEKOC"
    int Tryb() const { return zb_->Tryb(); }
    bool WpisCen() const { return wpisCen_; }
    bool Edycja() const;

    void UstawTryb(int mode);
    void UstawPoziomSerwisowy(int poziom);
    void UstawWpisCen(bool on, bool zUzytkownika = false);
    void UstawDodatkowyIndeks(const std::string& wybor);
    void UlozKolumny();
    std::string TekstKomorki(int kolumna) const;

    void bWejdzClick();
    void bWsteczClick();
    void bPorzClick();
    void bPrzerzutClick();
    void bWyborClick();
    void bKJednClick();

    void Popraw(int pole = -1);
    void Dodaj();
    void Usun();
    void Zapisz();
    void AnulujEdycje() override;
    void PrzewinWpis();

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
    void FokusZmieniony() override;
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
    void PrzygotujEdytor(bool dodawanie);
    void PolozEdytor();
    void StartEdytora(int pole);
    bool SprawdzIndeks();
    void EdytorKlawisz(int& key, TShiftState shift);
    void ZapiszCeny();
    void ZapiszRekord();
    // An own unit's prices in the shown own levels: moved to its new index, or removed.
    void PrzeniesCenyWlasne(const std::string& stary, const std::string& nowy);
    std::string HintPola(int pole) const;

    TZbSprzet* zb_ = nullptr;
    TKlawiszeKatalogu klawisze_;
    bool wpisCen_ = false;
};

}  // namespace lurax

namespace lurax {
// Registers the equipment window, the one-off costs window and the price-level windows.
void RejestrujOknaSprzetu();
}  // namespace lurax
