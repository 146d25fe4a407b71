// The print templates an estimate carries (`TWermatSzablony`) and stores in its container
// (block 200). The engine only keeps, copies and stores them: a template's body is a block
// stream in the printouts' own format, and the printouts (a separate subsystem) interpret it
// and add what they need through the fields below. Main thread only.
#pragma once

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;

// One template, keyed by its kind (low 4 bits of the template table's TYP), its flag (bit 4
// of TYP) and whether it belongs to traditional estimates.
struct TWermatSzablon {
    std::uint8_t Typ = 0;           // the raw kind byte of the entry
    std::string Nazwa = "#NOWY#";
    bool Domyslny = true;
    bool Tradycyjny = false;
    bool Flaga = false;
    bool MaOpcje = false;           // whether `Opcje` is stored (block 213)
    std::vector<std::string> Opcje;
    TMemoryStream Tresc;            // the body, a block stream of the printouts

    bool Rowny(const TWermatSzablon& inny) const;
    void Kopiuj(const TWermatSzablon& zrodlo);
};

class TWermatSzablony : public TWermatObj {
public:
    explicit TWermatSzablony(TWermat2* kosztorys) : fKosztorys(kosztorys) {}
    static std::unique_ptr<TWermatSzablony> CreateKopia(TWermat2* kosztorys, const TWermatSzablony& zrodlo);

    const char* ClassName() const override { return "TWermatSzablony"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TWermat2* Kosztorys() const { return fKosztorys; }
    int GetCount() const { return static_cast<int>(fSzablony.size()); }
    // Template i, 1-based; EWermatError outside the list.
    TWermatSzablon& GetItem(int i) const;
    // Appends a template (taken over) and returns its 1-based index.
    int Dodaj(std::unique_ptr<TWermatSzablon> szablon);
    // The template of the kind, flag and estimate kind; nullptr when there is none.
    TWermatSzablon* Znajdz(int rodzaj, bool flaga, bool tradycyjny) const;

    void Wyczysc();
    void Assign(const TWermatSzablony& zrodlo);
    bool Rowne(const TWermatSzablony& inne) const;

    // The content of block 200 (the stream stands after its header): nested blocks up to the
    // end marker 290. A malformed sequence raises EWermatReadError
    // "Uszkodzony zapis wzorców wydruku"; the templates read so far are dropped.
    void Wczytaj(TStream& stream);
    // The whole block 200.
    void Zapisz(TStream& stream) const;

private:
    TWermat2* fKosztorys;
    std::vector<std::unique_ptr<TWermatSzablon>> fSzablony;
};

}  // namespace lurax
