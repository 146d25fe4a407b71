// Row lists and rows of an investment cost table: numbering, sorting, sums, change notices
// and the row editor's hooks.
#include "core/Exceptions.h"
#include "core/ext_Zaokr.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabela.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace lurax {
namespace {

bool Wyliczona(const std::string& s) { return !s.empty() && s[0] == '?'; }

// An empty text passes too, so a row without a number does not push the whole list into text
// order.
bool TylkoCyfry(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digit strings of any length compared as numbers.
bool MniejszaLiczba(const std::string& a, const std::string& b) {
    // Leading zeros are skipped, then the longer rest is the larger number and equal lengths
    // compare as text: "007" against "12" leaves "7" and "12", so one digit sorts before two. For
    // an empty or all-zero text the search gives npos, which min turns into the size, leaving a
    // rest of length 0.
    const std::size_t pa = std::min(a.find_first_not_of('0'), a.size());
    const std::size_t pb = std::min(b.find_first_not_of('0'), b.size());
    const std::size_t la = a.size() - pa, lb = b.size() - pb;
    if (la != lb) return la < lb;
    return a.compare(pa, la, b, pb, lb) < 0;
}

int KolumnaLp(const TWkiTabela& t) { return t.Kolumny.Szukaj<TWkiKolLP>(); }

// The first successor of `lp` that no row of the list holds: the next number after a row in
// the middle of a run is its neighbour's, which the row editor would refuse.
std::string WolnyNastepny(const TWkiWiersze& lista, int kolumna, const std::string& lp) {
    // The taken numbers are gathered once, so each further candidate costs one lookup instead of a
    // pass over the list.
    std::unordered_set<std::string> zajete;
    for (int i = 0; i < lista.Count(); ++i) zajete.insert(lista.Wiersz(i).Tekst(kolumna));
    std::string t = TWkiKolLP::Nastepny(lp);
    while (zajete.count(t) != 0) t = TWkiKolLP::Nastepny(t);
    return t;
}

}  // namespace

// ---------------------------------------------------------------- TWkiWiersze

TWkiWiersze::TWkiWiersze(TWkiTabela& tabela, TWkiWiersz* rodzic) : fTabela(tabela), fRodzic(rodzic) {}
TWkiWiersze::~TWkiWiersze() = default;

TWkiWiersz& TWkiWiersze::Wiersz(int i) const {
    if (i < 0 || i >= Count()) RaiseListIndexError(i);
    return *fWiersze[static_cast<std::size_t>(i)];
}

int TWkiWiersze::Indeks(const TWkiWiersz& w) const {
    for (std::size_t i = 0; i < fWiersze.size(); ++i)
        if (fWiersze[i].get() == &w) return static_cast<int>(i);
    return -1;
}

// The row goes to the end, but stays in front of a closing row numbered "xx". Cells are written
// straight into fKomorki, so no column rule or notice runs for each cell; the single Zmiana at the
// end covers them all.
TWkiWiersz& TWkiWiersze::Dodaj() {
    auto nowy = std::make_unique<TWkiWiersz>(fTabela, *this);
    TWkiWiersz& w = *nowy;
    const int lp = KolumnaLp(fTabela);
    std::size_t poz = fWiersze.size();
    if (lp >= 0 && poz > 0 && fWiersze.back()->Tekst(lp) == "xx") --poz;
    fWiersze.insert(fWiersze.begin() + static_cast<std::ptrdiff_t>(poz), std::move(nowy));
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i)
        w.fKomorki[static_cast<std::size_t>(i)] = w.Komorka(i).WartoscDomyslna();
    // The number follows from the row just above; the first row of a list keeps the column's
    // default.
    if (lp >= 0 && poz > 0) w.fKomorki[static_cast<std::size_t>(lp)] = fWiersze[poz - 1]->Komorka(lp).WartoscKopii();
    Zmiana(false, true);
    return w;
}

