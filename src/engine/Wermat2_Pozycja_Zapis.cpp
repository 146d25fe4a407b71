// The stored form of an item: its record inside an item list, its description block (310)
// and the block of its sub-items (400 with one 410 per sub-item, closed by 420).
#include "engine/Wermat2_Pozycja.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatLimity.h"

namespace lurax {
namespace {

constexpr std::uint16_t kBlokOpisu = 310;
constexpr std::uint16_t kBlokPodpozycji = 400;
constexpr std::uint16_t kBlokPodpozycji1 = 410;
constexpr std::uint16_t kBlokKoncaPodpozycji = 420;
constexpr std::uint8_t kWersjaPodpozycji = 7;

TPozycja& CzytajOdwolanie(TStream& stream, TWermat2& k) {
    TPozycjaBaza* p = nullptr;
    CzytajOdwolaniePozycji(stream, k, p);
    if (!p) throw EWermatReadError("Nieprawidłowe dane\r(-1)"_cp);
    return *static_cast<TPozycja*>(p);
}

}  // namespace

void TPozycja::ZapowiedzCzesci() const {
    ZapowiedzZawsze();
    // Texts past the short-string room lie apart; so do the texts kept out of the record,
    // which the per-item blocks after the records read.
    for (const std::string* t : {&fSymbol, &fNazwa})
        if (t->size() > 15) __builtin_prefetch(t->data());
    if (fTeksty) __builtin_prefetch(fTeksty.get());
    __builtin_prefetch(&fWspRMS);
    fSrodki.ZapowiedzSiebie();
    __builtin_prefetch(&fSkladniki);
    __builtin_prefetch(&fNarzuty[0]);
}

void TPozycja::Zapisz(TStream& stream) const {
    const bool scalonaGrupy = JestScalona() && JestPozycjaGrupy();
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, fNumer);
    BlkWriteByte(stream, scalonaGrupy ? std::uint8_t{kTypNorma} : fTyp);
    BlkWriteStr(stream, fSymbol);
    BlkWriteStr(stream, fNazwa);
    BlkWriteStr(stream, fSJMnor);
    BlkWriteStr(stream, fSJM);
    fWspRMS.Zapisz(stream);
    BlkWriteSingle(stream, fNarzuty[0].Zmienione() ? fNarzuty[0].getStawka() : -1.0f);
    BlkWriteExtended(stream, PrzeliczIlosc(fSJM, fSJMnor, fIlosc));
    BlkWriteByte(stream, fCenaT.ZapiszTryb(scalonaGrupy));
    BlkWriteByte(stream, fCenaI.ZapiszTryb(scalonaGrupy));
    fCenaT.Zapisz(stream);
    fCenaI.Zapisz(stream);
    fSrodki.Zapisz(stream);
    fMaterPom.Zapisz(stream);
    fSkladniki.Zapisz(stream);
}

void TPozycja::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    BlkReadInt(stream, fNumer);
    BlkReadByte(stream, fTyp);
    if (fTyp == 3) fTyp = kTypMaterial;
    BlkReadStr(stream, fSymbol);
    BlkReadStr(stream, fNazwa);
    BlkReadStr(stream, fSJMnor);
    BlkReadStr(stream, fSJM);
    fWspRMS.Wczytaj(stream, wersja);
    Single stawka = -1;
    BlkReadSingle(stream, stawka);
    if (stawka != -1.0f) fNarzuty[0].WczytajStawke(kOdR | kOdS, stawka);
    BlkReadExtended(stream, fIloscNor);
    fIlosc = PrzeliczIlosc(fSJMnor, fSJM, fIloscNor);
    fCenaT.WczytajTryb(BlkGetByte(stream));
    fCenaI.WczytajTryb(BlkGetByte(stream));
    fCenaT.Wczytaj(stream, wersja);
    fCenaI.Wczytaj(stream, wersja);
    fSrodki.Wczytaj(stream, wersja);
    fMaterPom.Wczytaj(stream, wersja);
    fSkladniki.Wczytaj(stream, wersja);
    fPoliczona = fPoliczonaJedn = false;
    fSJMjedn.clear();
    PrzypiszTekst(&TTeksty::NazwaJM, {});
}

void TPozycja::ZapiszBloki(TStream& stream) const {
    if (JestRusztowaniem()) fRusztowanie->ZapiszBlok(stream);
    if (MaOpis()) {
        BlkBeginBlock(stream, kBlokOpisu);
        ZapiszOdwolaniePozycji(stream, this);
        BlkWriteStr(stream, Opis());
        BlkEndBlock(stream);
    }
    if (JestScalona()) ZapiszBlokPodpozycji(stream);
}

