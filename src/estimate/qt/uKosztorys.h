// The estimate window ("Kosztorys"): the user chooses an estimate in the tree of estimates or
// types the symbol of a new one, opens it into the grid, and closes it with the question
// whether to save. One estimate manager per window holds the open estimate; the window's
// mode (KosztorysTryby.h) decides what it shows and accepts, and long steps run as posted
// messages, in order.
//
// The window class keeps the wiring: uKosztorys.cpp builds the controls and the parts with
// the model they share (uKosztorys_Czesci.h), wires the model's events once, and answers the
// interfaces other windows reach it through; uKosztorys_Dostep.cpp hands its public
// operations to the parts that own them. Each part has its own unit (uKosztorys_*.h), is
// built on the model and the parts below it, and never includes this header;
// docs/development.md draws them. uKosztorys_Uslugi.h holds what the window and its parts need
// of the program around them. Main (GUI) thread only.
#pragma once

#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/KosztorysPowloki.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztorys_Asystent.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Wklej.h"
#include "estimate/qt/uKosztorys_Zaznaczanie.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "ui/uLurForm.h"

#include <QEvent>

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class IKosztEdytor;
class TKosTree;
class TKosztDM;
class TKosztEdytorOkno;
class TKosztorysEdycja;
class TKosztorysTryb;
class TKosztorysTyp;
class TKosztorysWiersze;
class TLurBtn;
class TPozycja;
class TWermat2;
class TWybPozCen;
struct TCzesciKosztorysu;
enum class TKomunikat : int;