// The new row takes a number and pushes the following ones up only as far as they collide. With
// successors counting up by one, inserting at 1 into 1, 2, 3, 5 gives the new row 2, turns the old
// 2 and 3 into 3 and 4, and stops at 5.
TWkiWiersz& TWkiWiersze::Wstaw(int i) {
    i = std::clamp(i, 0, Count());
    auto nowy = std::make_unique<TWkiWiersz>(fTabela, *this);
    TWkiWiersz& w = *nowy;
    fWiersze.insert(fWiersze.begin() + i, std::move(nowy));
    for (int j = 0; j < fTabela.Kolumny.Count(); ++j)
        w.fKomorki[static_cast<std::size_t>(j)] = w.Komorka(j).WartoscDomyslna();
    // Locked, the list's own Zmiana does nothing while numbers are changing, so rows are not
    // re-sorted under the loop's index.
    Zablokuj();
    const int lp = KolumnaLp(fTabela);
    // At position 0 there is no row above to count from, so the new row takes over the old first
    // row's number and renumbering starts at row 1. Elsewhere it starts at the new row itself,
    // whose own default number makes the first comparison true. In a list that was empty the
    // default number stays.
    const int p0 = std::max(i, 1);
    if (lp >= 0 && p0 < Count()) {
        std::string t = Wiersz(p0).Tekst(lp);
        if (i == 0) w.UstawTekst(lp, t);
        for (int p = p0; p < Count() && Wiersz(p).Tekst(lp) == t; ++p) {
            t = TWkiKolLP::Nastepny(Wiersz(p - 1).Tekst(lp));
            Wiersz(p).UstawTekst(lp, t);
        }
    }
    Odblokuj(true, true);
    return w;
}

// Only the cells are copied, not the sub-rows. A model from another list has no index here, so its
// copy goes to the end.
TWkiWiersz& TWkiWiersze::DodajKopie(TWkiWiersz& wzor) {
    const int gdzie = Indeks(wzor);
    auto nowy = std::make_unique<TWkiWiersz>(fTabela, *this);
    TWkiWiersz& w = *nowy;
    for (int j = 0; j < fTabela.Kolumny.Count(); ++j)
        w.fKomorki[static_cast<std::size_t>(j)] = wzor.Komorka(j).WartoscKopii();
    // Worked out before the copy joins the list. In 1, 2, 3 with successors counting up by one, a
    // copy of 1 gets 4, yet it stands right after its model because the closing Zmiana does not
    // sort.
    if (const int lp = KolumnaLp(fTabela); lp >= 0)
        w.fKomorki[static_cast<std::size_t>(lp)] = WolnyNastepny(*this, lp, wzor.Tekst(lp));
    const std::size_t poz = gdzie < 0 ? fWiersze.size() : static_cast<std::size_t>(gdzie) + 1;
    fWiersze.insert(fWiersze.begin() + static_cast<std::ptrdiff_t>(poz), std::move(nowy));
    // The model's worked-out value is not copied; a copied quantity with its typed price gives
    // the copy's value to work out, or the copy would count nothing until retyped.
    const int ilosc = fTabela.Kolumny.Szukaj<TWkiKolIlosc>(), cena = fTabela.Kolumny.Szukaj<TWkiKolCena>();
    // Komorka must bind the column again here, as the copying loop left it bound to the model row.
    if (ilosc >= 0 && cena >= 0 && !w.Tekst(ilosc).empty() && !w.Tekst(cena).empty()) w.Komorka(ilosc).PoZmianie();
    Zmiana(false, true);
    return w;
}

// An edit never leaves a typed price and a quantity without the value worked out from them;
// only a copy made before copies were priced did, and it counted nothing in the sums.
void TWkiWiersze::WyliczPominieteWartosci() {
    const int ilosc = fTabela.Kolumny.Szukaj<TWkiKolIlosc>(), cena = fTabela.Kolumny.Szukaj<TWkiKolCena>(),
              wart = fTabela.Kolumny.Szukaj<TWkiKolWart>();
    if (ilosc < 0 || cena < 0 || wart < 0) return;
    for (const auto& w : fWiersze) {
        if (w->MaPodwiersze()) {
            // A row with sub-rows is passed over itself; only the rows at the ends of the tree are
            // given a value to work out.
            w->Podwiersze().WyliczPominieteWartosci();
            continue;
        }
        const std::string& c = w->Tekst(cena);
        if (!w->Tekst(ilosc).empty() && !c.empty() && !Wyliczona(c) && w->Tekst(wart).empty()) w->UstawTekst(wart, "?");
    }
}

// Texts beyond the last column are ignored, and columns without a text keep what Dodaj gave them.
// The texts go through UstawTekst from left to right, so the columns' change rules run for each
// one that differs.
TWkiWiersz& TWkiWiersze::DodajWartosci(const std::vector<std::string>& teksty) {
    TWkiWiersz& w = Dodaj();
    const int n = std::min(static_cast<int>(teksty.size()), fTabela.Kolumny.Count());
    for (int j = 0; j < n; ++j) w.UstawTekst(j, teksty[static_cast<std::size_t>(j)]);
    return w;
}