void TPozycja::ZapiszBlokPodpozycji(TStream& stream) const {
    BlkBeginBlock(stream, kBlokPodpozycji);
    BlkWriteByte(stream, kWersjaPodpozycji);
    ZapiszOdwolaniePozycji(stream, this);
    BlkWriteByte(stream, fTyp);
    BlkWriteStr(stream, fSymbol);
    // Without a second symbol the item stands with its symbol (a deliberate choice, as in
    // block 304), so the reader gives it an equal second symbol whichever of the two blocks
    // it meets last.
    BlkWriteStr(stream, Symbol2().empty() ? fSymbol : Symbol2());
    ZapiszPodpozycje(stream, kWersjaPodpozycji, 1);
    if (fTyp == kTypWykop) const_cast<TPozycja*>(this)->getDaneNorB().Zapisz(stream);
    fCenaT.ZapiszBlok(stream);
    fCenaI.ZapiszBlok(stream);
    BlkEndBlock(stream);
}

// One block 410 per sub-item, then the closing 420. `poziom`: the level of the sub-items.
void TPozycja::ZapiszPodpozycje(TStream& stream, int wersja, int poziom) const {
    // The edits refuse deeper sub-items; should one be here all the same, the save fails with
    // words rather than write what the reader would refuse.
    if (poziom > kMaxPoziomPodpozycji && fPozycjeScal.GetCount() > 0) throw EWermatLimit(TekstLimituPodpozycji());
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) {
        const TPozycja& s = *fPozycjeScal.GetItem(i);
        BlkBeginBlock(stream, kBlokPodpozycji1);
        s.Zapisz(stream);
        BlkWriteStr(stream, s.Symbol2());
        BlkWriteStr(stream, s.NumSpec());
        BlkWriteStr(stream, s.Opis());
        if (s.JestScalona()) s.ZapiszPodpozycje(stream, wersja, poziom + 1);
        BlkWriteStr(stream, s.NazwaJMWlasna());
        if (s.fTyp == kTypWykop) const_cast<TPozycja&>(s).getDaneNorB().Zapisz(stream);
        BlkEndBlock(stream);
    }
    BlkWriteBlock(stream, kBlokKoncaPodpozycji, 0);
}

// `poziom`: the level of the sub-items read (1 for those of an item of a group).
void TPozycja::CzytajPodpozycje(TStream& zrodlo, int wersja, int poziom) {
    fPozycjeScal.Clear();
    const bool pelna = BlkReadBlocks(zrodlo, kBlokKoncaPodpozycji, [&](std::uint16_t id, std::int32_t koniec) {
        if (id != kBlokPodpozycji1) return;
        // No edit makes a sub-item deeper than the limit: one in a file is damage.
        if (poziom > kMaxPoziomPodpozycji) throw EWermatReadError("Plik jest uszkodzony !");
        // Each sub-item is read within its own block.
        TWidokBloku stream(zrodlo, koniec);
        auto s = std::make_unique<TPozycja>(fGrupa, this);
        s->Wczytaj(stream, 10);
        if (wersja == 1) BlkGetBool(stream);
        s->CzytajTekst(stream, &TTeksty::Symbol2);
        s->CzytajTekst(stream, &TTeksty::NumSpec);
        s->CzytajTekst(stream, &TTeksty::Opis);
        if (s->JestScalona()) s->CzytajPodpozycje(stream, wersja, poziom + 1);
        if (wersja >= 3) s->CzytajTekst(stream, &TTeksty::NazwaJM);
        if (wersja >= 4 && s->fTyp == kTypWykop) s->getDaneNorB().Wczytaj(stream, wersja);
        fPozycjeScal.TWermatLista::Add(s.release());
    });
    if (!pelna) throw EWermatReadError("Plik jest uszkodzony !"_cp);
}

void TPozycja::CzytajBlokOpisu(TStream& stream, TWermat2& k) {
    TPozycja& p = CzytajOdwolanie(stream, k);
    p.CzytajTekst(stream, &TTeksty::Opis);
}

void TPozycja::CzytajBlokPodpozycji(TStream& stream, TWermat2& k) {
    const int wersja = BlkGetByte(stream);
    TPozycja& p = CzytajOdwolanie(stream, k);
    // Only composite and excavation items have sub-items; with another kind they would be
    // read and then silently dropped by the next save.
    const std::uint8_t typ = BlkGetByte(stream);
    if (typ != kTypScalona && typ != kTypWykop) throw EWermatReadError("Plik jest uszkodzony !"_cp);
    p.fTyp = typ;
    BlkReadStr(stream, p.fSymbol);
    p.CzytajTekst(stream, &TTeksty::Symbol2);
    p.fCenaT.Wyczysc(true);
    p.fCenaI.Wyczysc(true);
    p.CzytajPodpozycje(stream, wersja, 1);
    if (wersja >= 4 && p.fTyp == kTypWykop) p.getDaneNorB().Wczytaj(stream, wersja);
    if (wersja >= 7) {
        p.fCenaT.WczytajBlok(stream);
        p.fCenaI.WczytajBlok(stream);
    }
    // Stored as read: a read never touches the estimate's settings, and a change notice
    // here would clear the price levels' "set" flag on every open.
    p.fPoliczona = p.fPoliczonaJedn = false;
}

}  // namespace lurax
