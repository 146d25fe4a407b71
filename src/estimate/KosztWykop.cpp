/*
 * Carries out one block operation on a list of estimates: packing them for a folder or a mail,
 * archiving, deleting, or exporting to ATH or xlsx. WczytajListe turns the tree's marks into
 * display lines, and Wykonaj reads the symbols back from those lines and branches on Tryb. Packing
 * and export write into a private work folder first; the finished files are then moved to the
 * target or attached to a mail. The destructor clears the work folder unless a mail program may
 * still need it. UslugiBlokowe holds the program-wide hooks for writers, settings and disk
 * queries.
 */
#include "estimate/KosztWykop.h"

#include "catalogs/zbioryInne_Pomoc.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_EMail.h"
#include "core/ext_Symbole.h"
#include "core/ext_System.h"
#include "core/ext_Zaokr.h"
#include "core/ext_Tekst.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/net/PlikLuz.h"
#include "estimate/KosztorysOtwieranie.h"
#include "exchange/ath/uKosztorysATH.h"
#include "platform/CodePage.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

namespace {

// Ends each line with CR LF and puts `przed` empty lines in front and `po` behind: one line "a"
// with 1 and 0 gives "\r\na\r\n". Inside TWykopUsun the same name means the member list, which
// hides this function.
std::string Linie(std::initializer_list<std::string_view> linie, int przed, int po) {
    std::string t;
    for (int i = 0; i < przed; ++i) t += "\r\n";
    for (std::string_view l : linie) (t += l) += "\r\n";
    for (int i = 0; i < po; ++i) t += "\r\n";
    return t;
}

// Copies with the time stamp, then deletes the source; a read-only target is made writable
// first. False when the target cannot be created.
bool PrzeniesJedenPlik(const fs::path& zrodlo, const fs::path& cel) {
    std::error_code ec;
    if (fs::exists(cel, ec)) ResetFileAttributes(cel.string());
    // Copies instead of renaming, so the target may lie on another file system.
    if (!fs::copy_file(zrodlo, cel, fs::copy_options::overwrite_existing, ec)) return false;
    const auto czas = fs::last_write_time(zrodlo, ec);
    if (!ec) fs::last_write_time(cel, czas, ec);
    // Failures of the time stamp or of this deletion are ignored: the target is complete, and the
    // callers' sources lie in the work folder.
    fs::remove(zrodlo, ec);
    return true;
}

}  // namespace

TUslugiBlokowe& UslugiBlokowe() {
    // Built once, with only the ATH writer preset. The other hooks start empty, so code here tests
    // a hook before calling it.
    static TUslugiBlokowe u = [] {
        TUslugiBlokowe d;
        d.ZapiszATH = [](TWermat2& k, const std::string& plik) {
            TPlikATH ath;
            ath.ZKosztorysu(k);
            // What the file cannot carry is said before it is written (and in the file).
            if (!ath.Komunikaty.empty()) {
                // Collects the remarks into one box, one per line under the symbol. The box only
                // informs; the file is written afterwards in either case.
                std::string tekst = "Kosztorys "_cp + k.getSymbol() + ":";
                for (const std::string& m : ath.Komunikaty) tekst += "\r" + m;
                OkienkoInfo("Eksport do formatu ATH", tekst);
            }
            ath.ZapiszDoPliku(plik);
        };
        return d;
    }();
    return u;
}

// Callers append the file name directly, so the result has to end with a separator. The hook's
// answer gets one here; the default is passed on as it comes.
std::string KatalogArchiwumKosztorysow() {
    if (UslugiBlokowe().KatalogArchiwum) return FolderZUkosnikiem(UslugiBlokowe().KatalogArchiwum());
    return KatalogDanychArchiwum();
}

