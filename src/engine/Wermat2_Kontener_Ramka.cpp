// The estimate container's frame: its writer and the readers of the head, the untagged
// records and the tagged section. The blocks of the container's own are in
// Wermat2_Kontener_Bloki.cpp; the bounded view every block is read through in
// Wermat2_Kontener.cpp.
#include "engine/Wermat2_Kontener.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_ZapisKopii.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace lurax {
namespace {

// Marker ids that close the two stretches of the tagged section. ZapiszBlokiKontenera writes id 1
// after the blocks the head needs and id 2 at the very end. WczytajBlokiNaglowka stops at 1; a
// full read runs on to 2 and passes over 1 as a block without a handler.
constexpr std::uint16_t kKoniecNaglowka = 1;
constexpr std::uint16_t kKoniecBlokow = 2;

[[noreturn]] void BladOdczytu() { throw EReadError(kSReadError); }
[[noreturn]] void PlikUszkodzony() { throw EWermatReadError("Plik jest uszkodzony !"_cp); }

// The offset field holds a signed 32-bit value, so the position is checked before it is narrowed:
// 2147483647 still fits, 2147483648 throws instead of wrapping to a negative offset.
std::int32_t Przesuniecie(std::int64_t pozycja) {
    if (pozycja < 0 || pozycja > std::numeric_limits<std::int32_t>::max())
        throw EWriteError("Block stream larger than 2 GB");
    return static_cast<std::int32_t>(pozycja);
}

bool StrumienPliku(const TStream& stream) {
    const TStreamKind rodzaj = stream.Kind();
    return rodzaj == TStreamKind::File || rodzaj == TStreamKind::BufferedFile || rodzaj == TStreamKind::FileInMemory;
}

// Runs `czytaj`; in tolerant reading a failure marks the estimate damaged instead of
// propagating (a cancelled read still ends the read).
template <typename F>
void Tolerancyjnie(TWermat2& k, F&& czytaj) {
    try {
        czytaj();
    } catch (const EAbort&) {
        // This handler stands before the general one so that a cancellation leaves even in
        // tolerant reading and does not mark the estimate damaged.
        throw;
    } catch (const std::exception&) {
        if (!k.CzytanieTolerancyjne) throw;
        k.Uszkodzony = true;
    }
}

// The block sequence up to `koniecId`, each block handed over as a view bounded by its end.
// A sequence cut off before its end marker is damage: what follows the cut (sub-items,
// overhead sets, ...) would silently be missing otherwise.
void CzytajBloki(TStream& stream, std::uint16_t koniecId, const std::function<void(std::uint16_t, TStream&)>& blok,
                 const std::function<void(std::int64_t)>& poBloku = nullptr) {
    const bool pelna = BlkReadBlocks(stream, koniecId, [&](std::uint16_t id, std::int32_t koniec) {
        TWidokBloku widok(stream, koniec);
        blok(id, widok);
        // Called only after the block's handler has returned, with the position where the block
        // ends, so progress counts finished blocks only.
        if (poBloku) poBloku(koniec);
    });
    if (!pelna) PlikUszkodzony();
}

}  // namespace

// ---- Writing

