/*
 * Hands out fields and text room by moving a position through large blocks, so a small request
 * seldom reaches the heap. New fields come first from the list `Zwolnij` fills, then from the last
 * block. A field carries only a style number: `NumerStylu` gives it out and `Styl` turns it into a
 * style through a cache tied to one sheet and its version. Pictures are keyed by field address, so
 * freeing a picture field must also drop its entry.
 */
#include "print/PamiecPol.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace lurax {
namespace {

// The pool never runs destructors of its fields.
static_assert(std::is_trivially_destructible_v<TPole>);

constexpr std::size_t kPolWBloku = 4096;
constexpr std::size_t kBlokTekstu = 256 * 1024;
// With 32 KiB as the limit, starting a new shared block leaves less than 32 KiB unused in the old
// one.
constexpr std::size_t kDlugiTekst = kBlokTekstu / 8;  // takes a block of its own

// One-letter texts (the spacers' and rules' " ") point here and take no room.
struct TZnaki {
    char z[256];
    constexpr TZnaki() : z{} {
        for (int i = 0; i < 256; ++i) z[i] = static_cast<char>(i);
    }
};
constexpr TZnaki kZnaki;

}  // namespace

TPole& TPamiecPol::Nowe(TLinia& linia, std::uint32_t styl) {
    if (!fZwolnione.empty()) {
        TPole* p = fZwolnione.back();
        fZwolnione.pop_back();
        return *new (p) TPole(linia, styl);
    }
    if (fWolnePola == 0) {
        static_assert(alignof(TPole) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        fBlokiPol.emplace_back(new std::byte[kPolWBloku * sizeof(TPole)]);
        fWolnePola = kPolWBloku;
    }
    // Counts from the block's start: with 4095 left, the field lands at index 1.
    std::byte* miejsce = fBlokiPol.back().get() + (kPolWBloku - fWolnePola) * sizeof(TPole);
    --fWolnePola;
    return *new (miejsce) TPole(linia, styl);
}

void TPamiecPol::Zwolnij(TMLine& blok) {
    for (TLinie* r : {&blok.Wstepne, &blok.Naglowek, &blok.Zarezerwowane, &blok.Stopka})
        for (int i = 0; i < r->Count(); ++i) {
            TLinia& l = r->GetLinia(i);
            for (int j = 0; j < l.Count(); ++j) {
                TPole* p = &l.Pole(j);
                // The address will serve another field, which would otherwise find this picture.
                if (p->Rodzaj == TPole::rObraz) fObrazy.erase(p);
                fZwolnione.push_back(p);
            }
        }
    for (int i = 0; i < blok.IloscBlokow(); ++i)
        if (blok.Wlasny(i)) Zwolnij(blok.Blok(i));
}

std::string_view TPamiecPol::Tekst(std::string_view tekst) {
    if (tekst.empty()) return {};
    if (tekst.size() == 1) return {&kZnaki.z[static_cast<unsigned char>(tekst[0])], 1};
    if (tekst.size() >= kDlugiTekst) {
        auto& blok = fDlugie.emplace_back(new char[tekst.size()]);
        std::memcpy(blok.get(), tekst.data(), tekst.size());
        return {blok.get(), tekst.size()};
    }
    if (fWolnegoTekstu < tekst.size()) {
        fBlokiTekstu.emplace_back(new char[kBlokTekstu]);
        fWolnyTekst = fBlokiTekstu.back().get();
        fWolnegoTekstu = kBlokTekstu;
    }
    char* p = fWolnyTekst;
    std::memcpy(p, tekst.data(), tekst.size());
    fWolnyTekst += tekst.size();
    fWolnegoTekstu -= tekst.size();
    return {p, tekst.size()};
}

std::uint32_t TPamiecPol::NumerStylu(std::string_view nazwa) {
    if (auto i = fNumery.find(nazwa); i != fNumery.end()) return i->second;
    const auto numer = static_cast<std::uint32_t>(fNazwy.size());
    // The key must view the string in the deque, since the text behind `nazwa` may not outlive the
    // call.
    fNumery.emplace(fNazwy.emplace_back(nazwa), numer);
    return numer;
}

TStyl& TPamiecPol::Styl(std::uint32_t numer, TStyle& arkusz) {
    if (fArkusz != &arkusz || fWersja != arkusz.Wersja()) {
        fStyle.assign(fNazwy.size(), nullptr);
        fArkusz = &arkusz;
        fWersja = arkusz.Wersja();
    }
    // Names numbered since the cache was last filled have no slot yet.
    if (numer >= fStyle.size()) fStyle.resize(fNazwy.size(), nullptr);
    TStyl*& s = fStyle[numer];
    if (!s) s = &arkusz.Styl(fNazwy[numer]);
    return *s;
}

const TPamiecPol::TObrazPola& TPamiecPol::Obraz(const TPole& pole) const {
    static const TObrazPola kBrak;
    const auto i = fObrazy.find(&pole);
    return i == fObrazy.end() ? kBrak : i->second;
}

}  // namespace lurax