void TWkiWiersze::Usun(TWkiWiersz& w) {
    const int i = Indeks(w);
    if (i < 0) return;
    // The row leaves the list before it is destroyed, so nothing that runs during its destruction
    // can find it there. The caller's reference is dead afterwards. A row of another list is left
    // alone.
    std::unique_ptr<TWkiWiersz> usuwany = std::move(fWiersze[static_cast<std::size_t>(i)]);
    fWiersze.erase(fWiersze.begin() + i);
    usuwany.reset();
    Zmiana(false, true);
}

void TWkiWiersze::Wyczysc() {
    fWiersze.clear();
    Zmiana(false, true);
}

// Texts are compared exactly, so "01" does not find "1".
int TWkiWiersze::ZnajdzLp(const std::string& tekst) const {
    const int lp = KolumnaLp(fTabela);
    if (lp < 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (Wiersz(i).Tekst(lp) == tekst) return i;
    return -1;
}

std::int64_t TWkiWiersze::Suma(int i) const {
    std::int64_t suma = 0;
    for (const auto& w : fWiersze) {
        if (w->Edytor()) continue;
        TWkiKolumna& k = w->Komorka(i);
        auto* liczba = dynamic_cast<TWkiKolLiczba*>(&k);
        // Each cell is rounded to 1/10000 before it is added, so the sum is exact in whole units:
        // 1,23456 counts as 12346.
        const Extended x = (liczba ? liczba->Liczba() : LiczbaWki(k.getWartosc())) * 10000.0L;
        // The limit lies just under the int64 range, so llround always fits; written as a negated
        // "less than", the test also catches NaN.
        if (!(std::fabs(x) < 9.2e18L)) throw EOverflow(kSOverflow);
        if (__builtin_add_overflow(suma, static_cast<std::int64_t>(std::llround(x)), &suma))
            throw EOverflow(kSOverflow);
    }
    return suma;
}

void TWkiWiersze::Przelicz() {
    for (const auto& w : fWiersze) w->Przelicz();
}

// The lock is a flag and not a count: one call ends it, however many times Zablokuj ran before.
void TWkiWiersze::Odblokuj(bool sortuj, bool przelicz) {
    fZablokowana = false;
    Zmiana(sortuj, przelicz);
}

void TWkiWiersze::Sortuj() {
    const int lp = KolumnaLp(fTabela);
    if (lp < 0) return;
    // One number with any other character, such as "1a", puts the whole list in text order, where
    // "10" comes before "2". Equal numbers keep their order. Sorting moves only the owning
    // pointers, so references to rows stay valid while indexes do not.
    const bool liczby =
        std::all_of(fWiersze.begin(), fWiersze.end(), [lp](const auto& w) { return TylkoCyfry(w->Tekst(lp)); });
    std::stable_sort(fWiersze.begin(), fWiersze.end(), [lp, liczby](const auto& a, const auto& b) {
        return liczby ? MniejszaLiczba(a->Tekst(lp), b->Tekst(lp)) : a->Tekst(lp) < b->Tekst(lp);
    });
}

void TWkiWiersze::Zmiana(bool sortuj, bool przelicz) {
    if (fZablokowana) return;
    if (sortuj) {
        Sortuj();
        const int lp = KolumnaLp(fTabela);
        if (lp >= 0) {
            TWkiKolumna& k = fTabela.Kolumny.Kolumna(lp);
            k.Szerokosc = k.SzerokoscDomyslna();
        }
    }
    fTabela.Zmieniono(*this);
    // A top-level list has no parent row whose sums could change.
    if (!przelicz || !fRodzic) return;
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i) {
        auto* k = dynamic_cast<TWkiKolLiczba*>(&fTabela.Kolumny.Kolumna(i));
        if (!k || !k->SumaPodwierszy) continue;
        fRodzic->Komorka(i);
        // Only a computed sum is reset: "?12,5" in the parent goes back to "?", while a number
        // typed there does not begin with "?" and stays.
        if (Wyliczona(k->Tekst())) k->UstawTekst("?");
    }
}

void TWkiWiersze::WstawKomorke(int i) {
    for (const auto& w : fWiersze) w->WstawKomorke(i);
}

// ---------------------------------------------------------------- TWkiWiersz

TWkiWiersz::TWkiWiersz(TWkiTabela& tabela, TWkiWiersze& lista)
    : fTabela(tabela),
      fLista(&lista),
      fPodwiersze(std::make_unique<TWkiWiersze>(tabela, this)),
      fKomorki(static_cast<std::size_t>(tabela.Kolumny.Count())) {}

TWkiWiersz::~TWkiWiersz() {
    // Sub-rows go first, quietly: this row is already out of its list.
    fPodwiersze->Zablokuj();
}