void TWermat2::ZapiszStrumien(TStream& s) {
    BlkWriteScope zakres;
    TZakresCechPozycji cechyPozycji(*this);
    const std::int64_t poczatek = s.Position();
    // Three steps beyond the groups: with 5 groups n is 8, the resources finish at step 1, the
    // groups at 7, and the closing report gives 8.
    const int n = fGrupy->GetCount() + 3;
    Postep(0, n);
    // Reports the last step on each way out, exceptions included. The destructor swallows what
    // Postep throws, since an exception escaping it would end the program.
    struct TKoniecPostepu {
        TWermat2& k;
        int n;
        ~TKoniecPostepu() {
            try {
                k.Postep(n, n);
            } catch (...) {}
        }
    } koniecPostepu{*this, n};

    // Must come before fFlagi is written below: readers enter the tagged section only when this
    // flag is in the stored byte.
    setFlagi(kFlagaTagi, true);
    BlkWriteHeader(s, kNazwaKontenera);
    BlkWriteWord(s, kWersjaKontenera);
    BlkWriteByte(s, fFlagi);
    fNazwy->ZapiszNaglowek(s);
    // The offset of the tagged section is unknown until the untagged records are written, so a
    // zero holds its place and this position is kept for filling it in.
    const std::int64_t poleBlokow = s.Position();
    BlkWriteInt(s, 0);
    BlkWriteInt(s, fGrupy->GetCount());
    BlkWriteInt(s, getPozycje().GetCount());
    BlkWriteByte(s, fTypKosztorysu);
    BlkWriteByte(s, BajtZapisany);
    BlkWriteByte(s, fParamWydruku->KalkTypWydr);
    // A filler byte; WczytajStrumien reads it and drops it, so both sides must keep it for the
    // fields after it to line up.
    BlkWriteByte(s, 0);
    BlkWriteBool(s, FlagaZapisana);
    fSrodki->Zapisz(s);
    Postep(1, n);
    fGrupy->Zapisz(s);
    Postep(n - 1, n);
    CzescWspolna(*this, s, kWspolnePoziomy, [&] {
        fPoziomyCenT->Zapisz(s);
        fPoziomyCenI->Zapisz(s);
    });
    fParamWydruku->Zapisz(s);

    // Goes back to fill in the placeholder, then returns to carry on writing. With the field at 40
    // and the records ending at 5000, 5000 is written at 40 and the blocks start at 5000. The
    // value is an absolute stream position, not one counted from poczatek.
    const std::int64_t bloki = s.Position();
    s.SetPosition(poleBlokow);
    BlkWriteInt(s, Przesuniecie(bloki));
    s.SetPosition(bloki);
    ZapiszBlokiKontenera(s);
    fRozmiarKontenera = s.Position() - poczatek;
}

void TWermat2::ZapiszBlokiKontenera(TStream& s) {
    CzescWspolna(*this, s, kWspolneUstawienia, [&] { ZapiszUstawienia(s); });
    fNazwy->Zapisz101(s);
    fHistZmian->Zapisz110(s);
    // Blocks above this marker can be read with the head alone. One moved below it would be missed
    // by WczytajBlokiNaglowka, and 101 and 110 are handled nowhere else.
    BlkWriteBlock(s, kKoniecNaglowka, 0);
    ZapiszNarzuty(s);
    ZapiszNarzutyGrup(s);
    ZapiszSymbole2(s);
    ZapiszNumSpec(s);
    ZapiszNazwyJM(s);
    fHistZmian->Zapisz111(s);
    fNazwy->Zapisz120(s);
    fNazwy->Zapisz121(s);
    fJednOdnies->Zapisz(s);
    fPoziomyCenT->ZapiszCenniki2(s);
    fPoziomyCenI->ZapiszCenniki2(s);
    fPoziomyCenT->ZapiszCennikScalony(s);
    fPoziomyCenI->ZapiszCennikScalony(s);
    fParamWydruku->ZapiszBloki(s);
    BlkBeginBlock(s, 305);
    fGrupy->ZapiszRodzicow(s);
    BlkEndBlock(s);
    BlkBeginBlock(s, 306);
    fGrupy->ZapiszTeksty(s);
    BlkEndBlock(s);
    fGrupy->ZapiszBloki(s);
    // Blocks are handled in the order they are stored, so the periods of 320 are loaded before
    // their quantities in 321.
    BlkBeginBlock(s, 320);
    fOkresyRozl->Zapisz(s);
    BlkEndBlock(s);
    BlkBeginBlock(s, 321);
    fOkresyRozl->ZapiszIlosci(s);
    BlkEndBlock(s);
    fSzablony->Zapisz(s);
    BlkWriteBlock(s, kKoniecBlokow, 0);
}

// ---- Reading

