// The estimate's collections and what the estimate needs of the objects in them.
//
// Groups, items and resources are separate units built on this document. The estimate
// reaches them only through the abstract bases below, so its change protocol, caches,
// price stripping and validation work whatever those classes hold:
//   - `TGrupa` derives from `TGrupaBaza`, lives in the estimate's flat `TGrupy` list and
//     keeps its items in an owning list derived from `TPozycjeX` (`TPozycje`);
//   - `TPozycja` derives from `TPozycjaBaza`;
//   - `TSrodek` derives from `TSrodekBaza` and lives in `TSrodki`.
// Each passes its change notices upward through `IWermatZmiany` (an item to its parent item
// or group, a group to the estimate's `Changed`). Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace lurax {

class TBledy;
class TGrupa;
class TGrupaBaza;
class TJednOdnies;
class TPozycjaBaza;
class IZbiorWermata;
class TPozycjeX;
class TSrodek;
class TWermat2;

// A change entry: the estimate's `Changed` and the change entries of groups and items.
// kind: 0 group structure, 1 item list of a group, 2 values, 3 norm or unit, 4 kind, mode or
// price levels, 5 rounding and precision, 6 texts and marks only; mask: printout elements
// whose prepared printouts become stale (bit n for element n).
class IWermatZmiany {
public:
    virtual ~IWermatZmiany() = default;
    virtual void Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) = 0;
};

// Change kinds and the printout masks used across the model.
enum : int {
    kZmianaGrup = 0,
    kZmianaPozycji = 1,
    kZmianaWartosci = 2,
    kZmianaNormy = 3,
    kZmianaTypu = 4,
    kZmianaZaokraglen = 5,
    kZmianaTekstow = 6,
};
inline constexpr std::uint32_t kMaskaBrak = 0;
inline constexpr std::uint32_t kMaskaEl1do8 = 510;
inline constexpr std::uint32_t kMaskaWszystkie = 4094;
inline constexpr std::uint32_t kMaskaBez7 = 382;

// What the estimate needs of a group.
class TGrupaBaza : public TWermatObj {
public:
    virtual TWermat2& KosztorysBaza() const = 0;
    // Parent group; nullptr for a top group.
    virtual TGrupaBaza* NadrzednaBaza() const = 0;
    virtual TJednOdnies& JednOdniesGrupy() = 0;
    // The group's own items (not those of its subgroups).
    virtual TPozycjeX& ListaPozycji() = 0;
    // Drops the calculated state of every item (with the measurement lines when asked).
    virtual void KasujPoliczone(bool zeSkladnikami) = 0;
    // Drops the caches of direct subgroups and of all descendants.
    virtual void KasujPodGrupy() = 0;
    // The group's part of stripping prices: a top group (`glowna`) zeroes its fixed
    // indirect-cost and profit amounts; every group makes its three overhead sets inherited
    // again, and so do its items (through sub-items), whose price records are reset.
    virtual void UsunCeny(bool glowna) = 0;
    // Appends the problems of the group and of its items (outside bill-of-quantities mode
    // also prices and overflows).
    virtual void Sprawdz(TBledy& bledy, bool przedmiar) = 0;

protected:
    using TWermatObj::TWermatObj;
};

// What the estimate needs of an item.
class TPozycjaBaza : public TWermatObj {
public:
    virtual TGrupaBaza* GrupaBaza() const = 0;

protected:
    using TWermatObj::TWermatObj;
};

// What the estimate needs of a resource.
class TSrodekBaza : public TWermatObj {
public:
    // Removes every price (a one-off equipment cost is zeroed, price variants cleared).
    virtual void UsunCeny() = 0;

protected:
    using TWermatObj::TWermatObj;
};

