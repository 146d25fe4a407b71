// The three kinds of investment cost table users create: the planned investment value table
// (`TWkiTabInw`, ".WKI"), the planning of design-work costs (`TWkiTabPkpp`, ".KPP") with its
// four column kinds, and the planning of construction-work costs (`TWkiTabPkrb`, ".KRB").
// Each lays out its initial columns (and the value table its initial rows) when cleared with
// the layout flag. Also the folder the tables live in. Main thread only.
#pragma once

#include "wki/WkiKolumny.h"
#include "wki/WkiTabela.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class TWkiTabInw : public TWkiTabela {
public:
    // The maker's model layout of rows (true) or the regulation's (false).
    bool WgWzorca = false;
    std::string Rozszerzenie() const override { return "WKI"; }
    void Wyczysc(bool uklad) override;
};

class TWkiTabPkpp : public TWkiTabela {
public:
    std::string Rozszerzenie() const override { return "KPP"; }
    void Wyczysc(bool uklad) override;
    std::unique_ptr<TWkiKolumna> KlasaKolumny(const std::string& typ) override;
};

class TWkiTabPkrb : public TWkiTabela {
public:
    std::string Rozszerzenie() const override { return "KRB"; }
    void Wyczysc(bool uklad) override;
};

// The indexes of the four design-cost columns, found after the columns are read.
struct TPkppIndeksy {
    int Wrb = -1, Kod = -1, Wsk = -1, Wpp = -1;
    void Znajdz(const TWkiTabela& t);
};

class TWkiKolPkppWrb : public TWkiKolLiczba {
public:
    TWkiKolPkppWrb();
    bool Edytowalna() override { return Widoczna(); }
    void PoWczytaniu() override { fI.Znajdz(*Tabela); }
    void PoZmianie() override;
    void Wypelnij(const TWkiZrodlo& zrodlo) override;
    std::string Podpowiedz() override;
    // The row's value of works in whole thousands (the fraction dropped first).
    std::int64_t WartoscTys();

private:
    TPkppIndeksy fI;
};

class TWkiKolPkppKod : public TWkiKolTekst {
public:
    TWkiKolPkppKod();
    bool Wpisany = false;  // the field's text was typed
    int SzerokoscDomyslna() const override { return 50; }
    // Its masks take a digit, a capital or a small letter at each place: "9.99.9", "9.>l.9<l".
    std::string NajszerszyTekst() const override { return "8.WW.8"; }
    std::string WartoscKopii() override { return {}; }
    bool Edytowalna() override;
    std::string OpisPola() override { return "M x "; }
    void PoWczytaniu() override { fI.Znajdz(*Tabela); }
    void PoZmianie() override { Wpisany = false; }
    void PoUtworzeniuPola(IWkiEdytor& edytor) override;
    void PoZmianiePola(IWkiEdytor& edytor) override;
    void ZnakPola(IWkiEdytor& edytor, char& znak) override;
    void Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) override;
    std::string Podpowiedz() override;
    void UstawMaske(IWkiEdytor& pole);

private:
    TPkppIndeksy fI;
    bool fMaska = false;  // the mask is being set: the field's change is ours
};

class TWkiKolPkppWsk : public TWkiKolLiczba {
public:
    TWkiKolPkppWsk();
    bool Procentowa() override { return true; }
    int SzerokoscWydruku() override { return TWkiKolLiczba::SzerokoscWydruku() + 3; }
    std::string WartoscKopii() override { return {}; }
    bool Edytowalna() override;
    void PoWczytaniu() override { fI.Znajdz(*Tabela); }
    void PoZmianie() override;
    std::string Podpowiedz() override;

private:
    TPkppIndeksy fI;
};

class TWkiKolPkppWpp : public TWkiKolLiczba {
public:
    TWkiKolPkppWpp();
    std::string getWartosc() override;
    bool Edytowalna() override;
    void PoWczytaniu() override { fI.Znajdz(*Tabela); }

private:
    TPkppIndeksy fI;
};

// The long title of a table kind, as printouts head it.
std::string TytulTabeliWki(const TWkiTabela& tabela);

// The lasting folder of an account's tables: $XDG_DATA_HOME/lurax/<account>/WKI/ (made with
// mode 0700 when missing), with a closing '/'. An account name that could leave the folder
// raises EWkiError.
std::string KatalogWKIKonta(const std::string& konto);
// The folder the table windows list and create their files in (with a closing '/'); set
// after login to the account's folder. Empty: no folder, no tables.
inline std::string KatalogWKI;

}  // namespace lurax
