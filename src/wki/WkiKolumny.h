// The column kinds of an investment cost table. A kind decides what a cell shows, how the row
// editor enters and checks it, what a new or copied row puts in it, how it is filled from a
// neighbouring window's object and, for the numeric kinds, how a computed cell is worked out:
// a value as quantity times price, a price as value divided by quantity, or a sum of the
// sub-rows. A column works on the row it was bound to last (`TWkiWiersz::Komorka`); an
// operation that binds other rows rebinds itself before it goes on.
//
// Keys of the file ("typ"): "tekst", "nazwa", "liczba", "lp", "jm", "cpv", "ilosc", "cena",
// "wart"; the design-cost table adds its own (WkiTabele.h). Painting is the window's.
//
// Main thread only.
#pragma once

#include "core/Types.h"
#include "wki/WkiTabela.h"

#include <functional>
#include <memory>
#include <string>

namespace lurax {

class IWkiEdytor;
class TWkiZrodlo;

class TWkiKolumna {
public:
    TWkiKolumna();
    virtual ~TWkiKolumna();
    TWkiKolumna(const TWkiKolumna&) = delete;
    TWkiKolumna& operator=(const TWkiKolumna&) = delete;

    TWkiTabela* Tabela = nullptr;
    int Indeks = 0;
    std::string Naglowek;
    int Szerokosc = 0;
    bool DoPrawej = false;
    bool Drukowana = true;
    std::uint32_t KolorJednorazowy = 0;

    // The key written as "typ"; empty for the plain column.
    virtual std::string Klucz() const { return fKlucz; }
    void UstawKlucz(std::string klucz) { fKlucz = std::move(klucz); }

    virtual void WczytajXml(const pugi::xml_node& element);
    virtual void ZapiszXml(pugi::xml_node& element) const;
    virtual int SzerokoscDomyslna() const { return 100; }
    virtual int SzerokoscWydruku();
    // The widest text the column's field must show whole, whatever width the table stores;
    // empty when the stored width decides alone.
    virtual std::string NajszerszyTekst() const { return {}; }
    virtual std::string getWartosc();
    virtual std::string WartoscDomyslna() { return {}; }
    virtual std::string WartoscKopii() { return getWartosc(); }
    virtual std::string TekstWidoku() { return getWartosc(); }
    virtual std::string TekstPola() { return getWartosc(); }
    virtual std::string TekstWydruku() { return TekstWidoku(); }
    virtual bool Edytowalna() { return Widoczna(); }
    virtual std::string OpisPola() { return "T 1 -1"; }
    virtual void PoWczytaniu() {}
    virtual void PoZmianie() {}
    virtual void Wypelnij(const TWkiZrodlo& /*zrodlo*/) {}
    virtual void PoUtworzeniuPola(IWkiEdytor& /*edytor*/) {}
    virtual void PoZmianiePola(IWkiEdytor& /*edytor*/) {}
    // A consumed key is set to 0.
    virtual void KlawiszPola(IWkiEdytor& edytor, int& klawisz, unsigned shift);
    virtual void ZnakPola(IWkiEdytor& /*edytor*/, char& /*znak*/) {}
    // May rewrite `tekst`; `akceptuj` false keeps the editor in the field.
    virtual void Sprawdz(IWkiEdytor& /*edytor*/, std::string& /*tekst*/, bool& /*akceptuj*/) {}
    virtual std::string Podpowiedz() { return {}; }
    virtual std::string PodpowiedzF4() { return {}; }

    // Writes the bound cell through the bound row (into the edit buffer while it is edited).
    void UstawTekst(const std::string& s);
    void Zdarzenie(int kod, const std::string& tekst);
    bool Widoczna() const { return Szerokosc >= 0; }
    bool DoWydruku() const { return Drukowana && Widoczna() && !(Szerokosc >= 1 && Szerokosc <= 4); }

    TWkiWiersz* Wiersz() const { return fWiersz; }
    const std::string& Tekst() const { return fTekst; }
    // Binds the column to a row (nullptr: the sum row) with the cell's text.
    void Wiaz(TWkiWiersz* wiersz, const std::string& tekst) {
        fWiersz = wiersz;
        fTekst = tekst;
    }

protected:
    // Column j bound to the bound row; the silent abort when the table has no such column.
    TWkiKolumna& Kom(int j);
    // Binds this column to `w` again (after an operation that bound it elsewhere).
    void Wroc(TWkiWiersz* w);
    // Stores a worked-out cell quietly: working out changes nothing the rules must hear of.
    void ZapiszWyliczona(const std::string& s);
    std::string fKlucz;

private:
    TWkiWiersz* fWiersz = nullptr;
    std::string fTekst;
};

class TWkiKolTekst : public TWkiKolumna {
public:
    TWkiKolTekst() { fKlucz = "tekst"; }
};

class TWkiKolNazwa : public TWkiKolTekst {
public:
    TWkiKolNazwa() { fKlucz = "nazwa"; }
    bool WyborF4 = false;
    int SzerokoscDomyslna() const override { return 0; }
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;
    std::string PodpowiedzF4() override;
};

class TWkiKolLiczba : public TWkiKolumna {
public:
    TWkiKolLiczba();
    bool Ujemne = false;
    bool Tysiace = false;
    int Cyfry1 = 0;
    int Cyfry2 = 0;
    bool SumaPodwierszy = false;
    bool WRazem = false;
    double Skala = 1.0;

