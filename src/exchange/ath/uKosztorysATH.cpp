// The ATH object's life cycle and the reader: loading the file, the quoted-printable repair,
// the line and section syntax, the value rules and the labour-name rule. The sections
// themselves are in uKosztorysATH_Sekcje.cpp.
#include "exchange/ath/uKosztorysATH.h"
#include "exchange/ath/uKosztorysATH_Czytnik.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/SysUtils.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"

#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lurax {
namespace {

constexpr char kESC = 27;

bool Cyfra(char c) { return c >= '0' && c <= '9'; }

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Escapes decoded left to right, each once; then TABs become blanks.
std::string Dekoduj(std::string_view pole) {
    std::string wynik;
    wynik.reserve(pole.size());
    for (std::size_t i = 0; i < pole.size(); ++i) {
        if (pole[i] != kESC) {
            wynik += pole[i] == '\t' ? ' ' : pole[i];
            continue;
        }
        if (i + 2 < pole.size() && Cyfra(pole[i + 1]) && Cyfra(pole[i + 2])) {
            const char c = static_cast<char>((pole[i + 1] - '0') * 10 + (pole[i + 2] - '0'));
            wynik += c == '\t' ? ' ' : c;
        } else {
            wynik += '?';
        }
        i += 2;
    }
    return wynik;
}

// The text's lines, split at CR LF, LF or CR, one after another as views into the text: a
// file of a million lines is walked without a copy of each.
class TLinie {
public:
    explicit TLinie(std::string_view tekst) : fTekst(tekst) {}
    bool Nastepna(std::string_view& linia) {
        if (fP >= fTekst.size()) return false;
        std::size_t k = fP;
        while (k < fTekst.size() && fTekst[k] != '\r' && fTekst[k] != '\n') ++k;
        linia = fTekst.substr(fP, k - fP);
        if (k < fTekst.size() && fTekst[k] == '\r' && k + 1 < fTekst.size() && fTekst[k + 1] == '\n') ++k;
        fP = k + 1;
        return true;
    }

private:
    std::string_view fTekst;
    std::size_t fP = 0;
};

// A line "counts" for the repair when its first "=" is followed directly by "3D".
bool WygladaNaQP(std::string_view linia) {
    const std::size_t r = linia.find('=');
    return r != std::string_view::npos && linia.substr(r + 1, 2) == "3D";
}

// "=XY" becomes the character of hexadecimal XY; a "=" without two characters after it stays.
std::string DekodujQP(std::string_view linia, int wiersz) {
    std::string wynik;
    wynik.reserve(linia.size());
    for (std::size_t i = 0; i < linia.size(); ++i) {
        if (linia[i] != '=' || i + 2 >= linia.size()) {
            wynik += linia[i];
            continue;
        }
        const int a = Hex(linia[i + 1]), b = Hex(linia[i + 2]);
        if (a < 0 || b < 0) BladLiczbyATH(wiersz, "", linia.substr(i, 3));
        wynik += static_cast<char>(a * 16 + b);
        i += 2;
    }
    return wynik;
}

// A decimal integer with an optional sign that fits 32 bits.
bool CalkowitaATH(std::string_view t, std::int32_t& wynik) {
    std::size_t i = 0;
    const bool minus = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!Cyfra(t[i])) return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (minus) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    wynik = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

// ---- Value syntax

std::string PoleATH(std::string_view wartosc, int i) {
    std::size_t p = 0;
    for (int n = 1; n < i; ++n) {
        const std::size_t t = wartosc.find('\t', p);
        if (t == std::string_view::npos) return {};
        p = t + 1;
    }
    const std::size_t k = wartosc.find('\t', p);
    return Dekoduj(wartosc.substr(p, k == std::string_view::npos ? std::string_view::npos : k - p));
}

std::string FormatujATH(std::string_view wzor, std::initializer_list<std::string_view> wartosci) {
    std::string wynik;
    auto it = wartosci.begin();
    for (std::size_t i = 0; i < wzor.size(); ++i) {
        if (wzor[i] == '%' && i + 1 < wzor.size() && (wzor[i + 1] == 's' || wzor[i + 1] == 'd') &&
            it != wartosci.end()) {
            wynik += *it++;
            ++i;
        } else {
            wynik += wzor[i];
        }
    }
    return wynik;
}

void BladLiczbyATH(int wiersz, std::string_view klucz, std::string_view wartosc) {
    throw EConvertError(
        FormatujATH("Nieprawidłowa liczba w wierszu %d: %s=%s"_cpv, {std::to_string(wiersz), klucz, wartosc}));
}

int TPlikATH::TSekcja::Znajdz(std::string_view klucz) const {
    for (std::size_t i = 0; i < Linie.size(); ++i) {
        if (DlugosciKluczy[i] != klucz.size()) continue;
        if (AnsiSameText(Linie[i].substr(0, klucz.size()), klucz)) return static_cast<int>(i);
    }
    return -1;
}

std::string_view TPlikATH::TSekcja::Wartosc(std::string_view klucz) const {
    const int i = Znajdz(klucz);
    return i < 0 ? std::string_view() : Linie[i].substr(klucz.size() + 1);
}

std::int32_t TPlikATH::TCzytnik::Calkowita(std::string_view klucz, int i) const {
    const std::string t = Tekst(klucz, i);
    std::int32_t v = 0;
    if (t.empty()) return 0;
    if (!CalkowitaATH(t, v)) BladLiczbyATH(s.Wiersz(s.Znajdz(klucz)), klucz, t);
    return v;
}

Extended TPlikATH::TCzytnik::Liczba(std::string_view klucz, int i) const {
    std::string t = Tekst(klucz, i);
    if (const std::size_t k = t.find('.'); k != std::string::npos) t[k] = ',';
    if (const std::size_t b = t.find(' '); b != std::string::npos) {
        t.resize(b);
        f.Komunikaty.push_back(
            FormatujATH("Podejrzana wartość w wierszu %d: %s=... - spacja zamiast znaku tabulacji?"_cpv,
                        {std::to_string(s.Wiersz(s.Znajdz(klucz))), klucz}));
    }
    Extended v = 0;
    if (t.empty()) return 0;
    if (!TextToFloat(t, v, ',')) BladLiczbyATH(s.Wiersz(s.Znajdz(klucz)), klucz, t);
    return v;
}

// The exact figure where this program wrote one beside the standard key and it is that
// figure in the standard form: a file edited by another program, which left this
// program's key alone, keeps the edited standard value.
Extended TPlikATH::TCzytnik::LiczbaDokladna(std::string_view klucz, int i) const {
    const Extended v = Liczba(klucz, i);
    const std::string dokladny = std::string(klucz) + "x";
    if (!s.Jest(dokladny)) return v;
    const Extended d = Liczba(dokladny, i);
    return std::fabs(d - v) <= 0.000005L + 1e-9L * std::fabs(v) ? d : v;
}

// ---- Life cycle

TPlikATH::TPlikATH() = default;

TPlikATH::~TPlikATH() { Wyczysc(); }

void TPlikATH::Wyczysc() {
    NazwaPliku.clear();
    ZnacznikFormatu.clear();
    Program[0].clear();
    Program[1].clear();
    NazwaKosztorysu.clear();
    Inwestorski = BezMatInw = BezWartosci = false;
    Wartosc = 0;
    for (std::string& t : TekstyTytulu) t.clear();
    for (Single& s : Stawki) s = 0;
    for (std::uint8_t& o : OdCzego) o = 0;
    KwotaKosztow = KwotaZysku = 0;
    VATzwolniony = false;
    StawkaVATzwolniona = 0;
    RodzajKosztorysu = -1;
    for (int& b : BazyDokladne) b = -1;
    BezZaokraglen = TypJednostek = DokladnoscIlosci = DokladnoscCen = -1;
    for (Single& w : WspPoziomow) w = 1;
    StawkaKzPoziomow = 0;
    MaStawkeKzPoziomow = false;
    CPVSymbol.clear();
    CPVNazwa.clear();
    Obiekt.clear();
    PodzialOpisu = false;
    Nieprzeniesione.clear();
    Zasoby.clear();
    Grupy.clear();
    Pozycje.clear();
    Skladniki.clear();
    Naklady.clear();
    Komunikaty.clear();
    KomunikatowPoOdczycie = 0;
    fMaxPoziom = 0;
    fLiteryStrix.clear();
    fZasobyWgNumeru.clear();
    fNumeryZasobow.clear();
}

// A number once within the array's bound stays within it (the bound grows with the count),
// so a number in the map never gets into the array: the first resource of a number wins.
void TPlikATH::ZapamietajNumerZasobu(std::int32_t numer, std::int32_t zasob) {
    const auto granica = 2 * static_cast<std::int64_t>(Zasoby.size()) + 64;
    if (numer < 0 || numer > granica) {
        fNumeryZasobow.emplace(numer, zasob);
        return;
    }
    const auto i = static_cast<std::size_t>(numer);
    if (i >= fZasobyWgNumeru.size()) fZasobyWgNumeru.resize(i + 1, -1);
    if (fZasobyWgNumeru[i] < 0 && (fNumeryZasobow.empty() || !fNumeryZasobow.contains(numer)))
        fZasobyWgNumeru[i] = zasob;
}

std::int32_t TPlikATH::ZasobONumerze(std::int32_t numer) const {
    if (numer >= 0 && static_cast<std::size_t>(numer) < fZasobyWgNumeru.size() &&
        fZasobyWgNumeru[static_cast<std::size_t>(numer)] >= 0)
        return fZasobyWgNumeru[static_cast<std::size_t>(numer)];
    if (fNumeryZasobow.empty()) return -1;
    const auto it = fNumeryZasobow.find(numer);
    return it == fNumeryZasobow.end() ? -1 : it->second;
}

// ---- Reading

void TPlikATH::Wczytaj(const std::string& plik) {
    Wyczysc();
    std::string tekst;
    try {
        TFileStream f(plik, fmOpenRead | fmShareDenyWrite);
        const std::int64_t rozmiar = f.Size();
        if (rozmiar > kMaxRozmiarATH)
            throw ESafeException(FormatujATH("Plik \"%s\" jest za duży."_cpv, {FromUtf8(plik)}));
        tekst.resize(static_cast<std::size_t>(rozmiar));
        if (rozmiar > 0) f.ReadBuffer(tekst.data(), rozmiar);
    } catch (const EStreamError& e) {
        const int blad = errno;
        throw ESafeException(FormatujATH("Błąd odczytu pliku\r\"%s\" !\r(%s)"_cpv,
                                         {FromUtf8(plik), blad ? FromUtf8(std::strerror(blad)) : e.Message()}));
    }
    WczytajTekst(std::filesystem::path(plik).stem().string(), tekst);
}

void TPlikATH::WczytajTekst(const std::string& nazwaPliku, std::string_view tekst) {
    Wyczysc();
    NazwaPliku = FromUtf8(nazwaPliku);
    int podejrzane = 0;
    TLinie poczatek(tekst);
    std::string_view l;
    for (int i = 0; i < 6 && poczatek.Nastepna(l); ++i) podejrzane += WygladaNaQP(l);
    // The repaired text keeps the lines as they were split: a decoded CR or LF stays inside
    // its line. Every line is repaired before any section is read.
    std::vector<std::string> naprawione;
    if (podejrzane >= 3) {
        Komunikaty.push_back("Podejrzane kodowanie pliku: Quoted-Printable ! Próbuję zdekodować..."_cp);
        TLinie linie(tekst);
        for (int i = 0; linie.Nastepna(l); ++i) naprawione.push_back(DekodujQP(l, i));
    }

    TSekcja sekcja;
    bool wSekcji = false;
    auto przetworz = [&](int wiersz) {
        if (!wSekcji) return;
        sekcja.WierszKonca = wiersz;
        Przetworz(sekcja);
    };
    int i = 0;
    auto linia = [&](std::string_view w) {
        if (w.empty()) return;
        if (w.front() == '[' && w.back() == ']' && w.size() >= 2) {
            przetworz(i);
            RozbierzNaglowek(w.substr(1, w.size() - 2), i, sekcja);
            sekcja.Oproznij();
            wSekcji = true;
        } else if (wSekcji) {
            sekcja.Dodaj(w);
        }
    };
    try {
        if (naprawione.empty()) {
            for (TLinie linie(tekst); linie.Nastepna(l); ++i) linia(l);
        } else {
            for (; i < static_cast<int>(naprawione.size()); ++i) linia(naprawione[static_cast<std::size_t>(i)]);
        }
        przetworz(i);
    } catch (const EAbort&) {
        // A silent abort only ends the walk.
    }
    PoprawNazwyRobocizny();
    KomunikatowPoOdczycie = static_cast<int>(Komunikaty.size());
}

void TPlikATH::RozbierzNaglowek(std::string_view tekst, int wiersz, TSekcja& sekcja) {
    std::size_t p = tekst.size();
    while (p > 0 && Cyfra(tekst[p - 1])) --p;
    if (p == tekst.size()) {
        sekcja.Nazwa = std::string(tekst);
        return;  // the section number stays
    }
    const std::string_view cyfry = tekst.substr(p);
    sekcja.Nazwa = std::string(tekst.substr(0, p == 0 ? 0 : p - 1));
    if (!CalkowitaATH(cyfry, sekcja.Numer)) BladLiczbyATH(wiersz, sekcja.Nazwa, cyfry);
}

void TPlikATH::Przetworz(const TSekcja& s) {
    TCzytnik c(*this, s);
    const std::string& n = s.Nazwa;
    if (n == "KOSZTORYS ATHENASOFT") c.Naglowek();
    else if (n == "STRONA TYT") c.StronaTytulowa();
    else if (n == "NARZUTY NORMA") c.Narzuty(false);
    else if (n == "NARZUTY SZCZEGÓŁOWE STRIX"_cpv || n == "NARZUTY OGÓLNE STRIX"_cpv) c.Narzuty(true);
    else if (n == "RMS ZEST") c.ZasobRMS();
    else if (n == "ELEMENT") c.Element();
    else if (n == "POZYCJA") c.Pozycja(TAthPoz::kPozycja);
    else if (n == "RUSZTOWANIA") c.Pozycja(TAthPoz::kRusztowanie);
    else if (n == "TRANSPORT") c.Pozycja(TAthPoz::kTransport);
    else if (n == "MNOŻNIKI RMS"_cpv) c.Mnozniki();
    else if (n == "PRZEDMIAR") c.Przedmiar();
    else if (n == "RMS") c.Naklad();
    else if (n == "UWAGI") c.Uwagi();
}

// When every labour resource carries one and the same name, the other program wrote its
// generic labour; it gets this program's generic name.
void TPlikATH::PoprawNazwyRobocizny() {
    int zmiany = 0;
    const std::string* poprzednia = nullptr;
    for (const auto& z : Zasoby) {
        if (z->Typ != kAthR) continue;
        if (!poprzednia || *poprzednia != z->Nazwa) ++zmiany;
        poprzednia = &z->Nazwa;
    }
    if (zmiany != 1) return;
    for (const auto& z : Zasoby)
        if (z->Typ == kAthR) z->Nazwa = "Robotnik budowlany";
}

}  // namespace lurax
