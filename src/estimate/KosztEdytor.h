// The estimate window's row editor without its controls: the texts of the edited row's
// fields, the modes, moving between fields, the checks of each field against the
// catalogues, and the commit that writes the row into the estimate as one undo step. The
// controls, the note panel and the painting of the row live in qt/uKosztEdytor; they reach
// this class through `IWidokEdytora`, and the catalogues come through `IKatalogEdytora`, so
// that the whole road from a typed field to the written row is testable without widgets.
//
// Implementation: KosztEdytor.cpp (state, start, moves, keys, queries), KosztEdytor_Pola.cpp
// (loading the fields, active fields, numbering, proposals), KosztEdytor_Sprawdz.cpp (closing
// and checking a field), KosztEdytor_Zapis.cpp (end of an edit, commit, rollback, writers).
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lurax {

class TGrupa;
class TPozycja;
class TPozycje;
class TWermat2;
class TWermatMgr;
class TWermatObj;
class TDaneNorB;
class TRusztLista;
class TSrCena;
class TWspRMS;
struct TCennikiSrodkow;

// The number of a field's value that another row already holds: the editor's object now
// points to that row, and the edit is cancelled so that the window stands on it.
class ETakiWierszJuzJest : public std::exception {
public:
    const char* what() const noexcept override { return "ETakiWierszJuzJest"; }
};
// Ends an edit as cancelled (after its error was shown and the estimate restored).
class EKoniecAnuluj : public std::exception {
public:
    const char* what() const noexcept override { return "EKoniecAnuluj"; }
};

// How a field is edited.
struct TKontrolkaPola {
    enum TRodzaj : std::uint8_t { kBrak, kEdit, kTekst, kLiczba, kNorma };
    TRodzaj Rodzaj = kBrak;
    std::string Maska;              // kEdit
    bool Tahoma = false;            // kEdit: the label face
    int WielkieLitery = 0;          // kTekst: 0 as typed, 1 first capital, 2 all capitals
    int MaxLength = -1;             // kTekst: -1 wrapping, any length
    bool ZeZnakiem = false;         // kLiczba
    int Cyfry = 0, Dziesietne = 0;  // kLiczba
    bool TylkoWykopy = false;       // kNorma
    bool operator==(const TKontrolkaPola&) const = default;
};

// A choice list that F4 drops under the current field: its lines (estimate code), the key
// length that a typed beginning is matched on, its width, and what it holds.
struct TListaWyboru {
    enum TRodzaj : std::uint8_t { kInna = 0, kJednostkiOdniesienia = 1, kWszystkieJednostki = 2 };
    std::vector<std::string> Pozycje;
    std::vector<bool> Podstawowe;  // drawn in blue unless selected
    int DlugoscKlucza = 0;
    int Szerokosc = 0;
    int Tag = kInna;
};

// Answers of the catalogue data sets (texts in the catalogues' code page 1250; the editor
// converts them into the estimate's code). Each false answer means "not found".
class IKatalogEdytora {
public:
    virtual ~IKatalogEdytora() = default;
    // Norms (letter " ") or norm names (letter "C") that a fragment with "." matches.
    virtual int Warianty(char litera, const std::string& fragment) = 0;
    // The norm with its name and unit code.
    virtual bool Norma(const std::string& symbol, std::string& nazwa, std::string& jm) = 0;
    // The norm-name catalogue: main name and unit code.
    virtual bool NazwaNormy(const std::string& symbol, std::string& nazwa, std::string& jm) = 0;
    virtual bool ElementScalony(const std::string& symbol) = 0;
    // Equipment that is a machine (not a group), and its name.
    virtual bool Sprzet(const std::string& symbol, std::string& nazwa) = 0;
    // A material (not a group), its name and unit.
    virtual bool Material(const std::string& symbol, std::string& nazwa, std::string& jm) = 0;
    // The exchange-format symbol's catalogue symbol, empty when it is none.
    virtual std::string SymbolZAth(const std::string& symbol) = 0;
    // The unit price of the works price list of the estimate's side (composite list for "A").
    virtual Extended CenaNormy(TWermat2& kosztorys, const std::string& symbol) = 0;
    // The catalogue kind word of a norm symbol's catalogue for an item's basis ("KNR" ...).
    virtual std::string TypKatalogu(const std::string& symbol) = 0;
    // The content of a norm, works-price, composite or excavation position from the
    // catalogues, and both its works prices from the works price lists.
    virtual void ZaladujTresc(TPozycja& pozycja) = 0;
    // The price lists a single resource of a position is priced from (with the one-off
    // equipment list).
    virtual TCennikiSrodkow Cenniki(TWermat2& kosztorys) = 0;
    // The scaffolding table has a record for the norm symbol's catalogue and chapter.
    virtual bool Rusztowanie(const std::string& symbol) = 0;
    // A typed symbol is complete for the letter's catalogue when that catalogue is served
    // (an Enter goes at once) or its local table finds the key.
    virtual bool SymbolKompletny(char litera, const std::string& symbol) = 0;
    // A typed resource price: the estimate takes the data module's price lists, and the
    // variant that differs from them may go into the user's own price list (the question
    // is asked only where a window that asks is installed).
    virtual void PrzypiszCenniki(TWermat2& kosztorys) { (void)kosztorys; }
    virtual void CenaWlasna(TSrCena& wariant) { (void)wariant; }
};

// What the editor asks of its controls and of the window.
class IWidokEdytora {
public:
    virtual ~IWidokEdytora() = default;
    // The control of the field shows `wartosc` over the field's cell (zachowaj: only re-placed).
    virtual void PokazKontrolke(int pole, const TKontrolkaPola& k, const std::string& wartosc, bool zachowaj) = 0;
    virtual void UkryjKontrolke() = 0;
    // The control's text (the number edit's as fixed-point text with its decimals).
    virtual std::string TekstKontrolki() = 0;
    virtual void UstawTekstKontrolki(const std::string& tekst) = 0;
    // The control holds the focus.
    virtual bool KontrolkaMaFokus() = 0;
    // A refused value: a beep and the message's balloon (a blank message: no balloon).
    virtual void Odrzuc(const std::string& komunikat) = 0;
    // In the internal letter code, lines broken at CR; empty: hidden.
    virtual void Notatka(const std::string& tekst) = 0;
    virtual void Podpowiedz(const std::string& tekst) = 0;
    // A key posted to the control (F4 opens the choice, Enter accepts the field).
    virtual void WyslijKlawisz(int klawisz) = 0;
    virtual void Odswiez() = 0;
    // ---- the window
    virtual bool Aktywne() const = 0;  // active and not blocked
    virtual bool Rozliczanie() const = 0;
    virtual bool OknoSamouczka() const = 0;
    virtual int Wariant() const = 0;
    virtual bool KolumnaNumeruSST() const = 0;
    virtual int BiezacyWiersz() = 0;
    virtual void UsunWierszTymczasowy() = 0;
    virtual void WstawWierszTymczasowy(int wiersz, TRodzajWiersza rodzaj) = 0;
    // The window selects the object's row and refreshes its state.
    virtual void PokazObiekt(TWermatObj* obiekt) = 0;
    virtual void OdswiezStan() = 0;
    // After a commit: the next step the window takes (the content check, the measurement
    // lines, the next add, the next row); true when the next add was posted.
    virtual bool PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki) = 0;
    // An add of a measurement line cancelled (`obiekt` the position before its first line,
    // else the last line; `kontynuacja` 1 or 2 when the commit opened the lines, 2 when it
    // replaced the content): a position without lines has its quantity asked again; lines
    // the commit opened close, and a replaced content is checked.
    virtual void PoCofnieciuLinii(TWermatObj* obiekt, int kontynuacja) { (void)obiekt, (void)kontynuacja; }
    // The excavation dialog for the symbol; false when it cannot open.
    virtual bool Wykop(const std::string& symbol, bool zmieniony) = 0;
    // The reference-units dialog over the estimate's units (not modal); false when it
    // cannot open. Its closing calls `PoJednostkach`.
    virtual bool JednostkiOdniesienia() = 0;
    // A catalogue picker for the letter (" " norms, "A", "C", "W" works and composite
    // catalogues, "J", "M", "S", "Z" price-list catalogues; Shift swaps " " and "A" for their
    // other catalogue) is there to open, and opens it on `tekst` (not modal). Its choice comes
    // back through `TKosztEdytor::PoWyborze`.
    virtual bool JestWybierak(char litera, bool shift) const {
        (void)litera, (void)shift;
        return false;
    }
    virtual bool OtworzWybierak(char litera, const std::string& tekst, bool shift) {
        (void)litera, (void)tekst, (void)shift;
        return false;
    }
    // The CPV dictionary (its choice comes back through `PoWyborzeCPV`) and the
    // reference-units dialog are there to open.
    virtual bool JestSlownikCPV() const { return false; }
    virtual bool SlownikCPV(const std::string& kod) {
        (void)kod;
        return false;
    }
    virtual bool JestOknoJednostek() const { return false; }
    // The R/M/S coefficients dialog on a copy of `wsp` (not modal); its acceptance calls
    // `PoWspolczynnikach`. False when it cannot open.
    virtual bool Wspolczynniki(const TWspRMS& wsp) {
        (void)wsp;
        return false;
    }
    // The window's message 0x82E: 1 its choice of the positions that load the scaffolding
    // (marked from `lista`), 2 its rows as before the choice, 3 its marks into `lista`.
    virtual void WyborRusztowania(int parametr, TRusztLista* lista) { (void)parametr, (void)lista; }
    // The scaffolding time dialog on the calculation list; its warning, range check,
    // take-over and way back are the editor's `OstrzezenieRusztowania`,
    // `SprawdzCzasRusztowania`, `PrzejmijRusztowanie` and `PokazRusztowanie`. False when it
    // cannot open.
    virtual bool OknoRusztowania(TRusztLista& lista, const std::string& symbol, const std::string& nazwa) {
        (void)lista, (void)symbol, (void)nazwa;
        return false;
    }
    // The choice list dropped under the control with the line that starts with `tekst`
    // selected; it takes the focus.
    virtual void PokazListe(const TListaWyboru& lista, const std::string& tekst) = 0;
    // Asks for the percent of what remains of a period quantity (modal); false: cancelled.
    virtual bool ProcentOkresu(const std::string& tytul, Extended& procent) = 0;
    // The window's Shift key state.
    virtual bool Shift() const = 0;
    // An error for the application's handler (the edit goes on).
    virtual void PokazBlad(const std::exception& e) = 0;
};

