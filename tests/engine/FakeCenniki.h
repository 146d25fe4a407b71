// Stand-ins for the price lists of the estimate window, as the estimate reads them.
#pragma once

#include "engine/Wermat2.h"

#include "core/CpLiteral.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::testing {

// The symbol without the blanks of its fixed width.
inline std::string Klucz(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// A price list: prices by index, its purchase-costs flag, the state of its value cache
// at every look-up, and the prices stored into it.
struct FakeCennik : IZbiorWermata {
    bool aktywny = true;
    bool zKZ = false;
    bool rzuc = false;
    bool bufor = false;
    int wlaczenia = 0;
    std::vector<bool> buforPrzyCenie;
    std::map<std::string, Extended> ceny;
    std::map<std::string, Extended> zapisane;

    bool Aktywny() const override { return aktywny; }
    bool CennikZKZ() const override { return zKZ; }
    bool Cena(std::string_view s, Extended& c) override {
        buforPrzyCenie.push_back(bufor);
        if (rzuc) throw EWermatError("brak połączenia"_cp);
        auto it = ceny.find(Klucz(s));
        if (it == ceny.end()) return false;
        c = it->second;
        return true;
    }
    void BuforCen(bool wlacz) override {
        bufor = wlacz;
        wlaczenia += wlacz;
    }
    void UstawCene(std::string_view s, Extended c) override { zapisane[std::string(s)] = c; }
};

}  // namespace lurax::testing
