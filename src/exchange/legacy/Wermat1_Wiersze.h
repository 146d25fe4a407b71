// Inside the first-generation import: the rows of an open table read one at a time, and
// the reader that turns them into the estimate. Main thread only.
#pragma once

#include "exchange/legacy/Wermat1.h"

#include <functional>

namespace lurax {

class TGrupa;
class TPoziomyCen;
class TStaryWermatDBF;

// The rows of an open table in their order; the current row is read once.
class TZrodloWermat1 {
public:
    explicit TZrodloWermat1(TStaryWermatDBF& tabela);
    bool Koniec() const { return koniec_; }
    const TWierszWermat1& Wiersz() const { return wiersz_; }
    void Dalej();

private:
    void Wczytaj();
    TStaryWermatDBF& t_;
    TWierszWermat1 wiersz_;
    bool koniec_ = false;
};

class TCzytnikWermat1 {
public:
    TCzytnikWermat1(TZrodloWermat1& zrodlo, TWermat2& kosztorys) : z(zrodlo), k(kosztorys) {}
    void Czytaj();

private:
    void SprawdzPierwszy();
    void Flagi(const TWierszWermat1& w);
    void Tytul();
    void Kz(TPoziomyCen& p, const TWierszWermat1& w);
    void Ko(TPoziomyCen& p, const TWierszWermat1& w, int dozwolone);
    void Zysk(TPoziomyCen& p, const TWierszWermat1& w, int dozwolone);
    void Doplata(TPoziomyCen& p, const TWierszWermat1& w);
    void Blok(TPoziomyCen& p, const TWierszWermat1& w);
    void Symbole(TPoziomyCen& p, const TWierszWermat1& w, bool t);

    void Tresc();
    void Wiersz(const TWierszWermat1& w);
    void Pozycja(const TWierszWermat1& w);
    void Symbol(const TWierszWermat1& w);
    void Czesciowe(const TWierszWermat1& w);
    void Pomiar(const TWierszWermat1& w);
    TPozycja& Biezaca(const TWierszWermat1& w);
    void Ceny();

    TZrodloWermat1& z;
    TWermat2& k;
    TGrupa* grupa_ = nullptr;
    TPozycja* pozycja_ = nullptr;
};

}  // namespace lurax
