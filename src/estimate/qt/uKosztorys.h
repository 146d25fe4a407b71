// The estimate window ("Kosztorys"): the user chooses an estimate in the tree of estimates or
// types the symbol of a new one, opens it into the grid, and closes it with the question
// whether to save. One estimate manager per window holds the open estimate; the window's
// mode (KosztorysTryby.h) decides what it shows and accepts, and long steps run as posted
// messages, in order.
//
// The window class keeps the wiring: uKosztorys.cpp builds the controls, the model its parts
// share (uKosztorys_Model.h) and the parts, wires the model's events once, and answers the
// interfaces other windows and the row editor's controls reach it through. Each part has its
// own unit (uKosztorys_*.h), is built on the model and the parts below it, and never includes
// this header; docs/development.md draws them. uKosztorys_Uslugi.h holds what the window and
// its parts need of the program around them. Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysPrzyciski.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztEdytor_Okno.h"
#include "estimate/qt/uKosztorys_Asystent.h"
#include "estimate/qt/uKosztorys_Druk.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Mysz.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Komunikaty.h"
#include "estimate/qt/uKosztorys_Odpowiedniki.h"
#include "estimate/qt/uKosztorys_Opis.h"
#include "estimate/qt/uKosztorys_Otwieranie.h"
#include "estimate/qt/uKosztorys_Panel.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Szkolka.h"
#include "estimate/qt/uKosztorys_Tryb.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Typ.h"
#include "estimate/qt/uKosztorys_Uklad.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys_Wklej.h"
#include "estimate/qt/uKosztorys_Wskazowki.h"
#include "estimate/qt/uKosztorys_Wybor.h"
#include "estimate/qt/uKosztorys_Zaznaczanie.h"
#include "estimate/qt/uKosztorys_Zdarzenia.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TAutozapisMgr;
class TKosTree;
class TWermat2;
class TWermatObj;
class TKosztorysWiersze;
class TKosztDM;
class TKosztEdytorOkno;
class TLurBtn;
class TPozycja;
class TRusztLista;
class TWermatMgr;
class TWybPozCen;

