// Catalogue data sets on the online service: a table path (catalogue folder and table), browse
// modes ("levels"), an index of named key fields with key search and ranges, update brackets
// that close a data set and reopen it on the same key, 1-based field access, and a value
// cache shared by the data sets of one table that resolves many keys with one query. Also the
// free-SQL data set and the level-list store of the norm catalogues.
// Threads: a data set belongs to one thread. The value cache is program-wide and guarded by a
// lock, so data sets of several threads may use it.
#pragma once

#include "catalogs/zb_net.h"
#include "catalogs/zbiory.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lurax {

LURAX_EXCEPTION(EZbioryCache, EZbiory);

// The free-SQL data set: a query assembled from a field list, a table, conditions and an
// order; its fields come from the answer's columns at every open.
class TZbiorSql : public TZbiorX {
public:
    explicit TZbiorSql(int pageSize = 50) : TZbiorX(pageSize) {}

    std::string Tekst;  // the query

    void Select(const std::string& fields, const std::string& tablePath);
    void DodajWarunek(const std::string& condition);
    void OrderBy(const std::string& fields);
    void WyczyscWarunki(bool reopen = false) override;
    virtual void PoUtworzeniu() {}
    TZbiorSql* PrzedZwolnieniem() { return this; }

protected:
    void DoBeforeOpen() override;
};

// The level lists of the norm catalogues live in `TZbiorIdx` (zbiory.h).

class TZbior : public TZbiorX {
public:
    static constexpr int kMaxPolIndeksu = 10;

    explicit TZbior(int pageSize = 50) : TZbiorX(pageSize) {}
    ~TZbior() override;

    // ---- events and mode
    TNotify OnBeforeZmianaTrybu;
    TNotify OnAfterZmianaTrybu;
    TNotify& OnZmianaTrybu() { return OnAfterZmianaTrybu; }
    int ZbiorTryb() const { return tryb_; }
    const std::string& ZbiorTrybParam() const { return trybParam_; }
    int ZbiorNowyTryb() const { return nowyTryb_; }
    bool CacheEnabled() const { return cacheEnabled_; }
    // Switches the value cache off (or on again with the settings it had); `UstawCache`
    // configures it and switches it on.
    void SetCacheEnabled(bool enabled);

    virtual void UstawTabele();
    virtual void setZbiorTryb(int mode) { tryb_ = mode; }
    virtual void DoAfterZmianaTrybu() { Fire(OnAfterZmianaTrybu); }
    virtual void DoBeforeZmianaTrybu() { Fire(OnBeforeZmianaTrybu); }
    virtual void ZmienTryb(int mode, const std::string& param);
    virtual int NastepnyTryb(int mode) { return mode + 1; }
    virtual int PoprzedniTryb(int mode) { return mode - 1; }
    virtual bool RekordNaPoziomie() { return true; }
    virtual std::string WarunekPoziomu() { return {}; }
    virtual std::string NormalizujKlucz(int i, const std::string& value);
    virtual std::string DopelnijKlucz(int i, const std::string& value);
    virtual bool PoleRowne(int i, const std::string& value);

    // ---- table path ("CEN\MATER")
    const std::string& Sciezka() const { return sciezka_; }
    std::string ZbiorTabela() const;
    std::string ZbiorKatalog() const;
    void SetZbiorTabela(const std::string& table);
    void SetZbiorKatalog(const std::string& folder);
    void UstawSciezke(const std::string& path);

    // ---- field definitions (inside DefiniujPola)
    TField& DodajPoleStr(const std::string& name, int size);
    TField& DodajPoleInt(const std::string& name, int digits);
    TField& DodajPoleFloat(const std::string& name, int digits, int decimals);
    TField& DodajPoleMemo(const std::string& name);
    TField& DodajPoleBlob(const std::string& name);
    TField& DodajPoleData(const std::string& name);
    TField& UtworzPoleZDefinicji(const std::string& name, TFieldType type, int size);
    TField& DodajLookup(const std::string& keyFields, const std::string& lookupKeyFields,
                        const std::string& resultField);
    void UstawLookup(TField& field, const std::string& keyFields, const std::string& lookupKeyFields,
                     const std::string& resultField);
    void PodlaczLookup(TField& field, TZbiorX* dataSet);

    // ---- 1-based field access
    TField& Pole(int n) const { return Fields(n - 1); }
    TField& PoleBlob(int n) const { return Pole(n); }
    std::string PoleStr(int n) const { return Pole(n).AsString(); }
    std::int64_t PoleInt(int n) const { return Pole(n).AsInteger(); }
    Extended PoleFloat(int n) const { return Pole(n).AsFloat(); }
    bool PoleBool(int n) const { return Pole(n).AsString() == "T"; }
    void UstawPoleStr(int n, const std::string& text) { Pole(n).SetAsString(text); }
    void UstawPoleInt(int n, std::int64_t value) { Pole(n).SetAsInteger(value); }
    void UstawPoleFloat(int n, Extended value) { Pole(n).SetAsFloat(value); }