class TKosztorys : public TLurForm,
                   public IKosztorysOkno,
                   public IKosztorysWydruki,
                   public IOknoZaznaczania,
                   public IOknoDrzewaKosztorysow,
                   public IOknoDuplikatu,
                   public IOknoAsystenta,
                   public IKosztorysPowloki,
                   private IZrodloWklejania,
                   private TKontrolkiKosztorysu {
public:
    // ---- Construction.
    TKosztorys();
    ~TKosztorys() override;

    // The built controls (tests and the gallery read them; the window alone changes them).
    const TKontrolkiKosztorysu& Elementy() const override { return *this; }
    // The model and the parts (uKosztorys_Czesci.h), for what reads a part directly.
    TCzesciKosztorysu& Czesci() { return *c_; }

    // The data module of the estimate's lists and catalogues.
    TKosztDM* KosztDM() const;

    // The grid's rows: map, layout and drawing (built on `grid` when the window is created).
    TKosztorysWiersze& Wiersze() override;
    const TKosztorysWiersze& Wiersze() const;
    // The row part, nullptr before the window is created.
    const TKosztorysWiersze* WierszeSiatki() const override;

    // The row editor; until one is installed the editor counts as idle.
    IKosztEdytor* GetEdytor() const override;
    // The row editor's controls over the grid (uKosztEdytor.h), nullptr before the window is created.
    TKosztEdytorOkno* OknoEdytora() const;

    // ---- State.
    // The mode part: the window's mode and the mode its next refresh enters.
    TKosztorysTryb& TrybOkna();
    // The settlement window (set before the window shows).
    void UstawRozliczanie(bool rozliczanie);
    // The chosen estimates go to the collective table of the WKI (the choice panel's road).
    void UstawWyborDlaWki(bool wki);
    // The estimate's errors do not stop its printout (the options' and the error list's switch).
    bool BledyIgnorowane() const override;
    void UstawIgnorujBledy(bool ignoruj) override;
    // The tutorial's window (the gallery shows one without the assistant).
    void UstawSzkolke(bool szkolka);
    // The grid row under the row editor (-1: none; the editor keeps it, the gallery sets it).
    void UstawWierszEdytowany(int wiersz);

    // ---- What the grid's rows read of the window (uKosztorys_Wiersze.h).
    TWermat2* Kosztorys() override;
    TWermatMgr* Menedzer() override;
    int Tryb() const override;
    // The pages the print view holds (0 without a view).
    int StronyWydruku() const override;
    bool Rozliczanie() const override;
    bool OknoSamouczka() const override;
    bool Aktywne() const override { return Active(); }
    TDokowanieOkna Dokowanie() const override;
    TStanZaznaczania& Zaznaczanie() override;
    bool ZrodloKopiiWolne() const override;
    void UstawZrodloKopii() override;
    bool EdytorRysujeWiersz(int row) const override;
    bool CzyWierszEdytowany(int row) const override;
    bool EdytorOpisuOtwarty(int row) const override;
    const TKoloryKosztorysu& Kolory() const override;
    bool FazaPulsu() const override;
    bool PodsumowaniaPozI() const override;
    void OdswiezKolory() override;
    void PokazLinieSkladnika(int indeks) override;
    // The estimate changed (opened, edited, restored): measured, laid out, rows rebuilt.
    void ZmianaKosztorysu();

    // ---- The manager's events, autosave and idle time: the part that owns them
    // (uKosztorys_Zdarzenia.h); first tips and help keys: theirs (uKosztorys_Wskazowki.h).
    void UstawAutozapis() override;
    void AppIdle() override;
    void AppActivate() override;
    void AppDeactivate() override;
    void GetViewKey(std::string& key) override { key = std::to_string(Tryb()); }
    void ShowFirstTip(bool asked) override;
    bool EdytorPracuje() const override;
    // Selects the row (clipped to the grid) and makes it visible.
    void WybierzWiersz(int row);

    // ---- Print mode: the part that owns it (uKosztorys_Druk.h).
    TEmfViewer* PodgladWydrukow() override;
    void MenuExcel(QWidget* przycisk) override;
    void OknoWydrukuZamkniete(TLurForm* okno) override;

    // ---- Update panel: the part that owns it (uKosztorys_Przyciski.h).
    // The current row changed (selection, rebuild): buttons, values and the hint bar follow.
    void ZmianaWiersza(int Row);

    // ---- Operations other windows call: the opening part owns them (uKosztorys_Otwieranie.h).
    void OtworzPlik(const std::string& fileName);
    void ImportujPlik(const std::string& fileName);
    void PokazZnaleziony(const std::string& symbol, const std::string& where, const std::string& detail);
    void PokazZnalezionyWTresci(const std::string& symbol, const std::string& where, const std::string& detail);
    bool MoznaRozmiescic() const override;
    bool AktywnyPartner() const override;
    void OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy);
    void ZamknijPoziomCen(int kind, const std::string& symbol);
    void OdswiezPoZaokragleniu() override;
    void OdswiezPoOpcjachWydruku() override;

    // ---- The mode machine: the part that owns it (uKosztorys_Tryby.h).
    void UstawTryb(int n);
    void OdswiezStan() override;
    void PokazTryb();
    void bWybNowyClick(QObject* sender);
    void PoziomyAnulowane() override;
    void PoziomyOdrzucone() override;
    void hbAccept(QObject*) override;
    void hbCancel(QObject*) override;
    // The accept and cancel the dialogs over the window give it (the names window's end).
    void AkceptujWybor() override { hbAccept(nullptr); }
    void AnulujWybor() override { hbCancel(nullptr); }
    void UstawHintBar();
    // The symbol of edSym without dashes and blanks.
    std::string Symbol() const override;
    bool JestWermat() const override;

    // ---- Layout: the part that owns it (uKosztorys_Uklad.h).
    void UpdateActiveLook() override;
    void ApplyColors() override;
    void SourceWindowChanged() override;
    void GetHalfRect(QRect& rect) override;

    // ---- Choice panel: the part that owns it (uKosztorys_Wybor.h).
    // The class of another family's window can be opened (its buttons stay disabled else).
    static bool OknoDostepne(const std::string& klasa);

    // ---- Grid keys (the keys part) and mouse.
    void gridKeyDown(int& key, TShiftState shift);
    void gridDblClick();
    void gridMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    void gridMouseMove(TShiftState shift, int x, int y);
    // Presses a key button as a key with these modifiers would (nothing when it is hidden
    // or disabled); the actions read the modifiers through `Wcisniete`.
    void Nacisnij(TLurBtn* b, TShiftState shift = 0);

    // ---- Row editing: the part that owns the update actions and what follows a commit
    // (uKosztorys_Edycja.h); the window wires its buttons.
    TKosztorysEdycja& Edycja();
    // ---- The type button: the part that owns it (uKosztorys_Typ.h).
    TKosztorysTyp& Typ();
    // The chooser of the undo list, the versions and the recent estimates while it runs.
    TWybPozCen* WyborZListy() const;

    // ---- Marking, paste and move of rows (uKosztorys_Zaznaczanie.h, uKosztorys_Wklej.h).
    // Marking for a transfer and the copy menu: the part that owns them
    // (uKosztorys_Zaznaczanie.h); the transfer operations below go to it.
    // Marking for a transfer ends here (the source's cancel); nothing when not marking.
    void KoniecZaznaczania() override;
    std::uint8_t PrzerzutSprawdz(bool& single, bool prepare) override;
    void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) override;
    void PrzerzutWykonany() override;
    // Opens the paste menu at a grid point (x < 0: at the current row).
    void MenuWklejania(int x, int y);
    // Takes the objects of a move out of this window's estimate (the source's side).
    void UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) override;

    // ---- Second views and the tutorial window (opened by uKosztorys_Duplikat.h); the
    // tutorial part (uKosztorys_Szkolka.h) owns the role and the lesson's commands.
    // The window that holds the symbol in the given role (settlement or not) comes to the
    // front with the keyboard and is returned; nullptr when no window of that role holds it.
    static TKosztorys* PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TKosztorys* pomin = nullptr);
    TPozycja* PozycjaWWierszu(int row) const;
    int WierszGrupy(int n) const;
    std::string TekstPolaEdytora(int n) const;

    static QEvent::Type Komunikat(TKomunikat k);
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0);

