// Resources of the estimate and their uses in items. A resource (`TSrodek`, in the
// estimate's `TSrodki`) is kept once per estimate with its offer and investor price
// variants; an item holds uses (`TPozSrodek` in its `TPozSrodki`), each pointing to one
// resource, one offer and one investor variant. A use is linked and unlinked as a whole
// (`Polacz`/`Rozlacz`), so the item lists of the resource and of both variants always
// hold the item once per use; the last use to go frees the variants and the resource.
// One-off equipment costs (`TSrKjs`) hang on equipment resources in the unit "020".
//
// Implementation: Wermat2_Srodki.cpp (resources and the resource list),
// Wermat2_Srodki_Uzycia.cpp (uses), Wermat2_Srodki_Ceny.cpp (price variants),
// Wermat2_Srodki_Cenniki.cpp (refreshing from catalogues, prices to and from price lists),
// Wermat2_Srodki_Kjs.cpp (one-off costs). Main thread only.
#pragma once

#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class IZbiorWermata;
class TPozycja;
class TSrodek;
class TUzyciaRachunku;
class TWermat2;

class TSrKjs : public TWermatObj {
public:
    // Assembly, loading, transport of the first 10 km, and the further rate per 5 km.
    using TKwoty = std::array<Extended, 4>;

    explicit TSrKjs(TSrodek& srodek) : TWermatObj("*KJS*"), fSrodek(srodek) {}
    const char* ClassName() const override { return "TSrKjs"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    Extended Montaz() const { return fKwoty[0]; }
    Extended Zalad() const { return fKwoty[1]; }
    Extended Transp1() const { return fKwoty[2]; }
    Extended Transp2() const { return fKwoty[3]; }
    // Each notifies the resource when the value differs at all.
    void setMontaz(Extended x) { Ustaw(0, x); }
    void setZalad(Extended x) { Ustaw(1, x); }
    void setTransp1(Extended x) { Ustaw(2, x); }
    void setTransp2(Extended x) { Ustaw(3, x); }
    void setKwoty(const TKwoty& kwoty);
    void Zeruj();
    void Assign(const TSrKjs& inny);
    // The costs from the equipment catalogue's record of the symbol (0 when not found).
    void UzupelnijZKatalogu(IZbiorWermata* zbior);
    // Assembly, loading and the first 10 km, plus the further rate for every started 5 km.
    Extended Koszt(int km) const { return Koszt(fKwoty, km); }
    // The same of amounts not (yet) held by a resource, such as a file's record.
    static Extended Koszt(const TKwoty& kwoty, int km);
    bool Puste() const;

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    void Ustaw(int i, Extended x);
    TSrodek& fSrodek;
    TKwoty fKwoty{};
};

class TSrodek : public TSrodekBaza {
public:
    explicit TSrodek(TWermat2& kosztorys);
    ~TSrodek() override;
    static std::unique_ptr<TSrodek> CreateFromStream(TWermat2& kosztorys, int wersja, TStream& stream);

    const char* ClassName() const override { return "TSrodek"; }
    TLicznikiModelu* Liczniki() const override { return LicznikiKosztorysu(fKosztorys); }
    void ZapowiedzCzesciZwalniane() const noexcept override;
    void OpiszPola(void* node, const TOpisCallback& callback) override;
    void UsunCeny() override;

    TWermat2& Kosztorys() const { return fKosztorys; }
    std::uint8_t Typ() const { return fTyp; }
    const std::string& Symbol() const { return fSymbol; }
    const std::string& Nazwa() const { return fNazwa; }
    const std::string& SJM() const { return fSJM; }
    void setTyp(std::uint8_t t);
    void setSymbol(const std::string& s);
    void setSJM(const std::string& kod);
    void setNazwa(const std::string& s);
    // The four values at once, without notices (a resource not yet in use).
    void Ustaw(std::uint8_t typ, const std::string& symbol, const std::string& jm, const std::string& nazwa);
    // Notifies every item that uses the resource; drops the comparison prices unless the
    // change is of texts only.
    void Zmiana(int rodzaj);

    bool JestKjs() const;
    TSrKjs& Kjs();
    bool BezIndeksu() const;
    bool BezIndeksuWlasnego() const;

