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

[[noreturn]] void Uszkodzony() { throw EWermatReadError(std::string("Uszkodzony zapis wzorców wydruku"_cpv)); }

bool RowneStrumienie(const TMemoryStream& a, const TMemoryStream& b) {
    auto& ma = const_cast<TMemoryStream&>(a);
    auto& mb = const_cast<TMemoryStream&>(b);
    return ma.Size() == mb.Size() && (ma.Size() == 0 || std::memcmp(ma.Memory(), mb.Memory(), ma.Size()) == 0);
}

}  // namespace

bool TWermatSzablon::Rowny(const TWermatSzablon& inny) const {
    return Typ == inny.Typ && Nazwa == inny.Nazwa && Domyslny == inny.Domyslny && Tradycyjny == inny.Tradycyjny &&
           Flaga == inny.Flaga && MaOpcje == inny.MaOpcje && Opcje == inny.Opcje && RowneStrumienie(Tresc, inny.Tresc);
}

void TWermatSzablon::Kopiuj(const TWermatSzablon& z) {
    Typ = z.Typ;
    Nazwa = z.Nazwa;
    Domyslny = z.Domyslny;
    Tradycyjny = z.Tradycyjny;
    Flaga = z.Flaga;
    MaOpcje = z.MaOpcje;
    Opcje = z.Opcje;
    Tresc.Clear();
    if (auto& src = const_cast<TMemoryStream&>(z.Tresc); src.Size() > 0) Tresc.WriteBuffer(src.Memory(), src.Size());
    Tresc.SetPosition(0);
}

std::unique_ptr<TWermatSzablony> TWermatSzablony::CreateKopia(TWermat2* kosztorys, const TWermatSzablony& zrodlo) {
    auto s = std::make_unique<TWermatSzablony>(kosztorys);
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

TWermatSzablon* TWermatSzablony::Znajdz(int rodzaj, bool flaga, bool tradycyjny) const {
    for (const auto& s : fSzablony)
        if ((s->Typ & 0x0F) == rodzaj && s->Flaga == flaga && s->Tradycyjny == tradycyjny) return s.get();
    return nullptr;
}

void TWermatSzablony::Wyczysc() { fSzablony.clear(); }

void TWermatSzablony::Assign(const TWermatSzablony& zrodlo) {
    if (&zrodlo == this) return;
    Wyczysc();
    for (const auto& s : zrodlo.fSzablony) {
        auto kopia = std::make_unique<TWermatSzablon>();
        kopia->Kopiuj(*s);
        fSzablony.push_back(std::move(kopia));
    }
}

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
        std::snprintf(buf, sizeof buf, "Szablon[%d] = typ %d%s%s (%lld B)", i + 1, s.Typ & 0x0F,
                      s.Flaga ? ", flaga" : "", s.Tradycyjny ? ", tradycyjny" : "",
                      static_cast<long long>(const_cast<TMemoryStream&>(s.Tresc).Size()));
        callback(node, buf, nullptr);
    }
}

// Every entry opens with 210 (older, without the flag) or 212; its options (213) and its
// body (211) follow it. Anything before the first entry, a body whose length runs past its
// block, or a missing end marker means the sequence is damaged.
void TWermatSzablony::Wczytaj(TStream& stream) {
    Wyczysc();
    TWermatSzablon* biezacy = nullptr;
    try {
        const bool koniec = BlkReadBlocks(stream, kBlokKoniec, [&](std::uint16_t id, std::int32_t koniecBloku) {
            switch (id) {
                case kBlokWpisStary:
                case kBlokWpis: {
                    auto s = std::make_unique<TWermatSzablon>();
                    s->Typ = BlkGetByte(stream);
                    s->Nazwa = BlkGetStr(stream);
                    s->Domyslny = BlkGetBool(stream);
                    s->Tradycyjny = BlkGetBool(stream);
                    if (id == kBlokWpis) s->Flaga = BlkGetBool(stream);
                    biezacy = s.get();
                    fSzablony.push_back(std::move(s));
                    break;
                }
                case kBlokOpcje:
                    if (!biezacy) Uszkodzony();
                    biezacy->MaOpcje = true;
                    biezacy->Opcje.clear();
                    BlkReadStrings(stream, biezacy->Opcje);
                    break;
                case kBlokTresc: {
                    if (!biezacy) Uszkodzony();
                    const std::int64_t dlugosc = koniecBloku - stream.Position();
                    if (dlugosc < 0) Uszkodzony();
                    BlkReadMem(stream, biezacy->Tresc, dlugosc);
                    break;
                }
                default:
                    Uszkodzony();
            }
        });
        if (!koniec) Uszkodzony();
    } catch (const EWermatReadError&) {
        Wyczysc();
        throw;
    } catch (const EStreamError&) {
        Wyczysc();
        Uszkodzony();
    }
}

void TWermatSzablony::Zapisz(TStream& stream) const {
    BlkBeginBlock(stream, kBlokSzablony);
    for (const auto& s : fSzablony) {
        BlkBeginBlock(stream, kBlokWpis);
        BlkWriteByte(stream, s->Typ);
        BlkWriteStr(stream, s->Nazwa);
        BlkWriteBool(stream, s->Domyslny);
        BlkWriteBool(stream, s->Tradycyjny);
        BlkWriteBool(stream, s->Flaga);
        BlkEndBlock(stream);
        if (s->MaOpcje) {
            BlkBeginBlock(stream, kBlokOpcje);
            BlkWriteStrings(stream, s->Opcje);
            BlkEndBlock(stream);
        }
        auto& tresc = const_cast<TMemoryStream&>(s->Tresc);
        BlkWriteBlock(stream, kBlokTresc, static_cast<std::int32_t>(tresc.Size()));
        BlkWriteMem(stream, tresc);
    }
    BlkWriteBlock(stream, kBlokKoniec, 0);
    BlkEndBlock(stream);
}

}  // namespace lurax
