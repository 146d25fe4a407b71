#include "knr/print/KnrWydrukNScal.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "knr/KnrNScalEdytor.h"
#include "knr/KnrNScalPoziom.h"
#include "knr/KnrNScalWykop.h"
#include "print/WydrukKatalogu.h"

#include <algorithm>

namespace lurax {

namespace {

const std::string kKropki(40, '.');
constexpr int kK = TWydrukNormScal::kKolumny;

bool NormaOdw(char typ) { return typ == ' ' || typ == 'A' || typ == 'W'; }

// A blank line of a spacing style (its small font keeps the gap narrow).
void PustaLinia(TLinie& linie, const char* styl) { linie.Dodaj(styl).DodajPole(kK, ""); }

// The rows directly below a key: the items of an element, or the content of an item.
std::vector<const TWierszNS*> RzedyPoziomu(const std::vector<TWierszNS>& wiersze, const TKluczNS& k) {
    std::vector<const TWierszNS*> w;
    if (!k.LP3.empty()) return w;  // three numbers are the deepest level the tables hold
    const int g = k.Glebokosc();
    for (const TWierszNS& r : wiersze) {
        bool pasuje = !Pole(r, "LP" + std::to_string(g + 1)).empty();
        for (int n = 1; n <= g && pasuje; ++n) pasuje = Pole(r, "LP" + std::to_string(n)) == k.LP(n);
        for (int n = g + 2; n <= 3 && pasuje; ++n) pasuje = Pole(r, "LP" + std::to_string(n)).empty();
        if (pasuje) w.push_back(&r);
    }
    return w;
}

const TWierszNS* Wiersz(const std::vector<TWierszNS>& wiersze, const TKluczNS& k) {
    for (const TWierszNS& r : wiersze)
        if (Pole(r, "LP1") == k.LP1 && Pole(r, "LP2") == k.LP2 && Pole(r, "LP3") == k.LP3) return &r;
    return nullptr;
}

std::string NumerWiersza(const TWierszNS& r) {
    for (const char* lp : {"LP3", "LP2", "LP1"})
        if (!Pole(r, lp).empty()) return Pole(r, lp);
    return {};
}

// A formula of an item outside an excavation: its variables have no values.
Extended ObliczWzorLubZero(const std::string& wzor) {
    try {
        return ObliczWzor(wzor);
    } catch (const Exception&) {
        return 0;
    }
}

// Printed text is held in the program's letter code, which the styles' character set draws.
std::string K(std::string_view tekst) { return NaKodWewn2(tekst); }

// Neither letter code has the superscripts of "m²" and "m³": their digits are printed.
std::string NazwaJm(const std::string& kod) {
    return Trim(kod).empty() ? std::string() : K(PotegiNaCyfry(NazwaJednostki(Trim(kod))));
}

}  // namespace

// What one expansion lists: the rows below a key, with the excavation data their formulas use.
struct TWydrukNormScal::TTresc {
    TKluczNS Klucz;
    std::unique_ptr<TDaneNorB> Dane;
    bool Bazowy = false;                // a base excavation: no quantities
    std::vector<std::string> Elementy;  // the elements this expansion went into
};

TWydrukNormScal::TWydrukNormScal(std::shared_ptr<IWykazNorm> wykaz, std::shared_ptr<IMagazynNScal> magazyn)
    : Wykaz(std::move(wykaz)), Magazyn(std::move(magazyn)) {}

TWydrukNormScal::~TWydrukNormScal() = default;

// ---------------------------------------------------------------- texts chosen here

std::string TWydrukNormScal::NaglowekIlosci() { return K("I L O Ś Ć"_cp); }
std::string TWydrukNormScal::SlowoRozdzialu() { return K("ROZDZIAŁ"_cp); }
std::string TWydrukNormScal::ZnakPowtorzenia() { return "<<"; }

// ---------------------------------------------------------------- styles and headers

void TWydrukNormScal::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    StyleKatalogu(s);
    s.UstawStyl("Odstep", 0, "Arial", 0, 200);
    s.UstawStyl("Odstep2", 0, "Arial", 0, 300);
}

