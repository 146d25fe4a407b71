/*
 * Answers the title data's questions from two data sets held by reference, which must outlive this
 * object. Reads first place the dictionary on a record through NaSymbolu, so they move its cursor;
 * writes go straight to the set. A closed set or a missing record gives empty names, zero card
 * numbers or false.
 */
#include "estimate/SlownikNazw.h"

#include "catalogs/zbInne.h"

namespace lurax {

bool TSlownikNazw::NaSymbolu(int rodzaj, const std::string& symbol) {
    const std::string klucz = TZbSlownik::KluczSlownika(rodzaj, symbol);
    if (klucz.empty() || !fSlownik.Active()) return false;
    // Settles an edit still pending in the set before FindKey moves it to another record.
    fSlownik.CheckBrowseMode();
    return fSlownik.FindKey({klucz});
}

std::string TSlownikNazw::Nazwa(std::string_view symbol, int rodzaj) {
    const std::string s(symbol);
    return NaSymbolu(rodzaj, s) ? fSlownik.NazwaSymbolu(s, rodzaj) : std::string();
}

void TSlownikNazw::KartyFirm(std::string_view symbol, bool podzial, std::int32_t& zamaw, std::int32_t& wykon,
                             std::int32_t& sporz) {
    // Zeroed first, so a symbol without a record reports 0, the number ZnajdzKarte treats as no
    // card.
    zamaw = wykon = sporz = 0;
    const std::string s(symbol);
    // The estimate's own cards; an estimate divided into building and object takes the
    // object's or the building's when it has none of its own.
    bool jest = NaSymbolu(4, s);
    // The first kind found ends the search, so the building is looked up just when the object has
    // no record.
    if (!jest && podzial) jest = NaSymbolu(3, s) || NaSymbolu(1, s);
    if (!jest) return;
    std::int64_t z = 0, w = 0, p = 0;
    fSlownik.KartyFirm(s, podzial, z, w, p);
    zamaw = static_cast<std::int32_t>(z);
    wykon = static_cast<std::int32_t>(w);
    sporz = static_cast<std::int32_t>(p);
}

void TSlownikNazw::ZapiszNazwe(std::string_view symbol, int rodzaj, std::string_view nazwa) {
    fSlownik.ZapiszNazwe(std::string(symbol), rodzaj, std::string(nazwa));
}

void TSlownikNazw::ZapiszKarty(std::string_view symbol, std::int32_t zamaw, std::int32_t wykon, std::int32_t sporz) {
    fSlownik.ZapiszKarty(std::string(symbol), zamaw, wykon, sporz);
}

bool TSlownikNazw::ZnajdzKarte(std::int32_t nr, TKartaFirmy& karta) {
    // On false `karta` keeps what the caller had in it.
    if (nr == 0 || !fKarty.Active() || !fKarty.ZnajdzKarte(nr)) return false;
    karta.Nazwa1 = fKarty.FieldByName("Nazwa1").AsString();
    karta.Nazwa2 = fKarty.FieldByName("Nazwa2").AsString();
    karta.AdresPelny = fKarty.AdresPelny();
    return true;
}

}  // namespace lurax
