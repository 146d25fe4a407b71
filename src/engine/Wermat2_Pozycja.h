// An item of the estimate (`TPozycja`): one line of work with its basis (a norm, a single
// labour, material or equipment input, a composite norm of sub-items or an excavation), its
// units and quantity, settlement-period quantities, coefficients, works prices, auxiliary
// materials, measurement lines, resource uses and calculated values; and the owning item
// list (`TPozycje`) of a group or of a composite item.
//
// Implementation: Wermat2_Pozycja.cpp (life cycle, setters, units, change entry),
// Wermat2_Pozycja_Ilosci.cpp (quantities, periods, agreement with the lines),
// Wermat2_Pozycja_Zapis.cpp (record and blocks), Wermat2_Pozycja_Sprawdz.cpp (validation),
// Wermat2_Listy_Pozycje.cpp (the list).
//
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Normy.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_PozycjaKz.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Skladniki.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class INakladyNorm;
class INormyScalone;
class TBledy;
struct TMiejsceBledu;
class TGrupa;
class TPozycja;
class TWermat2;

// A quantity converted between two unit codes; unchanged when the codes are equal or the
// units table cannot convert (other errors pass).
Extended PrzeliczIlosc(const std::string& z, const std::string& na, Extended x);
// The same for a price per unit (reversed conversion).
Extended PrzeliczCene(const std::string& z, const std::string& na, Extended x);
// Whether q is s rounded down or up at some precision (a quantity typed as the lines'
// total cut to fewer decimals still agrees).
bool ZgodneZaokraglenie(Extended q, Extended s);

// The items of a group, or the sub-items of a composite or excavation item (owning).
class TPozycje : public TPozycjeX {
public:
    explicit TPozycje(TGrupa& grupa, TPozycja* pozycja = nullptr);
    ~TPozycje() override;
    const char* ClassName() const override { return "TPozycje"; }

    TGrupa& Grupa() const { return fGrupa; }
    TPozycja* PozycjaNadrzedna() const { return fPozycja; }
    TPozycja* GetItem(int i) const;

    // Appends (or inserts at position `index`) and notifies the owner (kind 1).
    TPozycja* Dodaj(TPozycja* pozycja);
    TPozycja* Wstaw(int index, TPozycja* pozycja);
    // A new empty item of the group (a sub-item of the owning item when there is one).
    TPozycja* DodajNowa();
    TPozycja* WstawNowa(int index);
    // A copy of an item (also of another estimate); nothing stays behind when it fails.
    TPozycja* DodajKopie(const TPozycja& zrodlo, int tryb);
    // Moves an item to another position and notifies the owner once.
    void PrzesunPozycje(int z, int na);
    // Frees the item and notifies the owner.
    void Usun(int index) override;
    // Numbers the items by their positions from `od` on, starting with number `numer`;
    // true when a number changed. One notice for the whole run.
    bool Przenumeruj(int od = 1, int numer = 1);
    void Sortuj();  // by item number
    TPozycja* SzukajNumeru(std::int32_t numer, const TPozycja* oprocz) const;

    void Wczytaj(TStream& stream, int wersja);
    // `cechy`: room for each item's marks (TCechaPozycji), taken while it is written, or
    // nullptr.
    void Zapisz(TStream& stream, std::uint8_t* cechy = nullptr) const;
    // `cechy`: the marks taken by Zapisz, or nullptr (every item is asked).
    void ZapiszBloki(TStream& stream, const std::uint8_t* cechy = nullptr) const;

    // The owning item is going: its sub-items leave without notices.
    void ZwolnijZWlascicielem();

private:
    void Zmiana();

    TGrupa& fGrupa;
    TPozycja* fPozycja;
    bool fNiszczenie = false;
};

class TPozycja : public TPozycjaBaza, public IWermatZmiany, public INarzutyWlasciciel {
public:
    static constexpr int kNarzutow = 6;
    enum : int { kNarzutyKoI = 0, kNarzutyKoT = 1, kNarzutyZyskT = 2 };
    // The sets an item stores and its calculation reads are held in place; the others are
    // made on first use (no stored item has them).
    static constexpr int kNarzutowWPozycji = 3;

