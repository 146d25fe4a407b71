/*
 * Works out the texts and visibility flags of the estimate list window from its state, judges the
 * folders that estimates are taken from, and turns the marks in the tree into confirmation rows or
 * into deletions of dictionary names. WygladWykazu depends on nothing but the TStanWykazu it is
 * given: it fills a fresh TWygladWykazu through one helper per layout, so it can be called again
 * after each change of state. UtworzListe fills the caller's vector with rows of the type that
 * TPrzebiegWykazu works through. The remaining code lays out the printout of the names in tree
 * order.
 */
#include "estimate/KosztWykaz.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "estimate/KosTreeLadowanie.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

// One record for the whole program, created at the first call. The reference is writable, which is
// how the hooks get filled in.
TUslugiWykazu& UslugiWykazu() {
    static TUslugiWykazu u;
    return u;
}

// ---------------------------------------------------------------- the window's look

namespace {

// Sets the four button texts in one go, so no text of another stage can stay behind. Passing {}
// for the first two means the stage has no accept button.
void Przyciski(TWygladWykazu& w, std::string accept, std::string acceptHint, std::string cancel,
               std::string cancelHint) {
    w.Accept = std::move(accept);
    w.AcceptHint = std::move(acceptHint);
    w.Cancel = std::move(cancel);
    w.CancelHint = std::move(cancelHint);
}

const std::string kZaznaczanie = "Zaznaczanie (odznaczanie) pozycji - INSERT lub prawy przycisk myszki"_cp;

// Three looks in order of priority: name editing wins over marking, and marking over plain
// browsing. With both EdycjaNazwy and Zaznaczanie set, the editor's look is the one shown.
void WygladNazw(const TStanWykazu& s, TWygladWykazu& w) {
    w.pGoraNazwy = w.tree = true;
    // The three name buttons work only while browsing a tree that has rows; editing and marking
    // both switch them off.
    w.NazwyPrzyciski = !s.DrzewoPuste && !s.EdycjaNazwy && !s.Zaznaczanie;
    w.RozwinWlaczony = !s.DrzewoPuste && !s.EdycjaNazwy;
    if (s.EdycjaNazwy) {
        w.edit = true;
        Przyciski(w, {}, {}, "Anuluj", "Escape - Anulowanie poprawek");
        w.Srodek = s.EdytowanyObiekt ? "Podaj nazwę obiektu"_cp : "Podaj nazwę budowy"_cp;
    } else if (s.Zaznaczanie) {
        w.pRozwin = w.pZazn = w.pInfo = true;
        w.Info = "Zaznaczanie nazw kosztorysowych do usunięcia"_cp;
        Przyciski(w, "OK", "Enter - Usunięcie zaznaczonych nazw"_cp, "Cofnij",
                  "Escape - Rezygnacja z usuwania nazw"_cp);
        w.Srodek = kZaznaczanie;
    } else {
        w.pRozwin = true;
        Przyciski(w, {}, {}, "Zamknij", "Escape - Zamknięcie okna"_cp);
        w.Srodek = "ENTER - Poprawianie";
    }
}

// Alt+D is the window's own key: an "&" in the bar's caption would make it a shortcut that
// another window's bar may hold too.
void WygladPotwierdzenia(const TStanWykazu& s, TWygladWykazu& w) {
    w.pGrid = w.pInfo = true;
    w.pGoraGrid = s.GridInfo;
    w.Info = "Potwierdź listę wybranych kosztorysów"_cp;
    // While a symbol is being typed there is no accept button, and Escape belongs to the editor
    // and not to the list.
    if (s.EdytorSiatki) {
        Przyciski(w, {}, {}, "Anuluj", "Escape - Anulowanie zmian symbolu");
        w.Srodek = "Podaj 8-cyfrowy symbol kosztorysu";
    } else if (s.Tryb == kWykazDokopiowanie) {
        Przyciski(w, "Dalej", "Alt+D - Dokopiowanie wyświetlonych kosztorysów"_cp, "Cofnij",
                  "Escape - Rezygnacja z dokopiowania kosztorysów"_cp);
        w.Srodek = "ENTER - Poprawienie symbolu    ALT+D - Dalej";
    } else {
        Przyciski(w, "Dalej", "Alt+D - Konwersja wyświetlonych kosztorysów"_cp, "Cofnij",
                  "Escape - Rezygnacja z konwersji");
        w.Srodek = "ENTER - Poprawienie symbolu   ALT+D - Dalej";
    }
}

// Two stages told apart by the focus alone: the folder field first, then the marking of estimates
// in the tree.
void WygladKonwersji(const TStanWykazu& s, TWygladWykazu& w) {
    w.pGoraKat = w.pInfo = w.tree = true;
    w.Info = "Zaznaczanie kosztorysów do konwersji"_cp;
    w.RozwinWlaczony = !s.DrzewoPuste;
    if (s.Fokus == TFokusWykazu::Katalog) {
        Przyciski(w, "Akceptuj", "Enter - zaakceptowanie wpisanego katalogu", "Zamknij", "Escape - Zamknięcie okna"_cp);
        w.Srodek = s.Tryb == kWykazKonwersjaDOS ? "Podaj katalog MEM Luraxa dla DOSa  (F4-Wybór)"_cp
                                                : "Podaj katalog przedmiarowy Luraxa 2000  (F4-Wybór)"_cp;
        // Leaving here keeps pRozwin and pZazn false, so the expand and marking panels are not
        // shown while the folder is being typed.
        return;
    }
    w.pRozwin = w.pZazn = true;
    Przyciski(w, "Dalej", "Enter - koniec zaznaczania", "Cofnij", "Escape - wybór innego katalogu"_cp);
    w.Srodek = kZaznaczanie;
}

void WygladDokopiowania(const TStanWykazu& s, TWygladWykazu& w) {
    w.pGoraDokop = w.pInfo = w.tree = true;
    w.Info = "Wybór/zaznaczanie kosztorysów do wkopiowania"_cp;
    w.RozwinWlaczony = !s.DrzewoPuste;
    if (s.Fokus == TFokusWykazu::Katalog) {
        Przyciski(w, "Akceptuj", "Enter - zaakceptowanie wpisanego katalogu", "Zamknij", "Escape - Zamknięcie okna"_cp);
        w.Srodek = "Podaj katalog źródłowy  (F4-Wybór)   ENTER - Akceptacja"_cp;
    } else if (s.Fokus == TFokusWykazu::RadioNET) {
        Przyciski(w, "Akceptuj", "Enter - wczytanie listy", "Zamknij", "Escape - Zamknięcie okna"_cp);
        w.Srodek = "ENTER - Pobranie listy kosztorysów"_cp;
    } else {
        // The focus may also be TFokusWykazu::Inny here. The two marking panels then stay hidden,
        // but the buttons and the hint are those of the tree stage.
        w.pRozwin = w.pZazn = s.Fokus == TFokusWykazu::Drzewo;
        Przyciski(w, "Dalej", "Enter - koniec zaznaczania", "Cofnij", "Escape - wybór innego katalogu"_cp);
        w.Srodek = "Zaznaczanie/odzn. pozycji - INSERT lub prawy przycisk myszki";
    }
}

}  // namespace

