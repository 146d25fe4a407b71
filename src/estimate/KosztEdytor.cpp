// The row editor's state, start, moves between fields, keys and queries.
#include "estimate/KosztEdytor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatLimity.h"
#include "core/units/zbiorJednos.h"
#include "core/ext_Liczby.h"

namespace lurax {

TKosztEdytor::TKosztEdytor(IWidokEdytora& widok, IKatalogEdytora& katalog) : fWidok(widok), fKatalog(katalog) {}

TKosztEdytor::~TKosztEdytor() = default;

// "A300" is tested first because such symbols also begin with 'A' and would otherwise be taken for
// composite elements. Any other symbol, the empty one included, gives a blank.
char LiteraZSymbolu(const std::string& symbol) {
    if (symbol.rfind("A300", 0) == 0) return 'W';
    return !symbol.empty() && symbol[0] == 'A' ? 'A' : ' ';
}

// Cuts at the last dot: "1.2.3" gives "1.2", while "1" has no parent and gives an empty string.
std::string SymbolNadrzedny(const std::string& symbol) {
    const auto p = symbol.rfind('.');
    return p == std::string::npos ? std::string() : symbol.substr(0, p);
}

// The counterpart of `SymbolNadrzedny`: "1.2.3" gives "3", and a symbol without a dot is returned
// whole.
std::string SymbolWlasny(const std::string& symbol) {
    const auto p = symbol.rfind('.');
    return p == std::string::npos ? symbol : symbol.substr(p + 1);
}

// The comparison is exact, so these three texts must stay identical to those `NazwaBrakuSrodka`
// returns; if one is changed alone, `MoznaWybrac` no longer offers another symbol for that
// placeholder.
bool JestNazwaBraku(const std::string& tekst) {
    static const std::string braki[] = {NaKodWewn2("Brak w zbiorze, podaj własną nazwę !"_cp),
                                        NaKodWewn2("Własny symbol materiału, podaj nazwę !"_cp),
                                        NaKodWewn2("Własny symbol sprzętu, podaj nazwę !"_cp)};
    for (const auto& b : braki)
        if (tekst == b) return true;
    return false;
}

// Any type other than material gets the equipment text once `SymbolBezIndeksu` accepts the symbol.
std::string NazwaBrakuSrodka(int typ, const std::string& symbol) {
    if (!SymbolBezIndeksu(typ, symbol, true)) return NaKodWewn2("Brak w zbiorze, podaj własną nazwę !"_cp);
    if (typ == kTypMaterial) return NaKodWewn2("Własny symbol materiału, podaj nazwę !"_cp);
    return NaKodWewn2("Własny symbol sprzętu, podaj nazwę !"_cp);
}

// With `fAktywny` false, later keys and late dialog answers find no edit to act on. `fObiekt` is
// left alone here, so `Rozpocznij` clears it itself when a start fails.
void TKosztEdytor::Wyczysc() {
    fAktywny = false;
    fPole = 0;
    fDaneNorB.reset();
    fRuszt.reset();
    fRusztWylicz.reset();
    fZastepca.reset();
    WyliczanieRusztowania = false;
    fWspRMS.reset();
}

std::string TKosztEdytor::Podstawa(const TPozycja& p) {
    std::string slowo;
    PodstawaPozycji(
        p.getLiteraTypu(), p.Symbol(), [this](std::string_view s) { return fKatalog.TypKatalogu(std::string(s)); },
        slowo);
    // Only the symbol is trimmed; the blank that joins it to the word is added even when one of
    // the two is empty.
    std::string symbol = p.Symbol();
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    while (!symbol.empty() && symbol.front() == ' ') symbol.erase(0, 1);
    return slowo + " " + symbol;
}

// Sets the state for the row, loads its field values and opens the first field through
// `NastepnePole(false)`. Field 0 means the first active field; any other number must be active or
// the start is aborted.
void TKosztEdytor::Rozpocznij(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb) {
    try {
        fRuszt.reset();
        fRusztWylicz.reset();
        fZastepca.reset();
        fWspRMS.reset();
        fWszystkieJednostki = PropozycjaRuszt = false;
        fKosztorys = fMgr ? &fMgr->getWermat() : nullptr;
        OtworzSkladniki = false;
        SymbolPrzeliczony.clear();
        if (DomyslnaLitera == 0) DomyslnaLitera = ' ';
        fTryb = tryb;
        fRodzaj = rodzaj;
        fObiekt = obiekt;
        auto* grupa = dynamic_cast<TGrupa*>(obiekt);
        // Holding Shift while adding a group makes it a subgroup, unless the group it starts from
        // is already at level 5. `KlawiszShiftF7` applies the same limit.
        Podgrupa = fWidok.Shift() && Dopisywanie() && rodzaj == rwGrupa && grupa && grupa->getPoziom() < 5;
        auto* poz = dynamic_cast<TPozycja*>(obiekt);
        ZawartoscScalonej = Dopisywanie() && rodzaj == rwSrodek && poz && poz->JestScalona();
        // A sub-item deeper than an estimate may hold is refused before its row is typed.
        if (ZawartoscScalonej) SprawdzPoziomPodpozycji(PoziomPozycji(*poz) + 1);
        // A component added to a composite item is itself an item, so from here on the row is
        // edited with the item's fields; `ZawartoscScalonej` keeps the difference.
        if (ZawartoscScalonej) fRodzaj = rwPozycja;
        fPole = pole;
        if (rodzaj == rwGrupa && !obiekt && Dopisywanie() && !fWidok.OknoSamouczka()) fPole = 2;
        if (fRodzaj == rwPozycja && tryb == 7) fPole = 7;
        fZKontrolka = false;
        WczytajPola();
        NastepnePole(false);
        // The key is sent only now because `NastepnePole` has settled `fPole` and opened the
        // control that is to receive it.
        if (fTryb == 8 && (fRodzaj == rwNagKoszt || fRodzaj == rwGrupa) && fPole == 3) fWidok.WyslijKlawisz(kKlawiszF4);
        if (fTryb == 8 && fRodzaj == rwPozycja && fPole == 3) {
            const char l = LiteraTypu();
            if (l == 'W' || (l == 'C' && LiteraZSymbolu(Wartosc(3)) == 'W')) {
                // The flag goes up before the dialog opens, as the dialog takes the focus from the
                // field. When no dialog opens it is taken back at once; otherwise `PoWykopie`
                // clears it.
                PodOknem = true;
                if (!fWidok.Wykop(fWidok.TekstKontrolki(), false)) PodOknem = false;
            }
        }
        UtrzymajFokus = fTryb != 8;
    } catch (...) {
        // A start that fails halfway, also by `Abort` in `NastepnePole`, must not leave an object
        // or an open field behind; the caller still gets the exception.
        Wyczysc();
        fObiekt = nullptr;
        throw;
    }
}

// Describes the control for a field from the row kind, the type letter and the own-symbol and
// unit-name switches. It changes nothing, so those switches must be set before `UstawPole` asks
// for the description.
TKontrolkaPola TKosztEdytor::KontrolkaPola(int n) const {
    using K = TKontrolkaPola;
    K k;
    auto edit = [&](const char* maska, bool tahoma = false) {
        k.Rodzaj = K::kEdit;
        k.Maska = maska;
        k.Tahoma = tahoma;
    };
    auto tekst = [&](int wl, int max) {
        k.Rodzaj = K::kTekst;
        k.WielkieLitery = wl;
        k.MaxLength = max;
    };
    auto liczba = [&](bool znak, int c, int d) {
        k.Rodzaj = K::kLiczba;
        k.ZeZnakiem = znak;
        k.Cyfry = c;
        k.Dziesietne = d;
    };
    // Quantities get 7 digits when the estimate's unit type is not 0, and 5 otherwise or when
    // there is no estimate.
    const int cyfryIlosci = fKosztorys && fKosztorys->getTypJednostek() != 0 ? 7 : 5;
    switch (fRodzaj) {
        case rwNagKoszt:
        case rwGrupa:
            // The estimate header shares fields 3 and 4 with groups, but has no controls for
            // fields 1 and 2.
            if (fRodzaj == rwGrupa && n == 1) tekst(0, 16);
            else if (fRodzaj == rwGrupa && n == 2) tekst(1, -1);
            else if (n == 3) edit("999;0;_");
            else if (n == 4) liczba(true, 7, 3);
            break;
        case rwPozycja:
            switch (n) {
                case 1: liczba(false, 4, 0); break;
                case 2: edit("c;0;_"); break;
                case 3: {
                    const char l = LiteraTypu();
                    if (WlasnySymbol) tekst(1, 0);
                    else if (l == ' ' || l == 'C' || l == 'A' || l == 'W') {
                        k.Rodzaj = K::kNorma;
                        k.TylkoWykopy = l == 'W';
                    } else if (l == 'M') edit("9999999#;0;_");
                    else edit("99999#;0;_");
                    break;
                }
                case 4: tekst(0, 35); break;
                case 5: tekst(1, -1); break;
                // An empty `NazwaJM` means the unit is typed as a three-digit code; otherwise its
                // name is typed, up to 8 characters.
                case 6: NazwaJM.empty() ? edit("999;0;_") : tekst(0, 8); break;
                case 7: liczba(true, cyfryIlosci, Dokl(1)); break;
                case 8: liczba(false, 7, Dokl(2)); break;
                case 9: liczba(true, cyfryIlosci, Dokl(1)); break;
            }
            break;
        default: return KontrolkaTresci(n);
    }
    return k;
}

// Opens field `n` on its stored value, with the missing-entry marker removed. The edit counts as
// active only once the control is shown, so during a start `TekstPola` does not read a control
// that is not there yet.
void TKosztEdytor::UstawPole(int n, bool zachowaj) {
    fPole = n;
    fWidok.Odswiez();
    const TKontrolkaPola k = KontrolkaPola(n);
    std::string w = UsunZnacznikBraku(Wartosc(n));
    if (k.Rodzaj == TKontrolkaPola::kEdit) {
        while (!w.empty() && w.back() == ' ') w.pop_back();
    }
    // The unit's name replaces the code in the control only; the stored field value is not touched
    // here.
    if (fRodzaj == rwPozycja && n == 6 && !NazwaJM.empty()) w = NazwaJM;
    fWidok.PokazKontrolke(n, k, w, zachowaj);
    fZKontrolka = true;
    fWidok.Podpowiedz(PodpowiedzPola(n));
    NotatkaPola();
    fAktywny = true;
    fWidok.Odswiez();
    if (fWidok.Aktywne()) fWidok.OdswiezStan();
}

void TKosztEdytor::NastepnePole(bool zKontrolki) {
    // A key that reaches the control after the edit ended (posted by a dialog that outlived
    // it) must not start the edit again over objects an undo or a close may have freed.
    if (zKontrolki && !fAktywny) return;
    try {
        // The open field is closed before the active fields are asked for, so the choice of the
        // next one sees the value just entered.
        if (zKontrolki && fPole > 0) ZamknijPole(true);
        std::set<int> aktywne = AktywnePola();
        if (fRodzaj == rwPozycja && SzybkieDopisywanie) {
            // Quick adding skips these fields. A labour row left over as the type is turned into a
            // norm with no symbol.
            for (int p : {4, 5, 6, 8}) aktywne.erase(p);
            if (Wartosc(2) == "R") {
                W(2) = " ";
                W(3).clear();
            }
        }
        int n = 0;
        // With fields 1, 3 and 7 active, leaving 3 opens 7, and leaving 7 finds nothing, so 10
        // ends the edit. At a start with field 0 the same search gives 1.
        if (zKontrolki || fPole == 0) {
            auto it = aktywne.upper_bound(fPole);
            n = it == aktywne.end() ? 10 : *it;
        } else {
            // A start on a field that this row does not offer is given up rather than moved to
            // another field.
            if (!aktywne.count(fPole)) Abort();
            n = fPole;
        }
        if (n > 9) Zakoncz(true);
        else UstawPole(n, false);
    } catch (const ETakiWierszJuzJest&) {
        Zakoncz(false);
    }
}

void TKosztEdytor::PoprzedniePole() {
    if (fTryb == 8 || !fAktywny) return;
    SzybkieDopisywanie = false;
    const std::set<int> aktywne = AktywnePola();
    // `lower_bound` finds the current field or the next active one, so its predecessor is the
    // nearest active field before it: with 1, 3 and 7 active, 7 goes back to 3. On the first
    // field, or with none active, nothing happens.
    auto it = aktywne.lower_bound(fPole);
    if (it == aktywne.begin()) return;
    const int n = *std::prev(it);
    try {
        ZamknijPole(true);
        UstawPole(n, false);
    } catch (const ETakiWierszJuzJest&) {
        Zakoncz(false);
    }
}

// Works in two steps when adding or in mode 7: past the first field it returns to that field, and
// only a further cancel there ends the edit. In other modes the first cancel ends it.
void TKosztEdytor::Anuluj() {
    if (!fAktywny) return;
    SzybkieDopisywanie = false;
    const std::set<int> aktywne = AktywnePola();
    const int pierwsze = aktywne.empty() ? 0 : *aktywne.begin();
    if ((Dopisywanie() || fTryb == 7) && fPole > pierwsze) {
        ZamknijPole(false);
        if (PropozycjaRuszt && Dopisywanie()) OdrzucPropozycjeRusztowania();
        UstawPole(pierwsze, false);
    } else {
        Zakoncz(false);
    }
}

// Drops the edit without the step back of `Anuluj` and without going through `Zakoncz`; it also
// works when no edit is active.
void TKosztEdytor::Przerwij() {
    if (fPole > 0) ZamknijPole(false);
    Wyczysc();
}

// An empty type counts as a blank, the letter of a norm, while 0 is kept for rows that are not
// items.
char TKosztEdytor::LiteraTypu() const {
    if (fRodzaj != rwPozycja) return 0;
    return Wartosc(2).empty() ? ' ' : Wartosc(2)[0];
}

// Both results are emptied first, so the caller sees empty strings when the open field has no
// description. `PodOknem` is raised only when there is one to take.
void TKosztEdytor::PobierzOpis(std::string& symbol, std::string& opis) {
    symbol.clear();
    opis.clear();
    if (!PoleOpisu()) return;
    symbol = Wartosc(3);
    opis = Opis;
    PodOknem = true;
}

void TKosztEdytor::Skladniki() {
    if (fRodzaj != rwPozycja || fPole != 7) return;
    // Set before `Zakoncz` so that the request is already in place while the edit ends; the next
    // `Rozpocznij` clears it.
    OtworzSkladniki = true;
    Zakoncz(true);
}

bool TKosztEdytor::WScalonej() const {
    if (fRodzaj != rwPozycja) return false;
    if (ZawartoscScalonej) return true;
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    return p && p->Nadrzedna();
}

// While a component is being added, `fObiekt` is the composite itself; for an existing component
// it is the component, and the composite is its parent. The result is null outside a composite.
TPozycja* TKosztEdytor::PozycjaScalona() const {
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    if (!p) return nullptr;
    return ZawartoscScalonej ? p : p->Nadrzedna();
}

bool TKosztEdytor::CzyWierszEdytowany(const TWermatObj* obiekt) const {
    return fAktywny && fRodzaj == rwPozycja && obiekt == fObiekt && PodmienTresc && !Dopisywanie();
}

// For the open field the control holds newer text than the stored value, which is updated only
// when the field closes.
std::string TKosztEdytor::TekstPola(int n) const {
    if (fAktywny && n == fPole) return fWidok.TekstKontrolki();
    return Wartosc(n);
}

// 0 means no picker. The blank returned for a norm is not 0, so it passes the truth test in
// `MoznaWybrac`.
char TKosztEdytor::LiteraWyboru() const {
    if (fRodzaj == rwPozycja && (fPole == 3 || fPole == 5)) return LiteraTypu();
    if ((fRodzaj == rwSrodek || fRodzaj == rwMaterPom) && (fPole == 2 || fPole == 3)) {
        const std::string& t = Wartosc(1);
        return t == "M" || t == "S" ? t[0] : 0;
    }
    return 0;
}

bool TKosztEdytor::MoznaWybrac() const {
    if (!fAktywny) return false;
    const bool wybierak = LiteraWyboru() && fWidok.JestWybierak(LiteraWyboru(), fWidok.Shift());
    switch (fRodzaj) {
        case rwNagKoszt: return fPole == 3 && fWidok.JestOknoJednostek();
        case rwGrupa: return (fPole == 2 && fWidok.JestSlownikCPV()) || fPole == 3;
        case rwPozycja:
            if (fPole == 2) return true;
            if (fPole == 3) return wybierak;
            // Another symbol is offered only while the name is still a placeholder; once the user
            // has typed a name, the picker no longer opens from here.
            if (fPole == 5) return wybierak && BrakWKatalogu && JestNazwaBraku(Wartosc(5));
            return fPole == 6 && NazwaJM.empty();
        case rwSrodek:
        case rwMaterPom:
            switch (fPole) {
                case 1: return true;
                case 2: return wybierak;
                case 3: return fRodzaj == rwSrodek && wybierak && BrakWKatalogu && JestNazwaBraku(Wartosc(3));
                case 4: return fRodzaj == rwSrodek;
                default: return false;
            }
        default: return false;
    }
}

// The default branches rely on `MoznaWybrac` having refused the other fields: for components the
// default is field 4, for items it is field 6.
std::string TKosztEdytor::OpisWyboru() const {
    if (!MoznaWybrac()) return {};
    if (fRodzaj == rwGrupa && fPole == 2) return "kodu i nazwy CPV";
    if (fRodzaj == rwSrodek || fRodzaj == rwMaterPom) {
        switch (fPole) {
            case 1: return "typu środka"_cp;
            case 2: return "symbolu środka"_cp;
            case 3: return "innego symbolu";
            default: return "jednostki miary";
        }
    }
    if (fRodzaj != rwPozycja) return "jednostki odniesienia";
    switch (fPole) {
        case 2: return "typu pozycji";
        case 3: return "symbolu";
        case 5: return "innego symbolu";
        default: return "jednostki miary";
    }
}

std::vector<std::string> TKosztEdytor::ListaTypow() const {
    std::vector<std::string> l;
    if (fTryb == 4 || fTryb == 8) {
        // In these modes the symbol limits the types: "A300..." allows C and W, another symbol
        // starting with 'A' allows C and A, and the rest allow N and C.
        const char s = LiteraZSymbolu(Wartosc(3));
        if (s == ' ') l.push_back("N - norma");
        l.push_back(NaKodWewn2("C - cena robót"_cp));
        if (s == 'A') l.push_back("A - element scalony");
        if (s == 'W') l.push_back("W - wykop");
        return l;
    }
    for (const std::string& t : {"N - norma"_cp, "C - cena robót"_cp, "A - element scalony"_cp, "W - wykop"_cp,
                                 "R - robocizna"_cp, "M - materiał"_cp, "S - sprzęt"_cp, "J - koszty jedn. sprzętu"_cp})
        l.push_back(NaKodWewn2(t));
    return l;
}

int TKosztEdytor::PytanieZPola(const std::string& tytul, const std::string& tekst, int przyciski) {
    // The box takes the keyboard from the open field; the edit goes on after the answer, so
    // the field's loss of focus must not end it meanwhile.
    PodOknem = true;
    try {
        const int r = PokazOkienko(tytul, tekst, mbQuestion, przyciski);
        PodOknem = false;
        return r;
    } catch (...) {
        PodOknem = false;
        throw;
    }
}

// Returns true when the key is used up. "Nie" gives false, so Enter goes on with the symbol as
// typed.
bool TKosztEdytor::KlawiszEnter() {
    if (fRodzaj != rwPozycja || fPole != 3 || !WlasnySymbol || !Dopisywanie()) return false;
    const char l = LiteraTypu();
    if (l != ' ' && l != 'C') return false;
    const std::string s = fKatalog.SymbolZAth(fWidok.TekstKontrolki());
    if (s.empty()) return false;
    const int r = PytanieZPola("Zmiana symbolu normy na format Luraxa"_cp,
                               "Czy zamienić wprowadzony symbol\rna format Luraxa: "_cp + "\"" + s + "\" ?",
                               mbTak | mbNie | mbAnuluj);
    if (r == mrTak) {
        ZamknijPole(false);
        // Cleared before `UstawPole`, which then shows the norm control. It also makes the Enter
        // sent below fail this method's first test, so the question is not asked twice.
        WlasnySymbol = false;
        W(3) = s;
        UstawPole(3, false);
        fWidok.WyslijKlawisz(kKlawiszEnter);
        return true;
    }
    return r != mrNie;  // Anuluj drops the key
}

bool TKosztEdytor::KlawiszF2() {
    if (fRodzaj != rwPozycja) return false;
    if (fPole == 3) {
        const char l = LiteraTypu();
        // A new row can switch to an own symbol only for the types blank, A, C and W; an existing
        // row is not limited here.
        if (Dopisywanie() && l != ' ' && l != 'A' && l != 'C' && l != 'W') return false;
        WlasnySymbol = !WlasnySymbol;
        ZamknijPole(false);
        W(3).clear();
        auto* p = dynamic_cast<TPozycja*>(fObiekt);
        if (!Dopisywanie() && p) {
            // An existing row gets a starting text: its own symbol, or else its basis, in one
            // direction; its catalogue symbol, or else one converted from the own symbol, in the
            // other. A converted symbol is also kept in `SymbolPrzeliczony`. Types A and W are not
            // converted.
            if (WlasnySymbol) W(3) = p->Symbol2().empty() ? Podstawa(*p) : p->Symbol2();
            else if (!p->Symbol().empty()) W(3) = p->Symbol();
            else if (l != 'A' && l != 'W') W(3) = SymbolPrzeliczony = fKatalog.SymbolZAth(p->Symbol2());
        }
        UstawPole(3, false);
        return true;
    }
    if (fPole == 6) {
        if (Dopisywanie() && Wartosc(6).empty()) W(6) = "099";
        ZamknijPole(false);
        // The key switches between code and name. If no name is found for the code, `NazwaJM`
        // stays empty and the field remains a code field.
        if (NazwaJM.empty()) NazwaJM = NazwaJednostki(Wartosc(6));
        else NazwaJM.clear();
        UstawPole(6, false);
        return true;
    }
    return false;
}

bool TKosztEdytor::KlawiszF3() {
    if (fRodzaj != rwPozycja || (fPole != 3 && fPole != 5) || fWidok.KolumnaNumeruSST() || NumerSSTPokazany)
        return false;
    NumerSSTPokazany = true;
    // From the symbol, Enter leads forward by the usual way. From field 5 the number field lies
    // behind, where `NastepnePole` would not go, so it is opened directly.
    if (fPole == 3) {
        fWidok.WyslijKlawisz(kKlawiszEnter);
    } else {
        ZamknijPole(true);
        UstawPole(4, false);
    }
    return true;
}

// Turns the group being added into a subgroup while its symbol is still being typed, with a fresh
// symbol and no name. There is no way back here: a second press is refused.
bool TKosztEdytor::KlawiszShiftF7() {
    auto* g = dynamic_cast<TGrupa*>(fObiekt);
    if (fRodzaj != rwGrupa || fPole != 1 || !Dopisywanie() || !g || g->getPoziom() >= 5 || Podgrupa) return false;
    Podgrupa = true;
    W(1) = g->NowySymbol(true, true);
    W(2).clear();
    ZamknijPole(false);
    UstawPole(1, false);
    return true;
}

void TKosztEdytor::DomyslnaJednostkaOdniesienia() {
    auto* g = dynamic_cast<TGrupa*>(fObiekt);
    // A new row takes the unit of the group it is added from, an existing group that of its
    // parent; without either, the estimate's unit is used.
    TGrupa* zrodlo = Dopisywanie() ? g : (g ? g->Nadrzedna() : nullptr);
    const TJednOdnies& j = zrodlo ? zrodlo->JednOdnies() : fKosztorys->JednOdnies();
    ZamknijPole(false);
    if (!j.SJM().empty()) {
        W(3) = j.SJM();
        W(4) = FixStr(3, j.Ilosc());
    } else {
        W(3).clear();
        W(4).clear();
        // With no default to offer, the edit moves to the unit field so that the user can enter
        // one.
        fPole = 3;
    }
    W(5).clear();
    UstawPole(fPole, false);
}

void TKosztEdytor::WspolczynnikiRMS() {
    if (!fAktywny || !PoleRMS()) return;
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    // The factors are made at the first request and kept for the rest of the edit, so reopening
    // the dialog shows the earlier changes. An existing row gives a copy, which leaves the row
    // itself unchanged by the dialog.
    if (!fWspRMS)
        fWspRMS = Dopisywanie() || !p ? std::make_unique<TWspRMS>(nullptr) : TWspRMS::CreateKopia(nullptr, p->WspRMS());
    PodOknem = true;
    if (!fWidok.Wspolczynniki(*fWspRMS)) PodOknem = false;
}

// The flag is cleared even when the edit has ended; a null answer keeps the factors as they were.
void TKosztEdytor::PoWspolczynnikach(std::unique_ptr<TWspRMS> wsp) {
    PodOknem = false;
    if (fAktywny && wsp) fWspRMS = std::move(wsp);
}

void TKosztEdytor::PoWykopie(const std::string& symbol, const TDaneNorB* dane) {
    PodOknem = false;
    // The dialog stays open when the edit ends under it: its answer is then for nobody.
    if (!fAktywny) return;
    if (dane) {
        if (!fDaneNorB) fDaneNorB = std::make_unique<TDaneNorB>();
        // Compared before the assignment, since afterwards the two would be equal and no change
        // would be noticed. Without earlier data the comparison is with a newly made record.
        if (!fDaneNorB->Rowne(*dane)) PodmienTresc = true;
        fDaneNorB->Assign(*dane);
    }
    // The symbol must be in the control and the dialog marked as done before Enter is sent,
    // because handling that key reads the control.
    fWidok.UstawTekstKontrolki(symbol);
    WykopZrobiony = true;
    fWidok.WyslijKlawisz(kKlawiszEnter);
}

}  // namespace lurax
