// A query source for tests: answers page statements from a table in memory by their
// "LIMIT o,n", record-number statements with a set number, and records what was sent.
#pragma once

#include "catalogs/zb_net.h"

#include <functional>
#include <string>
#include <vector>

namespace lurax::test {

class TFakeZrodlo : public IZrodloZapytan {
public:
    using TWiersz = std::vector<std::optional<std::string>>;

    std::vector<TKolumnaOdpowiedzi> Kolumny;
    std::vector<TWiersz> Wiersze;
    std::vector<std::string> Wyslane;
    int Numer = 0;     // the answer to a record-number statement
    int Usuniete = 0;  // calls of UsunZBufora
    // Answers a statement itself when it returns an answer (or raises).
    std::function<std::optional<TOdpowiedzZapytania>(const std::string&)> Wlasne;

    // A table of n rows "K<i>" in one string column "INDE" (keys sort like numbers).
    void Klucze(int n, const std::string& name = "INDE") {
        Kolumny = {{name, "string", 8}};
        Wiersze.clear();
        for (int i = 0; i < n; ++i) {
            std::string k = std::to_string(i);
            Wiersze.push_back({std::string(4 - k.size(), '0') + k});
        }
    }

    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool, bool) override {
        Wyslane.push_back(sql);
        if (Wlasne)
            if (auto a = Wlasne(sql)) return a;
        TOdpowiedzZapytania a;
        a.Kolumny = Kolumny;
        if (sql.rfind("SELECT COUNT", 0) == 0) {
            a.Kolumny = {{"C", "integer", 11}};
            a.Dane.push_back({std::to_string(Numer)});
            a.Wiersze = a.Wszystkie = 1;
            return a;
        }
        auto limit = sql.rfind(" LIMIT ");
        int o = 0, n = 0;
        if (limit != std::string::npos) {
            std::string rest = sql.substr(limit + 7);
            o = std::stoi(rest.substr(0, rest.find(',')));
            n = std::stoi(rest.substr(rest.find(',') + 1));
        }
        for (int i = o; i < o + n && i < static_cast<int>(Wiersze.size()); ++i)
            a.Dane.push_back(Wiersze[static_cast<std::size_t>(i)]);
        a.Wiersze = static_cast<std::int32_t>(a.Dane.size());
        a.Wszystkie = static_cast<std::int32_t>(Wiersze.size());
        return a;
    }
    void UsunZBufora() override { ++Usuniete; }

    // Statements sent since the last call.
    std::vector<std::string> Nowe() {
        auto out = Wyslane;
        Wyslane.clear();
        return out;
    }
};

}  // namespace lurax::test