    TSrCenyT& CenyT() const { return *fCenyT; }
    TSrCenyI& CenyI() const { return *fCenyI; }
    // Asks for the resource up to what a writer reads of it (its place, its price lists).
    void ZapowiedzSiebie() const {
        ZapowiedzPole(fCenyT);
        ZapowiedzPole(fCenyI);
        ZapowiedzPole(fNrWLiscie);
    }
    // Asks for the resource up to its texts, for a list that shows many resources' texts.
    void ZapowiedzTeksty() const { ZapowiedzDoPola(this, fSJM); }
    // Asks for what the calculation reads of the resource (its kind and its total).
    void ZapowiedzDlaRachunku() const {
        ZapowiedzPole(fTyp);
        ZapowiedzPole(IloscRazem);
    }
    TPozycjeRO& Pozycje() { return fPozycje; }
    const TPozycjeRO& Pozycje() const { return fPozycje; }
    Extended IloscRazem = 0;

    // Prices from the comparison sources of the resource list (1 or 2), cached.
    Extended CenaPorownawcza(int n);
    bool CenaPorownawczaZKZ(int n);
    void ZerujPorownawcze(int n);
    Extended CenaZCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const;
    // The default price on each side from the levels' price lists (labour: the rate).
    Extended CenaZPoziomowT(bool& zKZ) const;
    Extended CenaZPoziomowI(bool& zKZ) const;
    Extended CenaWlasna(bool& zKZ) const;
    // Takes symbol, name (into the internal letter code) and unit from the current record
    // of a materials or equipment catalogue and hands them to the items that are this
    // resource; then reprices the variants that are not frozen: offer variants from list
    // T1 (T2 when T1 has no price) when the offer levels are set, investor variants from
    // I1 (I2) with that list's purchase-costs flag when the investor levels are set.
    // Labour is left alone. A material unit outside the table raises ESafeException before
    // anything changes; a catalogue of the wrong kind or without a current record raises
    // EWermatError.
    void UaktualnijZKatalogu(IZbiorWermata& katalog, IZbiorWermata* cennikT1, IZbiorWermata* cennikT2,
                             IZbiorWermata* cennikI1, IZbiorWermata* cennikI2);
    void KopiujCenyTDoI();
    void KopiujCenyIDoT();

    void Zapisz(TStream& stream) const;

private:
    friend class TSrodki;
    friend class TSrCenyT;
    friend class TSrCenyI;
    struct TPorownanie {
        bool Wazna = false;
        Extended Cena = 0;
        bool ZKZ = false;
    };
    void LiczPorownawcza(int n);
    Extended CenaZCennikaBuforem(IZbiorWermata& cennik, IZbiorWermata* katalogMat, bool& zKZ) const;
    Extended CenaZPoziomow(bool t, bool& zKZ) const;

