#include "shell/KopiujPlik.h"

#include "catalogs/dbase/DbfFile.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "platform/CodePage.h"

#include <fcntl.h>
#include <filesystem>
#include <vector>

namespace lurax {

namespace fs = std::filesystem;

namespace {

// The question of a step that failed: retry (true), skip (false) or stop (silent abort).
bool Powtorzyc(const std::string& tekst, bool moznaPominac) {
    const std::string tytul = "Błąd przy kopiowaniu !"_cp;
    const int wynik = moznaPominac ? PokazOkienkoZPrzyciskiem(tytul, tekst, mbError, mbPowtorz | mbAnuluj | mbExtra,
                                                              "P&omiń plik"_cp, 100)
                                   : PokazOkienko(tytul, tekst, mbError, mbPowtorz | mbAnuluj);
    if (wynik == mrOk) return true;
    if (moznaPominac && wynik == mrExtra) return false;
    Abort();
}

std::string Nazwa(const fs::path& p) { return FromUtf8(p.string()); }

// One pass of the copy through the program's file layer: the whole source into `tmp`,
// flushed to the disk. False (and no temporary file) on any failure.
bool KopiujDoTymczasowego(const fs::path& zrodlo, const fs::path& tmp) {
    FileIo& io = CurrentFileIo();
    const int we = io.Open(zrodlo.string(), O_RDONLY, 0);
    if (we < 0) return false;
    const int wy = io.Open(tmp.string(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (wy < 0) {
        io.Close(we);
        return false;
    }
    std::vector<char> bufor(1 << 16);
    bool ok = true;
    for (;;) {
        const std::int64_t n = io.Read(we, bufor.data(), static_cast<std::int64_t>(bufor.size()));
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (std::int64_t zapisane = 0; ok && zapisane < n;) {
            const std::int64_t w = io.Write(wy, bufor.data() + zapisane, n - zapisane);
            if (w <= 0) ok = false;
            else zapisane += w;
        }
        if (!ok) break;
    }
    ok = ok && io.Sync(wy) == 0;
    ok = io.Close(wy) == 0 && ok;
    io.Close(we);
    std::error_code ec;
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

bool KopiujZPowtorzeniem(const fs::path& zrodlo, const fs::path& cel, bool moznaPominac) {
    const fs::path tmp = cel.string() + ".lurax-tmp";
    for (;;) {
        std::error_code ec;
        if (KopiujDoTymczasowego(zrodlo, tmp)) {
            fs::rename(tmp, cel, ec);
            if (!ec) {
                fs::permissions(cel, fs::perms::owner_write, fs::perm_options::add, ec);
                return true;
            }
            fs::remove(tmp, ec);
        }
        if (!Powtorzyc("Nie można skopiwać pliku:\r  \""_cp + Nazwa(zrodlo) + "\"\rdo: \"" + Nazwa(cel) + "\".",
                       moznaPominac))
            return false;
    }
}

bool UsunZPowtorzeniem(const fs::path& plik, bool moznaPominac) {
    for (;;) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(plik, ec))) return true;
        fs::remove(plik, ec);
        if (!fs::exists(fs::symlink_status(plik, ec))) return true;
        if (!Powtorzyc("Brak dostępu do pliku\r\""_cp + Nazwa(plik) + "\"", moznaPominac)) return false;
    }
}

bool JestTabela(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".DBF";
}

}  // namespace

bool KopiujPlik(const std::string& zrodlo, const std::string& cel) {
    return KopiujPlikOpcje(zrodlo, cel, false, false);
}

bool KopiujPlikOpcje(const std::string& zrodlo, const std::string& cel, bool moznaPominac, bool /*moznaOdlozyc*/) {
    const fs::path z = fs::absolute(zrodlo);
    fs::path c = fs::absolute(cel);
    std::error_code ec;
    if (!c.has_filename() || fs::is_directory(c, ec)) c /= z.filename();
    if (!KopiujZPowtorzeniem(z, c, moznaPominac)) return false;
    if (!JestTabela(z)) return true;
    // A table travels with its memo and index; a companion the source lacks must not stay
    // beside the new table, where it would be taken for the table's own. Companions are
    // named as the table reader finds them, whatever their case.
    for (const char* rozszerzenie : {".DBT", ".MDX"}) {
        const fs::path zt = dbase::CompanionFile(z, rozszerzenie), ct = dbase::CompanionFile(c, rozszerzenie);
        const bool ok =
            fs::exists(zt, ec) ? KopiujZPowtorzeniem(zt, ct, moznaPominac) : UsunZPowtorzeniem(ct, moznaPominac);
        if (!ok) return false;
    }
    return true;
}

}  // namespace lurax
