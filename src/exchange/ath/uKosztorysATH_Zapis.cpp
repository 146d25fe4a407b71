// Writing an ATH file from the records: the sections in their order, numbers and escaped
// texts in the file's forms, cp1250 with CR LF, through a temporary file renamed over the
// target so that a failed write leaves the old file as it was.
#include "exchange/ath/uKosztorysATH.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/StartUtils.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Ext.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lurax {

std::string LiczbaATH(Extended x) {
    std::string t = FixStr5(x);
    for (char& c : t)
        if (c == ',') c = '.';
    if (const std::size_t k = t.find('.'); k != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    // A value that rounds to nothing is 0, never "-0".
    if (t == "-0") t = "0";
    return t;
}

std::string LiczbaATHDokladna(Extended x) {
    // Five decimals are the file's usual form; more only where they would lose something
    // (a share of a millionth of a unit at most stays behind).
    const Extended w = x * 100000;
    if (!(std::fabs(x) < 1e12L) || std::fabs(w - std::nearbyint(w)) < 1e-6L) return LiczbaATH(x);
    std::string t = FixStr(10, x);
    for (char& c : t)
        if (c == ',') c = '.';
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    if (t == "-0") t = "0";
    return t;
}

std::string KodujTekstATH(std::string_view tekst) {
    std::string wynik;
    wynik.reserve(tekst.size());
    for (const char c : tekst) {
        const auto kod = static_cast<unsigned char>(c);
        if (kod >= 32) {
            wynik += c;
            continue;
        }
        wynik += '\x1B';
        wynik += static_cast<char>('0' + kod / 10);
        wynik += static_cast<char>('0' + kod % 10);
    }
    return wynik;
}

namespace {

class TPisarz {
public:
    void Sekcja(std::string_view naglowek) {
        if (!fTekst.empty()) fTekst += "\r\n";
        fTekst += '[';
        fTekst += naglowek;
        fTekst += "]\r\n";
    }
    void Linia(std::string_view klucz, std::string_view wartosc) {
        fTekst += klucz;
        fTekst += '=';
        fTekst += wartosc;
        fTekst += "\r\n";
    }
    // Texts of every key are escaped: a control character in an index or a unit name
    // would otherwise break the line and could start a section of its own.
    void Tekst(std::string_view klucz, std::string_view t) { Linia(klucz, KodujTekstATH(t)); }
    void Liczba(std::string_view klucz, Extended x) { Linia(klucz, LiczbaATH(x)); }
    // Numbers in the format's own form (5 decimals); where that form loses something, the
    // exact figures follow in a key of their own (the key and "x"), which only this program
    // reads. Every field of the value goes there when one needs it.
    void Dokladna(std::string_view klucz, std::initializer_list<Extended> x) {
        std::string zwykla, dokladna;
        bool inna = false;
        for (const Extended& v : x) {
            if (&v != x.begin()) {
                zwykla += '\t';
                dokladna += '\t';
            }
            const std::string z = LiczbaATH(v), d = LiczbaATHDokladna(v);
            inna = inna || z != d;
            zwykla += z;
            dokladna += d;
        }
        Linia(klucz, zwykla);
        if (inna) Linia(std::string(klucz) + "x", dokladna);
    }
    void Dokladna(std::string_view klucz, Extended x) { Dokladna(klucz, {x}); }
    // A key that only this program reads, written exactly and only when it says something.
    void Kwota(std::string_view klucz, Extended x) {
        if (std::fabs(x) >= 1e-6L) Linia(klucz, LiczbaATHDokladna(x));
    }
    // Room for the whole text at once: grown by doubling, a 25 MB text was copied again at
    // every step into fresh memory, each new page a fault (at 50 000 items the export took
    // twice as long). Room reserved and never written costs no page.
    void Rezerwuj(std::size_t bajtow) { fTekst.reserve(bajtow); }
    std::string Koniec() {
        if (!fTekst.empty()) fTekst += "\r\n";
        return std::move(fTekst);
    }

private:
    std::string fTekst;
};

std::string Tab(std::initializer_list<std::string> pola) {
    std::string w;
    for (const std::string& p : pola) {
        if (&p != pola.begin()) w += '\t';
        w += p;
    }
    return w;
}

// NORMA base lines: "1" when the set reaches beyond the direct costs, else "10".
void LinieBazy(TPisarz& p, std::uint8_t baza) {
    const char* w = (baza & ~(kOdR | kOdM | kOdS)) ? "1" : "10";
    if (baza & kOdR) p.Linia("nr", w);
    if (baza & kOdM) p.Linia("nm", w);
    if (baza & kOdS) p.Linia("ns", w);
}

void Narzut(TPisarz& p, int k, std::string_view nazwa, Single stawka, const char* op, int baza) {
    if (std::fabs(static_cast<Extended>(stawka)) < 1e-6L) return;
    p.Sekcja("NARZUTY NORMA " + std::to_string(k));
    p.Tekst("na", nazwa);
    p.Linia("wa", Tab({LiczbaATH(static_cast<Extended>(stawka) * 100), "1", "0"}));
    p.Linia("op", op);
    if (baza >= 0) LinieBazy(p, static_cast<std::uint8_t>(baza));
    else p.Linia("nc", "1");
}

// A resource of a kind the reader did not recognise stays unrecognised when written again.
char LiteraTypu(std::uint8_t typ) {
    switch (typ) {
        case kAthR: return 'R';
        case kAthM: return 'M';
        case kAthS: return 'S';
        default: return '?';
    }
}

void ZapiszPozycje(TPisarz& p, const TPlikATH& f, const TAthPoz& poz) {
    const auto& Skladniki = f.Skladniki;
    const auto& Naklady = f.Naklady;
    if (poz.Rodzaj == TAthPoz::kRusztowanie) {
        p.Sekcja("RUSZTOWANIA " + std::to_string(poz.NrRusztowania));
        p.Tekst("na", poz.Nazwa);
        p.Liczba("ww", poz.ww);
        p.Liczba("sz", poz.sz);
    } else if (poz.Rodzaj == TAthPoz::kTransport) {
        p.Sekcja("TRANSPORT");
        p.Tekst("na", poz.Nazwa);
        p.Liczba("ob", poz.Odleglosc);
        p.Linia("lp", std::to_string(poz.Kursy));
    } else {
        p.Sekcja("POZYCJA");
        p.Tekst("na", poz.Nazwa);
        p.Linia("pd", Tab({"", KodujTekstATH(poz.Katalog), KodujTekstATH(poz.Pozycja)}));
        p.Dokladna("ob", poz.Ilosc);
        p.Linia("jm", Tab({KodujTekstATH(poz.NazwaJM), KodujTekstATH(poz.KodJM)}));
        p.Linia("op", poz.CenaStala ? "1" : "0");
        p.Dokladna("kj", {poz.KosztyJedn[0], poz.KosztyJedn[1], poz.KosztyJedn[2]});
        p.Dokladna("cj", poz.CenaJedn);
        if (poz.Rusztowanie != 0) p.Linia("ru", std::to_string(poz.Rusztowanie));
        if (!poz.KodJMWlasny.empty())
            p.Linia("jmp", Tab({KodujTekstATH(poz.KodJMWlasny), LiczbaATHDokladna(poz.IloscWlasna)}));
        if (!poz.KodJMNormy.empty()) p.Tekst("jmn", poz.KodJMNormy);
        if (poz.StanCeny != TAthPoz::kCenaNieznana)
            p.Linia("cr", Tab({std::to_string(poz.StanCeny), LiczbaATHDokladna(poz.CenaPozycji)}));
    }
    if (poz.MaWartosc) p.Linia("wpo", LiczbaATHDokladna(poz.WartoscPoz));
    if (poz.PierwszySkl >= 0) {
        p.Sekcja("PRZEDMIAR");
        for (std::int32_t i = poz.PierwszySkl; i <= poz.OstatniSkl && i < std::ssize(Skladniki); ++i) {
            const TAthSkl& l = *Skladniki[i];
            if (l.Rodzaj == TAthSkl::kTekst) p.Linia("ko", "\t" + KodujTekstATH(l.Tekst));
            else p.Linia("wo", "\t1\t" + KodujTekstATH(l.Tekst));
        }
    }
    if (poz.Wsp[0] != 1 || poz.Wsp[1] != 1 || poz.Wsp[2] != 1) {
        p.Sekcja("MNOŻNIKI RMS"_cpv);
        p.Liczba("wr", poz.Wsp[0]);
        p.Liczba("wm", poz.Wsp[1]);
        p.Liczba("ws", poz.Wsp[2]);
    }
    for (std::int32_t i = std::max(poz.PierwszyNaklad, 0); i <= poz.OstatniNaklad && i < std::ssize(Naklady); ++i) {
        const TAthNaklad& n = Naklady[i];
        p.Sekcja("RMS " + std::to_string(n.NumerZasobu));
        p.Dokladna("nz", n.Ilosc);
        p.Linia("np", n.LiczPomocnicze ? "1" : "0");
        if (n.Pomocniczy != TAthNaklad::kZwykly) {
            p.Linia("op", n.Pomocniczy == TAthNaklad::kProcentR ? "R" : "M");
            p.Liczba("wa", n.WartoscPomocn);
        }
    }
}

void ZapiszNaglowekATH(TPisarz& p, const TPlikATH& f) {
    p.Sekcja("KOSZTORYS ATHENASOFT");
    p.Linia("wf", "1");
    p.Linia("pr", Tab({"LURAX", f.WersjaZapisu.empty() ? WersjaProgramuNET() : f.WersjaZapisu}));
    p.Tekst("nan", f.NazwaKosztorysu);
    p.Linia("opn", Tab({f.Inwestorski ? "2" : "0", "0", f.BezMatInw ? "2" : "0"}));
    p.Linia("prn", "2\t2\t2\t3\t2\t0\t5");
    p.Liczba("wk", f.Wartosc);
    p.Kwota("kwk", f.KwotaKosztow);
    p.Kwota("kwz", f.KwotaZysku);
    if (f.VATzwolniony) p.Liczba("vzw", static_cast<Extended>(f.StawkaVATzwolniona) * 100);
    if (f.RodzajKosztorysu >= 0) p.Linia("rk", std::to_string(f.RodzajKosztorysu));
    static constexpr const char* kBazy[3] = {"bko", "bz", "bdk"};
    for (int i = 0; i < 3; ++i)
        if (f.BazyDokladne[i] >= 0) p.Linia(kBazy[i], std::to_string(f.BazyDokladne[i]));
    if (f.BezZaokraglen >= 0) p.Linia("zao", f.BezZaokraglen ? "0" : "1");
    if (f.TypJednostek >= 0) p.Linia("tj", std::to_string(f.TypJednostek));
    if (f.DokladnoscIlosci >= 0 && (f.DokladnoscIlosci != 3 || f.DokladnoscCen != 2))
        p.Linia("dok", Tab({std::to_string(f.DokladnoscIlosci), std::to_string(f.DokladnoscCen)}));
    const Single* w = f.WspPoziomow;
    if (w[0] != 1 || w[1] != 1 || w[2] != 1) p.Linia("wsp", Tab({LiczbaATH(w[0]), LiczbaATH(w[1]), LiczbaATH(w[2])}));
    if (f.MaStawkeKzPoziomow) p.Liczba("kzp", static_cast<Extended>(f.StawkaKzPoziomow) * 100);
}

// The title page's texts, the CPV code and the object, then the notes on what did not pass.
void ZapiszStroneTytulowaATH(TPisarz& p, const TPlikATH& f) {
    static constexpr const char* kTytul[TPlikATH::kTekstowTytulu] = {"ni",  "ai", "nw", "aw", "nfn",
                                                                     "afn", "nb", "ab", "br", "nk"};
    p.Sekcja("STRONA TYT");
    for (int i = 0; i < TPlikATH::kTekstowTytulu; ++i) p.Tekst(kTytul[i], f.TekstyTytulu[i]);
    if (!f.CPVSymbol.empty()) p.Tekst("cpv", f.CPVSymbol);
    if (!f.CPVNazwa.empty()) p.Tekst("cpn", f.CPVNazwa);
    if (!f.Obiekt.empty()) p.Tekst("nob", f.Obiekt);
    if (f.PodzialOpisu) p.Linia("pbo", "1");
    if (!f.Nieprzeniesione.empty()) {
        p.Sekcja("UWAGI");
        for (const std::string& u : f.Nieprzeniesione) p.Tekst("tx", u);
    }
}

void ZapiszZasobATH(TPisarz& p, const TAthRMS& r) {
    p.Sekcja("RMS ZEST " + std::to_string(r.Numer));
    p.Linia("ty", Tab({std::string(1, LiteraTypu(r.Typ)), r.Pomocniczy ? "1" : "0"}));
    p.Tekst("na", r.Nazwa);
    p.Linia("id", Tab({KodujTekstATH(r.Indeks), "3"}));
    p.Linia("jm", Tab({KodujTekstATH(r.NazwaJM), KodujTekstATH(r.KodJM)}));
    p.Dokladna("ce", r.Cena);
    if (r.MatInw) p.Linia("iin", "");
    if (r.MaWariant)
        p.Linia("rc", Tab({std::to_string(r.WM), LiczbaATHDokladna(r.StawkaWariantu), r.Zamrozona ? "1" : "0",
                           LiczbaATHDokladna(r.CenaWariantu), r.WliczoneKZ ? "1" : "0"}));
    if (r.Typ == kAthS && r.KodJM == "020") {
        p.Dokladna("km", {r.KosztMontazu, r.KosztZaladunku});
        p.Dokladna("kt", {r.KosztTransportu, static_cast<Extended>(r.Odleglosc), r.KosztKm});
    }
}

}  // namespace

std::string TPlikATH::Tekst() const {
    TPisarz p;
    // About twice what the records take (an item's section about 250 bytes, an input's line
    // about 50).
    p.Rezerwuj(4096 + 512 * (Zasoby.size() + Grupy.size() + Pozycje.size()) +
               128 * (Naklady.size() + Skladniki.size()));
    ZapiszNaglowekATH(p, *this);
    ZapiszStroneTytulowaATH(p, *this);

    Narzut(p, 2, "Koszty zakupu", Stawki[kStawkaKz], "1\t1", kOdM);
    Narzut(p, 2, "Koszty pośrednie"_cpv, Stawki[kStawkaKo], "1\t0", OdCzego[kBazaKo]);
    Narzut(p, 2, "Zysk", Stawki[kStawkaZ], "1\t0", OdCzego[kBazaZ]);
    Narzut(p, 1, "Dopłata do robocizny"_cpv, Stawki[kStawkaDopR], "1\t0", kOdR | kOdKz | kOdKo);
    Narzut(p, 1, "Dopłata końcowa"_cpv, Stawki[kStawkaDopl], "1\t0", OdCzego[kBazaDopl]);
    Narzut(p, 1, "VAT", Stawki[kStawkaVAT], "0\t0", -1);

    for (const auto& r : Zasoby) ZapiszZasobATH(p, *r);
    for (const auto& g : Grupy) {
        p.Sekcja("ELEMENT " + std::to_string(g->Poziom));
        p.Tekst("na", g->Nazwa);
        if (g->MaWartosc) p.Liczba("wk", g->Wartosc);
        p.Kwota("kwk", g->KwotaKosztow);
        p.Kwota("kwz", g->KwotaZysku);
        for (std::int32_t i = std::max(g->PierwszaPoz, 0); i <= g->OstatniaPoz && i < std::ssize(Pozycje); ++i)
            ZapiszPozycje(p, *this, *Pozycje[i]);
    }
    return p.Koniec();
}

void TPlikATH::ZapiszDoPliku(const std::string& plik) const {
    const std::string tresc = Tekst();
    const std::string tymczasowy = plik + ".~" + std::to_string(static_cast<long>(::getpid())) + ".tmp";
    try {
        {
            TFileStream f(tymczasowy, fmCreate);
            f.WriteBuffer(tresc.data(), static_cast<std::int64_t>(tresc.size()));
            f.FlushBuffers();
        }
        if (std::rename(tymczasowy.c_str(), plik.c_str()) != 0)
            throw EFCreateError(FileErrorMessage("Cannot create file %s", plik));
    } catch (...) {
        std::remove(tymczasowy.c_str());
        throw;
    }
}

}  // namespace lurax