enum : int { kKlawiszEnter = 13, kKlawiszF4 = 0x73 };

class TKosztEdytor : public IKosztEdytor {
public:
    TKosztEdytor(IWidokEdytora& widok, IKatalogEdytora& katalog);
    ~TKosztEdytor() override;

    void UstawMenedzer(TWermatMgr* mgr) { fMgr = mgr; }
    TUstawieniaEdytora Ustawienia;

    // ---- starting, fields, moves
    void Rozpocznij(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb);
    void UstawPole(int n, bool zachowaj);
    void NastepnePole(bool zKontrolki);
    void PoprzedniePole();
    void Anuluj();  // Esc in a control
    void Przerwij();
    void ZamknijPole(bool akceptuj);
    bool SprawdzPole(std::string& wartosc);
    void Zakoncz(bool akceptuj);
    std::set<int> AktywnePola() const;

    // ---- keys (true: the key was used)
    bool KlawiszEnter();
    bool KlawiszF2();
    bool KlawiszF3();
    bool KlawiszF10();
    bool KlawiszShiftF7();
    bool KlawiszF6();
    // A character typed at `pozycja` of the control's text (true: accepted; the edit mask
    // decides the rest).
    bool ZnakDozwolony(char znak, int pozycja) const;
    // A character was typed on the mask's last editable position: a complete symbol is
    // accepted at once.
    void PrzedostatniZnak();

