/*
 * Exports an open estimate as a bill of quantities without prices, in a LUZ or ATH file, and
 * supplies the e-mail subject and body for sending it. Wykonaj saves the estimate to a working
 * folder, reloads it as a separate object, strips the prices there and writes the result,
 * returning its path. KopiujPlikDoKatalogu can then put a file in a folder, through an installed
 * copier if there is one.
 */
#include "estimate/dialogs/small/PrzedmiarWykop.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/net/PlikLuz.h"
#include "estimate/KosztWykop.h"
#include "exchange/ath/uKosztorysATH.h"

#include <cstdlib>
#include <filesystem>

namespace lurax {

namespace fs = std::filesystem;

std::function<bool(const std::string&, const std::string&)>& KopiarkaDoKatalogu() {
    static std::function<bool(const std::string&, const std::string&)> f;
    return f;
}

bool KopiujPlikDoKatalogu(const std::string& plik, const std::string& katalog) {
    std::string k = katalog;
    if (!k.empty() && k.back() != '/') k += '/';
    if (KopiarkaDoKatalogu()) return KopiarkaDoKatalogu()(plik, k);
    // Without an installed copier a file of the same name is overwritten, and a failed copy throws
    // instead of returning false.
    fs::copy_file(plik, fs::path(k) / fs::path(plik).filename(), fs::copy_options::overwrite_existing);
    return true;
}

std::string NazwaPlikuATH(const std::string& wpisana) {
    std::string n = wpisana;
    // Only the last part of a typed path counts: the file goes to the chosen folder.
    if (const std::size_t p = n.find_last_of("/\\"); p != std::string::npos) n.erase(0, p + 1);
    // Drops a typed extension in any letter case: "a/b/Dom.ath" becomes "Dom". A bare ".ath" is
    // too short for this test and ends as "ath" once leading dots go.
    if (n.size() > 4) {
        std::string ext = n.substr(n.size() - 4);
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".ATH") n.erase(n.size() - 4);
    }
    std::string wynik;
    // The unsigned cast keeps cp1250 letters, which would be negative where char is signed and
    // fail the comparison with 32.
    for (char c : n)
        if (static_cast<unsigned char>(c) >= 32 && c != ':' && c != '*' && c != '?' && c != '"' && c != '<' &&
            c != '>' && c != '|')
            wynik += c;
    while (!wynik.empty() && (wynik.front() == '.' || wynik.front() == ' ')) wynik.erase(wynik.begin());
    while (!wynik.empty() && (wynik.back() == '.' || wynik.back() == ' ')) wynik.pop_back();
    return wynik;
}

TWykopPrzedmiaru::TWykopPrzedmiaru(bool ath, std::string nazwaATH) : ath_(ath), nazwaATH_(std::move(nazwaATH)) {}

const std::string& TWykopPrzedmiaru::KatalogRoboczy() {
    // The folder is made once per object, so later calls write into the same one.
    if (!roboczy_.empty()) return roboczy_;
    std::string baza = KatalogTmp.empty() ? fs::temp_directory_path().string() : KatalogTmp;
    if (baza.back() != '/') baza += '/';
    std::string wzor = baza + "przedmiar-XXXXXX";
    // mkdtemp replaces the X's in place, so wzor holds the real folder name afterwards.
    if (!mkdtemp(wzor.data())) throw ESafeException("Nie można utworzyć katalogu \r("_cp + wzor + ") !");
    roboczy_ = wzor + "/";
    return roboczy_;
}

std::string TWykopPrzedmiaru::Wykonaj(TWermat2& otwarty) {
    const std::string symbol = otwarty.SymbolBezKresek();
    // The symbol becomes part of file names, so it is checked before anything is created on disk.
    if (!SymbKosPoprawny(symbol)) throw ESafeException("Błędny symbol kosztorysu: "_cp + symbol);
    std::string nazwa = symbol;
    if (ath_) {
        nazwa = NazwaPlikuATH(nazwaATH_);
        if (nazwa.empty()) throw ESafeException("Błędna nazwa pliku: "_cp + nazwaATH_);
    }
    const std::string katalog = KatalogRoboczy();
    const std::string zrodlo = katalog + symbol + ".LUR";
    const std::string wynik = katalog + nazwa + (ath_ ? ".ATH" : ".LUZ");
    otwarty.ZapiszDoPliku(zrodlo);
    std::error_code ec;
    // The error_code form does not throw, so a missing or undeletable old result does not stop the
    // run here.
    fs::remove(wynik, ec);
    TWermat2 kopia(symbol);
    // Going through the file gives an independent estimate; removing prices below leaves the open
    // one as it was.
    kopia.WczytajZPliku(zrodlo, true);
    kopia.UsunCeny();
    kopia.setTrybPrzedmiar(true);
    kopia.PoziomyCenT().setStan(TPoziomyCen::kUstalone, false);
    kopia.PoziomyCenI().setStan(TPoziomyCen::kUstalone, false);
    if (ath_) {
        TPlikATH plik;
        plik.ZKosztorysu(kopia);
        plik.ZapiszDoPliku(wynik);
        return wynik;
    }
    // Packing reads from disk, so the stripped copy must replace the first save; otherwise the
    // packed file would still hold the prices. The ATH branch writes straight from memory and
    // skips this.
    kopia.ZapiszDoPliku(zrodlo);
    int spakowane = 0;
    try {
        spakowane = SpakujPlikLuz(zrodlo, wynik);
    } catch (const EPlikLuz&) {
        spakowane = 0;
    }
    // Exactly one packed file counts as success; a packer exception was turned into 0 and ends in
    // the same message.
    if (spakowane != 1) throw ESafeException("Nie udało się utworzyć pliku:\r"_cp + wynik);
    return wynik;
}

std::string TWykopPrzedmiaru::Temat(const std::string& symbolZKreskami) const {
    return ath_ ? "Wysyłka przedmiaru z Luraxa (format ATH)"_cp : "Wysyłka przedmiaru z Luraxa: "_cp + symbolZKreskami;
}

std::string TWykopPrzedmiaru::Tresc() const { return ath_ ? TrescEMailATH() : TrescEMailLuz(); }

}  // namespace lurax
