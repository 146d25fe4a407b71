// The block operations on marked estimates, without their window: the list of marked
// estimates, packing one estimate as a zipped estimate file, moving packed files to a chosen
// folder (free space, overwrite, rename, skip), mailing them, and the runs of the modes: 10
// copy-out or e-mail, 20/21 copy or move into the archive, 30 delete from the online store,
// 40 ATH export, 50 spreadsheet export. Each run works in a private temporary folder of its
// own, so two runs on one symbol never meet.
// Questions go through the prompter (core/Prompter.h); progress, the rename box, the free
// space and the folder shown afterwards through the hooks below.
// Main thread only.
#pragma once

#include "core/Types.h"
#include "estimate/KosTreeDane.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;

// Modes of the confirmation window.
enum : int {
    kWykWykopiowanie = 10,
    kWykArchiwumKopia = 20,
    kWykArchiwumPrzenies = 21,
    kWykUsuwanie = 30,
    kWykEksportATH = 40,
    kWykEksportExcel = 50,
};

// What the operations read of the program around them; the shell fills the settings, the
// window the rest. Empty entries take the plain default named.
struct TUslugiBlokowe {
    // Settings of section "UstawieniaOgolne" ("C:\", empty, empty) and "UstawieniaKosztorys".
    std::function<std::string()> KatWykopKoszt, KatExportATH, KatExportXLS;
    std::function<void(const std::string&)> UstawKatWykopKoszt, UstawKatExportATH, UstawKatExportXLS;
    std::function<bool()> KosztSzukPelne;
    std::function<void(bool)> UstawKosztSzukPelne;
    // The lasting folder of archived estimates (XDG data folder).
    std::function<std::string()> KatalogArchiwum;
    // Free space of the folder's drive in MB (negative: unknown); removable drive.
    std::function<Extended(const std::string&)> WolneMB;
    std::function<bool(const std::string&)> Wymienny;
    // The file-name box (caption "Zmiana nazwy pliku"); false when cancelled.
    std::function<bool(std::string&)> ZmienNazwePliku;
    // The exports of the exchange formats; none: the mode is not offered.
    std::function<void(TWermat2&, const std::string& plik)> ZapiszATH;
    std::function<void(TWermat2&, const std::string& plik)> ZapiszXlsx;
};
TUslugiBlokowe& UslugiBlokowe();
// "$XDG_DATA_HOME/lurax/ARCHIWUM/KAL1/": the archive outlives the copy's temporary folder.
std::string KatalogArchiwumKosztorysow();

// The e-mail bodies of the modes (CR LF line ends).
std::string TrescEMailLuz();
std::string TrescEMailATH();
std::string TrescEMailXlsx();

// Progress of a run: the wait window's text, its bar (line number of count), its end.
struct TPostepBloku {
    std::function<void(const std::string&)> Otworz;
    std::function<void(int pozycja, int razem)> Pozycja;
    std::function<void()> Zamknij;
};

class TWykopUsun {
public:
    TWykopUsun();
    ~TWykopUsun();
    TWykopUsun(const TWykopUsun&) = delete;
    TWykopUsun& operator=(const TWykopUsun&) = delete;

    int Tryb = kWykWykopiowanie;
    int Pominiete = 0;               // skipped files of the last copying step
    std::vector<std::string> Linie;  // "SSS-OO-RRR   name"
    bool Przedmiar = false;          // cbPrzedmiar
    bool EMail = false;              // rbEMail (else rbKat)
    std::string Katalog;             // edKat as typed, a UTF-8 path
    TPostepBloku Postep;
    // A box placed by the window; default: the prompter's.
    std::function<int(const std::string& caption, const std::string& text, int kind, int buttons)> Pytaj;
    // The application's exception handler for one estimate's failure; default ObslugaWyjatkow.
    std::function<void(std::exception_ptr)> Wyjatek;

    // Takes the marked estimates of the tree (the selected branch when nothing is marked);
    // false after "Nie zaznaczono żadnego kosztorysu !".
    bool WczytajListe(TKosTreeDane& tree);
    // The estimate symbol of a list line: its first 10 characters without the separators.
    std::string SymbolPozycji(int index) const;
    int Ilosc() const { return static_cast<int>(Linie.size()); }

    // The folder the run packs into (made on first use, removed with the object unless mail
    // still needs its files).
    const std::string& KatalogRoboczy();
    void SpakujKosztorys(const std::string& symbol, std::vector<std::string>& lista);
    bool PrzeniesPlik(const std::string& zrodlo, const std::string& cel, std::vector<std::string>& lista,
                      const std::string& rozszerzenie);
    void WyslijPliki(const std::string& zrodlo, const std::string& rozszerzenie, const std::string& tresc,
                     const std::string& temat, const std::vector<std::string>& lista);

    // The run of the mode (modes 10, 40 and 50 after their destination step). The folder the
    // files went to, for the summary; empty when nothing went to a folder.
    void Wykonaj();
    void WykonajWykopiowanie();
    void WykonajArchiwizacje(bool przenies);
    void WykonajUsuwanie();
    void WykonajEksportATH();
    void WykonajEksportExcel();
    // The summary of modes 10, 40 and 50 with a folder: asked when some file went there;
    // true when the user wants to see the folder.
    bool Podsumowanie() const;

private:
    int Zapytaj(const std::string& caption, const std::string& text, int kind, int buttons) const;
    void Zglos(std::exception_ptr e) const;
    void PostepPozycja(int i) const;
    void PostepOtworz(const std::string& tekst) const;
    std::string Cel(bool pamietaj, const std::function<void(const std::string&)>& zapisz);
    void Przenies(std::vector<std::string> lista, const std::string& cel, const std::string& rozszerzenie,
                  const std::string& tekst);
    void Eksport(bool ath);

    std::vector<std::string> symbole_;
    std::string roboczy_;
    bool zachowajRoboczy_ = false;
};

}  // namespace lurax
