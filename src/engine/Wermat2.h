// The estimate document (`TWermat2`): the root of the estimate model. It owns the title
// data, reference units, change history, both price levels, the print parameters and
// templates, the groups and the resources; it is the one entry point of every change
// (`Changed`, inside `BeginUpdate`/`EndUpdate`), keeps the caches and the lazily built
// problem list, and copies settings between estimates.
//
// Implementation: Wermat2_Dokument.cpp (life cycle, copies, setters, accessors),
// Wermat2_Zmiany.cpp (change protocol and validation), Wermat2_Podstawa.cpp (free routines
// and price look-ups).
//
// Where the units built on this document plug in:
//   - groups (`TGrupa : TGrupaBaza`) are created into `Grupy()`; the first group clears flag
//     1 "Nowy" and sets flag 2 "PokazPC" through `setFlagi`; a group notifies `Changed` with
//     mask 510 after its own change entry (see Wermat2_Listy.h);
//   - items (`TPozycja : TPozycjaBaza`) live in their group's `ListaPozycji()`; they reach the
//     estimate through their group; `ZapiszOdwolaniePozycji`/`CzytajOdwolaniePozycji` use
//     that list;
//   - resources (`TSrodek : TSrodekBaza`) live in `Srodki()`; `UsunCeny` asks each to drop
//     its prices and then needs `TSrodki::ScalWszystkie`;
//   - the scaffolding copy (`KopiujRusztowania`) and `CenaZWermata` belong with the units
//     that define those objects.
//
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty.h"
#include "engine/Wermat2_Obiekty_HistZmian.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Obiekty_OkresyRozl.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Szablony.h"
#include "engine/Wermat2_Przelicz_Grupy.h"
#include "engine/Wermat2_Przelicz_Uzycia.h"
#include "engine/Wermat2_Przelicz_Wybor.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class ICzesciGrup;
class TGrupa;
class TPozycja;
class TOdroczoneUzycia;
class TPamiecKontenera;
class TSrodek;
class TWartosciKosztorys;

// A price-list or catalogue data set of the estimate window, as the estimate reads it. The
// window owns it; it may be closed. Each data set answers what its kind knows; the rest
// returns nothing.
class IZbiorWermata {
public:
    virtual ~IZbiorWermata() = default;
    virtual bool Aktywny() const = 0;
    // The price of the symbol in a price list; false when the list has none.
    virtual bool Cena(std::string_view symbol, Extended& cena) {
        (void)symbol, (void)cena;
        return false;
    }
    // Whether the price list's prices include purchase costs.
    virtual bool CennikZKZ() const { return false; }
    // The unit code of the symbol in a catalogue; empty when the catalogue has none.
    virtual std::string Jednostka(std::string_view symbol) {
        (void)symbol;
        return {};
    }
    // An equipment catalogue's one-off costs of the symbol (assembly, loading, transport
    // for 10 km, for each further 5 km); false when it has no such record.
    virtual bool KosztyJednorazowe(std::string_view symbol, Extended koszty[4]) {
        (void)symbol, (void)koszty;
        return false;
    }

    // The kind of catalogue: kTypMaterial for the materials catalogue, kTypSprzet for the
    // equipment catalogue, 0 for any other data set.
    virtual std::uint8_t RodzajKatalogu() const { return 0; }
    // Moves to the record of the symbol in the current index (the catalogue's key search);
    // false when there is none.
    virtual bool ZnajdzKlucz(std::string_view symbol) {
        (void)symbol;
        return false;
    }
    // The text of field n (1-based) of the current record; empty when there is none.
    virtual std::string PoleStr(int n) {
        (void)n;
        return {};
    }
    // A materials catalogue's name of the current record preceded by the names of its group
    // levels; a catalogue without groups gives its name field (3).
    virtual std::string NazwaZGrupami() { return PoleStr(3); }
    // Switches the price list's value cache (index to price) on or off, so that a run of
    // look-ups asks the service once per symbol.
    virtual void BuforCen(bool wlacz) { (void)wlacz; }
    // Stores the price of the symbol in the price list. A data set that cannot take prices
    // raises its error.
    virtual void UstawCene(std::string_view symbol, Extended cena);
};

