// The open estimate window's state that its parts share (`TModelKosztorysu`): the estimate
// manager that holds the open estimate, the catalogues' data module, the grid's row part with
// its row map, the row editor, the mode record, the window's roles and the marking state, and
// the few choices under way (scaffolding, the continued add, the list chooser).
//
// The window builds one model and hands it to each part it builds; a part reads and changes
// the model directly instead of asking the window, and hears of the changes that cross parts
// through the model's events (the window wires them). A part built on a model alone, with no
// window, is what a part's own test does. Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "ui/vcl/VclTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace lurax {

class IKosztEdytor;
class IOknoWierszy;
class IZrodloWklejania;
class TKosztDM;
class TKosztEdytorOkno;
class TKosztorysWiersze;
class TLurBtn;
class TLurForm;
class TPlikATH;
class TPozycja;
class TRusztLista;
class TWermat2;
class TWermatMgr;
class TWermatObj;
class TWybPozCen;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

class TModelKosztorysu {
public:
    TModelKosztorysu(TLurForm& forma, TKontrolkiKosztorysu& kontrolki);
    ~TModelKosztorysu();
    TModelKosztorysu(const TModelKosztorysu&) = delete;
    TModelKosztorysu& operator=(const TModelKosztorysu&) = delete;

    // The window's form and its built controls (filled while the window is created).
    TLurForm& Forma;
    TKontrolkiKosztorysu& K;

    // ---- What is open. The members keep their order: the manager goes last.
    std::unique_ptr<TWermatMgr> WermatMgr;  // holds the open estimate (nullptr: none yet)
    std::unique_ptr<TKosztDM> DM;           // the estimate's lists and catalogues
    // The grid's rows: map, layout and drawing (built on the grid when the window is created).
    std::unique_ptr<TKosztorysWiersze> Wiersze;
    // The row editor in use, nullptr until one is installed (it counts as idle then).
    IKosztEdytor* Edytor = nullptr;
    // The row editor's controls over the grid; they install their editor themselves.
    std::unique_ptr<TKosztEdytorOkno> EdytorOkna;

    // ---- The mode and the roles.
    TKosztorysTryb Tryb;
    bool Rozliczanie = false;     // a settlement window
    bool Szkolka = false;         // the tutorial's window
    bool WyborDlaWki = false;     // the chosen estimates go to the collective table of the WKI
    bool KopiaKonwersji = false;  // the native copy of an exchange-format estimate
    bool IgnorujBledy = false;    // the estimate's errors do not stop its printout
    bool NowyWTymOknie = false;   // the open estimate was created in this window
    // Where the search found the place to show ("1": in the estimate's content; "": none),
    // waiting for the rows.
    std::string Znalezione;
    bool DrukujZaraz = false;  // the print-at-once box: a print run starts without the menu
    // The window as a paste source: another window's paste takes the marked rows from it.
    IZrodloWklejania* ZrodloWklejania = nullptr;
    TStanZaznaczania Stan;     // marking and the row map's freshness
    int WierszEdytowany = -1;  // the grid row under the row editor (-1: none)

    // ---- The scaffolding choice. The owner of the window's scaffolding list is a position
    // outside the estimate: the time dialog's calculation writes the quantity into the list's
    // owner, and the scaffolding position takes it only when the dialog is accepted. Declared
    // before the list.
    std::unique_ptr<TPozycja> ZastepcaRusztowania;
    std::unique_ptr<TRusztLista> ListaRusztowania;
    std::string SymbolRusztowania, NazwaSprzetuRusztowania;
    TWermatObj* ObiektRusztowania = nullptr;
    bool RusztowanieEdytora = false;  // the row editor started the choice

    // ---- Other choices under way.
    bool DopisywanieDalej = false;  // the next add continues (message 0x838)
    // The chooser of the undo list, the versions and the recent estimates while it runs.
    TWybPozCen* ListaWyboru = nullptr;
    // The recent estimates (the data set's lines, newest first); without it the data
    // module's list is read.
    std::function<std::vector<std::string>()> OstatnieKosztorysy;
    // The modifiers of a key button pressed as a key, while its action runs.
    TShiftState WcisnieteKlawisze = 0;
    bool WcisnieteUstawione = false;
    // The ATH file read for an import, waiting for the new estimate's symbol (the choice
    // panel sets and takes it; the mode machine and the layout read it).
    std::unique_ptr<TPlikATH> PlikATH;

