// Styles and the style sheet of the printout document.
#include "print/Jednostki.h"
#include "print/LineDruk.h"

#include "core/ext_Kody.h"

#include <cmath>

namespace lurax {
namespace {

// Compares byte by byte without regard to case, so texts of different length never match.
bool TenSam(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AnsiUpCase(a[i]) != AnsiUpCase(b[i])) return false;
    return true;
}

constexpr std::string_view kStylDomyslny = "Domyslny";

}  // namespace

// ---- TStyl

TStyl::TStyl(TStyle& arkusz)
    : WysokoscZnaku(kWysokoscStronyMM / static_cast<float>(arkusz.Dokument().LiniiNaStrone())),
      SzerokoscZnaku(kSzerokoscStronyMM / 132.0f),
      fArkusz(arkusz) {}

// The colour changes no measurement, so the metrics are kept, unlike in `SetAtrybuty` and
// `SetCzcionka`.
void TStyl::SetKolor(std::int32_t kolor) {
    if (kolor == Kolor) return;
    Kolor = kolor;
    Zmieniony = true;
}

void TStyl::SetAtrybuty(std::uint8_t atrybuty) {
    if (atrybuty == Atrybuty) return;
    Atrybuty = atrybuty;
    Zmieniony = true;
    UpuscMetryki();
}

void TStyl::SetCzcionka(std::string_view nazwa) {
    if (nazwa == Czcionka) return;
    Czcionka = nazwa;
    Zmieniony = true;
    UpuscMetryki();
}

void TStyl::SetCharset(std::int32_t charset) {
    if (charset == Charset) return;
    Charset = charset;
    Zmieniony = true;
}

// The cell keeps its proportions: at 132 columns the height is the page height divided by the
// lines per page, and at 66 both width and height double. Without `przelicz`, or for a count of 0
// or less, only the number is stored and the cell stays as it was.
void TStyl::SetKolumny(std::int32_t n, bool przelicz) {
    if (n == Kolumny && !Zmieniony) return;
    Zmieniony = true;
    Kolumny = n;
    if (przelicz && n > 0) {
        WysokoscZnaku = kWysokoscStronyMM * 132.0f / (static_cast<float>(fArkusz.Dokument().LiniiNaStrone()) * n);
        SzerokoscZnaku = kSzerokoscStronyMM / static_cast<float>(n);
    }
}

void TStyl::ZbudujFont() {
    TOpisCzcionki o;
    o.Nazwa = Czcionka;
    o.Wysokosc = MmNaJednostki(WysokoscZnaku);
    o.Szerokosc = MmNaJednostki(SzerokoscZnaku);
    o.Pogrubiona = Atrybuty & 1;
    o.Kursywa = Atrybuty & 2;
    o.Podkreslona = Atrybuty & 4;
    o.Charset = Charset;
    IMiernikTekstu& miernik = MiernikTekstu();
    auto m = miernik.Metryki(o);
    // Digits must fit the cell: a face wider or taller than asked is shrunk once.
    const int szer = m->Szerokosc("1234567890");
    const int wys = m->Wysokosc;
    bool zmiana = false;
    // Ten digits are compared with ten cells. Asked for 10 units, with digits measuring 125, the
    // width becomes trunc(100 / 125 * 10) = 8.
    if (szer > 0 && 10 * o.Szerokosc < szer) {
        o.Szerokosc = static_cast<int>(std::trunc(10.0 * o.Szerokosc / szer * o.Szerokosc));
        zmiana = true;
    }
    if (wys > 0 && o.Wysokosc < wys) {
        // The same in height: 20 asked and 25 measured gives trunc(20 / 25 * 20) = 16.
        o.Wysokosc = static_cast<int>(std::trunc(static_cast<double>(o.Wysokosc) / wys * o.Wysokosc));
        zmiana = true;
    }
    // The new metrics are taken without a second check, so a face that still exceeds the cell is
    // used as it is.
    if (zmiana) m = miernik.Metryki(o);
    fFont.Opis = o;
    fFont.Metryki = m;
    fFont.Kolor = static_cast<TKolor>(Kolor);
    fWysokoscTekstu = m->Wysokosc;  // "A" on one line
    fSzerokoscZera = m->Szerokosci['0'];
    // `GetFont` compares this with the current scale and builds the font again when it has
    // changed, since the sizes above are in device units.
    fWspMM = Wydruki_WspMM();
    fZbudowana = true;
    // Unique across all styles: a field measured in one style must measure again in another.
    static std::uint32_t licznik = 0;
    fGeneracja = ++licznik;
}

const TFont& TStyl::GetFont() {
    if (Zmieniony || !fZbudowana || fWspMM != Wydruki_WspMM()) {
        ZbudujFont();
        // Cleared after the build, so that a build which throws is tried again on the next call.
        Zmieniony = false;
    }
    return fFont;
}

