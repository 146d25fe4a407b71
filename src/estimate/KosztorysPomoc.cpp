/*
 * Turns plain state structs into help topic keys and beginner balloons, with nothing remembered
 * between calls. TematPomocy tries its rules in a fixed order: the bare window, one special
 * button, the table of named controls, then the general rule for key buttons; the first match wins
 * and an empty string means none applied. Wskazowki picks by window mode, then by whether the row
 * editor is working, and hands one vector to a helper that appends balloons for the row kind and
 * field. The lookup tables are constant statics, built on first use and only read afterwards.
 */
#include "estimate/KosztorysPomoc.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysTryby.h"

#include <map>

namespace lurax {

namespace {

// The window's own key for a mode, without the "Koszt," prefix. A mode with no case gives an empty
// string, so the caller ends up with "Koszt," alone, which is still a topic and not the empty "ask
// the parent" answer.
std::string KluczOkna(const TPytaniePomocy& p) {
    switch (p.Tryb) {
        case kTrybWybor: return "KosztWyb";
        case kTrybWykop: return "WybWykop";
        case kTrybUsuwanie: return "WybUsun";
        case kTrybEksportATH: return "WybATH";
        case kTrybLimit: return "WybLimit";
        case kTrybTabela: return "WybTabela";
        case kTrybNowy: return p.ImportATH ? "NowyATH" : "KosztNowy";
        case kTrybWzorzec: return "NowyWzorz";
        case kTrybAktualizacja: return "KosztAkt";
        case kTrybWydruki: return "KosztWyd";
        default: return {};
    }
}

// The controls with a key of their own; "" where the mode gives none ("Koszt," alone).
bool KluczKontrolki(const TPytaniePomocy& p, std::string& klucz) {
    const std::string& n = p.Kontrolka;
    // Names matched exactly, whatever the mode. Labels and paired buttons share the key of their
    // partner: "lblWzorzec" and "cbWzorzec" both give "cbWzorzec". Being looked up first,
    // "bWybTop" gives "Koszt,bWybTopBtm" and never reaches the "bWyb" prefix rule in TematPomocy.
    static const std::map<std::string, std::string> stale = {{"pGoraAkt", "AktIkony"},
                                                             {"pGoraWyd", "WydIkony"},
                                                             {"bWybTop", "bWybTopBtm"},
                                                             {"bWybBtm", "bWybTopBtm"},
                                                             {"pCapTypKoszt", "pTypKoszt"},
                                                             {"cTypWydruku", "pTypWydr"},
                                                             {"cbWzorzec", "cbWzorzec"},
                                                             {"lblWzorzec", "cbWzorzec"},
                                                             {"edSymWzorzec", "edSymWzorzec"},
                                                             {"lblSymWzorzec", "edSymWzorzec"},
                                                             {"lbWzorzecLista", "lbWzorzecLista"},
                                                             {"pDolnyKos", "pKosWartosci"},
                                                             {"pDrukujZaraz", "pDrukujZaraz"},
                                                             {"pWydZoom", "pWydZoom"},
                                                             {"pWydStrona", "pWydStrona"},
                                                             {"wydZakladki", "wydZakladki"}};
    if (const auto it = stale.find(n); it != stale.end()) {
        klucz = it->second;
        return true;
    }
    if (n == "pGoraWyb") {
        klucz = p.WybNowyWcisniety ? "NowyIkony" : "WybIkony";
        return true;
    }
    if (n == "edSym" || n == "lblSym") {
        // The symbol field has a topic in the two modes that create something: kTrybNowy with
        // ImportATH gives "NowyATH/edSym", without it "NowyNowy/edSym". Other modes leave the key
        // empty but still count as recognised.
        klucz = p.Tryb == kTrybNowy      ? (p.ImportATH ? "NowyATH/edSym" : "NowyNowy/edSym")
                : p.Tryb == kTrybWzorzec ? "NowyWzorz/edSym"
                                         : "";
        return true;
    }
    // Outside kTrybWybor the tree is not recognised here, so unless it is flagged as a key button
    // the answer is empty and the parent control is asked.
    if (n == "kostree" && p.Tryb == kTrybWybor) {
        klucz = "kostree";
        return true;
    }
    if (n == "pWybZazn") {
        static const std::map<int, std::string> tryby = {{kTrybWykop, "WybWykop/pZazn"},
                                                         {kTrybUsuwanie, "WybUsun/pZazn"},
                                                         {kTrybEksportATH, "WybATH/pZazn"},
                                                         {kTrybLimit, "WybLimit/pZazn"},
                                                         {kTrybTabela, "WybTabela/pZazn"}};
        // A mode missing from the map must not be dereferenced; it gives the empty key, hence
        // "Koszt,".
        const auto it = tryby.find(p.Tryb);
        klucz = it == tryby.end() ? std::string() : it->second;
        return true;
    }
    return false;
}

}  // namespace

std::string TematPomocy(const TPytaniePomocy& p) {
    if (p.Kontrolka.empty()) return "Koszt," + KluczOkna(p);
    // Must come before the key button rule, which would otherwise answer "Koszt,bAktWybor" for a
    // key button and lose the editor's variant.
    if (p.Kontrolka == "bAktWybor" && p.WyborDlaEdytora) return "Koszt,bAktWyborEd";
    std::string klucz;
    if (KluczKontrolki(p, klucz)) return "Koszt," + klucz;
    if (p.PrzyciskKlawisza && !p.Pominiety) {
        const bool nowy = p.Tryb == kTrybNowy || p.Tryb == kTrybWzorzec;
        // rfind with position 0 tests for a leading "bWyb" only. A button named "bWybX" gives
        // "Koszt,NowyIkony/bWybX" in the two creating modes and "Koszt,WybIkony/bWybX" in the
        // rest; a button with another beginning keeps its bare name.
        const std::string przedrostek = p.Kontrolka.rfind("bWyb", 0) == 0 ? (nowy ? "NowyIkony/" : "WybIkony/") : "";
        return "Koszt," + przedrostek + p.Kontrolka;
    }
    return {};
}

// ---------------------------------------------------------------- first tips

namespace {

TDymek Dymek(std::string kotwica, std::string l1, std::string l2 = {}, bool f5 = false) {
    TDymek d;
    d.Kotwica = std::move(kotwica);
    d.Linia1 = std::move(l1);
    d.Linia2 = std::move(l2);
    d.F5 = f5;
    return d;
}

// Balloon anchored to the row editor's control; the field tips below all use it.
TDymek Edytor(std::string l1, std::string l2 = {}) { return Dymek("edytor", std::move(l1), std::move(l2)); }

// Tips for the fields of a group row, at most one per call. A field number without a case adds
// nothing, which is how a field goes without a tip.
void WskazowkiGrupy(const TStanWskazowek& s, std::vector<TDymek>& d) {
    switch (s.Pole) {
        case 1:
            d.push_back(Edytor("Symbol grupy / rozdziału."_cp,
                               "Możesz używać cyfr arabskich (np.: 1,2,3,..),\rcyfr rzymskich (np.: I,II,III,...)\r"
                               "albo kombinacji typu: A1,A2,B1,..."_cp));
            break;
        case 2: d.push_back(Edytor("Wpisz nazwę grupy (działu)..."_cp)); break;
        case 3:
            d.push_back(Edytor(
                "Opcjonalna jednostka odniesienia. Pomiń Enterem."_cp,
                "Umożliwia wyliczenie wskaźników ekon.-techn.\r(wartość grupy przypadająca na podaną jednostkę)"_cp));
            break;
        default: break;
    }
}

void WskazowkiObmiaru(const TStanWskazowek& s, std::vector<TDymek>& d) {
    switch (s.Pole) {
        case 1:
            // While rows are being added the tip also tells how to stop; editing an existing row
            // needs no such hint.
            if (s.Dopisywanie)
                d.push_back(Edytor("Numer kolejnego wiersza obmiaru. Zatwierdź Enterem."_cp,
                                   "Aby zakończyć dopisywanie składników naciśnij \"Escape\"."_cp));
            else d.push_back(Edytor("Numer wiersza obmiaru.", "Zatwierdź Enterem."_cp));
            break;
        case 2: d.push_back(Edytor("Ewentualna nazwa (opis) tego wiersza obmiaru.")); break;
        case 3:
            d.push_back(
                Edytor("Wprowadź dowolne wyrażenie matematyczne."_cp, "Przykładowo: \"2*2 - 2\", \"pi*2.5^2\""_cp));
            break;
        default: break;
    }
}

void WskazowkiPozycji(const TStanWskazowek& s, std::vector<TDymek>& d) {
    switch (s.Pole) {
        case 1:
            // Order matters: continuous adding outside a merged position wins even when the
            // estimate has no positions yet. Inside a merged position that branch is skipped, and
            // BrakPozycji decides between the first-position text and the plain one.
            if (!s.WScalonej && s.DopisywanieCiagle)
                d.push_back(Edytor("Kolejny wiersz dla wprowadzenia pozycji\r- akceptuj lp. (Enter)\r",
                                   "Esc - kończy dopisywanie"_cp));
            else if (s.BrakPozycji)
                d.push_back(
                    Edytor("Najważniejszy wiersz w kosztorysie - wprowadzanie pozycji.\rAkceptuj lp. (Enter)"_cp));
            else d.push_back(Edytor("Numer (LP) pozycji. Akceptuj..."));
            break;
        case 2:
            if (s.Dopisywanie) {
                TDymek b = Edytor("Wybierz podstawę pozycji z listy..."_cp);
                // Set after construction because the helpers take no argument for it. A position
                // being added gets its choice list opened; an existing one is only told about F4.
                b.Wybierz = true;
                d.push_back(b);
            } else {
                d.push_back(Edytor("Podstawa (typ) pozycji.  F4 - Wybór"_cp));
            }
            break;
        case 3:
            // The sample symbol is shown for a type letter that is blank, zero or 'C'; other
            // letters get the general text without an example.
            if (s.LiteraTypu == ' ' || s.LiteraTypu == 0 || s.LiteraTypu == 'C')
                d.push_back(
                    Edytor("Wpisz symbol (normy) np. 202-01-01-01-00\rlub wybierz ze zbioru klikając \"F4\"-Wybór"_cp));
            else d.push_back(Edytor("Wpisz symbol lub wybierz ze zbioru (F4)"_cp));
            break;
        case 5: d.push_back(Edytor("Akceptuj (lub zmień) nazwę..."_cp)); break;
        case 6: d.push_back(Edytor("Akceptuj...")); break;
        case 7:
            d.push_back(
                Edytor("Podaj ilość."_cp, "Zatwierdź zero lub kliknij \"F11\"\r aby wpisać składniki obmiarowe"_cp));
            break;
        case 8: d.push_back(Edytor("Cena jednostkowa pozycji (z narzutami)."_cp, "Zatwierdź Enterem."_cp)); break;
        default: break;
    }
}

void WskazowkiWiersza(const TStanWskazowek& s, std::vector<TDymek>& d) {
    // These tips speak of keys pressed in the grid, so they need its focus and are held back while
    // marking.
    if (!s.SiatkaMaFokus || s.Zaznaczanie) return;
    switch (s.Rodzaj) {
        case 3:
            d.push_back(Dymek("bAktDodaj", s.BrakPozycji ? "Dodaj pierwszą pozycję kosztorysu (F7)."_cp
                                                         : "Dodaj kolejną grupę / rozdział (F7)."_cp));
            break;
        case 4:
            // An unfolded position yields two balloons, the F5 hint first and the F7 hint second;
            // a folded one yields just the F7 hint. The last argument sets the F5 flag.
            if (s.PozycjaRozwinieta) d.push_back(Dymek("bAktModyf", "\"F5\" - zwija pozycję."_cp, {}, true));
            d.push_back(Dymek("bAktDodaj", "Dodaj kolejną pozycję kosztorysu (F7)."_cp,
                              s.PierwszaGrupaMaWiecejPozycji ? "Aby dodać grupę, przejdź najpierw do wiersza grupy"_cp
                                                             : std::string()));
            break;
        case 5:
            d.push_back(Dymek("bAktModyf", {}, "\"F5\" - zwija pozycję."_cp, true));
            d.push_back(Dymek("bAktPopraw", "\"Enter\" - modyfikuje bieżący wiersz."_cp));
            break;
        default: break;
    }
}

}  // namespace

std::vector<TDymek> Wskazowki(const TStanWskazowek& s) {
    std::vector<TDymek> d;
    if (s.Tryb == kTrybWykop) {
        d.push_back(
            Dymek("kostree", "Zaznacz (prawym klawiszem myszy)", "kosztorysy do wykopiowania i kliknij \"Dalej\""));
    } else if (s.Tryb == kTrybNowy) {
        d.push_back(Dymek("edSym", "Wpisz dowolny 8-znakowy symbol", "np.: 001-01-00A"));
    } else if (s.Tryb == kTrybAktualizacja && s.NowyKosztorys) {
        // Rodzaj means the current row here and the edited row in the branches after it, so the
        // editor test has to come first. An editor on a kind other than 3, 4 or 10 gives an empty
        // vector.
        if (!s.EdytorPracuje) WskazowkiWiersza(s, d);
        else if (s.Rodzaj == 3) WskazowkiGrupy(s, d);
        else if (s.Rodzaj == 10) WskazowkiObmiaru(s, d);
        else if (s.Rodzaj == 4) WskazowkiPozycji(s, d);
    }
    return d;
}

}  // namespace lurax
