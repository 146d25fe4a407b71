/*
 * Keeps a set of print templates as an ordered list that owns its entries, finds or creates them
 * by key, copies and compares sets, and reads and writes them as nested blocks. A lookup that
 * misses climbs through the parent sets named by one shared family object, and each set it passes
 * gains an entry, so asking for a template can lengthen several lists. The family has to be
 * installed before the first lookup, because a template created without one is empty and is found
 * as such from then on. Wczytaj starts after the header of block 200, while Zapisz writes that
 * header itself.
 */
#include "engine/Wermat2_Obiekty_Szablony.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2_Ext.h"

#include <cstdio>
#include <cstring>

namespace lurax {
namespace {

constexpr std::uint16_t kBlokSzablony = 200;
constexpr std::uint16_t kBlokWpisStary = 210;
constexpr std::uint16_t kBlokTresc = 211;
constexpr std::uint16_t kBlokWpis = 212;
constexpr std::uint16_t kBlokOpcje = 213;
constexpr std::uint16_t kBlokKoniec = 290;

// Not owned: whoever installs a family must replace it here before destroying it.
IRodzinaSzablonow* gRodzina = nullptr;

[[noreturn]] void Uszkodzony() { throw EWermatReadError(std::string("Uszkodzony zapis wzorców wydruku"_cpv)); }

// Compares contents only; the read positions play no part. The test for size 0 keeps memcmp from
// being called with null pointers.
bool RowneStrumienie(const TMemoryStream& a, const TMemoryStream& b) {
    auto& ma = const_cast<TMemoryStream&>(a);
    auto& mb = const_cast<TMemoryStream&>(b);
    return ma.Size() == mb.Size() && (ma.Size() == 0 || std::memcmp(ma.Memory(), mb.Memory(), ma.Size()) == 0);
}

}  // namespace

bool TWermatSzablon::Rowny(const TWermatSzablon& inny) const {
    return Typ == inny.Typ && Przedmiar == inny.Przedmiar && Tradycyjny == inny.Tradycyjny && Wlasny == inny.Wlasny &&
           RowneStrumienie(Stream, inny.Stream);
}

// `z` must be another template, since clearing the body first would empty the source too. The
// position returns to 0 so that the next reader starts at the beginning of the body.
void TWermatSzablon::Kopiuj(const TWermatSzablon& z) {
    Typ = z.Typ;
    Przedmiar = z.Przedmiar;
    Tradycyjny = z.Tradycyjny;
    Wlasny = z.Wlasny;
    Stream.Clear();
    if (auto& src = const_cast<TMemoryStream&>(z.Stream); src.Size() > 0) Stream.WriteBuffer(src.Memory(), src.Size());
    Stream.SetPosition(0);
}

IRodzinaSzablonow* UstawRodzineSzablonow(IRodzinaSzablonow* rodzina) {
    IRodzinaSzablonow* p = gRodzina;
    gRodzina = rodzina;
    return p;
}

std::unique_ptr<TWermatSzablony> TWermatSzablony::CreateKopia(TWermat2* kosztorys, const TWermatSzablony& zrodlo) {
    // The copy is given the source's kind first, so Assign takes its same-kind path and copies
    // every template, inherited ones included.
    auto s = std::make_unique<TWermatSzablony>(kosztorys, zrodlo.fRodzaj);
    s->Assign(zrodlo);
    return s;
}

TWermatSzablon& TWermatSzablony::GetItem(int i) const {
    if (i < 1 || i > GetCount()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "TWermatSzablony - Przekroczenie zakresu: %d/%d", i, GetCount());
        throw EWermatError(buf);
    }
    return *fSzablony[i - 1];
}

int TWermatSzablony::Dodaj(std::unique_ptr<TWermatSzablon> szablon) {
    fSzablony.push_back(std::move(szablon));
    return GetCount();
}

TWermatSzablon* TWermatSzablony::Znajdz(bool przedmiar, bool tradycyjny, int typ) const {
    for (const auto& s : fSzablony)
        if (s->Typ == typ && s->Przedmiar == przedmiar && (przedmiar || s->Tradycyjny == tradycyjny)) return s.get();
    return nullptr;
}

// The reference stays good when the list grows, because the list holds pointers to the templates.
// It ends with Wyczysc, Wczytaj or an Assign from a set of the same kind.
TWermatSzablon& TWermatSzablony::PobierzSzablon(bool przedmiar, bool tradycyjny, int typ) {
    if (TWermatSzablon* s = Znajdz(przedmiar, tradycyjny, typ)) return *s;
    TWermatSzablony* rodzic = gRodzina ? gRodzina->Rodzic(fRodzaj) : nullptr;
    // The recursion creates the template in the parent as well. The comparison with `this` stops a
    // set named as its own parent from recursing without end.
    TWermatSzablon* zRodzica = rodzic && rodzic != this ? &rodzic->PobierzSzablon(przedmiar, tradycyjny, typ) : nullptr;
    auto nowy = std::make_unique<TWermatSzablon>();
    // The keys are set before Domyslny is called, which chooses the defaults by them.
    nowy->Typ = static_cast<std::uint8_t>(typ);
    nowy->Przedmiar = przedmiar;
    nowy->Tradycyjny = tradycyjny;
    // Copying also takes over the parent's keys. For a bill-of-quantities template `Tradycyjny`
    // may then differ from the one asked for, which does no harm because Znajdz ignores it there.
    if (zRodzica) nowy->Kopiuj(*zRodzica);
    else if (gRodzina) gRodzina->Domyslny(*nowy);
    // Must follow the copying, which brings the parent's `Wlasny` along.
    nowy->Wlasny = false;
    fSzablony.push_back(std::move(nowy));
    return *fSzablony.back();
}