    explicit TPozycja(TGrupa& grupa, TPozycja* nadrzedna = nullptr);
    ~TPozycja() override;

    const char* ClassName() const override { return "TPozycja"; }
    TLicznikiModelu* Liczniki() const override;
    void ZapowiedzCzesciZwalniane() const noexcept override;
    // How far from its start freeing an item reads it (up to the last member its
    // destructor reads; what lies after is never read as it goes).
    static std::ptrdiff_t BajtyZwalniane() noexcept;
    void OpiszPola(void* node, const TOpisCallback& callback) override;
    TGrupaBaza* GrupaBaza() const override;

    // Copies another item (also of another estimate); mode 1 copies the whole works prices
    // and the overhead sets, other modes only the prices' active flags.
    void Assign(const TPozycja& zrodlo, int tryb);

    // ---- Place in the tree.
    TGrupa& Grupa() const { return fGrupa; }
    TWermat2& Kosztorys() const;
    TPozycja* Nadrzedna() const { return fNadrzedna; }
    TPozycje& getLista() const;
    int getIndeks() const;
    int getPoziom() const;
    std::string getNumerPelny() const;

    // ---- Data and setters (each does nothing when the value is unchanged).
    std::int32_t Numer() const { return fNumer; }
    std::uint8_t Typ() const { return fTyp; }
    const std::string& Symbol() const { return fSymbol; }
    const std::string& Symbol2() const { return Tekst(&TTeksty::Symbol2); }
    const std::string& NumSpec() const { return Tekst(&TTeksty::NumSpec); }
    const std::string& Opis() const { return Tekst(&TTeksty::Opis); }
    const std::string& SJM() const { return fSJM; }
    const std::string& SJMnor() const { return fSJMnor; }
    Extended Ilosc() const { return fIlosc; }
    Extended IloscNor() const { return fIloscNor; }
    void setNumer(std::int32_t n);
    void setTyp(std::uint8_t t);
    void setSymbol(const std::string& s);
    void setSymbol2(const std::string& s);
    void setNumSpec(const std::string& s);
    void setNazwa(const std::string& s);
    void setOpis(const std::string& s);
    void setSJM(const std::string& kod);
    void setSJMnor(const std::string& kod);
    void setSJMed(const std::string& kod);
    // Kind from a display letter ("J", "S", "Z" equipment, "M", "R", "W", "A"; others by the
    // symbol), the side's works price active for "C", a scaffolding list for "Z".
    void setTypSymbol(char litera, const std::string& symbol);

    // The name, or a placeholder by kind for an empty item, or "\001BRAK NAZWY".
    std::string getNazwa() const;
    const std::string& NazwaWlasna() const { return fNazwa; }
    bool JestPusta() const { return fSJMnor.empty() || fSJM.empty(); }
    bool MaOpis() const { return !Opis().empty(); }
    char getLiteraTypu() const;

    // ---- Units.
    const std::string& getSJMjedn() const;
    std::string getSJMed() const;
    void setNazwaJM(const std::string& tekst);
    std::string getNazwaJM() const;
    bool MaNazweJM() const { return !NazwaJMWlasna().empty(); }
    const std::string& NazwaJMWlasna() const { return Tekst(&TTeksty::NazwaJM); }

    // ---- Quantities (Wermat2_Pozycja_Ilosci.cpp).
    Extended NormalizujIlosc(Extended x, const std::string& jm) const;
    void UstawIlosc(const std::string& jm, bool powiadom, Extended x);
    Extended getIloscEd() const;
    void setIloscEd(Extended x);
    void setIloscNor(Extended x);
    Extended getCenaJednEd() const;
    Extended ZaokraglijNaklad(Extended x) const;
    // Settlement periods: entries 0..n, entry 0 the sum of the preceding periods.
    const std::vector<Extended>& getIloscOkresy();
    void UstawLiczbeOkresow(int n, int dodane);
    Extended getIloscOkresu() const;
    Extended getIloscPoprzednie() const;
    Extended getIloscOkresuNr(int n) const;
    void setIloscOkresu(Extended x);
    void UstawIloscOkresu(int n, Extended x);
    void LiczPoprzednie(int n);
    // Whether the quantity agrees with the lines' total (run after each calculation).
    void LiczZgodnosc(Extended sumaLinii);

