// Price variants of a resource: offer variants (`TSrCenaT` in `TSrCenyT`) and investor
// variants (`TSrCenaI` in `TSrCenyI`); each knows the items whose uses refer to it.
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Listy.h"

#include <cstdint>
#include <memory>

namespace lurax {

class IZbiorWermata;
class TSrodek;

class TSrCena : public TWermatObj {
public:
    explicit TSrCena(TSrodek* srodek) : TWermatObj("*"), fSrodek(srodek) {
        ZerujBajty(Ilosc, fCena, fStawka, fCenaWspPrzebiegu);
    }
    const char* ClassName() const override { return "TSrCena"; }
    void ZapowiedzCzesciZwalniane() const noexcept override { fPozycje.ZapowiedzTablice(); }

    TSrodek* Srodek() const { return fSrodek; }
    void setSrodek(TSrodek* s) { fSrodek = s; }
    TPozycjeRO& Pozycje() { return fPozycje; }
    const TPozycjeRO& Pozycje() const { return fPozycje; }

    Extended Cena() const { return fCena; }
    Extended Stawka() const { return fStawka; }
    bool Zamrozona() const { return fZamrozona; }
    // The fields lie bytes first, in the space the object header leaves, the numbers and the
    // resource up to the amounts' 16-byte bound, then the amounts and the rest: the variant
    // ends at 152 bytes, where its side's own bytes follow in the tail (160 bytes in all; a
    // large estimate holds tens of thousands of variants).
    bool Zmieniona = false;

protected:
    bool fZamrozona = false;

public:
    int NrRoboczy = 0;

protected:
    mutable int fNrWLiscie = 0;
    mutable std::int32_t fNrRachunku = 0;
    TSrodek* fSrodek;

public:
    // The resource's quantity at this price in the whole estimate (set by the calculation).
    Extended Ilosc;  // 0 at first, as the amounts below
    // The number the calculation keeps the variant's price under (TUzyciaRachunku; 0: none).
    std::int32_t NrRachunku() const { return fNrRachunku; }
    void setNrRachunku(std::int32_t nr) const { fNrRachunku = nr; }

    virtual void Zapisz(TStream& stream) const = 0;
    virtual void Wyczysc();
    virtual Extended getCenaZKZ() const = 0;
    virtual bool CenaZerowa() const;
    virtual int getListIndex() const = 0;
    // Asks for what `getListIndex` reads (the resource's list and this price's slot in it)
    // ahead of a walk over many uses; the resource itself should be on its way already.
    virtual void ZapowiedzIndeks() const = 0;
    // Asks for this price up to what `getListIndex` reads of it.
    void ZapowiedzSiebie() const { ZapowiedzDoPola(this, fNrWLiscie); }
    // Asks for what the calculation reads and writes of the price (up to the price kept
    // for a run).
    void ZapowiedzDlaRachunku() const { ZapowiedzDoPola(this, fPrzebiegCeny); }
    // The price with the side levels' coefficient for the resource kind, rounded to 0.01:
    // the unit price the calculation uses.
    Extended getCenaWsp() const;
    // The same with the levels' coefficients of labour, materials and equipment (in this
    // order, each on its step) taken once for the many uses an item prices.
    Extended getCenaWsp(const Extended wspPoziomow[3]) const;
    // The same, worked out once per calculation run (TWermat2::PrzebiegCen, 0 for none)
    // however many uses ask for it.
    Extended getCenaWsp(const Extended wspPoziomow[3], std::uint64_t przebieg) const {
        if (przebieg == 0) return getCenaWsp(wspPoziomow);
        if (fPrzebiegCeny != przebieg) {
            fCenaWspPrzebiegu = getCenaWsp(wspPoziomow);
            fPrzebiegCeny = przebieg;
        }
        return fCenaWspPrzebiegu;
    }
    virtual Extended getCenaWspKZ() const = 0;
    Extended getCenaWpisana() const;
    Extended getWartosc() const;
    // The value at a unit price already taken by getCenaWsp: what getWartosc gives, for a
    // list that shows both.
    Extended getWartoscPrzyCenie(Extended cenaWsp) const;
    Extended getWartoscKZ() const;

    void setStawka(Extended x);
    void setZamrozona(bool b);
    // Rescales the norm quantities of the items that use this price so that the total
    // becomes q (rounded to the resource-quantity decimals of the printouts).
    void setIlosc(Extended q);

    // Price lists (Wermat2_Srodki_Cenniki.cpp). Whether the price differs from what the
    // lists would give: false for labour, a resource without catalogue index, a one-off
    // equipment cost, or a symbol the estimate's catalogue lacks; else the own-prices
    // list's price may excuse it, and then the levels' price decides.
    bool RoznaOdCennikow() const;
    // The price as the list `cennik` would hold it: a material's price gains the side
    // levels' purchase costs for a list with them and is converted to the catalogue
    // record's unit. A price with purchase costs for a list without them ends with EAbort.
    Extended CenaDoCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const;
    // Stores that price under the resource's symbol (the data set's UstawCene); false for
    // labour, resources without catalogue index, one-off equipment costs, a missing list
    // and when the price cannot go to that list.
    bool ZapiszDoCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const;

protected:
    // The price the lists are compared with and whether it includes purchase costs.
    virtual Extended CenaDlaCennika(bool& zKZ) const = 0;
    friend class TSrCenyT;
    friend class TSrCenyI;
    bool JestMaterialem() const;
    Extended WspPoziomow() const;
    void Zmiana();
    // Whether the variant counts for the investor's materials may have changed.
    void ZmianaWyboru();
    bool UstawCene(Extended x);  // rounded to 0.01; true when changed

