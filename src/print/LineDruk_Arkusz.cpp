// The style sheet file: the styles of a printout kept apart from any printout, so that a
// user's fonts and colours can travel between estimates and machines.
#include "core/BlkStream.h"
#include "core/ZapisPliku.h"
#include "print/CzytnikWydruku.h"
#include "print/LineDruk.h"

#include <filesystem>

namespace lurax {

// Sheets are written by the program's version that always stores the charset.
constexpr int kWersjaArkusza = 3;

void TStyle::ZapiszDoPliku(const std::string& sciezka) const {
    ZapiszPrzezTymczasowy(sciezka, [this](TStream& s) { Zapisz(s); });
}

void TStyle::CzytajZPliku(const std::string& sciezka) {
    std::error_code blad;
    if (!std::filesystem::is_regular_file(sciezka, blad)) return;
    TMemoryStream plik;
    plik.LoadFromFile(sciezka);
    TCzytnikWydruku c(plik);
    c.Wersja = kWersjaArkusza;
    c.Rekord(znacznik::kStyl);
    const std::int32_t n = c.Int();
    if (n < 0) c.Blad();
    ++fWersja;
    // A style joins the sheet only once its record was read whole.
    for (std::int32_t i = 0; i < n; ++i) {
        auto styl = std::make_unique<TStyl>(*this);
        styl->Wczytaj(c);
        fStyle.push_back(std::move(styl));
    }
}

}  // namespace lurax
