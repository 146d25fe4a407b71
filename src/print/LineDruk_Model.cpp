// Building the printout document: fields, lines, runs, blocks, document settings, clearing
// and hit testing.
#include "print/Jednostki.h"
#include "print/LineDruk.h"
#include "print/PamiecPol.h"

#include <algorithm>

namespace lurax {
namespace {
// The style a field of no style of its line takes.
constexpr std::string_view kDomyslny = "Domyslny";
}  // namespace

// ---- TPole

TPamiecPol& TPole::Pamiec() const { return *fLinia->Dokument().fPamiec; }

// The field holds only a number for its style; the name itself is kept in the document's field
// memory.
const std::string& TPole::Styl() const { return Pamiec().NazwaStylu(fStyl); }

TStyl& TPole::StylObj(TStyle& arkusz) { return Pamiec().Styl(fStyl, arkusz); }

// The style is resolved to a number here and to a style object on use, so a name may be set before
// the sheet holds it. The height of -1 marks the measurement as stale, and `Wysokosc` then
// measures again.
void TPole::SetStyl(std::string_view nazwa) {
    fStyl = Pamiec().NumerStylu(nazwa);
    fWysokosc = -1;
}

// The pointer and length kept belong to the view that the field memory hands back, not to the
// argument. The text must not be used after `Wyczysc` has replaced that memory.
void TPole::SetTekst(std::string_view tekst) {
    const std::string_view t = Pamiec().Tekst(tekst);
    fTekst = t.data();
    fDlugosc = static_cast<std::uint32_t>(t.size());
    fWysokosc = -1;
}

const std::shared_ptr<const TObraz>& TPole::Obraz() const { return Pamiec().Obraz(*this).obraz; }

const std::shared_ptr<const std::string>& TPole::Emf() const { return Pamiec().Obraz(*this).emf; }

// The EMF bytes travel with the picture, so that `Zapisz` can write them back unchanged; without
// them it builds an EMF from the picture.
void TPole::SetObraz(std::shared_ptr<const TObraz> obraz, std::shared_ptr<const std::string> emf) {
    Pamiec().SetObraz(*this, {std::move(obraz), std::move(emf)});
    fWysokosc = -1;
}

// Counts in the grid of the field's own style, unlike `DodajPole`, which uses the line's grid.
// With 132 columns in the style, 33 gives a quarter of the page width.
void TPole::SetKolumny(int n) {
    TStyl& s = StylObj(fLinia->Dokument().Style);
    SetSzerokosc(kSzerokoscStronyMM / static_cast<float>(s.Kolumny) * static_cast<float>(n));
}

void TPole::SetSzerokosc(float mm) {
    Szerokosc = MmNaJednostki(mm);
    fWysokosc = -1;
}

void TPole::SetX(float mm) { X = MmNaJednostki(mm); }

// ---- TLinia

TLinia::TLinia(TLinie& linie, std::string styl) : Styl(std::move(styl)), fLinie(linie) {}

TMLineWydruk& TLinia::Dokument() { return fLinie.Blok().Dokument(); }

// `Styl` may be changed after the number was looked up, so the cached number is used only while
// its name still equals `Styl`. UINT32_MAX means that nothing was looked up yet.
std::uint32_t TLinia::NumerStylu(TPamiecPol& pamiec) {
    if (fNumerStylu == UINT32_MAX || pamiec.NazwaStylu(fNumerStylu) != Styl) fNumerStylu = pamiec.NumerStylu(Styl);
    return fNumerStylu;
}

TPole& TLinia::DodajPole(int kolumny, std::string_view tekst) {
    TMLineWydruk& d = Dokument();
    TPamiecPol& pamiec = *d.fPamiec;
    const std::uint32_t styl = NumerStylu(pamiec);
    TPole& p = pamiec.Nowe(*this, styl);
    // A field starts at the right edge of the one before it, and the shift is added again for each
    // field: with the last one at X 100, 50 wide, and a shift of 3 units, the new one starts at
    // 153.
    const int koniec = fPola.empty() ? 0 : fPola.back()->X + fPola.back()->Szerokosc;
    p.X = koniec + MmNaJednostki(d.PrzesuniecieX);
    p.SetTekst(tekst);
    // Widths count in the line's grid, also for a field given another style afterwards.
    const std::int32_t siatka = Siatka > 0 ? Siatka : pamiec.Styl(styl, d.Style).Kolumny;
    // With a grid of 132, 66 columns take half the page width. A line without a grid of its own
    // counts in the columns of its style.
    p.Szerokosc = MmNaJednostki(kSzerokoscStronyMM / static_cast<float>(siatka) * static_cast<float>(kolumny));
    fPola.push_back(&p);
    return p;
}

// The style is set after the field was placed, so a field in a different style still has the width
// and position of the line's grid. An empty name leaves the line's style.
TPole& TLinia::Dodaj(std::uint8_t wyrownanie, std::string_view tekst, int kolumny, std::string_view styl) {
    TPole& p = DodajPole(kolumny, tekst);
    if (!styl.empty()) p.SetStyl(styl);
    p.Wyrownanie = wyrownanie;
    return p;
}

TPole& TLinia::DodajDoLewej(std::string_view tekst, int kolumny, std::string_view styl) {
    return Dodaj(0, tekst, kolumny, styl);
}
TPole& TLinia::DodajDoPrawej(std::string_view tekst, int kolumny, std::string_view styl) {
    return Dodaj(1, tekst, kolumny, styl);
}
TPole& TLinia::DodajNaSrodku(std::string_view tekst, int kolumny, std::string_view styl) {
    return Dodaj(2, tekst, kolumny, styl);
}

TPole& TLinia::DodajLiczbe(std::string_view tekst, int kolumny, std::string_view styl) {
    TPole& p = Dodaj(1, tekst, kolumny, styl);
    p.Rodzaj = TPole::rLiczba;
    return p;
}

// A gap only moves the next field to the right: it is left out when the line's height is taken and
// when the line is drawn.
TPole& TLinia::DodajOdstep(int kolumny) {
    TPole& p = DodajPole(kolumny, " ");
    p.Rodzaj = TPole::rOdstep;
    return p;
}

// The single space makes the rule as high as text of the line's style. `DodajCienkaKreske` passes
// an empty text instead, which `TPole::Wysokosc` turns into a fixed small height when the rule is
// wider than 100 mm.
TPole& TLinia::DodajKreske(int kolumny) {
    TPole& p = DodajPole(kolumny, " ");
    p.Rodzaj = TPole::rKreska;
    return p;
}

TPole& TLinia::DodajKreske(int kolumny, std::uint8_t rodzaj) {
    TPole& p = DodajKreske(kolumny);
    p.RodzajKreski = rodzaj;
    return p;
}

TPole& TLinia::DodajCienkaKreske(int kolumny) {
    TPole& p = DodajPole(kolumny, "");
    p.Rodzaj = TPole::rKreska;
    return p;
}

TPole& TLinia::DodajRtf(int kolumny, std::string_view rtf) {
    TPole& p = DodajPole(kolumny, rtf);
    p.Rodzaj = TPole::rRtf;
    return p;
}

// Neither position nor width is set, because a picture is measured and drawn across the whole page
// width.
TPole& TLinia::DodajObraz(std::shared_ptr<const TObraz> obraz) {
    TPamiecPol& pamiec = *Dokument().fPamiec;
    TPole& p = pamiec.Nowe(*this, pamiec.NumerStylu(kDomyslny));
    p.Rodzaj = TPole::rObraz;
    p.SetObraz(std::move(obraz));
    fPola.push_back(&p);
    return p;
}

// The tallest field decides; a line that has no fields, or only gaps, is 0 high.
int TLinia::Wysokosc(TMLineWydruk& dokument) {
    int h = 0;
    for (auto& p : fPola)
        if (p->Rodzaj != TPole::rOdstep) h = std::max(h, p->Wysokosc(dokument));
    return h;
}

float TLinia::WysokoscMM(TMLineWydruk& dokument) { return static_cast<float>(JednostkiNaMm(Wysokosc(dokument))); }

// ---- TLinie

TLinia& TLinie::Dodaj(std::string styl) {
    fLinie.push_back(std::make_unique<TLinia>(*this, std::move(styl)));
    return *fLinie.back();
}

// ---- TMLine

TMLine::TMLine(TMLineWydruk& dokument, TMLine* rodzic, std::string styl)
    : Styl(std::move(styl)),
      Wstepne(*this),
      Naglowek(*this),
      Zarezerwowane(*this),
      Stopka(*this),
      fDokument(dokument),
      fRodzic(rodzic) {}

// Blocks attached by `DolaczWydruk` are the roots of other printouts and stay with them; only
// blocks made by `NowyBlok` are freed.
TMLine::~TMLine() {
    for (TPodblok& b : fBloki)
        if (b.wlasny) delete b.blok;
}

TMLine& TMLine::NowyBlok() {
    // The smart pointer keeps the block until the list has taken it, so a failing `push_back` does
    // not leak it. After that the destructor owns it through the `wlasny` flag.
    auto b = std::make_unique<TMLine>(fDokument, this, Styl);
    fBloki.push_back({b.get(), true});
    return *b.release();
}

// Header lines are left out, as they are in the running count of `TUklad::RysujLinie`, so that the
// two numbers can be compared as progress.
int TMLine::IloscLinii() const {
    int n = Wstepne.Count() + Stopka.Count();
    for (const TPodblok& b : fBloki) n += b.blok->IloscLinii();
    return n;
}

// ---- TMLineWydruk

TMLineWydruk::TMLineWydruk()
    : Style(*this),
      fPamiec(std::make_unique<TPamiecPol>()),
      fKorzen(std::make_unique<TMLine>(*this, nullptr, std::string())) {}

TMLineWydruk::~TMLineWydruk() = default;

// The other printout's root is only borrowed and is changed here: it gets a new page and a name.
// That printout must outlive the link, which `OdlaczWydruki` or `Wyczysc` ends. During layout its
// fields take their styles from this document's sheet.
void TMLineWydruk::DolaczWydruk(TMLineWydruk& inny, std::string_view nazwa) {
    TMLine& b = inny.Korzen();
    b.NowaStrona = true;
    b.Nazwa = nazwa;
    fKorzen->fBloki.push_back({&b, false});
}

// Removes all sub-blocks of the root, not just attached ones: its own are freed, borrowed ones
// only forgotten.
void TMLineWydruk::OdlaczWydruki() {
    for (TMLine::TPodblok& b : fKorzen->fBloki)
        if (b.wlasny) delete b.blok;
    fKorzen->fBloki.clear();
}

void TMLineWydruk::OznaczUklad() {
    fZmianaUkladu = true;
    // `TStyle::Zmienione` skips the default style at 0, so one mark on the first real style is
    // enough for the sheet to report a change.
    if (Style.Count() > 1) Style.Items(1).OznaczZmiane();
}

void TMLineWydruk::SetLiniiNaStrone(int n) {
    if (n == fLiniiNaStrone || n <= 0) return;
    // The factor needs the old line count, so it is taken before the field is overwritten. Going
    // from 60 to 80 lines gives 0.75, and a character 4 mm high becomes 3 mm.
    const float wsp = static_cast<float>(fLiniiNaStrone) / static_cast<float>(n);
    for (int i = 0; i < Style.Count(); ++i) {
        TStyl& s = Style.Items(i);
        s.OznaczZmiane();
        s.WysokoscZnaku *= wsp;
    }
    fLiniiNaStrone = n;
    OznaczUklad();
}

void TMLineWydruk::SetPierwszaStrona(int n) {
    if (n == fPierwszaStrona) return;
    fPierwszaStrona = n;
    OznaczUklad();
}

void TMLineWydruk::SetSiatka(bool b) {
    if (b == fSiatka) return;
    fSiatka = b;
    OznaczUklad();
}

void TMLineWydruk::Wyczysc() {
    try {
        fStrony.clear();
        fZamkniete = 0;
        Style.UsunStyle();
        OdlaczWydruki();
        const std::string styl = fKorzen->Styl;
        // The old tree goes before the field memory is replaced below, since its lines hold
        // pointers to fields in that memory.
        fKorzen = std::make_unique<TMLine>(*this, nullptr, styl);
        ZnalezionePole = nullptr;
        fNaBiezacoTrwa = false;
        fZajety = false;
        fPamiec = std::make_unique<TPamiecPol>();
        fKanwa.reset();
        fStrona.reset();
    } catch (...) {
        // Clearing must not fail a printout that is being rebuilt.
    }
}

// ---- Hit testing

void TMLineWydruk::Szukaj(TLinie& linie) {
    // Mode 1 stops at the first field under the point and drops the mode to 0, which ends the
    // loops here and in the block walk. Mode 2 visits the whole document and reports each field
    // that resolves to the style found before, so it needs an earlier hit.
    for (int i = 0; i < linie.Count() && TrybSzukania != 0; ++i) {
        TLinia& l = linie.GetLinia(i);
        for (int j = 0; j < l.Count() && TrybSzukania != 0; ++j) {
            TPole& p = l.Pole(j);
            if (TrybSzukania == 1) {
                // A header field repeated on several pages is tested against its last drawn place
                // only, since each drawing overwrites the one before.
                if (p.Narysowane() && p.Prostokat().Zawiera(SzukajX, SzukajY)) {
                    // The handler runs before `ZnalezionyStyl` and `ZnalezionePole` are set, so it
                    // must use its argument and not those two.
                    if (OnZnaleziono) OnZnaleziono(p);
                    ZnalezionyStyl = &p.StylObj(Style);
                    ZnalezionePole = &p;
                    TrybSzukania = 0;
                }
            } else if (TrybSzukania == 2 && ZnalezionyStyl && &p.StylObj(Style) == ZnalezionyStyl) {
                if (OnZaznacz) OnZaznacz(p);
            }
        }
    }
}

// Blocks are walked in the order they are printed, so where fields overlap the earlier one wins.
void TMLineWydruk::Szukaj(TMLine& blok) {
    Szukaj(blok.Wstepne);
    Szukaj(blok.Naglowek);
    for (int i = 0; i < blok.IloscBlokow() && TrybSzukania != 0; ++i) Szukaj(blok.Blok(i));
    Szukaj(blok.Stopka);
}

void TMLineWydruk::Szukaj() { Szukaj(*fKorzen); }

}  // namespace lurax
