/*
 * Reads archives through libzip: each call opens the zip read-only through one shared opener, and
 * a scope-bound handle closes it even on a throw. Names and the comment are copied into strings
 * before that. Extraction locates an entry, checks its declared size, then streams it to disk
 * while counting the real bytes. Failures carry a libzip code; a missing entry only gives false.
 */
#include "archive/ArchiwumZip.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace lurax::archiwum {

namespace {

struct TZamknij {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZamknijWpis {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using TZip = std::unique_ptr<zip_t, TZamknij>;

TZip Otworz(const std::string& plik) {
    int blad = 0;
    TZip z(zip_open(plik.c_str(), ZIP_RDONLY, &blad));
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, blad);
        const std::string tekst = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw EArchiwumZip(plik + ": " + tekst, blad);
    }
    return z;
}

}  // namespace

std::vector<std::string> WpisyZip(const std::string& plik) {
    TZip z = Otworz(plik);
    std::vector<std::string> wynik;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* nazwa = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            wynik.emplace_back(nazwa);
    return wynik;
}

std::string KomentarzZip(const std::string& plik) {
    TZip z = Otworz(plik);
    int dl = 0;
    const char* k = zip_get_archive_comment(z.get(), &dl, ZIP_FL_ENC_RAW);
    return k && dl > 0 ? std::string(k, static_cast<std::size_t>(dl)) : std::string();
}

bool WypakujWpis(const std::string& plik, const std::string& wpis, const std::string& cel, std::uint64_t maks) {
    TZip z = Otworz(plik);
    const zip_int64_t i = zip_name_locate(z.get(), wpis.c_str(), ZIP_FL_ENC_RAW);
    if (i < 0) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry declared larger than `maks` fails here, before `cel` is touched.
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > maks)
        throw EArchiwumZip(plik + ": " + wpis + " too large", ZIP_ER_INCONS);
    // Declared after `z`, so the entry is closed before the archive it belongs to.
    std::unique_ptr<zip_file_t, TZamknijWpis> f(zip_fopen_index(z.get(), static_cast<zip_uint64_t>(i), 0));
    if (!f) throw EArchiwumZip(plik + ": " + zip_strerror(z.get()), zip_error_code_zip(zip_get_error(z.get())));
    std::uint64_t razem = 0;
    bool dobrze = true;
    {
        // The stream lives in its own block so that it is closed before the removal below; Windows
        // does not delete an open file.
        std::ofstream out(cel, std::ios::binary | std::ios::trunc);
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
            if (n < 0) {
                dobrze = false;
                break;
            }
            if (n == 0) break;
            razem += static_cast<std::uint64_t>(n);
            // The declared size may be absent or wrong, so the bytes read are capped too: with
            // `maks` 100000, two full blocks make 131072 and the second is not written.
            if (razem > maks) {
                dobrze = false;
                break;
            }
            out.write(buf, n);
        }
        // Flushing before the test lets a full disk show in the stream's state.
        out.flush();
        dobrze = dobrze && static_cast<bool>(out);
    }
    if (!dobrze) {
        std::error_code ec;
        std::filesystem::remove(cel, ec);
        throw EArchiwumZip(plik + ": " + wpis + " cannot be read", ZIP_ER_READ);
    }
    return true;
}

}  // namespace lurax::archiwum