void TWydrukNormScal::Naglowki() {
    TMLineWydruk& d = Tekst();
    d.NowaLinia().DodajNaSrodku(K("PRZEDMIARY ELEMENTÓW SCALONYCH"_cp), kK, "Nag2");
    for (int i = 0; i < 2; ++i) d.NowaLinia().DodajPole(kK, "").SetStyl("Nag2");

    NaglowekStronyKatalogu(d, kK, Dzis);
    TLinia& kolumny = d.NowaLiniaNaglowka();
    kolumny.DodajDoPrawej("LP", 4, "Nag2");
    kolumny.DodajNaSrodku("S Y M B O L", 26, "Nag2");
    kolumny.DodajNaSrodku("N A Z W A   N O R M Y", 63, "Nag2");
    kolumny.DodajDoLewej("JEDN MIARY", 12, "Nag2");
    kolumny.DodajDoPrawej(NaglowekIlosci(), 15, "Nag2");
    d.NowaLiniaNaglowka().DodajKreske(kK, 2).SetStyl("Nag2");
    d.NowaLiniaNaglowka().DodajPole(kK, "").SetStyl("Nag2");
}

// ---------------------------------------------------------------- the walk

void TWydrukNormScal::Przygotuj() {
    TWydruk::Przygotuj();
    if (Odczytaj) Odczytaj(*this);
    // A start given alone covers everything below it.
    const TZakresNorm z(SymbOd, Trim(UsunZnak(SymbDo, '-')).empty() ? SymbOd : SymbDo);
    Tekst().Korzen().Styl = "Nag2";
    Naglowki();
    pamiec_ = PamiecNScal(*Magazyn);
    grupa_ = nullptr;
    poprzedni_.clear();
    pierwszyRozdzial_ = true;
    sciezka_.clear();
    zrobione_ = 0;
    razem_ = 1;
    Poziom("", 0, z);
    pamiec_.reset();
}

// Catalogues (0), chapters (1), tables (2) and the elements of a table (3) in the range. A
// list is read whole before going down: the lists below restart it.
void TWydrukNormScal::Poziom(const std::string& symbol, int glebokosc, const TZakresNorm& z) {
    const std::string rodzic = KluczNScal(ZamienZnak(symbol, '.', ' '));
    std::vector<std::string> symbole;
    Wykaz->WykazRestart(symbol);
    std::string s, nazwa, jm;
    while (Wykaz->WykazNastepny(s, nazwa, jm))
        if (z.WZakresie(s) && KluczNScal(ZamienZnak(s, '.', ' ')).starts_with(rodzic)) symbole.push_back(s);
    if (glebokosc < 3) razem_ += static_cast<int>(symbole.size());
    for (const std::string& p : symbole) {
        if (glebokosc < 3) {
            Poziom(p, glebokosc + 1, z);
            ++zrobione_;
            DoProgress(zrobione_, razem_);
        } else {
            Element(p);
        }
    }
}

std::string TWydrukNormScal::Nazwa(const std::vector<std::string>& klucze, std::string* jm) {
    std::string j, n;
    for (const std::string& k : klucze)
        if (pamiec_->Nazwa(k, j, n)) {
            if (jm) *jm = NazwaJm(j);
            return K(TrimRight(n));
        }
    return kKropki;
}

