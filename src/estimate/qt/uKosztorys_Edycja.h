// The estimate window's row-editing part (`TKosztorysEdycja`): the update actions on the rows
// (add, correct, modify the content, delete, renumber, another estimate, the R/M/S
// coefficients, the price levels), what follows the row editor's commit (the content check,
// the next add, editing on from position to position, the quantity editing of the
// settlement window), the error list's hits, and the update panel's lists and collapse
// buttons (the undo list, the saved versions, the recent estimates, collapsing by levels).
// The window owns one, hands it the controls and forwards the buttons' clicks and the
// editing messages to it; the part reads and changes the window's model, names the parts
// built before it (update panel, header, descriptions, counterparts, views) and asks the rest
// of `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "ui/vcl/VclTypes.h"

#include <map>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztEdytorOkno;
class TKosztorysNaglowek;
class TKosztorysOdpowiedniki;
class TKosztorysOpis;
class TKosztorysPodokna;
class TKosztorysPrzyciski;
class TKosztorysWiersze;
class TGrupa;
class TLurBtn;
class TLurForm;
class TLurGrid;
class TModelKosztorysu;
class TPozycja;
class TWermatObj;
class TWybPozCen;

// The controls the part works on, built by the window.
struct TKontrolkiEdycji {
    TLurGrid* grid = nullptr;
    TKosztorysWiersze* wiersze = nullptr;
    TLurBtn *bAktDodaj = nullptr, *bAktPopraw = nullptr, *bAktModyf = nullptr, *bAktUsun = nullptr,
            *bAktSklad = nullptr, *bAktCofnij = nullptr, *bAktPop = nullptr, *bAktOst = nullptr, *bAktNazwy = nullptr,
            *bAktPozCen = nullptr;
    // Every flowed control by name (the window's map, filled as the panels are built).
    const std::map<std::string, QWidget*>* Kontrolki = nullptr;
};

class TKosztorysEdycja {
public:
    // The parts the update actions go on to.
    struct TCzesci {
        TKosztorysPodokna& podokna;
        TKosztorysPrzyciski& przyciski;
        TKosztorysNaglowek& naglowek;
        TKosztorysOpis& opis;
        TKosztorysOdpowiedniki& odpowiedniki;
    };
    TKosztorysEdycja(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci);
    TKosztorysEdycja(const TKosztorysEdycja&) = delete;
    TKosztorysEdycja& operator=(const TKosztorysEdycja&) = delete;

    void Podlacz(const TKontrolkiEdycji& k) { k_ = k; }

    // The row editor starts on a row of the grid; its errors pass on.
    void Edytuj(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb);

    // ---- the update buttons (the sender tells which button asked: Skład adds a measurement
    // line, Modyfikuj and Usuń on a position add a resource use).
    void Dodaj(QObject* sender);
    void Popraw(QObject* sender);
    void Modyfikuj();
    void Usun();
    void NumerPozycji();
    void InnyKosztorys();
    void WspolczynnikiRMS();
    void PoziomyCen();
    void Cofnij();
    void PoprzedniaWersja();
    void OstatnieKosztorysy();
    void Grupy();
    void Rozwin();
    void Obmiary();
    void Tabela();

    // ---- what follows a commit
    // The content check of the current position after an add: 0, 1 or 2.
    int SprawdzTresc();
    // What follows the row editor's commit (its mode, the written object). True when the next
    // add was posted (the editor keeps its own-symbol adding then).
    bool PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki);
    // A cancelled add of a measurement line: before the first line the position's quantity is
    // asked again (a zero quantity must not stay); after some, lines opened by a commit close.
    void PoCofnieciuLinii(TWermatObj* obiekt, int kontynuacja);
    // Number (mode 3) or type (mode 4) editing goes on at the previous or next position.
    void Przenumeruj(int kierunek, int tryb);
    // The quantity editing of the settlement window (message 0x821's steps).
    void EdycjaIlosci(int wParam, int kierunek);
    // The error list's line: its row selected and its field edited.
    void PokazBlad(int linia);

    // The previous position's row becomes the current one.
    void DoPoprzedniejPozycji();
    // A list under the button, at least `minSzer` wide; the line chosen (0-based), -1 when
    // cancelled.
    int WybierzZListy(TLurBtn* przycisk, const std::string& tytul, const std::vector<std::string>& linie, bool wLewo,
                      int szerokosc, int minSzer = 0);

private:
    bool JestWermat() const;
    bool EdytorPracuje() const;
    TRodzajWiersza Rodzaj(TWermatObj*& obj) const;
    TLurBtn* Przycisk(const std::string& nazwa) const;
    // Steps of adding a row: the kind after a group (false: the user cancelled), the row after
    // a position with its expanded merged content, the temporary row and its edit.
    bool RodzajPoGrupie(TGrupa& g, bool dalej, bool shift, TRodzajWiersza& nowy);
    int WierszPoPozycji(TPozycja& p, int row);
    void DodajWiersz(TRodzajWiersza nowy, TWermatObj* obj, int wiersz, bool dalej);
    void OdswiezPoCofnieciu(int tryb);

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TCzesci c_;
    TKosztorysPodokna& podokna_;
    TKontrolkiEdycji k_;
};

}  // namespace lurax
