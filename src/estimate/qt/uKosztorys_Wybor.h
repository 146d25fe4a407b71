// The estimate window's choice panel part (`TKosztorysWybor`): the buttons' states over the
// tree of estimates, the tree's and the symbol edits' keys, a new estimate from a typed
// symbol (with the neighbour's settings offered), the recent estimates, the ATH menu with the
// import of an ATH file into a new estimate, the conversion menu, the picture of the symbol's
// parts, the tree's hover hints, the balloon of a long estimate name, the empty-tree notice,
// the loading text, and the copy of a new estimate from templates (mode 21). The window
// forwards the panel's events to it; the part reads and changes the window's model
// (uKosztorys_Model.h: the ATH file waiting for a symbol is kept there, so the mode machine
// reads it without this part); the conversion of old estimates works on the window's tree face.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>
#include <vector>

class QObject;
class QPainter;

namespace lurax {

class IOknoDrzewaKosztorysow;
class TKosztorysEdycja;
class TLurBtn;
class TModelKosztorysu;

class TKosztorysWybor {
public:
    TKosztorysWybor(TModelKosztorysu& m, IOknoDrzewaKosztorysow& drzewo, TKosztorysEdycja& edycja);
    ~TKosztorysWybor();
    TKosztorysWybor(const TKosztorysWybor&) = delete;
    TKosztorysWybor& operator=(const TKosztorysWybor&) = delete;

    // Wires the panel's controls (once they are built).
    void Podlacz();

    // ---- The tree and the buttons
    // The tree's selection changed: buttons, the symbol edit and the long name follow.
    void ZmianaDrzewa();
    void UstawPrzyciski();
    // The button of the name, nullptr when the panel has none.
    TLurBtn* Przycisk(const std::string& nazwa) const;
    void Wejdz();
    void Wstecz();
    void Rozwin();
    void Tab();
    // ---- Keys
    void KlawiszDrzewa(int& key, TShiftState shift);
    // The tree's Alt letters come before the main menu's while their buttons act.
    bool KlawiszOkna(int key, TShiftState shift) const;
    void KlawiszSymbolu(QObject* sender, int& key, TShiftState shift);
    // ---- A new estimate from the symbol typed in the symbol edit.
    void NowyZSymbolu();
    // ---- Recent estimates, conversion, ATH
    void Ostatnie();
    // F11: the conversion of the DOS or the 2000 version's estimates, from a menu.
    void Konwersja();
    void MenuATH();
    // Reads the ATH file and waits in mode 20 for the symbol to import it under.
    void ImportujATH(const std::string& plik);
    // ---- The tree's notices
    void PustyWykaz(QPainter& p);
    void PostepWczytywania(int n);
    void RuchNadDrzewem(int x, int y);
    void DlugaNazwa();
    // ---- Copy from templates, mode 21: the templates marked in the tree, the template
    // symbol edit, and Enter, which copies them.
    void ListaWzorcow();
    std::vector<std::string> SymboleWzorcow() const;
    void KopiujZWzorcow();

private:
    void EnterWDrzewie();
    void UstawieniaSasiada();
    void KonwertujATH();
    void PodlaczWzorce();
    void PoWzorcach();
    void OproznijNowy();
    bool JestWermat() const;

    TModelKosztorysu& m_;
    IOknoDrzewaKosztorysow& drzewo_;
    TKosztorysEdycja& edycja_;
};

}  // namespace lurax
