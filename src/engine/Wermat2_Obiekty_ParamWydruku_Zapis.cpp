// Print parameters: the defaults in the settings file, the default attachment texts, and the
// stored record and blocks.
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/Exceptions.h"
#include "core/MyIniFiles.h"
#include "engine/Wermat2.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace lurax {
namespace {

constexpr const char* kSekcjaOpcji = "DomyslneOpcjeWydruku";
constexpr const char* kSekcjaStylow = "DomyslneStyleWydruku";
constexpr std::pair<const char*, bool> kKluczeElementow[6] = {{"jestStronaTyt", true},  {"jestTabelaElSc", true},
                                                              {"jestKalkulacja", true}, {"jestPrzedmiar", true},
                                                              {"jestLimit", true},      {"jestZestMatInw", false}};
constexpr const char* kKluczeParametrow[7] = {"MarginesLewy",    "MarginesPrawy",   "MarginesGorny", "MarginesDolny",
                                              "IloscLiniiNaStr", "LimitDokladnosc", "KalkRozwScal"};
constexpr const char* kKluczeTekstow[3] = {"NagLewyGorny1", "NagLewyGorny2", "Kosztorysant"};
constexpr const char* kLitery = "PTI";
constexpr std::uint16_t kStaleSlowo = 8183;

// Adds the separator only where it is missing: folder dane, side T and number 2 give
// dane/WydZalT2.rtf. An empty folder gives a name relative to the working directory.
std::string Plik(const std::string& katalog, char strona, int n) {
    std::string k = katalog;
    if (!k.empty() && k.back() != '/') k += '/';
    return k + "WydZal" + strona + char('0' + n) + ".rtf";
}

// Written to a temporary name, flushed, then renamed: a failure leaves the old file.
void ZapiszPlikBezpiecznie(const std::string& nazwa, const std::string& tekst) {
    // The temporary file lies beside the target, so rename stays within one file system and can
    // replace the old file in one step.
    const std::string temp = nazwa + ".tmp~";
    try {
        TFileStream f(temp, fmCreate);
        f.WriteBuffer(tekst.data(), static_cast<std::int64_t>(tekst.size()));
        f.FlushBuffers();
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), nazwa.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int err = errno;
        ::unlink(temp.c_str());
        throw EFCreateError(FileErrorMessage(kSFCreateError, nazwa) + " (" + std::strerror(err) + ")");
    }
}

}  // namespace

// ---- Defaults

void TParamWydruku::WczytajDomyslne(TMyIniFile& ustawienia) {
    // Stands in for a missing section, so the reads below fall back to their defaults.
    static const TMyIniSection pusta;
    const TMyIniSection* znaleziona = ustawienia.FindSection(kSekcjaOpcji);
    const TMyIniSection& s = znaleziona ? *znaleziona : pusta;
    std::uint16_t zakres = 0;
    for (int i = 0; i < 6; ++i)
        if (IniReadBool(s, kKluczeElementow[i].first, kKluczeElementow[i].second)) zakres |= ElementWyd(i + 1);
    fZakres[kStronaT] = fZakres[kStronaI] = zakres;
    for (int st = 0; st < 3; ++st) {
        const std::string z = IniReadStr(s, std::string("Zakres") + kLitery[st], "");
        if (!z.empty()) {
            // Letter n stands for element n, 'T' meaning present: TT.T gives elements 1, 2 and 4,
            // the value 22.
            fZakres[st] = 0;
            for (size_t n = 1; n <= 11 && n <= z.size(); ++n)
                if (z[n - 1] == 'T') fZakres[st] |= ElementWyd(static_cast<int>(n));
        }
        const std::string k = IniReadStr(s, std::string("Kolejnosc") + kLitery[st], "");
        if (!k.empty()) {
            // Each character is '0' plus the element, so ':' is attachment 10 and ';' is 11.
            // Clearing first empties the slots past a short string. A character below '0' wraps to
            // a value far above 15, which normalising drops.
            fKolejnosc[st] = {};
            for (size_t n = 0; n < kPozycje && n < k.size(); ++n)
                fKolejnosc[st][n] = static_cast<std::uint8_t>(static_cast<unsigned char>(k[n]) - '0');
        }
    }
    // Waits until sets and orders are both read, since it cuts each set to its order: an
    // attachment named in the set but not in the order leaves the set here.
    for (int st = 0; st < 3; ++st) NormalizujStrone(static_cast<TStrona>(st));
    for (const auto& o : OpcjeWydruku()) {
        if (!o.Klucz) continue;
        // The fallback is the current switch turned into the key's sense, and the result is turned
        // back. Switch 26 on gives the fallback false; a key holding true switches 26 off.
        const bool w = IniReadBool(s, o.Klucz, o.Odwrocona ? !getOpcjaSurowa(o.Nr) : getOpcjaSurowa(o.Nr));
        setOpcja(o.Nr, o.Odwrocona ? !w : w);
    }
    // Switch 4 has no key, so the loop passes it by; forcing it off makes getDataWydruku return
    // today.
    setOpcja(kOpcjaDataZmiana, false);
    for (int n = 1; n <= 7; ++n) setParametr(n, IniReadInt(s, kKluczeParametrow[n - 1], getParametr(n)));
    for (int n = 1; n <= 3; ++n) setTekst(n, IniReadStr(s, kKluczeTekstow[n - 1], getTekst(n)));
    KalkTypWydr = static_cast<std::uint8_t>(IniReadInt(s, "KalkTypWydr", KalkTypWydr));
    // Has to follow the switch loop, which would otherwise overwrite 33 and 35. Element 4 is in
    // the default order of every side, so the added bit agrees with the normalised order.
    if (IniReadBool(s, "jestObmiar", false)) {
        fZakres[Strona()] |= ElementWyd(4);
        setOpcja(33, true);
        setOpcja(35, true);
    }
    fStyle.clear();
    if (const TMyIniSection* style = ustawienia.FindSection(kSekcjaStylow)) IniReadSection(*style, fStyle);
}