    // ---- Companions.
    TWspRMS& WspRMS() const { return fWspRMS; }
    void setWspRMS(const TWspRMS& zrodlo);
    TPozCena& CenaT() const { return fCenaT; }
    TPozCena& CenaI() const { return fCenaI; }
    TPozCena& getCena() const;
    // A one-element list holding this item, made on first use (the works prices' lists of
    // items).
    TPozycjeRO& ListaSiebie();
    TMaterPom& MaterPom() const { return fMaterPom; }
    TListaKz& ListaKz() const { return fListaKz; }
    TPozSrodki& Srodki() const { return fSrodki; }
    TPozycje& PozycjeScal() const { return fPozycjeScal; }
    TWermatNarzuty& getNarzuty(int n);
    // The set itself, without taking the inherited rates first: for a reader that
    // overwrites it whole.
    TWermatNarzuty& NarzutyDoOdczytu(int n) {
        if (n >= 0 && n < kNarzutowWPozycji) return fNarzuty[static_cast<std::size_t>(n)];
        return NarzutyDalsze(n);
    }
    // Ask for the separate objects a walk over many items is about to read, so that their
    // fetches overlap: the record's parts, or one overhead set.
    void ZapowiedzCzesci() const;
    void ZapowiedzNarzuty(int n) const {
        if (n >= 0 && n < kNarzutowWPozycji) __builtin_prefetch(&fNarzuty[static_cast<std::size_t>(n)]);
    }
    // Made with the first look (see fObliczone).
    TWartosciPozycja& WartosciJedn() const { return Obliczone().Jedn; }
    TWartosciPozycja& WartosciPoz() const { return Obliczone().Poz; }
    // Gives every use of the item, and `pytajacy` when it is not yet in the list, a record of
    // its values in one block; a use that had one keeps what it held.
    void DajWartosciUzyc(const TPozSrodek& pytajacy) const;
    // Asks for both records when they are made; nothing when they are not (the calculation
    // makes them next).
    void ZapowiedzWartosci() const {
        if (const TObliczone* o = fObliczone.get()) ZapowiedzDoPola(o, o->Poz);
    }

    // Measurement lines, scaffolding list (scaffolding items only) and excavation data
    // (kind 6 only, made on first use).
    TSkladniki& Skladniki() const { return fSkladniki; }
    void setSkladniki(const TSkladniki& zrodlo);
    TRusztLista* Rusztowanie() const { return fRusztowanie.get(); }
    void UtworzRusztowanie();
    // Replaces the scaffolding list by a copy of `zrodlo` (links moved to this estimate's
    // items), sorted and recounted; nullptr drops it.
    void setRusztowanie(const TRusztLista* zrodlo);
    TDaneNorB& getDaneNorB();
    bool MaDaneNorB() const { return fDaneNorB != nullptr; }
    bool JestRusztowaniem() const;
    bool MaRusztowanieAuto() const;
    bool MaKjs() const;
    bool JestScalona() const { return fTyp == kTypScalona || fTyp == kTypWykop; }

    // ---- Loading from the norm catalogues (Wermat2_Pozycja_Normy.cpp). Both empty the item
    // first (uses, sub-items, auxiliary materials, coefficients) and load nothing more while
    // `Symbol2` is set. `SciagnijNorme` (a norm item) turns the norm's inputs into resource
    // uses; `SciagnijNormeScalona` (a composite or excavation item) turns the composite's
    // elements into sub-items, each loaded in turn. An item of another kind, a composite
    // that contains itself and an input unit that does not convert raise EWermatError;
    // what was added before stays.
    void SciagnijNorme(INakladyNorm& naklady, const TZrodlaNormy& zrodla);
    void SciagnijNormeScalona(INormyScalone& elementy, INakladyNorm& naklady, const TZrodlaNormy& zrodla);
    // The keys of the composite's element this sub-item was loaded from (not stored); empty
    // for any other item. Made with the first set: few items have them, and in place they
    // were four strings built and freed with every item of every read.
    const TKluczeNorS& KluczeNorS() const;
    void setKluczeNorS(const TKluczeNorS& klucze);