// The twelve data sets, in the order of their published names.
enum TZbiorKosztorysu : int {
    zbCennikMT1,
    zbCennikMI1,
    zbCennikMT2,
    zbCennikMI2,
    zbCennikST1,
    zbCennikSI1,
    zbCennikST2,
    zbCennikSI2,
    zbCennikMW,
    zbCennikSW,
    zbMater,
    zbSprzet,
    kZbiorowKosztorysu
};

// The application's exception handler (installed by the shell): where an exception of an
// event handler goes when it must not reach the code that fired the event. Without one the
// exception is dropped.
inline std::function<void(std::exception_ptr)> ObslugaWyjatkow;

class TWermat2 : public TWermatObj, public IWermatZmiany, public IJednOdniesWlasciciel {
public:
    // Bits of `fFlagi`, numbered from 1.
    enum : int { kFlagaNowy = 1, kFlagaPokazPC = 2, kFlagaKonwZDOSa = 3, kFlagaTagi = 4, kFlagaATH = 5 };
    // Estimate kinds.
    enum : std::uint8_t { kTradycyjny = 0, kOfertowy = 1, kInwestorski = 2, kTradycyjnyBezKZ = 3, kOfertowyBezKZ = 4 };

    using TZdarzenie = std::function<void(TWermat2&)>;
    using TZdarzeniePostepu = std::function<void(TWermat2&, int procent)>;

    // An invalid symbol raises EWermatError; an empty one leaves the estimate without one.
    explicit TWermat2(const std::string& symbol = std::string());
    ~TWermat2() override;

    const char* ClassName() const override { return "TWermat2"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    // ---- Life cycle and copies.
    void Clear();
    void KopiujUstawienia(const TWermat2& zrodlo, bool zPoziomami);
    void KopiujTypICeny(const TWermat2& zrodlo);
    void UsunCeny();

    // ---- Change protocol (Wermat2_Zmiany.cpp).
    void BeginUpdate();
    bool EndUpdate();
    void EndUpdateBezZmian();
    void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) override;
    // What a part of a split operation counted on its thread (TZmianyCzesci), told once it
    // has ended: the estimate is left as the notices told one by one would have left it.
    void ZmianyCzesci(const TZmianyCzesci& z);
    int PoziomAktualizacji() const { return fPoziomUpdate; }
    // The change kinds (bit n for kind n) and printout masks noted since the outermost
    // BeginUpdate: what the batch that OnChange reports consisted of.
    std::uint8_t RodzajeZmian() const { return fRodzajeWUpdate; }
    std::uint32_t MaskaZmian() const { return fMaskaWUpdate; }
    std::uint8_t getPoziomBledow();
    const TBledy& getBledy();

    TZdarzenie OnChange;
    TZdarzenie OnPoliczony;
    TZdarzeniePostepu OnProgress;
    // Progress of reading and writing: done x 100 div total (64-bit), 0 for a total of 0.
    void Postep(std::int64_t zrobione, std::int64_t razem);