void TParamWydruku::ZapiszDomyslne(TMyIniFile& ustawienia) const {
    TMyIniSection& s = ustawienia.Section(kSekcjaOpcji);
    // These keys hold the current side only; the Zakres strings written next hold all three sides
    // and win on reading.
    for (int i = 0; i < 6; ++i) IniWriteBool(s, kKluczeElementow[i].first, getZakres() & ElementWyd(i + 1));
    for (int st = 0; st < 3; ++st) {
        std::string z;
        // Always eleven characters, so an empty set is stored as eleven dots and is not mistaken
        // for a missing key.
        for (int n = 1; n <= 11; ++n) z += (fZakres[st] & ElementWyd(n)) ? 'T' : '.';
        IniWriteStr(s, std::string("Zakres") + kLitery[st], z);
    }
    for (int st = 0; st < 3; ++st) {
        std::string k;
        for (std::uint8_t e : fKolejnosc[st])
            if (e != 0) k += static_cast<char>('0' + e);
        IniWriteStr(s, std::string("Kolejnosc") + kLitery[st], k);
    }
    for (const auto& o : OpcjeWydruku())
        if (o.Klucz) IniWriteBool(s, o.Klucz, o.Odwrocona ? !getOpcjaSurowa(o.Nr) : getOpcjaSurowa(o.Nr));
    for (int n = 1; n <= 7; ++n) IniWriteInt(s, kKluczeParametrow[n - 1], getParametr(n));
    for (int n = 1; n <= 3; ++n) IniWriteStr(s, kKluczeTekstow[n - 1], getTekst(n));
    IniWriteInt(s, "KalkTypWydr", KalkTypWydr);
    IniWriteSection(ustawienia.Section(kSekcjaStylow), fStyle);
}

// ---- Default attachment texts

void TParamWydruku::WczytajZalaczniki(const std::string& katalog) {
    static constexpr std::pair<char, int> kStrony[] = {{'P', 11}, {'T', 5}, {'I', 8}};
    for (const auto& [litera, pierwszy] : kStrony) {
        for (int n = 1; n <= 3; ++n) {
            const std::string plik = Plik(katalog, litera, n);
            std::string tekst;
            std::error_code ec;
            // With the error code a failed check counts as no file and does not throw; the text is
            // then set to empty, replacing what was there.
            if (std::filesystem::is_regular_file(plik, ec)) {
                TMemoryStream m;
                m.LoadFromFile(plik);
                tekst.assign(m.Memory(), static_cast<size_t>(m.Size()));
            }
            setTekst(pierwszy + n - 1, tekst);
        }
    }
}

