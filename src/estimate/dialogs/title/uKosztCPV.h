// The CPV browser ("Wspólny Słownik Zamówień (CPV)"): the vocabulary of construction works
// (or every division after "Wczytaj inne działy") as a collapsible tree or as the result of
// a search by a phrase of the names; digits typed in the list find a code; F11 hands the
// chosen code and name to the window that opened it, which owns the browser.
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/title/ListaCPV.h"
#include "ui/uLurForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace lurax {

class TLurBtn;
class TLurGrid;
class TPanelEx;

// The records of a CPV table ("CPV" or "CPV_FULL") in code order, read from the catalogue
// without the data set's value cache.
std::vector<TRekordCPV> WczytajRekordyCPV(const std::string& tabela);
// The code of the CPV table that begins with the 8 digits given, with its name.
bool SzukajKoduCPV(const std::string& kod8, std::string& kod, std::string& nazwa);

class TKosztCPV : public TLurForm {
public:
    TLurBtn *bWydruk = nullptr, *bSzukaj = nullptr, *bRozwin = nullptr, *bPrzerzut = nullptr, *bInneDzialy = nullptr;
    TPanelEx *pGora = nullptr, *pSzuk = nullptr, *pDlugaNazwa = nullptr;
    TLurGrid* grid = nullptr;

    // In: the text to position on (a code is taken from its start, "45" when empty); out:
    // the chosen 10-character code. Out: the chosen name.
    std::string Kod;
    std::string Nazwa;
    std::function<void(TKosztCPV* Sender)> OnWybor;

    // What the browser reads and asks; tests replace them.
    std::function<std::vector<TRekordCPV>(const std::string& tabela)> Wczytaj = WczytajRekordyCPV;
    std::function<bool(std::string& fraza)> PodajFraze;
    std::function<void()> Beep;
    std::function<std::int64_t()> Zegar;  // milliseconds

    // The phrase of the last search, shared by every browser for the program's run.
    static std::string& OstatniaFraza();

    const TListaCPV& Lista() const { return lista_; }
    const std::string& Tabela() const { return tabela_; }
    bool Pokaz(const std::string& kod, const std::string& fraza);
    void Przelacz(TListaCPV::TJak jak);
    void bRozwinClick();
    void bSzukajClick();
    void bPrzerzutClick();
    void bInneDzialyClick();
    // F2: the printout of the rows shown (uKosztCPV_Wydruk.cpp).
    void Drukuj();

    void GetViewKey(std::string& key) override;
    void ShowFirstTip(bool immediate) override;

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void FormResize() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Zbuduj();
    void ZbudujPasekSzukania();
    void ZbudujSiatke();
    void Wczytanie();
    void Odswiez();
    void UstawStan();
    bool KlawiszSiatki(int key);
    void RysujWiersz(QPainter& p, int row, QRect r, bool wybrany);
    void DlugaNazwa(int x, int y);
    int XNazwy(int poziom) const;

    TListaCPV lista_;
    std::string tabela_ = "CPV";
};

}  // namespace lurax