    // ---- Calculation (Wermat2_Przelicz.cpp).
    // Calculates the estimate when it is stale (or the program's rounding level changed
    // since the last calculation): groups, resource totals, net, VAT, gross, investor
    // materials; then OnPoliczony. An exception leaves `fPoliczony` clear.
    void Przelicz();
    // The totals of the last calculation.
    TWartosciKosztorys& Wartosci() const { return *fWartosci; }
    // Each resource's total quantity and the quantities of its variants of the estimate's
    // side, summed over the group's items (all groups for none).
    void SumujSrodki(TGrupa* grupa = nullptr);
    // The same for all groups, unless the totals are a whole sum that nothing has touched
    // since (a sum kept up item by item may differ from a fresh one in the last bits).
    void SumujSrodkiJesliTrzeba();
    // The same for one group, touching only the resources its items (and their sub-items)
    // name, which it returns in no particular order; every other resource keeps what it
    // held. A walk over many groups then costs their uses, not groups x resources.
    void SumujSrodkiGrupy(TGrupa& grupa, std::vector<TSrodek*>& srodki);
    // The value of the materials the investor supplies.
    Extended LiczMatInw() const;
    // Keeping the calculation incremental. A group notes each change that passed through it
    // (every other change may touch any group, so the next calculation redoes them all);
    // the resource code notes every change of which resource or variant a use counts for,
    // and every total written outside the calculation (the next calculation sums afresh).
    // An item that recalculated hands its uses' new quantities to the resource totals.
    void ZmianaWGrupie() { ++fZmianyWGrupach; }
    // Change marks of undo copies (Wermat2_ZapisKopii.h). A group tells the change it
    // passes on; every other change, and every change of the group list, counts as one that
    // may touch any group. `IdKopii` tells one estimate object from another.
    void ZmianaZGrupy() { fZmianaZGrupy = true; }
    std::uint64_t ZmianyPozaGrupamiKopii() const { return fZmianyPozaGrupamiKopii; }
    std::uint64_t IdKopii() const { return fIdKopii; }
    // While an undo copy is written: the writer of each group's parts (nullptr otherwise).
    ICzesciGrup* CzesciZapisu() const { return fCzesciZapisu; }
    void setCzesciZapisu(ICzesciGrup* czesci) { fCzesciZapisu = czesci; }
    void ZmianaPowiazanSrodkow() {
        ++fZmianyPowiazan;
        fUzyciaRachunku.Zmiana();
    }
    // A resource's kind or unit changed: what the uses keep of it for a run is stale.
    void ZmianaRodzajuSrodka() { fUzyciaRachunku.Zmiana(); }
    // What a run reads of the uses' resources and variants, by number (non-const: a run
    // fills it as it goes).
    TUzyciaRachunku& UzyciaRachunku() const { return fUzyciaRachunku; }
    // The groups the next calculation looks at and the kept sums of the top groups.
    TGrupyPrzeliczenia& GrupyPrzeliczenia() { return fGrupyPrzeliczenia; }
    // The look-ups the calculation keeps (the investor's materials, the groups' lump sums)
    // and the notices that make them stale.
    TWyboryRachunku& WyboryRachunku() { return fWyboryRachunku; }
    void ZmianaWyboruCen() { fWyboryRachunku.ZmianaCen(); }
    void ZmianaKwotGrup() { fWyboryRachunku.ZmianaKwot(); }
    // While a whole estimate is read: where its uses wait for their item lists (nullptr at
    // any other time, when a use read links at once).
    TOdroczoneUzycia* OdroczoneUzycia() const { return fOdroczoneUzycia; }
    void PoprawSumySrodkow(TPozycja& pozycja);
    // Non-zero only while Przelicz runs, and a different number in every run: a resource
    // variant keeps its unit price for the uses of one run under it (nothing a calculation
    // does changes a price).
    std::uint64_t PrzebiegCen() const { return fPrzebiegCen; }

    // ---- State flags.
    bool fZmieniony = false;
    bool fPoliczony = false;
    bool Czyszczenie() const { return fCzyszczenie; }
    // While the whole estimate is cleared, and not read, with the pool in use: the objects
    // nothing reaches any more may go back as blocks, unvisited (the sanitizers' builds, with
    // no pool, delete each, so that they see it).
    bool BlokiBezWizyt() const;
    bool TrybPrzegladania() const { return fTrybPrzegladania; }
    void setTrybPrzegladania(bool wartosc) { fTrybPrzegladania = wartosc; }
    bool CzytanieTolerancyjne = false;
    bool Uszkodzony = false;
    // Carried in the container header and written back as read.
    std::uint8_t BajtZapisany = 0;
    bool FlagaZapisana = false;
    // Counts as read from a container header (lists that read only the header).
    std::int32_t IloscGrupNaglowek = 0;
    std::int32_t IloscPozycjiNaglowek = 0;

    // ---- Setters and accessors.
    std::string getSymbol() const;  // display form with dashes
    const std::string& SymbolBezKresek() const { return fSymbol; }
    std::string getSymbolOkres() const;
    void setSymbol(const std::string& symbol);
    void setSymbolZKreskami(const std::string& tekst);
    bool getFlagi(int n) const;
    void setFlagi(int n, bool wartosc);
    std::uint8_t Flagi() const { return fFlagi; }

