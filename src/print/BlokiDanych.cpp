// The data block list: its items and the template body it reads and writes.
#include "print/BlokiDanych.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"

#include <array>

namespace lurax {

namespace {

// Keeps the data blocks of a print template and converts them to and from the template's stream.
// Wczytaj empties the list, lets each block 230 add an item and finishes with the labels of block
// 240; Zapisz rebuilds the stream from the same list and template. The two must agree field by
// field, because values inside a block are told apart only by their order. Blocks are owned by the
// list, while the template is a shared reference that both directions change. A separate copy in
// fSchowek serves remembering and pasting.
constexpr std::uint16_t kBlokPoczatek = 220;
constexpr std::uint16_t kBlokDane = 230;
constexpr std::uint16_t kBlokRtf = 231;
constexpr std::uint16_t kBlokOpisy = 240;
constexpr std::uint16_t kBlokZamawSlepy = 241;
constexpr std::uint16_t kBlokTytulOkresy = 242;

// Switch indexes the reader itself touches.
constexpr int kWierszMA2 = 5, kWierszKz = 6, kWierszSP2 = 8;

// The labels of block 240 in their stored order (the second materials and equipment labels
// are stored behind a "!").
std::array<std::string*, 30> Opisy(recSzablon& s) {
    return {&s.Tytul,
            &s.OpisZamaw,
            &s.OpisWykon,
            &s.OpisSporz,
            &s.OpisKosztSporz,
            &s.OpisData,
            &s.OpisBudowa,
            &s.OpisNazwa,
            &s.OpisObiekt,
            &s.OpisRodzaj,
            &s.OpisLokaliz,
            &s.OpisNetto,
            &s.OpisSlownieNetto,
            &s.OpisBrutto,
            &s.OpisSlownieBrutto,
            &s.OpisMatInw,
            &s.OpisSlownieMatInw,
            &s.OpisPoziomCR,
            &s.OpisPoziomRO,
            &s.OpisStawkaR,
            &s.OpisDoplR,
            &s.OpisPoziomMA,
            &s.OpisPoziomMA2,
            &s.OpisKz,
            &s.OpisPoziomSP,
            &s.OpisPoziomSP2,
            &s.OpisKo,
            &s.OpisZysk,
            &s.OpisDopl,
            &s.OpisVAT};
}

// Positions in the array returned by Opisy, counted from 0: OpisPoziomMA2 stands at 22 and
// OpisPoziomSP2 at 25. Inserting a label before them shifts both numbers.
constexpr std::size_t kIndeksMA2 = 22, kIndeksSP2 = 25;

// CzytajCzcionke reads these values in the same order and widths; the style is a single byte, the
// other numbers are integers.
void PiszCzcionke(TStream& s, const TCzcionkaBloku& c) {
    BlkWriteStr(s, c.Nazwa);
    BlkWriteInt(s, c.Rozmiar);
    BlkWriteInt(s, c.Kolor);
    BlkWriteByte(s, c.Styl);
    BlkWriteInt(s, c.Wyrownanie);
}

void CzytajCzcionke(TStream& s, TCzcionkaBloku& c) {
    c.Nazwa = BlkGetStr(s);
    c.Rozmiar = BlkGetInt(s);
    c.Kolor = BlkGetInt(s);
    c.Styl = BlkGetByte(s);
    c.Wyrownanie = BlkGetInt(s);
}

// An older body stored the second list's label without the mark and always printed its row.
void DrugaLista(std::string& opis, bool& wiersz) {
    // "!Ceny" becomes "Ceny" and a lone "!" becomes an empty label, both keeping the switch that
    // was read. A text without the mark, even an empty one, is cleared and its row switched on.
    if (opis.empty() || opis[0] != '!') {
        opis.clear();
        wiersz = true;
    } else {
        opis.erase(0, 1);
    }
}

}  // namespace

// Copies the content and state of a block but leaves out Panel, so the target keeps the panel it
// has. The selection flag is copied as well. A field added to the block must be added here, or
// remembering and pasting will lose it.
void recBlok::KopiujPola(const recBlok& z) {
    Obraz = z.Obraz;
    Zaznaczony = z.Zaznaczony;
    Prostokat = z.Prostokat;
    ProstokatPierwotny = z.ProstokatPierwotny;
    Rodzaj = z.Rodzaj;
    RodzajNowy = z.RodzajNowy;
    WierszeBloku = z.WierszeBloku;
    WartosciBloku = z.WartosciBloku;
    DoUsuniecia = z.DoUsuniecia;
    Kolizja = z.Kolizja;
    Znacznik = z.Znacznik;
    MaKolizje = z.MaKolizje;
    DoSprawdzenia = z.DoSprawdzenia;
    BrakDanychBloku = z.BrakDanychBloku;
    Szerokosc = z.Szerokosc;
    Wysokosc = z.Wysokosc;
    CzcionkaOpisu = z.CzcionkaOpisu;
    CzcionkaWartosci = z.CzcionkaWartosci;
    Tekst = z.Tekst;
    TekstRtf = z.TekstRtf;
}

TBlokiDanych::TBlokiDanych(recSzablon& szablon) : fSzablon(szablon) {}
TBlokiDanych::~TBlokiDanych() = default;

// ---- Items

int TBlokiDanych::IndeksBloku(const recBlok* blok) const {
    // Blocks are compared by address, not by content; a block outside the list gives -1.
    for (std::size_t i = 0; i < fBloki.size(); ++i)
        if (fBloki[i].get() == blok) return static_cast<int>(i);
    return -1;
}

recBlok* TBlokiDanych::BlokRodzaju(int rodzaj) {
    // Searching from the end makes the block added last win when several are of the same kind.
    for (auto it = fBloki.rbegin(); it != fBloki.rend(); ++it)
        if ((*it)->Rodzaj == rodzaj) return it->get();
    return nullptr;
}

recBlok& TBlokiDanych::DodajBlok() {
    fBloki.push_back(std::make_unique<recBlok>());
    // The list holds pointers, so this reference stays good when the list grows, until the block
    // itself is removed.
    return *fBloki.back();
}

// The index must name a block of the list, because erase needs the valid position that IndeksBloku
// finds.
void TBlokiDanych::UsunBlok(int i) { fBloki.erase(fBloki.begin() + IndeksBloku(&Blok(i))); }

// Taking blocks from the back destroys them one by one, the last added first.
void TBlokiDanych::Wyczysc() {
    while (!fBloki.empty()) fBloki.pop_back();
}

void TBlokiDanych::UsunPusty() {
    for (std::size_t i = 0; i < fBloki.size(); ++i)
        if (fBloki[i]->BrakDanychBloku) {
            fBloki.erase(fBloki.begin() + static_cast<std::ptrdiff_t>(i));
            // At most one block goes per call, the first one without data; a caller that wants
            // them all gone has to repeat it.
            return;
        }
}

recBlok* TBlokiDanych::Zaznaczony() {
    for (auto& b : fBloki)
        if (b->Zaznaczony) return b.get();
    return nullptr;
}

IPanelBloku* TBlokiDanych::ZaznaczonyPanel() {
    recBlok* b = Zaznaczony();
    // Null means either that no block is selected or that the selected one has no panel.
    return b ? b->Panel.get() : nullptr;
}

void TBlokiDanych::OdznaczWszystkie() {
    for (auto& b : fBloki) b->Zaznaczony = false;
}

void TBlokiDanych::ZapamietajBlok(const recBlok& blok) {
    // The remembered block is a copy of its own, so it outlives the removal of the original. Each
    // call replaces the previous one.
    fSchowek = std::make_unique<recBlok>();
    fSchowek->KopiujPola(blok);
}

void TBlokiDanych::WklejBlok(recBlok& cel) const {
    // With nothing remembered the target stays unchanged.
    if (fSchowek) cel.KopiujPola(*fSchowek);
}

// ---- Body

void TBlokiDanych::CzytajBlok230(TStream& s) {
    recBlok& b = DodajBlok();
    b.Rodzaj = BlkGetInt(s);
    b.Tekst = BlkGetStr(s);
    b.Prostokat.Left = BlkGetInt(s);
    b.Prostokat.Top = BlkGetInt(s);
    b.Prostokat.Right = BlkGetInt(s);
    b.Prostokat.Bottom = BlkGetInt(s);
    CzytajCzcionke(s, b.CzcionkaOpisu);
    CzytajCzcionke(s, b.CzcionkaWartosci);
    // Sizes aren't stored; they come from the rectangle, which also becomes the original one.
    b.Szerokosc = b.Prostokat.Szerokosc();
    b.Wysokosc = b.Prostokat.Wysokosc();
    b.ProstokatPierwotny = b.Prostokat;
}

void TBlokiDanych::CzytajOpisy(TStream& s) {
    for (std::string* o : Opisy(fSzablon)) *o = BlkGetStr(s);
    fSzablon.JestSymbol = BlkGetBool(s);
    for (bool& w : fSzablon.WierszePoziomow) w = BlkGetBool(s);
    for (bool& w : fSzablon.WierszeWartosci) w = BlkGetBool(s);
    // The second lists are settled only after the switches have been read, since DrugaLista may
    // override a switch that would otherwise be overwritten.
    DrugaLista(fSzablon.OpisPoziomMA2, fSzablon.WierszePoziomow[kWierszMA2]);
    DrugaLista(fSzablon.OpisPoziomSP2, fSzablon.WierszePoziomow[kWierszSP2]);
}

void TBlokiDanych::PiszOpisy(TStream& s) const {
    const auto opisy = Opisy(fSzablon);
    // The mark is written even before an empty label, which lets the reader tell it from a body of
    // the older form.
    for (std::size_t i = 0; i < opisy.size(); ++i)
        BlkWriteStr(s, (i == kIndeksMA2 || i == kIndeksSP2) ? "!" + *opisy[i] : *opisy[i]);
    BlkWriteBool(s, fSzablon.JestSymbol);
    for (bool w : fSzablon.WierszePoziomow) BlkWriteBool(s, w);
    for (bool w : fSzablon.WierszeWartosci) BlkWriteBool(s, w);
}

void TBlokiDanych::Wczytaj(bool doRysowania) {
    Wyczysc();
    TMemoryStream& s = fSzablon.Stream;
    if (s.Size() == 0) return;
    // The default title is set before reading, so a body without block 242 keeps it. An empty
    // stream returns earlier and leaves the template as it was.
    fSzablon.TytulOkresy = fSzablon.Przedmiar ? "ROBÓT"_cp : "POWYKONAWCZY";
    s.SetPosition(0);
    const bool opisy = BlkReadBlocks(s, kBlokOpisy, [&](std::uint16_t id, std::int32_t) {
        switch (id) {
            case kBlokDane: CzytajBlok230(s); break;
            // RTF is attached to the block added last, so a block 231 has to follow its own 230
            // directly.
            case kBlokRtf:
                // A free text's RTF without its block has nothing to belong to.
                if (!fBloki.empty()) fBloki.back()->TekstRtf = BlkGetStr(s);
                break;
            case kBlokZamawSlepy: fSzablon.DaneZamawSlepy = BlkGetBool(s); break;
            case kBlokTytulOkresy: fSzablon.TytulOkresy = BlkGetStr(s); break;
            default: break;
        }
    });
    // Labels are read after the loop has stopped at block 240; without that block the template's
    // labels and switches stay as they are.
    if (opisy) CzytajOpisy(s);
    if (!doRysowania) return;
    // These adjustments serve drawing only. The symbol option is switched off when the template
    // lacks symbols, but isn't switched on in the opposite case.
    if (!Wermat || !Wermat->JestT()) fSzablon.WierszePoziomow[kWierszKz] = false;
    if (!fSzablon.JestSymbol && Param) Param->setOpcja(TParamWydruku::kOpcjaSymbolKoszt, false);
}

void TBlokiDanych::Zapisz() {
    // The current print option is taken into the template first, as PiszOpisy stores it from
    // there.
    if (Param) fSzablon.JestSymbol = Param->getOpcja(TParamWydruku::kOpcjaSymbolKoszt);
    TMemoryStream& s = fSzablon.Stream;
    s.Clear();
    BlkWriteBlock(s, kBlokPoczatek, 0);
    for (const auto& b : fBloki) {
        BlkBeginBlock(s, kBlokDane);
        BlkWriteInt(s, b->Rodzaj);
        BlkWriteStr(s, b->Tekst);
        BlkWriteInt(s, b->Prostokat.Left);
        BlkWriteInt(s, b->Prostokat.Top);
        BlkWriteInt(s, b->Prostokat.Right);
        BlkWriteInt(s, b->Prostokat.Bottom);
        PiszCzcionke(s, b->CzcionkaOpisu);
        PiszCzcionke(s, b->CzcionkaWartosci);
        BlkEndBlock(s);
        // Only free text blocks carry RTF, written right behind their block 230 as the reader
        // expects.
        if (b->Rodzaj == kBlokTekst) {
            BlkBeginBlock(s, kBlokRtf);
            BlkWriteStr(s, b->TekstRtf);
            BlkEndBlock(s);
        }
    }
    BlkBeginBlock(s, kBlokTytulOkresy);
    BlkWriteStr(s, fSzablon.TytulOkresy);
    BlkEndBlock(s);
    // The length is given in advance here, one byte for the single switch.
    BlkWriteBlock(s, kBlokZamawSlepy, 1);
    BlkWriteBool(s, fSzablon.DaneZamawSlepy);
    // The labels close the body, because reading of blocks ends at this one; a block written after
    // it wouldn't be picked up.
    BlkBeginBlock(s, kBlokOpisy);
    PiszOpisy(s);
    BlkEndBlock(s);
    // Rewinding leaves the stream ready to be read from its start.
    s.SetPosition(0);
}

}  // namespace lurax