    // The row editor works (an installed editor in the middle of an edit).
    bool EdytorPracuje() const;
    // The manager holds an estimate.
    bool JestWermat() const;
    // The open estimate: nullptr without a manager or an estimate in it.
    TWermat2* Kosztorys() const;
    // The recent estimates, newest first.
    std::vector<std::string> Ostatnie() const;
    // Selects the grid row (clipped to the grid) and makes it visible; the current row's
    // listeners follow.
    void PokazWiersz(int row) const;
    // The modifiers the actions read: those of a key button pressed as a key while its action
    // runs (the keys part sets them), else the keyboard's.
    TShiftState Wcisniete() const;
    // An ATH file waits for the new estimate's symbol; dropped by `PorzucATH`.
    bool CzekaATH() const { return PlikATH != nullptr; }
    void PorzucATH();
    // The symbol typed in the symbol edit, without dashes and blanks.
    std::string SymbolNowego() const;
    // The frame is too narrow for more than the grid's picking strip.
    bool Kompaktowy() const;
    // Some estimate window of the host shows the estimate of the symbol.
    bool OtwartyWOknie(const std::string& symbol) const;
    // The model of the estimate window with the form, nullptr when the form is none.
    static TModelKosztorysu* ModelOkna(const QObject* forma);
    // What the grid's rows ask of the window (the row editor they keep across a rebuild, and
    // what follows a rebuild), answered from the model; the rows are built on it.
    IOknoWierszy& PytaniaWierszy();
    // Presses a key button as a key with these modifiers would (nothing when it is hidden or
    // disabled); the actions read the modifiers through `Wcisniete`.
    void Nacisnij(TLurBtn* b, TShiftState shift = 0);
    // The grid's row can be the current one (a position's inner rows cannot).
    bool WierszWybieralny(int row) const;
    // The tree of estimates reads the store afresh when it next shows.
    void DrzewoNieaktualne() const;
    // Posts the window's private message: it runs after the current handler, in order.
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0) const;

    // ---- Told of the changes that cross parts (the window wires them when it builds the parts).
    // The current grid row changed: buttons, values and the hint bar follow.
    std::function<void(int row)> OnZmianaWiersza;
    // The estimate changed (opened, edited, restored): measured, laid out, rows rebuilt.
    std::function<void()> OnZmianaKosztorysu;
    // The progress text of the bottom strip (empty hides it).
    std::function<void(const std::string& tekst)> OnPostep;
    // The values panel shows the row.
    std::function<void(int row)> OnWartosciWiersza;
    // The window's state changed (marks, modes, the open estimate): buttons and hints follow.
    std::function<void()> OnStanZmieniony;
    // A part asks for a mode; the mode machine enters it.
    std::function<void(int tryb)> OnWejdzWTryb;
    // The panels laid out anew for the mode (the form's resize).
    std::function<void()> OnUkladOkna;
    // Enter and Esc of the window's mode (the hint bar's accept and cancel).
    std::function<void()> OnAkceptuj, OnAnuluj;
    // A new estimate's symbol accepted: the tutorial's first lesson takes it instead of the
    // estimate being created; true when it did.
    std::function<bool()> OnSymbolLekcji;
    // The rows were rebuilt: the grid header follows their layout.
    std::function<void()> OnPrzebudowa;
    // A position's measurement lines want its simple unit (`zKopia`: within an undo step of
    // their own); the lines part converts them.
    std::function<void(TPozycja& p, bool zKopia)> OnJednostkaLinii;
    // The tutorial's commands after an estimate opened; the tree laid out for the mode; the
    // opening's steps (modes 30 and 31).
    std::function<void()> OnPoOtwarciu, OnUkladDrzew, OnOtwieranie, OnSprawdzOtwarty;

    void ZmianaWiersza(int row) const {
        if (OnZmianaWiersza) OnZmianaWiersza(row);
    }
    void ZmianaKosztorysu() const {
        if (OnZmianaKosztorysu) OnZmianaKosztorysu();
    }
    void Postep(const std::string& tekst) const {
        if (OnPostep) OnPostep(tekst);
    }
    void WartosciWiersza(int row) const {
        if (OnWartosciWiersza) OnWartosciWiersza(row);
    }
    void StanZmieniony() const {
        if (OnStanZmieniony) OnStanZmieniony();
    }
    void WejdzWTryb(int tryb) const {
        if (OnWejdzWTryb) OnWejdzWTryb(tryb);
    }
    void UkladOkna() const {
        if (OnUkladOkna) OnUkladOkna();
    }
    void Akceptuj() const {
        if (OnAkceptuj) OnAkceptuj();
    }
    void Anuluj() const {
        if (OnAnuluj) OnAnuluj();
    }
    bool SymbolLekcji() const { return OnSymbolLekcji && OnSymbolLekcji(); }
    void JednostkaLinii(TPozycja& p, bool zKopia) const {
        if (OnJednostkaLinii) OnJednostkaLinii(p, zKopia);
    }
    void PoOtwarciu() const {
        if (OnPoOtwarciu) OnPoOtwarciu();
    }
    void UkladDrzew() const {
        if (OnUkladDrzew) OnUkladDrzew();
    }
    void Otwieranie() const {
        if (OnOtwieranie) OnOtwieranie();
    }
    void SprawdzOtwarty() const {
        if (OnSprawdzOtwarty) OnSprawdzOtwarty();
    }

private:
    class TPytaniaWierszy;
    std::unique_ptr<TPytaniaWierszy> pytaniaWierszy_;
};

}  // namespace lurax