int TWermat2::WczytajNaglowekKosztorysu(TStream& s) {
    BeginUpdate();
    int wersja = 0;
    try {
        // The exchange uses up the request to skip clearing: it holds for one read, and the next
        // one clears again.
        if (!std::exchange(fBezCzyszczenia, false)) Clear();
        // Too short for the magic is not an estimate either (rather than a read error).
        if (s.Size() - s.Position() < static_cast<std::int64_t>(kBlkMagic.size()) || !BlkReadHeader(s, kNazwaKontenera))
            throw EWermatReadError("Plik nie jest kosztorysem Luraxa !"_cp);
        // Taken as signed, so a stored word of 65535 becomes -1 and is refused by the range test
        // below.
        wersja = static_cast<std::int16_t>(BlkGetWord(s));
        if (wersja > kWersjaKontenera || wersja < 0) throw EWermatReadError("Nieprawidłowa wersja pliku !"_cp);
        // Versions 0 and 1 have no flags byte. Reading one would shift the fields after it; zero
        // flags also mean no tagged section is looked for.
        fFlagi = wersja >= 2 ? BlkGetByte(s) : 0;
        fNazwy->WczytajNaglowek(s, wersja);
        fPozycjaBlokow = BlkGetInt(s);
        IloscGrupNaglowek = BlkGetInt(s);
        IloscPozycjiNaglowek = BlkGetInt(s);
        if (StrumienPliku(s)) fHistZmian->OdDatyPliku(s);
        if (getFlagi(kFlagaTagi)) {
            // The head's blocks lie beyond the untagged records, so the position is kept and
            // restored. The caller goes on from here with the type byte, also after a failure that
            // tolerant reading let pass.
            const std::int64_t tutaj = s.Position();
            Tolerancyjnie(*this, [&] { WczytajBlokiNaglowka(s); });
            s.SetPosition(tutaj);
        }
    } catch (...) {
        EndUpdateBezZmian();
        throw;
    }
    EndUpdateBezZmian();
    return wersja;
}

// Reads the head into a temporary estimate, then walks the blocks to the final marker without
// taking their contents. An older version or a missing tag flag gives false, while a sequence cut
// short throws. The stream is put back only when the result is true; after false or an exception
// the caller must position it itself.
bool TWermat2::KontenerAktualny(TStream& s) {
    TWermat2 k;
    const std::int64_t poczatek = s.Position();
    if (k.WczytajNaglowekKosztorysu(s) != kWersjaKontenera || !k.getFlagi(kFlagaTagi)) return false;
    if (k.fPozycjaBlokow < 0 || k.fPozycjaBlokow > s.Size()) BladOdczytu();
    s.SetPosition(k.fPozycjaBlokow);
    CzytajBloki(s, kKoniecBlokow, [](std::uint16_t, TStream&) {});
    s.SetPosition(poczatek);
    return true;
}

void TWermat2::WczytajBlokiNaglowka(TStream& s) {
    if (fPozycjaBlokow < 0 || fPozycjaBlokow > s.Size()) BladOdczytu();
    s.SetPosition(fPozycjaBlokow);
    CzytajBloki(s, kKoniecNaglowka, [&](std::uint16_t id, TStream& blok) {
        switch (id) {
            case 101: fNazwy->Wczytaj101(blok); break;
            case 103: WczytajUstawienia(blok); break;
            case 110: fHistZmian->Wczytaj110(blok); break;
            default: break;
        }
    });
}

// Reads without the initial Clear. The head reader normally uses up the flag, but progress is
// reported before the head is read and may throw, so the flag is reset here on both paths lest a
// later read skip its clearing.
void TWermat2::WczytajNowy(TStream& s) {
    fBezCzyszczenia = true;
    try {
        WczytajStrumien(s);
    } catch (...) {
        fBezCzyszczenia = false;
        throw;
    }
    fBezCzyszczenia = false;
}