    TNazwyKoszt& Nazwy() const { return *fNazwy; }
    void setNazwy(const TNazwyKoszt& nazwy);
    TJednOdnies& JednOdnies() const { return *fJednOdnies; }
    THistZmian& HistZmian() const { return *fHistZmian; }
    TPoziomyCen& PoziomyCenT() const { return *fPoziomyCenT; }
    TPoziomyCen& PoziomyCenI() const { return *fPoziomyCenI; }
    void setPoziomyCenT(const TPoziomyCen& poziomy);
    void setPoziomyCenI(const TPoziomyCen& poziomy);
    // The levels of the estimate's side: I for the investor's kind, T otherwise.
    TPoziomyCen& getPoziomyCen() const;
    TParamWydruku& ParamWydruku() const { return *fParamWydruku; }
    void setParamWydruku(const TParamWydruku& parametry);
    TWermatSzablony& Szablony() const { return *fSzablony; }
    void setSzablony(const TWermatSzablony& szablony);
    TOkresyRozl& OkresyRozl() const { return *fOkresyRozl; }
    // Settlement periods are on and the estimate is not a bill of quantities.
    bool OkresyWKosztorysie() const { return fOkresyRozl->Aktywne() && !fTrybPrzedmiar; }
    // Settlement periods are on in a bill of quantities (measured, not priced, works).
    bool OkresyWPrzedmiarze() const { return fOkresyRozl->Aktywne() && fTrybPrzedmiar; }
    // Not 0 for an estimate combined from several (the collective table and limit); not stored.
    std::uint8_t Zbiorczy = 0;

    bool getTrybPrzedmiar() const { return fTrybPrzedmiar; }
    void setTrybPrzedmiar(bool wartosc);
    std::uint8_t getTypKosztorysu() const { return fTypKosztorysu; }
    void setTypKosztorysu(std::uint8_t typ);
    void setOfertowy(bool wartosc);
    bool JestT() const { return fTypKosztorysu != kInwestorski; }
    bool JestTradycyjny() const { return fTypKosztorysu == kTradycyjny || fTypKosztorysu == kTradycyjnyBezKZ; }
    bool BezKZ() const { return fTypKosztorysu == kTradycyjnyBezKZ || fTypKosztorysu == kOfertowyBezKZ; }
    bool getBezZaokraglen() const { return fBezZaokraglen; }
    void setBezZaokraglen(bool wartosc);
    std::uint8_t getTypJednostek() const { return fDokladnosc[0]; }
    void setTypJednostek(std::uint8_t wartosc);
    // Element n (0..4) of the unit type and precision array: 0 unit type, 1 quantity
    // precision of items, 2 unit-price precision, 3 and 4 carried only.
    std::uint8_t getDokladnosc(int n) const;
    void setDokladnosc(int n, std::uint8_t wartosc);

    // ---- Lists and caches.
    TGrupy& Grupy() const { return *fGrupy; }
    TSrodki& Srodki() const { return *fSrodki; }
    TPozycjeRO& getPozycje();
    TGrupyRO& getGrupyGlowne();
    bool BrakPozycji();
    bool BrakGrup() const { return fGrupy->GetCount() == 0; }
    // See TWermatLista::LicznikStruktury: changes with every object added to or removed
    // from the estimate's lists, and when the manager swaps in a restored copy; never with
    // a change of another estimate's lists.
    std::uint64_t LicznikStruktury() const { return fLiczniki.Struktura + TWermatLista::LicznikStruktury(); }
    // See TWermatObj::LicznikCichychZmian: changes with every display flag or list order
    // changed in this estimate without a notice.
    std::uint64_t LicznikCichychZmian() const { return fLiczniki.Ciche + TWermatObj::LicznikCichychZmian(); }
    TLicznikiModelu* Liczniki() const override { return &fLiczniki; }
    // Lines "symbol|name" of the estimates a collective estimate sums; each line's object
    // is 1 (construction) or 2 (object). Created empty on first use.
    struct TKosztorysSkladowy {
        std::string Linia;
        int Rodzaj = 0;
    };
    std::vector<TKosztorysSkladowy>& getKosztorysySkladowe();

    // ---- The window's data sets (not owned; each may be nullptr or closed).
    IZbiorWermata* Zbior(TZbiorKosztorysu z) const { return fZbiory[z]; }
    void setZbior(TZbiorKosztorysu z, IZbiorWermata* zbior) { fZbiory[z] = zbior; }
    // The price from the price lists: kind 1 the side's labour rate; kind 4 the side's
    // equipment list; other kinds the side's materials list, converted to `jm`.
    Extended CenaZCennika(std::uint8_t typ, const std::string& symbol, bool& zKZ, IZbiorWermata* cennikMT,
                          IZbiorWermata* cennikMI, IZbiorWermata* cennikST, IZbiorWermata* cennikSI,
                          IZbiorWermata* katalogMat, const std::string& jm) const;
    // The price of the same resource in this estimate, on this estimate's side (on the I side
    // with that price's purchase-cost flag); a material found under another unit has its price
    // converted to `jm`. Raises EWermatError "TWermat2.CenaZWermata - Nie znaleziono w
    // Wermatu takiego środka ..." when the estimate holds no such resource.
    Extended CenaZWermata(std::uint8_t typ, const std::string& symbol, bool& zKZ, const std::string& jm,
                          const std::string& nazwa);