void TParamWydruku::ZapiszZalaczniki(const std::string& katalog) const {
    static constexpr std::pair<char, int> kStrony[] = {{'P', 11}, {'T', 5}, {'I', 8}};
    for (const auto& [litera, pierwszy] : kStrony) {
        for (int n = 1; n <= 3; ++n) {
            const std::string plik = Plik(katalog, litera, n);
            const std::string& tekst = fTeksty[pierwszy + n - 2];
            // A file that is not there is no error, so the result of unlink is ignored. When a
            // write throws, the files handled before it are already changed and the later ones
            // stay as they were.
            if (tekst.empty()) ::unlink(plik.c_str());
            else ZapiszPlikBezpiecznie(plik, tekst);
        }
    }
}

// ---- Stored record

void TParamWydruku::Zapisz(TStream& stream) const {
    TWermatObj::ZapiszNaglowek(stream);
    // Elements 1 to 6 of the current side move to bits 0 to 5: {1, 2, 4} is 22 and is stored as
    // 11. Elements 7 to 11 do not fit and go only into blocks 109 and 141.
    BlkWriteByte(stream, static_cast<std::uint8_t>((getZakres() >> 1) & 0x3F));
    BlkWriteWord(stream, kStaleSlowo);
    BlkWriteWord(stream, kStaleSlowo);
    auto o = [&](int n) { return static_cast<std::uint8_t>(getOpcjaSurowa(n)); };
    // The positions are the format, since Wczytaj picks its values by index. Switches 26 and 14
    // are stored negated; 26 fills slots 3 and 4, of which the reader takes one depending on its
    // side.
    const std::uint8_t przelaczniki[18] = {o(11),
                                           o(12),
                                           o(13),
                                           std::uint8_t(!o(26)),
                                           std::uint8_t(!o(26)),
                                           0,
                                           o(33),
                                           o(44),
                                           o(45),
                                           o(40),
                                           o(41),
                                           o(42),
                                           o(3),
                                           o(10),
                                           0,
                                           o(4),
                                           std::uint8_t(!o(14)),
                                           1};
    BlkWrite(stream, przelaczniki, sizeof przelaczniki);
    for (int n = 1; n <= 6; ++n) BlkWriteInt(stream, getParametr(n));
    // Text 3 is written twice because the reader takes it from the fifth place for side T or no
    // owner, and from the sixth otherwise. The two empty strings keep the places.
    for (const std::string& t : {getTekst(1), getTekst(2), std::string(), std::string(), getTekst(3), getTekst(3)})
        BlkWriteStr(stream, t);
    BlkWriteStrings(stream, fStyle);
    BlkWrite(stream, &DataWydruku, sizeof DataWydruku);
}

void TParamWydruku::Wczytaj(TStream& stream, int wersja) {
    // Resets everything first, because the record holds only part of the parameters. The blocks
    // must therefore be read after it, or their values would be lost.
    Domyslne();
    TWermatObj::WczytajNaglowek(stream, wersja);
    const std::uint8_t elementy = BlkGetByte(stream);
    if (wersja >= 4) {
        BlkGetWord(stream);
        BlkGetWord(stream);
    }
    std::uint8_t p[18] = {};
    // Versions below 8 have one byte less; p[17] then stays 0 and is not used.
    BlkRead(stream, p, wersja >= 8 ? 18 : 17);
    const bool stronaT = !fWlasciciel || fWlasciciel->JestT();
    setOpcja(11, p[0]);
    setOpcja(12, p[1]);
    setOpcja(13, p[2]);
    setOpcja(26, !(stronaT ? p[3] : p[4]));
    setOpcja(33, p[6]);
    setOpcja(44, p[7]);
    setOpcja(45, p[8]);
    setOpcja(40, p[9]);
    setOpcja(41, p[10]);
    setOpcja(42, p[11]);
    setOpcja(3, p[12]);
    setOpcja(10, p[13]);
    setOpcja(4, p[15]);
    setOpcja(14, !p[16]);
    for (int n = 1; n <= 5; ++n) setParametr(n, BlkGetInt(stream));
    setParametr(kLimitDokl, wersja >= 5 ? BlkGetInt(stream) : 2);
    std::string t[6];
    for (auto& x : t) x = BlkGetStr(stream);
    setTekst(1, t[0]);
    setTekst(2, t[1]);
    setTekst(3, stronaT ? t[4] : t[5]);
    fStyle.clear();
    // Version 0 has a single string where later ones have the style list; it is read and dropped
    // so that the date is taken from the right place. Switch 3 is turned on whatever p[12] held.
    if (wersja == 0) {
        BlkGetStr(stream);
        setOpcja(kOpcjaDataJest, true);
    } else {
        BlkReadStrings(stream, fStyle);
    }
    BlkRead(stream, &DataWydruku, sizeof DataWydruku);
    fZakres[kStronaT] = fZakres[kStronaI] = static_cast<std::uint16_t>((elementy & 0x3F) << 1);
    // Zapisz masks this bit out. It is handled after the switches are read, as it turns 33 on over
    // the value from p[6].
    if (elementy & 0x40) {
        fZakres[Strona()] |= ElementWyd(4);
        setOpcja(33, true);
        setOpcja(35, true);
    }
    ZmienioneWyd = kMaskaElementow;
}

