// The paste window: the confirmation between estimate items and a new own norm or composite
// element. It lists the rows the new entry will get (`TKnrWklejDane` makes them), draws those
// the catalogues lack in red and marks names and units that differ from the catalogues with a
// "!" whose click opens a draggable note of the other values, takes the entry's name and
// unit, and on accept hands itself to the opener's callback, which reads the rows and writes
// them. Opened by the norms window and the composite elements window as their sub-window.
// Main (GUI) thread only.
#pragma once

#include "knr/KnrWklej.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace lurax {

class TGridHeader;
class TCustomLurEdit;
class TLurEdit;
class TLurGrid;
class TLurTekst;
class TNotkaWklejania;
class TPanelEx;

class TKnrWklej : public TLurForm {
public:
    using TAkceptacja = std::function<void(TKnrWklej& okno)>;

    TKnrWklej();
    ~TKnrWklej() override;

    // The catalogues the rows are compared with (the program's merged ones unless a test
    // gives its own); before `UstawTryb`.
    void UstawZbiory(std::unique_ptr<IZbioryWklejania> zbiory);

    void UstawTryb(int tryb, const std::string& symbol);
    void DodajWiersz(TWermatObj* obiekt);
    void DodajPozycje(TWermatObj* obiekt);
    void DodajZawartosc(TWermatObj* obiekt);
    // Fills the list, sizes the window to its rows, keeps the callback and shows the window
    // as the active child with the focus on the list.
    void PokazDoAkceptacji(TAkceptacja callback, TLurForm* owner);

    bool NastepnyWierszNormy(char& rodzaj, std::string& symbol, std::string& jm, Extended& ilosc);
    bool NastepnyWierszElementu(int& poziom, char& rodzaj, std::string& symbol, std::string& znacznik,
                                std::string& nazwa, std::string& jm, Extended& ilosc);
    // The name (internal letter code) and the unit code the user gave.
    std::string Nazwa() const;
    std::string Jm() const;
    TKnrWklejDane& Dane() { return *dane_; }

    // The checks of the name and unit, then the callback and closing.
    void Akceptuj();
    // The difference note of a cell, as a click on its "!" opens it.
    void PokazNotke(int kolumna, int wiersz);
    bool NotkaWidoczna() const;
    std::string TekstNotki() const;
    // Whether a point of the list lies on the "!" of a cell.
    bool NaZnaczniku(int x, int y, int& kolumna, int& wiersz) const;

    // ---- Controls.
    TPanelEx *pInfo = nullptr, *pNazwa = nullptr, *pLista = nullptr;
    QLabel *lblInfo = nullptr, *lblLegenda = nullptr, *lblJmNazwa = nullptr;
    TLurTekst* edNazwa = nullptr;
    TLurEdit* edSymJm = nullptr;
    TGridHeader* hdr = nullptr;
    TLurGrid* grid = nullptr;

protected:
    void FormCreate() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void hbAccept(QObject* sender) override;

private:
    void ZbudujGore();
    void ZbudujNazwe();
    void ZbudujListe();
    void Wypelnij();
    void UlozKolumny();
    void RysujKomorke(QPainter& c, int col, int row, QRect r, bool zaznaczona);
    const std::vector<std::string>* Roznice(int kolumna, int wiersz) const;
    void OdswiezJednostke();
    void Blad(TCustomLurEdit* pole, const std::string& tekst);

    std::unique_ptr<IZbioryWklejania> zbiory_;
    std::unique_ptr<TKnrWklejDane> dane_;
    TAkceptacja callback_;
    TNotkaWklejania* notka_ = nullptr;
};

// Registers "TKnrWklej": a request from the norms or composite elements window (its source)
// starts that window's road from the estimate with the request's symbol.
void RejestrujOknoWklejania();

}  // namespace lurax