    TWermat2& fKosztorys;
    std::uint8_t fTyp = kTypMaterial;
    std::string fSymbol, fNazwa, fSJM;
    std::unique_ptr<TSrKjs> fKjs;
    std::unique_ptr<TSrCenyT> fCenyT;
    std::unique_ptr<TSrCenyI> fCenyI;
    TPozycjeRO fPozycje;
    TPorownanie fPorownanie[2];
    // Where the resource stood in its list when last asked: writing asks for every use,
    // and a check of one entry is cheaper than any lookup.
    mutable int fNrWLiscie = 0;

public:
    // The number the calculation sums the resource's total under (TUzyciaRachunku; 0: none).
    std::int32_t NrRachunku() const { return fNrRachunku; }
    void setNrRachunku(std::int32_t nr) const { fNrRachunku = nr; }

private:
    mutable std::int32_t fNrRachunku = 0;
};

// What the uses of one item share while it is priced, taken once for all of them: the
// item's coefficients (R, M, S, each on its step), whether norm quantities go through the
// unit conversion, the estimate's switches, the levels' coefficients (nullptr: each use
// takes them) and the calculation run its variants keep their prices for.
struct TWspolneUzyc {
    Extended WspRMS[3] = {1, 1, 1};
    bool Przeliczaj = false;
    bool BezZaokraglen = false;
    std::uint8_t TypJednostek = 0;
    bool Przedmiar = false;
    bool T = true;
    const Extended* WspPoziomow = nullptr;
    std::uint64_t Przebieg = 0;
    // In a run: what the uses keep of their resources and variants, and its generation
    // (0: stale, the uses read the objects).
    TUzyciaRachunku* Uzycia = nullptr;
    std::uint32_t Pokolenie = 0;
};
TWspolneUzyc WspolneUzyc(const TPozycja& pozycja, const Extended* wspPoziomow = nullptr);

class TPozSrodek final : public TWermatObj {
    // The fields lie smallest first, so that the bytes fill the space the object header
    // leaves and the amounts start on their 16-byte bounds with few gaps: 112 bytes, 400 000
    // of them in an estimate of 50 000 items.
    bool fLiczMaterPom = true;
    // Kept for runs of the calculation: the resource's kind, whether it is a one-off
    // equipment cost, the offer variant's purchase-cost mode (see fPokolenie below).
    std::uint8_t fTypRach = kTypMaterial;
    bool fKjsRach = false;
    std::uint8_t fWMRach = 0;
    // Kept for writing: the positions of the variants in their resource's lists and of the
    // resource that the use's record names, valid while fPolozeniaZapisu is the estimate's
    // count of places (TLicznikiModelu::Polozenia). A write of a large estimate otherwise
    // visits a scattered resource and two variants for every use only to learn where they
    // stand. A resource has a few variants: positions past 255 are not kept.
    mutable std::uint8_t fNrCenyTZapisu = 0, fNrCenyIZapisu = 0;
    mutable std::uint32_t fPolozeniaZapisu = 0;
    mutable std::int32_t fNrSrodkaZapisu = 0;
    // Kept for runs of the calculation (valid while fPokolenie is the estimate's generation):
    // the variants' and the resource's numbers.
    std::uint32_t fPokolenie = 0;
    std::int32_t fNrCenyT = 0, fNrCenyI = 0;
    std::int32_t fNrSrodka = 0;
    TPozycja& fPozycja;
    TSrodek* fSrodek = nullptr;
    TSrCenaT* fCenaT = nullptr;
    TSrCenaI* fCenaI = nullptr;
    // The use's record in the block of its item's uses' values (TPozycja::DajWartosciUzyc),
    // given with the first look at it, as a rule by the calculation. Held in place, the
    // record was 64 of the use's 176 bytes, written with zeros by every read of every use
    // only to be zeroed again and filled by the calculation that follows the read.
    mutable TWartosciSrodek* fWartosci = nullptr;

public:
    explicit TPozSrodek(TPozycja& pozycja);
    ~TPozSrodek() override;
    // Reads a use and links it to the resource and variants at the stored positions.
    static std::unique_ptr<TPozSrodek> CreateFromStream(TPozycja& pozycja, int wersja, TStream& stream);

    const char* ClassName() const override { return "TPozSrodek"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return fPozycja; }
    TSrodek* Srodek() const { return fSrodek; }
    TSrCenaT* CenaT() const { return fCenaT; }
    TSrCenaI* CenaI() const { return fCenaI; }
    // Links the use to a resource and one variant of each side (all three of that
    // resource), entering the item in their item lists; a linked use is unlinked first.
    void Polacz(TSrodek& srodek, TSrCenaT& cenaT, TSrCenaI& cenaI);
    // Re-points one side to another variant of the same resource.
    void setCenaT(TSrCenaT& cena);
    void setCenaI(TSrCenaI& cena);
    // Re-points the use to another resource that took over its variants (merging).
    void PrzeniesSrodek(TSrodek& srodek);
    // Takes the item out of the three item lists; variants and the resource left without
    // items are freed.
    void Rozlacz();

    int getIndeks() const;
    Extended IloscNor() const { return fIloscNor; }
    Extended getIloscNor() const;
    Extended getIloscNorJedn() const;
    void setIloscNor(Extended x);
    int getOdleglosc() const;
    int getOdleglosc5() const;
    void setOdleglosc(int km);
    bool LiczMaterPom() const { return fLiczMaterPom; }
    void setLiczMaterPom(bool b);
    // Sets the norm quantity as read or entered, with no rounding and no notice.
    void UstawIloscNor(Extended x) { fIloscNor = x; }

