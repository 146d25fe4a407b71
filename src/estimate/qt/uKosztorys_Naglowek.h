// The estimate window's header part (`TKosztorysNaglowek`): the grid header (column titles
// per header mode, sizing, the default layout button, the settlement periods band and its
// menu), the settlement window's view tabs with the quantity editing button, the bottom
// values panel with the composite elements button, the printout types of print mode and the
// print-at-once box. It reads and changes the window's model (uKosztorys_Model.h) and has
// the update panel part follow the row. Main (GUI) thread only.
#pragma once

class QMenu;
class QPainter;
class QRect;

namespace lurax {

class TKosztorysPrzyciski;
class TModelKosztorysu;

class TKosztorysNaglowek {
public:
    TKosztorysNaglowek(TModelKosztorysu& m, TKosztorysPrzyciski& przyciski) : m_(m), przyciski_(przyciski) {}
    TKosztorysNaglowek(const TKosztorysNaglowek&) = delete;
    TKosztorysNaglowek& operator=(const TKosztorysNaglowek&) = delete;

    // Wires the header, the values panel and the print-at-once box (once they are built).
    void Podlacz();

    // ---- The grid header
    // Writes the columns of the header mode (-1: the current one, 2 at first); nothing when
    // the mode stays.
    void UstawNaglowek(int tryb);
    // The header written anew in the mode of the last rebuild.
    void OdswiezNaglowek();
    // The clickable zone under a header point (1: the default layout, 2: the periods).
    int StrefaNaglowka(int x, int y) const;
    // ---- Settlement periods
    QMenu* BudujMenuOkresow();
    void MenuOkresow();
    // Closes the current settlement period and opens one under the name asked for; false
    // when refused or cancelled.
    bool NowyOkresRozliczeniowy();
    // Another window asked for a new period (message 0x842): the bill of quantities follows.
    void NowyOkres();
    // ---- View tabs and quantity editing of the settlement window
    void BudujZakladki();
    void UkladZakladek();
    bool ZakladkiWidoczne() const;
    // ---- Values panel and print mode
    void PokazWartosci(int row);
    void UstawTypyWydruku();
    // The printout goes to the printer as soon as it is made.
    bool DrukujZaraz() const;
    void UstawDrukujZaraz(bool zaraz);

private:
    bool JestWermat() const;
    void KolumnaOd(int col);
    void KolumnaDo(int col);
    void RysujKolumne(int col, QPainter& p, QRect r);
    void MyszWcisnieta(int x, int y);
    void MyszRuch(int x, int y);
    void DomyslnyUklad();
    void UkladPaneluWartosci();
    void ElementyScalone();
    void PrzelaczDrukujZaraz();
    bool ZakladkaZmienia();
    void ZakladkaZmieniona(int indeks);
    void EdycjaIlosci();

    TModelKosztorysu& m_;
    TKosztorysPrzyciski& przyciski_;
    QMenu* menuOkresow_ = nullptr;
    bool zmianaWierszaCzeka_ = false;
};

}  // namespace lurax
