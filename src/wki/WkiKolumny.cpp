// The column base and the text kinds: plain text, name, position number, unit, CPV code.
#include "wki/WkiKolumny.h"

#include "catalogs/zbCpv.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Tabela.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiXml.h"
#include "wki/WkiZrodlo.h"

#include <algorithm>

namespace lurax {

// ---------------------------------------------------------------- TWkiKolumna

TWkiKolumna::TWkiKolumna() = default;
TWkiKolumna::~TWkiKolumna() = default;

void TWkiKolumna::WczytajXml(const pugi::xml_node& el) {
    Naglowek = WkiZUtf8(el.attribute("nazwa").value());
    // Keeps a width read from the file within -10000 to 10000, whatever number stands there.
    Szerokosc = std::clamp(WkiAtrybutInt(el, "szer"), -10000, 10000);
}

void TWkiKolumna::ZapiszXml(pugi::xml_node& el) const {
    el.append_attribute("typ") = WkiNaUtf8(Klucz()).c_str();
    el.append_attribute("nazwa") = WkiNaUtf8(Naglowek).c_str();
    el.append_attribute("szer") = Szerokosc;
}

// Whole division: a default width of 100 gives 12.
int TWkiKolumna::SzerokoscWydruku() { return SzerokoscDomyslna() / 8; }

std::string TWkiKolumna::getWartosc() { return fTekst; }

void TWkiKolumna::KlawiszPola(IWkiEdytor& edytor, int& klawisz, unsigned shift) {
    // An empty F4 hint means the column has no chooser, so the key is left for others. Otherwise
    // the event carries the text as it stands in the field, and the key is set to 0 to mark it
    // used.
    if (klawisz != kWkiKlawiszF4 || shift != 0 || PodpowiedzF4().empty()) return;
    Zdarzenie(4, edytor.TekstPola());
    klawisz = 0;
}

void TWkiKolumna::UstawTekst(const std::string& s) {
    // One column object serves all rows and stands on one at a time. The row is remembered before
    // the write, so that Wroc can put the column back on it should the write have moved it.
    TWkiWiersz* w = fWiersz;
    if (!w) return;
    // While the row is in the editor the text goes to the edit buffer, and the stored row stays as
    // it was.
    if (w->Edytor()) w->UstawTekstEdycji(Indeks, s);
    else w->UstawTekst(Indeks, s);
    Wroc(w);
}

void TWkiKolumna::Zdarzenie(int kod, const std::string& tekst) {
    if (Tabela) Tabela->ZdarzenieKolumny(*this, kod, tekst);
}

TWkiKolumna& TWkiKolumna::Kom(int j) {
    // A column search that finds nothing gives -1, so a missing column ends here instead of
    // indexing the row.
    if (j < 0 || !fWiersz) Abort();
    return fWiersz->Komorka(j);
}

void TWkiKolumna::Wroc(TWkiWiersz* w) {
    // Komorka is called for its side effect of setting the column on row w; the returned reference
    // is not needed.
    if (w) w->Komorka(Indeks);
}

// Stores a computed text in the cell and in the edit buffer or the row, without going through
// UstawTekst. With no row or table only the cell's own text changes. The buffer must already have
// an entry for this column, or at() throws.
void TWkiKolumna::ZapiszWyliczona(const std::string& s) {
    fTekst = s;
    if (!fWiersz || !Tabela) return;
    if (fWiersz->Edytor()) Tabela->BuforEdycji.at(static_cast<std::size_t>(Indeks)) = s;
    else fWiersz->UstawWczytany(Indeks, s);
}

// ---------------------------------------------------------------- name

namespace {

// The investor-materials row of a summary table, named as the program stores names.
std::string NazwaMatInw() { return NaKodWewn("Materiały dostarczone przez inwestora"_cp); }

}  // namespace

void TWkiKolNazwa::Wypelnij(const TWkiZrodlo& z) {
    switch (z.Typ()) {
        case TWkiZrodlo::Rodzaj::WierszTabeli:
            // The investor-materials row takes the fixed name, not the one stored in the source
            // row.
            UstawTekst(z.Wiersz()->JestMatInw() ? NazwaMatInw() : z.Wiersz()->Nazwa);
            break;
        case TWkiZrodlo::Rodzaj::PozycjaCennika: UstawTekst(z.Pole(2)); break;
        case TWkiZrodlo::Rodzaj::Grupa: UstawTekst(z.Grupa()->getNazwa()); break;
        case TWkiZrodlo::Rodzaj::Pozycja: UstawTekst(z.Pozycja()->getNazwa()); break;
    }
}

std::string TWkiKolNazwa::Podpowiedz() {
    return "Podaj nazwę"_cp + (WyborF4 ? "   (F4 - wybór z cennika robót / scalonego)"_cp : std::string());
}

std::string TWkiKolNazwa::PodpowiedzF4() {
    return WyborF4 ? "F4 - Wybór pozycji z cennika robót / scalonego"_cp : std::string();
}

// ---------------------------------------------------------------- position number

TWkiKolLP::TWkiKolLP() {
    fKlucz = "lp";
    Naglowek = "Lp";
}

std::string TWkiKolLP::Nastepny(const std::string& lp) {
    if (lp.empty()) return "1";
    // A number made of digits is counted up as text, so its length is not bound by an integer type
    // and leading zeros stay: "09" gives "10", "007" gives "008".
    if (std::all_of(lp.begin(), lp.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::string s = lp;
        int i = static_cast<int>(s.size()) - 1;
        while (i >= 0 && s[static_cast<std::size_t>(i)] == '9') s[static_cast<std::size_t>(i--)] = '0';
        // The carry ran past the first digit: "99" has become "00" and now turns into "100".
        if (i < 0) s.insert(s.begin(), '1');
        else ++s[static_cast<std::size_t>(i)];
        return s;
    }
    std::string s = lp;
    // Other numbers step their last byte, so "1a" gives "1b". A last byte of 0xFF would wrap to
    // zero, so "1" is appended instead.
    if (static_cast<unsigned char>(s.back()) == 0xFF) return s + "1";
    s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
    return s;
}

namespace {

// Gathers the longest number and the deepest level among the rows on show; children of a collapsed
// row do not count. Both results are only ever raised, so the caller must set their starting
// values.
void MiaryWidoczne(const TWkiWiersze& l, int lp, int poziom, std::size_t& dl, int& glebokosc) {
    for (int i = 0; i < l.Count(); ++i) {
        const TWkiWiersz& w = l.Wiersz(i);
        dl = std::max(dl, w.Tekst(lp).size());
        glebokosc = std::max(glebokosc, poziom);
        if (w.Rozwiniety()) MiaryWidoczne(w.Podwiersze(), lp, poziom + 1, dl, glebokosc);
    }
}

}  // namespace

int TWkiKolLP::SzerokoscDomyslna() const {
    if (!Tabela) return 25;
    std::size_t dl = 0;
    int glebokosc = 0;
    MiaryWidoczne(Tabela->Wiersze, Indeks, 0, dl, glebokosc);
    // Seven for each character up to 12, ten for each level and 24 fixed. A longest number of 3
    // characters at depth 1 gives 21 + 10 + 24 = 55.
    return static_cast<int>(std::min<std::size_t>(12, dl)) * 7 + glebokosc * 10 + 24;
}

int TWkiKolLP::SzerokoscWydruku() {
    TWkiWiersz* w = Wiersz();
    if (!w) return 2;
    std::size_t dl = 2;
    const TWkiWiersze& lista = w->Lista();
    // The width comes from the longest number in the row's own list, so rows of one list get equal
    // widths, at least 2 and at most 64 for each level.
    for (int i = 0; i < lista.Count(); ++i) dl = std::max(dl, lista.Wiersz(i).Tekst(Indeks).size());
    int szer = static_cast<int>(std::min<std::size_t>(dl, 64));
    if (TWkiWiersz* p = w->Nadrzedny()) {
        // The column is moved to the parent row so that the recursive call measures the parent's
        // list; Wroc then brings it back. With 2 characters here and 3 above, the result is 2 + 3
        // + 1 = 6, the 1 being for the dot.
        p->Komorka(Indeks);
        szer += SzerokoscWydruku() + 1;
        Wroc(w);
    }
    return szer;
}

std::string TWkiKolLP::TekstWydruku() {
    std::string s = getWartosc();
    // Walks up to the top row and puts each parent's number in front: "2" under "1" under "3"
    // prints as "3.1.2".
    for (TWkiWiersz* p = Wiersz() ? Wiersz()->Nadrzedny() : nullptr; p; p = p->Nadrzedny())
        s = p->Tekst(Indeks) + "." + s;
    return s;
}

// Leaves room for one more character than the text has, but at least 3: "1" gives "T 0 3" and
// "1234" gives "T 0 5".
std::string TWkiKolLP::OpisPola() { return "T 0 " + std::to_string(std::max<std::size_t>(3, getWartosc().size() + 1)); }

void TWkiKolLP::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    // The list is told only about a change outside the editor; text still being edited does not
    // reach it from here.
    if (w && !w->Edytor()) w->Lista().Zmiana(true, false);
}

void TWkiKolLP::Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) {
    TWkiWiersz* w = Wiersz();
    if (tekst.empty()) {
        // An empty number is refused without a balloon.
        akceptuj = false;
        return;
    }
    if (!w) return;
    const TWkiWiersze& lista = w->Lista();
    for (int i = 0; i < lista.Count(); ++i) {
        // The row skips itself by address, so an unchanged number passes. Only the row's own list
        // is searched, so the same number may occur under another parent. Texts are compared
        // exactly: "1" and "01" count as different.
        if (&lista.Wiersz(i) != w && lista.Wiersz(i).Tekst(Indeks) == tekst) {
            edytor.BladPola("Wiersz o tym numerze już istnieje!"_cp);
            akceptuj = false;
            return;
        }
    }
}

