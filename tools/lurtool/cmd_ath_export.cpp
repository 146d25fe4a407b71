// lurtool ath-export FILE.lur OUT.ath [--service URL --user NAME [--new] [--ca FILE]]: an
// estimate file written as an ATH exchange file; with a service the basis words of items come
// from its catalogue list (the password from LURAX_PASSWORD; --new makes the account), else
// the engine's default word.
// lurtool ath-import IN.ath OUT.lur [--symbol S] [--messages]: an ATH file turned into a
// new estimate file; --messages prints what the import could not carry over.
#include "Command.h"
#include "Session.h"

#include "catalogs/zbWyk.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "exchange/ath/uKosztorysATH.h"
#include "platform/CodePage.h"

#include <iostream>
#include <memory>

namespace {

int Eksport(const std::string& plik, const std::string& wynik,
            const std::function<std::string(std::string_view)>& nazwaKatalogu) {
    lurax::TWermat2 kosztorys;
    kosztorys.WczytajZPliku(plik, true);
    lurax::TPlikATH f;
    f.ZKosztorysu(kosztorys, nazwaKatalogu);
    f.ZapiszDoPliku(wynik);
    return 0;
}

int AthExport(const lurtool::Args& args) {
    lurtool::TLogin login;
    std::vector<std::string> pliki;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--service" && i + 1 < args.size()) login.url = args[++i];
        else if (args[i] == "--user" && i + 1 < args.size()) login.user = args[++i];
        else if (args[i] == "--ca" && i + 1 < args.size()) login.ca = args[++i];
        else if (args[i] == "--new") login.newAccount = true;
        else pliki.push_back(args[i]);
    }
    if (pliki.size() != 2 || login.url.empty() != login.user.empty()) {
        std::cerr << "usage: lurtool ath-export FILE.lur OUT.ath [--service URL --user NAME]\n";
        return 2;
    }
    if (login.url.empty()) return Eksport(pliki[0], pliki[1], nullptr);
    return lurtool::WithSession(login, [&] {
        lurax::TZbWyk wyk;
        return Eksport(pliki[0], pliki[1],
                       [&](std::string_view katalog) { return lurax::Trim(wyk.TypKatalogu(std::string(katalog))); });
    });
}

int AthImport(const lurtool::Args& args) {
    std::string symbol;
    bool komunikaty = false;
    std::vector<std::string> pliki;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--symbol" && i + 1 < args.size()) symbol = lurax::FromUtf8(args[++i]);
        else if (args[i] == "--messages") komunikaty = true;
        else pliki.push_back(args[i]);
    }
    if (pliki.size() != 2) {
        std::cerr << "usage: lurtool ath-import IN.ath OUT.lur [--symbol S] [--messages]\n";
        return 2;
    }
    lurax::TPlikATH f;
    f.Wczytaj(pliki[0]);
    lurax::TWermat2 kosztorys(symbol);
    f.DoKosztorysu(kosztorys);
    kosztorys.ZapiszDoPliku(pliki[1]);
    if (komunikaty)
        for (const std::string& k : f.Komunikaty) std::cout << lurax::ToUtf8(k) << '\n';
    return 0;
}

lurtool::Registration athExportReg{
    "ath-export", "FILE.lur OUT.ath [--service URL --user NAME]   an estimate as an ATH file", &AthExport};
lurtool::Registration athImportReg{
    "ath-import", "IN.ath OUT.lur [--symbol S] [--messages]   an ATH file as a new estimate", &AthImport};

}  // namespace