    // ---- look-ups and dialogs
    void DomyslnaJednostkaOdniesienia();
    void PoWykopie(const std::string& symbol, const TDaneNorB* dane);
    // The period quantity of the position or its whole group, `procent` of what remains
    // (the dialog that asks for the percent is the window's); the undo step has `opis`.
    void WypelnijIloscOkresu(bool calaGrupa, Extended procent, const std::string& opis);
    // The same after asking for the percent; false when nothing was asked or it was cancelled.
    bool WypelnijIloscOkresu(bool calaGrupa);
    std::vector<std::string> ListaTypow() const;
    // F4: the choice list of the current field (other choices are the pickers').
    void Wybierz();
    TListaWyboru ListaWyboru() const;
    // A line of the dropped list accepted (its index, its key), or the list cancelled.
    void PoWyborzeListy(int indeks, const std::string& klucz);
    void AnulujListe();
    // The window's coefficients button at a position's quantity: the R/M/S coefficients of
    // the edited position in their dialog; its answer replaces the edit's copy, which the
    // commit gives to the position.
    void WspolczynnikiRMS();
    void PoWspolczynnikach(std::unique_ptr<TWspRMS> wsp);
    const TWspRMS* Wspolczynniki() const { return fWspRMS.get(); }
    // KosztEdytor_Ruszt.cpp: the working time of the edited scaffolding position. The window's
    // button at its quantity copies the list for a calculation (Shift: without its linked
    // position) and hands the choice of positions to the window, during which the editor
    // rests; the window's Enter or Esc in that choice ends it here; accepted, the time dialog
    // opens and its take-over gives the list and its time to the edit.
    void WyliczRusztowanie();
    void PokazRusztowanie();
    void KoniecRusztowania(bool akceptuj);
    void OstrzezenieRusztowania();
    void SprawdzCzasRusztowania();
    void PrzejmijRusztowanie();
    const TRusztLista* ListaWyliczenia() const { return fRusztWylicz.get(); }
    // A picker's choice: the chosen symbol and the letter of the picker's catalogue.
    void PoWyborze(char litera, const std::string& tekst);
    // The CPV dictionary's choice: the group's name becomes "CPV <code>: <name>".
    void PoWyborzeCPV(const std::string& kod, const std::string& nazwa);
    // The reference-units dialog closed: the estimate's main unit and its quantity.
    void PoJednostkach();
    // F10 look-ups: the catalogue's name of the row's symbol, and the works price of a
    // symbol converted from the catalogue's unit to the edited unit.
    std::string NazwaZeZbioru();
    // The resource price of the row's type, symbol and unit from the estimate's first price
    // lists, the second ones when those have none; 0 for other rows or on an error.
    Extended CenaZeZbioru();
    // The value of a measurement-line formula with the position's variables (raises the
    // evaluation's error).
    Extended WyliczSkladnik(const std::string& wzor);
    // The control's text changed: a measurement formula shows its running result.
    void TekstZmieniony();
    // The hint of a measurement formula with its running result.
    std::string PodpowiedzWyniku(const std::string& wzor);
    Extended CenaNormy(const std::string& symbol, const std::string& zJednostki, const std::string& naJednostke);
    // The scaffolding list of the edited position (none for other positions).
    const TRusztLista* ListaRusztowania() const { return fRuszt.get(); }
    // The excavation parameters of the edited position (none for other positions).
    const TDaneNorB* DaneWykopu() const { return fDaneNorB.get(); }