void TWkiKolLP::PoUtworzeniuPola(IWkiEdytor& edytor) {
    // Shifts the field past the indent of the row: level 2 gives 2 * 10 + 15 = 35 pixels.
    if (Wiersz()) edytor.PrzesunPole(Wiersz()->Poziom() * 10 + 15);
}

std::string TWkiKolLP::Podpowiedz() { return "Podaj numer porządkowy wiersza"_cp; }

void TWkiKolLP::Wypelnij(const TWkiZrodlo& z) {
    std::string lp;
    if (z.Typ() == TWkiZrodlo::Rodzaj::WierszTabeli) lp = z.Wiersz()->JestMatInw() ? "xx" : Trim(z.Wiersz()->Symbol);
    else if (z.Typ() == TWkiZrodlo::Rodzaj::PozycjaCennika) lp = z.Pole(1);
    // Sources that bring no number leave the present one in place.
    if (!lp.empty()) UstawTekst(lp);
}

// ---------------------------------------------------------------- unit

TWkiKolJM::TWkiKolJM() {
    fKlucz = "jm";
    Naglowek = "Jm";
}

std::string TWkiKolJM::OpisPola() { return "T 0 " + std::to_string(Szerokosc); }

// Remembers where the TWkiKolIlosc column stands, or -1 without a table. PoZmianie relies on this
// index, so it must be looked up before a change of unit can reach that column.
void TWkiKolJM::PoWczytaniu() { fIlosc = Tabela ? Tabela->Kolumny.Szukaj<TWkiKolIlosc>() : -1; }