    // ---- Calculation (Wermat2_Przelicz_Pozycja.cpp).
    // Brings the quantities and values up to date, redoing only what is stale: the unit
    // values when `fPoliczonaJedn` is clear, the final values when `fPoliczona` is clear.
    void Przelicz();

    // ---- Calculated state (filled by the calculation).
    // The members start with what the grid's row map reads of every item, beside the
    // object header and its flags: how the item was calculated, its kind and its list of
    // sub-items. A walk over the rows of a large estimate waits for each line it reads of
    // each item (the items lie some 3.5 KB apart). The pool places items in steps of 16
    // bytes, so the bytes from the flags to the list's count (17 to 88) take two lines
    // wherever an item lies; with the list further in, an item took two or three.
    bool fPoliczona = false;
    bool fPoliczonaJedn = false;
    std::uint8_t PoliczonaJako = 0;
    bool IloscZgodna = false;
    bool fIloscPrzekroczona = false;

private:
    std::uint8_t fTyp = kTypNorma;
    // Held in place: it lives as long as the item. Emptied first thing in the destructor,
    // since its entries reach back here.
    mutable TPozycje fPozycjeScal;

public:
    // These two and the quantities below start at 0 (set in the constructor).
    Extended IloscJedn;
    Extended IloscCala;
    std::string fSklad;
    // The print order of the item's detail lines (built with the unit values): one letter
    // per resource use ("r", "m", "s", "j"), purchase-cost line ("t") and auxiliary
    // materials ("%"), each kind closed by its capital.
    const std::string& KolejnoscWierszy() const { return fSklad; }

    // ---- Change entry.
    void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) override;
    void NarzutyZmienione(TWermatNarzuty& narzuty) override;
    void KasujPoliczone(bool zeSkladnikami);
    // Makes the overhead sets inherited again and clears both works prices, here and in
    // the sub-items.
    void UsunCeny();

    // ---- Validation (Wermat2_Pozycja_Sprawdz.cpp).
    void Sprawdz(TBledy& bledy, bool przedmiar);

    // ---- Stored form (Wermat2_Pozycja_Zapis.cpp).
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    void ZapiszBloki(TStream& stream) const;
    // Block 310 (description) and block 400 (sub-items) as the container's reader meets them.
    static void CzytajBlokOpisu(TStream& stream, TWermat2& kosztorys);
    static void CzytajBlokPodpozycji(TStream& stream, TWermat2& kosztorys);