    TWartosciSrodek& Wartosci() const {
        if (!fWartosci) [[unlikely]]
            DajWartosci();
        return *fWartosci;
    }
    // The resource kind (0x7F bits; materials without a resource) the last LiczIlosc took,
    // and the offer variant's purchase-cost mode the last LiczWartosci took on the offer
    // side (0 without a variant): what the item's pricing reads next, without going back
    // to the resource and the variant.
    int TypRachunku() const { return fTypRach; }
    std::uint8_t WMRachunku() const { return fWMRach; }
    // What the use last added to the total quantity of its resource and of its variant of
    // the estimate's side (0 when it counts for none): the calculation replaces it when
    // the item changes instead of summing every use again.
    Extended WkladIlosci;
    void LiczIlosc() { LiczIlosc(WspolneUzyc(fPozycja)); }
    void LiczIlosc(const TWspolneUzyc& w);
    // With the levels' coefficients when the caller took them already (see
    // TSrCena::getCenaWsp).
    void LiczWartosci(const Extended* wspPoziomow = nullptr) { LiczWartosci(WspolneUzyc(fPozycja, wspPoziomow)); }
    void LiczWartosci(const TWspolneUzyc& w);
    // Ask for the use, and (once it is here) for what its calculation reads of its
    // resource and variant of the side: a walk over an item's uses then waits for their
    // scattered objects side by side instead of one after another.
    void Zapowiedz() const { ZapowiedzDoPola(this, fIloscNor); }
    void ZapowiedzPowiazane(bool t) const {
        if (const TWartosciSrodek* v = fWartosci) ZapowiedzDoPola(v, v->Wartosc);
        if (fSrodek) fSrodek->ZapowiedzDlaRachunku();
        if (const TSrCena* c = t ? static_cast<const TSrCena*>(fCenaT) : fCenaI) c->ZapowiedzDlaRachunku();
    }

    void Zapisz(TStream& stream) const;
    // The same with the estimate's count of places (TLicznikiModelu::Polozenia, 0: unknown)
    // and whether the stream carries display flags (StrumienZFlagami), as a list asks once.
    void Zapisz(TStream& stream, std::uint32_t polozenia, bool flagi) const;

    // The numbers of the resource and of the variant of side t (offer) under the numbering
    // `pokolenie` (TUzyciaRachunku::Pokolenie, not 0), looked up again when kept under
    // another; 0 for none.
    void NumeryRachunku(std::uint32_t pokolenie, bool t, std::int32_t& srodek, std::int32_t& cena) {
        if (fPokolenie != pokolenie) Odswiez(pokolenie);
        srodek = fNrSrodka;
        cena = t ? fNrCenyT : fNrCenyI;
    }

private:
    friend class TPozSrodki;
    friend class TOdroczoneUzycia;
    friend class TPozycja;  // gives the values' records
    void Zmiana();
    std::string Miejsce() const;

    // Refreshes what a run keeps of the resource and variants (generation `pokolenie`).
    void Odswiez(std::uint32_t pokolenie);

    // The positions the record names, from what is kept when it is current (`polozenia`: the
    // estimate's count of places, 0 for none), else from the objects (and kept).
    void PolozeniaZapisu(std::uint32_t polozenia, std::int32_t nr[3]) const;
    void ZapamietajPolozenia(std::uint32_t polozenia, std::int32_t ns, std::int32_t nt, std::int32_t ni) const;
    void DajWartosci() const;
    Extended fIloscNor;
};

// Uses read with a whole estimate enter their items in the item lists of their resource and
// variants in one pass after the groups are read, each list grown once to its count and
// filled in place: linking them one by one as they were read chased every resource and
// variant through its list and grew each list entry by entry, a third of a restore. The
// lists end up in the order a use-by-use link gives (existing entries, then reading order).
// While it lives, the uses of the estimate read from a stream wait here with their resource
// and variants set; a use freed before the pass (a read that failed half-way) takes itself
// out. Whatever still waits when it goes is linked then. The resources and their variants
// must stay as they are while it lives.
class TOdroczoneUzycia {
public:
    // Made before the resources are read, each of which then comes to DodajSrodek;
    // SrodkiWczytane after the last one, before the uses. `bajtow`: what is left of the
    // stream the resources and uses come from (bounds the room kept for the uses).
    TOdroczoneUzycia(TWermat2& kosztorys, std::int64_t bajtow);
    ~TOdroczoneUzycia();
    TOdroczoneUzycia(const TOdroczoneUzycia&) = delete;
    TOdroczoneUzycia& operator=(const TOdroczoneUzycia&) = delete;