    // ---- The container (Wermat2_Kontener*.cpp): the whole estimate as one block stream
    // named "Wermat", version 10. The writer starts at the stream's position (its owner puts
    // it at 0); the readers clear the estimate first. `WczytajNaglowekKosztorysu` reads only
    // the head (title data, counts, settings, history head) and returns the version.
    // Errors: EWermatReadError "Plik nie jest kosztorysem Luraxa !", "Nieprawidłowa wersja
    // pliku !", "Plik jest uszkodzony !"; a stream that ends early or a block read past its
    // end raises the read error. With `CzytanieTolerancyjne` a failure in the tagged section
    // keeps what was read and sets `Uszkodzony`.
    void ZapiszStrumien(TStream& stream);
    void WczytajStrumien(TStream& stream);
    int WczytajNaglowekKosztorysu(TStream& stream);
    // The read of an estimate just made and changed in nothing since, which may run on
    // another thread than the one that made it (the estimate reachable from nowhere else): the
    // clear a read begins with is left out, the constructor having left the estimate as a
    // clear does. That clear takes the program's default printout texts, the user's name and
    // the clock, which belong to the main thread.
    void WczytajNowy(TStream& stream);

    // ---- Storage entry points (Wermat2_Pliki.cpp): the online store through the store
    // interface that the program installs (Wermat2_Pliki.h), and local estimate files.
    void Wczytaj(const std::string& symbol);
    void Zapisz(const std::string& symbol);
    void WczytajZSieci(const std::string& symbol, bool calosc);
    void ZapiszDoSieci(const std::string& symbol, bool kopia);
    // Files are opened read-only for reading; saving writes a temporary file beside the old
    // one, flushes it and renames it over, so a failed save keeps the old estimate.
    void WczytajZPliku(const std::string& plik, bool calosc);
    void ZapiszDoPliku(const std::string& plik);
    static bool IstniejeWSieci(const std::string& symbol);
    static void UsunZSieci(const std::string& symbol, bool wszystkie);
    static bool ZablokowanyWSieci(const std::string& symbol);
    static void KopiujPlikDoSieci(const std::string& plik, const std::string& symbol);
    // Whether the stream, from its position, holds a container of the current version whose
    // head reads and whose tagged blocks run whole to their end marker: bytes that may be
    // stored as they are. An older version gives false; what is no container, or is cut
    // short, raises the reader's errors.
    static bool KontenerAktualny(TStream& stream);
    // Stores a current container held in memory under the symbol as it is (keeping a backup
    // of what it replaces) and says so; an older version is left to be read and written
    // again (false, nothing stored). What does not read raises and stores nothing.
    static bool ZapiszKontenerBezZmian(TPamiecKontenera& tresc, const std::string& symbol);
    // The size of the container last read into or written from this estimate (0 before):
    // writers reserve it rather than regrow their memory step by step.
    std::int64_t RozmiarKontenera() const { return fRozmiarKontenera; }
    static void KopiujZSieciDoPliku(const std::string& symbol, const std::string& plik);

    // ---- IJednOdniesWlasciciel (the estimate's own reference units).
    bool JestKosztorysem() const override { return true; }
    int NrWlasciciela() const override { return 0; }
    TJednOdnies* JednOdniesNadrzedne() override { return nullptr; }
    std::vector<TJednOdnies*> JednOdniesPodrzedne() override;
    void Powiadom(TWermatObj& obj, int rodzaj, std::uint32_t maska) override;
    TJednOdnies* JednOdniesNr(int nr) override;

private:
    // First: every list and object of the estimate counts in them until it goes.
    mutable TLicznikiModelu fLiczniki;