void TWkiKolJM::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    if (!w || fIlosc < 0) return;
    // Passes a change of unit on to the TWkiKolIlosc cell of the same row, then returns this
    // column to that row.
    w->Komorka(fIlosc).PoZmianie();
    Wroc(w);
}

void TWkiKolJM::Wypelnij(const TWkiZrodlo& z) {
    switch (z.Typ()) {
        case TWkiZrodlo::Rodzaj::WierszTabeli: UstawTekst(z.Wiersz()->JM); break;
        case TWkiZrodlo::Rodzaj::PozycjaCennika: UstawTekst(z.Pole(3)); break;
        case TWkiZrodlo::Rodzaj::Grupa: UstawTekst(z.Grupa()->JednOdnies().getNazwaJM()); break;
        case TWkiZrodlo::Rodzaj::Pozycja: UstawTekst(z.Pozycja()->getNazwaJM()); break;
    }
}

std::string TWkiKolJM::Podpowiedz() { return "Podaj ewentualną jednostkę miary (lub znak \"%\")"_cp; }

// ---------------------------------------------------------------- CPV

namespace {

// Typed codes are checked in the same CPV catalogue the F4 chooser lists, so that any code
// the chooser offers can also be typed.
class TSlownikCpvKatalogu : public IWkiSlownikCpv {
public:
    // Opens the catalogue at the first lookup and keeps it for later ones. The output text is
    // written only when the code is found, so on false it keeps its old value.
    bool Znajdz(const std::string& kod, std::string& znaleziony) override {
        if (!fZbior.Active()) fZbior.Open();
        if (!fZbior.ZnajdzKod(Trim(kod))) return false;
        znaleziony = TrimRight(fZbior.PoleStr(2));
        return true;
    }

private:
    TZbCpv fZbior;
};

}  // namespace

