// The price-level files window of one kind: the levels with their names (the service's
// beside the user's own, read-only), a level renamed, added (its table and name made) or
// deleted (its files to the trash, its name dropped), and the price transfer and the level
// files brought from another folder opened from it.
// Main (GUI) thread only.
#pragma once

#include "prices/CenPoziomy.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/uLurForm.h"

#include <string>
#include <vector>

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurGrid;
class TLurGridEdit;

class TCenPoziomy : public TLurForm {
public:
    enum : int { kSymbol = 0, kNazwa = 1, kUwagi = 2 };

    // The only entry: fixes the kind (0..5), caption and colours, and shows the window.
    void Otworz(int rodzaj);
    int Rodzaj() const { return rodzaj_; }

    TGridHeader* gridhdr = nullptr;
    TLurGrid* grid = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurBtn *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr, *bPrzenies = nullptr, *bDokop = nullptr;

    std::vector<TPoziomCen> Poziomy;
    // The level of the current row, none when the list is empty.
    const TPoziomCen* Biezacy() const;
    bool Edycja() const;

    void WczytajListe(const std::string& symbol);
    void UaktualnijPrzyciski();
    void Popraw();
    void Dodaj();
    void Usun();

    void GetHelpTopic(QWidget* control, std::string& key) override;

protected:
    void FormCreate() override;
    void OtworzNaPoziomach(const char* klasa);
    void ZbudujSiatkePoziomow();
    void FormInit() override;
    void FormResize() override;
    bool FormCloseQuery() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbCancel(QObject* sender) override;
    void UpdateActiveLook() override;

private:
    void PolozEdytor();
    bool SprawdzSymbol();
    void Zapisz();
    void AnulujEdytor();

    // The grid's keys press the buttons (Esc closes the window).
    TKlawiszeKatalogu klawisze_;
    int rodzaj_ = 3;
    bool otwarte_ = false;
    bool dodawanie_ = false;
    // The level current when adding began: a cancelled new row gives the list back at it.
    std::string przedDodaniem_;
};

}  // namespace lurax