// While the row is under edit the column is bound to the edit buffer, otherwise to the stored
// cell; Tekst, in contrast, reads the stored cell in both cases.
TWkiKolumna& TWkiWiersz::Komorka(int i) {
    TWkiKolumna& k = fTabela.Kolumny.Kolumna(i);
    k.Wiaz(this,
           fEdytor ? fTabela.BuforEdycji.at(static_cast<std::size_t>(i)) : fKomorki.at(static_cast<std::size_t>(i)));
    return k;
}

const std::string& TWkiWiersz::Tekst(int i) const {
    if (i < 0 || i >= static_cast<int>(fKomorki.size())) RaiseListIndexError(i);
    return fKomorki[static_cast<std::size_t>(i)];
}

const std::string& TWkiWiersz::TekstEdycji(int i) const {
    if (i < 0 || i >= static_cast<int>(fTabela.BuforEdycji.size())) RaiseListIndexError(i);
    return fTabela.BuforEdycji[static_cast<std::size_t>(i)];
}

void TWkiWiersz::UstawTekst(int i, const std::string& s) {
    if (i < 0 || i >= static_cast<int>(fKomorki.size())) RaiseListIndexError(i);
    std::string& komorka = fKomorki[static_cast<std::size_t>(i)];
    if (komorka == s) return;
    TWkiKolumna& k = fTabela.Kolumny.Kolumna(i);
    const bool liczba = dynamic_cast<TWkiKolLiczba*>(&k) != nullptr;
    // Steps in the working-out of a number are not announced: "?" to empty, empty to "?", and "?"
    // to "?12,5". PoZmianie still runs for them.
    const bool cicha = liczba && ((komorka == "?" && s.empty()) || (komorka.empty() && s == "?") ||
                                  (Wyliczona(komorka) && Wyliczona(s)));
    komorka = s;
    // Bound to the new text directly, since Komorka would hand over the edit buffer if this row
    // were under edit.
    k.Wiaz(this, s);
    k.PoZmianie();
    if (!cicha && Widoczny()) fTabela.Zmieniono(*this);
}

// Changes only the buffer; the stored cell waits for ZakonczEdycje.
void TWkiWiersz::UstawTekstEdycji(int i, const std::string& s) {
    std::string& komorka = fTabela.BuforEdycji.at(static_cast<std::size_t>(i));
    if (komorka == s) return;
    komorka = s;
    TWkiKolumna& k = fTabela.Kolumny.Kolumna(i);
    k.Wiaz(this, s);
    k.PoZmianie();
    OdswiezPole(i);
}

void TWkiWiersz::setRozwiniety(bool b) {
    if (fRozwiniety == b) return;
    fRozwiniety = b;
    // Only a notice: opening or closing a row changes neither the order nor the sums.
    fPodwiersze->Zmiana(false, false);
}

int TWkiWiersz::Poziom() const {
    int n = 0;
    for (const TWkiWiersz* p = Nadrzedny(); p; p = p->Nadrzedny()) ++n;
    return n;
}

// Only the ancestors count; the row's own expanded state does not matter.
bool TWkiWiersz::Widoczny() const {
    for (const TWkiWiersz* p = Nadrzedny(); p; p = p->Nadrzedny())
        if (!p->fRozwiniety) return false;
    return true;
}

// An expanded row with three sub-rows, one of them expanded with two of its own, gives 5.
int TWkiWiersz::PotomkowieWidoczni() const {
    if (!fRozwiniety) return 0;
    int n = 0;
    for (int i = 0; i < fPodwiersze->Count(); ++i) n += 1 + fPodwiersze->Wiersz(i).PotomkowieWidoczni();
    return n;
}

// Expands every ancestor on the way up, so the row really has a position. With the parent at 4 and
// two collapsed siblings ahead, the result is 4 + 1 + 2 = 7.
int TWkiWiersz::PozycjaWidoku() {
    int poz = 0;
    if (TWkiWiersz* p = Nadrzedny()) {
        p->setRozwiniety(true);
        poz = p->PozycjaWidoku() + 1;
    }
    for (const auto& w : fLista->fWiersze) {
        if (w.get() == this) break;
        poz += 1 + w->PotomkowieWidoczni();
    }
    return poz;
}

// Only numeric columns with WRazem are looked at, so a row holding nothing but descriptions counts
// as empty.
bool TWkiWiersz::Pusty() {
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i) {
        auto* k = dynamic_cast<TWkiKolLiczba*>(&fTabela.Kolumny.Kolumna(i));
        if (!k || !k->WRazem) continue;
        Komorka(i);
        if (!Rowne(k->Liczba(), 0)) return false;
    }
    return true;
}