    // Sets the use's resource and variants from their positions (1-based) and lets it
    // wait; false (nothing done) when a position is outside the lists.
    bool Dodaj(TPozSrodek& uzycie, std::int32_t ns, std::int32_t nt, std::int32_t ni);
    // Room for `srodkow` resources about to be read (each with a variant of each side).
    void RezerwujSrodki(int srodkow);
    // The resource just read, the next in the list: numbered, with the slots of its lists.
    void DodajSrodek(TSrodek& srodek);
    // Every resource is read (any not given to DodajSrodek are taken now).
    void SrodkiWczytane();
    // Asks for the slots of the `n` uses whose records follow in `stream`, when its bytes can
    // be seen in place (the stream is left where it stands): an item's uses are read one
    // after the other, and each one's slot is otherwise a miss the read waits on. `flagi`:
    // StrumienZFlagami of the stream.
    void ZapowiedzUzycia(TStream& stream, int n, bool flagi) const;
    // True when the use was waiting (it waits no more).
    bool Usun(const TPozSrodek& uzycie);
    // Enters every waiting use in its lists.
    void Polacz();

    // A part of the read run on another thread beside the others (the groups read in parts):
    // the uses it reads wait in a buffer of its own, without the counts of the slots, which
    // every part would write; they join the others in the parts' order (Dolacz), or are
    // given up with the part's groups (Porzuc).
    class TCzesc;
    // While one lives, the uses read on its thread wait in the part it names.
    class TNaWatku {
    public:
        explicit TNaWatku(TCzesc& czesc) noexcept;
        ~TNaWatku();
        TNaWatku(const TNaWatku&) = delete;
        TNaWatku& operator=(const TNaWatku&) = delete;