private:
    // Texts most items leave empty, kept apart and made with the first one set: in place
    // they were four strings built and freed with every item.
    struct TTeksty {
        std::string Symbol2, NumSpec, Opis, NazwaJM;
    };
    const std::string& Tekst(std::string TTeksty::*pole) const;
    // Stores the text without a notice (an empty one makes no record).
    void PrzypiszTekst(std::string TTeksty::*pole, std::string tekst);
    void CzytajTekst(TStream& stream, std::string TTeksty::*pole);
    // Whether the text changed.
    bool ZmienTekst(std::string TTeksty::*pole, const std::string& tekst);

    void LinieDoPrzeliczenia();
    friend class TPozycje;
    friend class TRusztLista;  // sets the quantity of its scaffolding item
    friend class TWermat2;     // the container reads the own unit names straight in
    void Zmiana(int rodzaj);
    void PoliczPomiar();
    Extended SumaPomiaru() const;
    void LiczJednostkowe();
    void LiczKoncowe();
    void CenaZCR();
    void CenaZPodpozycji();
    void CenaZeSrodkow();
    void DodajSrodek(TPozSrodek& u, Extended stawkaKz, const TWspolneUzyc& wspolne, Extended& podstawaMP);
    void LiczMaterPom(Extended podstawaMP);
    void NarzutyPozycji();
    void RoboczogodzinyZeSrodkow();
    void BudujSklad();
    // The layout of the rows; a change moves the estimate's structure count.
    void UstawSklad(std::string_view sklad);
    void SprawdzSrodki(TBledy& bledy, bool przedmiar);
    void SprawdzSkladniki(TBledy& bledy, const TMiejsceBledu& miejsce);
    bool JestPozycjaGrupy() const { return fNadrzedna == nullptr; }
    void ZapiszBlokPodpozycji(TStream& stream) const;
    void ZapiszPodpozycje(TStream& stream, int wersja, int poziom) const;
    void CzytajPodpozycje(TStream& stream, int wersja, int poziom);

    TGrupa& fGrupa;
    TPozycja* fNadrzedna;
    std::int32_t fNumer = 0;
    std::string fSymbol, fNazwa, fSJM, fSJMnor;
    mutable std::string fSJMjedn;
    std::unique_ptr<TTeksty> fTeksty;
    std::unique_ptr<std::vector<Extended>> fIloscOkresy;
    // Held in place, as the coefficients below: every item has both, and the read fills
    // both for every item (two objects of their own per item were two more blocks to build,
    // chase and free). Replacing them copies into them, so they keep their place for the
    // item's life.
    mutable TSkladniki fSkladniki;
    std::unique_ptr<TRusztLista> fRusztowanie;
    std::unique_ptr<TDaneNorB> fDaneNorB;
    std::unique_ptr<TKluczeNorS> fKluczeNorS;
    std::unique_ptr<TPozycjeRO> fListaSiebie;
    // Held in place (eight allocations per item fewer): it lives as long as the item. The
    // list is emptied first thing in the destructor, since its entries reach back here.
    mutable TPozSrodki fSrodki;
    // Held in place (one allocation per item instead of five): they live as long as the
    // item. The works prices (below) too.
    mutable TListaKz fListaKz;
    struct TNarzutyDalsze;
    std::unique_ptr<TNarzutyDalsze> fNarzutyDalsze;
    // The calculated values, in a block of their own made when first asked for (by the
    // calculation, as a rule). A read builds every item and calculates none: held in place,
    // the two records were a fifth of an item's bytes, each line written with zeros by the
    // read and again by the calculation that follows it. Made in calculation order, the
    // blocks of a group's items lie together for the group's sums.
    struct TObliczone {
        // The records of the uses' values (TPozSrodek::Wartosci), `Miejsc` of them in a
        // block of the pool. First: freeing the block reads them on the line it writes.
        TWartosciSrodek* Uzycia = nullptr;
        std::size_t Miejsc = 0;
        TWartosciPozycja Jedn, Poz;
    };
    // Gives both blocks back without their records' destructors, which do nothing: run for
    // each record they read every line of both blocks, a miss each when a large estimate is
    // freed.
    struct TZwolnijObliczone {
        void operator()(TObliczone* o) const noexcept;
    };
    mutable std::unique_ptr<TObliczone, TZwolnijObliczone> fObliczone;
    TObliczone& Obliczone() const {
        if (!fObliczone) [[unlikely]]
            fObliczone.reset(::new (pula::Przydziel(sizeof(TObliczone))) TObliczone);
        return *fObliczone;
    }
    // What an item's destructor never reads comes last, so that freeing an item touches
    // fewer of its lines (the look-ahead of a list being freed asks for no more of it:
    // BajtyZwalniane): members that end their lives without reading anything, the
    // coefficients, the works prices, the overhead sets, the auxiliary materials and the
    // quantities. Held in place: the calculation writes the values for every item.
    mutable TWspRMS fWspRMS;
    mutable TPozCena fCenaT, fCenaI;
    std::array<TWermatNarzuty, kNarzutowWPozycji> fNarzuty;
    // Set n of those not held in place, made when first asked for; std::out_of_range for
    // an n that is no set.
    TWermatNarzuty& NarzutyDalsze(int n);
    mutable TMaterPom fMaterPom;
    Extended fIlosc;
    Extended fIloscNor;
};

inline TPozycja* TPozycje::GetItem(int i) const { return static_cast<TPozycja*>(TWermatLista::GetItem(i)); }

}  // namespace lurax
