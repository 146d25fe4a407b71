/*
 * Indexes a zip once, in the constructor, as a map from a normalised name to the entry's position,
 * and answers later lookups from that map. Entries refused for their name, type or size never
 * enter it, so reading, testing and listing do not repeat those checks. Extraction is a full read
 * into memory followed by a write to disk. The zip handle opened at construction serves the reads
 * until the destructor.
 */
#include "assistant/uAssistArchiwum.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <zip.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace lurax {
namespace {

zip_t* Zip(void* p) { return static_cast<zip_t*>(p); }

bool JestLinkiem(zip_t* z, zip_uint64_t i) {
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attr) != 0) return false;
    if (os != ZIP_OPSYS_UNIX) return false;
    // The Unix mode sits in the upper 16 bits: 0xA1FF0000 shifted gives 0xA1FF, whose type bits
    // 0xA000 mean a symbolic link.
    return ((attr >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

TAssistArchiwum::TAssistArchiwum(const std::string& sciezka) : sciezka_(sciezka) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sciezka, ec))
        throw ESafeException("Brak pliku pomocy:\r"_cp + FromUtf8(sciezka));
    int err = 0;
    zip_ = zip_open(sciezka.c_str(), ZIP_RDONLY, &err);
    if (!zip_) throw EAssistError("Problem z załadowaniem pliku pomocy.\r\n(zip "_cp + std::to_string(err) + ")");
    const zip_int64_t n = zip_get_num_entries(Zip(zip_), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(Zip(zip_), zip_uint64_t(i), 0, &st) != 0 || !st.name) continue;
        const std::string nazwa = st.name;
        if (!NazwaDozwolona(nazwa) || JestLinkiem(Zip(zip_), zip_uint64_t(i))) continue;
        // An entry without a stated size is skipped because Czytaj() allocates its buffer from
        // that size; exactly 16 MiB still passes.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaksRozmiar) continue;
        if (!nazwa.empty() && nazwa.back() == '/') continue;
        // emplace keeps the first entry for a key, so of "a.rtf" and "A.RTF" only the one stored
        // earlier can be found.
        elementy_.emplace(Klucz(nazwa), Element{zip_uint64_t(i), nazwa});
    }
}

TAssistArchiwum::~TAssistArchiwum() {
    if (zip_) zip_discard(Zip(zip_));
}

std::string TAssistArchiwum::Klucz(const std::string& nazwa) {
    std::string k = nazwa;
    for (char& c : k) {
        if (c == '\\') c = '/';
        // Only ASCII letters are folded; bytes of accented letters must match exactly.
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    }
    return k;
}

bool TAssistArchiwum::NazwaDozwolona(const std::string& nazwa) {
    if (nazwa.empty() || nazwa[0] == '/' || nazwa[0] == '\\') return false;
    if (nazwa.size() > 1 && nazwa[1] == ':') return false;
    const std::string k = Klucz(nazwa);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = k.find('/', start);
        // Whole parts are compared, so "a/../b" is refused on the second pass (start 2, end 4)
        // while "a..b" is accepted. Working on the key makes "\" count as a separator too.
        if (k.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> TAssistArchiwum::Czytaj(const std::string& nazwa) const {
    const auto it = elementy_.find(Klucz(nazwa));
    if (it == elementy_.end()) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Zip(zip_), it->second.indeks, 0, &st) != 0) return std::nullopt;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(Zip(zip_), it->second.indeks, 0), zip_fclose);
    if (!f) return std::nullopt;
    // The stated size bounds the read; a member that inflates to another size is refused.
    std::string dane(st.size, '\0');
    zip_int64_t razem = 0;
    // zip_fread may return less than asked, hence the loop; 0 or an error before the buffer is
    // full refuses the member.
    while (razem < zip_int64_t(dane.size())) {
        const zip_int64_t r = zip_fread(f.get(), dane.data() + razem, dane.size() - razem);
        if (r <= 0) return std::nullopt;
        razem += r;
    }
    char nadmiar;
    // One more byte is asked for: 1 means the data is longer than stated, a negative result is a
    // read error, and only 0 is a proper end.
    if (zip_fread(f.get(), &nadmiar, 1) != 0) return std::nullopt;
    return dane;
}

bool TAssistArchiwum::Zawiera(const std::string& nazwa) const { return elementy_.count(Klucz(nazwa)) != 0; }

std::vector<std::string> TAssistArchiwum::Nazwy() const {
    std::vector<std::string> v;
    // The map is sorted by key, so the names come in that order and not in archive order.
    for (const auto& [k, e] : elementy_) v.push_back(e.nazwa);
    return v;
}

bool TAssistArchiwum::WypakujPlik(const std::string& nazwa, const std::string& folder, const std::string& plik) const {
    const std::optional<std::string> dane = Czytaj(nazwa);
    if (!dane) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Plain concatenation: `folder` must already end with a separator.
    const std::string cel = folder + plik;
    const std::string tmp = cel + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(dane->data(), std::streamsize(dane->size()));
        // Flushing first makes a failed buffered write show in the stream state tested next.
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // The block above has closed the stream by now, so the rename acts on a complete file and
    // `cel` never holds a half-written one.
    std::filesystem::rename(tmp, cel, ec);
    return !ec;
}

}  // namespace lurax