    private:
        TCzesc* fPoprzednia;
    };
    // Whether the calling thread reads such a part.
    static bool WCzesci() noexcept { return tCzesc != nullptr; }
    // The part's uses wait after those waiting so far (the calling thread's, the parts ended):
    // its buffer is taken as it lies and its counts added to the slots'.
    void Dolacz(TCzesc& czesc);
    // The part's uses are in no list and never will be: they are left unlinked, to be freed
    // with their items.
    static void Porzuc(TCzesc& czesc) noexcept;

private:
    // Slots: per resource its own item list, then those of its offer and investor variants.
    // All a use read needs of them lies in the slots themselves (a resource's slot carries
    // its variant counts): at 50 000 items the objects being built stream through the
    // caches, and every further table a use looks into is one more miss per use.
    static constexpr std::uint16_t kWiecejCen = 0xFFFF;  // the count is in fCeny
    struct TSlot {
        TWermatObj* Obiekt;
        std::int32_t Ile;            // uses waiting for the slot's list
        std::uint16_t CenyT, CenyI;  // a resource's slot: its variant counts, up to kWiecejCen
    };
    struct TWpis {
        TPozSrodek* Uzycie;
        TPozycja* Pozycja;
        std::int32_t S, T, I;
    };
    // This thread's buffer of waiting uses, kept from one read to the next (see its use).
    static std::vector<TWpis>& Zapas();
    // The parts' buffers and slot counts this thread joined, kept for its next read's parts.
    struct TZapasCzesci {
        std::vector<std::vector<TWpis>> Wpisy;
        std::vector<std::vector<std::int32_t>> Ile;
    };
    static TZapasCzesci& ZapasCzesci();
    // The parts' buffers joined, emptied and kept (ZapasCzesci).
    void OddajDolaczone() noexcept;
    // The buffer a use read on the calling thread now waits in: the last one joined.
    std::vector<TWpis>& Ogon() { return fDolaczone.empty() ? fWpisy : fDolaczone.back(); }
    // Each buffer of waiting uses in reading order.
    template <class F>
    void KazdyBufor(F&& f) const {
        f(fWpisy);
        for (const std::vector<TWpis>& b : fDolaczone) f(b);
    }
    std::size_t IleWpisow() const;
    // The uses are left pointing at nothing (they are in no list).
    static void Odlacz(const std::vector<TWpis>& wpisy) noexcept;
    // The lists of slots [od, doo), each grown by its count of waiting uses, the first new
    // entry of each in `miejsce`. False with those lists as they were when one of them counts
    // its changes and `bezLicznikow` asks for lists that do not; on no room they are as they
    // were too, and the error goes on.
    bool RozszerzListy(std::size_t od, std::size_t doo, std::vector<TWermatObj**>& miejsce, bool bezLicznikow);
    // Writes every waiting use whose resource's slot lies in [od, doo) into its three lists:
    // [od, doo) begins and ends where resources' slots begin, so its variants' lie there too.
    void WpiszUzycia(std::size_t od, std::size_t doo, std::vector<TWermatObj**>& miejsce) const;
    // The lists of slots [od, doo) give back what RozszerzListy added.
    void CofnijListy(std::size_t od, std::size_t doo);
    // The links split by slots over the kept threads; false (nothing changed) when the
    // threads are taken or the lists are not of the kind that may grow side by side.
    bool PolaczRownolegle(std::vector<TWermatObj**>& miejsce);
    TWermat2& fKosztorys;
    std::vector<std::int32_t> fPierwszy;  // by the resource's position - 1: its slot
    // Variant counts of kWiecejCen or more, in the order of the resources' slots (hardly
    // ever any).
    struct TCeny {
        std::int32_t Slot, CenyT, CenyI;
    };
    std::vector<TCeny> fCeny;
    // By the resource's position - 1: what a calculation keeps in each use of it (see
    // TPozSrodek::NumeryRachunku), set as the use is read under the numbering made for this
    // read. The first calculation then finds it in place instead of visiting each use's
    // resource and variants again (at 50 000 items as many misses as uses, twice).
    struct TNumery {
        // The number of its first offer / investor variant, less 1 (investor: among them).
        std::int32_t T0 = 0, I0 = 0;
        std::uint8_t Typ = 0;
        bool Kjs = false;
    };
    std::vector<TNumery> fNumery;
    std::int32_t fCenT = 0, fCenI = 0;  // variants numbered so far on each side
    std::int32_t fPoczatekI = 0;        // the number of the first investor variant, less 1
    std::uint32_t fPokolenie = 0;
    std::vector<TSlot> fSloty;
    std::vector<TPozycjeRO*> fListy;  // by slot
    std::vector<TWpis> fWpisy;
    // The parts' buffers joined, in the parts' order, after fWpisy.
    std::vector<std::vector<TWpis>> fDolaczone;
    inline static constinit thread_local TCzesc* tCzesc = nullptr;
};

class TOdroczoneUzycia::TCzesc {
public:
    // Room for the uses of `bajtow` bytes of records.
    explicit TCzesc(std::int64_t bajtow);

private:
    friend class TOdroczoneUzycia;
    std::vector<TWpis> fWpisy;
    // By slot: the part's uses waiting for the slot's list (empty until the first use).
    std::vector<std::int32_t> fIle;
};

// The data sets a resource entering an item takes its default prices and data from: the
// materials catalogue (unit conversion of material prices), two price lists per side and
// kind (the second asked when the first has no price) and the one-off equipment cost list.
// Each may be nullptr or closed and is then skipped.
struct TCennikiSrodkow {
    IZbiorWermata* KatalogMat = nullptr;
    IZbiorWermata* CennikMT1 = nullptr;
    IZbiorWermata* CennikMT2 = nullptr;
    IZbiorWermata* CennikMI1 = nullptr;
    IZbiorWermata* CennikMI2 = nullptr;
    IZbiorWermata* CennikST1 = nullptr;
    IZbiorWermata* CennikST2 = nullptr;
    IZbiorWermata* CennikSI1 = nullptr;
    IZbiorWermata* CennikSI2 = nullptr;
    IZbiorWermata* KosztyKJS = nullptr;
};

class TPozSrodki : public TWermatLista {
public:
    explicit TPozSrodki(TPozycja& pozycja);
    ~TPozSrodki() override;
    // The item is going: its uses leave without notices.
    void ZwolnijZWlascicielem();
    const char* ClassName() const override { return "TPozSrodki"; }
    TPozycja& Pozycja() const { return fPozycja; }
    TPozSrodek* GetItem(int i) const { return static_cast<TPozSrodek*>(TWermatLista::GetItem(i)); }