class TKosztorys : public TLurForm,
                   public IKosztorysOkno,
                   public IKosztorysWydruki,
                   public IOknoZaznaczania,
                   public IOknoDrzewaKosztorysow,
                   public IOknoDuplikatu,
                   public IOknoAsystenta,
                   private IOknoEdytoraWierszy,
                   private IZrodloWklejania,
                   private TKontrolkiKosztorysu {
public:
    // ---- Construction.
    TKosztorys();
    ~TKosztorys() override;

    // The built controls (tests and the gallery read them; the window alone changes them).
    const TKontrolkiKosztorysu& Elementy() const { return *this; }

    // Told of every mode the window enters (the assistant follows the window through it).
    void UstawOnZmianaTrybu(std::function<void(int tryb)> f) { tryby_.UstawOnZmianaTrybu(std::move(f)); }
    // The data module of the estimate's lists and catalogues.
    TKosztDM* KosztDM() const { return m_.DM.get(); }

    // The grid's rows: map, layout and drawing (built on `grid` when the window is created).
    TKosztorysWiersze& Wiersze() { return *m_.Wiersze; }
    const TKosztorysWiersze& Wiersze() const { return *m_.Wiersze; }
    // The row part, nullptr before the window is created.
    const TKosztorysWiersze* WierszeSiatki() const override { return m_.Wiersze.get(); }

    const TAutozapisMgr& Autozapis() const { return zdarzenia_.Autozapis(); }
    // The row editor; until one is installed the editor counts as idle.
    IKosztEdytor* GetEdytor() const { return m_.Edytor; }
    // The editor's controls install theirs (a test may install its own, nullptr to remove it).
    void UstawEdytor(IKosztEdytor* edytor) { m_.Edytor = edytor; }
    // The row editor's controls over the grid (uKosztEdytor.h), nullptr before the window is created.
    TKosztEdytorOkno* OknoEdytora() const { return m_.EdytorOkna.get(); }

    // ---- State.
    // The mode part: the window's mode and the mode its next refresh enters.
    TKosztorysTryb& TrybOkna() { return m_.Tryb; }
    // The settlement window (set before the window shows).
    void UstawRozliczanie(bool rozliczanie) { m_.Rozliczanie = rozliczanie; }
    // The chosen estimates go to the collective table of the WKI (the choice panel's road).
    void UstawWyborDlaWki(bool wki) { m_.WyborDlaWki = wki; }
    // Where the search found the shown place ("1": in the estimate's content).
    const std::string& Znalezione() const { return otwieranie_.Znalezione(); }
    // The printout goes to the printer as soon as it is made.
    void UstawDrukujZaraz(bool zaraz) { naglowek_.UstawDrukujZaraz(zaraz); }
    // The estimate's errors do not stop its printout (the options' and the error list's switch).
    bool BledyIgnorowane() const override { return m_.IgnorujBledy; }
    void UstawIgnorujBledy(bool ignoruj) override { m_.IgnorujBledy = ignoruj; }
    // The grid row under the row editor (-1: none); the editor keeps it.
    int EdytowanyWiersz() const { return m_.WierszEdytowany; }
    void UstawWierszEdytowany(int wiersz) { m_.WierszEdytowany = wiersz; }
    // An ATH file waits for the new estimate's symbol.
    bool CzekaImportATH() const { return m_.CzekaATH(); }
    // The tutorial's window (the gallery shows one without the assistant).
    void UstawSzkolke(bool szkolka) { m_.Szkolka = szkolka; }
    // The native copy of an exchange-format estimate, opened after its conversion.
    bool JestKopiaKonwersji() const { return m_.KopiaKonwersji; }

    // ---- What the grid's rows read of the window (uKosztorys_Wiersze.h).
    TWermat2* Kosztorys() override;
    TWermatMgr* Menedzer() override { return m_.WermatMgr.get(); }
    int Tryb() const override { return m_.Tryb.Biezacy(); }
    // The pages the print view holds (0 without a view).
    int StronyWydruku() const { return druk_.Strony(); }
    bool Rozliczanie() const override { return m_.Rozliczanie; }
    bool OknoSamouczka() const override { return m_.Szkolka; }
    bool Aktywne() const override { return Active(); }
    TDokowanieOkna Dokowanie() const override;
    TStanZaznaczania& Zaznaczanie() override { return m_.Stan; }
    bool ZrodloKopiiWolne() const override;
    void UstawZrodloKopii() override;
    bool EdytorRysujeWiersz(int row) const override;
    bool CzyWierszEdytowany(int row) const override;
    bool EdytorOpisuOtwarty(int row) const override { return opis_.Otwarty(row); }
    const TKoloryKosztorysu& Kolory() const override;
    bool FazaPulsu() const override;
    bool PodsumowaniaPozI() const override;
    void OdswiezKolory() override;
    void PokazLinieSkladnika(int indeks) override;
    // The estimate changed (opened, edited, restored): measured, laid out, rows rebuilt.
    void ZmianaKosztorysu();

    // ---- The manager's events, autosave and idle time: the part that owns them
    // (uKosztorys_Zdarzenia.h); first tips and help keys: theirs (uKosztorys_Wskazowki.h).
    void WermatMgrZamkniecie() { zdarzenia_.Zamkniecie(); }
    void WermatMgrProgress(int postep, const std::string& msg) { zdarzenia_.Postep(postep, msg); }
    void UstawAutozapis() override { zdarzenia_.UstawAutozapis(); }
    void AppIdle() override { zdarzenia_.Bezczynnosc(); }
    void AppActivate() override;
    void AppDeactivate() override;
    void GetViewKey(std::string& key) override { key = std::to_string(Tryb()); }
    void ShowFirstTip(bool asked) override { wskazowki_.Pokaz(asked); }
    bool EdytorPracuje() const { return m_.Edytor && m_.Edytor->Pracuje(); }
    // Selects the row (clipped to the grid) and makes it visible.
    void WybierzWiersz(int row) { zdarzenia_.WybierzWiersz(row); }

    // ---- Print mode: the part that owns it (uKosztorys_Druk.h).
    TKosztorysDruk& Druk() { return druk_; }
    TEmfViewer* PodgladWydrukow() override { return druk_.Podglad(); }
    void MenuExcel(QWidget* przycisk) override { druk_.MenuExcel(przycisk); }
    void OknoWydrukuZamkniete(TLurForm* okno) override { druk_.OknoZamkniete(okno); }

    // ---- Update panel: the part that owns it (uKosztorys_Przyciski.h).
    // The current row changed (selection, rebuild): buttons, values and the hint bar follow.
    void ZmianaWiersza(int Row);

    // ---- Grid header, periods, view tabs, values panel, printout types: the part that owns
    // them (uKosztorys_Naglowek.h).
    TKosztorysNaglowek& Naglowek() { return naglowek_; }

    // ---- Operations other windows call: the opening part owns them (uKosztorys_Otwieranie.h).
    void OtworzPlik(const std::string& fileName) { otwieranie_.OtworzPlik(fileName); }
    void ImportujPlik(const std::string& fileName) { otwieranie_.ImportujPlik(fileName); }
    void PokazZnaleziony(const std::string& symbol, const std::string& where, const std::string& detail) {
        otwieranie_.PokazZnaleziony(symbol, where, detail);
    }
    void PokazZnalezionyWTresci(const std::string& symbol, const std::string& where, const std::string& detail) {
        otwieranie_.PokazZnalezionyWTresci(symbol, where, detail);
    }
    bool MoznaRozmiescic() const { return otwieranie_.MoznaRozmiescic(); }
    bool AktywnyPartner() const { return otwieranie_.AktywnyPartner(); }
    void OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy) {
        otwieranie_.OtworzZbiory(ogolne, katalogowe, poziomy);
    }
    void ZamknijPoziomCen(int kind, const std::string& symbol) { otwieranie_.ZamknijPoziomCen(kind, symbol); }
    void OdswiezPoZaokragleniu() { otwieranie_.OdswiezPoZaokragleniu(); }
    void OdswiezPoOpcjachWydruku() { otwieranie_.OdswiezPoOpcjachWydruku(); }

    // ---- The mode machine: the part that owns it (uKosztorys_Tryby.h).
    void UstawTryb(int n) { tryby_.UstawTryb(n); }
    void OdswiezStan() override { tryby_.OdswiezStan(); }
    void PokazTryb() { uklad_.PokazTryb(); }
    void bWybNowyClick(QObject* sender) { tryby_.NowyLubWybor(sender != nullptr); }
    void PoziomyAnulowane() override { tryby_.PoziomyAnulowane(); }
    void hbAccept(QObject*) override { tryby_.Akceptuj(); }
    void hbCancel(QObject*) override { tryby_.Anuluj(); }
    // The accept and cancel the dialogs over the window give it (the names window's end).
    void AkceptujWybor() override { hbAccept(nullptr); }
    void AnulujWybor() override { hbCancel(nullptr); }
    void UstawHintBar() { tryby_.UstawHintBar(); }
    // The symbol of edSym without dashes and blanks.
    std::string Symbol() const { return tryby_.Symbol(); }
    bool JestWermat() const;

    // ---- Layout: the part that owns it (uKosztorys_Uklad.h).
    void UpdateActiveLook() override {
        TLurForm::UpdateActiveLook();
        uklad_.WygladAktywny();
    }
    void ApplyColors() override { uklad_.Przerysuj(); }
    void SourceWindowChanged() override { uklad_.ZrodloZmienione(); }
    void GetHalfRect(QRect& rect) override;

    // ---- Choice panel: the part that owns it (uKosztorys_Wybor.h).
    TKosztorysWybor& Wybor() { return wybor_; }
    // The class of another family's window can be opened (its buttons stay disabled else).
    static bool OknoDostepne(const std::string& klasa) { return KlasaOknaDostepna(klasa); }

    // ---- Grid keys (the keys part) and mouse.
    void gridKeyDown(int& key, TShiftState shift) { klawisze_.KlawiszSiatki(key, shift); }
    void gridDblClick();
    void gridMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    void gridMouseMove(TShiftState shift, int x, int y);
    // Presses a key button as a key with these modifiers would (nothing when it is hidden
    // or disabled); the actions read the modifiers through `Wcisniete`.
    void Nacisnij(TLurBtn* b, TShiftState shift = 0) { klawisze_.Nacisnij(b, shift); }

    // ---- Row editing: the part that owns the update actions and what follows a commit
    // (uKosztorys_Edycja.h); the window wires its buttons.
    TKosztorysEdycja& Edycja() { return edycja_; }
    // ---- The type button: the part that owns it (uKosztorys_Typ.h).
    TKosztorysTyp& Typ() { return typ_; }
    // ---- A position's details.
    // The descriptions: the part that owns them (uKosztorys_Opis.h).
    TKosztorysOpis& Opis() { return opis_; }
    // The measurement lines and the scaffolding choice: the part that owns them
    // (uKosztorys_Sklad.h); the window keeps the choice's fields below.
    TKosztorysSklad& Sklad() { return sklad_; }
    // ---- Estimate-level buttons: the part that owns them (uKosztorys_Panel.h).
    TKosztorysPanel& Panel() { return panel_; }
    // ---- Native counterparts of exchange-format positions and the native copy: the part
    // that owns them (uKosztorys_Odpowiedniki.h).
    TKosztorysOdpowiedniki& Odpowiedniki() { return odpowiedniki_; }
    // The scaffolding list of the choice under way, nullptr when none runs.
    const TRusztLista* ListaWyboruRusztowania() const { return m_.ListaRusztowania.get(); }
    // The next add continues (message 0x838).
    bool DopisujeDalej() const { return m_.DopisywanieDalej; }
    // The chooser of the undo list, the versions and the recent estimates while it runs.
    TWybPozCen* WyborZListy() const { return m_.ListaWyboru; }
    // The recent estimates (the data set's lines, newest first); without it the list is empty.
    void UstawOstatnieKosztorysy(std::function<std::vector<std::string>()> f) { m_.OstatnieKosztorysy = std::move(f); }

    // ---- Marking, paste and move of rows (uKosztorys_Zaznaczanie.h, uKosztorys_Wklej.h).
    // Marking for a transfer and the copy menu: the part that owns them
    // (uKosztorys_Zaznaczanie.h); the transfer operations below go to it.
    // Marking for a transfer ends here (the source's cancel); nothing when not marking.
    void KoniecZaznaczania() override;
    std::uint8_t PrzerzutSprawdz(bool& single, bool prepare) override { return zaznaczenie_.Sprawdz(single, prepare); }
    void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) override { zaznaczenie_.Pobierz(kind, items); }
    void PrzerzutWykonany() override { m_.Stan.AnulujPoPrzerzucie = true; }
    // Opens the paste menu at a grid point (x < 0: at the current row).
    void MenuWklejania(int x, int y) { wklejanie_.Menu(x, y); }
    // Takes the objects of a move out of this window's estimate (the source's side).
    void UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) override;

    // ---- Second views and the tutorial window (opened by uKosztorys_Duplikat.h); the
    // tutorial part (uKosztorys_Szkolka.h) owns the role and the lesson's commands.
    TKosztorysSzkolka& SzkolkaOkna() { return szkolka_; }
    // The window that holds the symbol in the given role (settlement or not) comes to the
    // front with the keyboard and is returned; nullptr when no window of that role holds it.
    static TKosztorys* PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TKosztorys* pomin = nullptr) {
        return dynamic_cast<TKosztorys*>(TKosztorysOtwieranie::PrzywrocOkno(symbol, rozliczanie, pomin));
    }
    TPozycja* PozycjaWWierszu(int row) const { return szkolka_.PozycjaWWierszu(row); }
    int WierszGrupy(int n) const { return szkolka_.WierszGrupy(n); }
    std::string TekstPolaEdytora(int n) const { return szkolka_.TekstPolaEdytora(n); }
    static void ZamknijSzkolke() { TKosztorysSzkolka::Zamknij(); }

    static constexpr QEvent::Type Komunikat(TKomunikat k) { return TKosztorysKomunikaty::Typ(k); }
    void Wyslij(TKomunikat k, std::intptr_t wParam = 0) { komunikaty_.Wyslij(k, wParam); }

