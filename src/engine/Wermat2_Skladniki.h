// What an item holds besides its resources and companions: its measurement lines
// (`TSkladniki` of `TSkladnik`), the scaffolding list of a scaffolding item (`TRusztLista`)
// and the excavation data of an excavation item (`TDaneNorB`). Here are their stored
// records and the state the item reads; evaluating the lines, the scaffolding links and the
// excavation volumes build on these classes. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class TPozycja;

// One measurement line: its stored fields.
class TSkladnik : public TWermatObj {
public:
    explicit TSkladnik(TPozycja& pozycja) : TWermatObj("*SKL*"), fPozycja(pozycja) {}
    const char* ClassName() const override { return "TSkladnik"; }

    TPozycja& Pozycja() const { return fPozycja; }
    std::int32_t Numer = 0;
    std::uint8_t Typ = 1;  // 0 dimensions, 1 formula
    std::string Nazwa;
    std::string Wzor;
    Extended Dlugosc = 1, Szerokosc = 0, Wysokosc = 0, Krotnosc = 1;

    void Kopiuj(const TSkladnik& z);
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    TPozycja& fPozycja;
};

class TSkladniki : public TWermatLista {
public:
    explicit TSkladniki(TPozycja& pozycja) : TWermatLista("#SKL#", true), fPozycja(pozycja) {}
    static std::unique_ptr<TSkladniki> CreateKopia(TPozycja& pozycja, const TSkladniki& zrodlo);
    const char* ClassName() const override { return "TSkladniki"; }

    TPozycja& Pozycja() const { return fPozycja; }
    TSkladnik* GetItem(int i) const { return static_cast<TSkladnik*>(TWermatLista::GetItem(i)); }
    // The lines' values and sum are current; the item's quantity agrees with the sum.
    bool fPoliczoneWart = true;
    bool fPoliczoneDoPoz = true;
    // Some line yields a quantity (not only empty lines and variable definitions).
    bool MaLinieIlosci() const;

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    TPozycja& fPozycja;
};

// The scaffolding list's own state; its links are kept by the scaffolding unit.
class TRusztLista : public TWermatLista {
public:
    explicit TRusztLista(TPozycja& pozycja) : TWermatLista(true), fPozycja(pozycja) {}
    const char* ClassName() const override { return "TRusztLista"; }

    TPozycja& Pozycja() const { return fPozycja; }
    bool Automatyczna = true;
    Extended CzasPracy = 0;
    Extended Ilosc = 0;
    TPozycja* PozycjaNor = nullptr;
    std::string SJMwlasna = "055";
    Extended IloscNorWlasna = 1;

private:
    TPozycja& fPozycja;
};

// Excavation data: the trench type and six dimensions as stored.
class TDaneNorB : public TWermatObj {
public:
    explicit TDaneNorB(TPozycja& pozycja) : fPozycja(pozycja) {}
    const char* ClassName() const override { return "TDaneNorB"; }

    TPozycja& Pozycja() const { return fPozycja; }
    Single Wymiary[6] = {};  // d, H, S, m, po, ob
    std::string Wzor;
    std::string Typ;

    void Kopiuj(const TDaneNorB& z);
    // Six singles; the formula from content version 5 on, the type from 6 on.
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    TPozycja& fPozycja;
};

}  // namespace lurax
