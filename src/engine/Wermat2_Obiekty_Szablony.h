// The print templates an estimate carries (`TWermatSzablony`) and stores in its container
// (block 200). The engine only keeps, copies and stores them: a template's body is a block
// stream in the printouts' own format, and the printouts (a separate subsystem) interpret it
// and add what they need through the fields below. Main thread only.
#pragma once

#include "core/Classes.h"
#include "engine/Wermat2_Obiekty.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class TWermat2;

// One template, keyed by its kind, whether it belongs to the bill-of-quantities mode and
// whether it is the offer side. Only the keys, `Wlasny` and the body are stored; the labels
// and switches below are the printouts' working copy of what the body holds, filled when
// they read the body and written back into it when they write it, so neither copying nor
// comparing looks at them.
struct TWermatSzablon {
    static constexpr int kWierszePoziomow = 13;
    static constexpr int kWierszeWartosci = 6;

    std::uint8_t Typ = 0;  // template kind 0-6
    TMemoryStream Stream;  // the body, a block stream of the printouts
    bool Przedmiar = false;
    bool Tradycyjny = false;
    bool Wlasny = false;  // belongs to this set, not merely inherited

    std::string OpisZamaw, OpisWykon, OpisSporz, OpisKosztSporz, OpisData;
    std::string OpisBudowa, OpisNazwa, OpisObiekt, OpisRodzaj, OpisLokaliz;
    std::string OpisNetto, OpisSlownieNetto, OpisBrutto, OpisSlownieBrutto, OpisMatInw, OpisSlownieMatInw;
    std::string OpisPoziomCR, OpisPoziomRO, OpisStawkaR, OpisDoplR, OpisPoziomMA, OpisPoziomMA2, OpisKz;
    std::string OpisPoziomSP, OpisPoziomSP2, OpisKo, OpisZysk, OpisDopl, OpisVAT;
    std::string Tytul, TytulOkresy;
    std::array<bool, kWierszePoziomow> WierszePoziomow{};
    std::array<bool, kWierszeWartosci> WierszeWartosci{};
    bool JestSymbol = false;
    bool DaneZamawSlepy = false;

    bool Rowny(const TWermatSzablon& inny) const;
    void Kopiuj(const TWermatSzablon& zrodlo);
};

// The printouts' own name for a template record.
using recSzablon = TWermatSzablon;

class TWermatSzablony;

// Where a set looks for what it does not hold: the printouts answer (the estimate's set asks
// the user's, the user's the system's) and fill a template nobody holds with its built-in
// defaults. Without one installed a missing template starts empty.
class IRodzinaSzablonow {
public:
    virtual ~IRodzinaSzablonow() = default;
    // The parent of a set of that kind, nullptr for none.
    virtual TWermatSzablony* Rodzic(int rodzaj) = 0;
    // Fills a new template with the built-in defaults of its keys and writes its body.
    virtual void Domyslny(TWermatSzablon& szablon) = 0;
};
IRodzinaSzablonow* UstawRodzineSzablonow(IRodzinaSzablonow* rodzina);  // returns the previous one

class TWermatSzablony : public TWermatObj {
public:
    // Kinds of sets.
    enum : std::uint8_t { kSystemowe = 0, kUzytkownika = 1, kKosztorysu = 2 };

    explicit TWermatSzablony(TWermat2* kosztorys, std::uint8_t rodzaj = kKosztorysu)
        : fKosztorys(kosztorys), fRodzaj(rodzaj) {}
    // A set of the source's kind holding copies of its templates.
    static std::unique_ptr<TWermatSzablony> CreateKopia(TWermat2* kosztorys, const TWermatSzablony& zrodlo);
    std::uint8_t Rodzaj() const { return fRodzaj; }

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

    // Never nullptr: a template missing here is appended, copied from the parent set (which
    // in turn asks its own parent) or filled with the built-in defaults, and is not `Wlasny`.
    TWermatSzablon& PobierzSzablon(bool przedmiar, bool tradycyjny, int typ);

    void Wyczysc();
    // A set of the same kind becomes a copy of the source; from a set of another kind only the
    // source's own templates are copied, each over the template of its key here.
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
    std::uint8_t fRodzaj;
    std::vector<std::unique_ptr<TWermatSzablon>> fSzablony;
};

}  // namespace lurax