    // ---- IKosztEdytor
    bool Pracuje() const override { return fAktywny; }
    int TrybEdytora() const override { return fTryb; }
    int Pole() const override { return fPole; }
    int RodzajEdytowany() const override { return fRodzaj; }
    bool MoznaWybrac() const override;
    std::string OpisWyboru() const override;
    bool PoleRMS() const override { return fRodzaj == rwPozycja && fPole == 7; }
    bool PoleOpisu() const override { return fRodzaj == rwPozycja && fPole > 3; }
    bool JestRusztowanie() const override { return fRodzaj == rwPozycja && Wartosc(2) == "Z"; }
    char LiteraTypu() const override;
    bool Dopisywanie() const override { return fTryb == 1 || fTryb == 2; }
    bool DopisywanieCiagle() const override { return fTryb == 2; }

    // The description of a position may be edited from the window at fields past the
    // symbol: the symbol and description (the window's editor counts as a sub-window).
    bool OpisWlasnegoSymbolu() const { return PoleOpisu() && WlasnySymbol; }
    void PobierzOpis(std::string& symbol, std::string& opis);
    void UstawOpis(const std::string& opis) { Opis = opis; }
    // The window's measurement-lines button at a position's quantity: the lines open after
    // the commit.
    void Skladniki();
    bool WScalonej() const;
    TPozycja* PozycjaScalona() const;
    // The position whose content (resource use, auxiliary line, measurement line, works
    // price) or which itself is edited.
    TPozycja* PozycjaTresci() const;
    bool CzyWierszEdytowany(const TWermatObj* obiekt) const;
    std::string TekstPola(int n) const;
    const std::string& Wartosc(int n) const { return fPola.at(n); }
    TWermatObj* Obiekt() const { return fObiekt; }
    TWermat2* Kosztorys() const { return fKosztorys; }
    TKontrolkaPola KontrolkaPola(int n) const;
    std::string PodpowiedzPola(int n) const;