// The steps quote menu entries and the "Dalej" button of the list window; when those captions
// change, this text has to follow.
std::string TrescEMailLuz() {
    const std::string kreski(69, '-');
    return Linie({kreski, "     >>> Instrukcja wkopiowania kosztorysów do Luraxa <<< "_cpv, "",
                  "1. Zapisać załączone pliki \"*.LUZ\" w dowolnym katalogu na dysku"_cpv,
                  "2. W Luraxie wywołać opcję:"_cpv, "       Kosztorysy -> Otworz -> [F7]-Dokop",
                  "3. W polu \"katalog źródłowy\" podać katalog, w którym zapisano pliki"_cpv,
                  "4. Na ekranie pojawi się wtedy lista znalezionych tam kosztorysów."_cpv,
                  "   Zaznaczyć wybrane prawym klikiem i wybrać przycisk Dalej."_cpv,
                  "5. Po wkopiowaniu kosztorysów do Luraxa można już usunąć pliki"_cpv,
                  "   zapisane wcześniej w pkt. 1."_cpv, kreski},
                 5, 4);
}

std::string TrescEMailATH() {
    const std::string kreski(69, '-');
    return Linie({kreski, " W załączniku znajdziesz kosztorysy zapisane w formacie ATH."_cpv,
                  " Możesz je otworzyć w praktycznie każdym programie kosztorysowym."_cpv, kreski},
                 5, 4);
}

std::string TrescEMailXlsx() {
    const std::string kreski(65, '-');
    // The last 0 leaves no empty lines after the closing rule, unlike the other two mail texts.
    return Linie({kreski, " W załączniku znajdziesz kosztorysy w formacie \"Office Open XML\"."_cpv,
                  " Możesz je otworzyć w każdym nowszym arkuszu kalkulacyjnym"_cpv,
                  " (m.in. Microsoft Office 2007 lub 2010, MS Office 2003 lub XP z",
                  " zainstalowanym \"pakietem zgodności\" albo darmowy OpenOffice 3.0)"_cpv, kreski},
                 5, 0);
}

// ---------------------------------------------------------------- the object

TWykopUsun::TWykopUsun() = default;

TWykopUsun::~TWykopUsun() {
    // Nothing to do when no work folder was created, and nothing may be removed when its files
    // were handed to a mail.
    if (roboczy_.empty() || zachowajRoboczy_) return;
    // The error_code form keeps a failed clean-up from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(roboczy_, ec);
}

// Sends a question through the hook when one is set. The overwrite question in PrzeniesPlik needs
// an extra button and does not pass through here.
int TWykopUsun::Zapytaj(const std::string& caption, const std::string& text, int kind, int buttons) const {
    return Pytaj ? Pytaj(caption, text, kind, buttons) : PokazOkienko(caption, text, kind, buttons);
}

// The object's handler comes first, then the program's; without either the error goes unreported.
void TWykopUsun::Zglos(std::exception_ptr e) const {
    if (Wyjatek) Wyjatek(e);
    else if (ObslugaWyjatkow) ObslugaWyjatkow(e);
}

void TWykopUsun::PostepOtworz(const std::string& tekst) const {
    if (Postep.Otworz) Postep.Otworz(tekst);
}

void TWykopUsun::PostepPozycja(int i) const {
    // The total is the number of listed estimates, also in stages that run over fewer files. With
    // 5 lines and one failed packing, the moving stage ends at 4 of 5.
    if (Postep.Pozycja) Postep.Pozycja(i, Ilosc());
}