    // A new use of the resource at the two variants, appended; the item is notified.
    TPozSrodek* Dodaj(TSrodek& srodek, TSrCenaT& cenaT, TSrCenaI& cenaI, Extended iloscNor);
    // A copy of a use (also of another estimate: the resource and the variants are found
    // or added there by kind, symbol, unit and name; mode 1 keeps the prices).
    TPozSrodek* DodajKopie(const TPozSrodek& zrodlo, int tryb);
    // A new use of the resource found or added by kind, symbol, unit and name, at the offer
    // and investor variants found or added with these values (a negative price: the levels'
    // default). The quantity is rounded as the item's norm quantities; the auxiliary-materials
    // flag is stored as given.
    TPozSrodek* DodajSrodek(std::uint8_t typ, const std::string& symbol, Extended stawkaI, bool wliczoneKZ,
                            bool zamrozonaI, Extended cenaI, Extended stawkaT, std::uint8_t wm, bool zamrozonaT,
                            Extended cenaT, bool liczMaterPom, Extended ilosc, const std::string& jm,
                            const std::string& nazwa);
    // A copy of a use of another item (possibly of another estimate) through `DodajSrodek`.
    // Price mode 1 keeps the source's prices and flags; 2 prices both sides from this
    // estimate's levels; any other mode gives prices 0. With `przeliczJm` the quantity is
    // converted from the source item's norm unit to this item's.
    TPozSrodek* DodajKopie(const TPozSrodek& zrodlo, int trybCen, bool przeliczJm);
    // Adds a use described by its catalogue data, or replaces `wymieniany` (a use of this
    // list) with it. A change of a resource or price shared with other items asks whether
    // it applies to all of them; "Anuluj" raises EAbort before anything changed. The
    // quantity is the norm quantity (the distance in km for a one-off equipment cost); a
    // negative price means none is given. Returns the use that carries the resource.
    TPozSrodek* DodajWymien(TPozSrodek* wymieniany, std::uint8_t typ, const std::string& symbol,
                            const std::string& nazwa, const std::string& jm, Extended ilosc, Extended cena,
                            bool liczMaterPom, bool cenaIzKZ, const TCennikiSrodkow& cenniki);
    // Frees use i (unlinking it) and notifies the item.
    void Usun(int index) override;
    bool PierwszyKjs() const;
    void Sortuj();
    TPozSrodek* SzukajSrodka(const TSrodek* srodek, const TSrCena* cena) const;
    bool SzukajTypSymbol(const TPozSrodek* oprocz, std::uint8_t typ, const std::string& symbol,
                         TPozSrodek*& wynik) const;
    TPozSrodek* SzukajSprzetu48() const;
    bool MaTypy(std::uint8_t zbior) const;
    // Repeated uses of one resource merged, their norm quantities added in the first use's
    // unit; uses whose units do not convert and one-off equipment costs are left alone.
    bool ScalPowtorzone(std::string& opis);

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    // Writing waits on memory: a use, its resource, its prices and their places in the
    // resource's lists are separate objects, each found through the one before. Step
    // `etap` (0 to kEtapyZapowiedzi - 1) asks for the next of them, for every use of the
    // list; a writer runs the steps over items ahead of the one it writes.
    static constexpr int kEtapyZapowiedzi = 5;
    void Zapowiedz(int etap) const;

private:
    // The estimate's count of places (TLicznikiModelu::Polozenia), 0 when unknown.
    std::uint32_t Polozenia() const;

    TPozycja& fPozycja;
    bool fNiszczenie = false;
    // Set by the look-ahead's step 2 for the next steps: every use keeps its positions.
    mutable bool fPolozeniaZnane = false;
};

// Resources compare by kind, symbol, name and unit.
bool SrodekPrzed(const TSrodek& a, const TSrodek& b);

}  // namespace lurax
