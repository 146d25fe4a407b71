// The title data of an estimate (`TNazwyKoszt`): one plain name or the split description
// construction / object / kind of works, the location, the ordering party, the contractor
// and the preparer (two name lines and an address each), a comment and the CPV code. It is
// filled from, stored to and compared with the shared dictionary of names and the
// contractor cards, which the catalogue layer provides through the interfaces below.
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lurax {

class TStream;
class TWermat2;

// A contractor card as the title data reads it.
struct TKartaFirmy {
    std::string Nazwa1;
    std::string Nazwa2;
    std::string AdresPelny;
};

// The dictionary of names of the estimates, keyed by the estimate's symbol. Kinds: 1
// construction, 2 location (two lines), 3 object.
class ISlownikNazw {
public:
    virtual ~ISlownikNazw() = default;
    // The name of the kind, empty when the dictionary has none.
    virtual std::string Nazwa(std::string_view symbol, int rodzaj) = 0;
    // The card numbers of the three parties (0 for none).
    virtual void KartyFirm(std::string_view symbol, bool podzial, std::int32_t& zamaw, std::int32_t& wykon,
                           std::int32_t& sporz) = 0;
    virtual void ZapiszNazwe(std::string_view symbol, int rodzaj, std::string_view nazwa) = 0;
    virtual void ZapiszKarty(std::string_view symbol, std::int32_t zamaw, std::int32_t wykon, std::int32_t sporz) = 0;
};

class IKartyFirm {
public:
    virtual ~IKartyFirm() = default;
    // False when there is no card of that number.
    virtual bool ZnajdzKarte(std::int32_t nr, TKartaFirmy& karta) = 0;
};

class TNazwyKoszt : public TWermatObj {
public:
    static constexpr int kPola = 15;
    // Text numbers.
    enum : int {
        kProstaNazwa = 1,
        kBudowa,
        kObiekt,
        kRodzajRobot,
        kLokaliz1,
        kLokaliz2,
        kZamawNazwa1,
        kZamawNazwa2,
        kZamawAdres,
        kWykonNazwa1,
        kWykonNazwa2,
        kWykonAdres,
        kSporzNazwa1,
        kSporzNazwa2,
        kSporzAdres,
    };

    // `wlasciciel` may be nullptr (a loose copy): such title data report no changes.
    explicit TNazwyKoszt(TWermat2* wlasciciel);
    static std::unique_ptr<TNazwyKoszt> CreateKopia(TWermat2* wlasciciel, const TNazwyKoszt& inne);

    const char* ClassName() const override { return "TNazwyKoszt"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    void Wyczysc();
    void Assign(const TNazwyKoszt& inne);
    bool Rowne(const TNazwyKoszt& inne) const;

    bool PodzialBudObRR() const { return fPodzialBudObRR; }
    void setPodzialBudObRR(bool wartosc);
    // Text n (1..15) without trailing blanks; empty for any other n.
    std::string getPole(int n) const;
    void setPole(int n, const std::string& tekst);
    std::string getKomentarz() const;
    void setKomentarz(const std::string& tekst);
    std::string getCPVsymbol() const;
    void setCPVsymbol(const std::string& tekst);
    std::string getCPVnazwa() const;
    void setCPVnazwa(const std::string& tekst);

    std::string getNazwa() const;
    // Lines n, n + 1, n + 2 (n = 7, 10 or 13) joined with CR.
    std::string getFirma(int n) const;
    std::string getLokalizacja() const;
    void setLokalizacja(const std::string& tekst);
    std::string getOpis(int maks) const;

    std::int32_t KartaZamaw = 0;
    std::int32_t KartaWykon = 0;
    std::int32_t KartaSporz = 0;
    bool RozneBudowa = false;
    bool RozneObiekt = false;
    bool RozneLokalizacja = false;
    bool RozneZamaw = false;
    bool RozneWykon = false;
    bool RozneSporz = false;

    void WczytajZeSlownika(ISlownikNazw& slownik, IKartyFirm& karty);
    void ZapiszDoSlownika(ISlownikNazw& slownik, bool wymus);
    bool PorownajZeSlownikiem(ISlownikNazw& slownik, IKartyFirm& karty);

    // The names record of the container header (texts cut to 59 characters).
    void ZapiszNaglowek(TStream& stream) const;
    void WczytajNaglowek(TStream& stream, int wersja);
    // Blocks 101, 120 and 121: the writers write whole blocks, the readers their content.
    void Zapisz101(TStream& stream) const;
    void Wczytaj101(TStream& stream);
    void Zapisz120(TStream& stream) const;
    void Wczytaj120(TStream& stream);
    void Zapisz121(TStream& stream) const;
    void Wczytaj121(TStream& stream);

private:
    void Zmieniono();
    std::string SymbolKosztorysu() const;

    TWermat2* fWlasciciel;
    bool fPodzialBudObRR = true;
    std::string fPola[kPola];
    std::string fKomentarz;
    std::string fCPVsymbol;
    std::string fCPVnazwa;
};

}  // namespace lurax
