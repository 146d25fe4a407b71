// Own price levels named through the X server with the characters cp1250 holds beside the
// Polish letters (en dash, Polish quotes, micro sign): the level list shows the names as typed
// and the names table stores them as cp1250, each name read back from the file.
#include "XRoadKroki.h"

#include "ui/vcl/VclText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace lurax::test {
namespace {

namespace fs = std::filesystem;

// The bytes of the account's table of own price level names, found under the data folder.
std::string TabelaNazw(const fs::path& dane) {
    std::error_code blad;
    for (const auto& w : fs::recursive_directory_iterator(dane, blad))
        if (w.path().filename() == "NAZWYPC.DBF") {
            std::ifstream in(w.path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return {};
}

TEST_F(XRoadTest, OwnPriceLevelNamesKeepEveryCp1250Character) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kreska");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "*")) << StanProgramu(*x);
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid")) << StanProgramu(*x);
    // Typed (UTF-8) and as cp1250 stores it.
    const std::pair<std::string, std::string> nazwy[] = {
        {"Ceny – Łódź",
         "Ceny \x96 \xA3\xF3"
         "d\x9F"},
        {"Ceny „żółte” µ", "Ceny \x84\xBF\xF3\xB3te\x94 \xB5"},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(nazwy[i].first);
        x->Klawisz("F7");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "*", 5000)) << StanProgramu(*x);
        x->Pisz(i == 0 ? "2612" : "2613");
        x->Klawisz("Return");
        x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj nazwę poziomu", 5000)) << StanProgramu(*x);
        x->Pisz(nazwy[i].first);
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid", 5000)) << StanProgramu(*x);
        // The list holds the name in cp1250, as it draws it; the probe reads a list's names
        // through the internal letter code.
        const std::string komorka = ToQKodWewn(nazwy[i].second).toStdString();
        EXPECT_TRUE(x->CzekajNa("wiersze grid", "|" + komorka + "\n", 5000)) << x->Sonda("wiersze grid");
        EXPECT_NE(TabelaNazw(x->home / "data").find(nazwy[i].second), std::string::npos) << nazwy[i].first;
    }
}

}  // namespace
}  // namespace lurax::test
