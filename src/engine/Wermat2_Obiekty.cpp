#include "engine/Wermat2_Obiekty.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/FormatSettings.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Ext.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace lurax {

bool StrumienZFlagami(const TStream& stream) { return stream.Kind() == TStreamKind::Memory; }

// Each estimate's structure count starts 2^40 after the last one's: no estimate moves its
// count that far, so two estimates never show the same count.
TLicznikiModelu::TLicznikiModelu() {
    static std::atomic<std::uint64_t> sKosztorysy{0};
    Struktura = (sKosztorysy.fetch_add(1, std::memory_order_relaxed) + 1) << 40;
}

// ---- TWermatObj

void TWermatObj::OpiszPola(void*, const TOpisCallback&) {}

void TWermatObj::setFlaga(int bit, bool wartosc) {
    if (bit < 0 || bit > 7) return;
    const auto maska = static_cast<std::uint8_t>(1u << bit);
    setFlagi(wartosc ? (fFlagi | maska) : (fFlagi & ~maska));
}

namespace {

// Whether the stored tag equals `tag`. Every object of a read opens with one, so a tag of
// the usual short form is compared where it is read, without making a string of it.
bool TagZgodny(TStream& stream, std::string_view tag) {
    constexpr std::size_t kKrotki = 32;
    const std::uint8_t dlugosc = BlkGetByte(stream);
    if (dlugosc <= kKrotki) {
        char bajty[kKrotki];
        BlkRead(stream, bajty, dlugosc);
        return dlugosc == tag.size() && std::memcmp(bajty, tag.data(), dlugosc) == 0;
    }
    stream.Seek(-1, soCurrent);
    return BlkGetStr(stream) == tag;
}

// Tags are a few letters: compared here, without a library call for each of the hundreds of
// thousands of headers a large estimate's read meets, a word at a time (byte by byte the
// compare was a twentieth of a read). The last word overlaps the one before it where the
// length is not a multiple of the word's: it never reads past either text.
template <typename T>
bool TenSameSlowa(const char* p, const char* tag, std::size_t n) {
    T a;
    T b;
    for (std::size_t i = 0; i + sizeof(T) < n; i += sizeof(T)) {
        std::memcpy(&a, p + i, sizeof(T));
        std::memcpy(&b, tag + i, sizeof(T));
        if (a != b) return false;
    }
    std::memcpy(&a, p + n - sizeof(T), sizeof(T));
    std::memcpy(&b, tag + n - sizeof(T), sizeof(T));
    return a == b;
}

bool TenSamTag(const char* p, const char* tag, std::size_t n) {
    if (n >= 8) return TenSameSlowa<std::uint64_t>(p, tag, n);
    if (n >= 4) return TenSameSlowa<std::uint32_t>(p, tag, n);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != tag[i]) return false;
    return true;
}

}  // namespace

void TWermatObj::WczytajNaglowek(TStream& stream, int wersja) {
    const bool flagi = StrumienZFlagami(stream);
    // Every object of a read opens with a header: from memory its length, tag and flags are
    // checked where they lie, in one step. Anything else (damage too) takes the general path.
    const std::string_view tag = Tag();
    if (wersja >= 10 && tag.size() <= 253) {
        const auto dlugosc = static_cast<std::uint8_t>(tag.size());
        const std::int64_t n = 1 + dlugosc + (flagi ? 1 : 0);
        if (const char* p = stream.WezWprost(n)) {
            if (static_cast<std::uint8_t>(p[0]) == dlugosc && TenSamTag(p + 1, tag.data(), dlugosc)) {
                if (flagi) fFlagi = static_cast<std::uint8_t>(p[n - 1]);
                return;
            }
            stream.Seek(-n, soCurrent);
        }
    }
    if (wersja >= 10 && !TagZgodny(stream, tag)) throw EWermatReadError("Plik jest uszkodzony !");
    if (flagi) fFlagi = BlkGetByte(stream);
}

std::size_t TWermatObj::Naglowek(char* cel, bool flagi) const {
    const std::string_view tag = Tag();
    if (tag.size() + 2u > kMaksNaglowka) return 0;
    cel[0] = static_cast<char>(tag.size());
    std::memcpy(cel + 1, tag.data(), tag.size());
    std::size_t n = tag.size() + 1u;
    if (flagi) cel[n++] = static_cast<char>(fFlagi);
    return n;
}