// The order of the tests matters: modes 1 and 2 are settled before Potwierdzenie is looked at, so
// the confirmation layout can come up only in the other modes. A Tryb outside the enum ends in the
// conversion layout.
TWygladWykazu WygladWykazu(const TStanWykazu& s) {
    TWygladWykazu w;
    // The folder field is switched off in one case only: mode 5 with a source other than the
    // folder.
    w.KatalogWlaczony = s.Tryb != kWykazDokopiowanie || s.DokopPlik;
    if (s.Tryb == kWykazNazwy) {
        WygladNazw(s, w);
    } else if (s.Tryb == kWykazWybor) {
        w.tree = true;
        w.RozwinWlaczony = !s.DrzewoPuste;
        Przyciski(w, "OK", "Enter - Akceptacja", "Cofnij", "Escape - Rezygnacja z wyboru kosztorysu"_cp);
        w.Srodek = "GWIAZDKA - Zwinięcie/rozwinięcie wszystkiego    ENTER - Wybór"_cp;
    } else if (s.Potwierdzenie) {
        WygladPotwierdzenia(s, w);
    } else if (s.Tryb == kWykazDokopiowanie) {
        WygladDokopiowania(s, w);
    } else {
        WygladKonwersji(s, w);
    }
    // An empty list says so where the keys would be explained.
    if (s.DrzewoPuste && !s.Potwierdzenie && !s.EdycjaNazwy) {
        // Runs after the layout helpers because it replaces the hint they have set. In mode 3 with
        // the focus on the folder field and an empty tree, "Podaj katalog MEM..." gives way to
        // "NIE ZNALEZIONO KOSZTORYSÓW..."; the buttons and Info stay as the helper left them. The
        // confirmation grid and the name editor are exempt, since their hints do not concern the
        // tree.
        w.Blad = true;
        w.Srodek = s.Tryb == kWykazNazwy   ? "BRAK POZYCJI DO WYŚWIETLENIA !"_cp
                   : s.Tryb == kWykazWybor ? "BRAK KOSZTORYSÓW !"_cp
                                           : "NIE ZNALEZIONO KOSZTORYSÓW W PODANYM KATALOGU !"_cp;
    }
    return w;
}

