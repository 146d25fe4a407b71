/*
 * Reads the tables of a TrueType face and writes a smaller font file from them. `Wczytaj` must
 * succeed first: it checks the sizes and glyph offsets that the other methods then rely on.
 * `Podzbior` marks the wanted glyphs, lets `DodajSkladowe` mark the parts of composites, and
 * builds new 'glyf' and 'loca' tables; the metrics tables go in unchanged because glyph numbers
 * stay the same. Numbers are read and written big-endian, and the checksum of the whole file goes
 * in last.
 */
#include "print/PdfTrueType.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lurax {

namespace {

constexpr std::uint32_t Tag(const char (&t)[5]) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}

// A read past the end gives 0, so a missing optional table reads as zeros.
std::uint32_t U16(const std::string& s, std::size_t o) {
    return o + 2 <= s.size() ? std::uint32_t(std::uint8_t(s[o])) << 8 | std::uint8_t(s[o + 1]) : 0;
}
int S16(const std::string& s, std::size_t o) { return static_cast<std::int16_t>(U16(s, o)); }
std::uint32_t U32(const std::string& s, std::size_t o) { return U16(s, o) << 16 | U16(s, o + 2); }

void Zapisz16(std::string& s, std::uint32_t v) {
    s += char(v >> 8);
    s += char(v);
}
void Zapisz32(std::string& s, std::uint32_t v) {
    Zapisz16(s, v >> 16);
    Zapisz16(s, v & 0xFFFF);
}
void Ustaw32(std::string& s, std::size_t o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[o + i] = char(v >> (24 - 8 * i));
}

void Wyrownaj(std::string& s) {
    while (s.size() % 4) s += '\0';
}

// Adds big-endian words modulo 2^32 and takes missing tail bytes as zero, so the sum is the same
// before and after `Wyrownaj`: bytes 00 00 00 01 02 give 0x02000001.
std::uint32_t SumaKontrolna(const std::string& s) {
    std::uint32_t suma = 0;
    for (std::size_t o = 0; o < s.size(); o += 4) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | (o + i < s.size() ? std::uint8_t(s[o + i]) : 0);
        suma += v;
    }
    return suma;
}

// Composite glyph records: flags, the part's index, then arguments and a transform whose
// sizes the flags give.
constexpr std::uint32_t kSlowaArgumentow = 0x0001, kSkala = 0x0008, kWiecejCzesci = 0x0020, kSkalaXY = 0x0040,
                        kMacierz = 0x0080;

}  // namespace

bool TFontTrueType::Wczytaj(const TTabela& tabela) {
    fHead = tabela(Tag("head"));
    fHhea = tabela(Tag("hhea"));
    fMaxp = tabela(Tag("maxp"));
    fHmtx = tabela(Tag("hmtx"));
    fLoca = tabela(Tag("loca"));
    fGlyf = tabela(Tag("glyf"));
    if (fHead.size() < 54 || fHhea.size() < 36 || fMaxp.size() < 6 || fGlyf.empty()) return false;
    fEm = static_cast<int>(U16(fHead, 18));
    fGlifow = static_cast<int>(U16(fMaxp, 4));
    fMetryk = static_cast<int>(U16(fHhea, 34));
    fLocaDlugie = S16(fHead, 50) == 1;
    const std::size_t wpis = fLocaDlugie ? 4 : 2;
    if (fEm <= 0 || fGlifow <= 0 || fMetryk <= 0 || fMetryk > fGlifow) return false;
    if (fHmtx.size() < std::size_t(fMetryk) * 4 || fLoca.size() < (std::size_t(fGlifow) + 1) * wpis) return false;
    // Offsets that never fall and stay within 'glyf' keep the lengths computed later from going
    // below zero. The entry after the last glyph marks its end.
    for (int g = 0; g < fGlifow; ++g)
        if (Poczatek(g) > Poczatek(g + 1) || Poczatek(g + 1) > fGlyf.size()) return false;
    fCvt = tabela(Tag("cvt "));
    fFpgm = tabela(Tag("fpgm"));
    fPrep = tabela(Tag("prep"));
    XMin = S16(fHead, 36), YMin = S16(fHead, 38), XMax = S16(fHead, 40), YMax = S16(fHead, 42);
    Wznios = S16(fHhea, 4), Zejscie = S16(fHhea, 6);
    const std::string os2 = tabela(Tag("OS/2"));
    // The cap height exists from version 2 of 'OS/2'; older or shorter tables fall back on the
    // ascender.
    WysokoscWersalikow = U16(os2, 0) >= 2 && os2.size() >= 90 ? S16(os2, 88) : Wznios;
    const std::string post = tabela(Tag("post"));
    Kursywa = (U16(fHead, 44) & 2) != 0 || (post.size() >= 8 && U32(post, 4) != 0);
    return true;
}

int TFontTrueType::Przesuw(std::uint32_t glif) const {
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 7 reads entry 2 at
    // byte 8.
    const std::uint32_t m = std::min<std::uint32_t>(glif, std::uint32_t(fMetryk) - 1);
    return static_cast<int>(U16(fHmtx, std::size_t(m) * 4));
}