// Group lists: the estimate's owning flat list and views of it (top groups, subgroups).
class TGrupyRO : public TWermatLista {
public:
    TGrupyRO() : TWermatLista(false) {}
    const char* ClassName() const override { return "TGrupyRO"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;
    TGrupaBaza* GrupaBaza(int i) const { return static_cast<TGrupaBaza*>(GetItem(i)); }
    TGrupa* Grupa(int i) const;
    // The first group other than `oprocz` whose own symbol equals the text exactly.
    TGrupa* SzukajSymbolu(const std::string& symbol, const TGrupa* oprocz) const;

protected:
    TGrupyRO(TTagObiektu tag, bool wlasna) : TWermatLista(tag, wlasna) {}
};

// The operations on groups are in Wermat2_Listy_Grupy.cpp.
class TGrupy : public TGrupyRO {
public:
    explicit TGrupy(TWermat2& kosztorys) : TGrupyRO("#GRUPY#", true), fKosztorys(kosztorys) {
        NalezyDo(LicznikiKosztorysu(kosztorys));
    }
    ~TGrupy() override;
    const char* ClassName() const override { return "TGrupy"; }
    // The estimate's own groups are described in full (only views list one line per group).
    void OpiszPola(void* node, const TOpisCallback& callback) override { TWermatLista::OpiszPola(node, callback); }
    TWermat2& Kosztorys() const { return fKosztorys; }
    // The highest group level (0 for an empty list), cached until the parents change.
    int MaxPoziom();
    void setMaxPoziom(int poziom) { fMaxPoziom = poziom; }
    void KasujPozycje() { fMaxPoziom = -1; }
    // Every group's subgroup lists go stale at once when this count moves: a change of the
    // group structure then costs one step, not a walk over all groups (a large estimate built
    // group by group would otherwise pay for every group on each new one).
    std::uint64_t PokoleniePodgrup() const { return fPokoleniePodgrup; }
    void KasujPodgrupyWszystkich() { ++fPokoleniePodgrup; }

    // Appends (or inserts at `index`) and notifies the estimate (kind 0).
    TGrupa* Dodaj(TGrupa* grupa);
    TGrupa* Wstaw(int index, TGrupa* grupa);
    TGrupa* DodajNowa();
    // A new group at `index` (after its parent's subtree) with the parent given.
    TGrupa* WstawNowa(int index, TGrupa* nadrzedna);
    // Moves a group and its whole subtree before position `na` (1..count+1, outside the
    // subtree); the parent links stay.
    void PrzesunGrupe(int z, int na);
    // Frees group i with its subtree and notifies the estimate.
    void Usun(int index) override;
    // Frees every group, from the last: parents stand before their children, so each
    // group's subtree is gone before the group and no group need look for its children.
    void Clear();
    bool UsuwaWszystkie() const { return fUsuwaWszystkie; }
    // Group i goes; its direct subgroups move up to its parent.
    void UsunZostawPodgrupy(int index);
    // A copy of a group with its subgroups under `nadrzedna`; nothing stays when it fails.
    TGrupa* KopiujGrupe(const TGrupa& zrodlo, TGrupa* nadrzedna, bool wszystkiePozycje, bool zNarzutami);
    // After the user changed a group's symbol: the following siblings get the next
    // symbols (asking first unless the group is the first); true when renumbered.
    bool PrzenumerujSymbole(TGrupa& grupa);
    // The renumbering itself, without the question.
    void PrzenumerujNastepne(TGrupa& grupa);
    // New sort keys for every group and the list ordered by them.
    void Sortuj();
    // The first group other than `oprocz` whose full symbol equals the text exactly.
    TGrupa* SzukajSymboluPelnego(const std::string& symbol, const TGrupa* oprocz) const;

    Extended SumaKwotKosztow() const;
    Extended SumaKwotZysku() const;
    bool MaKwotyKosztow() const;
    bool MaKwotyZysku() const;
    void ZerujKwotyKosztow();
    void ZerujKwotyZysku();

    // Stored form: header, count and group records; the groups' blocks; block 305 (parent
    // positions) and block 306 (the groups' texts).
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    void ZapiszBloki(TStream& stream) const;
    void ZapiszRodzicow(TStream& stream) const;
    void WczytajRodzicow(TStream& stream);
    void ZapiszTeksty(TStream& stream) const;
    void WczytajTeksty(TStream& stream);
    void OdswiezJednOdnies();

private:
    void Powiadom(int rodzaj);

