/*
 * Works out what the estimate window shows in each mode: the hint bar, the title, the context
 * name, the panel's buttons with their places, and the button behind a tree key. The functions are
 * independent of widgets and keep no state that changes between calls. The panel takes two steps:
 * UkladWybor or UkladAkt names the controls in lists A, B and C, then Przeplyw turns such lists,
 * with widths and kinds, into coordinates and visibility. Bar and title are chosen by mode, with
 * further flags deciding inside a mode.
 */
#include "estimate/KosztorysTryby.h"

#include "core/CpLiteral.h"

#include <algorithm>

namespace lurax {

// ---------------------------------------------------------------- hint bar

namespace {

// The & before D gives the button the Alt+D key that the callers' hints promise, so caption and
// hints have to change together. Anuluj gets a new hint but no caption.
TPasek Dalej(const std::string& podp, const std::string& anulujPodp, const std::string& srodek) {
    TPasek p;
    p.Akceptuj = "&Dalej";
    p.AkceptujPodp = podp;
    p.ZmienAnuluj = false;
    p.AnulujPodp = anulujPodp;
    p.Srodek = srodek;
    return p;
}

TPasek Zamknij(const std::string& podp) {
    TPasek p;
    p.Anuluj = "Zamknij";
    p.AnulujPodp = podp;
    return p;
}

// PasekTrybu calls this only for modes that TrybZaznaczania accepts. A mode without a case of its
// own gets the summary table's texts.
TPasek PasekZaznaczania(int tryb) {
    switch (tryb) {
        case kTrybWykop:
            return Dalej("Alt+D - wykopiowanie zaznaczonych kosztorysów"_cp,
                         "Esc - rezygnacja z wykopiowania kosztorysów"_cp, "Zaznacz kosztorysy do wykopiowania");
        case kTrybArchiwum:
            return Dalej("Alt+D - archiwizacja zaznaczonych kosztorysów"_cp,
                         "Esc - rezygnacja z archiwizacji kosztorysów"_cp,
                         "Zaznacz kosztorysy i wybierz tryb: kopiowanie czy przenoszenie"_cp);
        case kTrybUsuwanie:
            return Dalej("Alt+D - usunięcie zaznaczonych kosztorysów"_cp, "Esc - rezygnacja z usuwania kosztorysów"_cp,
                         "Zaznacz kosztorysy do usunięcia"_cp);
        case kTrybEksportATH:
        case kTrybEksportExcel:
            return Dalej("Alt+D - eksport zaznaczonych kosztorysów"_cp, "Esc - rezygnacja z eksportu kosztorysów"_cp,
                         "Zaznacz kosztorysy do eksportu");
        case kTrybLimit:
            return Dalej("Alt+D - przygotowanie limitu zbiorczego dla wybranych kosztorysów"_cp,
                         "Esc - rezygnacja z generowania limitu zbiorczego",
                         "Zaznacz budowy (obiekty, kosztorysy) do zbiorczego limitu");
        default:
            return Dalej("Alt+D - przygotowanie Tabeli El.Scalonych dla wybranych kosztorysów"_cp,
                         "Esc - rezygnacja z przygotowania tabeli zbiorczej",
                         "Zaznacz budowy/obiekty/koszt. do tabeli");
    }
}

// The first state that holds wins: scaffold choice, then marking for a copy, then the ordinary
// bar. TytulTrybu ranks them the same way, so bar and title agree.
TPasek PasekAktualizacji(const TStanPaska& s) {
    TPasek p;
    if (s.WyborRusztowania) {
        p.Akceptuj = "Akceptuj";
        p.AkceptujPodp = "Enter - akceptacja wybranych pozycji";
        p.ZmienAnuluj = false;
        p.AnulujPodp = "Esc - anulowanie wybierania pozycji";
        p.Srodek = "ZAZNACZ POZYCJE DO RUSZTOWANIA,   ENTER - Dalej";
        return p;
    }
    if (s.ZaznaczanieDoKopii) {
        p.ZmienAnuluj = false;
        p.AnulujPodp = "Esc - anulowanie zaznaczenia";
        // Pasting by left click is mentioned only when the layout is not narrow and the windows
        // are not arranged; otherwise the text speaks of marking alone.
        p.Srodek = !s.UkladWaski && !s.OknaRozmieszczone
                       ? "Prawy klik - zaznacza,  Lewy - wkleja  #YELLOW#(z Shiftem - przenosi)"
                       : "Prawy klik - zaznaczanie";
        return p;
    }
    // Without this block Akceptuj keeps the default of TPasek, so the compact layout offers no
    // printing.
    if (!s.UkladKompaktowy && s.DrukDostepny) {
        p.Akceptuj = "Wy&druk";
        p.AkceptujPodp = "Alt+D - przejście do podglądu wydruku"_cp;
        p.DrukujZaraz = !s.UkladWaski;
    }
    p.Anuluj = "Zamknij";
    p.AnulujPodp = "Esc - zamknięcie kosztorysu"_cp;
    // The notice of browsing mode outranks the paste hint, and that outranks the row's text. A
    // compact layout with no other source leaves the middle at its default.
    if (s.TrybPrzegladania) p.Srodek = "Aby dokonać zmian, ustaw najpierw \"Poziomy Cen\""_cp;
    else if (s.InneZrodlo)
        p.Srodek =
            s.UkladKompaktowy ? "#YELLOW#+Shift - przenosi" : "Prawy klik - wklejanie  #YELLOW#(z Shiftem - przenosi)";
    else if (!s.UkladKompaktowy) p.Srodek = s.TekstWiersza;
    return p;
}

TPasek PasekWzorca(const TStanPaska& s) {
    TPasek p;
    // Accepting is offered only once at least one pattern is on the list; until then the bar has
    // just the way back.
    if (s.WzorceNaLiscie) {
        p.Akceptuj = "&Dalej";
        p.AkceptujPodp = "Alt+D - akceptacja wybranych kosztorysów wzorcowych"_cp;
    }
    p.Anuluj = "Cofnij";
    p.AnulujPodp = "Esc - powrót do symbolu nowego kosztorysu"_cp;
    if (s.FokusWSymbolu)
        p.Srodek =
            s.WzorceNaLiscie ? "wpisz kolejny symbol wzorca" : "Podaj symbol wzorca  (TAB - wybór   ESC - cofnij)"_cp;
    else p.Srodek = "INSERT - zaznaczanie";
    return p;
}

}  // namespace

TPasek PasekTrybu(const TStanPaska& s) {
    // A working editor comes before any mode, because Esc then cancels the entered data and does
    // not close the window.
    if (s.EdytorPracuje) {
        TPasek p;
        p.Anuluj = "Anuluj";
        p.AnulujPodp = "Esc - Anulowanie wprowadzonych danych";
        return p;
    }
    switch (s.Tryb) {
        case kTrybWybor: {
            TPasek p = Zamknij("Esc - zamknięcie okna"_cp);
            p.Srodek = s.WyborDlaWki ? "ENTER - otwarcie koszt.    T - Tabela Zbiorcza" : "ENTER - wybór"_cp;
            return p;
        }
        case kTrybZaznaczanie: {
            TPasek p;
            p.ZmienAnuluj = false;
            p.AnulujPodp = "Esc - rezygnacja z zaznaczania";
            p.Srodek = s.WyborDlaWki ? "T - Tabela Zbiorcza dla wybranych kosztorysów"_cp
                                     : "Wybierz operację (ikony na górze)"_cp;
            return p;
        }
        case kTrybNowy: {
            TPasek p = s.ImportATH ? TPasek{} : Zamknij("Esc - zamknięcie okna"_cp);
            // The comma makes both assignments one statement, so the caption and the hint both
            // depend on ImportATH.
            if (s.ImportATH) p.Anuluj = "Cofnij", p.AnulujPodp = "Esc - anulowanie importu ATH";
            // With an empty tree the text asks for the symbol even when the focus is elsewhere, as
            // there is nothing to return from.
            p.Srodek =
                s.FokusWSymbolu || s.DrzewoPuste ? "Podaj 8-znakowy symbol kosztorysu" : "TAB - powrót do symbolu"_cp;
            return p;
        }
        case kTrybWzorzec: return PasekWzorca(s);
        case kTrybAktualizacja: return PasekAktualizacji(s);
        case kTrybWydruki: {
            TPasek p;
            p.ZmienAkceptuj = false;
            p.AkceptujPodp = "Enter - wydruk na drukarce";
            p.Anuluj = "Cofnij";
            p.AnulujPodp = "Esc - powrót do aktualizacji kosztorysu"_cp;
            return p;
        }
        case kTrybNazwy:
        case kTrybStart:
        case kTrybOtwieranie:
        case kTrybOtwarty: return TPasek{};
        case kTrybSzkolka: {
            TPasek p;
            p.Ustaw = false;
            return p;
        }
        // Marking modes are recognised here by TrybZaznaczania; any other unlisted mode gets a
        // default bar.
        default: return TrybZaznaczania(s.Tryb) ? PasekZaznaczania(s.Tryb) : TPasek{};
    }
}

// ---------------------------------------------------------------- captions

std::string NazwaTypuKosztorysu(int typ, bool rozliczanie, bool przedmiar) {
    // Settlement outranks the measurement flag, and both outrank the type number.
    if (rozliczanie) return "POWYKONAWCZY";
    if (przedmiar) return "PRZEDMIAR";
    static const char* const nazwy[] = {"TRADYCYJNY", "OFERTOWY", "INWESTORSKI", "TRADYCYJNY BEZ KZ",
                                        "OFERTOWY BEZ KZ"};
    // The range check guards the five-entry table: type 4 gives its last name, type 5 or -1 an
    // empty text.
    return typ >= 0 && typ <= 4 ? nazwy[typ] : std::string();
}

namespace {

// The modes before an estimate is open: the list, marking several, a new one.
bool TytulTrybuListy(const TStanTytulu& s, TTytul& t) {
    switch (s.Tryb) {
        case kTrybStart:
            t.Main = "Zaczekaj chwilę..."_cp;
            t.Tryb = "Otwieranie zbiorów"_cp;
            break;
        // Still reported as handled, so TytulTrybuKosztorysu does not run for it.
        case kTrybSzkolka: t.Zmien = false; break;
        case kTrybWybor:
            t.Main = s.Rozliczanie ? "Rozliczenia - wybór"_cp : "Wybór kosztorysu"_cp;
            t.Tryb2 = s.DomenaILogin;
            break;
        case kTrybWykop:
        case kTrybArchiwum:
        case kTrybUsuwanie:
        case kTrybEksportATH:
        case kTrybEksportExcel:
        case kTrybLimit:
        case kTrybTabela:
        case kTrybZaznaczanie: {
            // Indexed by the distance from kTrybWykop, so the seven modes from kTrybWykop to
            // kTrybTabela must keep consecutive values in this order. Inserting a mode among them
            // would shift the captions.
            static const char* const tryby[] = {"WYKOPIOWANIE",   "ARCHIWIZACJA",      "USUWANIE",
                                                "EKSPORT DO ATH", "EKSPORT DO EXCELA", "LIMIT ZBIORCZY",
                                                "ZBIORCZA TABELA"};
            t.Main = "Zaznacz kosztorysy";
            // kTrybZaznaczanie has no entry in the table, so it is tested before the index is
            // formed.
            t.Tryb = s.Tryb == kTrybZaznaczanie ? "ZAZNACZANIE" : tryby[s.Tryb - kTrybWykop];
            break;
        }
        case kTrybNowy: t.Main = s.ImportATH ? "Nowy - ATH" : "Nowy kosztorys"; break;
        case kTrybWzorzec:
            t.Main = "Nowy kosztorys";
            t.Tryb = "Kopiowanie z Wzorca";
            break;
        // False tells TytulTrybu that the mode belongs to an open estimate and is still to be
        // titled.
        default: return false;
    }
    return true;
}

// The modes of an open estimate, which show its symbol.
void TytulTrybuKosztorysu(const TStanTytulu& s, TTytul& t, const std::string& main) {
    switch (s.Tryb) {
        case kTrybNazwy:
            t.Main = s.ImportATH ? "Nowy-ATH:" : "NOWY:";
            t.Tryb = "Nazwy";
            t.ShowSymbol = true;
            break;
        case kTrybOtwieranie:
            t.Main = main;
            t.Tryb = "Otwieranie...";
            t.ShowSymbol = true;
            break;
        case kTrybOtwarty:
            // A newly created estimate keeps the NOWY: prefix here; once in update mode it is
            // titled like the others.
            t.Main = s.Nowy ? "NOWY:" : main;
            t.ShowSymbol = true;
            break;
        case kTrybAktualizacja:
            t.Main = main;
            t.Tryb = s.WyborRusztowania     ? "RUSZTOWANIA"
                     : s.ZaznaczanieDoKopii ? "ZAZNACZANIE"
                     : s.TrybPrzegladania   ? "TYLKO PODGLĄD"_cp
                                            : "AKTUALIZACJA";
            t.ShowSymbol = t.ShowKind = true;
            break;
        case kTrybWydruki:
            t.Main = main;
            t.Tryb = "WYDRUKI";
            t.ShowSymbol = t.ShowKind = true;
            break;
        default: break;
    }
}

}  // namespace

TTytul TytulTrybu(const TStanTytulu& s) {
    TTytul t;
    const std::string main = "Kosztorys:";
    if (!TytulTrybuListy(s, t)) TytulTrybuKosztorysu(s, t, main);
    // Only the general prefix is exchanged. Titles such as "NOWY:" or the list's own captions
    // differ from `main` and stay as they are in a settlement too.
    if (s.Rozliczanie && t.Main == main) t.Main = "Rozliczanie:";
    return t;
}

std::string KontekstTrybu(int tryb) {
    switch (tryb) {
        case kTrybWybor: return "kosztwybor";
        case kTrybAktualizacja: return "kosztaktual";
        case kTrybWydruki: return "kosztwydruk";
        default: return {};
    }
}

// ---------------------------------------------------------------- flow

namespace {

// Working state of one Przeplyw call. It refers to that call's result and arguments, so it must
// not outlive them.
struct TPrzeplywStan {
    TWynikPrzeplywu& w;
    const std::map<std::string, int>& szer;
    const std::map<std::string, TRodzajKontrolki>& rodzaje;
    int G;
    // The last label placed whose section has not been closed by a bevel; empty when there is
    // none.
    std::string etykieta;  // pending label

