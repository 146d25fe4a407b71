// One measurement line: its setters, its text, its cached value and its stored record.
#include "engine/Wermat2_Obiekty_Skladniki.h"

#include "core/units/zbiorJednos.h"
#include "core/BlkStream.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {
namespace {

// Read into the field itself: its room is reused and nothing is copied again.
void CzytajBezKoncowychSpacji(TStream& stream, std::string& s) {
    // Only spaces are cut. A formula made of nothing but spaces becomes empty, so its line counts
    // as `kPusta`.
    BlkReadStr(stream, s);
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

// A multiplicity as the text shows it: three decimals without trailing zeros.
std::string TekstKrotnosci(Extended k) { return ObetnijZera(FixStr3(k)); }

}  // namespace

std::unique_ptr<TSkladnik> TSkladnik::CreateKopia(TPozycja& pozycja, const TSkladnik& zrodlo) {
    auto s = std::make_unique<TSkladnik>(pozycja);
    s->Assign(zrodlo, true);
    return s;
}

std::unique_ptr<TSkladnik> TSkladnik::CreateFromStream(TPozycja& pozycja, int wersja, TStream& stream) {
    auto s = std::make_unique<TSkladnik>(pozycja);
    s->Wczytaj(stream, wersja);
    return s;
}

int TSkladnik::getIndeks() const { return fPozycja.Skladniki().IndexOf(this); }

// ---- Setters

void TSkladnik::Changed(int rodzaj, bool bylaZmienna) {
    // A new number or name leaves the cached value valid, as neither enters the evaluated text; a
    // variable's name comes from the formula, not from `fNazwa`.
    if (rodzaj != kZmianaTekstow) fPoliczony = false;
    fPozycja.Changed(this, rodzaj, kMaskaEl1do8);
    if (rodzaj != kZmianaTekstow && (bylaZmienna || getRodzaj() == kZmienna)) fPozycja.KasujPoliczone(true);
}

void TSkladnik::setNumer(std::int32_t n) {
    if (n == fNumer) return;
    fNumer = n;
    Changed(kZmianaTekstow, false);
}

void TSkladnik::setNazwa(const std::string& s) {
    if (s == fNazwa) return;
    fNazwa = s;
    Changed(kZmianaTekstow, false);
}

void TSkladnik::setTyp(std::uint8_t t) {
    if (t == fTyp) return;
    const bool byla = getRodzaj() == kZmienna;
    fTyp = t;
    Changed(kZmianaWartosci, byla);
}

void TSkladnik::setWzor(const std::string& s) {
    if (s == fWzor) return;
    // The kind is taken before the assignment. When "V1=2" becomes "5" the line is no longer a
    // definition, yet the lines that use V1 must still become stale.
    const bool byla = getRodzaj() == kZmienna;
    fWzor = s;
    Changed(kZmianaWartosci, byla);
}

void TSkladnik::UstawWymiar(Extended& pole, Extended x) {
    // Rounding comes before the comparison, so 2.5004 set over a stored 2.5 counts as no change
    // and sends no notice.
    ZaokraglijDo(x, 0.001L);
    if (!Rozne(x, pole)) return;
    pole = x;
    // A dimension cannot change the line's kind, so false is enough here: `Changed` checks the
    // present kind itself and still catches a definition whose multiplicity changes.
    Changed(kZmianaWartosci, false);
}

void TSkladnik::setDlugosc(Extended x) { UstawWymiar(fDlugosc, x); }
void TSkladnik::setSzerokosc(Extended x) { UstawWymiar(fSzerokosc, x); }
void TSkladnik::setWysokosc(Extended x) { UstawWymiar(fWysokosc, x); }
void TSkladnik::setKrotnosc(Extended x) { UstawWymiar(fKrotnosc, x); }

void TSkladnik::setTekst(const std::string& tekst) {
    // The comparison is with the shown text, not `fWzor`. For formula "2*3" with multiplicity 2,
    // setting "(2*3) * 2" keeps both fields, while setting "2*3" brings the multiplicity back to
    // 1.
    if (tekst == getTekst()) return;
    TWermatUpdate update(fPozycja.Kosztorys());
    const bool byla = getRodzaj() == kZmienna;
    setTyp(kWzor);
    setWzor(tekst);
    setKrotnosc(1);
    Changed(kZmianaWartosci, byla);
}

void TSkladnik::Assign(const TSkladnik& z, bool przelicz) {
    TWermatUpdate update(fPozycja.Kosztorys());
    setNumer(z.fNumer);
    setTyp(z.fTyp);
    setNazwa(z.fNazwa);
    setWzor(z.fWzor);
    setDlugosc(z.fDlugosc);
    setSzerokosc(z.fSzerokosc);
    setWysokosc(z.fWysokosc);
    setKrotnosc(z.fKrotnosc);
    const std::string& zJm = z.fPozycja.SJM();
    // The conversion goes into the multiplicity, so dimensions and formula stay as in the source,
    // and the setter rounds the result to 0.001. It comes last: if it raises, the other fields are
    // already copied, and the caller has to drop the line, as `DodajKopie` does.
    if (przelicz && zJm != fPozycja.SJM()) setKrotnosc(PrzeliczJednostke(zJm, fPozycja.SJM(), false, fKrotnosc));
}

// ---- Evaluation

int TSkladnik::getRodzaj() const {
    // The type is checked first because `setTyp` leaves the formula in place: a dimension line may
    // still hold an old text with "=" and is a quantity all the same.
    if (fTyp == kWymiary) return kIlosc;
    if (fWzor.empty()) return kPusta;
    return fWzor.find('=') == std::string::npos ? kIlosc : kZmienna;
}

std::string TSkladnik::getTekst() const {
    const bool krotnosc = Rozne(fKrotnosc, 1);
    if (fTyp == kWymiary) {
        std::string t = FixStr3(fDlugosc);
        // A zero width or height is left out instead of making the product 0: length 4, width 0
        // and height 2.5 give "4,000 * 2,500". The length is written even when it is 0.
        if (fSzerokosc != 0) t += " * " + FixStr3(fSzerokosc);
        if (fWysokosc != 0) t += " * " + FixStr3(fWysokosc);
        if (krotnosc) t += " * " + TekstKrotnosci(fKrotnosc);
        return t;
    }
    if (!krotnosc) return fWzor;
    // The brackets make the multiplicity act on the whole formula: "2+3" taken twice is (2+3) * 2
    // = 10, not 2+3 * 2 = 8.
    return "(" + fWzor + ") * " + TekstKrotnosci(fKrotnosc);
}

Extended TSkladnik::getWartosc() {
    TSkladniki& lista = fPozycja.Skladniki();
    // Outside the list's own run a stale line is brought up to date by the list, so it sees
    // exactly the variables defined before it.
    if (!fPoliczony && !lista.Liczy() && lista.IndexOf(this) > 0) {
        // The `Liczy` test above keeps a call made during the list's run from starting another
        // run. A line that is not in the list, or is still stale after the run, is evaluated below
        // on its own.
        lista.Przelicz(false);
        if (fPoliczony) return fWartosc;
    }
    if (fPoliczony) return fWartosc;
    // Every earlier result is cleared first, so an empty or faulty line shows nothing left from
    // its last evaluation. The cached variable text goes too, as it derives from the value.
    fWartosc = 0;
    fObliczony.clear();
    fKomunikat.clear();
    fBlad = fPrzekroczenie = false;
    fMaTekstZmiennej = false;
    const int rodzaj = getRodzaj();
    if (rodzaj != kPusta) {
        try {
            fWartosc = lista.ObliczWzor(getTekst(), fObliczony);
        } catch (const Exception& e) {
            // The error stays with this line, which then counts as 0. The line is still marked as
            // calculated below, so the same fault is not evaluated again until something makes the
            // line stale.
            fBlad = true;
            fWartosc = 0;
            fKomunikat = e.Message();
        }
    }
    if (rodzaj == kIlosc && fWartosc != 0) {
        // The factors apply to quantity lines only. With a factor of 2, V1=3 and the line "V1*4"
        // give 3*4*2 = 24; scaling the definition as well would count the factor twice and give
        // 48.
        fWartosc *= lista.MnozNS() * lista.MnozJM();
        const TWermat2& k = fPozycja.Kosztorys();
        if (!k.getBezZaokraglen()) fWartosc = NormalizujIloscJedn(fPozycja, fWartosc);
        // A value that does not fit only sets the mark; the value itself is kept.
        fPrzekroczenie = !MiesciSie(k.getTypJednostek() == 0 ? 5 : 7, fWartosc);
    }
    fPoliczony = true;
    return fWartosc;
}

const std::string& TSkladnik::getTekstZmiennej() {
    // The value must be fetched before the flag is tested, because a recalculation clears
    // `fMaTekstZmiennej`.
    const Extended w = getWartosc();
    if (!fMaTekstZmiennej) {
        fTekstZmiennej = TekstZmiennej(getPrecyzja(), w);
        fMaTekstZmiennej = true;
    }
    return fTekstZmiennej;
}

std::string TSkladnik::getNazwaZmiennej() const {
    const size_t r = fWzor.find('=');
    if (r == std::string::npos) return {};
    std::string nazwa = Trim(std::string_view(fWzor).substr(0, r));
    // The precision bracket is not part of the name: "V1[#.##] = 2,5" gives "V1".
    if (const size_t n = nazwa.find('['); n != std::string::npos) nazwa = Trim(nazwa.substr(0, n));
    return nazwa;
}

int TSkladnik::getPrecyzja() const {
    const size_t r = fWzor.find('=');
    if (r == std::string::npos) return -1;
    bool poprawny = true;
    // Only the text before "=" is searched, so a bracket inside the formula is not taken for a
    // precision. A badly closed bracket counts here as no precision.
    const int p = PrecyzjaZmiennej(std::string_view(fWzor).substr(0, r), poprawny);
    return poprawny ? p : -1;
}

std::string TSkladnik::getOpisWyniku() {
    // This call comes first because it also refreshes `fObliczony` and `fBlad`, which are used
    // below.
    const Extended w = getWartosc();
    std::string t;
    switch (getRodzaj()) {
        case kZmienna: {
            const int p = getPrecyzja();
            const std::string wartosc = p >= 0 ? NumStr(p, w) : ObetnijZera(FixStr5(w));
            const std::string nazwa = getNazwaZmiennej();
            // A formula without an operator would only repeat the value, so "V1=5" is shown as "V1
            // = 5", but "V1=2*3" as "V1 = 2*3 = 6".
            if (fObliczony.find_first_of("*+-/^") == std::string::npos) t = nazwa + " = " + wartosc;
            else t = nazwa + " = " + Trim(fObliczony) + " = " + wartosc;
            break;
        }
        case kIlosc: t = fObliczony; break;
        default: break;
    }
    return fBlad ? "\001" + t : t;
}

// ---- Stored record and description

void TSkladnik::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    {
        // The record size must equal the fields taken from it: four bytes for the number and one
        // for the type, in the order `Zapisz` writes them.
        TRekordStaly<4 + 1> r(stream);
        fNumer = r.Wez<std::int32_t>();
        fTyp = r.Wez<std::uint8_t>();
    }
    CzytajBezKoncowychSpacji(stream, fNazwa);
    CzytajBezKoncowychSpacji(stream, fWzor);
    TRekordStaly<4 * 10> r(stream);
    // The values go straight into the fields, past the setters, so they are neither rounded nor
    // reported to the item.
    for (Extended* x : {&fDlugosc, &fSzerokosc, &fWysokosc, &fKrotnosc}) r.WezExtended(*x);
    fPoliczony = false;
}

// The calculated value is not stored, which is why a line that has been read starts stale. Field
// order and sizes must stay in step with `Wczytaj`.
void TSkladnik::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, fNumer);
    BlkWriteByte(stream, fTyp);
    BlkWriteStr(stream, fNazwa);
    BlkWriteStr(stream, fWzor);
    for (Extended x : {fDlugosc, fSzerokosc, fWysokosc, fKrotnosc}) BlkWriteExtended(stream, x);
}

void TSkladnik::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaInt("Numer    ", fNumer));
    linia(OpisPolaHex("Typ      ", &fTyp, 1));
    linia(OpisPolaNapis("Nazwa    ", fNazwa));
    linia(OpisPolaNapis("Wzor     ", fWzor));
    linia(OpisPolaExt("Dlugosc  ", fDlugosc));
    linia(OpisPolaExt("Szerokosc", fSzerokosc));
    linia(OpisPolaExt("Wysokosc ", fWysokosc));
    linia(OpisPolaExt("Krotnosc ", fKrotnosc));
    // Describing a stale line evaluates it and may recalculate the whole list.
    linia(OpisPolaExt("Wartosc  ", getWartosc()));
}

}  // namespace lurax