// The headings of a new table, and of its chapter and catalogue when those are new too.
void TWydrukNormScal::Naglowek(const std::string& symbol, const std::string& klucz) {
    const std::string s = PadRight(symbol, 17);
    TMLine& b = Tekst().NowyBlok();
    b.Styl = "BOLD";
    grupa_ = &b;
    if (poprzedni_.substr(0, 4) != klucz.substr(0, 4)) {
        TLinia& l = b.NowaLinia();
        l.DodajDoLewej("KATALOG", 11);
        l.DodajDoLewej(s.substr(0, 4), 19);
        l.DodajDoLewej(Nazwa({KluczNScal(s.substr(0, 4))}), 60);
        PustaLinia(b.Wstepne, "Odstep");
    }
    if (poprzedni_.substr(0, 6) != klucz.substr(0, 6)) {
        // The first chapter goes on under the title.
        b.NowaStrona = OddzielneStrony && !pierwszyRozdzial_;
        pierwszyRozdzial_ = false;
        TLinia& l = b.NowaLinia();
        l.DodajDoLewej(SlowoRozdzialu(), 11);
        l.DodajDoLewej(s.substr(0, 7), 19);
        l.DodajDoLewej(Nazwa({KluczNScal(s.substr(0, 7))}), 60);
    }
    PustaLinia(b.Wstepne, "Odstep");
    b.NowaLinia().DodajKreske(kK, 3);
    TLinia& l = b.NowaLinia();
    l.DodajDoLewej("TABLICA", 11);
    l.DodajDoLewej(s.substr(0, 10) + "-..-" + s.substr(14, 1) + ".", 19);
    // Tables are named with their variant, or without it.
    l.DodajDoLewej(Nazwa({KluczNScal(s.substr(0, 10)), KluczNScal(s.substr(0, 10) + "-  -" + s.substr(14, 1))}), 60);
    b.NowaLinia().DodajKreske(kK, 3);
    PustaLinia(b.Wstepne, "Odstep");
}

void TWydrukNormScal::Element(const std::string& symbol) {
    const std::string klucz = PadRight(KluczNScal(symbol), 13);
    if (!grupa_ || poprzedni_.substr(0, 9) != klucz.substr(0, 9)) Naglowek(symbol, klucz);
    poprzedni_ = klucz;

    TMLine& b = grupa_->NowyBlok();
    b.Styl = "BOLD";
    TLinia& l = b.NowaLinia();
    l.DodajDoLewej("NORMA", 8);
    l.DodajDoLewej(TrimRight(symbol), 17).BezZawijania = true;
    l.DodajOdstep(5);
    std::string jm;
    l.DodajDoLewej(Nazwa({KluczNScal(symbol)}, &jm), 64);
    l.DodajDoLewej(jm, 12);
    PustaLinia(b.Wstepne, "Odstep");

    TTresc t;
    sciezka_.assign(1, KluczNScal(symbol));
    if (Rozwiaz({PadRight(symbol, 17), "", "", ""}, t)) {
        sciezka_.insert(sciezka_.end(), t.Elementy.begin(), t.Elementy.end());
        Wypisz(b, t, 0);
    }
    PustaLinia(b.Stopka, "Odstep");
    b.Stopka.Dodaj("BOLD").DodajKreske(kK);
    PustaLinia(b.Stopka, "Odstep");
}

// ---------------------------------------------------------------- content

// What the content of a key is: an item is found (none: nothing to list), an excavation item
// brings its data, an item without its own copy stands for the element it refers to; an
// excavation element brings its header's data and lists its pattern, or its base excavation
// when it has no rows of its own.
bool TWydrukNormScal::Rozwiaz(TKluczNS k, TTresc& t) {
    auto wykop = [&](const TKluczNS& gdzie) {
        for (TWierszNS& w : pamiec_->Wiersze("NORSB", KluczNScal(gdzie.Symbol)))
            if (TenSamKlucz("NORSB", w, WierszKlucza(gdzie))) {
                t.Dane = std::make_unique<TDaneNorB>();
                TRekordNorBNS rekord(w, PadRight(gdzie.Symbol, 17));
                t.Dane->WczytajZNormy(rekord);
            }
    };
    if (!k.LP1.empty()) {
        const auto wiersze = pamiec_->Wiersze("NORS", KluczNScal(k.Symbol));
        const TWierszNS* r = Wiersz(wiersze, k);
        if (!r) return false;
        if (PierwszyZnak(Pole(*r, "TYP")) == 'W') wykop(k);
        if (Pole(*r, "MOD") != "M") k = {SymbolOdwolania(Trim(Pole(*r, "SYMB"))), "", "", ""};
    }
    if (k.LP1.empty()) {
        std::string s = PadRight(k.Symbol, 17);
        t.Elementy.push_back(KluczNScal(s));
        t.Bazowy = s.starts_with("A300-00");
        if (s.starts_with("A300")) {
            if (s.substr(5, 2) != "00" && !t.Dane) wykop({s, "", "", ""});
            const auto wiersze = pamiec_->Wiersze("NORS", KluczNScal(s));
            if (const TWierszNS* h = Wiersz(wiersze, {s, "", "", ""})) s = SymbolOdwolania(Trim(Pole(*h, "SYMB")));
            else if (wiersze.empty()) s = PadRight(TDaneNorB::SymbolNormyBazowej(s), 17);
            if (KluczNScal(s) != t.Elementy.back()) t.Elementy.push_back(KluczNScal(s));
        }
        k.Symbol = s;
    }
    t.Klucz = k;
    return true;
}