    // Blocks of the container's own (Wermat2_Kontener_Bloki.cpp) and the frame's parts.
    void ZapiszUstawienia(TStream& stream) const;
    void WczytajUstawienia(TStream& stream);
    void ZapiszNarzuty(TStream& stream);
    void WczytajNarzuty(TStream& stream);
    void ZapiszNarzutyGrup(TStream& stream);
    void WczytajNarzutyGrup(TStream& stream);
    void ZapiszSymbole2(TStream& stream);
    void WczytajSymbole2(TStream& stream);
    void ZapiszNumSpec(TStream& stream);
    void WczytajNumSpecST(TStream& stream);
    void WczytajNumSpec(TStream& stream);
    void ZapiszNazwyJM(TStream& stream);
    void WczytajNazwyJM(TStream& stream);
    void WczytajBlokiNaglowka(TStream& stream);
    void ZapiszBlokiKontenera(TStream& stream);
    void WczytajBlokKontenera(std::uint16_t id, TStream& stream);
    std::int64_t fRozmiarKontenera = 0;
    std::int32_t fPozycjaBlokow = 0;  // the tagged section's offset from the last head read

    void KasujBledy();
    void Sprawdz();
    void SprawdzWartosciKosztorysu(TBledy& bledy);
    void RozbijCeny();
    void LiczKoszt();
    void ZastapPoziomy(std::unique_ptr<TPoziomyCen>& moje, const TPoziomyCen& nowe);

    int fPoziomUpdate = 0;
    bool fZmianaWUpdate = false;
    std::uint8_t fRodzajeWUpdate = 0;
    std::uint32_t fMaskaWUpdate = 0;
    bool fCzyszczenie = false;
    bool fBezCzyszczenia = false;
    std::unique_ptr<std::vector<TKosztorysSkladowy>> fSkladowe;
    bool fTrybPrzegladania = false;
    std::uint8_t fFlagi = 0;
    std::string fSymbol;
    std::unique_ptr<TNazwyKoszt> fNazwy;
    std::unique_ptr<TJednOdnies> fJednOdnies;
    std::unique_ptr<THistZmian> fHistZmian;
    bool fTrybPrzedmiar = false;
    std::uint8_t fTypKosztorysu = kOfertowy;
    bool fBezZaokraglen = false;
    std::uint8_t fDokladnosc[5] = {1, 3, 2, 0, 0};
    std::unique_ptr<TPoziomyCen> fPoziomyCenT;
    std::unique_ptr<TPoziomyCen> fPoziomyCenI;
    std::unique_ptr<TParamWydruku> fParamWydruku;
    std::unique_ptr<TWermatSzablony> fSzablony;
    std::unique_ptr<TOkresyRozl> fOkresyRozl;
    // Change counters (see ZmianaWGrupie); before the lists, whose members count as they go.
    std::uint64_t fZmianyWszystkie = 0, fZmianyWGrupach = 0, fZmianyPowiazan = 0;
    bool fZmianaZGrupy = false;
    std::uint64_t fZmianyPozaGrupamiKopii = 0;
    const std::uint64_t fIdKopii = NowyZnacznik();
    ICzesciGrup* fCzesciZapisu = nullptr;
    friend class TOdroczoneUzycia;
    TOdroczoneUzycia* fOdroczoneUzycia = nullptr;
    // Before the groups, which mark themselves in it until they go.
    TGrupyPrzeliczenia fGrupyPrzeliczenia;
    std::unique_ptr<TGrupy> fGrupy;
    std::unique_ptr<TGrupyRO> fGrupyGlowne;
    std::uint64_t fPokolenieGlownych = 0;  // counts the builds of fGrupyGlowne
    std::unique_ptr<TSrodki> fSrodki;
    std::unique_ptr<TPozycjeRO> fPozycje;
    std::unique_ptr<TBledy> fBledy;
    std::unique_ptr<TWartosciKosztorys> fWartosci;
    int fPoziomPoliczenia = -1;  // the rounding level of the last calculation
    std::uint64_t fPrzebiegCen = 0;
    mutable TUzyciaRachunku fUzyciaRachunku;
    mutable TWyboryRachunku fWyboryRachunku;
    // What the change counters and the estimate's settings were when the group values and
    // the resource totals were last known to be complete. The settings are compared as
    // well, since some of them can be set without a notice.
    struct TUstawieniaSum {
        std::uint8_t Typ = 0;
        bool Przedmiar = false, BezZaokraglen = false;
        std::int32_t Dokl = 0;
        bool operator==(const TUstawieniaSum&) const = default;
    };
    struct TUstawieniaGrup {
        TUstawieniaSum Sumy;
        std::uint8_t TypJednostek = 0, DoklIlosci = 0, DoklCeny = 0;
        bool Okresy = false;
        Extended KwotaKosztow = 0, KwotaZysku = 0, StawkaDopR = 0;
        std::array<Single, 15> Narzuty{};  // the sets the top groups inherit
        bool operator==(const TUstawieniaGrup&) const = default;
    };
    struct TStanPrzeliczenia {
        bool GrupyPelne = false;  // the last calculation ended and left every group current
        bool Rozbite = false;     // ... and split the works prices into the groups' records
        std::uint64_t ZmianyPoza = 0;
        TUstawieniaGrup Ustawienia;
        bool SumyPelne = false;   // the resource totals hold every use's contribution
        bool SumyOdNowa = false;  // ... summed whole, none replaced one by one since
        std::uint64_t SumyZmianyPoza = 0, SumyPowiazania = 0;
        TUstawieniaSum UstawieniaSum;
    } fStan;
    TUstawieniaSum UstawieniaSum() const;
    TUstawieniaGrup UstawieniaGrup() const;
    std::uint64_t ZmianyPozaGrupami() const { return fZmianyWszystkie - fZmianyWGrupach; }
    bool SumySrodkowAktualne() const;
    // The steps of Przelicz: whether every group is done afresh (and the kept state that
    // follows), the groups themselves, and the estimate's records (true: works prices split).
    bool WszystkieGrupyOdNowa(const TUstawieniaGrup& ustawienia);
    void PrzeliczGrupy(bool wszystkie);
    bool LiczSumyKosztorysu();
    void PrzeliczOznaczone(std::vector<TGrupa*> oznaczone);
    void DodajWklad(TPozycja& p, bool liczona, bool odNowa, int dokl);
    // The whole estimate's resource totals summed by number (TUzyciaRachunku); false when
    // the numbers did not hold and the objects' totals are still to be summed.
    bool SumujSrodkiWgNumerow(int dokl);
    // The totals are summed as of now (from nothing when `odNowa`).
    void OznaczSumy(bool odNowa);
    IZbiorWermata* fZbiory[kZbiorowKosztorysu] = {};
};

