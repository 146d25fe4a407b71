// The investment cost table document: a header (investment name, two location lines, the
// building symbol, a CPV code with its name), an ordered list of typed columns and a tree of
// rows whose cells are texts. Column objects are shared by all rows: a row binds a column to
// itself (`TWkiWiersz::Komorka`) before the column reads or writes a cell, so every column
// operation works on the row it was bound to last.
//
// Cells: text columns hold plain text; numeric columns hold a number with "," and no
// thousands separator, an empty text, or a computed cell: "?" alone (to be worked out) or "?"
// followed by the worked-out number. Cell texts are in the internal letter code of grid texts,
// header texts in cp1250.
//
// The table's file is XML (WkiXml.h); while the table is open an advisory lock on a lock file
// beside it keeps other openers out, and every save goes through a temporary file that is
// flushed and renamed over the table.
//
// Main thread only.
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace lurax {

// Damaged table files, the working-out loop and other failures of the tables.
LURAX_EXCEPTION(EWkiError, Exception);

class TWkiTabela;
class TWkiKolumna;
class TWkiWiersz;
class IWkiEdytor;

// What a change notice names: the table, its column list, a row list or a row.
class TWkiObiekt {
public:
    virtual ~TWkiObiekt() = default;
};

class TWkiKolumny : public TWkiObiekt {
public:
    explicit TWkiKolumny(TWkiTabela& tabela);
    ~TWkiKolumny() override;

    int Count() const { return static_cast<int>(fKolumny.size()); }
    TWkiKolumna& Kolumna(int i) const;
    TWkiKolumna& Dodaj(std::unique_ptr<TWkiKolumna> k);
    // Inserts the column at i, giving every row of the tree an empty cell there.
    TWkiKolumna& Wstaw(int i, std::unique_ptr<TWkiKolumna> k);
    // Index of the first column of kind K (or derived from it), -1 when none.
    template <class K>
    int Szukaj() const {
        for (int i = 0; i < Count(); ++i)
            if (dynamic_cast<const K*>(fKolumny[static_cast<std::size_t>(i)].get())) return i;
        return -1;
    }
    void Wyczysc();
    // Lets every column find its partners, then tells the window the layout changed (event 1).
    void PoWczytaniu();
    TWkiTabela& Tabela() const { return fTabela; }

private:
    TWkiTabela& fTabela;
    std::vector<std::unique_ptr<TWkiKolumna>> fKolumny;
};

class TWkiWiersze : public TWkiObiekt {
public:
    TWkiWiersze(TWkiTabela& tabela, TWkiWiersz* rodzic);
    ~TWkiWiersze() override;

    int Count() const { return static_cast<int>(fWiersze.size()); }
    TWkiWiersz& Wiersz(int i) const;
    TWkiWiersz* Rodzic() const { return fRodzic; }
    TWkiTabela& Tabela() const { return fTabela; }

    TWkiWiersz& Dodaj();
    TWkiWiersz& Wstaw(int i);
    TWkiWiersz& DodajKopie(TWkiWiersz& wzor);
    TWkiWiersz& DodajWartosci(const std::vector<std::string>& teksty);
    void Usun(TWkiWiersz& w);
    void Wyczysc();
    // Index of the row (this list only) whose LP text is `tekst`; -1 when none or no LP column.
    int ZnajdzLp(const std::string& tekst) const;
    // Rows (of this list and below) with a quantity and a typed price but no value, as copies
    // were once stored, get their value worked out, and their parents' sums with it.
    void WyliczPominieteWartosci();
    // Sum of column i over the rows not under edit, in units of 1/10000.
    std::int64_t Suma(int i) const;
    void Przelicz();
    void Zablokuj() { fZablokowana = true; }
    void Odblokuj(bool sortuj, bool przelicz);
    void Zmiana(bool sortuj, bool przelicz);
    bool Zablokowana() const { return fZablokowana; }
    int Indeks(const TWkiWiersz& w) const;

private:
    friend class TWkiWiersz;
    friend class TWkiKolumny;
    void Sortuj();
    void WstawKomorke(int i);
    void ZostawWiersz(TWkiWiersz& w);

    TWkiTabela& fTabela;
    TWkiWiersz* fRodzic;
    std::vector<std::unique_ptr<TWkiWiersz>> fWiersze;
    bool fZablokowana = false;
};

class TWkiWiersz : public TWkiObiekt {
public:
    TWkiWiersz(TWkiTabela& tabela, TWkiWiersze& lista);
    ~TWkiWiersz() override;

    TWkiTabela& Tabela() const { return fTabela; }
    TWkiWiersze& Lista() const { return *fLista; }
    TWkiWiersze& Podwiersze() const { return *fPodwiersze; }
    const std::vector<std::string>& Komorki() const { return fKomorki; }
    IWkiEdytor* Edytor() const { return fEdytor; }

    // Binds column i to this row and returns it.
    TWkiKolumna& Komorka(int i);
    const std::string& Tekst(int i) const;
    const std::string& TekstEdycji(int i) const;
    void UstawTekst(int i, const std::string& s);
    void UstawTekstEdycji(int i, const std::string& s);
    // A cell as read from a file: stored as it is, without the columns' rules.
    void UstawWczytany(int i, std::string s) { fKomorki.at(static_cast<std::size_t>(i)) = std::move(s); }

    bool Rozwiniety() const { return fRozwiniety; }
    void setRozwiniety(bool b);
    int Indeks() const { return fLista->Indeks(*this); }
    int Poziom() const;
    TWkiWiersz* Nadrzedny() const { return fLista->Rodzic(); }
    bool Widoczny() const;
    bool MaPodwiersze() const { return fPodwiersze->Count() > 0; }
    int PozycjaWidoku();
    bool Pusty();
    bool Znacznik(int n) const;
    void UstawZnacznik(int n, bool b);
    // Fills every column (but the LP one when `bezLp`) from a source object (WkiZrodlo.h).
    void Wypelnij(const class TWkiZrodlo& zrodlo, bool bezLp);
    void Wyczysc(bool zPodwierszami);
    void Przelicz();

    // The row editor's hooks (the grid's row editor drives them).
    void RozpocznijEdycje(IWkiEdytor& edytor);
    void ZakonczEdycje();
    void AnulujEdycje();
    // The editor left field i; `zatwierdzone` when left with Enter or by typing past the end
    // of the mask, `tekst` the field's text. False: the editor stays in the field.
    bool WyjscieZPola(int i, bool zatwierdzone, const std::string& tekst);
    // Hands every field's value and description to the editor again.
    void OdswiezPola();

private:
    friend class TWkiWiersze;
    friend class TWkiTabela;
    void WstawKomorke(int i);
    void OdswiezPole(int i);
    int PotomkowieWidoczni() const;

    TWkiTabela& fTabela;
    TWkiWiersze* fLista;
    bool fRozwiniety = false;
    std::unique_ptr<TWkiWiersze> fPodwiersze;
    std::vector<std::string> fKomorki;
    IWkiEdytor* fEdytor = nullptr;
    bool fZnaczniki[4] = {false, false, false, false};
};

class TWkiTabela : public TWkiObiekt {
public:
    using TOnKolumna = std::function<void(TWkiKolumna& kolumna, int kod, const std::string& tekst)>;
    using TOnZmiana = std::function<void(TWkiObiekt& obiekt)>;

    TWkiTabela();
    ~TWkiTabela() override;
    TWkiTabela(const TWkiTabela&) = delete;
    TWkiTabela& operator=(const TWkiTabela&) = delete;

    TWkiKolumny Kolumny;
    TWkiWiersze Wiersze;
    std::vector<std::string> BuforEdycji;
    TOnKolumna OnKolumna;
    TOnZmiana OnZmiana;

    bool Zmieniona() const { return fZmieniona; }
    bool Nowy() const { return fNowy; }
    bool Otwarta() const { return fBlokada >= 0; }
    const std::string& Plik() const { return fPlik; }
    const std::string& CPVsymbol() const { return fCPVsymbol; }
    const std::string& CPVnazwa() const { return fCPVnazwa; }
    const std::string& Nazwa() const { return fNazwa; }
    const std::string& Lokalizacja() const { return fLokalizacja; }
    const std::string& Lokalizacja2() const { return fLokalizacja2; }
    const std::string& Budowa() const { return fBudowa; }
    void setCPVsymbol(const std::string& s);
    void setCPVnazwa(const std::string& s);
    void setNazwa(const std::string& s);
    void setLokalizacja(const std::string& s);
    void setLokalizacja2(const std::string& s);
    void setBudowa(const std::string& s);
    // The file name without folder and extension.
    std::string Symbol() const;

    // The file's extension by table kind ("WKI", "KPP", "KRB").
    virtual std::string Rozszerzenie() const { return "WKI"; }
    // Clears everything; with `uklad` a table kind then lays out its initial columns and rows.
    virtual void Wyczysc(bool uklad);
    virtual void ZapiszXml(pugi::xml_node& element);
    virtual void WczytajXml(const pugi::xml_node& element);
    virtual void WczytajNaglowek(const pugi::xml_node& element);
    // A new column of the kind of a lower-case key; an unknown key gives a plain column.
    virtual std::unique_ptr<TWkiKolumna> KlasaKolumny(const std::string& typ);
    virtual void KopiujNaglowek(const TWkiTabela& tabela);

    void Otworz(bool nowy, const std::string& plik);
    void Zamknij(bool zapisz);
    void Zapisz();
    void Wczytaj();
    void CzytajNaglowekPliku(const std::string& plik);

    void Zmieniono(TWkiObiekt& obiekt);
    void ZdarzenieKolumny(TWkiKolumna& kolumna, int kod, const std::string& tekst);
    // The sum row's cell of column i, as a column object to ask for its texts.
    TWkiKolumna& KomorkaRazem(int i);
    void UstawZnacznik(int n, bool wartosc);
    bool JestZnacznik(int n) const;

    // The document as written to the file (pure ASCII XML).
    std::string TekstXml();
    // Reads a document (bytes as found in a file); a failure leaves the table cleared.
    void CzytajTekstXml(const std::string& dane);

private:
    void UstawPole(std::string& pole, const std::string& s);
    void Zwolnij();

    std::unique_ptr<TWkiKolumna> fKomorkaRazem;
    bool fZmieniona = false;
    bool fNowy = false;
    int fBlokada = -1;  // descriptor of the held lock file
    std::string fPlik;
    std::string fPlikBlokady;
    std::string fCPVsymbol, fCPVnazwa, fNazwa, fLokalizacja, fLokalizacja2, fBudowa;
};

// Limits of what a table file may hold.
inline constexpr std::size_t kWkiMaksRozmiar = 16u * 1024u * 1024u;
inline constexpr int kWkiMaksPoziomow = 32;
inline constexpr int kWkiMaksKolumn = 64;
inline constexpr int kWkiMaksWierszy = 100000;

}  // namespace lurax