    // ---- state read by the controls and tests
    bool WlasnySymbol = false, SzybkieDopisywanie = false, PodmienTresc = false, BrakWKatalogu = false;
    bool OtworzSkladniki = false, NumerSSTPokazany = false, Podgrupa = false, ZawartoscScalonej = false;
    bool DopisywanieWlasne = false, NotatkaRusztowania = false, WykopZrobiony = false, PodOknem = false;
    bool Zatwierdzanie = false, UtrzymajFokus = false;
    // The window's choice of scaffolding positions runs for this edit.
    bool WyliczanieRusztowania = false;
    // The row being added is the program's scaffolding proposal: an Esc back to its first
    // field turns it into the ordinary position the user meant to add.
    bool PropozycjaRuszt = false;
    char DomyslnaLitera = ' ';
    // What follows when the measurement lines opened after a zero quantity close: 0 nothing,
    // 1 the position, 2 the position's content check as well.
    int KontynuacjaLinii = 0;
    // A resource price typed in this edit; the price the catalogue look-up gave includes
    // purchase costs.
    bool CenaZmieniona = false, CenaZKZ = false;
    std::string JednostkaNormy, NazwaJM, Opis, SymbolPrzeliczony, NazwaRusztowania, JednostkaPrzed;
    // The unit price a changed position showed when its edit began: an Enter through an
    // unchanged field must not make the shown price the position's own.
    std::string CenaNaPoczatku;

private:
    friend class TKosztEdytorTest;
    // KosztEdytor_Pola.cpp
    void WczytajPola();
    void PolaNaglowka();
    void PolaGrupy();
    void PolaPozycji();
    int NumerNowejPozycji(TPozycje& lista, const TPozycja* ref, bool wScalonej) const;
    std::string PropozycjaSymbolu(const TPozycja* ref) const;
    bool PropozycjaRusztowania(TPozycja& ref);
    void OdrzucPropozycjeRusztowania();
    // An empty scaffolding list, and a copy of `zrodlo`, for the edited position; both
    // belong to the stand-in (`fZastepca`).
    void NowaListaRusztowania();
    void KopiaListyRusztowania(const TRusztLista& zrodlo);
    TPozycja* NowyZastepca();
    std::string Podstawa(const TPozycja& p);
    bool TestKatalogu(char litera, const std::string& symbol);
    void NotatkaPola();
    // The picker letter of the current field (0: none).
    char LiteraWyboru() const;
    void WybierzZKatalogu();
    // KosztEdytor_Tresc.cpp (resource uses, auxiliary materials, one-off costs, measurement
    // lines and works prices of a position)
    void PolaSrodka();
    void PolaMaterPom();
    void PolaSkladnika();
    void PolaKjs();
    void PolaCenyRobot();
    TKontrolkaPola KontrolkaTresci(int n) const;
    std::string PodpowiedzTresci(int n) const;
    std::set<int> AktywneTresci() const;
    bool SprawdzTresc(std::string& w);
    bool SprawdzTypSrodka(std::string& w);
    bool SprawdzSymbolSrodka(std::string& w);
    bool SprawdzJednostkeSrodka(std::string& w);
    bool SprawdzNumerSkladnika(std::string& w);
    void DuplikatSrodka(std::uint8_t typ, const std::string& symbol);
    std::string IloscSrodka(Extended x) const;
    void ZapiszSrodek();
    void ZapiszSkladnik();
    void ZapiszKjs();
    void ZapiszCeneRobot();
    // KosztEdytor_Sprawdz.cpp
    bool SprawdzJednostkeOdn(std::string& w);
    bool SprawdzSymbolGrupy(std::string& w);
    bool SprawdzNumer(std::string& w);
    bool SprawdzLitere(std::string& w);
    bool SprawdzSymbol(std::string& w);
    bool SprawdzJednostke(std::string& w);
    // The questions of a cancelled add (false: the user keeps editing); `usunPozycje` when
    // the cancel removes the position.
    bool PotwierdzCofniecie(bool pierwszaGrupa, bool fokus, TPozycja* pozycja, bool& usunPozycje);
    // A question asked while a field is open (the edit goes on after it).
    int PytanieZPola(const std::string& tytul, const std::string& tekst, int przyciski);
    // Closes the field and accepts the row (`akceptuj` falls when it cannot); false when the
    // edit goes on.
    bool ZatwierdzWpis(bool& akceptuj);
    void PolaNowejNaGorze(TPozycje& lista, bool szybkie);
    void PolaIstniejacej(TPozycja& p);
    bool SzukajWKatalogu(char litera, const std::string& s);
    bool SzukajNormy(char litera, const std::string& s);
    bool SzukajSprzetu(char litera, const std::string& s);
    bool SzukajMaterialu(const std::string& s);
    static bool SymbolMaPlus(char litera);
    bool BezWlasnegoBliznika(char litera, const std::string& s);
    bool SzukajWykopu(const std::string& s);
    bool SzukajRusztowania(const std::string& s);
    // The row takes the catalogue's name and units; true.
    bool ZnalezionyWKatalogu(const std::string& nazwa, const std::string& jmNormy, const std::string& jm);
    // The row asks for the user's own name; true.
    bool NieZnalezionyWKatalogu(const std::string& jm);
    // The name field shows what is wrong with the catalogue's entry; false.
    bool BlednyWpisKatalogu(const std::string& tekst);
    void UstawJednostke(const std::string& jm);
    void UstawCene(Extended p);
    void ZerujWiersz(const std::string& symbol, const std::string& nazwa, const std::string& jm);
    void Blad(const std::string& komunikat);
    // KosztEdytor_Zapis.cpp
    void Zatwierdz();
    void Wycofaj();
    void ZapiszNaglowek();
    void ZapiszGrupe();
    void ZapiszPozycje();
    void IloscPozycji(TPozycja& p);
    void TrescJednegoSrodka(TPozycja& p, char litera);
    TPozycje& ListaDlaNowej() const;
    std::string Etykieta() const;
    std::vector<int> Sciezka(TWermatObj* o) const;
    TWermatObj* ZnajdzSciezke(const std::vector<int>& s) const;
    void Wyczysc();

