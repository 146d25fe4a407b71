/*
 * Packs one estimate file into a zip archive, raising EPlikLuz where a step fails. The target is
 * touched only by the final rename, after the archive closed without error. Until then the
 * handle's deleter discards it on every throw.
 */
#include "engine/net/PlikLuz.h"

#include "core/CpLiteral.h"
#include "engine/WermatLimity.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

namespace {

struct TPorzucZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};

[[noreturn]] void Blad(zip_t* z, const std::string& co) { throw EPlikLuz(co + ": " + (z ? zip_strerror(z) : "zip")); }

}  // namespace

int SpakujPlikLuz(const std::string& plikLur, const std::string& plikLuz) {
    // What the reader would refuse to unpack is not packed.
    std::error_code rozmiar;
    // Exactly the limit passes; a size that cannot be read skips this check.
    if (const auto n = fs::file_size(plikLur, rozmiar);
        !rozmiar && n > static_cast<std::uintmax_t>(kMaxRozmiarKosztorysu))
        throw EPlikLuz(plikLur + ": za duży do spakowania"_cp);
    const fs::path cel(plikLuz);
    const fs::path tymczasowy = cel.parent_path() / (cel.filename().string() + ".tmp");
    std::error_code ec;
    fs::remove(tymczasowy, ec);
    int blad = 0;
    std::unique_ptr<zip_t, TPorzucZip> zip(zip_open(tymczasowy.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad));
    if (!zip) throw EPlikLuz("zip_open: " + std::to_string(blad));
    zip_source_t* zrodlo = zip_source_file(zip.get(), plikLur.c_str(), 0, -1);
    if (!zrodlo) Blad(zip.get(), plikLur);
    // The entry carries the file's base name only: readers take it as the estimate's symbol.
    const std::string nazwa = fs::path(plikLur).filename().string();
    // A successful add hands the source to the archive; after a failed one it is still ours to
    // free.
    const zip_int64_t i = zip_file_add(zip.get(), nazwa.c_str(), zrodlo, ZIP_FL_ENC_GUESS);
    if (i < 0) {
        zip_source_free(zrodlo);
        Blad(zip.get(), nazwa);
    }
    if (zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) != 0)
        Blad(zip.get(), nazwa);
    // The file is read and compressed only here. A failed close leaves the archive open, so its
    // error text can still be read.
    if (zip_close(zip.get()) != 0) {
        const std::string tekst = zip_strerror(zip.get());
        fs::remove(tymczasowy, ec);
        throw EPlikLuz(plikLuz + ": " + tekst);
    }
    // The successful close freed the handle, so the deleter must not run on it.
    zip.release();
    fs::rename(tymczasowy, cel, ec);
    if (ec) {
        fs::remove(tymczasowy, ec);
        throw EPlikLuz(plikLuz + ": " + ec.message());
    }
    return 1;
}

}  // namespace lurax
