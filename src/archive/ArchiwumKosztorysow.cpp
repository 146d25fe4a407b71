/*
 * Restores archived estimates from their zips and deletes them from the archive.
 * PrzywrocKosztorysy takes the marked lines in order, turns each into a symbol, settles whether an
 * existing estimate may be replaced, and then works either on the store or on the data folder.
 * Both ways unpack through PrzywrocKosztorys, which works in a private temporary folder, so a bad
 * archive is noticed before the old estimate is touched. The "replace all" answer is kept for the
 * rest of the run, and an exception ends only the estimate it came from.
 */
#include "archive/ArchiwumKosztorysow.h"

#include "archive/ArchiwumZip.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lurax::archiwum {

namespace {

// A private folder under `baza`, removed with what is left in it.
struct TKatalogPrywatny {
    // File names are appended to this path directly, so it is stored in the form FolderZUkosnikiem
    // gives.
    std::string f;
    explicit TKatalogPrywatny(const std::string& baza, const char* nazwa) {
        std::string wzor = FolderZUkosnikiem(baza) + nazwa + "-XXXXXX";
        // mkdtemp writes the final name over the X's in place, so `wzor` must be a writable buffer
        // and holds the real folder name afterwards.
        if (!mkdtemp(wzor.data())) throw ESafeException("Nie można utworzyć katalogu tymczasowego"_cp);
        f = FolderZUkosnikiem(wzor);
    }
    ~TKatalogPrywatny() {
        // With an error code remove_all reports failure instead of throwing, which matters in a
        // destructor that may run while another exception is unwinding.
        std::error_code ec;
        fs::remove_all(f, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    TKatalogPrywatny(const TKatalogPrywatny&) = delete;
    TKatalogPrywatny& operator=(const TKatalogPrywatny&) = delete;
};

// The display symbol is whatever precedes the first run of three blanks: "AB 12   Dom" gives "AB
// 12". A line without such a run is returned whole.
std::string Wyswietlany(const std::string& linia) {
    const auto p = linia.find("   ");
    return p == std::string::npos ? linia : linia.substr(0, p);
}

}  // namespace

std::string KatalogArchiwumKosztorysow() { return KatalogDanychArchiwum(); }

std::string SymbolLinii(const std::string& linia) {
    // The cut to ten characters comes before the separators and blanks are dropped, so those count
    // towards the ten.
    std::string s = SymbKosBezKresek(Wyswietlany(linia).substr(0, 10));
    std::erase(s, ' ');
    return s;
}

std::string TekstPytaniaUsuwania(int ile, const std::string& katalog) {
    return "Na pewno usunąć "_cp + std::to_string(ile) + " plik" + Odmiana(ile, "", "i", "ów"_cpv) +
           "\rz katalogu "_cp + katalog;
}

std::string TekstUsunieto(int ile) {
    return "Usunięto "_cp + std::to_string(ile) + " kosztorys" + Odmiana(ile, "", "y", "ów"_cpv) + " z archiwum.";
}

void PrzywrocKosztorys(const std::string& katalogArch, const std::string& symbol, const std::string& katalogDanych,
                       const std::string& katalogTmp) {
    // The symbol becomes part of several paths below, so an empty one, or one with a slash,
    // backslash, colon or "..", is refused first.
    if (!NazwaWpisuBezpieczna(symbol)) throw ESafeException("Błędny symbol kosztorysu: "_cp + symbol);
    // PlikWFolderze joins folder and name as they are, so `katalogArch` has to end with a slash.
    const std::string archiwum = PlikWFolderze(katalogArch, symbol + ".luz");
    const TKatalogPrywatny prywatny(katalogTmp, "kosztorys");
    const std::string rozpakowany = prywatny.f + symbol + ".lur";
    bool jest = false;
    try {
        std::string wpis;
        for (const auto& w : WpisyZip(archiwum)) {
            if (DuzeAscii(w) == DuzeAscii(symbol + ".LUR")) {
                // The entry's own spelling is kept, because it is the name passed on for
                // unpacking.
                wpis = w;
                break;
            }
        }
        jest = !wpis.empty() && WypakujWpis(archiwum, wpis, rozpakowany);
    } catch (const EArchiwumZip&) {
        // An unreadable zip, a missing entry and a failed unpacking all end in the one message
        // below.
        jest = false;
    }
    if (!jest)
        throw ESafeException("Nie udało sie rozpakować pliku: \r"_cp + archiwum + "\rdo katalogu: " + katalogTmp);
    const std::string cel = FolderZUkosnikiem(katalogDanych) + symbol + ".lur";
    std::error_code ec;
    // A rename does not copy between file systems, so the temporary and the data folder must share
    // one. An existing file of exactly this name is replaced in a single step.
    fs::rename(rozpakowany, cel, ec);
    if (ec) throw ESafeException("Błąd przy przenoszeniu pliku\rz: \""_cp + rozpakowany + "\"\rdo: \"" + cel + "\"");
}

namespace {

// Pominiety passes over one estimate, while Koniec stops the whole run.
enum class TWynikJednego { Przywrocony, Pominiety, Koniec };

// One estimate into the store: unpacked first, and the old one replaced only when free.
TWynikJednego DoMagazynu(const std::string& katalogArch, const std::string& symbol, const std::string& wyswietlany,
                         const std::string& katalogTmp, bool& wszystkie, const TPrzywracanieKosztorysow& u) {
    // Without a `wMagazynie` callback the estimate counts as new: no question is asked and the
    // lock is not checked.
    const bool jest = u.wMagazynie && u.wMagazynie(symbol);
    if (jest && !wszystkie) {
        const TOdpowiedzPokryj o = u.pokryc(wyswietlany);
        if (o == TOdpowiedzPokryj::Anuluj) return TWynikJednego::Koniec;
        if (o == TOdpowiedzPokryj::Nie) return TWynikJednego::Pominiety;
        if (o == TOdpowiedzPokryj::Wszystkie) wszystkie = true;
    }
    // PrzywrocKosztorys removes its own private folder when it returns, so the unpacked file needs
    // this second one to wait in.
    const TKatalogPrywatny poczekalnia(katalogTmp, "nowy");
    PrzywrocKosztorys(katalogArch, symbol, poczekalnia.f, katalogTmp);
    // The lock is tested again after each agreed retry. A missing `powtorz` callback counts as a
    // refusal.
    while (jest && u.zablokowany && u.zablokowany(symbol))
        if (!u.powtorz || !u.powtorz(TekstBrakDostepu(wyswietlany))) return TWynikJednego::Koniec;
    // The waiting folder disappears when this function returns, so the callback must have finished
    // with the file by then.
    u.doMagazynu(poczekalnia.f + symbol + ".lur", symbol);
    return TWynikJednego::Przywrocony;
}

}  // namespace

int PrzywrocKosztorysy(const std::vector<std::string>& linie, const std::string& katalogArch,
                       const std::string& katalogDanych, const std::string& katalogTmp,
                       const TPrzywracanieKosztorysow& u) {
    bool wszystkie = false;
    int przywrocone = 0;
    int nr = 0;
    for (const auto& linia : linie) {
        const std::string symbol = SymbolLinii(linia);
        const std::string wyswietlany = Wyswietlany(linia);
        if (u.postep) u.postep(++nr, static_cast<int>(linie.size()), wyswietlany);
        try {
            if (u.doMagazynu) {
                const TWynikJednego w = DoMagazynu(katalogArch, symbol, wyswietlany, katalogTmp, wszystkie, u);
                if (w == TWynikJednego::Koniec) break;
                if (w == TWynikJednego::Pominiety) continue;
                // Counted before the callback: if `poPrzywroceniu` throws, the estimate is
                // reported through `blad` and still counts as restored.
                ++przywrocone;
                if (u.poPrzywroceniu) u.poPrzywroceniu(symbol);
                continue;
            }
            // The old file is looked up in any letter case, so its name may differ from the ".lur"
            // target. That is why it is deleted separately and not left to the rename to replace.
            const std::string stary = PlikWFolderze(FolderZUkosnikiem(katalogDanych), symbol + ".lur");
            std::error_code ec;
            if (fs::exists(stary, ec)) {
                if (!wszystkie) {
                    const TOdpowiedzPokryj o = u.pokryc(wyswietlany);
                    if (o == TOdpowiedzPokryj::Anuluj) break;
                    if (o == TOdpowiedzPokryj::Nie) continue;
                    if (o == TOdpowiedzPokryj::Wszystkie) wszystkie = true;
                }
                // The old file goes only once the new one is unpacked: it is kept aside first.
                const TKatalogPrywatny poczekalnia(katalogTmp, "nowy");
                PrzywrocKosztorys(katalogArch, symbol, poczekalnia.f, katalogTmp);
                const std::string nowy = poczekalnia.f + symbol + ".lur";
                // A refused retry leaves the old file in place, and leaving the block removes the
                // unpacked new one.
                if (!UsunPlikZPowtorzeniem(stary, u.powtorz, u.io)) break;
                const std::string cel = FolderZUkosnikiem(katalogDanych) + symbol + ".lur";
                if (!u.io.przenies(nowy, cel))
                    throw ESafeException("Błąd przy przenoszeniu pliku\rz: \""_cp + nowy + "\"\rdo: \"" + cel + "\"");
            } else {
                PrzywrocKosztorys(katalogArch, symbol, katalogDanych, katalogTmp);
            }
            ++przywrocone;
            if (u.poPrzywroceniu) u.poPrzywroceniu(symbol);
        } catch (const std::exception& e) {
            if (u.blad) u.blad(e);
        }
    }
    return przywrocone;
}

int UsunKosztorysy(const std::vector<std::string>& linie, const std::string& katalogArch, const TOperacjePlikow& io) {
    int ile = 0;
    for (const auto& linia : linie) {
        const std::string symbol = SymbolLinii(linia);
        // A blank line gives an empty symbol, which is passed over here too.
        if (!NazwaWpisuBezpieczna(symbol)) continue;
        const std::string plik = PlikWFolderze(FolderZUkosnikiem(katalogArch), symbol + ".LUZ");
        std::error_code ec;
        // The system `usun` also reports success for a file that was never there, so existence is
        // checked first to keep the count true.
        if (fs::exists(plik, ec) && io.usun(plik)) ++ile;
    }
    return ile;
}

}  // namespace lurax::archiwum
