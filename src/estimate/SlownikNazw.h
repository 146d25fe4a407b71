// The estimates' names dictionary and the firms' cards as the title data reads them: names of
// a symbol's building, location and object, the three parties' card numbers, and a card's
// names and address, over the user's dictionary and cards sets. Main (GUI) thread only.
#pragma once

#include "engine/Wermat2_Obiekty_Nazwy.h"

namespace lurax {

class TZbKart;
class TZbSlownik;

class TSlownikNazw : public ISlownikNazw, public IKartyFirm {
public:
    TSlownikNazw(TZbSlownik& slownik, TZbKart& karty) : fSlownik(slownik), fKarty(karty) {}

    std::string Nazwa(std::string_view symbol, int rodzaj) override;
    void KartyFirm(std::string_view symbol, bool podzial, std::int32_t& zamaw, std::int32_t& wykon,
                   std::int32_t& sporz) override;
    void ZapiszNazwe(std::string_view symbol, int rodzaj, std::string_view nazwa) override;
    void ZapiszKarty(std::string_view symbol, std::int32_t zamaw, std::int32_t wykon, std::int32_t sporz) override;
    bool ZnajdzKarte(std::int32_t nr, TKartaFirmy& karta) override;

private:
    // Puts the dictionary on the record of the symbol's key of a kind; false when it has none.
    bool NaSymbolu(int rodzaj, const std::string& symbol);

    TZbSlownik& fSlownik;
    TZbKart& fKarty;
};

}  // namespace lurax