std::uint32_t TFontTrueType::Poczatek(std::uint32_t glif) const {
    // Short offsets are stored halved: an entry of 50 means byte 100.
    return fLocaDlugie ? U32(fLoca, std::size_t(glif) * 4) : U16(fLoca, std::size_t(glif) * 2) * 2;
}

void TFontTrueType::DodajSkladowe(std::uint32_t glif, std::vector<bool>& uzyte, int glebokosc) const {
    const std::size_t od = Poczatek(glif), do_ = Poczatek(glif + 1);
    // A negative contour count marks a composite glyph, whose part records follow the 10-byte
    // header. The depth limit bounds the recursion.
    if (do_ - od < 10 || S16(fGlyf, od) >= 0 || glebokosc > 8) return;
    std::size_t o = od + 10;
    for (;;) {
        if (o + 4 > do_) return;
        const std::uint32_t flagi = U16(fGlyf, o), czesc = U16(fGlyf, o + 2);
        // A part already marked is skipped, which also ends cycles; if it was marked by the
        // caller, the loop in `Podzbior` visits it itself.
        if (czesc < uzyte.size() && !uzyte[czesc]) {
            uzyte[czesc] = true;
            DodajSkladowe(czesc, uzyte, glebokosc + 1);
        }
        // Flags 0x0029 take 4 + 4 + 2 = 10 bytes and announce another part.
        o += 4 + ((flagi & kSlowaArgumentow) ? 4 : 2);
        o += (flagi & kSkala) ? 2 : (flagi & kSkalaXY) ? 4 : (flagi & kMacierz) ? 8 : 0;
        if (!(flagi & kWiecejCzesci)) return;
    }
}

std::string TFontTrueType::Podzbior(const std::vector<bool>& uzyteWej) const {
    std::vector<bool> uzyte(std::size_t(fGlifow), false);
    for (std::size_t g = 0; g < uzyte.size() && g < uzyteWej.size(); ++g) uzyte[g] = uzyteWej[g];
    uzyte[0] = true;
    for (std::size_t g = 0; g < uzyte.size(); ++g)
        if (uzyte[g]) DodajSkladowe(static_cast<std::uint32_t>(g), uzyte, 0);

    std::string glyf, loca;
    loca.reserve((uzyte.size() + 1) * 4);
    for (std::size_t g = 0; g < uzyte.size(); ++g) {
        // An unused glyph starts where the next one does and so is empty: used glyph 0 of 50
        // bytes, unused 1 and used 2 give 0, 52, 52.
        Zapisz32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!uzyte[g]) continue;
        glyf.append(fGlyf, Poczatek(static_cast<std::uint32_t>(g)),
                    Poczatek(static_cast<std::uint32_t>(g + 1)) - Poczatek(static_cast<std::uint32_t>(g)));
        Wyrownaj(glyf);
    }
    Zapisz32(loca, static_cast<std::uint32_t>(glyf.size()));
    std::string head = fHead;
    // The checksums are taken with this field at zero; it gets its value once the file is
    // complete.
    Ustaw32(head, 8, 0);
    head[50] = 0, head[51] = 1;  // long offsets in the new 'loca'

    // In the order of their tags, as the table directory wants them.
    const std::array<std::pair<std::uint32_t, const std::string*>, 9> tabele{{{Tag("cvt "), &fCvt},
                                                                              {Tag("fpgm"), &fFpgm},
                                                                              {Tag("glyf"), &glyf},
                                                                              {Tag("head"), &head},
                                                                              {Tag("hhea"), &fHhea},
                                                                              {Tag("hmtx"), &fHmtx},
                                                                              {Tag("loca"), &loca},
                                                                              {Tag("maxp"), &fMaxp},
                                                                              {Tag("prep"), &fPrep}}};
    std::uint32_t ile = 0;
    for (const auto& t : tabele) ile += t.second->empty() ? 0 : 1;
    // For 9 tables the power is 8 and its exponent 3, so the header gets 128, 3 and 16.
    std::uint32_t potega = 1, wykladnik = 0;
    while (potega * 2 <= ile) potega *= 2, ++wykladnik;
    std::string wynik;
    Zapisz32(wynik, 0x00010000);
    Zapisz16(wynik, ile);
    Zapisz16(wynik, potega * 16);
    Zapisz16(wynik, wykladnik);
    Zapisz16(wynik, ile * 16 - potega * 16);
    std::string dane;
    std::size_t przesuniecieHead = 0;
    const std::size_t katalog = 12 + std::size_t(ile) * 16;
    for (const auto& [tag, t] : tabele) {
        if (t->empty()) continue;
        if (tag == Tag("head")) przesuniecieHead = katalog + dane.size();
        Zapisz32(wynik, tag);
        Zapisz32(wynik, SumaKontrolna(*t));
        Zapisz32(wynik, static_cast<std::uint32_t>(katalog + dane.size()));
        Zapisz32(wynik, static_cast<std::uint32_t>(t->size()));
        dane += *t;
        Wyrownaj(dane);
    }
    wynik += dane;
    // This value makes the finished file sum to 0xB1B0AFBA. The field counts as a single word
    // because 'head' starts on a multiple of 4.
    Ustaw32(wynik, przesuniecieHead + 8, 0xB1B0AFBAu - SumaKontrolna(wynik));
    return wynik;
}

}  // namespace lurax
