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

// One template, keyed by its kind, whether it belongs to the bill-of-quantities mode and
// whether it is the offer side. Only the keys, `Wlasny` and the body are stored; the labels
// and switches the printouts edit live inside the body.
struct TWermatSzablon {
    std::uint8_t Typ = 0;           // template kind 0-6
    TMemoryStream Stream;           // the body, a block stream of the printouts
    bool Przedmiar = false;
    bool Tradycyjny = false;
    bool Wlasny = false;            // belongs to this set, not merely inherited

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
    // The first template of that kind and mode, and of that side unless it is a
    // bill-of-quantities template (the side is no part of their key); nullptr when absent.
    TWermatSzablon* Znajdz(bool przedmiar, bool tradycyjny, int typ) const;

    void Wyczysc();
    void Assign(const TWermatSzablony& zrodlo);
    bool Rowne(const TWermatSzablony& inne) const;

    // The content of block 200 (the stream stands after its header): nested blocks up to the
    // end marker 290. A header (212, or the older 210) opens a template, 213 gives its mode and
    // 211 its body; a template whose header says it is not in use is dropped with its body.
    // A malformed sequence raises EWermatReadError "Uszkodzony zapis wzorców wydruku"; the
    // templates read so far are dropped. Templates read have `Wlasny` false.
    void Wczytaj(TStream& stream);
    // The whole block 200.
    void Zapisz(TStream& stream) const;

private:
    TWermat2* fKosztorys;
    std::vector<std::unique_ptr<TWermatSzablon>> fSzablony;
};

}  // namespace lurax
