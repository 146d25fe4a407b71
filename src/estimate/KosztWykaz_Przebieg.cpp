// The copy-in and conversion runs of the estimate list window.
#include "estimate/KosztWykaz.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztorysOtwieranie.h"
#include "exchange/legacy/Wermat1.h"
#include "exchange/legacy/WermatDOS.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// File names compare in ASCII capitals: symbols are ASCII, other bytes stay as they are.
std::string UpperCase(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The file of a folder named `symbol` + "." + `ext` in any letter case (files written by
// other systems keep their own case); the exact name when there is none.
std::string PlikWKatalogu(const std::string& katalog, const std::string& symbol, const std::string& ext) {
    // Both sides of the comparison are in capitals: symbol "ab12" with "LUZ" looks for "AB12.LUZ"
    // and also finds "Ab12.luz".
    const std::string nazwa = UpperCase(symbol + "." + ext);
    const fs::path k(katalog);
    std::error_code ec;
    // The name in capitals is tried directly, which saves reading the folder and gives it
    // precedence over other spellings.
    if (fs::exists(k / nazwa, ec)) return (k / nazwa).string();
    // If several spellings exist, the first one the folder happens to list is taken. A folder that
    // cannot be read ends the loop through `ec`, and the caller gets a path that fails when it is
    // opened.
    for (fs::directory_iterator it(k, ec), end; !ec && it != end; it.increment(ec))
        if (UpperCase(it->path().filename().string()) == nazwa) return it->path().string();
    return (k / nazwa).string();
}

const std::string kIstnieje = "Kosztorys już istnieje !"_cp;

}  // namespace

// ---------------------------------------------------------------- a run

void TPrzebiegWykazu::Zglos(std::exception_ptr e) const {
    // The run's own handler comes before the program's. With neither set, the error is dropped and
    // the run goes on.
    if (Wyjatek) Wyjatek(e);
    else if (ObslugaWyjatkow) ObslugaWyjatkow(e);
}

// True means the row may be written. `wszystkie` belongs to Wykonaj and lasts for one run: once
// "Wszystkie" is chosen, the store is no longer asked about later rows. "Nie" skips this row
// alone; an answer other than the three known ones, such as a closed box, aborts the run.
bool TPrzebiegWykazu::Zgoda(const TWierszWykazu& w, bool& wszystkie) {
    if (wszystkie || !TWermat2::IstniejeWSieci(SymbolCelu(w))) return true;
    const std::string tekst = Pytanie(Trim(w.Cel));
    const int r = Pytaj ? Pytaj(kIstnieje, tekst)
                        : PokazOkienkoZPrzyciskiem(kIstnieje, tekst, mbQuestion, mbTak | mbNie | mbAnuluj | mbExtra,
                                                   "Wszystkie", 90);
    if (r == mrExtra) wszystkie = true;
    else if (r == mrNie) return false;
    else if (r != mrTak) Abort();
    return true;
}

void TPrzebiegWykazu::Wykonaj() {
    // The step count must agree with the loop at the end of each row: 4 rows of a copy-in with 2
    // steps each open the window with 8.
    if (Postep.Otworz) Postep.Otworz(TekstCzekania(), static_cast<int>(Wiersze.size()) * KrokiWiersza());
    // Closes the progress window from a destructor, so it also goes away when an abort leaves the
    // loop.
    struct TZamknij {
        const TPostepWykazu& p;
        ~TZamknij() {
            if (p.Zamknij) p.Zamknij();
        }
    } zamknij{Postep};
    bool wszystkie = false;
    for (const TWierszWykazu& w : Wiersze) {
        if (Postep.Pozycja) Postep.Pozycja(Trim(w.Cel));
        try {
            // An estimate that is open is refused before the user is asked about overwriting it.
            SprawdzCzyNieOtwarty(SymbolCelu(w));
            if (Zgoda(w, wszystkie)) Wiersz(w, SymbolCelu(w));
        } catch (const EAbort&) {
            // Has to stand before the catch-all: otherwise "Anuluj" would be reported as a failure
            // of the row and the run would carry on.
            throw;
        } catch (...) {
            // The failure is tied to the target symbol and reported; the next row still gets its
            // turn.
            Zglos(BladKosztorysu(std::current_exception(), SymbolCelu(w)));
        }
        // Refused and failed rows are stepped too, so the bar reaches the total given to Otworz.
        for (int i = 0; Postep.Krok && i < KrokiWiersza(); ++i) Postep.Krok();
        if (Aktualizuj) Aktualizuj();
    }
}

// ---------------------------------------------------------------- copy-in

std::string TDokopiowanie::TekstCzekania() const { return "Trwa dokopiowanie wybranych kosztorysów"_cp; }

std::string TDokopiowanie::Pytanie(const std::string& symbol) const {
    return "Kosztorys "_cp + symbol + " już istnieje.\r"_cp + "Czy mam go pokryć ?"_cp;
}

std::string TDokopiowanie::PlikZrodla(const std::string& symbol) const {
    // Wiersz calls this for the folder sources only; a row taken from the store has no file.
    return PlikWKatalogu(Katalog, symbol, Typ == TKosTreeType::kttLurax2001zip ? "LUZ" : "LUR");
}

// The source is read whole before the store is touched, so a source that cannot be read
// leaves the store's estimate as it was; the save keeps the store's backup of what it
// replaces.
void TDokopiowanie::Wiersz(const TWierszWykazu& w, const std::string& cel) {
    // The object bears the target symbol from the start and only its contents come from the
    // source, which is how an estimate gets copied under another symbol.
    TWermat2 k(cel);
    std::string zrodlo = w.Zrodlo;
    if (Typ == TKosTreeType::kttLuraxNET) {
        k.WczytajZSieci(w.Zrodlo, true);
    } else if (Typ == TKosTreeType::kttLurax2001zip) {
        zrodlo = PlikZrodla(w.Zrodlo);
        std::string nazwa;
        const std::string dane = RozpakujPlikLuz(zrodlo, nazwa);
        // The entry inside the archive must carry the source symbol, letter case aside. An archive
        // renamed by hand is thus rejected instead of putting a different estimate under this
        // symbol.
        if (UpperCase(fs::path(nazwa).stem().string()) != UpperCase(w.Zrodlo))
            throw ESafeException("Nie udało sie rozpakować pliku: \r"_cp + FromUtf8(zrodlo) +
                                 "\rdo katalogu: " + FromUtf8(KatalogTmp));
        TPamiecKontenera s;
        s.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
        // Writing leaves the position at the end of the data; without going back to 0 there would
        // be nothing to read.
        s.SetPosition(0);
        k.WczytajStrumien(s);
    } else {
        zrodlo = PlikZrodla(w.Zrodlo);
        k.WczytajZPliku(zrodlo, true);
    }
    k.ZapiszDoSieci(cel, true);
    // Reached only when the save did not throw. Podsumowanie offers to delete what is listed here,
    // so an archive must not be added any earlier.
    Lista.push_back(zrodlo);
}

void TDokopiowanie::Podsumowanie() {
    const std::string caption = "Dokopiowanie kosztorysów"_cp;
    if (Lista.empty()) {
        OkienkoInfo(caption, "Nie udało się wkopiować żadnego kosztorysu"_cp);
        return;
    }
    const std::string tekst =
        "Dokopiowanie wybranych ("_cp + std::to_string(Lista.size()) + ") kosztorysów zostało ukończone."_cp;
    // For the store source Lista holds symbols and not paths, so the deletion below must never see
    // it; plain estimate files are not offered for deletion either.
    if (Typ != TKosTreeType::kttLurax2001zip) {
        OkienkoInfo(caption, tekst);
        return;
    }
    const std::string pytanie =
        tekst + "\r" + "Jeśli chcesz od razu USUNĄĆ z dysku\r"_cp + "użyte ŹRÓDŁOWE PLIKI LUZ - odpowiedz TAK."_cp;
    if (PokazOkienko(caption, pytanie, mbConfirm, 0) != mrTak) return;
    std::string nieusuniete;
    for (const std::string& plik : Lista) {
        std::error_code ec;
        // fs::remove gives false for a file that is already gone, so such a file is also listed as
        // not removed.
        if (!fs::remove(plik, ec) || ec) nieusuniete += "\r" + plik;
    }
    if (!nieusuniete.empty()) OkienkoBlad("Błąd !"_cp, "Nie udało się usunąć plików:"_cp + nieusuniete);
}

// ---------------------------------------------------------------- conversion

std::string TKonwersja2000::TekstCzekania() const { return "Konwersja kosztorysów z LURAXa 2000"_cp; }

// TKonwersjaDOS inherits this question.
std::string TKonwersja2000::Pytanie(const std::string& symbol) const {
    return "Kosztorys "_cp + symbol + " już istnieje.\r"_cp + "Przekonwertować go ponownie ?"_cp;
}

void TKonwersja2000::Wiersz(const TWierszWykazu& w, const std::string& cel) {
    // The table is looked up in any letter case, then split into folder and stem, so the converter
    // gets the name as it is spelt on disk.
    const fs::path tabela(PlikWKatalogu(Katalog, w.Zrodlo, "DBF"));
    // Counts only conversions that gave true; an exception goes up to Wykonaj. The counter is not
    // reset between runs of the same object.
    if (KonwertujWermat1(tabela.parent_path().string(), tabela.stem().string(), cel, Slownik)) ++Przekonwertowane;
}

std::string TKonwersjaDOS::TekstCzekania() const { return "Konwersja kosztorysów z LURAXa dla DOSa"_cp; }

// Each row goes through the same table kPrzedDOS in the temporary folder, so the three stages must
// finish for one estimate before the next one starts.
void TKonwersjaDOS::Wiersz(const TWierszWykazu& w, const std::string& cel) {
    TKonwerterDOS k;
    k.Program = Program;
    k.KatalogDanych = KatalogDanych;
    k.KatalogTmp = KatalogTmp;
    // A converter error was shown: the old table must not pass for this estimate's.
    if (!KonwertujDOS(k, w.Zrodlo)) return;
    // Works on the temporary folder, so it belongs after the export has written there and before
    // KonwertujWermat1 reads the table.
    PoprawNazwyDOS(KatalogTmp);
    if (KonwertujWermat1(KatalogTmp, kPrzedDOS, cel, Slownik)) ++Przekonwertowane;
}

// Every estimate refused at the question ("Nie") or failed: the end must not read as done.
void TKonwersja2000::Podsumowanie() const {
    // Only zero or not zero is told; rows that were refused or failed among converted ones are not
    // mentioned here.
    OkienkoInfo("Konwersja zakończona"_cp, Przekonwertowane == 0
                                               ? "Nie przekonwertowano żadnego kosztorysu."_cp
                                               : "Konwersja wybranych kosztorysów została ukończona."_cp);
}

}  // namespace lurax
