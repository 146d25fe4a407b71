// The estimate list window's logic without its widgets: the five tasks it serves, what the
// window shows for each task and stage, the check of a source folder, the confirmation list
// of chosen estimates with their target symbols, the copy-in and the conversion runs, and the
// printout of the dictionary's names.
//
// The copy-in never deletes before it has something to put in place: each source estimate is
// read whole (a zipped one in memory) before the store's estimate of the target symbol is
// replaced by one save that keeps the store's backup of it.
// Questions go through the prompter (core/Prompter.h); progress and the failure of one row
// through the hooks below.
// Main thread only.
#pragma once

#include "estimate/KosTreeDane.h"
#include "print/Wydruki.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class ISlownikNazw;

// The tasks, chosen by the caller before the window is shown.
enum : int {
    kWykazNazwy = 1,
    kWykazWybor = 2,
    kWykazKonwersjaDOS = 3,
    kWykazKonwersja2000 = 4,
    kWykazDokopiowanie = 5
};

// What the window reads of the program around it; the shell fills it. Empty entries take the
// plain default named.
struct TUslugiWykazu {
    // Settings "KatDokopKoszt", "KatalogKALold" and "KatalogLurDOS" (the folders proposed)
    // and their stores.
    std::function<std::string()> KatDokopKoszt, KatalogKALold, KatalogLurDOS;
    std::function<void(const std::string&)> UstawKatDokopKoszt, UstawKatalogKALold, UstawKatalogLurDOS;
    // Setting "KonwerterDOS": the DOS edition's converter program; empty when none is set.
    std::function<std::string()> KonwerterDOS;
    // The name of the user logged in to the online service; empty when nobody is.
    std::function<std::string()> Uzytkownik;
};
TUslugiWykazu& UslugiWykazu();

// ---------------------------------------------------------------- the window's look

// Which control holds the focus, as far as the look depends on it.
enum class TFokusWykazu { Drzewo, Katalog, RadioNET, Inny };

struct TStanWykazu {
    int Tryb = kWykazWybor;
    bool Potwierdzenie = false;  // the confirmation grid is shown instead of the tree
    bool EdytorSiatki = false;   // the grid's symbol editor is active
    bool EdycjaNazwy = false;    // mode 1: a name is being edited
    bool Zaznaczanie = false;
    bool DrzewoPuste = true;
    bool DokopPlik = true;         // mode 5: the folder source is chosen
    bool GridInfo = false;         // some target already exists
    bool EdytowanyObiekt = false;  // mode 1: the edited row is an object (else a building)
    TFokusWykazu Fokus = TFokusWykazu::Drzewo;
};

struct TWygladWykazu {
    bool pGoraNazwy = false, pGoraKat = false, pGoraDokop = false, pInfo = false, pRozwin = false, pZazn = false;
    bool tree = false, edit = false, pGrid = false, pGoraGrid = false;
    std::string Info;                // the text of pInfo
    std::string Accept, AcceptHint;  // empty: no accept button
    std::string Cancel, CancelHint;
    std::string Srodek;           // the centre hint
    bool Blad = false;            // the centre hint is the empty-tree error
    bool NazwyPrzyciski = false;  // mode 1: bNazwyPopraw, bNazwyUsuw, bNazwyWydruk enabled
    bool RozwinWlaczony = false;
    bool KatalogWlaczony = true;  // mode 5: the folder label and edit
};

TWygladWykazu WygladWykazu(const TStanWykazu& s);
std::string TytulWykazu(int tryb);
// The help topic of a mode; empty for modes 1 and 2.
std::string TematPomocyWykazu(int tryb);

// ---------------------------------------------------------------- source folders

enum class TKatalogZrodlowy { Dobry, Wlasny, Brak, BrakDysku };
// A folder that exists is good unless it is the program's own estimates folder; a missing
// folder whose drive or mount point is missing too gets the drive answer.
TKatalogZrodlowy OcenKatalog(const std::string& folder);
// Shows the answer's box ("Błąd !") and gives true for a good folder.
bool SprawdzKatalog(const std::string& folder);
// The folder with one trailing separator, as the settings keep it.
std::string ZSeparatorem(const std::string& folder);

// ---------------------------------------------------------------- the confirmation list

struct TWierszWykazu {
    std::string Zrodlo;     // the source symbol (8 characters)
    std::string Cel;        // the target symbol in display form
    std::string Nazwa;      // CR and LF as blanks
    bool Istnieje = false;  // the store already holds the target
};

// The target symbol of a row without its dashes.
std::string SymbolCelu(const TWierszWykazu& w);
// The grid editor's field 1: "T M X " and the symbol mask of the settings' layout.
std::string OpisPolaSymbolu();
// Whether a typed target (trimmed, dashes removed) is a valid symbol.
bool SymbolCeluPoprawny(const std::string& tekst);