    TRodzajKontrolki Rodzaj(const std::string& n) const {
        // An empty name is a gap, and a name missing from the map is an ordinary button. Missing
        // widths count as 0, so such a button is placed but takes no room.
        if (n.empty()) return TRodzajKontrolki::Przerwa;
        const auto it = rodzaje.find(n);
        return it == rodzaje.end() ? TRodzajKontrolki::Przycisk : it->second;
    }
    int Szer(const std::string& n) const {
        const auto it = szer.find(n);
        return it == szer.end() ? 0 : it->second;
    }
    // One entry flowing rightwards from x.
    void Naprzod(const std::string& n, int& x) {
        switch (Rodzaj(n)) {
            case TRodzajKontrolki::Przerwa:
            case TRodzajKontrolki::Ukryty:
                // A hidden control gets a place but uses up only the gap G, whatever its width.
                if (!n.empty()) w.Miejsca[n] = {x, Szer(n), 0, false};
                x += G;
                return;
            case TRodzajKontrolki::Bevel:
                // The bevel ends the label's section, so the label is stretched to 2 before it. A
                // label met at x = 4 has its left edge at 6; after three buttons of 24, x is 76
                // and the width becomes 76 - 6 - 2 = 68.
                if (!etykieta.empty()) w.Miejsca[etykieta].Szerokosc = x - w.Miejsca[etykieta].Lewa - 2;
                etykieta.clear();
                w.Miejsca[n] = {x + 2, Szer(n), 0, false};
                x += 6;
                return;
            case TRodzajKontrolki::Etykieta:
                // x does not move: the label stands above the buttons of its section, which start
                // at the same x.
                etykieta = n;
                w.Miejsca[n] = {x + 2, Szer(n), 0, false};
                w.ZEtykietami = true;
                return;
            case TRodzajKontrolki::Przycisk:
                w.Miejsca[n] = {x, Szer(n), 0, false};
                x += Szer(n);
                return;
        }
    }
};

}  // namespace

TWynikPrzeplywu Przeplyw(const TListy& listy, const std::map<std::string, int>& szerokosci,
                         const std::map<std::string, TRodzajKontrolki>& rodzaje, int szerokosc, int R, int G) {
    TWynikPrzeplywu w;
    TPrzeplywStan st{w, szerokosci, rodzaje, G, {}};
    int x = 4;
    // The right end for list B, which has to stay clear of both R and the panel's edge. With R =
    // 700, G = 8 and a width of 690 it is min(692, 686) = 686.
    int M = std::min(R - G, szerokosc - 4);
    for (const std::string& n : listy.A) st.Naprzod(n, x);
    w.KoniecA = x;
    // B is filled from the right, so its last name ends up outermost. From M = 686, two buttons of
    // 30 land at 656 and 626, and M ends at 626 as the limit for A.
    for (auto it = listy.B.rbegin(); it != listy.B.rend(); ++it) {
        if (it->empty()) {
            M -= G;
            continue;
        }
        const int s = st.Szer(*it);
        w.Miejsca[*it] = {M - s, s, 0, true};
        M -= s;
    }
    w.M = M;
    // C starts at R and runs to the right. It shares the pending label with A, so a bevel in C
    // would also close a label left open there.
    int xc = R;
    for (const std::string& n : listy.C) st.Naprzod(n, xc);
    // A label that no bevel closed keeps its own width and is shifted 8 to the right.
    if (!st.etykieta.empty()) w.Miejsca[st.etykieta].Lewa += 8;

    // Labels take a strip above the buttons. Top and height grow by the same 14, so 36 remain from
    // the buttons' top to the bottom in both cases.
    const int gora = w.ZEtykietami ? 17 : 3;
    w.Wysokosc = w.ZEtykietami ? 53 : 39;
    auto widocznosc = [&](const std::vector<std::string>& lista, int granica) {
        for (const std::string& n : lista) {
            if (n.empty()) continue;
            // Naprzod has already placed every non-empty name of the list, so this finds an entry
            // and does not create one.
            TMiejsce& m = w.Miejsca[n];
            const TRodzajKontrolki r = st.Rodzaj(n);
            if (r == TRodzajKontrolki::Ukryty) {
                m.Widoczny = false;
                continue;
            }
            // Only plain buttons are lowered; labels and bevels keep the top of 0 they were placed
            // with.
            if (r == TRodzajKontrolki::Przycisk) m.Gora = n == "imgAktZazn" ? gora - 1 : gora;
            // The right edge must lie strictly before the limit. With a limit of 626, a button at
            // 600 shows when 25 wide and is hidden when 26 wide. The places of later controls do
            // not close up.
            m.Widoczny = m.Lewa + m.Szerokosc < granica;
        }
    };
    // Has to wait until B is laid out, because M is final only then: where room is short, A gives
    // way to B.
    widocznosc(listy.A, M);
    // B's controls were placed as visible, and neither their kind nor the room left is checked.
    for (const std::string& n : listy.B)
        if (!n.empty()) w.Miejsca[n].Gora = n == "imgAktZazn" ? gora - 1 : gora;
    widocznosc(listy.C, szerokosc - 4);
    return w;
}

// ---------------------------------------------------------------- panel lists

TListy UkladWybor(const TStanWyboru& s) {
    const int t = s.Tryb;
    const int w = s.Szerokosc;
    // Narrower widths drop whole groups: below 671 the two navigation buttons go, below 583 just
    // expanding and the summary table remain.
    if (t == kTrybZaznaczanie) {
        if (s.WyborDlaWki) return {{"bWybRozwin", "", "bWybWejdz", "bWybWstecz"}, {"bWybTabela"}, {}};
        if (w >= 671)
            return {{"bWybRozwin", "", "bWybWejdz", "bWybWstecz", "", "bWybWykop", "bWybATH", "bWybExcel", "bWybUsun",
                     "bWybArch", "", "bWybLimit", "bWybTabela"},
                    {},
                    {}};
        if (w >= 583)
            return {{"bWybRozwin", "", "bWybWykop", "bWybATH", "bWybExcel", "bWybUsun", "bWybArch", "", "bWybLimit",
                     "bWybTabela"},
                    {},
                    {}};
        return {{"bWybRozwin", "", "bWybTabela"}, {}, {}};
    }
    // The operation is already chosen in these modes, so only the tree buttons are offered. The
    // general marking mode was dealt with above.
    if (TrybZaznaczania(t)) return {{"bWybRozwin", "", "bWybWejdz", "bWybWstecz"}, {}, {}};
    if (s.Rozliczanie)
        return {{"bWybOst", "bWybPop", "", "bWybRozwin", "", "bWybWejdz", "bWybWstecz", "", "bWybSzukaj"}, {}, {}};
    if (s.WyborDlaWki)
        return {{"bWybNowy", "bWybOst", "", "bWybRozwin", "", "bWybWejdz", "bWybWstecz", "", "bWybSzukaj", "",
                 "bWybDokop", "bWybATH"},
                {"bWybTabela"},
                {}};
    // Reached only by ordinary windows, since settlement and WKI selection have returned their own
    // lists whatever the width.
    if (w <= 350) return {{"bWybNowy", "bWybOst", "", "bWybWejdz", "bWybWstecz"}, {}, {}};
    if (t == kTrybWybor)
        return {{"bWybNowy",   "bWybOst", "bWybPop",    "", "bWybRozwin", "",        "bWybWejdz",
                 "bWybWstecz", "",        "bWybSzukaj", "", "bWybWykop",  "",        "bWybDokop",
                 "bWybKonw",   "bWybATH", "bWybExcel",  "", "bWybUsun",   "bWybArch"},
                {"bWybLimit", "bWybTabela"},
                {"bWybWydruki", "", "bWybNazwy"}};
    // For the remaining modes: against the list above it gains bWybTab and lacks bWybExcel.
    return {{"bWybNowy",  "bWybOst",    "bWybPop", "",           "bWybRozwin", "",          "bWybTab",
             "bWybWejdz", "bWybWstecz", "",        "bWybSzukaj", "",           "bWybWykop", "",
             "bWybDokop", "bWybKonw",   "bWybATH", "",           "bWybUsun",   "bWybArch"},
            {"bWybLimit", "bWybTabela"},
            {"bWybWydruki", "", "bWybNazwy"}};
}

TListy UkladAkt(const TStanAkt& s) {
    // Both limits must be exceeded: 1000 by 500 still gets the plain lists.
    const bool szeroki = s.Szerokosc > 794 && s.Wysokosc > 500;
    const std::vector<std::string> zwijanie = {"bAktGrupy", "bAktRozwin", "bAktObmiar", "bAktModyf", "bAktSklad"};
    // Builds list A for marking: the given opening, a label if wanted, the folding buttons, then
    // deletion and the mark. `poczatek` is a copy, so it can be extended freely.
    auto z = [&](std::vector<std::string> poczatek, bool etykieta) {
        if (etykieta) poczatek.push_back("lblAktZwijanie");
        poczatek.insert(poczatek.end(), zwijanie.begin(), zwijanie.end());
        for (const char* n : {"", "bAktUsun", "", "imgAktZazn"}) poczatek.push_back(n);
        return poczatek;
    };
    // The compact layout is settled before marking. Undo disappears when this window is the
    // source, and copying when another one is.
    if (s.UkladKompaktowy) {
        if (!s.JestZrodlo) return {{"bAktWybor", "bAktOst", "", "bAktGrupy"}, {"bAktCofnij", "bAktKopiuj"}, {}};
        if (s.ToOknoZrodlem) return {{"bAktWybor", "bAktOst", "", "bAktGrupy"}, {"bAktKopiuj"}, {}};
        return {{"bAktWybor", "bAktOst", "bAktGrupy"}, {"bAktCofnij"}, {}};
    }
    if (s.Zaznaczanie) {
        // Arranged windows lose the two opening buttons; the rest of the marking list is the same.
        if (s.Rozmieszczone) return {z({}, szeroki), {"bAktKopiuj"}, {}};
        return {z({"bAktWybor", "bAktOst", ""}, szeroki), {"bAktKopiuj"}, {}};
    }
    // With a transfer source set and no marking here, the correcting buttons are left out and the
    // folding ones stay.
    if (s.JestZrodlo) {
        std::vector<std::string> a = {"bAktWybor", "bAktOst", ""};
        a.insert(a.end(), zwijanie.begin(), zwijanie.end());
        return {a, {"bAktCofnij", "bAktKopiuj"}, {}};
    }
    // Each bevel closes the section of the label before it, which gives that label its width in
    // Przeplyw. lblAktPozostal has no bevel after it and gets the shift of 8 instead.
    if (szeroki)
        return {{"bAktUstaw", "bvlAkt1",        "lblAktOtwieran", "bAktWybor",  "bAktOst",        "bAktPop",
                 "bvlAkt2",   "lblAktZwijanie", "bAktGrupy",      "bAktRozwin", "bAktObmiar",     "bAktModyf",
                 "bAktSklad", "bvlAkt3",        "lblAktAktualiz", "bAktPopraw", "bAktDodaj",      "bAktUsun",
                 "bAktWsp",   "bAktOpis",       "bAktLP",         "bvlAkt4",    "lblAktPodstCen", "bAktPozCen",
                 "bAktLimit", "bvlAkt5",        "lblAktPozostal", "bAktBledy",  "bAktNazwy"},
                {"bAktCofnij", "bAktKopiuj"},
                {"", "", "imgAktZazn"}};
    // The wide list without bAktUstaw, and with gaps in place of labels and bevels, which lets
    // Przeplyw use the lower height.
    return {{"bAktWybor", "bAktOst",    "bAktPop",    "",          "bAktGrupy", "bAktRozwin", "bAktObmiar", "bAktModyf",
             "bAktSklad", "",           "bAktPopraw", "bAktDodaj", "bAktUsun",  "bAktWsp",    "bAktOpis",   "bAktLP",
             "",          "bAktPozCen", "bAktLimit",  "",          "bAktBledy", "bAktNazwy"},
            {"bAktCofnij", "bAktKopiuj"},
            {"", "imgAktZazn"}};
}

// ---------------------------------------------------------------- buttons

std::map<std::string, bool> WlaczonePrzyciski(const TStanPrzyciskow& s) {
    const int t = s.Tryb;
    // With an empty tree only the entries that do not test this can stay on: bWybNowy, bWybPop,
    // bWybDokop, bWybKonw and bWybATH.
    const bool pelne = !s.DrzewoPuste;
    const bool zazn = TrybZaznaczania(t);
    const bool w10 = t == kTrybWybor, w19 = t == kTrybZaznaczanie;
    // These two kinds matter to the navigation buttons: bWybWejdz refuses them only while marking,
    // and bWybWstecz accepts them only with TypWybranego 3, whereas kind 2 passes with any type.
    const bool kosztorys = s.RodzajWybranego == 3 || s.RodzajWybranego == 4;
    std::map<std::string, bool> m = {
        {"bWybNowy", true},
        {"bWybOst", w10 && pelne},
        {"bWybPop", w10},
        {"bWybSzukaj", w10 && pelne},
        {"bWybTab", (t == kTrybNowy || t == kTrybWzorzec) && pelne},
        {"bWybWstecz", (w10 || zazn) && pelne && (s.RodzajWybranego == 2 || (kosztorys && s.TypWybranego == 3))},
        {"bWybWejdz", (w10 || zazn) && pelne && !(zazn && kosztorys)},
        {"bWybRozwin", (w10 || t == kTrybNowy || t == kTrybWzorzec || zazn) && pelne},
        {"bWybWykop", (w10 || w19) && pelne},
        {"bWybDokop", (w10 || t == kTrybNowy) && !s.ImportATH},
        {"bWybUsun", (w10 || w19) && pelne && s.Zalogowany},
        {"bWybArch", (w10 || w19) && pelne},
        {"bWybKonw", w10},
        {"bWybATH", (w10 || w19 || t == kTrybNowy) && !s.ImportATH},
        {"bWybExcel", (w10 || w19) && pelne},
        {"bWybWydruki", w10 && pelne},
        {"bWybNazwy", w10 && pelne},
        {"bWybLimit", (w10 || w19) && pelne},
        {"bWybTabela", (w10 || w19) && pelne},
        {"bWybTop", s.DrzewoMaFokus && pelne},
        {"bWybBtm", s.DrzewoMaFokus && pelne},
    };
    // The values are cleared but the names stay, so the caller still finds each button and can
    // switch it off. This also covers bWybNowy, which is on otherwise.
    if (s.Zablokowane)
        for (auto& [n, v] : m) v = false;
    return m;
}

// ---------------------------------------------------------------- tree keys

namespace {
// Qt's key codes (this file stays free of Qt).
constexpr int kKeyF1 = 0x01000030;
}  // namespace

// Gives the button's name without asking whether it is enabled; that answer comes from
// WlaczonePrzyciski. An empty text means the key is not one of the tree's.
std::string PrzyciskKlawiszaDrzewa(int key, bool alt, bool ctrl) {
    if (ctrl) return {};
    static const std::map<int, std::string> litery = {
        {'A', "bWybATH"}, {'E', "bWybExcel"}, {'L', "bWybLimit"},  {'N', "bWybNowy"},
        {'O', "bWybOst"}, {'P', "bWybPop"},   {'T', "bWybTabela"},
    };
    static const std::map<int, std::string> funkcyjne = {
        {2, "bWybWydruki"}, {5, "bWybSzukaj"}, {6, "bWybWykop"}, {7, "bWybDokop"},
        {8, "bWybUsun"},    {9, "bWybArch"},   {11, "bWybKonw"}, {12, "bWybNazwy"},
    };
    // Qt's codes for letter keys equal the capital ASCII letters, so typing in lower case matches
    // as well.
    if (const auto it = litery.find(key); it != litery.end()) {
        // A and E act only without Alt: Alt+T gives bWybTabela, Alt+E nothing.
        if (alt && key != 'L' && key != 'N' && key != 'O' && key != 'P' && key != 'T') return {};
        return it->second;
    }
    if (alt) return {};
    // Qt numbers the function keys consecutively, so F5 is kKeyF1 + 4 and becomes 5, bWybSzukaj.
    // Keys below F1 give zero or negative numbers, which the map does not hold.
    if (const auto it = funkcyjne.find(key - kKeyF1 + 1); it != funkcyjne.end()) return it->second;
    return {};
}

}  // namespace lurax