private:
    void PodlaczPanel();

    // ---- State. The model comes before the parts: they are built on references to it.
    TModelKosztorysu m_{*this, *this};

    // ---- The form's life: creation, start, closing, size, help, messages.
    void FormCreate() override;
    void FormInit() override;
    void FormClose(TCloseAction& action) override;
    void PrzedKoncemSesji() override;
    void FormResize() override;
    void GetHelpTopic(QWidget* control, std::string& key) override;
    bool event(QEvent* e) override { return komunikaty_.Obsluz(e) || TLurForm::event(e); }

    friend class TKosztorysBudowa;
    void PodlaczZdarzenia();
    void PodlaczPrzyciskiWyboru();
    void PodlaczPolaWyboru();
    void Start();
    void PodlaczSiatke();
    void PrzebudujSiatke(bool zmierz);
    void PodlaczWydruki();
    void FormKeyDown(int& key, TShiftState shift) override {
        if (!klawisze_.KlawiszSiatkiDlaFormy(key, shift)) TLurForm::FormKeyDown(key, shift);
    }
    bool KlawiszOkna(int key, TShiftState shift) const override { return wybor_.KlawiszOkna(key, shift); }
    void PodlaczAkcje();

    bool zamykanie_ = false;

    // What the marking part asks of the window.
    bool KlasaDostepna(const std::string& klasa) const override { return OknoDostepne(klasa); }
    bool OknaRozmieszczone() const override {
        return UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone();
    }
    void RozmiescOkna() override {
        if (UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
    }
    void OtworzDlaZaznaczonych(const std::string& klasa) override {
        if (UslugiKosztorysu().OtworzOkno) UslugiKosztorysu().OtworzOkno(klasa, this);
    }
    TKosztorysZaznaczanie zaznaczenie_{*this, *this, *this};
    TKosztorysDruk druk_{m_, *this};
    TKosztorysPodokna podokna_{*this, *this};
    TKosztorysPanel panel_{*this, *this, podokna_};
    // What the update panel part reads of the window.
    IKosztEdytor* EdytorWierszy() const override { return m_.Edytor; }
    TKosztorysPrzyciski przyciski_{m_};
    TKosztorysNaglowek naglowek_{m_, przyciski_};
    TKosztorysOpis opis_{m_};
    TKosztorysOdpowiedniki odpowiedniki_{m_, przyciski_};
    TKosztorysEdycja edycja_{m_, *this, {podokna_, przyciski_, naglowek_, opis_, odpowiedniki_}};
    // What the row editor's controls ask of the window (the estimate, the manager, the data
    // module, the roles, the colours, the state and the row change are answered above).
    TKosztWymiary& WymiaryWierszy() override { return m_.Wiersze->Wymiary(); }
    void WstawWierszEdytora(int wiersz, TRodzajWiersza rodzaj) override;
    void UsunWierszEdytora() override;
    TWermatObj* IdzDoWierszaRodzaju(bool wstecz, TRodzajWiersza rodzaj) override;
    void PrzebudujDoObiektu(TWermatObj* obiekt) override;
    void UzyjEdytora(IKosztEdytor* edytor) override { UstawEdytor(edytor); }
    bool PoZatwierdzeniuEdytora(int tryb, TWermatObj* obiekt, bool otworzSkladniki) override {
        return edycja_.PoZatwierdzeniu(tryb, obiekt, otworzSkladniki);
    }
    void PoCofnieciuLiniiEdytora(TWermatObj* obiekt, int kontynuacja) override {
        edycja_.PoCofnieciuLinii(obiekt, kontynuacja);
    }
    void WyborRusztowaniaEdytora(int parametr, TRusztLista* lista) override;
    TKosztorysWybor wybor_{m_, *this, edycja_};
    TKosztorysTyp typ_{*this, *this, podokna_, *this};
    void WierszZmieniony(int row) override { ZmianaWiersza(row); }
    TKosztDM* DaneKatalogow() override { return m_.DM.get(); }
    TKosztorysWiersze* WierszeOkna() override { return m_.Wiersze.get(); }
    TKosztEdytorOkno* EdytorSiatkiJesli() override { return m_.EdytorOkna.get(); }
    TKosztorysSklad sklad_{m_, edycja_, podokna_};
    // The paste part: this window as a paste target (as a source it answers
    // `IZrodloWklejania` itself).
    QObject* OknoZrodla() override { return this; }
    TKosztorysWklejanie wklejanie_{m_, *this, sklad_};
    TKosztorysTryby tryby_{*this, *this, {m_, druk_, przyciski_, sklad_, naglowek_, wybor_}};
    TKosztorysOtwieranie otwieranie_{m_, *this, tryby_};
    TKosztorysUklad uklad_{m_, *this, {tryby_, typ_, naglowek_}};
    TKosztorysSzkolka szkolka_{m_, *this, podokna_, uklad_};
    // ---- Keys, mouse and messages: their parts.
    QMetaObject::Connection focusConn_;
    TKosztorysKlawisze klawisze_{m_, {tryby_, edycja_, naglowek_, wklejanie_, przyciski_}};
    TKosztorysMysz mysz_{m_, *this, {edycja_, wklejanie_, klawisze_, przyciski_}};
    TKosztorysWskazowki wskazowki_{m_, tryby_, panel_};
    TKosztorysKomunikaty komunikaty_{
        m_, *this, {m_.Wiersze, tryby_, druk_, edycja_, sklad_, naglowek_, klawisze_, wybor_, otwieranie_, wskazowki_}};
    // ---- The manager's events, actions and second views: their parts.
    TKosztorysZdarzenia zdarzenia_{m_, {druk_, podokna_, naglowek_, przyciski_}};
    // ---- What the helpers outside the window's wiring reach of it: the tree's operations and
    // the windows they open, second views and the tutorial's set-up, the assistant's reading.
    TLurForm& FormaOkna() override { return *this; }
    const TKontrolkiKosztorysu& KontrolkiOkna() const override { return *this; }
    TKosTree& DrzewoKosztorysow() override { return *kostree; }
    bool ArchiwumPrzenosi() const override;
    bool DlaWki() const override { return m_.WyborDlaWki; }
    void PokazTrafienie(const std::string& symbol, const std::string& gdzie, const std::string& szczegol,
                        bool wTresci) override;
    void UstawRozliczanieOkna(bool rozliczanie) override { m_.Rozliczanie = rozliczanie; }
    TKosztorysOtwieranie& CzescOtwierania() override { return otwieranie_; }
    TKosztorysTryby& CzescTrybow() override { return tryby_; }
    TKosztorysZdarzenia& CzescZdarzen() override { return zdarzenia_; }
    TKosztorysSzkolka& CzescSzkolki() override { return szkolka_; }
    TModelKosztorysu& ModelOkna() override { return m_; }
    // The printout windows' requests go to the print part.
    TWermatMgr* MenedzerWydrukow() override { return druk_.Menedzer(); }
    void KrokWydruku(int krok) override { druk_.Zaplanuj(krok); }
    void PoziomyStronyKosztorysu() override { druk_.PoziomyStronyKosztorysu(); }
    mutable TKoloryKosztorysu kolory_;
};

// The estimate window family's registration with the window factory ("TKosztorys").
void RejestrujOknoKosztorysu();

}  // namespace lurax
