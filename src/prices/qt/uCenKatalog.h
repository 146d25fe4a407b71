// What the materials and the equipment windows share: the catalogue data set with up to
// three price columns from price levels of their kind, the program's remembered choice of
// those levels, the level chooser anchored over a price column, the price-level files window
// (F3) and the search window (F5) opened for the window, and the refresh when the window
// becomes active again.
// Main (GUI) thread only.
#pragma once

#include "ui/katalog/OknoKatalogu.h"

#include <string>
#include <vector>

namespace lurax {

class TGridHeader;
class TLurBtn;
class TLurDBGrid;
class TZbKatalogCen;
class TWybPozCen;

class TCenKatalog : public TOknoKatalogu {
public:
    ~TCenKatalog() override;

    TGridHeader* gridhdr = nullptr;
    TLurDBGrid* grid = nullptr;
    TWybPozCen* wpc = nullptr;
    TLurBtn* bWybPoz = nullptr;

    int PoziomSerwisowy = 0;
    bool ZapamietujPoziomy = true;
    // 3 materials (MA), 4 equipment (SP).
    int Rodzaj() const { return rodzaj_; }

    // Shows the level in price column n (1..3): "BRAK" or empty switch it off; "?" or a level
    // the kind's list does not know takes the list's entry count - 3 + n.
    void UstawPoziom(int n, const std::string& symbol);
    void ZwolnijPoziom(const std::string& symbol);
    std::string Poziom(int n) const;
    // The chooser over column n; its choice goes to `UstawPoziom`.
    void WybierzPoziom(int n);
    void bWybPozClick();
    // uCenKatalog_Kolumny.cpp: the three price columns for an opener.
    std::vector<std::string> KolumnyCen() const override;
    void UstawKolumnyCen(const std::vector<std::string>& kolumny) override;

    // Opens a window of another library for this one by class name (the current INDE as
    // the request's symbol); nothing when the class is not registered.
    TLurForm* OtworzOkno(const char* klasa, const std::string& tryb);
    std::string BiezacyIndeks() const;
    TZbKatalogCen* ZbiorKatalogu() const { return zbKat_; }

protected:
    // `kolumny`: the grid columns of the three prices; `pozCen`: the settings the choices go to.
    TCenKatalog(int rodzaj, TZbKatalogCen* zbior, const int (&kolumny)[3]);
    void UstawZbiorKatalogu(TZbKatalogCen* zbior) { zbKat_ = zbior; }
    virtual std::string* UstawieniePoziomu(int n) = 0;
    // Runs when the window's frame gets the focus back after another window had it.
    void PodlaczAktywacje();
    virtual void PoAktywacji();
    virtual void FokusZmieniony() {}
    // Closes the row editor before a key or chooser takes over.
    virtual void AnulujEdycje() {}
    virtual void PrzyciskiIHinty() {}
    bool wOtwarciu_ = true;

private:
    int rodzaj_;
    TZbKatalogCen* zbKat_;
    int kolumny_[3];
    QMetaObject::Connection focusConn_;
};

// Lays the visible key buttons evenly along their strip.
void UlozPrzyciski(const std::vector<TLurBtn*>& przyciski);

// Sends a plain key press to a control (the field editor's Tab and Shift+Tab).
void WyslijKlawisz(QWidget* w, int key);

}  // namespace lurax