// The default branch serves kWykazWybor and also an unknown mode.
std::string TytulWykazu(int tryb) {
    switch (tryb) {
        case kWykazNazwy: return "Wykaz Nazw Kosztorysowych";
        case kWykazKonwersjaDOS: return "Konwersja kosztorysów z Luraxa dla DOSa"_cp;
        case kWykazKonwersja2000: return "Konwersja kosztorysów z LURAXa 2000"_cp;
        case kWykazDokopiowanie: return "Dokopiowanie kosztorysów"_cp;
        default: return "Wybór kosztorysu"_cp;
    }
}

std::string TematPomocyWykazu(int tryb) {
    if (tryb == kWykazKonwersjaDOS || tryb == kWykazKonwersja2000) return "Koszt,NowyKonw";
    if (tryb == kWykazDokopiowanie) return "Koszt,NowyDokop";
    return {};
}

// ---------------------------------------------------------------- source folders

namespace {

// A folder typed in the other system's form names a drive this system has not got.
bool LiteraDysku(const std::string& k) {
    // The length is tested first, so "D" or an empty text is never read past its end. "D:" and
    // "d:\kosz" count as drives; "/d:" does not.
    return k.size() >= 2 && k[1] == ':' && ((k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= 'a' && k[0] <= 'z'));
}

// The mount point of a removable medium under the desktop's usual roots; empty elsewhere.
fs::path PunktMontowania(const fs::path& p) {
    // Splits an absolute path into its parts, the first being the root "/". For "/mnt/usb/kosz"
    // the parts are "/", "mnt", "usb", "kosz"; the rule for "mnt" matches and n = 3 rebuilds
    // "/mnt/usb". "/media/ola/dysk/a" gives n = 4 and "/media/ola/dysk".
    std::vector<fs::path> czesci(p.begin(), p.end());
    auto pod = [&](std::initializer_list<const char*> korzen, std::size_t glebokosc) {
        // The 1 stands for the root part. The path must be deep enough to name the medium itself:
        // "/mnt" alone has 2 parts where 3 are needed, so it yields no mount point. This check
        // also keeps the index below within the vector.
        if (czesci.size() < korzen.size() + glebokosc + 1) return false;
        std::size_t i = 1;
        for (const char* c : korzen)
            if (czesci[i++] != c) return false;
        return true;
    };
    std::size_t n = 0;
    if (pod({"mnt"}, 1)) n = 3;
    else if (pod({"media"}, 2)) n = 4;
    else if (pod({"run", "media"}, 2)) n = 5;
    // With no rule matched n is 0 and the path stays empty, which OcenKatalog takes as "not on a
    // removable medium".
    fs::path m;
    for (std::size_t i = 0; i < n; ++i) m /= czesci[i];
    return m;
}

}  // namespace

