// Own materials named through the X server with the characters cp1250 holds beside the Polish
// letters (en dash, Polish quotes, micro, section and degree signs): the name is stored as
// cp1250 in the materials table, read back from the file; a letter cp1250 lacks (φ) is refused
// in words where it is typed and the rest of the name is kept. Twice in one start.
#include "XRoadKroki.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lurax::test {
namespace {

namespace fs = std::filesystem;

// The bytes of the account's own materials table, found under the data folder.
std::string TabelaMaterialow(const fs::path& dane) {
    std::error_code blad;
    for (const auto& w : fs::recursive_directory_iterator(dane, blad))
        if (w.path().filename() == "MATER.DBF") {
            std::ifstream in(w.path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return {};
}

struct TMaterial {
    const char* indeks;
    std::string wpisz, zapisane;  // typed and shown (UTF-8), then φ typed; stored (cp1250)
};

TEST_F(XRoadTest, OwnMaterialNamesKeepEveryCp1250Character) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "material");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid")) << StanProgramu(*x);
    const TMaterial materialy[] = {
        {"1599778", "Mat – „żółty” µ", "Mat \x96 \x84\xBF\xF3\xB3ty\x94 \xB5"},
        {"1599779", "Łąka § 5° ", "\xA3\xB9ka \xA7 5\xB0"},
    };
    for (const TMaterial& m : materialy) {
        SCOPED_TRACE(m.indeks);
        x->Klawisz("F7");
        ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj indeks")) << StanProgramu(*x);
        x->Pisz(m.indeks);
        x->Klawisz("Return");
        x->Pisz("060");
        ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj nazwę materiału")) << StanProgramu(*x);
        x->Pisz(m.wpisz);
        ASSERT_TRUE(x->CzekajNa("fokus", "|" + m.wpisz)) << x->Fokus();
        // φ is in no keyboard layout here: xdotool lends it a spare key and takes the key back
        // after the typing's delay, and a program that looks the key up only after that (a
        // loaded machine) gets nothing. Typed alone once the program has taken the rest, with a
        // delay long enough for a loaded program to look the key up.
        x->NarzedzieX("xdotool", {"type", "--clearmodifiers", "--delay", "2000", "--", "φ"});
        // The balloon stays until the next key, or for 5 s: a loaded program may show it late.
        EXPECT_TRUE(x->CzekajNa("okna", "TErrorPopup")) << "φ taken without a word";
        EXPECT_TRUE(x->CzekajNa("fokus", "|" + m.wpisz)) << x->Fokus();
        x->Klawisz("Return");
        // The next material's add follows once the row is stored (the grid has the keyboard
        // for a moment between the two): it is waited for, then left by Esc.
        ASSERT_TRUE(x->CzekajNa("podpowiedz", "Podaj indeks")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenMater", "grid")) << StanProgramu(*x);
        EXPECT_NE(TabelaMaterialow(x->home / "data").find(m.zapisane), std::string::npos) << m.wpisz;
    }
}

}  // namespace
}  // namespace lurax::test