// ---- Blocks

void TParamWydruku::ZapiszBloki(TStream& stream) const {
    BlkWriteBlock(stream, 102, 1);
    BlkWriteBool(stream, getOpcjaSurowa(34));
    BlkWriteBlock(stream, 105, 2);
    BlkWriteBool(stream, getOpcjaSurowa(35));
    BlkWriteBool(stream, getOpcjaSurowa(36));
    BlkWriteBlock(stream, 107, 1);
    BlkWriteBool(stream, getOpcjaSurowa(kOpcjaSymbolKoszt));

    BlkBeginBlock(stream, 109);
    BlkWriteWord(stream, fZakres[kStronaT]);
    BlkWriteWord(stream, fZakres[kStronaI]);
    BlkWrite(stream, fKolejnosc[kStronaT].data(), 10);
    BlkWrite(stream, fKolejnosc[kStronaI].data(), 10);
    BlkWrite(stream, fOpcje, kOpcje);
    for (std::int32_t p : fParametry) BlkWriteInt(stream, p);
    for (int n = 1; n <= 10; ++n) BlkWriteStr(stream, fTeksty[n - 1]);
    BlkWriteByte(stream, KalkTypWydr);
    BlkEndBlock(stream);

    BlkBeginBlock(stream, 141);
    BlkWriteWord(stream, fZakres[kStronaP]);
    for (const auto& k : fKolejnosc) BlkWrite(stream, k.data(), kPozycje);
    for (int n = 11; n <= 13; ++n) BlkWriteStr(stream, fTeksty[n - 1]);
    BlkEndBlock(stream);
}

void TParamWydruku::Wczytaj102(TStream& stream) { setOpcja(34, BlkGetBool(stream)); }

void TParamWydruku::Wczytaj105(TStream& stream) {
    setOpcja(35, BlkGetBool(stream));
    setOpcja(36, BlkGetBool(stream));
}

void TParamWydruku::Wczytaj107(TStream& stream) { setOpcja(kOpcjaSymbolKoszt, BlkGetBool(stream)); }

void TParamWydruku::Wczytaj109(TStream& stream) {
    fZakres[kStronaT] = BlkGetWord(stream) & kMaskaElementow;
    fZakres[kStronaI] = BlkGetWord(stream) & kMaskaElementow;
    // Only ten slots are read, so without clearing the last two would keep old elements, which
    // normalising could move up into the order.
    fKolejnosc[kStronaT] = {};
    fKolejnosc[kStronaI] = {};
    BlkRead(stream, fKolejnosc[kStronaT].data(), 10);
    BlkRead(stream, fKolejnosc[kStronaI].data(), 10);
    BlkRead(stream, fOpcje, kOpcje);
    for (std::int32_t& p : fParametry) p = BlkGetInt(stream);
    for (int n = 1; n <= 10; ++n) fTeksty[n - 1] = BlkGetStr(stream);
    KalkTypWydr = BlkGetByte(stream);
    NormalizujStrone(kStronaT);
    NormalizujStrone(kStronaI);
}

void TParamWydruku::Wczytaj141(TStream& stream) {
    fZakres[kStronaP] = BlkGetWord(stream) & kMaskaElementow;
    for (auto& k : fKolejnosc) BlkRead(stream, k.data(), kPozycje);
    for (int n = 11; n <= 13; ++n) fTeksty[n - 1] = BlkGetStr(stream);
    for (int st = 0; st < 3; ++st) NormalizujStrone(static_cast<TStrona>(st));
}

// For another id nothing is taken from the stream, so the caller can still handle the block.
bool TParamWydruku::WczytajBlok(std::uint16_t id, TStream& stream) {
    switch (id) {
        case 102: Wczytaj102(stream); return true;
        case 105: Wczytaj105(stream); return true;
        case 107: Wczytaj107(stream); return true;
        case 109: Wczytaj109(stream); return true;
        case 141: Wczytaj141(stream); return true;
        default: return false;
    }
}

}  // namespace lurax