private:
    void PodlaczPanel();

    // ---- State. The parts come first: the window's own members below are built on them.
    std::unique_ptr<TCzesciKosztorysu> c_;
    TModelKosztorysu& m_;

    // ---- The form's life: creation, start, closing, size, help, messages.
    void FormCreate() override;
    void FormInit() override;
    void FormClose(TCloseAction& action) override;
    void PrzedKoncemSesji() override;
    void FormResize() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    bool event(QEvent* e) override;

    friend class TKosztorysBudowa;
    void PodlaczZdarzenia();
    void PodlaczPrzyciskiWyboru();
    void PodlaczPolaWyboru();
    void Start();
    void PodlaczSiatke();
    void PrzebudujSiatke(bool zmierz);
    void PodlaczWydruki();
    void FormKeyDown(int& key, TShiftState shift) override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    void PodlaczAkcje();

    bool zamykanie_ = false;
    QMetaObject::Connection focusConn_;
    mutable TKoloryKosztorysu kolory_;

    // What the marking part asks of the window.
    bool KlasaDostepna(const std::string& klasa) const override { return OknoDostepne(klasa); }
    bool OknaRozmieszczone() const override;
    void RozmiescOkna() override;
    void OtworzDlaZaznaczonych(const std::string& klasa) override;
    // What the update panel part and the assistant read of the window.
    IKosztEdytor* EdytorWierszy() const override;
    TKosztDM* DaneKatalogow() override;
    TKosztorysWiersze* WierszeOkna() override;
    TKosztEdytorOkno* EdytorSiatkiJesli() override;
    // The paste part: this window as a paste target (as a source it answers
    // `IZrodloWklejania` itself).
    QObject* OknoZrodla() override { return this; }
    // ---- What the helpers outside the window's wiring reach of it: the tree's operations and
    // the windows they open, second views and the tutorial's set-up, the assistant's reading.
    TLurForm& FormaOkna() override { return *this; }
    const TKontrolkiKosztorysu& KontrolkiOkna() const override { return *this; }
    TKosTree& DrzewoKosztorysow() override;
    bool ArchiwumPrzenosi() const override;
    bool DlaWki() const override;
    void PokazTrafienie(const std::string& symbol, const std::string& gdzie, const std::string& szczegol,
                        bool wTresci) override;
    void UstawRozliczanieOkna(bool rozliczanie) override;
    TKosztorysOtwieranie& CzescOtwierania() override;
    TKosztorysTryby& CzescTrybow() override;
    TKosztorysZdarzenia& CzescZdarzen() override;
    TKosztorysSzkolka& CzescSzkolki() override;
    TModelKosztorysu& ModelOkna() override { return m_; }
    // The printout windows' requests go to the print part.
    TWermatMgr* MenedzerWydrukow() override;
    void KrokWydruku(int krok) override;
    void PoziomyStronyKosztorysu() override;
};

// The estimate window family's registration with the window factory ("TKosztorys").
void RejestrujOknoKosztorysu();

}  // namespace lurax