    // ---- index and keys
    void UstawKlucz(const std::string& name, const std::string& fields, bool substring = false,
                    bool levelCondition = false);
    void OdswiezIndeks();
    const std::string& NazwaIndeksu() const { return nazwaIndeksu_; }
    int LiczbaPolIndeksu() const { return static_cast<int>(polaIndeksu_.size()); }
    std::string PoleIndeksu(int i) const;
    std::string PoleKlucza(int i) const;
    bool KluczDuzymi(int i) const;
    // Key expression and value of the first n + 1 index fields.
    std::pair<std::string, std::string> BudujKlucz(const std::vector<std::string>& values, int n) const;
    bool FindKey(const std::vector<std::string>& values);
    bool FiltrujKlucz(const std::vector<std::string>& values);
    void SetRange(const std::vector<std::string>& start, const std::vector<std::string>& end);
    bool KluczWolny(const std::vector<std::string>& values);
    // The key values remembered for a reopen.
    const std::vector<std::string>& WartosciKlucza() const { return wartosci_; }

    void WyczyscWarunki(bool reopen = false) override;

    // ---- buffer, position, updates
    void ResetBuffer() { InicjujBufor(true); }
    void OtworzNaKluczu();
    void BeginUpdate(bool closeData);
    void EndUpdate();
    void WstawPo();
    void AnulujWstawienie();
    virtual void PoUtworzeniu() {}

    // ---- long names of the catalogues made of second-name lines
    // The text of a second-name line and its kind: 0 an empty line, 1 a head line, 2 a line
    // beginning with "-", 3 a line beginning with a blank (the two marks are dropped).
    static std::string LiniaNazwy(const std::string& line, int& kind);
    // Completes `name`, the line of kind `kind` of the current record: for kinds 2 and 3 the
    // records before it are read backwards while `wGrupie` holds, a head line is put in
    // front and ends the search, and a "-" line is put in front of a kind-3 name. The data
    // set returns to the record it started on.
    std::string DopelnijNazwe(std::string name, int kind, const std::function<std::string(int&)>& linia,
                              const std::function<bool()>& wGrupie);

    // ---- value cache
    void UstawCache(const std::string& keyField, const std::string& valueField);
    void UstawCache(const std::string& name, const std::string& keyField, const std::string& valueField);
    void PodajCache(std::string& name, std::string& keyField, std::string& valueField) const;
    int DodajDoCache(const std::string& key);
    void ZapiszWCache(const std::string& key, const std::string& value);
    std::string WartoscZCache(const std::string& key);
    // Keys of the value cache asked in one statement at most: every page of an answer sends
    // its statement again, so shorter lists send less.
    static constexpr std::size_t kKluczyWZapytaniu = 1000;

protected:
    void DoBeforeClose() override;
    void DoResync(unsigned mode) override;
    void PobierzZalegle();

private:
    std::string WartoscPola(int i) const;
    // The value cache's statement for a list of quoted keys, the room such a list has within
    // the service's limit, and the key -> value rows of one list.
    void ZapytanieCache(TZbiorSql& query, const std::string& list) const;
    std::size_t BudzetListy() const;
    std::vector<std::pair<std::string, std::string>> PobierzListe(const std::string& list);

    std::string sciezka_;
    int tryb_ = 0;
    int nowyTryb_ = 0;
    std::string trybParam_;
    std::string nazwaIndeksu_;
    std::vector<std::string> polaIndeksu_;
    std::vector<std::string> wartosci_;
    bool substring_ = false;
    bool szukanie_ = false;
    int poziomUpdate_ = 0;
    int zamkniecia_ = 0;
    bool zamknietyUpdate_ = false;
    bool wstawionoPrzed_ = false;
    bool cacheEnabled_ = false;
    std::string cacheNazwa_;
    std::string cacheKlucz_;
    std::string cacheWartosc_;
};

// Keeps a catalogue's update bracket open for a scope.
class TZbiorUpdate {
public:
    TZbiorUpdate(TZbior& zbior, bool closeData) : zbior_(zbior) { zbior_.BeginUpdate(closeData); }
    // Ends the bracket; a failure of the reopen reaches the caller.
    void Koniec() {
        if (ended_) return;
        ended_ = true;
        zbior_.EndUpdate();
    }
    // Ends it when an exception left the scope (a failure of that reopen is dropped for the
    // first one).
    ~TZbiorUpdate() {
        if (ended_) return;
        try {
            zbior_.EndUpdate();
        } catch (...) {}
    }
    TZbiorUpdate(const TZbiorUpdate&) = delete;
    TZbiorUpdate& operator=(const TZbiorUpdate&) = delete;

private:
    TZbior& zbior_;
    bool ended_ = false;
};

// The program-wide value caches (tests look into them and empty them).
namespace zb_cache {
// The value of a key in a named cache, none when the cache or the key is absent.
std::optional<std::string> Wartosc(const std::string& cache, const std::string& key);
void Wyczysc();
}  // namespace zb_cache

}  // namespace lurax
