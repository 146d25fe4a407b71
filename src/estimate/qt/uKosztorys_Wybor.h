// The estimate window's choice panel part (`TKosztorysWybor`): the buttons' states over the
// tree of estimates, the tree's and the symbol edits' keys, a new estimate from a typed
// symbol (with the neighbour's settings offered), the recent estimates, the ATH menu with the
// import of an ATH file into a new estimate, the conversion menu, the picture of the symbol's
// parts, the tree's hover hints, the balloon of a long estimate name, the empty-tree notice,
// the loading text, and the copy of a new estimate from templates (mode 21). The window owns
// one and forwards the panel's events to it; what the part asks of the window goes through
// `IKosztorysOkno` and `IOknoWyboru`. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <memory>
#include <string>
#include <vector>

class QObject;
class QPainter;

namespace lurax {

class IKosztorysOkno;
class TKosztDM;
class TKosztEdytorOkno;
class TKosztorysEdycja;
class TLurBtn;
class TLurForm;
class TPlikATH;
struct TKontrolkiKosztorysu;

// What the choice panel asks of the estimate window beyond `IKosztorysOkno`.
class IOknoWyboru {
public:
    virtual ~IOknoWyboru() = default;
    // The window enters the mode.
    virtual void WejdzWTryb(int tryb) = 0;
    // The hint bar's accept and cancel.
    virtual void AkceptujWybor() = 0;
    virtual void AnulujWybor() = 0;
    // The symbol typed in the symbol edit, without dashes and blanks.
    virtual std::string SymbolNowego() const = 0;
    // The tutorial's first lesson takes the accepted symbol; true when it did.
    virtual bool LekcjaNowego() = 0;
    // The open estimate was just created in this window.
    virtual void NowyWOknie() = 0;
    // The progress text of the bottom strip (empty hides it).
    virtual void TekstPostepu(const std::string& tekst) = 0;
    // Converts the estimates of the DOS (or the 2000) version into the tree.
    virtual void KonwertujStare(bool dos) = 0;
    // The recent estimates (the data set's lines, newest first).
    virtual std::vector<std::string> OstatnioOtwarte() = 0;
    // The catalogues' data module, nullptr without one.
    virtual TKosztDM* DaneKatalogow() = 0;
    // The row editor's controls, nullptr before the window is created.
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // Some estimate window of the program shows the estimate of the symbol.
    virtual bool OtwartyWOknie(const std::string& symbol) const = 0;
};

class TKosztorysWybor {
public:
    TKosztorysWybor(TLurForm& forma, IKosztorysOkno& okno, IOknoWyboru& wyb, TKontrolkiKosztorysu& k,
                    TKosztorysEdycja& edycja);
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
    // An ATH file waits for the new estimate's symbol.
    bool CzekaATH() const { return czekaATH_; }
    // The waiting ATH file is dropped.
    void PorzucATH();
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

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoWyboru& wyb_;
    TKontrolkiKosztorysu& k_;
    TKosztorysEdycja& edycja_;
    std::unique_ptr<TPlikATH> plikATH_;  // the ATH file waiting for the new estimate's symbol
    bool czekaATH_ = false;
};

}  // namespace lurax
