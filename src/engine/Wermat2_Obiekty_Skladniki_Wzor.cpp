// Evaluation of the measurement lines: the variables, the substitution of their values into
// formulas, the two factors of quantity lines and the lazy recalculation of the list.
#include "engine/Wermat2_Obiekty_Skladniki.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lurax {
namespace {

// ASCII ranges are tested directly, so the result does not depend on the locale, and the bytes of
// accented letters are never part of a name.
bool Litera(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool ZnakNazwy(char c) { return Litera(c) || (c >= '0' && c <= '9'); }

bool NazwaPoprawna(std::string_view nazwa) {
    if (nazwa.empty() || !Litera(nazwa[0])) return false;
    return std::all_of(nazwa.begin(), nazwa.end(), ZnakNazwy);
}

// Gives -1, 0 or 1. When one text begins with the other, the shorter comes first. The casts to
// unsigned char matter because std::tolower is undefined for negative values.
int PorownajBezWielkosci(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size();
}

}  // namespace

// ---- Variables

std::string TekstZmiennej(int precyzja, Extended wartosc) {
    // A negative precision means that none was given. The value is kept as text, so formulas later
    // calculate with the digits written here and not with the full number.
    return precyzja >= 0 ? FixStr(precyzja, wartosc) : ObetnijZera(FixStr5(wartosc));
}

// A name set twice keeps the later value. This lets a line redefine a name for the lines below it.
void TZmienne::Ustaw(const std::string& nazwa, int precyzja, Extended wartosc) {
    fWartosci[nazwa] = TekstZmiennej(precyzja, wartosc);
}

// The pointer leads into the table itself, so it must not be kept past the next recalculation,
// which discards the table.
const std::string* TZmienne::Szukaj(std::string_view nazwa) const {
    const auto it = fWartosci.find(nazwa);
    return it == fWartosci.end() ? nullptr : &it->second;
}

std::vector<std::string> TZmienne::Linie() const {
    std::vector<std::string> linie;
    linie.reserve(fWartosci.size());
    for (const auto& [nazwa, wartosc] : fWartosci) linie.push_back(nazwa + "=" + wartosc);
    // Whole lines are compared, so '=' takes part in the order: "a1=5" comes before "a=2", since
    // '1' sorts before '='. Lines that differ only in case keep the table's order.
    std::stable_sort(linie.begin(), linie.end(),
                     [](const std::string& a, const std::string& b) { return PorownajBezWielkosci(a, b) < 0; });
    return linie;
}

// Counts the '#' signs after the point: "[#.##]" gives 2 and "[#]" gives 0. Text without '[' gives
// -1 and is still correct, while an unclosed bracket, a second point or any other sign inside
// gives -1 with `poprawny` false. Whatever follows ']' is not looked at.
int PrecyzjaZmiennej(std::string_view tekst, bool& poprawny) {
    enum { Poza, PrzedKropka, PoKropce, Zamkniety } stan = Poza;
    int n = 0;
    for (char c : tekst) {
        if (stan == Poza) {
            if (c == '[') stan = PrzedKropka;
            continue;
        }
        if (c == ']') {
            stan = Zamkniety;
            break;
        }
        if (c == '#') {
            if (stan == PoKropce) ++n;
            continue;
        }
        if (c == '.' && stan == PrzedKropka) {
            stan = PoKropce;
            continue;
        }
        break;
    }
    poprawny = stan == Poza || stan == Zamkniety;
    return stan == Zamkniety ? n : -1;
}

// Copies the text once from left to right, replacing whole words only. A substituted value is not
// scanned again, so a value cannot bring in another variable. A word the callback does not know
// stays as it was.
std::string PodstawZmienne(std::string_view tekst, const std::function<const std::string*(std::string_view)>& wartosc) {
    std::string wynik;
    wynik.reserve(tekst.size() + 16);
    size_t i = 0;
    while (i < tekst.size()) {
        if (!ZnakNazwy(tekst[i])) {
            wynik += tekst[i++];
            continue;
        }
        // Digits belong to the word, so "2a" is taken as one word that starts with a digit and is
        // not looked up as `a`.
        size_t j = i;
        while (j < tekst.size() && ZnakNazwy(tekst[j])) ++j;
        const std::string_view slowo = tekst.substr(i, j - i);
        // Numbers ("2", "1E5") and hexadecimal constants ("$FF") are never names.
        const bool nazwa = Litera(slowo[0]) && (i == 0 || tekst[i - 1] != '$');
        const std::string* w = nazwa ? wartosc(slowo) : nullptr;
        // A negative value is wrapped so that its minus does not meet the operator before it: with
        // a = -5, "3*a" becomes "3*(0-5)".
        if (!w) wynik += slowo;
        else if (!w->empty() && (*w)[0] == '-') wynik += "(0" + *w + ")";
        else wynik += *w;
        i = j;
    }
    return wynik;
}

// Rounds twice: first in the item's unit, then to 0.001 of the basic unit. With a unit worth 100
// basic ones, 0.123456 becomes 12.3456, then 12.346, and returns as 0.12346, provided the first
// rounding kept all its places. `getBezZaokraglen` turns off only the second rounding.
Extended NormalizujIloscJedn(const TPozycja& p, Extended x) {
    const TWermat2& k = p.Kosztorys();
    ZaokraglijDoMiejsc(x, k.getDokladnosc(1));
    const std::string jedn = p.getSJMjedn();
    const std::string podstawa = JednostkaPodstawowa(p.SJM());
    x = PrzeliczIlosc(jedn, podstawa, x);
    if (!k.getBezZaokraglen()) ZaokraglijDo(x, 0.001L);
    return PrzeliczIlosc(podstawa, jedn, x);
}

// ---- Formula of one line

Extended TSkladniki::ObliczWzor(const std::string& tekst, std::string& wzor) {
    int precyzja = -1;
    std::string_view reszta = tekst;
    // Only the first '=' separates a name from its formula. Without one the whole text is the
    // formula and the result stays unrounded. The name is only checked here; Przelicz is what puts
    // the variable in the table.
    if (const size_t r = tekst.find('='); r != std::string::npos) {
        std::string nazwa = Trim(std::string_view(tekst).substr(0, r));
        if (const size_t n = nazwa.find('['); n != std::string::npos) {
            bool poprawny = true;
            precyzja = PrecyzjaZmiennej(std::string_view(nazwa).substr(n), poprawny);
            if (!poprawny) throw EWermatError("Podano nieprawidłowy format zmiennej !"_cp);
            nazwa = TrimRight(nazwa.substr(0, n));
        }
        if (nazwa.empty()) throw EWermatError("Nie podano nazwy zmiennej !"_cp);
        if (!NazwaPoprawna(nazwa)) throw EWermatError("Nieprawidłowa nazwa zmiennej !"_cp);
        reszta = reszta.substr(r + 1);
    }
    // The own variables first, then those of each parent item up the tree: the nearest
    // definition of a name wins.
    std::vector<const TZmienne*> zmienne;
    // During this list's own recalculation getZmienne returns the table as filled so far, so a
    // line sees only the variables defined above it. A parent's list is calculated first if it
    // needs to be.
    for (TPozycja* p = &fPozycja; p; p = p->Nadrzedna())
        if (const TZmienne* z = p == &fPozycja ? getZmienne() : p->Skladniki().getZmienne()) zmienne.push_back(z);
    wzor = PodstawZmienne(reszta, [&](std::string_view nazwa) -> const std::string* {
        for (const TZmienne* z : zmienne)
            if (const std::string* w = z->Szukaj(nazwa)) return w;
        return nullptr;
    });
    // Runs after the substitution so that inserted values are converted too: with a = 4,
    // "[a+1]*2.5" becomes "(4+1)*2,5". A '[' left of '=' was already taken as the precision.
    for (char& c : wzor) {
        switch (c) {
            case '.': c = ','; break;
            case '[':
            case '{': c = '('; break;
            case ']':
            case '}': c = ')'; break;
            default: break;
        }
    }
    Extended x;
    try {
        x = lurax::ObliczWzor(wzor);
    } catch (const Exception&) {
        throw EWermatError("Błąd we wzorze !"_cp);
    }
    // An infinite or undefined result can arrive without an exception, and it must not enter the
    // sum.
    if (!std::isfinite(x)) throw EWermatError("Błąd we wzorze !"_cp);
    if (precyzja >= 0) ZaokraglijDoMiejsc(x, precyzja);
    return x;
}

// ---- Recalculation

void TSkladniki::UstawCzynniki(bool& odswiez) {
    const std::uint8_t typ = fPozycja.Typ();
    // Units that do not convert keep the factor 1 (PrzeliczIlosc gives the quantity back):
    // the lines still count rather than failing the whole calculation.
    Extended jm = 1;
    if ((typ == kTypNorma || typ == kTypScalona || typ == kTypWykop) && !fPozycja.SJM().empty())
        jm = PrzeliczIlosc(fPozycja.SJM(), fPozycja.getSJMjedn(), 1);
    // `odswiez` is only ever raised here, never lowered, so a forced recalculation stays forced.
    // Przelicz then clears the value of every line.
    if (Rozne(jm, fMnozJM)) {
        fMnozJM = jm;
        fMnozJMstr = Rowne(jm, 1) ? std::string() : "x " + ObetnijZera(FixStr3(jm));
        odswiez = true;
    }
    Extended ns = 1;
    std::string nsStr;
    if (const TPozycja* n = fPozycja.Nadrzedna(); n && n->JestScalona()) {
        ns = n->IloscNor();
        nsStr = "x " + FixStr3(ns);
    }
    // The label is compared as well, because a composite parent with quantity 1 leaves the factor
    // at 1 but still changes the label from empty to "x ...".
    if (Rozne(ns, fMnozNS) || nsStr != fMnozNSstr) {
        fMnozNS = ns;
        fMnozNSstr = nsStr;
        odswiez = true;
    }
}

// An excavation item's lines may use the trench volumes of its excavation data.
void TSkladniki::ZmienneWykopu() {
    static constexpr struct {
        const char* nazwa;
        int nr;
    } kZmienne[] = {{"d", 1},  {"S", 3},  {"m", 4}, {"H", 2},   {"po", 5},   {"ob", 6},
                    {"Hw", 7}, {"hr", 8}, {"W", 9}, {"Wy", 10}, {"Wyp", 11}, {"Wo", 12}};
    TDaneNorB& d = fPozycja.getDaneNorB();
    if (!fZmienne) fZmienne = std::make_unique<TZmienne>();
    for (const auto& z : kZmienne) fZmienne->Ustaw(z.nazwa, 2, d.getZmienna(z.nr));
    // Either `Z` or the pair `Zr` and `Zs` is defined, depending on whether formula 13 has any
    // text.
    if (!d.getWzor(13).empty()) {
        fZmienne->Ustaw("Z", 2, d.getZmienna(13));
    } else {
        fZmienne->Ustaw("Zr", 2, d.getZmienna(14));
        fZmienne->Ustaw("Zs", 2, d.getZmienna(15));
    }
    // Set last, so a name equal to one of those above replaces its value.
    if (const std::string n16 = d.getNazwa16(); !n16.empty()) fZmienne->Ustaw(n16, 2, d.getZmienna(16));
}

// Does nothing while the stored result is valid. Otherwise it walks the lines in order, since each
// definition serves the lines after it, and rounds only the finished sum.
void TSkladniki::Przelicz(bool wymus) {
    if (wymus) fPoliczoneWart = false;
    if (fPoliczoneWart) return;
    // Lets getZmienne hand out the unfinished table. Without the flag, a line asking for variables
    // would start this calculation again from inside the loop.
    fLiczy = true;
    try {
        bool odswiez = wymus;
        UstawCzynniki(odswiez);
        fZmienne.reset();
        fWartosc = 0;
        if (fPozycja.Typ() == kTypWykop) ZmienneWykopu();
        for (int i = 1; i <= GetCount(); ++i) {
            TSkladnik* s = GetItem(i);
            if (odswiez) s->KasujWartosc();
            switch (s->getRodzaj()) {
                case TSkladnik::kZmienna: {
                    const std::string& tekst = s->getTekstZmiennej();
                    // A failed definition defines nothing: the lines that use the name then
                    // fail visibly instead of taking 0.
                    if (s->Blad()) break;
                    if (!fZmienne) fZmienne = std::make_unique<TZmienne>();
                    fZmienne->Ustaw(s->getNazwaZmiennej(), tekst);
                    break;
                }
                case TSkladnik::kIlosc: fWartosc += s->getWartosc(); break;
                default: break;
            }
        }
        fWartosc = NormalizujIloscJedn(fPozycja, fWartosc);
    } catch (...) {
        // `fPoliczoneWart` is still false here, so the next call calculates afresh.
        fLiczy = false;
        throw;
    }
    fLiczy = false;
    fPoliczoneWart = true;
}

Extended TSkladniki::Suma() {
    Przelicz(false);
    return fWartosc;
}

// Gives nullptr when no variable is defined; callers must allow for it.
const TZmienne* TSkladniki::getZmienne() {
    if (!fLiczy) Przelicz(false);
    return fZmienne.get();
}

void TSkladniki::Policz() {
    Przelicz(false);
    if (!fPoliczoneDoPoz) fPozycja.UstawIlosc(fPozycja.getSJMjedn(), false, fWartosc);
}

}  // namespace lurax