void TWermatObj::ZapiszNaglowek(TStream& stream) const {
    // Every object of a write opens with its header: a short tag goes out in one transfer
    // with its length and flags (the same bytes as a string and a byte).
    const bool flagi = StrumienZFlagami(stream);
    char bajty[kMaksNaglowka];
    if (const std::size_t n = Naglowek(bajty, flagi)) {
        BlkWrite(stream, bajty, static_cast<std::int64_t>(n));
        return;
    }
    BlkWriteStr(stream, Tag());
    if (flagi) BlkWriteByte(stream, fFlagi);
}

// ---- TWermatLista

TWermatLista::~TWermatLista() {
    // Derived lists with a richer `Usun` have emptied the list in their own destructors; what
    // is left goes as the base `Usun` would take it, from the last entry, without its checks.
    ZwolnijWszystkie();
}

void TWermatLista::ZwolnijWszystkie() {
    // Freeing a large estimate waits on memory more than on anything else, so the next
    // object is fetched while this one is freed.
    // One structure notice says as much as one per entry: holders only compare the counter.
    if (!fItems.empty()) Zmiana();
    // A view frees nothing: its entries go at once. Taken one by one, each asked ahead for
    // an object that, when the whole estimate goes, was usually freed already (the item
    // lists of every resource and price variant, a third of freeing an estimate).
    if (!fWlasna) {
        fItems.clear();
        return;
    }
    while (!fItems.empty()) {
        TWermatObj* obj = fItems.back();
        fItems.pop_back();
        ZapowiedzZwalniane(fItems.size());
        delete obj;
    }
}

void TWermatLista::ZapowiedzZwalniane(std::size_t zostaje) const {
    // The objects of an estimate built at once (a read, a restore) lie one after another in
    // the order they were made, each followed by what it owns (an item by its uses, a
    // resource by its price variants): the next object but one and what lies up to the one
    // after it are asked for a whole object ahead, where the first line alone, asked one
    // free ahead, came too late.
    // The one between, whose lines were asked for a free ago, asks for its parts elsewhere
    // (texts, lists' arrays), which its free would otherwise wait for one at a time.
    constexpr std::ptrdiff_t kNajwiecejNaprzod = 8192;
    if (zostaje == 0 || zostaje > fItems.size()) return;
    __builtin_prefetch(fItems[zostaje - 1]);
    if (zostaje < 2) return;
    fItems[zostaje - 2]->ZapowiedzCzesciZwalniane();
    if (zostaje < 3) return;
    const char* od = reinterpret_cast<const char*>(fItems[zostaje - 3]);
    const char* doo = reinterpret_cast<const char*>(fItems[zostaje - 2]);
    if (doo > od && doo - od <= kNajwiecejNaprzod) {
        if (fLiniiWpisu) doo = od + std::min<std::ptrdiff_t>(doo - od, fLiniiWpisu * 64);
        for (; od < doo; od += 64) __builtin_prefetch(od);
    }
}

void TWermatLista::ZwolnijBloki(std::size_t rozmiar) noexcept {
    if (fItems.empty()) return;
    Zmiana();
    // From the last, as `ZwolnijWszystkie` frees them: the pool's lists keep their order.
    for (auto it = fItems.rbegin(); it != fItems.rend(); ++it) pula::Zwolnij(*it, rozmiar);
    fItems.clear();
}

int TWermatLista::Add(TWermatObj* obj) {
    // The lists that grow one entry at a time as an estimate is read (the items of each
    // resource and price variant) start with room for a few, sparing the first regrowths.
    constexpr std::size_t kNaPoczatek = 8;
    if (fItems.capacity() == 0) fItems.reserve(kNaPoczatek);
    fItems.push_back(obj);
    Zmiana();
    return GetCount();
}

void TWermatLista::DodajWiele(TWermatObj* const* obiekty, int n) {
    if (n <= 0) return;
    fItems.insert(fItems.end(), obiekty, obiekty + n);
    Zmiana();
}

TWermatObj** TWermatLista::DolaczPuste(int n) {
    const std::size_t bylo = fItems.size();
    fItems.resize(bylo + static_cast<std::size_t>(std::max(n, 0)), nullptr);
    if (n > 0) Zmiana();
    return fItems.data() + bylo;
}

void TWermatLista::UsunOstatnie(int n) {
    if (n <= 0) return;
    fItems.resize(fItems.size() - std::min(fItems.size(), static_cast<std::size_t>(n)));
    Zmiana();
}

void TWermatLista::SprawdzIndeks(int index) const {
    if (index < 1 || index > GetCount()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s - Przekroczenie zakresu: %d/%d", ClassName(), index, GetCount());
        throw EWermatError(buf);
    }
}