bool TWykopUsun::WczytajListe(TKosTreeDane& tree) {
    bool zaznaczony = false;
    tree.Dla([&](TKTElement* e) { zaznaczony = zaznaczony || e->Zaznaczony; });
    // With nothing marked, the selected row is marked in the tree and stands in for the choice.
    if (!zaznaczony && tree.Wybrany()) tree.UstawZaznaczenie(tree.Wybrany(), true);
    Linie.clear();
    symbole_.clear();
    std::unique_ptr<TKTNodes> q = tree.GetZaznaczone();
    for (int i = 0; i < q->Count(); ++i) {
        TKTNode* n = (*q)[i];
        // Marks on buildings and objects are dropped, so the list holds estimates only.
        if (!n->JestKosztorysem()) continue;
        std::string nazwa = n->GetNazwa();
        // A leading character 1 is cut off so that it does not show; the estimate itself stays in
        // the list.
        if (!nazwa.empty() && nazwa.front() == '\x01') nazwa.erase(0, 1);
        // The symbol must stay at the front with its three blanks, because SymbolPozycji cuts it
        // out of this line again.
        Linie.push_back(n->GetSymbol() + "   " + nazwa);
        symbole_.push_back(n->Symbol);
    }
    if (Linie.empty()) {
        OkienkoInfo("Błąd"_cp, "Nie zaznaczono żadnego kosztorysu !"_cp);
        return false;
    }
    return true;
}

// Takes the first ten characters, then drops dashes and blanks. This fits symbols displayed in 7
// to 10 characters: one of 8 is followed by two of the blanks, which are erased, while one of 6
// would pull in the first letter of the name. An index outside the list throws through at().
std::string TWykopUsun::SymbolPozycji(int index) const {
    std::string s = SymbKosBezKresek(Linie.at(static_cast<std::size_t>(index)).substr(0, 10));
    std::erase(s, ' ');
    return s;
}

// The folder is created at first use and kept for the life of the object, so a second run works in
// the same one.
const std::string& TWykopUsun::KatalogRoboczy() {
    if (!roboczy_.empty()) return roboczy_;
    std::string baza = KatalogTmp.empty() ? fs::temp_directory_path().string() : KatalogTmp;
    std::string wzor = FolderZUkosnikiem(baza) + "blok-XXXXXX";
    // mkdtemp replaces the X's inside `wzor` itself, so afterwards the string holds the real,
    // unique name. roboczy_ is set only on success, which leaves the destructor nothing to remove
    // after a failure.
    if (!mkdtemp(wzor.data())) throw ESafeException("Nie można utworzyć katalogu \r("_cp + FromUtf8(wzor) + ") !");
    roboczy_ = FolderZUkosnikiem(wzor);
    return roboczy_;
}

// ---------------------------------------------------------------- one estimate

void TWykopUsun::SpakujKosztorys(const std::string& symbol, std::vector<std::string>& lista) {
    const std::string katalog = KatalogRoboczy();
    const std::string lur = katalog + symbol + ".LUR";
    {
        // The inner block destroys the estimate object before packing starts; by then only its
        // file is needed.
        TWermat2 k(symbol);
        WczytajJakWidoczny(k, symbol);
        // Prices are taken out of the copy in memory, which is saved to the work folder alone; the
        // stored estimate keeps them.
        if (Przedmiar) {
            k.UsunCeny();
            k.setTrybPrzedmiar(true);
            k.PoziomyCenT().setStan(1, false);
            k.PoziomyCenI().setStan(1, false);
        }
        k.ZapiszDoPliku(lur);
    }
    const std::string luz = katalog + symbol + ".LUZ";
    std::error_code ec;
    // The work folder outlives a run, so an archive of the same symbol may still be there from an
    // earlier one.
    fs::remove(luz, ec);
    int spakowane = 0;
    try {
        spakowane = SpakujPlikLuz(lur, luz);
    } catch (const EPlikLuz&) {
        // A packing error is treated like "nothing packed" and ends in the box below, not in an
        // exception.
        spakowane = 0;
    }
    fs::remove(lur, ec);
    // Only an archive holding exactly one file counts. `lista` thus names the estimates that
    // really have a .LUZ, and later stages rely on that.
    if (spakowane == 1) {
        lista.push_back(symbol);
        return;
    }
    OkienkoBlad("BŁĄD !"_cp,
                "Nie udało się skompresować pliku:\r"_cp + FromUtf8(lur) + "\r" + "do katalogu: " + FromUtf8(katalog));
}