// Hands out a reference to the shared factory, so it can be replaced. A column calls it at its
// first check and keeps the dictionary it got; a later replacement does not reach that column.
std::function<std::unique_ptr<IWkiSlownikCpv>()>& TWkiKolCPV::FabrykaSlownika() {
    static std::function<std::unique_ptr<IWkiSlownikCpv>()> fabryka = [] {
        return std::unique_ptr<IWkiSlownikCpv>(std::make_unique<TSlownikCpvKatalogu>());
    };
    return fabryka;
}

TWkiKolCPV::TWkiKolCPV() {
    fKlucz = "cpv";
    Naglowek = "CPV";
}

TWkiKolCPV::~TWkiKolCPV() = default;

void TWkiKolCPV::Wypelnij(const TWkiZrodlo& z) {
    // Other kinds of source leave the cell as it is.
    if (z.Typ() == TWkiZrodlo::Rodzaj::WierszTabeli) UstawTekst(z.Wiersz()->Kod);
}

void TWkiKolCPV::Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) {
    if (!fSlownik) fSlownik = FabrykaSlownika()();
    // A lone "-" stands for no code: the text is emptied and accepted without a lookup.
    if (Trim(tekst) == "-") {
        tekst.clear();
        return;
    }
    std::string kod;
    if (fSlownik->Znajdz(tekst, kod)) {
        // The catalogue's own spelling of the code replaces what was typed.
        tekst = kod;
        return;
    }
    akceptuj = false;
    edytor.WyslijF4();
}

std::string TWkiKolCPV::Podpowiedz() { return "F4 - Wybór ze Wspólnego Słownika Zamówień"_cp; }
std::string TWkiKolCPV::PodpowiedzF4() { return "F4 - Wybór kodu CPV"_cp; }

// ---------------------------------------------------------------- sources and kinds

std::string TWkiZrodlo::Pole(int n) const {
    std::size_t p = 0;
    // Fields are counted from 1 and separated by the byte 0xFF. For n = 2 one separator is
    // skipped; when there are too few, the result is empty.
    for (int i = 1; i < n; ++i) {
        p = fPola.find('\xFF', p);
        if (p == std::string::npos) return {};
        ++p;
    }
    // For the last field find gives npos, and the huge length that results makes substr take
    // everything to the end.
    return fPola.substr(p, fPola.find('\xFF', p) - p);
}

namespace {

template <class K>
std::unique_ptr<TWkiKolumna> Nowa() {
    auto k = std::make_unique<K>();
    // Set on the finished object of type K, so the width comes from that kind's own
    // SzerokoscDomyslna.
    k->Szerokosc = k->SzerokoscDomyslna();
    return k;
}

}  // namespace

// The names must match exactly, and "lp", "jm" and "cpv" have to agree with the keys set in the
// constructors above. An unknown name gives a null pointer, which the caller must check.
std::unique_ptr<TWkiKolumna> UtworzKolumneWki(const std::string& typ) {
    if (typ == "tekst") return Nowa<TWkiKolTekst>();
    if (typ == "nazwa") return Nowa<TWkiKolNazwa>();
    if (typ == "liczba") return Nowa<TWkiKolLiczba>();
    if (typ == "lp") return Nowa<TWkiKolLP>();
    if (typ == "jm") return Nowa<TWkiKolJM>();
    if (typ == "cpv") return Nowa<TWkiKolCPV>();
    if (typ == "ilosc") return Nowa<TWkiKolIlosc>();
    if (typ == "cena") return Nowa<TWkiKolCena>();
    if (typ == "wart") return Nowa<TWkiKolWart>();
    return nullptr;
}

}  // namespace lurax
