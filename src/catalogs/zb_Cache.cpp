// The program-wide value caches of the catalogues: named lists of key -> value, where "%"
// marks a key waiting to be fetched and "@" a key the server does not have. Data sets of
// several threads may use them: every access holds one lock, which is never held while a
// query runs.
#include "catalogs/zb.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"

#include <unordered_map>

namespace lurax {

namespace {

inline constexpr const char* kOczekuje = "%";
inline constexpr const char* kBrakWpisu = "@";

struct TCache {
    std::string nazwa;
    std::vector<std::pair<std::string, std::string>> wpisy;  // in the order keys came
    std::unordered_map<std::string, std::size_t> indeks;

    std::string* Znajdz(const std::string& key) {
        auto it = indeks.find(key);
        return it == indeks.end() ? nullptr : &wpisy[it->second].second;
    }
    void Dodaj(const std::string& key, const std::string& value) {
        if (std::string* v = Znajdz(key)) return void(*v = value);
        indeks.emplace(key, wpisy.size());
        wpisy.emplace_back(key, value);
    }
};

struct TCaches {
    std::mutex mutex;
    std::vector<std::unique_ptr<TCache>> lista;

    TCache* Znajdz(const std::string& name) {
        for (auto& c : lista)
            if (c->nazwa == name) return c.get();
        return nullptr;
    }
};

TCaches& Caches() {
    static TCaches caches;
    return caches;
}

}  // namespace

namespace zb_cache {

std::optional<std::string> Wartosc(const std::string& cache, const std::string& key) {
    auto& all = Caches();
    std::lock_guard lock(all.mutex);
    TCache* c = all.Znajdz(cache);
    if (!c) return std::nullopt;
    if (std::string* v = c->Znajdz(key)) return *v;
    return std::nullopt;
}

void Wyczysc() {
    auto& all = Caches();
    std::lock_guard lock(all.mutex);
    all.lista.clear();
}

}  // namespace zb_cache

void TZbior::UstawCache(const std::string& keyField, const std::string& valueField) {
    cacheNazwa_ = sciezka_;
    cacheKlucz_ = keyField;
    cacheWartosc_ = valueField;
    cacheEnabled_ = true;
}

void TZbior::UstawCache(const std::string& name, const std::string& keyField, const std::string& valueField) {
    UstawCache(keyField, valueField);
    cacheNazwa_ = name;
}

void TZbior::SetCacheEnabled(bool enabled) { cacheEnabled_ = enabled; }

void TZbior::PodajCache(std::string& name, std::string& keyField, std::string& valueField) const {
    name = cacheNazwa_;
    keyField = cacheKlucz_;
    valueField = cacheWartosc_;
}

int TZbior::DodajDoCache(const std::string& key) {
    if (!cacheEnabled_) throw EZbioryCache("Niepoprawnie utworzony cache dla zbioru "_cp + sciezka_);
    auto& all = Caches();
    std::lock_guard lock(all.mutex);
    int position = -1;
    for (std::size_t i = 0; i < all.lista.size(); ++i)
        if (all.lista[i]->nazwa == cacheNazwa_) position = static_cast<int>(i);
    if (position < 0) {
        all.lista.push_back(std::make_unique<TCache>());
        all.lista.back()->nazwa = cacheNazwa_;
        position = static_cast<int>(all.lista.size()) - 1;
    }
    TCache& c = *all.lista[static_cast<std::size_t>(position)];
    const std::string k = Trim(key);
    if (!c.Znajdz(k)) c.Dodaj(k, kOczekuje);
    return position;
}

void TZbior::ZapiszWCache(const std::string& key, const std::string& value) {
    const int position = DodajDoCache(key);
    if (position < 0) throw EZbioryCache("Błąd utworzenia cache dla zbioru "_cp + sciezka_);
    auto& all = Caches();
    std::lock_guard lock(all.mutex);
    all.lista[static_cast<std::size_t>(position)]->Dodaj(Trim(key), value);
}

std::string TZbior::WartoscZCache(const std::string& key) {
    const std::string k = Trim(key);
    auto value = zb_cache::Wartosc(cacheNazwa_, k);
    if (value && *value == kOczekuje) {
        PobierzZalegle();
        value = zb_cache::Wartosc(cacheNazwa_, k);
    }
    return value.value_or(std::string());
}

void TZbior::PobierzZalegle() {
    std::vector<std::string> pending;
    {
        auto& all = Caches();
        std::lock_guard lock(all.mutex);
        if (TCache* c = all.Znajdz(cacheNazwa_))
            for (const auto& [k, v] : c->wpisy)
                if (v == kOczekuje) pending.push_back(k);
    }
    if (pending.empty()) return;
    // The service refuses a statement past its length limit, so a long list of keys goes in
    // parts, each stored before the next is asked: a failure leaves pending only the keys
    // not yet answered. A key's rows all come with its part, so the values are those one
    // statement would give.
    std::size_t from = 0;
    for (const TListaKluczy& list : ListyKluczy(pending, BudzetListy(), kKluczyWZapytaniu)) {
        auto found = PobierzListe(list.Tekst);
        auto& all = Caches();
        std::lock_guard lock(all.mutex);
        TCache* c = all.Znajdz(cacheNazwa_);
        if (!c) return;
        for (const auto& [k, v] : found) c->Dodaj(k, v);
        for (std::size_t i = from; i < from + list.Ile; ++i)
            if (std::string* v = c->Znajdz(pending[i]); v && *v == kOczekuje) *v = kBrakWpisu;
        from += list.Ile;
    }
}

void TZbior::ZapytanieCache(TZbiorSql& query, const std::string& list) const {
    query.Select(cacheKlucz_ + "," + cacheWartosc_, sciezka_);
    query.DodajWarunek(cacheKlucz_ + " IN (" + list + ")");
}

std::size_t TZbior::BudzetListy() const {
    // Room for the " LIMIT offset,count" that every page adds.
    constexpr std::size_t kStronicowanie = 48;
    TZbiorSql empty;
    ZapytanieCache(empty, {});
    const std::size_t rest = empty.Tekst.size() + kStronicowanie;
    return rest < kDlugoscZapytania ? kDlugoscZapytania - rest : 1;
}

std::vector<std::pair<std::string, std::string>> TZbior::PobierzListe(const std::string& list) {
    std::vector<std::pair<std::string, std::string>> found;
    TZbiorSql query(100);
    ZapytanieCache(query, list);
    query.SetZrodlo(Zrodlo());
    query.Open();
    if (query.FieldCount() >= 2)
        for (query.First(); !query.Eof(); query.Next())
            found.emplace_back(Trim(query.Fields(0).AsString()), query.Fields(1).AsString());
    return found;
}

}  // namespace lurax
