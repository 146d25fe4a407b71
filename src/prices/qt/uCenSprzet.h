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

namespace lurax {

class TCenSprzet : public TCenKatalog {
public:
    // Grid columns (and editor fields) by number.
    enum : int { kIndeks = 0, kDodIndeks = 1, kNazwa = 2, kCena1 = 3, kCena2 = 4, kCena3 = 5 };

    TCenSprzet();
    ~TCenSprzet() override;

    std::unique_ptr<TZbSprzet> ZbSprzet;
    // The catalogue the shared body holds, as this window's own kind.
    TZbSprzet* Zbior() const { return static_cast<TZbSprzet*>(ZbiorKatalogu()); }
    void UstawZbior(TZbSprzet* zbior);

    TLurBtn* bKJedn = nullptr;

    // DodatkowyIndeks: empty, "INDEOLD" or "SEKOC".
    void UstawPoziomSerwisowy(int poziom) override;
    void UstawDodatkowyIndeks(const std::string& wybor);
    void UlozKolumny(bool dopasuj = false) override;
    std::string TekstKomorki(int kolumna) const;

    void bPorzClick() override;
    void bKJednClick();

    void Popraw(int pole = -1, bool jednoPole = false) override;
    void Usun() override;
    void Zapisz() override;
    void PrzewinWpis() override;

    void GetViewKey(std::string& key) override;
    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    std::string* UstawieniePoziomu(int n) override;
    void PrzyciskiWlasne(std::vector<TOpisPrzycisku>& lista) override;
    bool KlawiszSiatki(int key, TShiftState shift) override;
    void PoZmianieTrybu() override;
    void NaglowekKlik(int kolumna, bool prawy) override;
    void RysujKomorke(QPainter& c, const QRect& r, int kol, bool wybrany, std::string& text, bool& drawText) override;
    void PodwojnyKlik() override;
    void PrzygotujEdytor(bool dodawanie) override;
    void EdytorKlawisz(int& key, TShiftState shift) override;
    void PokazPrzyciski() override;
    void PokazHinty() override;

private:
    void ZbudujWidok();
    void ZbudujKlawiszeWlasne();
    void ZbudujEdytorWlasny();
    bool SprawdzIndeks();
    void ZapiszRekord();
    // An own unit's prices in the shown own levels: moved to its new index, or removed.
    void PrzeniesCenyWlasne(const std::string& stary, const std::string& nowy);
    std::string HintPola(int pole) const;
};

}  // namespace lurax

namespace lurax {
// Registers the equipment window, the one-off costs window and the price-level windows.
void RejestrujOknaSprzetu();
}  // namespace lurax