TKatalogZrodlowy OcenKatalog(const std::string& folder) {
    // Must come first: the program's own folder normally exists, so the next test would call it
    // good.
    if (KatalogWlasny(folder)) return TKatalogZrodlowy::Wlasny;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as "no directory" instead of
    // throwing. Since existence is tested before the drive letter, an existing folder whose name
    // happens to look like "D:" is still accepted.
    if (!folder.empty() && fs::is_directory(folder, ec)) return TKatalogZrodlowy::Dobry;
    if (LiteraDysku(folder)) return TKatalogZrodlowy::BrakDysku;
    // An empty text is measured as the current folder, only to choose between the two negative
    // answers; it can no longer become good.
    const fs::path m = PunktMontowania(fs::absolute(folder.empty() ? "." : folder, ec));
    // For "/mnt/usb/kosz" the answer is BrakDysku when "/mnt/usb" is missing, and Brak when only
    // "kosz" is.
    if (!m.empty() && !fs::is_directory(m, ec)) return TKatalogZrodlowy::BrakDysku;
    return TKatalogZrodlowy::Brak;
}

bool SprawdzKatalog(const std::string& folder) {
    switch (OcenKatalog(folder)) {
        case TKatalogZrodlowy::Dobry: return true;
        case TKatalogZrodlowy::Wlasny:
            OkienkoBlad("Błąd !"_cp,
                        "Wybrano bieżący katalog zbiorów kosztorysowych\r(kat. źródłowy i docelowy nie może być "
                        "ten sam) !"_cp);
            return false;
        case TKatalogZrodlowy::Brak: OkienkoBlad("Błąd !"_cp, "Podany katalog nie istnieje !"); return false;
        case TKatalogZrodlowy::BrakDysku:
            OkienkoBlad("Błąd !"_cp, "Nieprawidłowy dysk lub\rbrak dyskietki w napęcie !"_cp);
            return false;
    }
    // The switch covers the four enumerators; this line serves only a value outside them and
    // refuses the folder.
    return false;
}

// Extra trailing separators are cut down to one and a missing one is added: "/a//" and "/a" both
// give "/a/". An empty text stays empty, so it does not turn into the root folder.
std::string ZSeparatorem(const std::string& folder) {
    std::string k = folder;
    while (k.size() > 1 && k.back() == '/' && k[k.size() - 2] == '/') k.pop_back();
    if (!k.empty() && k.back() != '/') k += '/';
    return k;
}

// ---------------------------------------------------------------- the confirmation list

std::string SymbolCelu(const TWierszWykazu& w) { return SymbKosBezKresek(Trim(w.Cel)); }

std::string OpisPolaSymbolu() { return "T M X " + SymbKosMaska(); }

// Dashes are dropped wherever they stand, so a symbol typed with or without them gets the same
// verdict.
bool SymbolCeluPoprawny(const std::string& tekst) {
    std::string s = Trim(tekst);
    std::erase(s, '-');
    return SymbKosPoprawny(s);
}

namespace {

// Replaces character by character, so the length is kept and a CR LF pair becomes two blanks.
std::string JednaLiniaWykazu(std::string n) {
    for (char& c : n)
        if (c == '\r' || c == '\n') c = ' ';
    return n;
}

bool CosZaznaczone(const TKosTreeDane& d) {
    // The walk goes on after the first hit; `jest ||` keeps a mark once found from being lost at
    // later elements.
    bool jest = false;
    d.Dla([&jest](TKTElement* e) { jest = jest || e->Zaznaczony; });
    return jest;
}

}  // namespace

