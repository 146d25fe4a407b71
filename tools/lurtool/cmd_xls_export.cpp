// lurtool xls-export tabela|kalkulacja|przedmiar|limit|calosc FILE.lur OUT.xls|OUT.xlsx
//   [--service URL --user NAME]
// Exports an estimate file as a spreadsheet without a window, as the estimate window does:
// the kind follows the extension ("calosc", all four sheets, only as .xlsx). The file is
// opened read-only through the estimate manager. With a service (the password from
// LURAX_PASSWORD) the basis words of the items come from the catalogue list.
#include "Command.h"
#include "Session.h"

#include "catalogs/zbWyk.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Limit.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel1.h"
#include "exchange/export/WydrukiExcel2.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

using namespace lurax;

bool KoniecXlsx(const std::string& s) { return s.size() > 5 && s.compare(s.size() - 5, 5, ".xlsx") == 0; }

int Eksport(const std::string& rodzaj, const std::string& plik, const std::string& wynik, TZbWyk* wyk) {
    TWermatMgr mgr;
    mgr.OtworzZPliku(plik);
    mgr.zbiorWyk = wyk;
    TWermat2& k = mgr.getWermat();
    TCichyPostep postep;
    const bool xlsx = KoniecXlsx(wynik);
    if (rodzaj == "calosc") {
        if (!xlsx) {
            std::cerr << "lurtool xls-export: \"calosc\" is written only as .xlsx\n";
            return 2;
        }
        ZapiszKosztorysXlsx(wynik, k, postep, wyk);
    } else if (rodzaj == "tabela") {
        xlsx ? ZapiszTabeleXlsx(wynik, k, postep) : ZapiszTabeleXls(wynik, k);
    } else if (rodzaj == "kalkulacja") {
        xlsx ? ZapiszKalkulacjeXlsx(wynik, mgr, postep) : ZapiszKalkulacjeXls(wynik, mgr);
    } else if (rodzaj == "przedmiar") {
        xlsx ? ZapiszPrzedmiarXlsx(wynik, mgr, postep) : ZapiszPrzedmiarXls(wynik, mgr);
    } else if (rodzaj == "limit") {
        TWermatLimit limit;
        limit.Buduj(k);
        xlsx ? ZapiszLimitXlsx(wynik, k, limit, postep) : ZapiszLimitXls(wynik, k, limit);
    } else {
        std::cerr << "lurtool xls-export: unknown export \"" << rodzaj << "\"\n";
        return 2;
    }
    mgr.Zamknij();
    return 0;
}

int Run(const lurtool::Args& args) {
    std::vector<std::string> plain;
    std::string url, user;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--service" && i + 1 < args.size()) url = args[++i];
        else if (args[i] == "--user" && i + 1 < args.size()) user = args[++i];
        else plain.push_back(args[i]);
    }
    if (plain.size() != 3 || url.empty() != user.empty()) {
        std::cerr << "usage: lurtool xls-export tabela|kalkulacja|przedmiar|limit|calosc FILE.lur OUT.xls|OUT.xlsx "
                     "[--service URL --user NAME]\n";
        return 2;
    }
    auto praca = [&](TZbWyk* wyk) {
        try {
            return Eksport(plain[0], plain[1], plain[2], wyk);
        } catch (const std::exception& e) {
            std::cerr << "lurtool xls-export: " << ToUtf8(e.what()) << '\n';
            return 1;
        }
    };
    if (url.empty()) return praca(nullptr);
    return lurtool::WithSession({url, user, "", false}, [&] {
        TZbWyk wyk;
        wyk.Open();
        return praca(&wyk);
    });
}

lurtool::Registration reg{
    "xls-export",
    "tabela|kalkulacja|przedmiar|limit|calosc FILE.lur OUT.xls|OUT.xlsx [--service URL --user NAME]"
    "   an estimate as a spreadsheet",
    &Run};

}  // namespace
