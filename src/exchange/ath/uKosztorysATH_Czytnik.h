// The reader's inside: one collected section with its key look-up and the value rules, and
// the handlers of the sections (uKosztorysATH_Sekcje.cpp). Internal to the ATH unit.
// Main thread only.
#pragma once

#include "exchange/ath/uKosztorysATH.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

// One section as the reader collected it: its name and number, its non-empty lines, and
// the file line at which it was processed (for the line numbers of messages).
struct TPlikATH::TSekcja {
    std::string Nazwa;
    std::int32_t Numer = 0;
    std::vector<std::string_view> Linie;
    // The length of each line's key, the part before its first "=" (npos when it has none):
    // found once per line rather than once per key asked.
    std::vector<std::size_t> DlugosciKluczy;
    int WierszKonca = 0;

    void Dodaj(std::string_view linia) {
        Linie.push_back(linia);
        DlugosciKluczy.push_back(linia.find('='));
    }
    void Oproznij() {
        Linie.clear();
        DlugosciKluczy.clear();
    }

    // The 0-based position of the first line whose part before its first "=" equals the
    // key (letters in any case); -1 when none.
    int Znajdz(std::string_view klucz) const;
    bool Jest(std::string_view klucz) const { return Znajdz(klucz) >= 0; }
    // The text after "key=", empty when the key is missing.
    std::string_view Wartosc(std::string_view klucz) const;
    // The file line of the section's line i.
    int Wiersz(int i) const { return WierszKonca - static_cast<int>(Linie.size()) + i; }
};

class TPlikATH::TCzytnik {
public:
    TCzytnik(TPlikATH& plik, const TSekcja& s) : f(plik), s(s) {}

    // Value rules; numbers and integers raise the conversion error naming line and key.
    std::string Tekst(std::string_view klucz, int i = 1) const { return PoleATH(s.Wartosc(klucz), i); }
    bool Flaga(std::string_view klucz, int i = 1) const { return Tekst(klucz, i) == "1"; }
    std::int32_t Calkowita(std::string_view klucz, int i = 1) const;
    Extended Liczba(std::string_view klucz, int i = 1) const;
    // A number of a key that may have its exact figures in the key and "x" beside it.
    Extended LiczbaDokladna(std::string_view klucz, int i = 1) const;

    void Naglowek();
    void StronaTytulowa();
    void Narzuty(bool strix);
    void ZasobRMS();
    void Element();
    void Pozycja(std::uint8_t rodzaj);
    void Mnozniki();
    void Przedmiar();
    void Naklad();
    void Uwagi();

private:
    TAthPoz* NowaPozycja(std::uint8_t rodzaj);
    void Komunikat(std::string tekst) { f.Komunikaty.push_back(std::move(tekst)); }
    std::uint8_t BazaNorma(int rodzaj) const;
    std::uint8_t BazaStrix(int rodzaj, char litera);
    void DodajSkladnik(std::uint8_t rodzaj, std::string tekst, std::string komentarz);

    TPlikATH& f;
    const TSekcja& s;
};

// The pattern with each "%s" or "%d" replaced by the next value.
std::string FormatujATH(std::string_view wzor, std::initializer_list<std::string_view> wartosci);
// The conversion error of a malformed number: "Nieprawidłowa liczba w wierszu %d: %s=%s".
[[noreturn]] void BladLiczbyATH(int wiersz, std::string_view klucz, std::string_view wartosc);

}  // namespace lurax
