// Creating and deleting price-level files, and creating a level together with its entry in
// the names table, with the boxes the user answers on the way.
#include "catalogs/zbioryCen.h"

#include "catalogs/zbWlasne.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_System.h"
#include "core/ext_Tekst.h"

#include <filesystem>

namespace lurax {

namespace {

std::string PlikPoziomu(const std::string& symbol, const char* ext) { return FolderCenUzytkownika() + symbol + ext; }

bool PlikIstnieje(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Refuses a symbol that would not name a plain level file of the price-level folder.
void SprawdzSymbolPliku(const char* operacja, const std::string& symbol) {
    if (!SymbolPlikuPozCen(symbol))
        throw EZbiory(std::string(operacja) + " - Nieprawidłowy symbol ("_cp + symbol + ")");
}

// Shows nothing more: the box was shown by the caller, the operation ends here.
[[noreturn]] void Odmowa() { Abort(); }

void UsunStaryPlik(const std::string& symbol, bool pokryj) {
    const std::string plik = symbol + ".DBF";
    if (!PlikIstnieje(PlikPoziomu(symbol, ".DBF"))) return;
    const std::string poczatek = "Plik \""_cp + plik + "\" już istnieje.\r"_cp;
    if (!pokryj) {
        OkienkoInfo("Plik już istnieje"_cp, poczatek + "Aby utworzyć ten poziom, musisz go najpierw usunąć"_cp);
        Odmowa();
    }
    if (PokazOkienko("Potwierdź"_cp, poczatek + "Czy chcesz go pokryć ?"_cp, mbConfirm, 0) != mrTak) Odmowa();
    UsunPoziomCen(symbol);
    if (PlikIstnieje(PlikPoziomu(symbol, ".DBF"))) {
        OkienkoBlad("Błąd !"_cp, "Nie mogę usunąć pliku \""_cp + plik + "\"");
        Odmowa();
    }
}

void UtworzPoziomCenLubOdmow(const std::string& symbol, const std::string& nazwa, bool pokryj) {
    UsunStaryPlik(symbol, pokryj);

    TNazwyPCDBF nazwy;
    // A folder without a names table gets one (with the standard names) rather than a
    // failure after the old level file is already gone.
    if (!PlikIstnieje(nazwy.SciezkaPliku().string())) nazwy.UtworzZbior();
    nazwy.Aktywuj();
    const bool jest = nazwy.ZnajdzKlucz(symbol);
    if (jest) {
        const std::string stara = nazwy.PoleStr(2);
        if (stara != TrimRight(nazwa.substr(0, 40))) {
            const std::string tekst =
                "Istnieje już nazwa poziomu \""_cp + symbol + "\"\r" + stara + "\r" +
                (pokryj ? "Czy chcesz ją pokryć ?"_cp : "Aby utworzyć ten poziom, musisz ją najpierw usunąć"_cp);
            if (!pokryj) {
                OkienkoBlad("Nazwa poziomu już istnieje"_cp, tekst);
                Odmowa();
            }
            if (!OkienkoTakNie("Nazwa poziomu już istnieje"_cp, tekst)) Odmowa();
        }
    }

    // An engine failure (raw, or sorted as a locked or unreadable file) is the user's to
    // know; others, such as a folder that cannot be made, go on to the caller.
    bool utworzony = false;
    try {
        UtworzPlikPozCen(symbol, false);  // the tags are made when the file is first opened
        utworzony = true;
    } catch (const dbase::EDbfError&) {
    } catch (const EZbioryBusy&) {
    } catch (const EZbioryRead&) {}
    if (!utworzony) {
        OkienkoBlad("Błąd !"_cp, "Nie mogę utworzyć pliku \""_cp + symbol + ".DBF\"");
        Odmowa();
    }

    if (jest) nazwy.Edit();
    else nazwy.Append();
    nazwy.UstawPoleStr(1, symbol);
    nazwy.UstawPoleStr(2, nazwa);
    nazwy.Post();
}

}  // namespace

bool SymbolPlikuPozCen(const std::string& symbol) {
    if (symbol.size() != 6) return false;
    static const char* const litery[6] = {"RO", "NA", "CR", "MA", "SP", "SJ"};
    bool rodzaj = false;
    for (const char* l : litery) rodzaj = rodzaj || symbol.compare(0, 2, l) == 0;
    if (!rodzaj) return false;
    for (std::size_t i = 2; i < 6; ++i) {
        const char c = symbol[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

void UtworzPlikPozCen(const std::string& symbol, bool zIndeksami) {
    std::unique_ptr<TZbiorDBF> zbior = NowyZbiorPozCen(symbol);
    if (!zbior) throw EZbiory("Nie można założyć zbioru cennika\r(nieprawidłowy symbol: "_cp + symbol + ")");
    zbior->NowyZIndeksem = zIndeksami;
    zbior->UtworzZbior();
}

bool UsunPoziomCen(const std::string& symbol) {
    const int rodzaj = RodzajPozCen(symbol);
    SprawdzSymbolPliku("UsunPoziomCen", symbol);
    if (ZwolnijPoziomCen) {
        try {
            ZwolnijPoziomCen(rodzaj, symbol);
        } catch (const EAbort&) {
            return false;  // a window keeps the level: nothing is deleted
        }
    }
    if (DeleteToRecycleBin(PlikPoziomu(symbol, ".DBF"))) {
        if (PlikIstnieje(PlikPoziomu(symbol, ".MDX"))) DeleteToRecycleBin(PlikPoziomu(symbol, ".MDX"));
    }
    return !PlikIstnieje(PlikPoziomu(symbol, ".DBF"));
}

bool UtworzPoziomCen(const std::string& symbol, const std::string& nazwa, bool pokryj) {
    try {
        UtworzPoziomCenLubOdmow(symbol, nazwa, pokryj);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

Extended CenaZCennika(TCennikXDBF& cennik, const std::string& indeks) {
    return cennik.ZnajdzKlucz(indeks) ? cennik.PoleFloat(2) : 0;
}

}  // namespace lurax
