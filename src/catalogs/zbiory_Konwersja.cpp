// The local table base: removing the files, converting a file of an older structure into the
// declared one (the previous data kept beside it) and copying records between data sets.
#include "catalogs/zbiory.h"

#include "catalogs/dbase/DbfBatch.h"
#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfFile.h"
#include "core/CpLiteral.h"
#include "core/DBProgress.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

namespace {

bool IstniejeTabela(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

void Usun(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

// Moves a file, also to another file system (the temporary folder may lie on one): copied
// whole and flushed by the copy, then the original removed. A missing file is no error.
void Przenies(const fs::path& from, const fs::path& to) {
    if (!IstniejeTabela(from)) return;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::remove(from);
}

// The file of that extension beside the table (existing names found without regard to case).
fs::path Plik(const std::string& base, const char* ext) { return dbase::ResolveCaseInsensitive(fs::path(base + ext)); }

}  // namespace

std::string TZbiorDBF::Baza() const {
    const std::string full = PelnaNazwa();
    return full.substr(0, full.size() - 3);  // PelnaNazwa ends with "DBF" after its "."
}

// ---------------------------------------------------------------- removing files

void TZbiorDBF::UsunIndeksy() {
    const fs::path mdx = dbase::CompanionFile(fs::path(PelnaNazwa()), ".MDX");
    Usun(mdx);
    if (IstniejeTabela(mdx)) Blad<EZbioryBusy>("Nie można usunąć pliku:\r"_cp + FromUtf8(mdx.string()));
    WyczyscZnacznikMDX();
}

void TZbiorDBF::UsunPliki(bool kopia) {
    const std::string base = Baza();
    const fs::path dbf = Plik(base, "DBF"), dbt = Plik(base, "DBT"), mdx = Plik(base, "MDX");
    if (kopia) {
        Usun(Plik(base, "DB$"));
        Usun(Plik(base, "DT$"));
        Usun(Plik(base, "MD$"));
        std::error_code ec;
        if (IstniejeTabela(dbf)) fs::rename(dbf, base + "DB$", ec);
        if (IstniejeTabela(dbt)) fs::rename(dbt, base + "DT$", ec);
        if (IstniejeTabela(mdx)) fs::rename(mdx, base + "MD$", ec);
    } else {
        Usun(dbf);
        Usun(dbt);
        Usun(mdx);
    }
    if (IstniejeTabela(Plik(base, "DBF"))) Blad<EZbioryBusy>("Nie można usunąć zbioru "_cp + TableName);
}

// ---------------------------------------------------------------- conversion

namespace {

// The controls and the busy cursor of a conversion, given back also when it fails.
class TStanKonwersji {
public:
    explicit TStanKonwersji(TDataSet& ds) : ds_(ds) {
        ds_.DisableControls();
        BusyCursor(true);
    }
    ~TStanKonwersji() {
        BusyCursor(false);
        ds_.EnableControls();
    }
    TStanKonwersji(const TStanKonwersji&) = delete;
    TStanKonwersji& operator=(const TStanKonwersji&) = delete;

private:
    TDataSet& ds_;
};

}  // namespace

void TZbiorDBF::KonwersjaStruktPrzenies(std::int32_t typKonw, TZbiorDBF& zrodlo) {
    if (typKonw != 0)
        throw EZbioryInternal(
            "TZbiorDBF.KonwersjaStruktPrzenies - zły typ_konw\r(powinno to być obsłużone już w klasie pochodnej)"_cp);
    KopiujRekordy(zrodlo, TBatchMode::batAppend, nullptr);
}

void TZbiorDBF::PrzedKonwersja(std::int32_t) {}

void TZbiorDBF::PoKonwersji(std::int32_t) {}

void TZbiorDBF::Konwersja(std::int32_t typKonw, bool kopia) {
    TDBProgressScope postep("Konwersja zbioru:\r"_cp + FromUtf8(PelnaNazwa()));
    TStanKonwersji stan(*this);
    Zamknij();

    // The old files become the backup beside the table from the first step on: a failure
    // anywhere later leaves them there, never only in a temporary folder that is deleted at
    // the exit. The records are read from a copy of them under a name of its own.
    const std::string base = Baza();
    const fs::path dbf = PelnaNazwa();
    const std::string stem = dbf.stem().string();
    const fs::path roboczy = dbf.parent_path() / (stem + "$K.DBF");
    const fs::path robMemo = dbf.parent_path() / (stem + "$K.DBT");
    Usun(Plik(base, "DB$"));
    Usun(Plik(base, "DT$"));
    Usun(Plik(base, "MD$"));
    Przenies(Plik(base, "DBF"), base + "DB$");
    Przenies(Plik(base, "DBT"), base + "DT$");
    Usun(Plik(base, "MDX"));
    DBProgressUpdate();

    PrzedKonwersja(typKonw);
    std::exception_ptr blad;
    try {
        Usun(roboczy);
        Usun(robMemo);
        fs::copy_file(base + "DB$", roboczy);
        if (IstniejeTabela(base + "DT$")) fs::copy_file(base + "DT$", robMemo);
        UtworzZbior();
        Aktywuj();
        DBProgressUpdate();
        TZbiorDBF stary;
        stary.DatabaseName = dbf.parent_path().string();
        stary.TableName = roboczy.filename().string();
        stary.Aktywuj();
        KonwersjaStruktPrzenies(typKonw, stary);
    } catch (...) {
        blad = std::current_exception();
    }
    try {
        PoKonwersji(typKonw);
    } catch (...) {
        if (!blad) blad = std::current_exception();
    }
    Usun(roboczy);
    Usun(robMemo);
    Usun(dbf.parent_path() / (stem + "$K.MDX"));
    DBProgressUpdate();

    if (!blad && !kopia) {
        Usun(base + "DB$");
        Usun(base + "DT$");
    }
    if (blad) std::rethrow_exception(blad);
    UzupelnijZbior();
}

// ---------------------------------------------------------------- record copy

namespace {

std::vector<dbase::FieldMapping> Mapowania(const std::vector<std::string>& linie) {
    std::vector<dbase::FieldMapping> m;
    for (const auto& l : linie) {
        const std::string line = Trim(l);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) m.push_back({line, line});
        else m.push_back({Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
    }
    return m;
}

// Restores the current tag after the copy, also when it fails.
class TBezIndeksu {
public:
    explicit TBezIndeksu(TTabelaDbf& t) : t_(t), tag_(t.IndexName()) { t_.SetIndexName(""); }
    ~TBezIndeksu() {
        try {
            t_.SetIndexName(tag_);
        } catch (...) {
            // The tag stays dropped; the table is still usable in natural order.
        }
    }
    TBezIndeksu(const TBezIndeksu&) = delete;
    TBezIndeksu& operator=(const TBezIndeksu&) = delete;

private:
    TTabelaDbf& t_;
    std::string tag_;
};

}  // namespace

int TZbiorDBF::KopiujRekordy(TDataSet& zrodlo, TBatchMode tryb, const std::vector<std::string>* mapowania) {
    TDBProgressScope postep("Aktualizacja rekordów\r"_cp + FromUtf8(PelnaNazwa()));
    if (!Active()) Aktywuj();
    if (!zrodlo.Active()) zrodlo.Open();
    auto* tabela = dynamic_cast<TTabelaDbf*>(&zrodlo);

    std::vector<dbase::FieldMapping> m;
    if (mapowania) {
        m = Mapowania(*mapowania);
    } else {
        for (int i = 0; i < Pola.Count(); ++i) {
            const std::string& name = Pola[i].Nazwa;
            // A query shows its fields only as it is read: every declared name is taken.
            if (!tabela || zrodlo.FindField(name)) m.push_back({name, name});
        }
    }
    // Declared fields that this file lacks (optional ones) receive nothing.
    std::erase_if(m, [this](const dbase::FieldMapping& f) { return Tabela()->FieldIndex(f.target) < 0; });

    CheckBrowseMode();
    int moved = 0;
    if (tryb == TBatchMode::batCopy) {
        // A copy replaces the contents: the records there are deleted first.
        for (std::uint32_t r = 1, n = Tabela()->RecordCount(); r <= n; ++r)
            if (!Tabela()->IsDeleted(r)) Tabela()->Delete(r);
        tryb = TBatchMode::batAppend;
    }
    if (tryb == TBatchMode::batAppend) {
        TBezIndeksu bez(*this);
        if (tabela && tabela->Kursor()) {
            moved = static_cast<int>(dbase::BatchAppend(*Tabela(), *tabela->Kursor(), m));
            zrodlo.First();
        } else {
            zrodlo.DisableControls();
            try {
                for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
                    Append();
                    for (const auto& f : m)
                        if (TField* src = zrodlo.FindField(f.source)) FieldByName(f.target).SetValue(src->Value());
                    Post();
                    ++moved;
                }
            } catch (...) {
                Cancel();
                zrodlo.EnableControls();
                throw;
            }
            zrodlo.EnableControls();
        }
    } else {
        moved = KopiujWedlugKlucza(zrodlo, tryb, m);
    }
    First();
    return moved;
}

// Update, append-update and delete modes match the source's records by the key of the
// current tag, made from the mapped values.
int TZbiorDBF::KopiujWedlugKlucza(TDataSet& zrodlo, TBatchMode tryb, const std::vector<dbase::FieldMapping>& m) {
    if (IndexName().empty()) throw EZbioryInternal(NazwaKlasy() + " - KopiujRekordy: brak bieżącego indeksu"_cp);
    int moved = 0;
    zrodlo.DisableControls();
    try {
        for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
            SetKey();
            for (const auto& f : m)
                if (TField* src = zrodlo.FindField(f.source)) UstawPoleKlucza(f.target, src->Value());
            const bool found = GotoKey();
            if (tryb == TBatchMode::batDelete) {
                if (found) {
                    Delete();
                    ++moved;
                }
                continue;
            }
            if (!found && tryb == TBatchMode::batUpdate) continue;
            if (found) Edit();
            else Append();
            for (const auto& f : m)
                if (TField* src = zrodlo.FindField(f.source)) FieldByName(f.target).SetValue(src->Value());
            Post();
            ++moved;
        }
    } catch (...) {
        Cancel();
        zrodlo.EnableControls();
        throw;
    }
    zrodlo.EnableControls();
    return moved;
}

}  // namespace lurax
