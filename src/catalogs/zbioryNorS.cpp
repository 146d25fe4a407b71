// Composite elements: declarations, the structure checks that recognise older files and the
// conversion of numeric positions; the scaffolding coefficients of the system data.
#include "catalogs/zbioryNorS.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lurax {

namespace {

using namespace typy_pol;

}  // namespace

std::string NumerLP(const std::string& stary) {
    const std::string t = Trim(stary);
    if (t.empty()) return {};
    char* end = nullptr;
    const long double v = std::strtold(t.c_str(), &end);
    // Anything but a number (a position already in the new form among them) is kept.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return stary;
    const long long n = std::llround(v);
    if (n == 0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "A%.3lld", n);
    return buf;
}

// ---------------------------------------------------------------- the composite base

void TZbiorNormScalDBF::Deklaruj() {
    Pola.Clear();
    Indeksy.clear();
    NowyZIndeksem = true;
    DatabaseName = KatalogNorm;
    DeklarujKlucz();
    for (const char* lp : {"LP1", "LP2", "LP3"}) Pola.Dodaj(TPoleDBF(lp, C, 4, 0));
    Indeksy.front() = "XNORS=" + WartoscIndeksu(Indeksy.front()) + "+LP1+LP2+LP3";
    SetIndexName("XNORS");
}

void TZbiorNormScalDBF::SprawdzStrukture() {
    try {
        TZbiorNormowyDBF::SprawdzStrukture();
    } catch (const EZbioryTypPola&) {
        // Older files kept the positions as numbers: with those, the file may still be ours.
        TPolaDBF liczbowe(Pola);
        for (int n : {LP1, LP2, LP3}) liczbowe[n - 1].Typ = TFieldType::ftInteger;
        bool nasz = false;
        try {
            SprawdzPola(liczbowe);
            nasz = true;
        } catch (const EZbioryKonwersja&) {
            nasz = true;
        } catch (const EZbiory&) {}
        if (!nasz) throw;
        throw EZbioryKonwersja(1, "Wymagana zmiana typu pól LP"_cp);
    }
}

void TZbiorNormScalDBF::SprawdzZBrakujacymi(std::initializer_list<int> pola, const std::string& opis) {
    auto wymagane = [&](bool w) {
        for (int n : pola) Pola[n - 1].Wymagane = w;
    };
    // A missing field shows as itself, or (with numeric positions as well) as the wrong type
    // of a position: the second check, with the fields optional, decides.
    auto bezPol = [&] {
        wymagane(false);
        TZbiorNormScalDBF::SprawdzStrukture();
        throw EZbioryKonwersja(0, opis);
    };
    wymagane(true);
    try {
        TZbiorNormScalDBF::SprawdzStrukture();
    } catch (const EZbioryBrakPola&) {
        bezPol();
    } catch (const EZbioryTypPola&) {
        bezPol();
    } catch (...) {
        wymagane(false);
        throw;
    }
    wymagane(false);
}

void TZbiorNormScalDBF::PrzedKonwersja(std::int32_t typKonw) {
    if (typKonw != 1) {
        TZbiorNormowyDBF::PrzedKonwersja(typKonw);
        return;
    }
    BezIndeksow();
    UsunIndeksy();
}

void TZbiorNormScalDBF::KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo) {
    if (typKonw != 1) {
        TZbiorNormowyDBF::KonwersjaStruktPrzenies(typKonw, zrodlo);
        return;
    }
    KopiujRekordy(zrodlo, TBatchMode::batAppend, nullptr);
    // No tag is current: the records keep their places while they are rewritten.
    for (First(); !Eof(); Next()) {
        Edit();
        for (int n : {LP1, LP2, LP3}) {
            const std::string stary = PoleStr(n), nowy = NumerLP(stary);
            // A number the field cannot hold would lose the position: the conversion stops
            // and the previous data stay beside the file.
            if (static_cast<int>(nowy.size()) > Pola[n - 1].Dlugosc) {
                Cancel();
                Blad<EZbioryStruktura>("Nieprawidłowy numer pozycji: "_cp + Pola[n - 1].Nazwa + " = " + stary);
            }
            UstawPoleStr(n, nowy);
        }
        Post();
    }
}