// Moves one file per call, and not necessarily the first: it takes the first one in `lista` that
// fits the free space. With 2 MB free and files of 5 and 1 MB, the second goes first. The chosen
// name is removed from `lista` whatever happens next; false means it was skipped or could not be
// written.
bool TWykopUsun::PrzeniesPlik(const std::string& zrodlo, const std::string& cel, std::vector<std::string>& lista,
                              const std::string& rozszerzenie) {
    const TUslugiBlokowe& u = UslugiBlokowe();
    auto wybrany = lista.end();
    // The free space is measured again in each pass, so a newly inserted disk is noticed.
    for (;;) {
        const Extended mb = u.WolneMB ? u.WolneMB(cel) : DiskFreeMB(cel);
        const Extended wolne = mb * 1024.0L * 1024.0L;
        wybrany = std::find_if(lista.begin(), lista.end(), [&](const std::string& n) {
            std::error_code ec;
            const auto rozmiar = fs::file_size(zrodlo + n + rozszerzenie, ec);
            // A negative `mb` means the free space is unknown, and then the first file is taken.
            // Otherwise a file whose size cannot be read counts as not fitting.
            return mb < 0 || (!ec && static_cast<Extended>(rozmiar) <= wolne);
        });
        if (wybrany != lista.end()) break;
        const bool dyskietka = u.Wymienny ? u.Wymienny(cel) : IsRemovableDrive(cel);
        const std::string tekst =
            dyskietka ? "Brak miejsca na dyskietce !\rAby kontynuować, włóż kolejną, pustą dyskietkę."_cp
                      : "Brak miejsca na dysku docelowym !"_cp;
        if (Zapytaj("BŁĄD !"_cp, tekst, mbError, mbPowtorz | mbAnuluj) != mrOk) Abort();
    }
    // Copied before the erase, which destroys the element and makes the iterator invalid.
    const std::string nazwa = *wybrany;
    lista.erase(wybrany);
    // The name is shown in the program's letters; the file is named in the system's.
    std::string nazwaCelu = nazwa;
    std::string cel1 = cel + ToUtf8(nazwaCelu) + rozszerzenie;
    std::error_code ec;
    // Repeats so that a new name is checked for a clash as well. "Tak" leaves the loop and
    // overwrites; an answer that is neither "Tak" nor the rename button skips the file.
    while (fs::exists(cel1, ec)) {
        const std::string tekst = "Plik o nazwie \""_cp + nazwaCelu + rozszerzenie + "\" już istnieje !\r"_cp +
                                  "Czy chcesz go pokryć (tracąc starszą wersję) ?"_cp;
        const int r = PokazOkienkoZPrzyciskiem("Potwierdź nadpisanie pliku"_cp, tekst, mbQuestion,
                                               mbTak | mbNie | mbExtra, "&Zmień nazwę"_cp, 120);
        if (r == mrTak) break;
        if (r != mrExtra) return false;
        std::string nowa = nazwaCelu;
        // Without the rename hook, or when it gives false, the name stays and the same question
        // comes again.
        if (u.ZmienNazwePliku && u.ZmienNazwePliku(nowa)) {
            nazwaCelu = nowa;
            cel1 = cel + ToUtf8(nazwaCelu) + rozszerzenie;
        }
    }
    try {
        // The source keeps its old name in the work folder; only the target carries the changed
        // one.
        if (PrzeniesJedenPlik(zrodlo + nazwa + rozszerzenie, cel1)) return true;
        OkienkoBlad("Błąd !"_cp, "Nie można utworzyć pliku \""_cp + FromUtf8(cel1) + "\" !\r" +
                                     "Sprawdź, czy dysk nie jest zabezpieczony przed zapisem."_cp);
    } catch (const EAbort&) {
        // An abort must pass through to end the whole run; other errors are reported and cost just
        // this file.
        throw;
    } catch (...) {
        Zglos(std::current_exception());
    }
    return false;
}