// Closes a change bracket whatever happens in its scope.
class TWermatUpdate {
public:
    explicit TWermatUpdate(TWermat2& k) : fK(k) { fK.BeginUpdate(); }
    ~TWermatUpdate();
    TWermatUpdate(const TWermatUpdate&) = delete;
    TWermatUpdate& operator=(const TWermatUpdate&) = delete;

private:
    TWermat2& fK;
};

// ---- Free routines (Wermat2_Podstawa.cpp).

// The price of a symbol in a price-list data set: 0 for a symbol without a catalogue index
// or when the list is absent or closed; a material's price is converted from its catalogue
// unit to `jm`, and `zKZ` tells whether the list includes purchase costs.
Extended CenaZCennikaZb(std::uint8_t typ, const std::string& symbol, const std::string& jm, bool* zKZ,
                        IZbiorWermata* katalogMat, IZbiorWermata* cennik);
// The basis word of an item for printouts by its kind letter: for a catalogue norm (blank)
// empty when the symbol begins with " 000", else the catalogue's name that `nazwaKatalogu`
// gives for the symbol's first four characters ("KNR" without a look-up); other letters as
// `SlowoPodstawy`.
void PodstawaPozycji(char litera, std::string_view symbol,
                     const std::function<std::string(std::string_view)>& nazwaKatalogu, std::string& tekst);
// Splits an item basis typed by the user ("KNR 2-02 ...") into the kind letter and the symbol.
bool RozbierzPodstawe(const std::string& tekst, char& litera, std::string& symbol);
// The basis word of an item kind letter other than a catalogue norm ("SCAL", "ROB" ...); a
// single blank for an unknown letter.
std::string SlowoPodstawy(char litera);
// The text, or "........" ("....." for the short form) for a blind estimate.
void TekstSlepy(const std::string& tekst, const TWermat2& kosztorys, std::string& wynik);
void TekstSlepyKrotki(const std::string& tekst, const TWermat2& kosztorys, std::string& wynik);
// A stored reference to an item: its group's 1-based index and its 1-based number in the
// group; -1 for none.
void ZapiszOdwolaniePozycji(TStream& stream, const TPozycjaBaza* pozycja);
void CzytajOdwolaniePozycji(TStream& stream, TWermat2& kosztorys, TPozycjaBaza*& pozycja);

}  // namespace lurax
