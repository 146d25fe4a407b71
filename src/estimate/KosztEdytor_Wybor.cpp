// The row editor's choice lists (F4), its look-ups (F10), the period-quantity fill (F10 and
// F6 at a period field) and the characters its symbol fields take.
#include "estimate/KosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"

#include <string_view>
#include <cctype>

namespace lurax {

namespace {
constexpr int kKlawiszF4Listy = kKlawiszF4;

// Pads on the left up to szer characters. A text already that long comes back whole, so a long
// value widens its column instead of losing characters.
std::string DoPrawej(const std::string& s, size_t szer) {
    return s.size() >= szer ? s : std::string(szer - s.size(), ' ') + s;
}
std::string DoLewej(const std::string& s, size_t szer) {
    return s.size() >= szer ? s : s + std::string(szer - s.size(), ' ');
}

// Fills the two parallel lists that a choice list carries: Pozycje[i] is the row's text and
// Podstawowe[i] its mark. Whoever adds a row to one must add to the other, or the marks slip
// against the texts. The filter goes to ListaJednostek unchanged.
void Jednostki(TListaWyboru& l, std::string_view filtr) {
    std::vector<TPozycjaJednostki> j;
    ListaJednostek(j, filtr);
    for (const auto& x : j) {
        l.Pozycje.push_back(NaKodWewn2(x.Tekst));
        l.Podstawowe.push_back(x.Podstawowa);
    }
    l.DlugoscKlucza = 3;
    l.Szerokosc = 130;
}
}  // namespace

// Builds the list from the current row kind, field and values, with no copy kept. Wybierz calls it
// to show the list and PoWyborzeListy calls it again to interpret the answer, so nothing it
// depends on may change in between, or the returned index would point at another row. A field
// without a list gives empty Pozycje, which Wybierz takes as nothing to choose.
TListaWyboru TKosztEdytor::ListaWyboru() const {
    TListaWyboru l;
    if (fRodzaj == rwPozycja && fPole == 2) {
        l.Pozycje = ListaTypow();
        l.Podstawowe.assign(l.Pozycje.size(), false);
        l.DlugoscKlucza = 1;
        l.Szerokosc = 200;
    } else if (fRodzaj == rwPozycja && fPole == 6) {
        const char lit = LiteraTypu();
        // Letters whose positions are measured in the norm's unit get JednostkaNormy as the
        // filter, labour gets "R", and the remaining letters an empty filter.
        const bool normowa = lit == ' ' || lit == 'A' || lit == 'C' || lit == 'W' || lit == 'M';
        Jednostki(l, lit == 'R' ? std::string_view("R")
                     : normowa  ? std::string_view(JednostkaNormy)
                                : std::string_view());
    } else if ((fRodzaj == rwSrodek || fRodzaj == rwMaterPom) && fPole == 1) {
        for (const std::string& t : {"R - robocizna"_cp, "M - materiał"_cp, "S - sprzęt"_cp}) {
            l.Pozycje.push_back(NaKodWewn2(t));
            l.Podstawowe.push_back(false);
        }
        l.DlugoscKlucza = 1;
        l.Szerokosc = 200;
    } else if (fRodzaj == rwSrodek && fPole == 4) {
        // A resource missing from the catalogue has no unit of its own to filter by, so "0" is
        // passed instead of the value of field 4.
        Jednostki(l, BrakWKatalogu ? std::string_view("0") : std::string_view(Wartosc(4)));
    } else if (fRodzaj == rwGrupa && fPole == 3) {
        const TJednOdnies& j = fKosztorys->JednOdnies();
        const bool glowna = !j.SJM().empty();
        // With a main reference unit set, the first list offers just the estimate's reference
        // units. The full list comes up when there is no such unit or after "inne..." has set
        // fWszystkieJednostki.
        if (glowna && !fWszystkieJednostki) {
            // The bound is inclusive because index 0 is a unit too: a GetCount() of 2 gives rows
            // 0, 1 and 2, and "inne..." then lands at index 3. PoWyborzeListy uses the row index
            // directly as the unit index, so no row may be put in front of these.
            for (int n = 0; n <= j.GetCount(); ++n) {
                // Columns of 3, 6 and 9 characters with single blanks between them make 20 in all.
                // A name of "m2" becomes "(m2)" and two blanks; a name above four characters
                // pushes the quantity to the right.
                l.Pozycje.push_back(DoPrawej(j.getSJMx(n), 3) + " " + DoLewej("(" + j.getNazwaJMx(n) + ")", 6) + " " +
                                    DoPrawej(FixStr(3, j.getIloscx(n)), 9));
                l.Podstawowe.push_back(false);
            }
            // This must stay the last row, since PoWyborzeListy recognises it by its position and
            // not by its text.
            l.Pozycje.push_back("inne...");
            l.Podstawowe.push_back(false);
            l.Szerokosc = 180;
            l.Tag = TListaWyboru::kJednostkiOdniesienia;
        } else {
            Jednostki(l, {});
            if (glowna) l.Tag = TListaWyboru::kWszystkieJednostki;
        }
    }
    return l;
}

// Tries the special windows first, then the catalogue picker, and last a plain list. PodOknem is
// raised before a window opens and stays up until the matching answer method (PoWyborze,
// PoWyborzeCPV, PoJednostkach, PoWyborzeListy or AnulujListe) lowers it; where the view reports
// that no window opened, it is lowered at once.
void TKosztEdytor::Wybierz() {
    if (!MoznaWybrac()) return;
    if (fRodzaj == rwPozycja && fPole == 5) {
        // A symbol not found: the choice of another symbol is the symbol field's.
        ZamknijPole(false);
        UstawPole(3, false);
        Wybierz();
        return;
    }
    // A resource's name field hands the choice over to its symbol field in the same way. The
    // second call finds field 2 open, so it does not come back to this branch.
    if (fRodzaj == rwSrodek && fPole == 3) {
        ZamknijPole(false);
        UstawPole(2, false);
        Wybierz();
        return;
    }
    if (fRodzaj == rwNagKoszt) {
        PodOknem = true;
        if (!fWidok.JednostkiOdniesienia()) PodOknem = false;
        return;
    }
    if (fRodzaj == rwGrupa && fPole == 2) {
        // The code is cut out of the whole name text, so the dictionary can open at the code
        // already entered. Without one it gets an empty string.
        PodOknem = true;
        if (!fWidok.SlownikCPV(KodCPV(fWidok.TekstKontrolki()))) PodOknem = false;
        return;
    }
    if (LiteraWyboru()) {
        WybierzZKatalogu();
        return;
    }
    const TListaWyboru l = ListaWyboru();
    if (l.Pozycje.empty()) return;
    std::string tekst = fWidok.TekstKontrolki();
    // A blank type is shown in the list under the key "N", so the list needs that letter to find
    // the current row. PoWyborzeListy turns "N" back into a blank.
    if (fRodzaj == rwPozycja && fPole == 2 && (tekst.empty() || tekst == " ")) tekst = "N";
    PodOknem = true;
    fWidok.PokazListe(l, tekst);
}

// Puts the chosen row into the open field and sends Enter, so the choice passes through the same
// handling as typed text. Reference units are taken by index, the other lists by key.
void TKosztEdytor::PoWyborzeListy(int indeks, const std::string& klucz) {
    const TListaWyboru l = ListaWyboru();
    if (l.Tag == TListaWyboru::kJednostkiOdniesienia) {
        // "inne..." chooses no unit. The field is closed and reopened with fWszystkieJednostki
        // set, and F4 is sent again, which makes ListaWyboru build the full list.
        if (indeks == static_cast<int>(l.Pozycje.size()) - 1) {
            ZamknijPole(false);
            fWszystkieJednostki = true;
            UstawPole(fPole, false);
            fWidok.WyslijKlawisz(kKlawiszF4Listy);
            return;
        }
        const TJednOdnies& j = fKosztorys->JednOdnies();
        if (indeks < 0 || indeks > j.GetCount()) return;
        fWidok.UstawTekstKontrolki(j.getSJMx(indeks));
        // The quantity belongs to the chosen unit, so both change together. Field 4 is not the
        // open one, hence its value is written directly and not through the control.
        W(4) = FixStr(3, j.getIloscx(indeks));
    } else {
        std::string k = klucz;
        if (fRodzaj == rwPozycja && fPole == 2 && k == "N") k = " ";
        fWidok.UstawTekstKontrolki(k);
    }
    // Lowered before Enter is sent, so that the key finds the editor no longer waiting under a
    // window.
    PodOknem = false;
    fWidok.WyslijKlawisz(kKlawiszEnter);
}

namespace {
// The word of a letter's catalogue in the unknown-symbol message.
std::string SlowoKatalogu(char l) {
    // Each word ends with a blank because the caller adds "!" straight after it. A letter without
    // a word, such as 'W', gives the message "Nieznany symbol !".
    switch (l) {
        case ' ':
        case 'C': return "katalogu / normy ";
        case 'A': return "elementu scalonego ";
        case 'J':
        case 'S':
        case 'Z': return NaKodWewn2("sprzętu "_cp);
        case 'M': return NaKodWewn2("materiału "_cp);
        default: return {};
    }
}
}  // namespace

// A CPV code in a text: eight digits, with the check digit after "-" when there is one.
std::string KodCPV(const std::string& tekst) {
    // Takes the first run of exactly eight digits. In "CPV 45000000-7: Roboty" the run starts at 4
    // and ends before 12, where "-7" follows, so the result is "45000000-7". Without such a run
    // the result is empty.
    for (size_t i = 0; i + 8 <= tekst.size(); ++i) {
        size_t n = 0;
        while (i + n < tekst.size() && std::isdigit(static_cast<unsigned char>(tekst[i + n]))) ++n;
        if (n == 8) {
            size_t k = i + 8;
            // A dash counts only with a digit after it: "45000000-" gives the eight digits alone.
            if (k + 1 < tekst.size() && tekst[k] == '-' && std::isdigit(static_cast<unsigned char>(tekst[k + 1])))
                k += 2;
            return tekst.substr(i, k - i);
        }
        // The whole run is skipped. Moving on by one digit would find eight digits inside a
        // nine-digit number and take them for a code.
        i += n;
    }
    return {};
}

// Opens the catalogue picker at the symbol now in the field, with trailing blanks removed. The
// answer comes later through PoWyborze.
void TKosztEdytor::WybierzZKatalogu() {
    const char l = LiteraWyboru();
    std::string tekst = fWidok.TekstKontrolki();
    while (!tekst.empty() && tekst.back() == ' ') tekst.pop_back();
    if (fRodzaj == rwPozycja && WlasnySymbol && !tekst.empty()) {
        // An own symbol may be a basis text ("KNR 2-01 0101-01") or an exchange-format symbol.
        char lp = 0;
        std::string symbol;
        // A basis text is tried first, then the exchange-format symbol. The latter has no
        // conversion for 'A', so there the text becomes empty and the choice ends with the message
        // below. An empty own symbol skips this block and opens the picker without a starting
        // symbol.
        if (RozbierzPodstawe(tekst, lp, symbol)) tekst = symbol;
        else tekst = l == 'A' ? std::string() : fKatalog.SymbolZAth(tekst);
        if (tekst.empty()) {
            fWidok.Odrzuc("Nieznany symbol " + SlowoKatalogu(l) + "!");
            return;
        }
    }
    // Scaffolding is browsed within the symbols beginning with "48". A text with another beginning
    // is replaced, while "4841" would stay as it is.
    if (l == 'Z' && tekst.rfind("48", 0) != 0) tekst = "48";
    PodOknem = true;
    if (!fWidok.OtworzWybierak(l, tekst, fWidok.Shift())) PodOknem = false;
}

void TKosztEdytor::PoWyborze(char litera, const std::string& tekst) {
    PodOknem = false;
    // The edit may have ended while the picker was open, and then there is no field to receive the
    // symbol.
    if (!fAktywny || fPole == 0) return;
    std::string t = tekst;
    if (fRodzaj == rwPozycja && fPole == 3 && WlasnySymbol) {
        // A catalogue symbol replaces the own one. The field is closed while WlasnySymbol still
        // holds, then the type letter is set and the field reopened as an ordinary symbol field,
        // ready for the picked text.
        ZamknijPole(false);
        WlasnySymbol = false;
        W(2) = std::string(1, litera);
        W(3).clear();
        UstawPole(3, false);
    } else if (fRodzaj == rwGrupa && fPole == 1 && t.size() > 10) {
        // Keeps the first ten characters and the fifteenth, with dots for those between:
        // "ABCDEFGHIJ1234K" becomes "ABCDEFGHIJ-..-K.". With 11 to 14 characters there is no
        // fifteenth and the text ends in "-..-.".
        t = t.substr(0, 10) + "-..-" + (t.size() > 14 ? std::string(1, t[14]) : std::string()) + ".";
    } else {
        W(fPole).clear();
    }
    fWidok.UstawTekstKontrolki(t);
    fWidok.WyslijKlawisz(kKlawiszEnter);
}

void TKosztEdytor::PoWyborzeCPV(const std::string& kod, const std::string& nazwa) {
    PodOknem = false;
    if (!fAktywny || fRodzaj != rwGrupa || fPole != 2) return;
    // The layout matches what KodCPV can read back, so a later F10 reopens the dictionary at this
    // code. No Enter is sent, and the field stays open for further editing.
    fWidok.UstawTekstKontrolki("CPV " + kod + ": " + NaKodWewn2(nazwa));
}

void TKosztEdytor::PoJednostkach() {
    PodOknem = false;
    if (!fAktywny || fPole != 3) return;
    const TJednOdnies& j = fKosztorys->JednOdnies();
    fWidok.UstawTekstKontrolki(j.SJM());
    // Without a reference unit a quantity would have nothing to refer to, so field 4 is emptied
    // together with the unit.
    W(4) = j.SJM().empty() ? std::string() : FixStr(3, j.Ilosc());
    fWidok.WyslijKlawisz(kKlawiszEnter);
}

void TKosztEdytor::AnulujListe() {
    PodOknem = false;
    // Cancelling the full unit list also withdraws the choice of "inne...": the next F4 starts
    // again from the estimate's reference units, if it has them.
    if (fRodzaj == rwGrupa && fPole == 3 && fWszystkieJednostki) {
        ZamknijPole(false);
        fWszystkieJednostki = false;
        UstawPole(fPole, false);
    }
    // If the view is no longer active once the list is gone, nobody is left to finish the row, and
    // the edit is cancelled.
    if (!fWidok.Aktywne()) Zakoncz(false);
}

// Looks up the name for the symbol in the row; an empty result means no name to offer. Own
// position symbols are left out, as the catalogue does not know them. The unit some look-ups
// return is dropped here.
std::string TKosztEdytor::NazwaZeZbioru() {
    const bool srodek = fRodzaj == rwSrodek || fRodzaj == rwSrPozRMS;
    if ((fRodzaj != rwPozycja && !srodek) || (fRodzaj == rwPozycja && WlasnySymbol)) return {};
    // A resource row with an empty type counts as labour, 'R', which like 'Z' has a fixed name and
    // needs no look-up.
    const char l = srodek ? (Wartosc(1).empty() ? 'R' : Wartosc(1)[0]) : LiteraTypu();
    const std::string& s = Wartosc(srodek ? 2 : 3);
    std::string nazwa, jm;
    switch (l) {
        case ' ':
        case 'A':
        case 'C':
        case 'W':
            if (!fKatalog.NazwaNormy(s, nazwa, jm)) return {};
            break;
        case 'J':
        case 'S':
            if (!fKatalog.Sprzet(s, nazwa)) return {};
            break;
        case 'M':
            if (!fKatalog.Material(s, nazwa, jm)) return {};
            break;
        case 'R': nazwa = "Robotnik budowlany"; break;
        case 'Z': nazwa = "Czas pracy rusztowania"; break;
        default: return {};
    }
    return NaKodWewn(nazwa);
}

// Errors are shown to the user and not passed on. If the price look-up throws, the result is 0; if
// just the conversion throws, it is the price in the norm's own unit. Conversion is tried when the
// source unit is a full three-character code.
Extended TKosztEdytor::CenaNormy(const std::string& symbol, const std::string& zJednostki,
                                 const std::string& naJednostke) {
    Extended cena = 0;
    try {
        cena = fKatalog.CenaNormy(*fKosztorys, symbol);
        if (zJednostki.size() == 3) cena = PrzeliczJednostke(zJednostki, naJednostke, true, cena);
    } catch (const std::exception& e) {
        fWidok.PokazBlad(e);
    }
    return cena;
}

// Returns whether the key was used. Values go into the control as text and are checked when the
// field closes, as if typed.
bool TKosztEdytor::KlawiszF10() {
    if (fRodzaj == rwGrupa && (fPole == 3 || fPole == 4)) {
        DomyslnaJednostkaOdniesienia();
        return true;
    }
    if (fRodzaj == rwSrodek && fPole == 3) {
        const std::string t = NazwaZeZbioru();
        if (t.empty()) return false;
        fWidok.UstawTekstKontrolki(t);
        return true;
    }
    if ((fRodzaj == rwSrodek || fRodzaj == rwSrPozRMS) && fPole == 6) {
        fWidok.UstawTekstKontrolki(FixStr(2, CenaZeZbioru()));
        // The price lists' own price is no typed price: the flag is cleared after the field's
        // check, which would otherwise count the taken price as typed.
        ZamknijPole(true);
        CenaZmieniona = false;
        UstawPole(6, false);
        return true;
    }
    if (fRodzaj == rwPozCR && fPole == 1) {
        TPozycja* p = PozycjaTresci();
        if (!p) return false;
        const int dokl = fKosztorys->getTypJednostek() == 0 ? 2 : 4;
        fWidok.UstawTekstKontrolki(FixStr(dokl, CenaNormy(p->Symbol(), p->SJMnor(), p->getSJMjedn())));
        return true;
    }
    if (fRodzaj != rwPozycja) return false;
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    switch (fPole) {
        case 5: {
            const std::string n = NazwaZeZbioru();
            if (n.empty()) return false;
            fWidok.UstawTekstKontrolki(n);
            return true;
        }
        case 7:
            // While a position is being added, fObiekt is the group or position it is added at and
            // not the new row, so its measurement sum would be the wrong one.
            if (!p || Dopisywanie() || fKosztorys->OkresyRozl().Aktywne() || p->JestRusztowaniem()) return false;
            fWidok.UstawTekstKontrolki(FixStr(Dokl(1), p->Skladniki().Suma()));
            return true;
        case 8:
            fWidok.UstawTekstKontrolki(FixStr(Dokl(2), CenaNormy(Wartosc(3), JednostkaNormy, Wartosc(6))));
            return true;
        case 9: return WypelnijIloscOkresu(false);
        default: return false;
    }
}

bool TKosztEdytor::KlawiszF6() {
    if (fRodzaj != rwPozycja || fPole != 9) return false;
    // The key counts as handled even if the percentage window is cancelled, whereas F10 in the
    // same field passes that result on.
    WypelnijIloscOkresu(true);
    return true;
}

// Asks for the percentage, starting at 100, and leaves the filling to the overload below. The
// title doubles as the label of the undo step.
bool TKosztEdytor::WypelnijIloscOkresu(bool calaGrupa) {
    if (!dynamic_cast<TPozycja*>(fObiekt) || Dopisywanie()) return false;
    const std::string tytul =
        calaGrupa ? "Wypełnienie ilości obmiarowej CAŁEJ GRUPY"_cp : "Wypełnienie ilości obmiarowej pozycji"_cp;
    Extended procent = 100;
    PodOknem = true;
    const bool ok = fWidok.ProcentOkresu(tytul, procent);
    PodOknem = false;
    if (!ok) return false;
    WypelnijIloscOkresu(calaGrupa, procent, tytul);
    return true;
}

bool TKosztEdytor::ZnakDozwolony(char znak, int pozycja) const {
    // The restriction applies to material symbols alone; other fields take any character.
    const bool symbolMaterialu = fPole == 2 && ((fRodzaj == rwSrodek && Wartosc(1) == "M") || fRodzaj == rwMaterPom);
    if (!symbolMaterialu) return true;
    const auto z = static_cast<unsigned char>(znak);
    if (z == 3 || z == 8 || z == 9 || z == 13 || z == 22 || (znak >= '0' && znak <= '9')) return true;
    // Apart from digits and the codes above, a symbol may start with '%' and go on with M or R in
    // either case; from the third place on everything passes. So "%M1" can be typed, while "%X"
    // stops at the second character.
    if (pozycja == 0) return znak == '%';
    if (pozycja == 1) return znak == 'M' || znak == 'R' || znak == 'm' || znak == 'r';
    return true;
}

// Sends Enter for the user once the typed symbol is complete. A zero letter means a field without
// this help, own position symbols included.
void TKosztEdytor::PrzedostatniZnak() {
    char litera = 0;
    if (fRodzaj == rwPozycja && fPole == 3 && !WlasnySymbol) litera = LiteraTypu();
    else if ((fRodzaj == rwSrodek || fRodzaj == rwSrPozRMS || fRodzaj == rwMaterPom) && fPole == 2)
        litera = Wartosc(1).empty() ? 0 : Wartosc(1)[0];
    if (!litera) return;
    const std::string s = fWidok.TekstKontrolki();
    if (!fKatalog.SymbolKompletny(litera, s)) return;
    // Letters without "+" symbols go on at once. For the others the order of the test matters,
    // because BezWlasnegoBliznika handles just the letters that SymbolMaPlus accepts.
    if (!SymbolMaPlus(litera) || BezWlasnegoBliznika(litera, s)) fWidok.WyslijKlawisz(kKlawiszEnter);
}

// Norms, works prices, materials and equipment have the user's own records, whose symbols end
// with a "+" in the last place of the field.
bool TKosztEdytor::SymbolMaPlus(char litera) {
    return std::string_view(" CMSJ").find(litera) != std::string_view::npos;
}

// The symbol typed up to its last place is one the catalogue has and no own record carries it
// with a "+": nothing can follow it, so the field may go on by itself. Otherwise it waits for the
// "+" or the Enter the user types, so that the "+" stays in the symbol instead of becoming the
// name.
bool TKosztEdytor::BezWlasnegoBliznika(char litera, const std::string& s) {
    // Blanks and underscores at the end are unfilled places of the field. They are removed so that
    // the last place can be tried once as a blank and once as "+".
    std::string cyfry = s;
    while (!cyfry.empty() && (cyfry.back() == ' ' || cyfry.back() == '_')) cyfry.pop_back();
    if (cyfry.empty()) return false;
    auto jest = [&](const std::string& symbol) {
        std::string nazwa, jm;
        switch (litera) {
            case ' ': return fKatalog.Norma(symbol, nazwa, jm);
            case 'C': return fKatalog.NazwaNormy(symbol, nazwa, jm);
            case 'M': return fKatalog.Material(symbol, nazwa, jm);
            // Serves 'S' and 'J', the remaining letters that SymbolMaPlus lets through.
            default: return fKatalog.Sprzet(symbol, nazwa);
        }
    };
    // Stored symbols carry their last place: a blank for the catalogue's, a "+" for the own.
    return jest(cyfry + " ") && !jest(cyfry + "+");
}

}  // namespace lurax
