// Composite elements of a local norm catalogue: norm-keyed tables whose records are placed
// inside a norm by three position numbers LP1, LP2, LP3 (C 4 each, "A" and three digits),
// ordered by the tag XNORS (the norm key, then LP1, LP2, LP3). Files of older versions kept
// the positions as numbers; they are converted on opening (with the user's consent). Also the
// scaffolding coefficient table B-SW of the system data.
// Threads: main thread only, like every local table.
#pragma once

#include "catalogs/zbioryNor.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace lurax {

class TMaterDBF;
class TSprzetDBF;

// "A" + (at least) three digits of an older numeric position text; empty for an empty text
// or "0". A text that is no number stays as it is. A conversion refuses a result wider than
// the field.
std::string NumerLP(const std::string& stary);

class TZbiorNormScalDBF : public TZbiorNormowyDBF {
public:
    enum : int { LP1 = 8, LP2, LP3 };
    std::string NazwaKlasy() const override { return "TZbiorNormScalDBF"; }

    // A file whose positions are numbers needs conversion kind 1 ("Wymagana zmiana typu pól
    // LP"); other differences are the base's.
    void SprawdzStrukture() override;
    // Kind 1: the records are copied and their positions rewritten by NumerLP; the table then
    // takes its class's declarations again and makes its tags.
    void KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo) override;
    void PrzedKonwersja(std::int32_t typKonw) override;
    void PoKonwersji(std::int32_t typKonw) override;

protected:
    TZbiorNormScalDBF() = default;
    // Everything the constructor declares: folder, table name, fields and tags. Each class
    // extends it and its constructor calls it; a conversion calls it again.
    virtual void Deklaruj();
    // The memo or text fields that older files may lack: required for the first check and,
    // when that fails, optional for a second one that tells a conversion from a wrong file.
    void SprawdzZBrakujacymi(std::initializer_list<int> pola, const std::string& opis);
};

class TNorSNazDBF;

// NORS: the positions of composite elements: TYP C 1 (11), MOD C 1, SYMB C 13, SJM C 3,
// ILOSC N 13.5 (15), WZOR M (16), OPIS M (17), WSPR, WSPM, WSPS N 6.3.

class TNorSPozDBF : public TZbiorNormScalDBF {
public:
    enum : int { TYP = 11, MOD, SYMB, SJM, ILOSC, WZOR, OPIS, WSPR, WSPM, WSPS };
    TNorSPozDBF() { Deklaruj(); }
    std::string NazwaKlasy() const override { return "TNorSPozDBF"; }

    TNorSNazDBF* NorSNaz = nullptr;  // companions, not owned
    TNazNorm2DBF* NazNor2 = nullptr;
    TMaterDBF* Mater = nullptr;
    TSprzetDBF* Sprzet = nullptr;

    // A file without WZOR or OPIS, or with fewer than 5 decimals in ILOSC, needs conversion
    // (kind 0).
    void SprawdzStrukture() override;
    // The name and the unit code of the group as NazNor2 stores them (59 dots when absent).
    void PodajNazweNormy(const std::string& klucz) override;

protected:
    void Deklaruj() override;
};

// NORSM: WS C 1 (11), INDE C 8, SJM C 3, ILOSC N 10.5, WYR C 1; tag XNORS with WS and INDE.
class TNorSModDBF : public TZbiorNormScalDBF {
public:
    enum : int { WS = 11, INDE, SJM, ILOSC, WYR };
    TNorSModDBF() { Deklaruj(); }
    std::string NazwaKlasy() const override { return "TNorSModDBF"; }

protected:
    void Deklaruj() override;
};

// NORSN: NAZWA C 59 (11).
class TNorSNazDBF : public TZbiorNormScalDBF {
public:
    enum : int { NAZWA = 11 };
    TNorSNazDBF() { Deklaruj(); }
    std::string NazwaKlasy() const override { return "TNorSNazDBF"; }

protected:
    void Deklaruj() override;
};

// NORSB: TYP C 6 (11), D, H, S, M, PO, OB N 4.2.
class TNorSDaneBDBF : public TZbiorNormScalDBF {
public:
    enum : int { TYP = 11, D, H, S, M, PO, OB };
    TNorSDaneBDBF() { Deklaruj(); }
    std::string NazwaKlasy() const override { return "TNorSDaneBDBF"; }

    // A file without TYP needs conversion (kind 0).
    void SprawdzStrukture() override;

protected:
    void Deklaruj() override;
};

// B-SW (system data, not norm-keyed): A C 1, D, SP, SS, H N 4.2; tag XD by A and D.
class TNorBSwDBF : public TZbiorDBF {
public:
    TNorBSwDBF();
    std::string NazwaKlasy() const override { return "TNorBSwDBF"; }
};

}  // namespace lurax