void TWermatSzablony::Wyczysc() { fSzablony.clear(); }

void TWermatSzablony::Assign(const TWermatSzablony& zrodlo) {
    if (&zrodlo == this) return;
    // Between kinds, the templates here that the source does not own are left alone. A copied one
    // arrives with `Wlasny` set, as the flag is copied with it.
    if (zrodlo.fRodzaj != fRodzaj) {
        for (const auto& s : zrodlo.fSzablony)
            if (s->Wlasny) PobierzSzablon(s->Przedmiar, s->Tradycyjny, s->Typ).Kopiuj(*s);
        return;
    }
    Wyczysc();
    for (const auto& s : zrodlo.fSzablony) {
        auto kopia = std::make_unique<TWermatSzablon>();
        kopia->Kopiuj(*s);
        fSzablony.push_back(std::move(kopia));
    }
}

// Compares position by position, so the same templates in another order count as different.
bool TWermatSzablony::Rowne(const TWermatSzablony& inne) const {
    if (GetCount() != inne.GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (!fSzablony[i]->Rowny(*inne.fSzablony[i])) return false;
    return true;
}

void TWermatSzablony::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    char buf[128];
    for (int i = 0; i < GetCount(); ++i) {
        const auto& s = *fSzablony[i];
        std::snprintf(buf, sizeof buf, "Szablon[%d] = typ %d%s%s (%lld B)", i + 1, s.Typ,
                      s.Przedmiar ? ", przedmiar" : "", s.Tradycyjny ? ", tradycyjny" : "",
                      static_cast<long long>(const_cast<TMemoryStream&>(s.Stream).Size()));
        callback(node, buf, nullptr);
    }
}

// Every template opens with a header (212, or the older 210 without the ignored flag); its
// mode (213) and its body (211) follow, each once, the mode before the body. The header's
// in-use flag decides whether the template is kept once its body is read.
void TWermatSzablony::Wczytaj(TStream& stream) {
    Wyczysc();
    // Points to the last template in the list, which the list owns. It is null before the first
    // header and after a template has been dropped, so a mode or body arriving then counts as
    // damage.
    TWermatSzablon* biezacy = nullptr;
    bool wUzyciu = true;
    bool maTresc = false;
    auto wymagajBiezacego = [&] {
        if (!biezacy || maTresc) Uszkodzony();
    };
    try {
        const bool koniec = BlkReadBlocks(stream, kBlokKoniec, [&](std::uint16_t id, std::int32_t koniecBloku) {
            switch (id) {
                case kBlokWpisStary:
                case kBlokWpis: {
                    auto s = std::make_unique<TWermatSzablon>();
                    s->Typ = BlkGetByte(stream);
                    BlkGetStr(stream);                        // the template's name
                    if (id == kBlokWpis) BlkGetBool(stream);  // a flag the program never used
                    wUzyciu = BlkGetBool(stream);
                    s->Tradycyjny = BlkGetBool(stream);
                    biezacy = s.get();
                    maTresc = false;
                    fSzablony.push_back(std::move(s));
                    break;
                }
                case kBlokOpcje:
                    wymagajBiezacego();
                    // Read only to move on to the flag behind it.
                    BlkGetByte(stream);
                    biezacy->Przedmiar = BlkGetBool(stream);
                    break;
                case kBlokTresc: {
                    wymagajBiezacego();
                    // The body has no length field of its own; it is the rest of the block. With
                    // the block ending at 500 and the stream at 380, it is 120 bytes.
                    const std::int64_t dlugosc = koniecBloku - stream.Position();
                    if (dlugosc < 0) Uszkodzony();
                    BlkReadMem(stream, biezacy->Stream, dlugosc);
                    maTresc = true;
                    // Dropped only now, because the body still has to find its template when it
                    // arrives.
                    if (!wUzyciu) {
                        fSzablony.pop_back();
                        biezacy = nullptr;
                    }
                    break;
                }
                default: break;  // blocks of later versions are stepped over
            }
        });
        if (!koniec) Uszkodzony();
    } catch (const EWermatReadError&) {
        Wyczysc();
        throw;
    } catch (const EStreamError&) {
        // A stream failure is reported as the same damage error. In both handlers the set is left
        // empty, never half read.
        Wyczysc();
        Uszkodzony();
    }
}

// The fields must keep the order in which Wczytaj reads them: kind, name, ignored flag, in-use
// flag, `Tradycyjny`. In use is always written as true, otherwise the template would be dropped on
// reading.
void TWermatSzablony::Zapisz(TStream& stream) const {
    BlkBeginBlock(stream, kBlokSzablony);
    for (const auto& s : fSzablony) {
        BlkBeginBlock(stream, kBlokWpis);
        BlkWriteByte(stream, s->Typ);
        BlkWriteStr(stream, "#NOWY#");
        BlkWriteBool(stream, false);
        BlkWriteBool(stream, true);
        BlkWriteBool(stream, s->Tradycyjny);
        BlkEndBlock(stream);
        // The mode block is left out when `Przedmiar` is false, which is what a newly read
        // template starts with.
        if (s->Przedmiar) {
            BlkBeginBlock(stream, kBlokOpcje);
            BlkWriteByte(stream, 1);
            BlkWriteBool(stream, true);
            BlkEndBlock(stream);
        }
        auto& tresc = const_cast<TMemoryStream&>(s->Stream);
        // The block length is a 32-bit number, so a body must stay below 2 GB.
        BlkWriteBlock(stream, kBlokTresc, static_cast<std::int32_t>(tresc.Size()));
        BlkWriteMem(stream, tresc);
    }
    BlkWriteBlock(stream, kBlokKoniec, 0);
    BlkEndBlock(stream);
}

}  // namespace lurax