    // The position in the resource's list when last asked (checked before it is trusted).
    template <typename Lista>
    int PozycjaW(const Lista& lista) const {
        if (fNrWLiscie < 1 || fNrWLiscie > lista.GetCount() || lista.GetItem(fNrWLiscie) != this)
            fNrWLiscie = lista.IndexOf(this);
        return fNrWLiscie;
    }

    Extended fCena;
    Extended fStawka;
    mutable Extended fCenaWspPrzebiegu;
    mutable std::uint64_t fPrzebiegCeny = 0;
    // The only member whose life ends with work: when the whole estimate goes, the variants'
    // lists give back this list's array and the variant's block without its destructor
    // (TSrCenyT::~TSrCenyT), so a member that needs one must be given back there too.
    TPozycjeRO fPozycje;
};

class TSrCenaT final : public TSrCena {
public:
    using TSrCena::TSrCena;
    static std::unique_ptr<TSrCenaT> CreateFromStream(TSrodek* srodek, int wersja, TStream& stream);
    const char* ClassName() const override { return "TSrCenaT"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    std::uint8_t WM() const { return fWM; }
    void setWM(std::uint8_t wm);
    void setCena(Extended x);

    void Zapisz(TStream& stream) const override;
    void Wyczysc() override;
    Extended getCenaZKZ() const override;
    Extended getCenaWspKZ() const override;
    int getListIndex() const override;
    void ZapowiedzIndeks() const override;
    // Same price, rate, frozen flag and mode: what merging requires.
    bool TaSama(const TSrCenaT& inna) const;

protected:
    Extended CenaDlaCennika(bool& zKZ) const override;

private:
    friend class TSrCenyT;
    std::uint8_t fWM = 0;
};

class TSrCenaI final : public TSrCena {
public:
    using TSrCena::TSrCena;
    static std::unique_ptr<TSrCenaI> CreateFromStream(TSrodek* srodek, int wersja, TStream& stream);
    const char* ClassName() const override { return "TSrCenaI"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    bool WliczoneKZ() const { return fWliczoneKZ; }
    bool MatInw() const { return fMatInw; }
    void setMatInw(bool b);
    void setCenaBezKZ(Extended x);
    void setCenaZKZ(Extended x);
    void setCena(bool zKZ, Extended x);
    Extended getCena(bool zKZ) const;

    void Zapisz(TStream& stream) const override;
    void Wyczysc() override;
    Extended getCenaZKZ() const override;
    Extended getCenaWspKZ() const override;
    int getListIndex() const override;
    void ZapowiedzIndeks() const override;
    bool TaSama(const TSrCenaI& inna) const;

protected:
    Extended CenaDlaCennika(bool& zKZ) const override;

private:
    friend class TSrCenyI;
    bool fWliczoneKZ = false;
    bool fMatInw = false;
};

class TSrCenyT : public TWermatLista {
public:
    explicit TSrCenyT(TSrodek* srodek);
    ~TSrCenyT() override;
    const char* ClassName() const override { return "TSrCenyT"; }
    TSrCenaT* GetItem(int i) const { return static_cast<TSrCenaT*>(TWermatLista::GetItem(i)); }
    TSrodek* Srodek() const { return fSrodek; }

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    // Non-frozen first, then by the price with purchase costs.
    void Sortuj();
    // A variant with this price (any for a negative price), frozen flag and mode; mode 0 or
    // 5 matches any mode and rate.
    TSrCenaT* Szukaj(const TSrCenaT* oprocz, bool zamrozona, Extended stawka, std::uint8_t wm, Extended cena) const;
    TSrCenaT* Znajdz(bool zamrozona, Extended stawka, std::uint8_t wm, Extended cena) const {
        return Szukaj(nullptr, zamrozona, stawka, wm, cena);
    }
    // A negative price takes the levels' default.
    TSrCenaT* ZnajdzLubDodaj(bool zamrozona, std::uint8_t wm, Extended stawka, Extended cena);
    // Merges every variant identical to v into it (uses re-pointed), then sorts.
    void Scal(TSrCenaT& v);

private:
    TSrodek* fSrodek;
};

class TSrCenyI : public TWermatLista {
public:
    explicit TSrCenyI(TSrodek* srodek);
    ~TSrCenyI() override;
    const char* ClassName() const override { return "TSrCenyI"; }
    TSrCenaI* GetItem(int i) const { return static_cast<TSrCenaI*>(TWermatLista::GetItem(i)); }
    TSrodek* Srodek() const { return fSrodek; }

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    void Sortuj();
    TSrCenaI* Szukaj(const TSrCenaI* oprocz, bool zamrozona, Extended stawka, bool zKZ, Extended cena) const;
    TSrCenaI* Znajdz(bool zamrozona, Extended stawka, bool zKZ, Extended cena) const {
        return Szukaj(nullptr, zamrozona, stawka, zKZ, cena);
    }
    TSrCenaI* ZnajdzLubDodaj(bool zamrozona, bool zKZ, Extended stawka, Extended cena);
    void Scal(TSrCenaI& v);

private:
    TSrodek* fSrodek;
};

}  // namespace lurax
