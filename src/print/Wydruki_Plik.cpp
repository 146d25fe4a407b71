// Saving and opening printout files.
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ZapisPliku.h"
#include "print/Wydruki.h"

#include <filesystem>
#include <zlib.h>

namespace lurax {

// compressBound gives the largest size the packed data can take, so the buffer cannot prove too
// small. `n` goes in as the capacity and comes back as the length used, hence the resize.
std::string SpakujWydruk(std::string_view dane) {
    uLongf n = compressBound(static_cast<uLong>(dane.size()));
    std::string wynik(n, '\0');
    if (compress2(reinterpret_cast<Bytef*>(wynik.data()), &n, reinterpret_cast<const Bytef*>(dane.data()),
                  static_cast<uLong>(dane.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EWriteError("Compression error");
    wynik.resize(n);
    return wynik;
}

std::string RozpakujWydruk(std::string_view dane) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw EReadError("Decompression error");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dane.data()));
    z.avail_in = static_cast<uInt>(dane.size());
    std::string wynik;
    char bufor[65536];
    int r = Z_OK;
    // The loop ends at the end of the stream, on a zlib error or once kMaksRozpakowany bytes are
    // gathered. The bytes decoded so far are returned in each case; the size limit keeps a small
    // file from filling the memory.
    while (r == Z_OK && wynik.size() < kMaksRozpakowany) {
        z.next_out = reinterpret_cast<Bytef*>(bufor);
        z.avail_out = sizeof bufor;
        r = inflate(&z, Z_NO_FLUSH);
        const std::size_t n = sizeof bufor - z.avail_out;
        if (n == 0 && r == Z_BUF_ERROR) break;  // the stream was cut
        wynik.append(bufor, std::min(n, kMaksRozpakowany - wynik.size()));
    }
    inflateEnd(&z);
    return wynik;
}

// Expects the stream at its start and leaves it just after the header. A file too short to hold
// one raises EStreamError inside, which is swallowed so that it gets the same message as a wrong
// header.
void SprawdzNaglowekWydruku(TStream& s) {
    bool dobry = false;
    try {
        dobry = BlkReadHeader(s, "Wydruk");
    } catch (const EStreamError&) {}
    if (!dobry) throw EStreamError("Plik nie zawiera prawidłowego wydruku"_cp);
}

void TWydruk::Zapisz(const std::string& sciezka) {
    ZapiszPlikWydruku(sciezka, [this](TStream& s) { fTekst.Zapisz(s); });
}

// The records are gathered and packed in memory first, so an exception from `zapis` comes before
// the target is touched. The header stays unpacked, which lets loading check it before inflating
// anything.
void ZapiszPlikWydruku(const std::string& sciezka, const std::function<void(TStream&)>& zapis) {
    TMemoryStream rekordy;
    zapis(rekordy);
    const std::string spakowane =
        SpakujWydruk(std::string_view(rekordy.Memory(), static_cast<std::size_t>(rekordy.Size())));
    ZapiszPrzezTymczasowy(sciezka, [&](TStream& s) {
        BlkWriteHeader(s, "Wydruk");
        s.WriteBuffer(spakowane.data(), static_cast<std::int64_t>(spakowane.size()));
    });
}

void TWydruk::Wczytaj(const std::string& sciezka) {
    TMemoryStream plik;
    plik.LoadFromFile(sciezka);
    // Checked before any field changes, so a file that is not a printout leaves the object as it
    // was.
    SprawdzNaglowekWydruku(plik);
    fTytul = sciezka;
    fWczytanyPlikSciezka = sciezka;
    fWczytanyPlikNazwa = std::filesystem::path(sciezka).stem().string();
    fGotowy = false;
    // The header has no packed length after it: everything from here to the end of the file is the
    // packed data.
    const std::int64_t od = plik.Position();
    TMemoryStream rekordy;
    const std::string dane =
        RozpakujWydruk(std::string_view(plik.Memory() + od, static_cast<std::size_t>(plik.Size() - od)));
    rekordy.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    // Writing left the position at the end; reading has to start from the first record.
    rekordy.SetPosition(0);
    fTekst.Wczytaj(rekordy);
}

}  // namespace lurax