    void WczytajXml(const pugi::xml_node& element) override;
    void ZapiszXml(pugi::xml_node& element) const override;
    int SzerokoscDomyslna() const override;
    std::string getWartosc() override;
    std::string WartoscKopii() override;
    std::string TekstWidoku() override;
    std::string TekstPola() override;
    bool Edytowalna() override;
    std::string OpisPola() override;
    void PoZmianie() override;
    void Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) override;

    virtual bool Procentowa() { return false; }
    Extended Liczba();
    void UstawFormat(bool ujemne, bool tysiace, int cyfry1, int cyfry2);
    bool JestWyliczona() { return !getWartosc().empty() && getWartosc()[0] == '?'; }
    // The number written as this column writes numbers.
    std::string Tekst(Extended x) const;
    using TWkiKolumna::Tekst;

protected:
    // The sum rule: "?" alone in a row with sub-rows becomes "?" and their sum.
    void SumujPodwiersze();
    // The numeric base after-change rule.
    void PoZmianieLiczby();
};

class TWkiKolLP : public TWkiKolTekst {
public:
    TWkiKolLP();
    int SzerokoscDomyslna() const override;
    int SzerokoscWydruku() override;
    std::string WartoscDomyslna() override { return "1"; }
    std::string WartoscKopii() override { return Nastepny(getWartosc()); }
    std::string TekstWydruku() override;
    std::string OpisPola() override;
    void PoZmianie() override;
    void Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) override;
    void PoUtworzeniuPola(IWkiEdytor& edytor) override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;

    // The successor of a position number ("09" -> "10", "1a" -> "1b").
    static std::string Nastepny(const std::string& lp);
};

class TWkiKolJM : public TWkiKolTekst {
public:
    TWkiKolJM();
    int SzerokoscDomyslna() const override { return 60; }
    std::string OpisPola() override;
    void PoWczytaniu() override;
    void PoZmianie() override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;

private:
    int fIlosc = -1;
};

// The CPV dictionary the CPV column checks codes in.
class IWkiSlownikCpv {
public:
    virtual ~IWkiSlownikCpv() = default;
    // The dictionary's code for a typed code, or false when it has none.
    virtual bool Znajdz(const std::string& kod, std::string& znaleziony) = 0;
};

class TWkiKolCPV : public TWkiKolTekst {
public:
    TWkiKolCPV();
    ~TWkiKolCPV() override;
    std::string OpisPola() override { return "M x 99999999-9"; }
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    void Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) override;
    std::string Podpowiedz() override;
    std::string PodpowiedzF4() override;

    // Makes the dictionary of every new CPV column; the default reads the CPV catalogue.
    static std::function<std::unique_ptr<IWkiSlownikCpv>()>& FabrykaSlownika();

private:
    std::unique_ptr<IWkiSlownikCpv> fSlownik;
};

class TWkiKolIlosc : public TWkiKolLiczba {
public:
    TWkiKolIlosc();
    bool Procentowa() override;
    void PoWczytaniu() override;
    void PoZmianie() override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;

private:
    int fJM = -1, fCena = -1, fWart = -1;
};

class TWkiKolCena : public TWkiKolLiczba {
public:
    TWkiKolCena();
    int SzerokoscDomyslna() const override { return TWkiKolLiczba::SzerokoscDomyslna() + 16; }
    std::string getWartosc() override;
    std::string TekstWidoku() override;
    bool Edytowalna() override;
    void PoWczytaniu() override;
    void PoZmianie() override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;
    std::string PodpowiedzF4() override;

private:
    int fIlosc = -1, fWart = -1;
};

class TWkiKolWart : public TWkiKolLiczba {
public:
    TWkiKolWart();
    std::string getWartosc() override;
    bool Edytowalna() override;
    void PoWczytaniu() override;
    void PoZmianie() override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;

private:
    int fIlosc = -1, fCena = -1;
};

// A new column of a base kind by its key (nullptr for a key no base kind has).
std::unique_ptr<TWkiKolumna> UtworzKolumneWki(const std::string& typ);

// The numeric value of a cell text: a leading "?" dropped, empty = 0, "," as the decimal point.
Extended LiczbaWki(const std::string& tekst);

}  // namespace lurax