bool TWkiWiersz::Znacznik(int n) const { return n >= 1 && n <= 4 && fZnaczniki[n - 1]; }

void TWkiWiersz::UstawZnacznik(int n, bool b) {
    if (n >= 1 && n <= 4) fZnaczniki[n - 1] = b;
}

void TWkiWiersz::Wypelnij(const TWkiZrodlo& zrodlo, bool bezLp) {
    const int lp = KolumnaLp(fTabela);
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i)
        if (!(bezLp && i == lp)) Komorka(i).Wypelnij(zrodlo);
}

void TWkiWiersz::Wyczysc(bool zPodwierszami) {
    if (zPodwierszami) {
        // Clearing the sub-rows resets this row's computed sums to "?", so it comes before the
        // defaults are written. The row's number is kept.
        fPodwiersze->Wyczysc();
        fRozwiniety = false;
    }
    const int lp = KolumnaLp(fTabela);
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i)
        if (i != lp) UstawTekst(i, Komorka(i).WartoscDomyslna());
}

void TWkiWiersz::Przelicz() {
    // Sub-rows come first, so that a parent's sum finds their values already worked out.
    fPodwiersze->Przelicz();
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i) {
        // Cells such as "?12,5" already carry their result and are skipped.
        if (fKomorki[static_cast<std::size_t>(i)] != "?") continue;
        auto* k = dynamic_cast<TWkiKolLiczba*>(&fTabela.Kolumny.Kolumna(i));
        if (!k) continue;
        try {
            Komorka(i);
            k->getWartosc();
        } catch (const EWkiError&) {
            // The loop of a value waiting for its price: the cell keeps "?".
        } catch (const EAbort&) {}
    }
}

void TWkiWiersz::WstawKomorke(int i) {
    // Collapsed sub-rows get the cell too: in every row the cell index must match the column
    // index.
    fKomorki.insert(fKomorki.begin() + i, std::string());
    fPodwiersze->WstawKomorke(i);
}

// ---- The row editor's hooks

void TWkiWiersz::RozpocznijEdycje(IWkiEdytor& edytor) {
    // The buffer is filled before fEdytor is set, because from then on Komorka reads from it. The
    // table has one buffer, so only one row may be under edit at a time.
    fTabela.BuforEdycji = fKomorki;
    fEdytor = &edytor;
    OdswiezPola();
}

void TWkiWiersz::ZakonczEdycje() {
    std::vector<std::string> bufor = std::move(fTabela.BuforEdycji);
    fTabela.BuforEdycji.clear();
    // Cleared before the cells are written, so that Komorka binds stored cells again and Suma
    // counts this row. The buffer has the last word: a later column's text replaces whatever an
    // earlier column's PoZmianie put there.
    fEdytor = nullptr;
    for (int i = 0; i < static_cast<int>(bufor.size()) && i < fTabela.Kolumny.Count(); ++i)
        UstawTekst(i, bufor[static_cast<std::size_t>(i)]);
}

void TWkiWiersz::AnulujEdycje() {
    fEdytor = nullptr;
    fTabela.BuforEdycji.clear();
}

bool TWkiWiersz::WyjscieZPola(int i, bool zatwierdzone, const std::string& tekst) {
    if (!fEdytor) return true;
    if (!zatwierdzone) {
        // Text that was not confirmed is dropped and the field shows the buffer's value again.
        OdswiezPole(i);
        return true;
    }
    std::string t = tekst;
    bool akceptuj = true;
    Komorka(i).Sprawdz(*fEdytor, t, akceptuj);
    if (!akceptuj) return false;
    UstawTekstEdycji(i, t);
    // All fields are handed over again, since a change in one column can alter the values or
    // descriptions of others.
    OdswiezPola();
    return true;
}

void TWkiWiersz::OdswiezPola() {
    for (int i = 0; i < fTabela.Kolumny.Count(); ++i) OdswiezPole(i);
}

void TWkiWiersz::OdswiezPole(int i) {
    if (!fEdytor) return;
    TWkiKolumna& k = Komorka(i);
    const std::string wartosc = k.TekstPola();
    // Bound again before each question, because answering one may bind the shared column to other
    // rows, as Suma does.
    Komorka(i);
    const bool edytowalna = k.Edytowalna();
    Komorka(i);
    fEdytor->UstawPole(i, wartosc, (edytowalna ? "T " : "N ") + k.OpisPola());
}

}  // namespace lurax