// The rows below the key, one line each; element and excavation rows then expanded one level
// deeper as far as the detail asks.
void TWydrukNormScal::Wypisz(TMLine& blok, const TTresc& t, int glebokosc) {
    const std::string klucz = KluczNScal(t.Klucz.Symbol);
    const auto wiersze = pamiec_->Wiersze("NORS", klucz);
    const auto nazwy = pamiec_->Wiersze("NORSN", klucz);
    struct TRozwiniecie {
        TMLine* blok;
        TKluczNS klucz;
        TPole* znak;
    };
    std::vector<TRozwiniecie> rozwin;
    const bool dalej = Szczegoly == 2 || (Szczegoly == 1 && glebokosc == 0);
    for (const TWierszNS* r : RzedyPoziomu(wiersze, t.Klucz)) {
        const char typ = PierwszyZnak(Pole(*r, "TYP"));
        const std::string symb = Trim(Pole(*r, "SYMB"));
        TMLine& b = blok.NowyBlok();
        b.Styl = "NORM";
        TLinia& l = b.NowaLinia();
        l.DodajDoPrawej(std::string(static_cast<std::size_t>(glebokosc), '.') + NumerWiersza(*r), glebokosc + 5);
        l.DodajOdstep(2);
        l.DodajDoLewej(std::string(1, typ), 3);
        l.DodajDoLewej(NormaOdw(typ) && !symb.empty() ? TrimRight(SymbolOdwolania(symb)) : symb, 17).BezZawijania =
            true;
        l.DodajOdstep(1);
        TPole& znak = l.DodajDoLewej(Pole(*r, "MOD"), 3);
        l.DodajDoLewej(K(NazwaPozycji(*pamiec_, *r, nazwy)), 64);
        l.DodajDoLewej(NazwaJm(Pole(*r, "SJM")), 12 - glebokosc);
        std::string ilosc;
        if (!t.Bazowy) {
            const std::string wzor = Trim(Pole(*r, "WZOR"));
            Extended x = PoleLiczba(*r, "ILOSC");
            if (!wzor.empty()) x = t.Dane ? PoliczWzorWykopu(wzor, *t.Dane, true) : ObliczWzorLubZero(wzor);
            ilosc = TekstIlosci(x, t.Dane ? 2 : 5);
        }
        l.DodajDoPrawej(ilosc, 13).BezZawijania = true;
        if (dalej && (typ == 'A' || typ == 'W'))
            rozwin.push_back({&b, {t.Klucz.Symbol, Pole(*r, "LP1"), Pole(*r, "LP2"), Pole(*r, "LP3")}, &znak});
    }
    for (const TRozwiniecie& r : rozwin) {
        TTresc pod;
        if (!Rozwiaz(r.klucz, pod)) continue;
        const bool powrot = std::any_of(pod.Elementy.begin(), pod.Elementy.end(), [&](const std::string& e) {
            return std::find(sciezka_.begin(), sciezka_.end(), e) != sciezka_.end();
        });
        if (powrot) {
            r.znak->SetTekst(ZnakPowtorzenia());
            continue;
        }
        const std::size_t dlugosc = sciezka_.size();
        sciezka_.insert(sciezka_.end(), pod.Elementy.begin(), pod.Elementy.end());
        PustaLinia(r.blok->Wstepne, "Odstep2");
        Wypisz(*r.blok, pod, glebokosc + 1);
        PustaLinia(r.blok->Stopka, "Odstep");
        sciezka_.resize(dlugosc);
    }
}

}  // namespace lurax
