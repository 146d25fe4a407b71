// Norm descriptions: finding one by symbol and turning it into RTF.
#include "catalogs/zbOpis.h"

#include "catalogs/KnrOpis.h"
#include "core/ext_Tekst.h"

namespace lurax {

TZbOpisy::TZbOpisy(const std::string& path, int pageSize) : TZbior(pageSize) {
    UstawSciezke(path);
    DodajPoleStr("SYM", 9);
    DodajPoleBlob("OPIS");
    UstawKlucz("XSYMB", "SYM");
}

std::string TZbOpisy::KluczOpisu(const std::string& symbol) {
    // The pieces of 4, 2, 2 and 1 characters make up the 9 of SYM. The gaps between them,
    // positions 5, 8 and 11 to 14, do not enter the key.
    return Wycinek(symbol, 1, 4) + Wycinek(symbol, 6, 2) + Wycinek(symbol, 9, 2) + Wycinek(symbol, 15, 1);
}

void TZbOpisy::Opis(const std::string& symbol, std::string& text) {
    text.clear();
    FiltrujKlucz({KluczOpisu(symbol)});
    if (!Active()) Open();
    if (IsEmpty()) return;
    First();
    // Field 2 is OPIS, by the order in which the constructor adds the fields.
    auto stream = CreateBlobStream(Pole(2));
    TKnrOpis opis;
    opis.WczytajZeStrumienia(*stream);
    text = opis.RtfDoPokazania(ObrazTabeli());
}

std::function<std::string(const TTabelka&)>& TZbOpisy::ObrazTabeli() {
    // One function shared by the whole program, empty until a window assigns it through the
    // returned reference.
    static std::function<std::string(const TTabelka&)> obraz;
    return obraz;
}

TZbNOpis::TZbNOpis(int pageSize) : TZbior(pageSize) {
    UstawSciezke("\\NOPIS");
    DodajPoleStr("SYMNS", 9);
    DodajPoleMemo("NAZOPIS");
    UstawKlucz("SYMNS", "SYMNS");
}

}  // namespace lurax