    std::string& W(int n) { return fPola.at(n); }
    int Dokl(int n) const;
    bool Przedmiar() const;
    bool CenaWpisanaPrzezUzytkownika() const;

    IWidokEdytora& fWidok;
    IKatalogEdytora& fKatalog;
    TWermatMgr* fMgr = nullptr;
    TWermat2* fKosztorys = nullptr;
    std::array<std::string, 10> fPola;
    TRodzajWiersza fRodzaj = rwNull;
    int fPole = 0;
    TWermatObj* fObiekt = nullptr;
    int fTryb = 0;
    bool fAktywny = false;
    bool fZKontrolka = false;
    std::string fKomunikat;  // the refusal's message of the field being closed
    std::unique_ptr<TDaneNorB> fDaneNorB;
    std::vector<int> fSciezka;  // recorded for a rollback
    int fWiersz = -1;
    bool fPoWykopie = false;
    bool fWszystkieJednostki = false;  // the group's unit list switched from its reference units
    // The owner of the editor's scaffolding lists: a position of the edited group that is not
    // in the estimate. A list's calculation writes the scaffolding's quantity into its owner,
    // and until the commit that must be neither the position the add follows nor the
    // position corrected. Declared before the lists, so that it outlives them.
    std::unique_ptr<TPozycja> fZastepca;
    std::unique_ptr<TRusztLista> fRuszt;
    std::unique_ptr<TRusztLista> fRusztWylicz;  // the calculation's copy of fRuszt
    std::unique_ptr<TWspRMS> fWspRMS;
};

// Letter of the symbol's kind: "W" excavation ("A300..."), "A" composite, else " ".
char LiteraZSymbolu(const std::string& symbol);
// Parts of a group symbol before and after its last ".".
std::string SymbolNadrzedny(const std::string& symbol);
std::string SymbolWlasny(const std::string& symbol);
// The CPV code in a group name ("45000000-7"), empty when it holds none.
std::string KodCPV(const std::string& tekst);
// The text is one of the names a symbol not found in the catalogue leaves in its row.
bool JestNazwaBraku(const std::string& tekst);
// The name a material or equipment symbol not found in the catalogue leaves: an own symbol
// (no catalogue index) asks for the own name, any other says the catalogue lacks it.
std::string NazwaBrakuSrodka(int typ, const std::string& symbol);

}  // namespace lurax