// Builds the rows of the marked estimates in tree order (the selected row and its branch
// are marked first when nothing is). Gives false after its message when there is nothing to
// confirm. `istnieje` asks the store about a target.
bool UtworzListe(TKosTreeDane& drzewo, const std::function<bool(const std::string&)>& istnieje,
                 std::vector<TWierszWykazu>& wiersze);

// ---------------------------------------------------------------- runs

// The progress of a run: its wait window's text and steps, the row being worked on.
struct TPostepWykazu {
    std::function<void(const std::string& tekst, int kroki)> Otworz;
    std::function<void(const std::string& symbol)> Pozycja;
    std::function<void()> Krok;
    std::function<void()> Zamknij;
};

class TPrzebiegWykazu {
public:
    virtual ~TPrzebiegWykazu() = default;
    std::vector<TWierszWykazu> Wiersze;
    TPostepWykazu Postep;
    // The application's exception handler for one row's failure; default ObslugaWyjatkow.
    std::function<void(std::exception_ptr)> Wyjatek;
    // Told after every row (the dictionary's `Aktualizuj`).
    std::function<void()> Aktualizuj;
    // The target-exists question with Tak, Nie, Anuluj and Wszystkie; default the prompter's.
    std::function<int(const std::string& caption, const std::string& text)> Pytaj;

    // Every row in turn; Anuluj ends the run with a silent abort.
    void Wykonaj();

protected:
    virtual std::string TekstCzekania() const = 0;
    virtual int KrokiWiersza() const = 0;
    virtual std::string Pytanie(const std::string& symbol) const = 0;
    virtual void Wiersz(const TWierszWykazu& w, const std::string& cel) = 0;

private:
    bool Zgoda(const TWierszWykazu& w, bool& wszystkie);
    void Zglos(std::exception_ptr e) const;
};

// Copying estimates into the store from a folder of estimate files or zipped estimates, or
// from the store itself under another symbol.
class TDokopiowanie : public TPrzebiegWykazu {
public:
    TKosTreeType Typ = TKosTreeType::kttLurax2001zip;
    std::string Katalog;             // the source folder (with or without a separator)
    std::vector<std::string> Lista;  // what was copied: files, archives or store symbols

    // After the run: the summary; for zipped sources the offer to delete the archives used.
    void Podsumowanie();
    // The source file of a row for the folder sources.
    std::string PlikZrodla(const std::string& symbol) const;

protected:
    std::string TekstCzekania() const override;
    int KrokiWiersza() const override { return 2; }
    std::string Pytanie(const std::string& symbol) const override;
    void Wiersz(const TWierszWykazu& w, const std::string& cel) override;
};

// Converting the older generation's tables (mode 4) into the store.
class TKonwersja2000 : public TPrzebiegWykazu {
public:
    std::string Katalog;  // setting "KatalogKALold"
    ISlownikNazw* Slownik = nullptr;
    int Przekonwertowane = 0;
    void Podsumowanie() const;

protected:
    std::string TekstCzekania() const override;
    int KrokiWiersza() const override { return 1; }
    std::string Pytanie(const std::string& symbol) const override;
    void Wiersz(const TWierszWykazu& w, const std::string& cel) override;
};

// Converting the DOS edition's estimates (mode 3): each is exported by the DOS edition's own
// converter program into the table "PRZED_DOS" of the temporary folder, then converted as
// the older generation's tables are. A converter that cannot be started is told once and ends
// the run (a silent abort after its box).
class TKonwersjaDOS : public TKonwersja2000 {
public:
    std::string Program;        // setting "KonwerterDOS"
    std::string KatalogDanych;  // setting "KatalogLurDOS", the converter's working folder

protected:
    std::string TekstCzekania() const override;
    int KrokiWiersza() const override { return 3; }
    void Wiersz(const TWierszWykazu& w, const std::string& cel) override;
};

// ---------------------------------------------------------------- names

// Mode 1: deletes the dictionary entries of the marked buildings (kind 1) and objects (kind
// 3) after the question; false when nothing was marked (after its message) or the user said
// no. `usun` deletes one entry.
bool UsunZaznaczoneNazwy(TKosTreeDane& drzewo, const std::function<void(int rodzaj, const std::string& symbol)>& usun);

// The printout of the names the tree shows.
class TWydrukSlownik : public TWydruk {
public:
    explicit TWydrukSlownik(TKosTreeDane& drzewo) : drzewo_(drzewo) {}
    void UstawStyle() override;
    void Przygotuj() override;

private:
    TKosTreeDane& drzewo_;
};

}  // namespace lurax