void TWykopUsun::WyslijPliki(const std::string& zrodlo, const std::string& rozszerzenie, const std::string& tresc,
                             const std::string& temat, const std::vector<std::string>& lista) {
    std::vector<std::string> zalaczniki;
    for (const std::string& n : lista) zalaczniki.push_back(zrodlo + n + rozszerzenie);
    // The mail program reads the files after we return: they stay until the copy ends.
    zachowajRoboczy_ = true;
    try {
        WyslijEMail({}, temat, {}, zalaczniki, tresc);
    } catch (const EMapiError&) {
        // The work folder is already set to be kept, so the path in this box stays valid after the
        // object is gone.
        OkienkoInfo(
            "Wysyłka kosztorysów"_cp,
            "Nie udało się przekazać wiadomości do programu pocztowego.\rPliki do wysłania zapisano w katalogu:\r"_cp +
                FromUtf8(zrodlo));
    }
}

// ---------------------------------------------------------------- runs

std::string TWykopUsun::Cel(bool pamietaj, const std::function<void(const std::string&)>& zapisz) {
    std::string pelny;
    SprawdzKatalogDocelowy(Katalog, false, pelny);
    // The setting receives the folder as it was entered, while the run uses the full path with a
    // separator. The check comes first, before anything is remembered.
    if (pamietaj && zapisz) zapisz(Katalog);
    return FolderZUkosnikiem(pelny);
}

// Takes `lista` by value because PrzeniesPlik uses it up. The loop must end: a call either removes
// one name or throws.
void TWykopUsun::Przenies(std::vector<std::string> lista, const std::string& cel, const std::string& rozszerzenie,
                          const std::string& tekst) {
    PostepOtworz(tekst);
    Pominiete = 0;
    int krok = 0;
    while (!lista.empty()) {
        if (!PrzeniesPlik(KatalogRoboczy(), cel, lista, rozszerzenie)) ++Pominiete;
        PostepPozycja(++krok);
    }
}

void TWykopUsun::Wykonaj() {
    // The symbols are derived again from Linie, so lines removed since WczytajListe are respected.
    // Linie is what decides, and symbole_ has to match it index by index for the runs below.
    symbole_.clear();
    for (int i = 0; i < Ilosc(); ++i) symbole_.push_back(SymbolPozycji(i));
    switch (Tryb) {
        case kWykWykopiowanie: WykonajWykopiowanie(); break;
        case kWykArchiwumKopia: WykonajArchiwizacje(false); break;
        case kWykArchiwumPrzenies: WykonajArchiwizacje(true); break;
        case kWykUsuwanie: WykonajUsuwanie(); break;
        case kWykEksportATH: WykonajEksportATH(); break;
        case kWykEksportExcel: WykonajEksportExcel(); break;
        default: break;
    }
}

void TWykopUsun::WykonajWykopiowanie() {
    const TUslugiBlokowe& u = UslugiBlokowe();
    std::string cel;
    // The target is settled before packing, so a bad folder shows up before the long work starts.
    if (!EMail) cel = Cel(true, u.UstawKatWykopKoszt);
    PostepOtworz("Kompresja kosztorysów"_cp);
    std::vector<std::string> lista;
    for (int i = 0; i < Ilosc(); ++i) {
        SpakujKosztorys(symbole_[static_cast<std::size_t>(i)], lista);
        PostepPozycja(i + 1);
    }
    if (!EMail) {
        Przenies(lista, cel, ".LUZ", "Kopiowanie kosztorysów"_cp);
        return;
    }
    // Closes the progress window before the mail program is called.
    if (Postep.Zamknij) Postep.Zamknij();
    WyslijPliki(KatalogRoboczy(), ".LUZ", TrescEMailLuz(), "Wysyłka kosztorysów z Luraxa"_cp, lista);
}