    TWermat2& fKosztorys;
    std::uint64_t fPokoleniePodgrup = 0;
    bool fUsuwaWszystkie = false;
    int fMaxPoziom = -1;
    bool fNiszczenie = false;
};

// Item lists: the common base, and the view used for cached lists (all items of the
// estimate, items using a resource). The owning `TPozycje` of a group derives from TPozycjeX.
class TPozycjeX : public TWermatLista {
public:
    const char* ClassName() const override { return "TPozycjeX"; }
    TPozycjaBaza* PozycjaBaza(int i) const { return static_cast<TPozycjaBaza*>(GetItem(i)); }

protected:
    explicit TPozycjeX(bool wlasna) : TWermatLista(wlasna) {}
    TPozycjeX(TTagObiektu tag, bool wlasna) : TWermatLista(tag, wlasna) {}
};

class TPozycjeRO : public TPozycjeX {
public:
    TPozycjeRO() : TPozycjeX(false) {}
    const char* ClassName() const override { return "TPozycjeRO"; }
    // One line per item naming it (a price variant's users would otherwise be described in
    // full under every variant).
    void OpiszPola(void* node, const TOpisCallback& callback) override;
};

// The estimate's resources (owning), with an index by kind, symbol and name so that
// look-ups never scan the list. The operations are in Wermat2_Srodki.cpp.
// A resource's key in the resource index: kind, symbol and name, each compared once. The
// index keeps its own copies; a look-up passes views of the texts it asks for, so nothing is
// built for it.
struct TKluczSrodka {
    std::uint8_t Typ = 0;
    std::string Symbol, Nazwa;
};
struct TWidokKluczaSrodka {
    std::uint8_t Typ = 0;
    std::string_view Symbol, Nazwa;
};
struct THashKluczaSrodka {
    using is_transparent = void;
    std::size_t operator()(const TWidokKluczaSrodka& k) const;
    std::size_t operator()(const TKluczSrodka& k) const {
        return (*this)(TWidokKluczaSrodka{k.Typ, k.Symbol, k.Nazwa});
    }
};
struct TRownyKluczSrodka {
    using is_transparent = void;
    static TWidokKluczaSrodka W(const TKluczSrodka& k) { return {k.Typ, k.Symbol, k.Nazwa}; }
    static TWidokKluczaSrodka W(const TWidokKluczaSrodka& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const TWidokKluczaSrodka x = W(a), y = W(b);
        return x.Typ == y.Typ && x.Symbol == y.Symbol && x.Nazwa == y.Nazwa;
    }
};

class TSrodki : public TWermatLista {
public:
    explicit TSrodki(TWermat2& kosztorys);
    ~TSrodki() override;
    const char* ClassName() const override { return "TSrodki"; }
    TWermat2& Kosztorys() const { return fKosztorys; }
    TSrodekBaza* SrodekBaza(int i) const { return static_cast<TSrodekBaza*>(GetItem(i)); }
    TSrodek* Srodek(int i) const;

    void Usun(int index) override;
    // By kind, symbol, name, unit.
    void Sortuj();
    // The first resource other than `oprocz` with this kind, symbol (normalised) and name,
    // and this unit unless the unit is empty.
    TSrodek* Szukaj(const TSrodek* oprocz, std::uint8_t typ, const std::string& jm, const std::string& nazwa,
                    const std::string& symbol);
    TSrodek* Znajdz(std::uint8_t typ, const std::string& symbol, const std::string& jm, const std::string& nazwa) {
        return Szukaj(nullptr, typ, jm, nazwa, symbol);
    }
    TSrodek* ZnajdzLubDodaj(std::uint8_t typ, const std::string& symbol, const std::string& jm,
                            const std::string& nazwa);
    // Merges every other resource equal to r into it; then sorts.
    void Scal(TSrodek& r);
    // Every resource merged with its equals, and the equal price variants of each.
    void ScalWszystkie(const std::function<void(int)>& postep = nullptr);
    // Comparison sources 1 and 2: another estimate, or price lists with a catalogue.
    void UstawPorownanieKosztorys(int n, TWermat2* kosztorys);
    void UstawPorownanieCenniki(int n, IZbiorWermata* cennikM, IZbiorWermata* katalogMat, IZbiorWermata* cennikS);
    void WyczyscPorownanie(int n);
    struct TPorownanie {
        IZbiorWermata* CennikM = nullptr;
        IZbiorWermata* CennikS = nullptr;
        IZbiorWermata* KatalogMat = nullptr;
        TWermat2* Kosztorys = nullptr;
    };
    const TPorownanie& Porownanie(int n) const { return fPorownanie[n == 2 ? 1 : 0]; }
    void KopiujCenyTDoI();
    void KopiujCenyIDoT();
    // Whether some variant of the estimate's side has no price; one line per such variant.
    bool BrakiCen(std::vector<std::pair<std::string, TWermatObj*>>* linie);
    // The 1-based position of a resource (0 when absent), without a scan of the list
    // while the list stays as it was.
    int IndeksSrodka(const TSrodek* s) const;
    // The index needs rebuilding (a resource's kind or symbol changed).
    void KasujIndeks() { fIndeksWazny = false; }

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    void Indeksuj();
    void Przejmij(TSrodek& r, TSrodek& d);
    bool ScalDo(TSrodek& r, std::unordered_set<const TSrodek*>& usuniete);
    void UsunOznaczone(const std::unordered_set<const TSrodek*>& usuniete);
    static TWidokKluczaSrodka Klucz(const TSrodek& s);

    TWermat2& fKosztorys;
    TPorownanie fPorownanie[2];
    std::unordered_multimap<TKluczSrodka, TSrodek*, THashKluczaSrodka, TRownyKluczSrodka> fIndeks;
    bool fIndeksWazny = true;
    bool fNiszczenie = false;
};

}  // namespace lurax