void TZbiorNormScalDBF::PoKonwersji(std::int32_t typKonw) {
    if (typKonw != 1) {
        TZbiorNormowyDBF::PoKonwersji(typKonw);
        return;
    }
    Zamknij();
    Pamiec.reset();
    Biezacy = nullptr;
    // The class's declarations again, for the file just converted (not another one that the
    // class's own folder might hold).
    const std::string folder = DatabaseName, nazwa = TableName;
    Deklaruj();
    DatabaseName = folder;
    TableName = nazwa;
    Aktywuj();
}

// ---------------------------------------------------------------- composite tables

void TNorSPozDBF::Deklaruj() {
    TZbiorNormScalDBF::Deklaruj();
    TableName = "NORS.DBF";
    Pola.Dodaj(TPoleDBF("TYP", C, 1, 0));
    Pola.Dodaj(TPoleDBF("MOD", C, 1, 0));
    Pola.Dodaj(TPoleDBF("SYMB", C, 13, 0));
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("ILOSC", N, 13, 5));
    Pola.Dodaj(TPoleDBF("WZOR", M, 0, 0, false));
    Pola.Dodaj(TPoleDBF("OPIS", M, 0, 0, false));
    Pola.Dodaj(TPoleDBF("WSPR", N, 6, 3));
    Pola.Dodaj(TPoleDBF("WSPM", N, 6, 3));
    Pola.Dodaj(TPoleDBF("WSPS", N, 6, 3));
}

void TNorSPozDBF::SprawdzStrukture() {
    SprawdzZBrakujacymi({WZOR, OPIS}, "Brak pola WZOR lub OPIS");
    // The quantities of older files were kept with fewer decimals.
    dbase::FieldDescriptor opis;
    OpisPolaFizycznego("ILOSC", opis);
    if (opis.decimals < 5) throw EZbioryKonwersja(0, "Za mała liczba miejsc po przecinku pola ILOSC"_cp);
}

void TNorSPozDBF::PodajNazweNormy(const std::string& klucz) {
    if (!NazNor2 || !NazNor2->ZnajdzKlucz(SymbNormyZKreskami(klucz))) {
        BrakNazwy();
        return;
    }
    NazwaZRekordu(*NazNor2, TNazNorm2DBF::NAZWA, TNazNorm2DBF::SJM, true);
}

void TNorSModDBF::Deklaruj() {
    TZbiorNormScalDBF::Deklaruj();
    TableName = "NORSM.DBF";
    Pola.Dodaj(TPoleDBF("WS", C, 1, 0));
    Pola.Dodaj(TPoleDBF("INDE", C, 8, 0));
    Pola.Dodaj(TPoleDBF("SJM", C, 3, 0));
    Pola.Dodaj(TPoleDBF("ILOSC", N, 10, 5));
    Pola.Dodaj(TPoleDBF("WYR", C, 1, 0));
    Indeksy.front() += "+WS+INDE";
}

void TNorSNazDBF::Deklaruj() {
    TZbiorNormScalDBF::Deklaruj();
    TableName = "NORSN.DBF";
    Pola.Dodaj(TPoleDBF("NAZWA", C, 59, 0));
}

void TNorSDaneBDBF::Deklaruj() {
    TZbiorNormScalDBF::Deklaruj();
    TableName = "NORSB.DBF";
    Pola.Dodaj(TPoleDBF("TYP", C, 6, 0, false));
    for (const char* p : {"D", "H", "S", "M", "PO", "OB"}) Pola.Dodaj(TPoleDBF(p, N, 4, 2));
}

void TNorSDaneBDBF::SprawdzStrukture() { SprawdzZBrakujacymi({TYP}, "Brak pola TYP"); }

// ---------------------------------------------------------------- scaffolding coefficients

TNorBSwDBF::TNorBSwDBF() {
    DatabaseName = KatalogSys;
    TableName = "B-SW.DBF";
    Pola.Dodaj(TPoleDBF("A", C, 1, 0));
    for (const char* p : {"D", "SP", "SS", "H"}) Pola.Dodaj(TPoleDBF(p, N, 4, 2));
    // A key joins texts only: the numeric D enters it as its text (width 4, 2 decimals),
    // which orders as the number for the non-negative values the table holds.
    Indeksy.push_back("XD=A+STR(D,4,2)");
    SetIndexName("XD");
}

}  // namespace lurax