bool UtworzListe(TKosTreeDane& d, const std::function<bool(const std::string&)>& istnieje,
                 std::vector<TWierszWykazu>& wiersze) {
    // Emptied before the checks, so a false result leaves the caller with no rows of an earlier
    // call.
    wiersze.clear();
    if (!CosZaznaczone(d)) {
        if (!d.Wybrany()) {
            OkienkoInfo("Brak zaznaczonych pozycji !", "Nie wybrano żadnej pozycji."_cp);
            return false;
        }
        // This mark is set in the tree itself and is still there after the function returns, also
        // when it returns false.
        d.UstawZaznaczenie(d.Wybrany(), true);
    }
    d.Dla([&](TKTElement* e) {
        // Marked buildings and objects are passed over here; only estimates make rows.
        if (!e->Zaznaczony || !e->Wezel->JestKosztorysem()) return;
        const std::string nazwa = e->Wezel->GetNazwa();
        // An estimate whose name starts with the character 1 is left out although it is marked. If
        // no others are marked, the list ends up empty and the message below appears.
        if (!nazwa.empty() && nazwa[0] == '\x01') return;
        TWierszWykazu w;
        w.Zrodlo = e->Wezel->Symbol;
        // The proposed target is the source symbol itself in display form; the grid editor may
        // change it later.
        w.Cel = SymbKosZKreskami(w.Zrodlo);
        w.Nazwa = JednaLiniaWykazu(nazwa);
        // Asking about the source symbol is enough at this point because the target still equals
        // it. Once Cel is edited, this flag has to be worked out again by whoever edits it. An
        // empty `istnieje` gives false.
        w.Istnieje = istnieje && istnieje(w.Zrodlo);
        wiersze.push_back(std::move(w));
    });
    if (wiersze.empty()) {
        OkienkoBlad("Błąd !"_cp, "Nie wybrano żadnej prawidłowej pozycji !\r"_cp);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- names

bool UsunZaznaczoneNazwy(TKosTreeDane& d, const std::function<void(int, const std::string&)>& usun) {
    // Unlike UtworzListe, this does not fall back to the selected row: a deletion needs an
    // explicit mark.
    if (!CosZaznaczone(d)) {
        OkienkoInfo("Brak zaznaczonych pozycji", "Nie zaznaczono pozycji do usunięcia !"_cp);
        return false;
    }
    if (!OkienkoTakNie("Potwierdź"_cp, "Czy na pewno usunąć zaznaczone nazwy ?"_cp)) return false;
    d.Dla([&usun](TKTElement* e) {
        if (!e->Zaznaczony) return;
        // The numbers are the kinds `usun` expects, not values of Rodzaj. Marked nodes of other
        // kinds are passed over without a message, and the result is still true.
        if (e->Wezel->Rodzaj == kRodzajBudowa) usun(1, e->Wezel->Symbol);
        else if (e->Wezel->Rodzaj == kRodzajObiekt) usun(3, e->Wezel->Symbol);
    });
    return true;
}

void TWydrukSlownik::UstawStyle() {
    // The base styles come first so that the three below replace them. Przygotuj refers to these
    // styles by name, so the names must match there.
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    // The tree's names are cp1250 texts, not the estimate's internal letter code.
    s.UstawStyl("NORM", 0, "Courier New", 0, 122).SetCharset(238);
    s.UstawStyl("BOLD", 0, "Courier New", 1, 122).SetCharset(238);
    s.UstawStyl("NAGLOWEK", 0, "Times New Roman", 1, 80).SetCharset(238);
}

void TWydrukSlownik::Przygotuj() {
    TWydruk::Przygotuj();
    Tekst().NowaLinia().DodajNaSrodku("WYDRUK NAZW KOSZTORYSOWYCH", 122, "NAGLOWEK");
    const std::vector<TKTElement*> wiersze = drzewo_.Porzadek();
    const int razem = static_cast<int>(wiersze.size());
    // Rows follow Porzadek. An empty tree gives a page with the heading only, and no progress call
    // is made in this loop.
    for (int i = 0; i < razem; ++i) {
        TKTNode& n = *wiersze[static_cast<std::size_t>(i)]->Wezel;
        const bool budowa = n.Rodzaj == kRodzajBudowa;
        // A spacer line sets each building apart from the rows above it.
        if (budowa) Tekst().NowaLinia().DodajOdstep(132);
        TLinia& l = Tekst().NowaLinia();
        l.DodajDoLewej(n.GetSymbol(), 10, "NORM");
        // Added after the symbol column, so an object's name is indented while its symbol stays in
        // line with the others.
        if (n.Rodzaj == kRodzajObiekt) l.DodajOdstep(2);
        // Line breaks inside a name are flattened first, so one tree row stays one printed line.
        l.DodajDoLewej(JednaLiniaWykazu(n.GetNazwa()), 120, budowa ? "BOLD" : "NORM");
        DoProgress(i + 1, razem);
    }
}

}  // namespace lurax
