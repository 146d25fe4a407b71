/*
 * Decides which update controls act for the current row, with their colours, captions and hints,
 * and composes the key text for that row. PrzyciskiWiersza condenses the state into the conditions
 * of TWarunki and derives each control from them, taking the row's hints only while the editor is
 * idle. PodpowiedzWiersza reads a state struct of its own and uses none of those conditions.
 * Nothing is remembered between calls, so the answer is only as fresh as the state passed in.
 */
#include "estimate/KosztorysPrzyciski.h"

#include "core/CpLiteral.h"
#include "estimate/KosztorysTryby.h"

#include <initializer_list>

namespace lurax {

namespace {

bool Jeden(int k, std::initializer_list<int> z) {
    for (int x : z)
        if (x == k) return true;
    return false;
}

// A missing type letter may arrive as a space or as a zero character; both count as blank.
bool Pusta(char litera) { return litera == ' ' || litera == 0; }

// The conditions of one call, named as the table names them.
struct TWarunki {
    bool V, Ed, Wd, I, N, EE, E6;
    int K;
    bool Pos, filled;

    explicit TWarunki(const TStanAktualizacji& s) {
        const bool akt = s.Aktywne && !s.Zablokowane && s.Tryb == kTrybAktualizacja;
        const bool znak = s.ZaznaczanieDoKopii || s.WyborRusztowania;
        V = akt && !znak && !s.EdytorPracuje;
        // Ed and Wd can be false only in the active update mode. Outside it both are true, so they
        // tell nothing about whether the window is active.
        Ed = !akt || !s.TrybPrzegladania;
        Wd = !akt || !s.Waski;
        I = akt && !s.EdytorPracuje;
        N = akt && !s.EdytorPracuje && !s.WyborRusztowania;
        // The counterpart of V for a working editor; the two never hold together.
        EE = akt && !znak && s.EdytorPracuje;
        E6 = EE && s.TrybEdytora == 6;
        // A working editor hides the row: kind 0 makes RodzajPozycji false, and Pos and filled
        // fall as well.
        K = s.EdytorPracuje ? 0 : s.Rodzaj;
        Pos = !s.EdytorPracuje && s.JestPozycja;
        filled = Pos && s.Wypelniona;
    }
};

// nullopt keeps the hint already shown, so a row kind without an entry does not blank it.
// PodpUsuwania differs: it returns an empty text for such kinds.
std::optional<std::string> PodpPoprawiania(int k) {
    switch (k) {
        case 2: return "Enter - Poprawianie nagłówka kosztorysu"_cp;
        case 3: return "Enter - Poprawianie symbolu/nazwy działu (grupy)"_cp;
        case 4: return std::string("Enter - Poprawianie pozycji");
        case 5:
        case 9: return "Enter - Poprawianie środka"_cp;
        case 10: return "Enter - Poprawianie składnika przedmiarowego"_cp;
        default: return std::nullopt;
    }
}

std::optional<std::string> PodpDodawania(int k) {
    switch (k) {
        case 2: return "F7 - Dopisanie nowego działu (grupy)"_cp;
        case 3: return "F7 - Dopisanie nowego działu (grupy)\rShift+F7 - Dopisanie nowej podgrupy"_cp;
        case 4: return std::string("F7 - Dopisanie nowej pozycji\rShift+F7 - Dopisanie na podstawie pozycji ATH");
        case 5:
        case 9: return "F7 - Dopisanie nowego środka"_cp;
        case 10: return "F7 - Dopisanie nowego składnika przedmiarowego"_cp;
        default: return std::nullopt;
    }
}

std::string PodpUsuwania(const TStanAktualizacji& s, int k) {
    // Marking outranks the row kind, because F8 then concerns the marked rows and not the current
    // one.
    if (s.ZaznaczanieDoKopii) return "F8 - Usunięcie zaznaczonych wierszy"_cp;
    switch (k) {
        case 3: return "F8 - Usunięcie całej grupy"_cp;
        case 4: return "F8 - Usunięcie pozycji"_cp;
        case 5:
        case 9: return "F8 - Usunięcie środka"_cp;
        case 10: return "F8 - Usunięcie składnika przedmiarowego"_cp;
        default: return {};
    }
}

}  // namespace

bool RodzajPozycji(int rodzaj) { return (rodzaj >= 4 && rodzaj <= 7) || (rodzaj >= 9 && rodzaj <= 11) || rodzaj == 16; }

TPrzyciskiAktualizacji PrzyciskiWiersza(const TStanAktualizacji& s) {
    const TWarunki w(s);
    const bool P = RodzajPozycji(w.K);
    TPrzyciskiAktualizacji z;
    // The names assigned here are the only ones the caller gets. Reading a name before its
    // assignment would insert it as false.
    auto& e = z.Wlaczone;
    for (const char* n : {"pCapTypKoszt", "btnTypKoszt", "lblAktOtwieran", "lblAktAktualiz", "lblAktPodstCen",
                          "lblAktPozostal", "bAktOpcje", "bAktUstaw"})
        e[n] = w.V;
    for (const char* n : {"lblAktZwijanie", "bAktKopiuj", "imgAktZazn"}) e[n] = w.I;
    // Stays on while marking for a copy, since N allows that. With the editor at work it depends
    // on MoznaWybrac.
    e["bAktWybor"] = w.N || (w.EE && s.MoznaWybrac);
    e["bAktOst"] = w.N;
    e["bAktPop"] = w.V && !s.Duplikat;
    e["bAktGrupy"] = (w.I || w.E6) && s.MaGrupy;
    e["bAktRozwin"] = (w.I || w.E6) && s.MaPozycje;
    e["bAktObmiar"] = w.I && s.MaPozycje;
    e["bAktModyf"] = w.I && P && w.filled;
    e["bAktOpis"] = (w.I && P) || (w.EE && s.PoleOpisu && !s.Rozliczanie);
    // Periods in the estimate switch this off for the row and the editor alike, hence the outer
    // brackets.
    e["bAktSklad"] = ((w.I && P && w.filled) || (w.EE && s.PoleRMS)) && !s.OkresyWKosztorysie;
    const bool poprawialny = Jeden(w.K, {2, 3, 4, 5, 6, 7, 9, 10, 11, 16});
    // Rows that may be corrected even in the narrow layout. With Waski set, kind 3 passes and kind
    // 5 does not; kind 4 passes only in a converted copy whose position is not in the collection.
    const bool waskiAleWolno =
        Jeden(w.K, {2, 3, 11}) || (s.KopiaKonwersji && w.K == 4 && w.Pos && s.PozycjaBrakWZbiorze);
    e["bAktPopraw"] = w.V && poprawialny && w.Ed && (w.Wd || waskiAleWolno) && !(w.K == 2 && s.Rozliczanie) &&
                      !(w.K == 6 && s.Przedmiar);
    // Kind 0 is included, so adding works with no row kind given; V already rules out the 0 that a
    // working editor produces.
    e["bAktDodaj"] = w.V && Jeden(w.K, {0, 2, 3, 4, 5, 9, 10}) && w.Ed && w.Wd;
    // Marking makes V false, so deletion of marked rows needs its own branch, which ignores the
    // row kind.
    e["bAktUsun"] = (w.V && w.Ed && Jeden(w.K, {3, 4, 5, 9, 10, 11})) || (s.ZaznaczanieDoKopii && w.Ed);
    // Read as written the editor's branch could never hold (V asks for an idle editor, EE for
    // a working one): the row's branch needs V, the editor's needs EE.
    e["bAktWsp"] = w.Ed && w.Wd &&
                   ((w.V && P && w.filled && Pusta(s.LiteraPozycji)) || (w.EE && s.PoleRMS && Pusta(s.EdytorLitera)));
    e["bAktLP"] = w.V && w.Ed && w.Wd && P;
    // Ed is not tested, so these three remain usable in browsing mode.
    for (const char* n : {"bAktPozCen", "bAktLimit", "bAktBledy"}) e[n] = w.V && w.Wd;
    e["bAktNazwy"] = w.V && w.Ed && w.Wd;
    e["bAktCofnij"] = w.V && w.Ed && s.LiczbaKopii > 0;
    e["bAktTabela"] = w.V && s.MaGrupy;
    e["bAktTES"] = w.V && s.MaGrupy && !s.Przedmiar;
    // The outside price search hands its price to the use of a material or of equipment on the
    // row; it stays off the panel, and acts by its key I.
    e["bAktICB"] = w.V && w.Ed && s.UzycieIcb;

    // When the button is off, the colour stays -1 and the hint empty.
    if (e["bAktWybor"]) {
        z.KolorWybor = w.EE ? 0 : 2;
        z.PodpWybor = w.EE ? "F4 - Wybór "_cp + s.OpisWyboru
                           : std::string("F4 - Otwarcie innego kosztorysu (w oddzielnym oknie)");
    }
    // Tests the mode alone, so the colours are also set in an inactive or blocked window.
    if (s.Tryb == kTrybAktualizacja) {
        z.KolorLimit = s.TrybPrzegladania || s.Przedmiar ? 3 : 4;
        z.KolorBledy = s.MaBledy ? 4 : 3;
    }
    // The scaffold wording comes from the row's position, or from the editor while it works on an
    // RMS field.
    const bool ruszt = (w.V && w.Pos && s.PozycjaRusztowanie) || (w.EE && s.PoleRMS && s.EdytorRusztowanie);
    z.OpisSklad = ruszt ? std::string("Ruszt") : "Skład"_cp;
    z.PodpSklad = ruszt ? "F11 - Wybór pozycji wpływających na czas pracy rusztowania"_cp
                        : "F11 - Składniki przedmiarowe pozycji"_cp;

    z.EdytorBezczynny = !s.EdytorPracuje;
    if (z.EdytorBezczynny) {
        z.PodpPopraw = PodpPoprawiania(w.K);
        z.PodpDodaj = PodpDodawania(w.K);
        z.PodpUsun = PodpUsuwania(s, w.K);
    }
    z.Wskazowki = w.V;
    return z;
}

// ---------------------------------------------------------------- the row's key text

namespace {

std::string Powieksz() { return "Aby zmodyfikować, powiększ to okno (Ctrl+Enter)"_cp; }

std::string TekstPozycji(const TStanPodpowiedzi& s) {
    // The narrow layout is settled first: only the symbol swap of a converted copy is offered,
    // anything else asks for a larger window.
    if (s.Waski) {
        if (s.KopiaKonwersji && s.Normowa && s.BrakWZbiorze) return "ENTER - Wymiana symbolu normy";
        return Powieksz();
    }
    // How the position was calculated outranks its exchange symbol, so codes 3 and 4 never reach
    // the catalogue hint below.
    if (s.PoliczonaJako == 3) return "F5 - Modyfikacja zawartości pozycji scalonej"_cp;
    if (s.PoliczonaJako == 4) return "F5 - Modyfikacja zawartości pozycji"_cp;
    // A foreign symbol is one the position brought from an exchange file; the stored form of
    // every catalogue symbol has dashes, so the dashes tell nothing.
    if (s.Normowa && s.SymbolWymiany) {
        std::string t = "#RED# Shift+F7 - Katalogowy odpowiednik tej pozycji #NORMAL#";
        if (s.Flaga5) t += "  #YELLOW#(Ctrl+F7 - konwertuje cały kosztorys)#NORMAL#"_cp;
        return t;
    }
    if (s.KopiaKonwersji && s.BrakWZbiorze) return "ENTER - Poprawianie pozycji";
    std::string t = "F7 - Dopisanie nowej pozycji";
    // The description key is added only where the bar has room: a width of 751 shows it, 750 does
    // not.
    if (s.SzerokoscKlienta > 750)
        t += "   Shift+F6 - " + (!s.MaOpis        ? "Wprowadzenie opisu pozycji"_cp
                                 : s.OpisPokazany ? "Ukrycie opisu pozycji"_cp
                                                  : "Wyświetlenie opisu pozycji"_cp);
    return t;
}

}  // namespace

std::string PodpowiedzWiersza(const TStanPodpowiedzi& s) {
    // A settlement window ignores the row kind altogether.
    if (s.Rozliczanie) return s.UkladOkresow ? "F12 - Edycja kolumny ilości"_cp : "Alt+F - Wystawienie faktury"_cp;
    const std::string powieksz = Powieksz();
    switch (s.Rodzaj) {
        case 2: {
            std::string t = "Enter - Parametry ekon.-techn.";
            if (!s.Waski) t += "    F7 - Nowy dział (grupa)"_cp;
            // Added in the narrow layout too, unlike the F7 part.
            if (s.Flaga5) t += "   #RED# Shift+F7 - Konwersja do symboli LURAXa #NORMAL#";
            return t;
        }
        case 3:
            return s.Waski ? std::string("ENTER - Popraw")
                           : "F7 - Dopisanie nowego działu (grupy)   Shift+F7 - Podgrupa"_cp;
        case 4: return TekstPozycji(s);
        case 5:
        case 9: return s.Waski ? powieksz : "F7 - Dopisanie nowego środka"_cp;
        case 6:
            if (s.Przedmiar) return {};
            return s.Waski ? powieksz : std::string("Enter - Poprawianie");
        case 7:
        case 16: return s.Waski ? powieksz : std::string("Enter - Poprawianie");
        case 10: return s.Waski ? powieksz : "F7 - Dopisanie nowego składnika"_cp;
        // Does not look at Waski, in line with bAktPopraw, which also allows kind 11 in the narrow
        // layout.
        case 11: return "Enter - Poprawianie   F8 - Usunięcie   Shift+F6 - Ukrycie opisu"_cp;
        default: return {};
    }
}

}  // namespace lurax
