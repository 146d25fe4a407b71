// Closing a field of the row editor and checking its value against the estimate and the
// catalogues.
#include "estimate/KosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

// Keeps the text until ZamknijPole hands it to Odrzuc. ZamknijPole puts a single space there
// before each check, so a check that returns false without calling Blad passes on that space, not
// a message left by an earlier field.
void TKosztEdytor::Blad(const std::string& komunikat) { fKomunikat = komunikat; }

// The typed text reaches the row only after SprawdzPole returns true. On a refusal Abort leaves
// before the control is hidden, so the field stays open with its text. ETakiWierszJuzJest thrown
// by a check also passes through here with the field unwritten. Without akceptuj the text is
// dropped and nothing is checked.
void TKosztEdytor::ZamknijPole(bool akceptuj) {
    if (akceptuj && fPole > 0) {
        std::string w = fWidok.TekstKontrolki();
        fKomunikat = " ";
        if (!SprawdzPole(w)) {
            fWidok.Odrzuc(fKomunikat);
            Abort();
        }
        // While NazwaJM holds a name, field 6 edits that name and the unit code in W(6) stays as
        // it was. SprawdzPole skips the unit check under the same condition; the two must agree,
        // or a free name would be tested as a unit code.
        if (fRodzaj == rwPozycja && fPole == 6 && !NazwaJM.empty()) NazwaJM = w;
        else W(fPole) = w;
    }
    fWidok.Notatka({});
    fWidok.UkryjKontrolke();
    fZKontrolka = false;
    if (!akceptuj && fRodzaj == rwPozycja && fPole == 4 && Wartosc(4).empty()) NumerSSTPokazany = false;
    fWidok.Odswiez();
}

// The text goes by reference because many checks trim or normalise it, and ZamknijPole writes back
// the changed form. Some checks also rewrite neighbouring fields directly through W, before the
// checked field itself is stored.
bool TKosztEdytor::SprawdzPole(std::string& w) {
    switch (fRodzaj) {
        case rwNagKoszt:
            if (fPole == 3) return SprawdzJednostkeOdn(w);
            return true;
        case rwGrupa:
            if (fPole == 1) return SprawdzSymbolGrupy(w);
            if (fPole == 3) return SprawdzJednostkeOdn(w);
            return true;
        case rwPozycja:
            switch (fPole) {
                case 1: return SprawdzNumer(w);
                case 2: return SprawdzLitere(w);
                case 3: return SprawdzSymbol(w);
                case 4:
                    w = BezSpacjiWokol(w);
                    if (w.empty()) NumerSSTPokazany = false;
                    return true;
                case 6: return !NazwaJM.empty() || SprawdzJednostke(w);
                case 7:
                    // A zero quantity is still accepted. It just asks for the measurement lines to
                    // be opened, unless periods are active or the settings allow positions with
                    // zero quantity.
                    if (!fKosztorys->OkresyRozl().Aktywne() && !Ustawienia.ZerowaIloscPoz &&
                        Rowne(StrToFloatOrZero(w), 0))
                        OtworzSkladniki = true;
                    return true;
                default: return true;
            }
        default: return SprawdzTresc(w);
    }
}

// An empty unit is valid here; a non-empty one must be known. For a group an accepted unit also
// takes the editor from mode 8 back to mode 0.
bool TKosztEdytor::SprawdzJednostkeOdn(std::string& w) {
    w = BezSpacjiWokol(w);
    if (!w.empty() && JednostkaNieznana(w)) {
        Blad("Nieprawidłowy symbol jednostki miary"_cp);
        return false;
    }
    if (fRodzaj == rwGrupa && fTryb == 8) fTryb = 0;
    return true;
}