void TWermatLista::Usun(int index) {
    SprawdzIndeks(index);
    TWermatObj* obj = fItems[index - 1];
    fItems.erase(fItems.begin() + (index - 1));
    Zmiana();
    if (fWlasna) delete obj;
}

void TWermatLista::Wstaw(int index, TWermatObj* obj) {
    if (index != GetCount() + 1) SprawdzIndeks(index);
    fItems.insert(fItems.begin() + (index - 1), obj);
    Zmiana();
}

void TWermatLista::UsunGdy(const std::function<bool(const TWermatObj*)>& usun) {
    TTablicaWpisow zostaja;
    zostaja.reserve(fItems.size());
    for (TWermatObj* o : fItems) {
        if (!usun(o)) zostaja.push_back(o);
        else if (fWlasna) delete o;
    }
    if (zostaja.size() != fItems.size()) Zmiana();
    fItems.swap(zostaja);
}

TWermatObj* TWermatLista::Wyjmij(int index) {
    SprawdzIndeks(index);
    TWermatObj* obj = fItems[index - 1];
    fItems.erase(fItems.begin() + (index - 1));
    Zmiana();
    return obj;
}

void TWermatLista::Przesun(int z, int na) {
    SprawdzIndeks(z);
    SprawdzIndeks(na);
    if (z == na) return;
    CichaZmiana();
    ZmianaPolozen();
    TWermatObj* obj = fItems[z - 1];
    fItems.erase(fItems.begin() + (z - 1));
    fItems.insert(fItems.begin() + (na - 1), obj);
}

void TWermatLista::SortujWg(const std::function<bool(const TWermatObj*, const TWermatObj*)>& mniejszy) {
    if (std::is_sorted(fItems.begin(), fItems.end(), mniejszy)) return;
    std::stable_sort(fItems.begin(), fItems.end(), mniejszy);
    CichaZmiana();
    ZmianaPolozen();
}

void TWermatLista::Remove(TWermatObj* obj) {
    if (const int i = IndexOf(obj); i > 0) Usun(i);
}

void TWermatLista::Clear() {
    for (int i = GetCount(); i >= 1; --i) Usun(i);
}

int TWermatLista::IndexOf(const TWermatObj* obj) const {
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i] == obj) return static_cast<int>(i) + 1;
    return 0;
}

int TWermatLista::IndexOfOdKonca(const TWermatObj* obj) const {
    for (size_t i = fItems.size(); i-- > 0;)
        if (fItems[i] == obj) return static_cast<int>(i) + 1;
    return 0;
}

void TWermatLista::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    char buf[160];
    for (int i = 1; i <= GetCount(); ++i) {
        TWermatObj* obj = fItems[i - 1];
        std::snprintf(buf, sizeof buf, "%s (%d)", obj->ClassName(), i);
        callback(node, buf, obj);
    }
}

// ---- Field-line formatters

std::string OpisPolaStr(std::string_view nazwa, std::string_view tekst) {
    std::string s(nazwa);
    s += " = ";
    s += tekst;
    return s;
}

std::string OpisPolaNapis(std::string_view nazwa, std::string_view tekst) {
    return OpisPolaStr(nazwa, "\"" + std::string(tekst) + "\"");
}

std::string OpisPolaBool(std::string_view nazwa, bool wartosc) {
    return OpisPolaStr(nazwa, wartosc ? "TRUE" : "FALSE");
}

std::string OpisPolaInt(std::string_view nazwa, long long wartosc) {
    return OpisPolaStr(nazwa, std::to_string(wartosc));
}

std::string OpisPolaNr(std::string_view nazwa, long long wartosc) {
    return OpisPolaStr(nazwa, "(" + std::to_string(wartosc) + ")");
}

// "%f": fixed with two decimals and the program's decimal separator.
std::string OpisPolaExt(std::string_view nazwa, Extended wartosc) { return OpisPolaStr(nazwa, FixStr2(wartosc)); }

std::string OpisPolaData(std::string_view nazwa, TDateTime data) { return OpisPolaStr(nazwa, DataStr(data)); }

std::string OpisPolaHex(std::string_view nazwa, const void* bajty, int n) {
    std::string s;
    const auto* b = static_cast<const unsigned char*>(bajty);
    char buf[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", b[i]);
        s += buf;
    }
    s += "(hex)";
    return OpisPolaStr(nazwa, s);
}

std::string OpisListy(std::string_view nazwa, const TWermatLista* lista) {
    std::string s(nazwa);
    if (lista) s += " (" + std::to_string(lista->GetCount()) + " szt)";
    return s;
}

}  // namespace lurax