int TStyl::WysokoscTekstu() {
    // Brings the font up to date first; the cached number may belong to an older size or scale.
    GetFont();
    return fWysokoscTekstu;
}

float TStyl::WysokoscTekstuMM() { return static_cast<float>(JednostkiNaMm(WysokoscTekstu())); }

int TStyl::SzerokoscZera() {
    GetFont();
    return fSzerokoscZera;
}

// A style answers to its name and to its description alike.
bool TStyl::PasujeNazwa(std::string_view nazwa) const { return TenSam(Nazwa, nazwa) || TenSam(Opis, nazwa); }

// ---- TStyle

TStyle::TStyle(TMLineWydruk& dokument) : fDokument(dokument) {
    // Index 0 is the default style and must exist, because `Styl` returns it when a name is not
    // found.
    auto d = std::make_unique<TStyl>(*this);
    d->Nazwa = kStylDomyslny;
    fStyle.push_back(std::move(d));
}

TStyl* TStyle::Znajdz(std::string_view nazwa) {
    // The default style is skipped: it cannot be found or changed by name. With several matches
    // the first one added wins.
    for (std::size_t i = 1; i < fStyle.size(); ++i)
        if (fStyle[i]->PasujeNazwa(nazwa)) return fStyle[i].get();
    return nullptr;
}

TStyl& TStyle::Styl(std::string_view nazwa) {
    TStyl* s = Znajdz(nazwa);
    return s ? *s : *fStyle[0];
}

TStyl& TStyle::ZnajdzLubDodaj(std::string_view nazwa) {
    if (TStyl* s = Znajdz(nazwa)) return *s;
    fStyle.push_back(std::make_unique<TStyl>(*this));
    // A name that fell back to the default style may now find this one.
    ++fWersja;
    return *fStyle.back();
}

TStyl& TStyle::UstawStyl(std::string_view nazwa, std::int32_t kolor, std::string_view czcionka, std::uint8_t atrybuty,
                         std::int32_t kolumny) {
    TStyl& s = ZnajdzLubDodaj(nazwa);
    s.SetKolor(kolor);
    s.SetKolumny(kolumny, true);
    s.SetAtrybuty(atrybuty);
    s.SetCzcionka(czcionka);
    // Names a newly added style, and also renames one that was found by its description or in
    // other letter case.
    s.Nazwa = nazwa;
    return s;
}

TStyl& TStyle::UstawStylOpis(std::string_view nazwa, std::int32_t kolor, std::int32_t grupa, std::string_view opis,
                             std::string_view czcionka, std::uint8_t atrybuty, std::int32_t kolumny) {
    TStyl& s = UstawStyl(nazwa, kolor, czcionka, atrybuty, kolumny);
    s.Grupa = grupa;
    s.Opis = opis;
    return s;
}

// Takes the cell in millimetres instead of deriving it from a column count, and leaves `Kolumny`
// as it was.
TStyl& TStyle::UstawStylWymiary(std::string_view nazwa, std::int32_t kolor, std::string_view czcionka,
                                std::uint8_t atrybuty, float szerokoscMM, float wysokoscMM) {
    TStyl& s = ZnajdzLubDodaj(nazwa);
    s.SetKolor(kolor);
    s.WysokoscZnaku = wysokoscMM;
    s.SzerokoscZnaku = szerokoscMM;
    s.SetAtrybuty(atrybuty);
    s.SetCzcionka(czcionka);
    s.Nazwa = nazwa;
    // The two sizes were assigned directly, so the style is marked even if no setter saw a change.
    s.OznaczZmiane();
    return s;
}

// Goes by name: styles known here are overwritten, unknown ones added, and the others stay. The
// default style of the other sheet is not taken over.
void TStyle::Przepisz(const TStyle& inne) {
    for (std::size_t i = 1; i < inne.fStyle.size(); ++i) {
        const TStyl& z = *inne.fStyle[i];
        TStyl& s = UstawStylWymiary(z.Nazwa, z.Kolor, z.Czcionka, z.Atrybuty, z.SzerokoscZnaku, z.WysokoscZnaku);
        s.SetCharset(z.Charset);
        s.Grupa = z.Grupa;
        s.Opis = z.Opis;
    }
}

// The three methods here leave out the default style, so a change to it alone is not reported.
bool TStyle::Zmienione() const {
    for (std::size_t i = 1; i < fStyle.size(); ++i)
        if (fStyle[i]->Zmieniony) return true;
    return false;
}

void TStyle::OznaczZmiany() {
    for (std::size_t i = 1; i < fStyle.size(); ++i) fStyle[i]->Zmieniony = true;
}

void TStyle::WyczyscZmiany() {
    for (std::size_t i = 1; i < fStyle.size(); ++i) fStyle[i]->Zmieniony = false;
}

void TStyle::UsunStyle() {
    // Pointers and references to the removed styles are dead after this; the default style keeps
    // its address.
    fStyle.resize(1);
    ++fWersja;
}

}  // namespace lurax