bool TKosztEdytor::SprawdzSymbolGrupy(std::string& w) {
    w = BezSpacjiWokol(w);
    if (w.empty()) {
        Blad("Podaj symbol grupy !");
        return false;
    }
    TGrupy& grupy = fKosztorys->Grupy();
    const std::string nadrzedny = BezSpacjiWokol(SymbolNadrzedny(w));
    // When a row is being added, fObiekt is some existing group, so nothing is left out of the
    // duplicate search. When a group is edited, it must not be found as its own duplicate.
    auto* ja = Dopisywanie() ? nullptr : dynamic_cast<TGrupa*>(fObiekt);
    if (!nadrzedny.empty() && !grupy.SzukajSymboluPelnego(nadrzedny, nullptr)) {
        Blad("Nie istnieje grupa o symbolu: \"" + nadrzedny + "\" !");
        return false;
    }
    if (TGrupa* inna = grupy.SzukajSymboluPelnego(w, ja)) {
        // fObiekt points at the group that already has the symbol before the exception leaves, so
        // whoever catches it can find that row there.
        fObiekt = inna;
        throw ETakiWierszJuzJest();
    }
    if (BezSpacjiWokol(SymbolWlasny(w)).empty()) {
        Blad("Symbol podgrupy nie może być pusty !"_cp);
        return false;
    }
    return true;
}

// The number is cut to an integer for the search, so 12.7 is looked up as 12. Zero aborts the edit
// step with no message instead of returning false.
bool TKosztEdytor::SprawdzNumer(std::string& w) {
    const int n = static_cast<int>(StrToFloatOrZero(w));
    if (n == 0) Abort();
    auto* g = dynamic_cast<TGrupa*>(fObiekt);
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    // The list to search depends on where the row stands: the positions of a group, the inner
    // positions of an aggregated one, or the list the position itself belongs to. With no such
    // object there is nothing to clash with and the number passes.
    TPozycje* lista = g ? &g->Pozycje() : ZawartoscScalonej ? &p->PozycjeScal() : p ? &p->getLista() : nullptr;
    if (!lista) return true;
    TPozycja* inna = lista->SzukajNumeru(n, Dopisywanie() || ZawartoscScalonej ? nullptr : p);
    if (!inna) return true;
    // In modes 3 and 7 a taken number is an error for the user to correct. In the other modes the
    // editor moves to the position that owns the number, as with a repeated group symbol.
    if (fTryb == 3 || fTryb == 7) {
        Blad("Pozycja o tym numerze już istnieje !"_cp);
        return false;
    }
    fObiekt = inna;
    throw ETakiWierszJuzJest();
}

// Does nothing in a Przedmiar, so callers may call it without testing for that. Otherwise field 9
// is emptied together with every new price.
void TKosztEdytor::UstawCene(Extended p) {
    if (Przedmiar()) return;
    W(8) = FixStr(Dokl(2), p);
    W(9).clear();
}

// The quantity is zeroed only if the unit really changes, but the price goes to zero on every
// call. A caller with a price of its own has to set it afterwards, as SzukajNormy does.
void TKosztEdytor::UstawJednostke(const std::string& jm) {
    if (Wartosc(6) != jm) {
        W(6) = jm;
        W(7) = FixStr(Dokl(1), 0);
        NazwaJM.clear();
    }
    UstawCene(0);
}

// Restarts the row for a new type. If WlasnySymbol was set, the symbol passed in is dropped, field
// 3 is left empty and the flag is used up, so the next symbol goes through the catalogue again.
void TKosztEdytor::ZerujWiersz(const std::string& symbol, const std::string& nazwa, const std::string& jm) {
    std::string s = symbol;
    if (WlasnySymbol) {
        s.clear();
        WlasnySymbol = false;
    }
    PodmienTresc = true;
    JednostkaNormy = jm;
    NazwaJM.clear();
    Opis.clear();
    W(3) = s;
    W(5) = nazwa;
    W(6) = jm;
    W(7) = FixStr(Dokl(1), 0);
    UstawCene(0);
    BrakWKatalogu = false;
}