void TWykopUsun::WykonajArchiwizacje(bool przenies) {
    PostepOtworz("Kompresja kosztorysów"_cp);
    std::vector<std::string> lista;
    for (int i = 0; i < Ilosc(); ++i) {
        SpakujKosztorys(symbole_[static_cast<std::size_t>(i)], lista);
        PostepPozycja(i + 1);
    }
    PostepOtworz("Zapisywanie w archiwum"_cp);
    const std::string archiwum = KatalogArchiwumKosztorysow();
    // This form throws when the archive folder cannot be created, which ends the run before a file
    // has been moved or an estimate deleted.
    fs::create_directories(archiwum);
    // Holds only the estimates whose archive file was written. The deletion below goes by this
    // list, so a failed or refused one stays in the store.
    std::vector<std::string> zapisane;
    int krok = 0;
    for (const std::string& s : lista) {
        PostepPozycja(++krok);
        const std::string cel = archiwum + s + ".LUZ";
        try {
            std::error_code ec;
            if (fs::exists(cel, ec)) {
                const std::string tekst =
                    "Plik \""_cp + FromUtf8(cel) + "\" już istnieje !\r"_cp + "Czy chcesz go pokryć ?"_cp;
                // Refusing to overwrite skips the rest of the body, so the estimate does not get
                // into `zapisane`.
                if (Zapytaj("Uwaga"_cp, tekst, mbQuestion, mbOk | mbAnuluj) != mrOk) continue;
                fs::remove(cel);
            }
            if (!PrzeniesJedenPlik(KatalogRoboczy() + s + ".LUZ", cel))
                throw ESafeException("Nie można utworzyć pliku \""_cp + FromUtf8(cel) + "\" !");
            zapisane.push_back(s);
        } catch (const std::exception& e) {
            OkienkoBlad("Błąd"_cp, "\vBłąd przy zapisywaniu w archiwum !\rplik: "_cp + FromUtf8(cel) + "\r(" +
                                       inne::NazwaKlasyWyjatku(e) + " - " + TekstWyjatku(e) + ")");
        }
    }
    // Deletion is a separate pass, started only after the archive writes have been gone through.
    if (!przenies) return;
    PostepOtworz("Usuwanie z wykazu"_cp);
    krok = 0;
    for (const std::string& s : zapisane) {
        PostepPozycja(++krok);
        DeleteToRecycleBin(FolderZUkosnikiem(KatalogDanych) + s + ".LUR");
        // The disk copies "<symbol>.S?" of the work folder.
        std::error_code ec;
        for (fs::directory_iterator it(KatalogRob(), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            // Matches the symbol, ".S" and exactly one more character: for "AB12" that is
            // "AB12.S1", but not "AB12.S10" or "AB123.S1".
            if (n.size() == s.size() + 3 && n.compare(0, s.size() + 2, s + ".S") == 0) fs::remove(it->path(), ec);
        }
    }
}

void TWykopUsun::WykonajUsuwanie() {
    PostepOtworz("Usuwanie kosztorysów"_cp);
    for (int i = 0; i < Ilosc(); ++i) {
        const std::string& s = symbole_[static_cast<std::size_t>(i)];
        try {
            // An open estimate is refused before the deletion; the refusal is reported for this
            // symbol and the next one is tried.
            SprawdzCzyNieOtwarty(s);
            TWermat2::UsunZSieci(s, true);
        } catch (const EAbort&) {
            throw;
        } catch (...) {
            Zglos(BladKosztorysu(std::current_exception(), s));
        }
        // Counted for failed estimates as well, so the progress reaches the end.
        PostepPozycja(i + 1);
    }
}

void TWykopUsun::WykonajEksportATH() { Eksport(true); }

void TWykopUsun::WykonajEksportExcel() { Eksport(false); }

// Shared by both formats, which differ in writer, extension, remembered folder and texts. The
// files go to the work folder first and are then moved or mailed, as in packing.
void TWykopUsun::Eksport(bool ath) {
    const TUslugiBlokowe& u = UslugiBlokowe();
    const auto& zapisz = ath ? u.ZapiszATH : u.ZapiszXlsx;
    const std::string rozszerzenie = ath ? ".ath" : ".xlsx";
    std::string cel;
    if (!EMail) cel = Cel(true, ath ? u.UstawKatExportATH : u.UstawKatExportXLS);
    PostepOtworz(ath ? "Tworzenie kosztorysów w formacie ATH"_cp : "Tworzenie plików w formacie Excela"_cp);
    std::vector<std::string> lista;
    bool rozne = false;
    for (int i = 0; i < Ilosc(); ++i) {
        const std::string& s = symbole_[static_cast<std::size_t>(i)];
        // Exported files are named by the symbol with dashes, whereas the packed ones use the bare
        // symbol; `lista` holds these names without the extension.
        const std::string plik = SymbKosZKreskami(s);
        try {
            // Thrown inside the loop, so without a writer the message comes once for each estimate
            // and `lista` stays empty.
            if (!zapisz) throw ESafeException("Eksport nie jest dostępny."_cp);
            TWermat2 k(s);
            WczytajJakWidoczny(k, s);
            // Only the copy in memory loses its prices; it is not saved back to the store.
            if (Przedmiar) {
                k.UsunCeny();
                k.setTrybPrzedmiar(true);
                k.PoziomyCenT().setStan(1, false);
                k.PoziomyCenI().setStan(1, false);
            }
            try {
                k.Przelicz();
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception&) {
                // The export writes what it has: errors of the calculation are the estimate's.
            }
            // Remembered before the export, because the writer gets the estimate by a writable
            // reference and may change its values.
            const Extended wartosc = k.Wartosci().WartoscKosztBrutto;
            zapisz(k, KatalogRoboczy() + plik + rozszerzenie);
            // If the gross value differs after writing ATH, the file's total may differ from the
            // printed one. One such estimate is enough for the single notice after the loop.
            if (ath && Rozne(k.Wartosci().WartoscKosztBrutto, wartosc)) rozne = true;
            lista.push_back(plik);
        } catch (const EAbort&) {
            throw;
        } catch (...) {
            Zglos(std::current_exception());
        }
        PostepPozycja(i + 1);
    }
    if (rozne)
        OkienkoInfo(
            "Eksport kosztorysów"_cp,
            "Kosztorysy są wysyłane zawsze w jedn. prostych bez zaokrągleń.\rStąd wartość końcowa zapisana w pliku "
            "ATH może się\rnieznacznie różnić od tej drukowanej w Luraxu."_cp);
    if (!EMail) {
        Przenies(lista, cel, rozszerzenie, "Kopiowanie do wybranego katalogu"_cp);
        return;
    }
    if (Postep.Zamknij) Postep.Zamknij();
    WyslijPliki(
        KatalogRoboczy(), rozszerzenie, ath ? TrescEMailATH() : TrescEMailXlsx(),
        ath ? "Eksport z Luraxa - kosztorysy w formacie ATH"_cp : "Eksport z Luraxa - kosztorysy w formacie Excela"_cp,
        lista);
}

// True asks the caller to show the target folder; nothing is opened here.
bool TWykopUsun::Podsumowanie() const {
    // When the skipped files make up the whole list, there is nothing to announce and no box
    // appears. Pominiete counts files skipped while moving; estimates that failed earlier, in
    // packing or export, are not in it.
    if (Pominiete >= Ilosc()) return false;
    std::string tekst = "Zbiory zostały zapisane w katalogu:\r\""_cp + FromUtf8(Katalog) + "\".\r";
    if (Pominiete > 0) tekst += "(" + std::to_string(Pominiete) + " z nich pominięto)\r"_cp;
    tekst += "Wyświetlić teraz zawartość tego katalogu ?"_cp;
    return Zapytaj("Operacja zakończona !"_cp, tekst, mbQuestion, mbTak | mbNie) == mrTak;
}

}  // namespace lurax
