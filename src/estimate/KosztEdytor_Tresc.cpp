// The row editor on a position's content: resource uses (and the price row of a single
// resource position), the auxiliary-materials line, one-off equipment costs, measurement
// lines and the works price: their fields, controls, prompts, active fields, checks and
// writers.
#include "estimate/KosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"

namespace lurax {

namespace {
// Removes spaces from both ends and no other white space. A text of spaces alone is already empty
// after the first loop, so the result is an empty string.
std::string Przytnij(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}
bool MaZnacznik(const std::string& s) { return !s.empty() && s[0] == kZnacznikBraku; }
// The comparison is exact, so text straight from the control has to be trimmed first, as
// SprawdzSymbolSrodka does.
bool SymbolMaterPom(const std::string& s) { return s == "%R" || s == "%M"; }
}  // namespace

// While editing, fObiekt is the content item itself; when the first item is added it can be the
// position. Both lead to the same position here. Null means there is nowhere to write, and callers
// test for it.
TPozycja* TKosztEdytor::PozycjaTresci() const {
    if (auto* p = dynamic_cast<TPozycja*>(fObiekt)) return p;
    if (auto* u = dynamic_cast<TPozSrodek*>(fObiekt)) return &u->Pozycja();
    if (auto* m = dynamic_cast<TMaterPom*>(fObiekt)) return &m->Pozycja();
    if (auto* s = dynamic_cast<TSkladnik*>(fObiekt)) return &s->Pozycja();
    if (auto* c = dynamic_cast<TPozCena*>(fObiekt)) return &c->Pozycja();
    return nullptr;
}

// The number of decimals depends on the unit type of the estimate, so even a reset to zero goes
// through here to look like a loaded quantity.
std::string TKosztEdytor::IloscSrodka(Extended x) const {
    std::string t;
    TekstIlosciJM(fKosztorys->getTypJednostek(), t, x);
    return t;
}

// ---- loading

void TKosztEdytor::PolaSrodka() {
    // Cleared on each load, because ZapiszSrodek treats a set flag as a price typed by the user
    // and may then record it as an own price.
    CenaZmieniona = false;
    auto* u = dynamic_cast<TPozSrodek*>(fObiekt);
    if (!u || !u->Srodek()) {
        // The first resource of a position starts as labour.
        BrakWKatalogu = false;
        CenaZKZ = false;
        W(1) = "R";
        W(2) = "999";
        W(3) = NaKodWewn2("Robotnik budowlany"_cp);
        W(4) = "149";
        W(5) = IloscSrodka(0);
        if (!Przedmiar()) W(6) = FixStr(2, fKosztorys->getPoziomyCen().getStawka(TPoziomyCen::kStawkaR));
        return;
    }
    const TSrodek& r = *u->Srodek();
    W(1) = std::string(1, ZnakTypu(r.Typ()));
    W(2) = r.Symbol();
    W(3) = r.Nazwa();
    W(4) = r.SJM();
    W(5) = IloscSrodka(u->getIloscNorJedn());
    const bool t = fKosztorys->JestT();
    CenaZKZ = !t && u->CenaI() && u->CenaI()->WliczoneKZ();
    if (!Przedmiar()) {
        // Stays zero when the use has no price of the variant in force.
        Extended c = 0;
        if (t && u->CenaT()) c = u->CenaT()->Cena();
        else if (!t && u->CenaI()) c = u->CenaI()->getCena(u->CenaI()->WliczoneKZ());
        W(6) = FixStr(2, c);
        // A row being added may take its starting fields from an existing resource, but not the
        // value, which belongs to that other row.
        if (!Dopisywanie()) TekstCenyJM(fKosztorys->getTypJednostek(), W(7), u->Wartosci().Wartosc);
    }
    BrakWKatalogu = TestKatalogu(W(1)[0], W(2));
}

// The rate is stored as a fraction and shown as a percentage: 0.015 appears as 1.5. ZapiszSrodek
// does the reverse, so the two factors must stay in step.
void TKosztEdytor::PolaMaterPom() {
    auto* m = dynamic_cast<TMaterPom*>(fObiekt);
    W(1) = "M";
    W(2) = m && m->Typ() == TMaterPom::kOdM ? "%M" : "%R";
    W(3) = TMaterPom::getNazwa();
    if (m) W(5) = FixStr(3, m->Stawka() * 100);
}

void TKosztEdytor::PolaSkladnika() {
    // A setting of zero or less still gives a step of 1; otherwise a new line would be offered
    // number 0, which SprawdzNumerSkladnika aborts on, or the number of its neighbour.
    const int krok = std::max(1, Ustawienia.CoIleNumSklad);
    TPozycja* p = PozycjaTresci();
    auto* s = dynamic_cast<TSkladnik*>(fObiekt);
    if (!s) {
        W(1) = std::to_string(krok);
        if (KontynuacjaLinii == 0) KontynuacjaLinii = 1;
    } else {
        W(1) = std::to_string(Dopisywanie() ? s->Numer() + krok : s->Numer());
        W(2) = s->Nazwa();
        W(3) = s->getTekst();
        if (!Dopisywanie()) W(6) = FixStr(Dokl(1), s->getWartosc());
    }
    // These two fields belong to the whole list of lines, not to one line. They are for display:
    // AktywneTresci leaves them out and ZapiszSkladnik does not write them.
    if (p) {
        W(4) = p->Skladniki().MnozNSstr();
        W(5) = p->Skladniki().MnozJMstr();
    }
}

// The four costs come from the resource, the distance from its use in this position. In a
// Przedmiar the costs stay blank and the distance alone is filled.
void TKosztEdytor::PolaKjs() {
    auto* u = dynamic_cast<TPozSrodek*>(fObiekt);
    if (!u || !u->Srodek()) return;
    if (!Przedmiar()) {
        const TSrKjs& k = u->Srodek()->Kjs();
        W(1) = FixStr(2, k.Montaz());
        W(2) = FixStr(2, k.Zalad());
        W(3) = FixStr(2, k.Transp1());
        W(4) = FixStr(2, k.Transp2());
    }
    W(5) = std::to_string(u->getOdleglosc());
}

void TKosztEdytor::PolaCenyRobot() {
    TPozycja* p = PozycjaTresci();
    if (!p) return;
    W(1) = FixStr(Dokl(2), p->getCenaJednEd());
    W(2) = NumStr(2, p->WartosciPoz().Ogolem);
    // A position with a second symbol counts as absent from the catalogue without a look-up, which
    // also removes the F10 hint from the price prompt.
    BrakWKatalogu = !p->Symbol2().empty() || TestKatalogu('C', p->Symbol());
}

// ---- controls, prompts, active fields

TKontrolkaPola TKosztEdytor::KontrolkaTresci(int n) const {
    using K = TKontrolkaPola;
    // A field with no case below keeps this default control; its value is shown or calculated
    // rather than typed.
    K k;
    auto edit = [&](const char* maska, bool tahoma) {
        k.Rodzaj = K::kEdit;
        k.Maska = maska;
        k.Tahoma = tahoma;
    };
    auto liczba = [&](int c, int d) {
        k.Rodzaj = K::kLiczba;
        k.Cyfry = c;
        k.Dziesietne = d;
    };
    // Other unit types need finer amounts: quantities get 5 decimals instead of 3, and the works
    // price 4 instead of 2. A missing estimate counts as type 0.
    const bool typ0 = !fKosztorys || fKosztorys->getTypJednostek() == 0;
    switch (fRodzaj) {
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom:
            switch (n) {
                case 1: edit("c;0;_", true); break;
                // The type in field 1 chooses the mask, so the type has to be settled before the
                // symbol is edited. Equipment symbols allow digits only in the leading places,
                // while the other mask starts with two free characters.
                case 2: edit(Wartosc(1) == "S" ? "99999#;0;_" : "cc99999#;0;_", false); break;
                case 3:
                    k.Rodzaj = K::kTekst;
                    k.WielkieLitery = 1;
                    break;
                case 4: edit("999;0;_", false); break;
                // In the auxiliary-materials row this field is a percentage rate, not a quantity,
                // hence its own width.
                case 5: fRodzaj == rwMaterPom ? liczba(3, 3) : liczba(4, typ0 ? 3 : 5); break;
                case 6: liczba(6, 2); break;
                default: break;
            }
            break;
        case rwSrPozKjs:
            if (n >= 1 && n <= 4) liczba(5, 2);
            else if (n == 5) liczba(6, 0);
            break;
        case rwSkladnik:
            if (n == 1) liczba(3, 0);
            else if (n == 2 || n == 3) {
                k.Rodzaj = K::kTekst;
                k.WielkieLitery = n == 2 ? 1 : 0;
            }
            break;
        case rwPozCR:
            if (n == 1) liczba(7, typ0 ? 2 : 4);
            break;
        default: break;
    }
    return k;
}

std::string TKosztEdytor::PodpowiedzTresci(int n) const {
    // The F10 hint is dropped for a resource that the catalogue does not have, as there is nothing
    // to fetch.
    const std::string zeZbioru = BrakWKatalogu ? std::string() : " (F10-pobierz ze zbioru)";
    switch (fRodzaj) {
        case rwSrPozRMS: return n == 6 ? "Podaj cenę środka (F10-pobierz ze zbioru)"_cp : std::string();
        case rwSrodek:
        case rwMaterPom:
            switch (n) {
                case 1: return "Podaj typ środka (R,M,S)"_cp;
                case 2:
                    return Wartosc(1) == "S" ? "Podaj symbol sprzętu (F4-Wybór)"_cp
                                             : "Podaj symbol materiału (F4-Wybór)"_cp;
                case 3: return "Podaj nazwę środka"_cp + zeZbioru;
                case 4: return "Podaj symbol jednostki miary (F4-Wybór)"_cp;
                case 5:
                    return fRodzaj == rwMaterPom ? "Podaj stawkę materiałów pomocniczych"_cp : "Podaj ilość środka"_cp;
                case 6: return "Podaj cenę środka"_cp + zeZbioru;
                default: return {};
            }
        case rwSrPozKjs:
            switch (n) {
                case 1: return "Podaj koszty montażu"_cp;
                case 2: return "Podaj koszty załadunku"_cp;
                case 3: return "Podaj koszty transportu (za pierwsze 10 km)";
                case 4: return "Podaj koszty transportu (za każde kolejne 5 km)"_cp;
                case 5: return "Podaj odległość transportu (w kilometrach)"_cp;
                default: return {};
            }
        case rwSkladnik:
            switch (n) {
                case 1: return "Podaj numer składnika,  Esc-rezygnacja"_cp;
                case 2: return "Podaj nazwę składnika"_cp;
                case 3: return "Podaj wyliczenie wartości składnika"_cp;
                default: return {};
            }
        case rwPozCR: return n == 1 ? "Podaj cenę robót"_cp + zeZbioru : std::string();
        default: return {};
    }
}

std::set<int> TKosztEdytor::AktywneTresci() const {
    switch (fRodzaj) {
        case rwSrodek: {
            // A marked name means the symbol is not settled yet, so just the type and the symbol
            // can be reached until a valid one replaces it.
            if (MaZnacznik(Wartosc(3))) return {1, 2};
            std::set<int> a = {1, 2, 3, 4, 5, 6};
            // Labour has the fixed symbol 999 and equipment the fixed unit 148, both filled in by
            // SprawdzTypSrodka, so those fields are skipped.
            if (Wartosc(1) == "R") a.erase(2);
            if (Wartosc(1) == "S") a.erase(4);
            if (Przedmiar()) a.erase(6);
            return a;
        }
        case rwSrPozRMS:
            if (Przedmiar()) return {};
            return {6};
        case rwMaterPom: return {1, 2, 5};
        case rwSkladnik: return {1, 2, 3};
        case rwSrPozKjs:
            // Matches PolaKjs and ZapiszKjs: without prices the distance is the one field that is
            // loaded, edited and saved.
            if (Przedmiar()) return {5};
            return {1, 2, 3, 4, 5};
        case rwPozCR: return {1};
        default: return {};
    }
}

// ---- checks

bool TKosztEdytor::SprawdzTresc(std::string& w) {
    switch (fRodzaj) {
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom:
            switch (fPole) {
                case 1: return SprawdzTypSrodka(w);
                case 2: return SprawdzSymbolSrodka(w);
                case 4: return SprawdzJednostkeSrodka(w);
                case 5:
                    // The old quantity is still in field 5, since ZamknijPole stores the new one
                    // after the check. Comparing numbers, not texts, keeps the shown value when
                    // 2.5 is merely retyped as 2.50.
                    if (Rozne(StrToFloatOrZero(w), StrToFloatOrZero(Wartosc(5))) && !Przedmiar()) W(7).clear();
                    return true;
                case 6:
                    if (Rozne(StrToFloatOrZero(w), StrToFloatOrZero(Wartosc(6)))) {
                        // The value no longer fits the new price. The flag tells ZapiszSrodek that
                        // the price came from the user and not from a price list.
                        W(7).clear();
                        CenaZmieniona = true;
                    }
                    return true;
                default: return true;
            }
        case rwSkladnik:
            if (fPole == 1) return SprawdzNumerSkladnika(w);
            if (fPole == 3 && !Przytnij(w).empty()) {
                try {
                    // A trial run whose result is thrown away: a wrong formula raises an
                    // exception, and its text becomes the message for the refused field. An empty
                    // formula is accepted without a run.
                    WyliczSkladnik(w);
                } catch (const std::exception& e) {
                    Blad(e.what());
                    return false;
                }
            }
            return true;
        default: return true;
    }
}

// The other fields are reset only when the type really changes, so confirming the same letter
// keeps the row. Any letter but M, R or S opens the choice with F4.
bool TKosztEdytor::SprawdzTypSrodka(std::string& w) {
    w = Przytnij(w);
    const std::string byl = Wartosc(1);
    const bool bezCen = Przedmiar();
    if (w == "M") {
        // The row kind is left alone here, because ordinary and auxiliary materials share the
        // letter M. The symbol typed next decides between them.
        if (byl != "M") {
            for (int n = 2; n <= 5; ++n) W(n).clear();
            if (!bezCen) W(6).clear(), W(7).clear();
        }
        return true;
    }
    if (w == "R") {
        if (fRodzaj == rwMaterPom) fRodzaj = rwSrodek;
        // Checked already at the type, since labour's symbol field is inactive and its own check
        // would not run. It comes before the fields are filled, so a jump to an existing labour
        // row leaves them unchanged.
        DuplikatSrodka(kTypRobocizna, "999");
        if (byl != "R") {
            W(2) = "999";
            W(3) = NaKodWewn2("Robotnik budowlany"_cp);
            W(4) = "149";
            W(5) = IloscSrodka(0);
            if (!bezCen) {
                W(6) = FixStr(2, fKosztorys->getPoziomyCen().getStawka(TPoziomyCen::kStawkaR));
                W(7).clear();
            }
            BrakWKatalogu = CenaZmieniona = false;
        }
        return true;
    }
    if (w == "S") {
        if (byl != "S") {
            if (fRodzaj == rwMaterPom) fRodzaj = rwSrodek;
            W(2).clear();
            W(3).clear();
            W(5).clear();
            W(4) = "148";
            if (!bezCen) W(6).clear(), W(7).clear();
        }
        return true;
    }
    fWidok.WyslijKlawisz(kKlawiszF4);
    return false;
}

// Returning normally means there is no clash. On a clash fObiekt is switched to the row already
// holding the resource and ETakiWierszJuzJest is thrown, so callers need no result to test.
void TKosztEdytor::DuplikatSrodka(std::uint8_t typ, const std::string& symbol) {
    TPozycja* p = PozycjaTresci();
    if (!p) return;
    if (SymbolMaterPom(symbol)) {
        TMaterPom& m = p->MaterPom();
        // A position has a single auxiliary-materials object that exists even when unused. It
        // counts as taken only with a type set and a rate other than zero, and not when it is the
        // very row being edited.
        if (m.Typ() != TMaterPom::kBrak && !Rowne(m.Stawka(), 0) && (Dopisywanie() || fObiekt != &m)) {
            fObiekt = &m;
            throw ETakiWierszJuzJest();
        }
        return;
    }
    // Own symbols (no catalogue index) may stand in one position many times.
    if (SymbolBezIndeksu(typ, symbol, false)) return;
    auto* ja = Dopisywanie() ? nullptr : dynamic_cast<TPozSrodek*>(fObiekt);
    TPozSrodek* inny = nullptr;
    if (p->Srodki().SzukajTypSymbol(ja, typ, symbol, inny) && inny) {
        fObiekt = inny;
        throw ETakiWierszJuzJest();
    }
}

// Besides checking, this moves the row between the two kinds: %R or %M makes it an
// auxiliary-materials row, any other symbol an ordinary resource. Each move clears quantity, price
// and value, because field 5 changes its meaning between percentage and amount.
bool TKosztEdytor::SprawdzSymbolSrodka(std::string& w) {
    const bool bezCen = Przedmiar();
    auto zerujCeny = [&] {
        W(5).clear();
        if (!bezCen) W(6).clear(), W(7).clear();
    };
    const std::string typ = Wartosc(1);
    if (typ == "M" && SymbolMaterPom(Przytnij(w))) {
        w = Przytnij(w);
        if (fRodzaj == rwSrodek) {
            fRodzaj = rwMaterPom;
            zerujCeny();
        }
        DuplikatSrodka(kTypMaterial, w);
        W(3) = TMaterPom::getNazwa();
        W(4).clear();
        return true;
    }
    if (fRodzaj == rwMaterPom) {
        fRodzaj = rwSrodek;
        zerujCeny();
    }
    const std::uint8_t t = TypZeZnaku(typ.empty() ? 'M' : typ[0]);
    if (!NormalizujSymbol(t, w)) {
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    // Has to run on the normalised symbol and before the name, unit and price are replaced, so
    // that a duplicate leaves them as they were.
    DuplikatSrodka(t, w);
    // The same symbol with a proper name needs no look-up, which keeps a name, unit or price
    // changed by hand.
    if (w == Wartosc(2) && !MaZnacznik(Wartosc(3)) && !Wartosc(3).empty()) return true;
    std::string nazwa, jm;
    const bool znaleziony = t == kTypMaterial ? fKatalog.Material(w, nazwa, jm) : fKatalog.Sprzet(w, nazwa);
    // Stored now rather than by ZamknijPole, because CenaZeZbioru below reads the symbol from
    // field 2. The unit is set before that call for the same reason.
    W(2) = w;
    if (znaleziony) {
        W(3) = NaKodWewn2(nazwa);
        if (t == kTypSprzet) jm = "148";
        // A material swapped for one whose unit fits the present one keeps its unit and quantity.
        // Equipment, or a unit that does not fit, starts again from the catalogue unit and
        // quantity zero.
        if (t == kTypSprzet || !(Wartosc(4).size() > 2 && JednostkaPasuje(jm, Wartosc(4)))) {
            W(4) = jm;
            W(5) = IloscSrodka(0);
        }
        if (!bezCen) {
            W(6) = FixStr(2, CenaZeZbioru());
            W(7).clear();
        }
        BrakWKatalogu = CenaZmieniona = false;
        return true;
    }
    // An unknown resource is still accepted: it gets a substitute name, a default unit and a zero
    // price, and BrakWKatalogu then frees its unit in SprawdzJednostkeSrodka.
    W(3) = NazwaBrakuSrodka(t, w);
    W(4) = t == kTypMaterial ? "020" : "148";
    W(5) = IloscSrodka(0);
    if (!bezCen) {
        W(6) = FixStr(2, 0);
        W(7).clear();
    }
    BrakWKatalogu = true;
    CenaZmieniona = false;
    return true;
}

bool TKosztEdytor::SprawdzJednostkeSrodka(std::string& w) {
    w = Przytnij(w);
    const std::string przed = Wartosc(4);
    // A catalogue resource may change only to a unit that fits the present one. For a resource
    // outside the catalogue, or a present unit that is not a three-character code, any known unit
    // will do.
    const std::string filtr = BrakWKatalogu ? std::string() : przed;
    if (JednostkaNieznana(w) || (filtr.size() == 3 && !JednostkaPasuje(filtr, w))) {
        fWidok.WyslijKlawisz(kKlawiszF4);
        return false;
    }
    // The price is converted inversely: a price of 4 becomes 400 when the new unit is 100 old
    // ones. The quantity is not touched, and if the units cannot be converted the price stays too.
    if (w != przed && przed.size() == 3 && !Przedmiar()) {
        try {
            W(6) = FixStr(2, PrzeliczJednostke(przed, w, true, StrToFloatOrZero(Wartosc(6))));
        } catch (const Exception&) {}
    }
    return true;
}

// Zero aborts without a message. A number used by another line moves the edit to that line; the
// line's own number is left out of the search unless a new line is being added.
bool TKosztEdytor::SprawdzNumerSkladnika(std::string& w) {
    const int n = StrToIntOrZero(Przytnij(w));
    if (n == 0) Abort();
    TPozycja* p = PozycjaTresci();
    if (!p) return true;
    auto* ja = Dopisywanie() ? nullptr : dynamic_cast<TSkladnik*>(fObiekt);
    if (TSkladnik* inny = p->Skladniki().SzukajNumeru(n, ja)) {
        fObiekt = inny;
        throw ETakiWierszJuzJest();
    }
    return true;
}

// ---- look-ups

Extended TKosztEdytor::CenaZeZbioru() {
    if (fRodzaj != rwSrodek && fRodzaj != rwSrPozRMS && fRodzaj != rwMaterPom) return 0;
    try {
        TWermat2& k = *fKosztorys;
        const std::uint8_t t = TypZeZnaku(Wartosc(1).empty() ? 'M' : Wartosc(1)[0]);
        bool zKZ = false;
        // The second set of price lists is asked only when the first gives zero, so a price in the
        // first set wins. The type, symbol and unit come from the row's fields, which must be up
        // to date before the call.
        Extended c = k.CenaZCennika(t, Wartosc(2), zKZ, k.Zbior(zbCennikMT1), k.Zbior(zbCennikMI1),
                                    k.Zbior(zbCennikST1), k.Zbior(zbCennikSI1), k.Zbior(zbMater), Wartosc(4));
        if (Rowne(c, 0))
            c = k.CenaZCennika(t, Wartosc(2), zKZ, k.Zbior(zbCennikMT2), k.Zbior(zbCennikMI2), k.Zbior(zbCennikST2),
                               k.Zbior(zbCennikSI2), k.Zbior(zbMater), Wartosc(4));
        // Kept for ZapiszSrodek, which passes the mark on with the price. If the look-up throws,
        // the earlier mark stays, the error is shown and the price is 0.
        CenaZKZ = zKZ;
        return c;
    } catch (const std::exception& e) {
        fWidok.PokazBlad(e);
        return 0;
    }
}

// Errors in the formula leave as exceptions, because the callers treat them differently:
// SprawdzTresc refuses the field, while PodpowiedzWyniku shows question marks.
Extended TKosztEdytor::WyliczSkladnik(const std::string& wzor) {
    TPozycja* p = PozycjaTresci();
    if (!p) return 0;
    std::string wyliczony;
    return p->Skladniki().ObliczWzor(wzor, wyliczony);
}

std::string TKosztEdytor::PodpowiedzWyniku(const std::string& wzor) {
    // Stays as the result while the formula is empty or cannot be calculated, which is normal
    // halfway through typing and must not disturb the user.
    std::string wynik = "???";
    try {
        if (!Przytnij(wzor).empty()) wynik = ObetnijZera(FixStr(5, WyliczSkladnik(wzor)));
    } catch (const std::exception&) {}
    return PodpowiedzTresci(3) + "  (bieżący wynik: "_cp + wynik + ")";
}

void TKosztEdytor::TekstZmieniony() {
    // The text comes from the control, since field 3 itself still holds the value from before the
    // edit. The test for an active edit keeps the hint from running while the editor is suspended.
    if (fAktywny && fRodzaj == rwSkladnik && fPole == 3) fWidok.Podpowiedz(PodpowiedzWyniku(fWidok.TekstKontrolki()));
}

// ---- writers

void TKosztEdytor::ZapiszSrodek() {
    TPozycja* p = PozycjaTresci();
    if (!p) return;
    auto* materPom = dynamic_cast<TMaterPom*>(fObiekt);
    // Null means add, anything else means replace. It is null for an auxiliary-materials row too,
    // since that object is not on the resource list and cannot be replaced there.
    TPozSrodek* istniejacy = (Dopisywanie() || materPom) ? nullptr : dynamic_cast<TPozSrodek*>(fObiekt);
    if (Wartosc(1) == "M" && SymbolMaterPom(Wartosc(2))) {
        // An ordinary resource turned into auxiliary materials leaves the list first. The path and
        // fObiekt then move to the position's auxiliary object, as the old one is no longer there.
        if (istniejacy) {
            p->Srodki().Usun(istniejacy->getIndeks());
            fSciezka = Sciezka(&p->MaterPom());
        }
        fObiekt = &p->MaterPom();
        p->MaterPom().setTyp(Wartosc(2) == "%R" ? TMaterPom::kOdR : TMaterPom::kOdM);
        p->MaterPom().setStawka(StrToFloatOrZero(Wartosc(5)) * 0.01L);
        return;
    }
    // The reverse change: the auxiliary object cannot be deleted, so it is switched off by its
    // type before a real resource is added.
    if (materPom && !Dopisywanie()) p->MaterPom().setTyp(TMaterPom::kBrak);
    const std::uint8_t typ = TypZeZnaku(Wartosc(1).empty() ? 'R' : Wartosc(1)[0]);
    Extended ilosc = StrToFloatOrZero(Wartosc(5));
    try {
        // The quantity was typed per the position's unit and is stored per the unit of its norm.
        // When the two cannot be converted, the number is taken as typed.
        ilosc = PrzeliczJednostke(p->getSJMjedn(), p->SJMnor(), true, ilosc);
    } catch (const Exception&) {}
    // In a Przedmiar the price field is not filled, so -1 is passed instead of a number read from
    // it.
    const Extended cena = Przedmiar() ? -1 : StrToFloatOrZero(Wartosc(6));
    // The row has no field for this setting, so it is carried over from the replaced resource; a
    // new one starts with it on.
    const bool liczMaterPom = istniejacy ? istniejacy->LiczMaterPom() : true;
    TCennikiSrodkow cenniki = fKatalog.Cenniki(*fKosztorys);
    cenniki.KosztyKJS = nullptr;
    TPozSrodek* nowy = p->Srodki().DodajWymien(istniejacy, typ, Wartosc(2), Wartosc(3), Wartosc(4), ilosc, cena,
                                               liczMaterPom, CenaZKZ, cenniki);
    fObiekt = nowy;
    // The replacement may be another object, so the path is built again from the one returned.
    if (istniejacy) fSciezka = Sciezka(nowy);
    // The rest concerns a price typed by the user. It is recorded as an own price only for a
    // resource with a catalogue index, and only if it differs from the price lists, which have to
    // be assigned before that comparison.
    if (!CenaZmieniona || !nowy || !nowy->Srodek()) return;
    fKatalog.PrzypiszCenniki(*fKosztorys);
    TSrCena* wariant = fKosztorys->JestT() ? static_cast<TSrCena*>(nowy->CenaT()) : nowy->CenaI();
    if (!nowy->Srodek()->BezIndeksu() && wariant && wariant->RoznaOdCennikow()) fKatalog.CenaWlasna(*wariant);
}

void TKosztEdytor::ZapiszSkladnik() {
    TPozycja* p = PozycjaTresci();
    if (!p) return;
    TSkladnik* s = Dopisywanie() ? p->Skladniki().DodajNowy() : dynamic_cast<TSkladnik*>(fObiekt);
    s->setNumer(StrToIntOrZero(Wartosc(1)));
    s->setNazwa(Wartosc(2));
    s->setTekst(Wartosc(3));
    // The new number can change the line's place, so sorting follows the setters. The pointer is
    // still used afterwards to make an added line the current object.
    p->Skladniki().Sortuj();
    if (Dopisywanie()) fObiekt = s;
}

void TKosztEdytor::ZapiszKjs() {
    auto* u = dynamic_cast<TPozSrodek*>(fObiekt);
    if (!u || !u->Srodek()) return;
    // In a Przedmiar PolaKjs left these fields blank, and writing them back would replace the
    // resource's costs with zeros.
    if (!Przedmiar()) {
        TSrKjs& k = u->Srodek()->Kjs();
        k.setMontaz(StrToFloatOrZero(Wartosc(1)));
        k.setZalad(StrToFloatOrZero(Wartosc(2)));
        k.setTransp1(StrToFloatOrZero(Wartosc(3)));
        k.setTransp2(StrToFloatOrZero(Wartosc(4)));
    }
    u->setOdleglosc(StrToIntOrZero(Wartosc(5)));
}

void TKosztEdytor::ZapiszCeneRobot() {
    auto* c = dynamic_cast<TPozCena*>(fObiekt);
    if (!c) return;
    TPozycja& p = c->Pozycja();
    Extended cena = StrToFloatOrZero(Wartosc(1));
    try {
        // The price is entered for the position's unit and kept for the unit of its norm, as with
        // the quantity in ZapiszSrodek. Units that cannot be converted leave the typed price.
        cena = PrzeliczJednostke(p.getSJMjedn(), p.SJMnor(), true, cena);
    } catch (const Exception&) {}
    c->setCena(2, cena);
}

}  // namespace lurax