// An empty text and N both mean the blank type. A letter outside the allowed set opens the choice
// with F4 and keeps the field open.
bool TKosztEdytor::SprawdzLitere(std::string& w) {
    if (w.empty() || w == "N") w = " ";
    const char l = w[0];
    const char zSymbolu = LiteraZSymbolu(Wartosc(3));
    // Modes 4 and 8 offer just C and the letter that follows from the symbol. With a symbol of
    // type W the set is "CW", so A or a blank is refused.
    std::string dozwolone = (fTryb == 4 || fTryb == 8) ? std::string("C") + zSymbolu : std::string(" ACJMRSW");
    if (fTryb != 4 && fTryb != 8 && !WScalonej()) dozwolone += 'Z';
    if (dozwolone.find(l) == std::string::npos) {
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    const char stara = Wartosc(2).empty() ? ' ' : Wartosc(2)[0];
    // Decides whether the row's content can survive the new letter. Going from A to C keeps it;
    // going from C to A keeps it only when the symbol itself is of type A. A type C row with such
    // a symbol changed to blank is therefore cleared.
    bool zostaje = false;
    switch (l) {
        case ' ': zostaje = (stara == ' ' || stara == 'C') && zSymbolu == ' '; break;
        case 'A': zostaje = (stara == 'A' || stara == 'C') && zSymbolu == 'A'; break;
        case 'C': zostaje = stara == ' ' || stara == 'A' || stara == 'C' || stara == 'W'; break;
        case 'R': zostaje = stara == 'R' && !(Wartosc(5).size() && Wartosc(5)[0] == kZnacznikBraku); break;
        case 'W': zostaje = (stara == 'C' || stara == 'W') && zSymbolu == 'W'; break;
        default: zostaje = stara == l; break;
    }
    if (!zostaje) {
        if (l == 'R') ZerujWiersz("999", NaKodWewn2("Robotnik budowlany"_cp), "149");
        else if (l == 'J') ZerujWiersz({}, {}, "020");
        else if (l == 'S' || l == 'Z') ZerujWiersz({}, {}, "148");
        else ZerujWiersz({}, {}, {});
    }
    if ((l == 'J' || l == 'S' || l == 'Z') && stara != l) NotatkaRusztowania = false;
    return true;
}

// Returns true when the symbol may be stored. An own symbol skips normalising and the catalogue;
// all it does is clear a marked name, with its unit and price, left by a failed look-up.
bool TKosztEdytor::SprawdzSymbol(std::string& w) {
    if (WlasnySymbol) {
        if (!Wartosc(5).empty() && Wartosc(5)[0] == kZnacznikBraku) {
            SzybkieDopisywanie = false;
            JednostkaNormy.clear();
            NazwaJM.clear();
            Opis.clear();
            W(5).clear();
            UstawCene(0);
        }
        return true;
    }
    char l = LiteraTypu();
    // A symbol of type W turns an A row into a W row at once, so that the excavation step below
    // applies to it.
    if (l == 'A' && LiteraZSymbolu(w) == 'W') {
        W(2) = "W";
        l = 'W';
    }
    // Copied because the member is cleared further down, while the test for an unchanged symbol
    // still needs to know that the excavation was just done.
    const bool poWykopie = WykopZrobiony;
    // The first pass returns false whether or not the window opens. The symbol gets through only
    // on a later pass with WykopZrobiony set. PodOknem is raised before the window is asked for
    // and taken back if it does not open.
    if (!poWykopie && (l == 'W' || (l == 'C' && LiteraZSymbolu(w) == 'W'))) {
        PodOknem = true;
        if (!fWidok.Wykop(w, w != Wartosc(3))) {
            PodOknem = false;
            Blad("Okno parametrów wykopu nie jest jeszcze dostępne"_cp);
        }
        return false;
    }
    const std::uint8_t typ = TypZeZnakuISymbolu(l, w);
    if (!NormalizujSymbol(typ, w)) {
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    WykopZrobiony = false;
    // An unchanged symbol with a proper name ends here, which keeps a name, unit or price the user
    // has typed over. A marked name or a finished excavation forces a new look-up.
    if (w != Wartosc(3)) Opis.clear();
    else if (!(Wartosc(5).size() && Wartosc(5)[0] == kZnacznikBraku) && !poWykopie) return true;
    return SzukajWKatalogu(l, w);
}

bool TKosztEdytor::SzukajWKatalogu(char l, const std::string& s) {
    // A dotted symbol with several variants is not settled by guessing: F4 opens the choice. The
    // marked name makes SprawdzSymbol search again even if the same symbol comes back.
    if ((l == ' ' || l == 'C') && s.find('.') != std::string::npos && fKatalog.Warianty(l, s) > 1) {
        W(5) = std::string(1, kZnacznikBraku) + "BRAK ";
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    switch (l) {
        case ' ':
        case 'A':
        case 'C': return SzukajNormy(l, s);
        case 'J':
        case 'S': return SzukajSprzetu(l, s);
        case 'M': return SzukajMaterialu(s);
        case 'W': return SzukajWykopu(s);
        case 'Z': return SzukajRusztowania(s);
        default: return true;
    }
}

bool TKosztEdytor::ZnalezionyWKatalogu(const std::string& nazwa, const std::string& jmNormy, const std::string& jm) {
    PodmienTresc = true;
    W(5) = NaKodWewn2(nazwa);
    JednostkaNormy = jmNormy;
    UstawJednostke(jm);
    BrakWKatalogu = false;
    return true;
}

// A missing entry is not a refusal: it returns true and the user can go on with a name of their
// own. The empty JednostkaNormy lets SprawdzJednostke take any known unit for a norm.
bool TKosztEdytor::NieZnalezionyWKatalogu(const std::string& jm) {
    PodmienTresc = true;
    W(5) = NaKodWewn2("Brak w zbiorze, podaj własną nazwę !"_cp);
    JednostkaNormy.clear();
    UstawJednostke(jm);
    SzybkieDopisywanie = false;
    BrakWKatalogu = true;
    return true;
}

// Unlike a missing entry, a faulty one keeps the field open. The marker at the start of the name
// is what later checks recognise it by.
bool TKosztEdytor::BlednyWpisKatalogu(const std::string& tekst) {
    W(5) = std::string(1, kZnacznikBraku) + tekst;
    JednostkaNormy.clear();
    UstawJednostke({});
    return false;
}

bool TKosztEdytor::SzukajNormy(char l, const std::string& s) {
    std::string nazwa, jm;
    // A unit in the estimate's basic units where the estimate counts in them.
    auto jednostka = [&] { return fKosztorys->getTypJednostek() != 0 ? JednostkaPodstawowa(jm) : jm; };
    auto nieprawidlowa = [&] {
        return BlednyWpisKatalogu(NaKodWewn2("Nieprawidłowa jednostka miary w zbiorze NAZNORM ("_cp + jm + ") !"));
    };
    switch (l) {
        case ' ':
            if (!fKatalog.Norma(s, nazwa, jm)) return NieZnalezionyWKatalogu("020");
            return ZnalezionyWKatalogu(nazwa, jm, jednostka());
        case 'A':
            if (!fKatalog.ElementScalony(s)) return NieZnalezionyWKatalogu("020");
            if (!fKatalog.NazwaNormy(s, nazwa, jm)) return BlednyWpisKatalogu("BRAK NAZWY NORMY (i jej jednostki)");
            if (JednostkaNieznana(jm)) return nieprawidlowa();
            return ZnalezionyWKatalogu(nazwa, jm, jednostka());
        default:
            if (!fKatalog.NazwaNormy(s, nazwa, jm)) return NieZnalezionyWKatalogu("020");
            if (JednostkaNieznana(jm)) return nieprawidlowa();
            // The comparison is plain text order, so a symbol starting " 000" falls below the
            // limit. With unit 099 it gets an empty JednostkaNormy, which switches off the unit
            // filter, while the row still shows the unit found.
            ZnalezionyWKatalogu(nazwa, (s < " 001-00-00-00-00" && jm == "099") ? std::string() : jm, jednostka());
            // Must come after ZnalezionyWKatalogu, whose UstawJednostke has just set the price to
            // zero.
            if (!Przedmiar()) UstawCene(fKatalog.CenaNormy(*fKosztorys, s));
            return true;
    }
}

bool TKosztEdytor::SzukajSprzetu(char l, const std::string& s) {
    const std::string j = l == 'J' ? "020" : "148";
    std::string nazwa;
    if (!fKatalog.Sprzet(s, nazwa)) {
        NieZnalezionyWKatalogu(j);
        W(5) = NazwaBrakuSrodka(kTypSprzet, s);
        // NieZnalezionyWKatalogu has emptied the norm unit; it is put back, since equipment has a
        // fixed unit even when the catalogue lacks it.
        JednostkaNormy = j;
        return true;
    }
    return ZnalezionyWKatalogu(nazwa, j, j);
}

bool TKosztEdytor::SzukajMaterialu(const std::string& s) {
    std::string nazwa, jm;
    if (!fKatalog.Material(s, nazwa, jm)) {
        NieZnalezionyWKatalogu("020");
        W(5) = NazwaBrakuSrodka(kTypMaterial, s);
        JednostkaNormy = "0";
        return true;
    }
    return ZnalezionyWKatalogu(nazwa, jm, jm);
}

// A missing name is no obstacle: field 5 keeps its text, the unit is 040 either way and the symbol
// is accepted.
bool TKosztEdytor::SzukajWykopu(const std::string& s) {
    std::string nazwa, jm;
    PodmienTresc = true;
    if (fKatalog.NazwaNormy(s, nazwa, jm)) W(5) = NaKodWewn2(nazwa);
    JednostkaNormy = "040";
    UstawJednostke("040");
    BrakWKatalogu = false;
    if (fTryb == 8) fTryb = 0;
    return true;
}

bool TKosztEdytor::SzukajRusztowania(const std::string& s) {
    std::string nazwa;
    if (!JestSymbolemRusztowania(kTypSprzet, s) || !fKatalog.Sprzet(s, nazwa)) {
        BlednyWpisKatalogu(NaKodWewn2("NIEPRAWIDŁOWY SYMBOL RUSZTOWANIA !"_cp));
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    PodmienTresc = true;
    NotatkaRusztowania = false;
    // The catalogue name is kept aside for the time dialog, because field 5 gets a fixed text
    // below. The new list is made here, so the later calculation starts from the symbol just
    // accepted.
    NazwaRusztowania = NaKodWewn2(nazwa);
    NowaListaRusztowania();
    if (fRuszt && (s.rfind("484", 0) == 0 || s.rfind("485", 0) == 0)) fRuszt->setSJM("020");
    W(5) = "Czas pracy rusztowania";
    JednostkaNormy = "148";
    UstawJednostke("148");
    BrakWKatalogu = false;
    return true;
}

bool TKosztEdytor::SprawdzJednostke(std::string& w) {
    w = BezSpacjiWokol(w);
    const char l = LiteraTypu();
    // For labour the filter is the letter R, for norms and materials the unit from the catalogue.
    // For other letters, or with an empty norm unit, any known unit passes.
    const std::string filtr = (l == 'R')                                                   ? "R"
                              : (l == ' ' || l == 'A' || l == 'C' || l == 'W' || l == 'M') ? JednostkaNormy
                                                                                           : "";
    if (JednostkaNieznana(w) || (!filtr.empty() && !JednostkaPasuje(filtr, w))) {
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    // The first unit seen becomes the base for conversion, so that pass changes no amounts.
    if (JednostkaPrzed.empty()) JednostkaPrzed = w;
    if (w == JednostkaPrzed) return true;
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    if (!Dopisywanie() && p && p->Skladniki().GetCount() > 0 && p->getSJMed() != w) {
        fWidok.Notatka({});
        // Anything but OK aborts before the amounts are converted, so a cancelled change leaves
        // the row as it was.
        if (PytanieZPola("Usunięcie składników obmiarowych pozycji"_cp,
                         "Zmieniono jednostkę miary pozycji.\rWpisane wcześniej składniki zostaną utracone !"_cp,
                         mbOk | mbAnuluj) != mrOk)
            Abort();
    }
    // If the units cannot be converted, the exception comes before the assignment and the field
    // keeps its number.
    auto przelicz = [&](int pole, bool odwrotnie, int dokl) {
        try {
            W(pole) = FixStr(dokl, PrzeliczJednostke(JednostkaPrzed, w, odwrotnie, StrToFloatOrZero(Wartosc(pole))));
        } catch (const Exception&) {}
    };
    // Quantities convert directly and the price inversely, so their product holds. If the new unit
    // is 100 old ones, 250 at 4 becomes 2.5 at 400, and both give 1000.
    przelicz(7, false, Dokl(1));
    if (fKosztorys->OkresyWPrzedmiarze()) przelicz(9, false, Dokl(1));
    if (l == 'C' && !Przedmiar()) przelicz(8, true, Dokl(2));
    // The next change must start from this unit, or the amounts would be converted twice from the
    // old one.
    JednostkaPrzed = w;
    return true;
}

}  // namespace lurax