void TWermat2::WczytajStrumien(TStream& s) {
    BeginUpdate();
    const std::int64_t rozmiar = s.Size();
    // Ends the update on both the normal and the failing path. An exception from the progress
    // report is dropped so that EndUpdate still runs and balances BeginUpdate.
    auto koniec = [&] {
        try {
            Postep(1, 1);
        } catch (...) {}
        EndUpdate();
    };
    try {
        // Every object read belongs to this estimate: they are laid in runs it owns, in the
        // order they are read (closed before the update's end, whose listeners are not the read).
        pula::TZakresBudowy budowa;
        Postep(0, rozmiar);
        const int wersja = WczytajNaglowekKosztorysu(s);
        fTypKosztorysu = BlkGetByte(s);
        BajtZapisany = BlkGetByte(s);
        // Held in a local until the print parameters have been read, then assigned, so that their
        // own reading cannot replace it.
        const std::uint8_t kalkTyp = BlkGetByte(s);
        BlkGetByte(s);
        FlagaZapisana = BlkGetBool(s);
        {
            // The order matters: this object exists before the resources are read, is told when
            // they are complete, and joins the uses only after the groups have been read.
            TOdroczoneUzycia uzycia(*this, s.Size() - s.Position());
            const TPoczatkiNaprzod poczatki(s, wersja, [&] { fSrodki->Wczytaj(s, wersja); });
            uzycia.SrodkiWczytane();
            Postep(s.Position(), rozmiar);
            fGrupy->Wczytaj(s, wersja);
            uzycia.Polacz();
        }
        Postep(s.Position(), rozmiar);
        fPoziomyCenT->Wczytaj(s, wersja);
        fPoziomyCenI->Wczytaj(s, wersja);
        fParamWydruku->Wczytaj(s, wersja);
        Postep(s.Position(), rozmiar);
        fParamWydruku->KalkTypWydr = kalkTyp;
        if (getFlagi(kFlagaTagi)) {
            Tolerancyjnie(*this, [&] {
                if (fPozycjaBlokow < 0 || fPozycjaBlokow > s.Size()) BladOdczytu();
                // The tagged section starts right where the untagged records end; a different
                // offset means records were lost or the offset was damaged.
                if (s.Position() != fPozycjaBlokow) PlikUszkodzony();
                s.SetPosition(fPozycjaBlokow);
                CzytajBloki(
                    s, kKoniecBlokow, [&](std::uint16_t id, TStream& blok) { WczytajBlokKontenera(id, blok); },
                    [&](std::int64_t koniecBloku) { Postep(koniecBloku, rozmiar); });
            });
        }
        // Comes after the tagged section because block 122 brings in the reference units; it runs
        // for estimates without tags too.
        fGrupy->OdswiezJednOdnies();
    } catch (...) {
        koniec();
        throw;
    }
    koniec();
    fRozmiarKontenera = rozmiar;
    // Cleared after the update has ended, so that nothing set while it was closing leaves a
    // freshly read estimate marked as changed or calculated.
    fZmieniony = false;
    fPoliczony = false;
}

// Hands one block to its owner. Ids sharing a handler, such as 102 to 141 or 302 and 303, pass the
// id along so that the handler can tell them apart. An unknown id is ignored without an error,
// which lets the sequence go on to the next block.
void TWermat2::WczytajBlokKontenera(std::uint16_t id, TStream& blok) {
    switch (id) {
        case 102:
        case 105:
        case 107:
        case 109:
        case 141: fParamWydruku->WczytajBlok(id, blok); break;
        case 103: WczytajUstawienia(blok); break;
        case 104: {
            TBlokWPamieci bajty(blok);
            WczytajNarzuty(bajty);
            break;
        }
        case 106: {
            TBlokWPamieci bajty(blok);
            WczytajNarzutyGrup(bajty);
            break;
        }
        case 111: fHistZmian->Wczytaj111(blok); break;
        case 120: fNazwy->Wczytaj120(blok); break;
        case 121: fNazwy->Wczytaj121(blok); break;
        case 122: TJednOdnies::Wczytaj(blok, *this); break;
        case 130: fPoziomyCenT->WczytajCenniki2(blok); break;
        case 131: fPoziomyCenI->WczytajCenniki2(blok); break;
        case 132: fPoziomyCenT->WczytajCennikScalony(blok); break;
        case 133: fPoziomyCenI->WczytajCennikScalony(blok); break;
        case 200: fSzablony->Wczytaj(blok); break;
        case 302:
        case 303: TRusztLista::CzytajBlok(blok, *this, id); break;
        // Second symbols are one of the per-item text blocks that WczytajTekstyWCzesciach can
        // split by groups. It needs the bytes directly from the stream and otherwise declines,
        // leaving the reading to one thread.
        case 304: {
            TBlokWPamieci bajty(blok);
            WczytajSymbole2(bajty);
            break;
        }
        case 305: fGrupy->WczytajRodzicow(blok); break;
        case 306: fGrupy->WczytajTeksty(blok); break;
        case 307: {
            TBlokWPamieci bajty(blok);
            WczytajNumSpecST(bajty);
            break;
        }
        case 308: {
            TBlokWPamieci bajty(blok);
            WczytajNumSpec(bajty);
            break;
        }
        case 309: {
            TBlokWPamieci bajty(blok);
            WczytajNazwyJM(bajty);
            break;
        }
        case 310: TPozycja::CzytajBlokOpisu(blok, *this); break;
        case 320: fOkresyRozl->Wczytaj(blok); break;
        case 321: fOkresyRozl->WczytajIlosci(blok); break;
        // Splitting the per-item texts requires the all-items list to equal the groups' lists in
        // turn, so text blocks are best stored ahead of the sub-items.
        case 400: TPozycja::CzytajBlokPodpozycji(blok, *this); break;
        default: break;  // 1, 101, 110 and blocks of newer writers
    }
}

}  // namespace lurax
