// The works price of an item on one side (`TPozCena`: contractor `CenaT`, investor `CenaI`)
// and the item's auxiliary materials (`TMaterPom`). Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lurax {

class IZbiorWermata;
class TPozycja;
class TPozycjeRO;

class TPozCena : public TWermatObj {
public:
    explicit TPozCena(TPozycja& pozycja);

    const char* ClassName() const override { return "TPozCena"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return fPozycja; }
    // A one-element list holding the item, made on first use (for lists of items); the
    // item keeps it (TPozycja::ListaSiebie), one for both sides.
    TPozycjeRO& ListaPozycji();

    bool Aktywna() const { return fAktywna; }
    bool Wlasna() const { return fWlasna; }
    Extended Cena() const { return fCena; }
    bool JestZerowa() const;

    // `Wlasna` and the price cleared; the active flag too when asked.
    void Wyczysc(bool zAktywna);
    void Assign(const TPozCena& zrodlo, bool tylkoFlaga);
    // Clearing the active flag clears `Wlasna`; setting `Wlasna` sets the active flag.
    void setAktywna(bool b);
    void setWlasna(bool b);
    // A price per norm unit, rounded to the estimate's unit-price precision in the unit of
    // the item's unit values; true when the stored price changed. No notice.
    bool UstawCene(Extended x);
    void setCenaWlasna(Extended x);
    // Mode above 1 makes the price the user's own, and so active.
    void setCena(int tryb, Extended x);
    // The user's own price as another program computed it (a file's unit price): kept to
    // nine decimals, not to the estimate's unit-price precision, which would round 1.2345
    // per m3 (123.45 per 100 m3).
    void setCenaDokladna(Extended x);
    // The works price of the item's symbol in a catalogue of works prices (`listaA` for
    // symbols beginning with "A"); 0 when not found; never the user's own.
    void PobierzCene(IZbiorWermata* lista, IZbiorWermata* listaA);
    // After a calculation: the item's unit total as its works price.
    void UstawZWartosci();

    // Mode byte: 1 own (or forced), 2 active, 0 neither.
    std::uint8_t ZapiszTryb(bool wymusWlasna) const;
    void WczytajTryb(std::uint8_t tryb);
    // Header, the price and 56 bytes of zeros (read and ignored).
    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;
    // The three fields inside a sub-item block: active, own, price.
    void WczytajBlok(TStream& stream);
    void ZapiszBlok(TStream& stream) const;

private:
    void Zmiana();
    // The price rounded to `miejsca` decimals in the unit of the item's unit values.
    bool UstawCene(Extended x, int miejsca);
    void UstawCeneTrybu(int tryb, Extended x, int miejsca);

    // Nothing here needs a destructor: an item holds both prices in place past what freeing
    // it reads.
    TPozycja& fPozycja;
    bool fAktywna = false;
    bool fWlasna = false;
    Extended fCena;  // 0 at first (set in the constructor)
};

class TMaterPom : public TWermatObj {
    // First, in the space the object header leaves; the item before the amounts, so that
    // they start on their 16-byte bound with no gap before them (64 bytes in all).
    std::uint8_t fTyp = 0;  // kBrak

public:
    // Set by the calculation: whether the amount per unit overflows 8 digits, and the
    // amount (below).
    bool Przekroczenie = false;

private:
    TPozycja& fPozycja;

public:
    enum : std::uint8_t { kBrak = 0, kOdR = 1, kOdM = 2 };

    explicit TMaterPom(TPozycja& pozycja) : TWermatObj("*MP*"), fPozycja(pozycja) {}

    const char* ClassName() const override { return "TMaterPom"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return fPozycja; }

    std::uint8_t Typ() const { return fTyp; }
    Extended Stawka() const { return fStawka; }
    Extended Wartosc = 0;

    void setTyp(std::uint8_t t);
    // Rounded to 0.00001.
    void setStawka(Extended x);
    void Assign(const TMaterPom& zrodlo);
    // The fixed name of the auxiliary-materials line, in the internal letter code.
    static std::string getNazwa();

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    Extended fStawka = 0;
};

}  // namespace lurax
