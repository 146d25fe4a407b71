// The local table base: declarations, names and errors, preparing and opening the files
// with index repair, creation, field access and the small operations on the open table.
// Conversion, record copy and file removal are in zbiory_Konwersja.cpp.
#include "catalogs/zbiory.h"

#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfFile.h"
#include "catalogs/dbase/DbfMdx.h"
#include "core/CpLiteral.h"
#include "core/DBProgress.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_System.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace lurax {

// ---------------------------------------------------------------- declarations

TPoleDBF::TPoleDBF(std::string nazwa, TFieldType typ, std::int32_t dlugosc, std::int32_t dziesietne, bool wymagane)
    : Nazwa(std::move(nazwa)), Typ(typ), Dlugosc(dlugosc), Dziesietne(dziesietne), Wymagane(wymagane) {}

// The member list starts empty, so assignment can do the whole copy.
TPolaDBF::TPolaDBF(const TPolaDBF& other) { *this = other; }

// Gives the copy definitions of its own, so a position written to `NrPola` in one list does not
// show in the other. The old definitions are destroyed, and references to them obtained from
// `Dodaj`, `Znajdz` or the index operator end with them.
TPolaDBF& TPolaDBF::operator=(const TPolaDBF& other) {
    // Without this test a self-assignment would clear the list it is about to copy from.
    if (this == &other) return *this;
    pola_.clear();
    for (const auto& p : other.pola_) pola_.push_back(std::make_unique<TPoleDBF>(*p));
    return *this;
}

// The reference stays valid while more fields are added, because the vector holds pointers and
// only those move when it grows. `Clear` or an assignment to the list ends it.
TPoleDBF& TPolaDBF::Dodaj(TPoleDBF pole) {
    pola_.push_back(std::make_unique<TPoleDBF>(std::move(pole)));
    return *pola_.back();
}

TPoleDBF* TPolaDBF::Znajdz(std::string_view nazwa) {
    for (auto& p : pola_)
        if (AnsiSameText(p->Nazwa, nazwa)) return p.get();
    return nullptr;
}

// A line without "=" is all name: `find` gives npos and `substr` then takes the whole text.
std::string TZbiorDBF::NazwaIndeksu(const std::string& linia) {
    const auto eq = linia.find('=');
    return linia.substr(0, eq);
}

// Only the first "=" divides the line, so further ones stay in the value: XKAT=Upper(KAT)|ROZ="  "
// gives Upper(KAT)|ROZ="  ". A line without "=" gives an empty text.
std::string TZbiorDBF::WartoscIndeksu(const std::string& linia) {
    const auto eq = linia.find('=');
    return eq == std::string::npos ? std::string() : linia.substr(eq + 1);
}

// ---------------------------------------------------------------- construction, names, errors

TZbiorDBF::TZbiorDBF() = default;

TZbiorDBF::~TZbiorDBF() = default;

// Builds the path from the two names as they stand at the call, so a change of folder or table
// name takes effect at once. Folder "C:\dane" and table "MOJA" give "C:/dane/MOJA.DBF" before the
// name is matched to the disk.
std::string TZbiorDBF::PelnaNazwa() const {
    std::string table = TableName;
    std::replace(table.begin(), table.end(), '\\', '/');
    fs::path name(table);
    // Replaces an extension already there as well as adding a lacking one.
    name.replace_extension(".DBF");
    std::string folder = DatabaseName;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    fs::path full = name;
    // A table name with a full path of its own ignores the folder.
    if (name.is_relative() && !folder.empty()) {
        if (folder.back() != '/') folder += '/';
        full = fs::path(folder + name.string());
    }
    return dbase::ResolveCaseInsensitive(full).string();
}

std::string TZbiorDBF::TekstBledu(const std::string& tekst) const {
    // The first "\r" divides the heading from the detail; `OtworzLubUtworz` cuts the text there,
    // so the heading must not contain one.
    return NazwaKlasy() + " - " + FromUtf8(PelnaNazwa()) + "\r" + tekst;
}

// ---------------------------------------------------------------- files of the table

namespace {

fs::path Towarzysz(const std::string& dbf, const char* ext) { return dbase::CompanionFile(fs::path(dbf), ext); }

// A failed query counts as "not there" instead of raising, because the error code overload is
// used.
bool Istnieje(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// The engine's failures sorted into the table's exceptions: an unknown format and a lock
// held by another user; everything else (a damaged file among it) passes unchanged.
template <typename F>
void ZBledamiSilnika(const TZbiorDBF& zbior, F&& work) {
    // `Blad` never returns, so the cases below cannot run into each other. Exceptions that are not
    // `EDbfError`, such as those raised by `Blad` inside the work, pass through untouched.
    try {
        work();
    } catch (const dbase::EDbfError& e) {
        switch (e.Kind()) {
            case dbase::DbfErrorKind::UnknownFormat:
                zbior.Blad<EZbioryRead>("Błąd odczytu - Nieznany format pliku !"_cp);
            case dbase::DbfErrorKind::Locked:
                zbior.Blad<EZbioryBusy>("Zbiór jest zablokowany przez innego użytkownika !"_cp);
            default: throw;
        }
    }
}

}  // namespace

// Takes the open table's list when there is one, else opens the file read-only just for this call.
// The order matters: `SprawdzPola` stores positions in this list as `NrPola`.
std::vector<dbase::FieldDescriptor> TZbiorDBF::PolaPliku() {
    if (Tabela()) return Tabela()->Fields();
    std::vector<dbase::FieldDescriptor> fields;
    ZBledamiSilnika(*this, [&] {
        dbase::OpenOptions o;
        o.readOnly = true;
        auto t = dbase::Table::Open(PelnaNazwa(), o);
        fields = t->Fields();
    });
    return fields;
}

// Uses the open index when there is one, else reads the directory of the ".MDX" file. A missing
// index file gives an empty list, not an error.
std::vector<dbase::TagDefinition> TZbiorDBF::TagiPliku() {
    if (Indeks()) return Indeks()->Tags();
    std::vector<dbase::TagDefinition> tags;
    const fs::path mdx = Towarzysz(PelnaNazwa(), ".MDX");
    if (!Istnieje(mdx)) return tags;
    for (const auto& info : dbase::ReadMdxDirectory(mdx, dbase::kDefaultFileCodePage))
        tags.push_back({info.name, info.expression, info.condition});
    return tags;
}

void TZbiorDBF::WyczyscZnacznikMDX() { dbase::Table::SetProductionIndexFlag(PelnaNazwa(), false); }

// ---------------------------------------------------------------- preparing and opening

// Reads the table's header and tag directory as the engine would at opening. A damaged file
// passes as the engine's error (Otworz rebuilds it), except during a rebuild, where it is
// the damaged-index error.
void TZbiorDBF::OtworzPliki() {
    // Lock and format errors have already become table exceptions inside `ZBledamiSilnika`, so the
    // handler below sees only the remaining engine errors.
    try {
        ZBledamiSilnika(*this, [&] {
            dbase::OpenOptions o;
            o.readOnly = true;
            auto t = dbase::Table::Open(PelnaNazwa(), o);
            const fs::path mdx = Towarzysz(PelnaNazwa(), ".MDX");
            if (Istnieje(mdx)) dbase::ReadMdxDirectory(mdx, t->FileCodePage());
        });
    } catch (const dbase::EDbfError& e) {
        if (e.Kind() != dbase::DbfErrorKind::Damaged) throw;
        // This ends the recursion: `Reindeksuj` calls `Otworz`, which would answer a damaged file
        // with another `Reindeksuj`, and so on without end.
        if (Reindeksowanie) Blad<EZbioryIdxUszkodz>("Zbiór indeksowy jest uszkodzony !"_cp);
        throw;  // Otworz turns it into the rebuild
    }
}

// A table without a folder would land in the process's current folder (or wherever the
// program was started): never a place where the user's records may be kept.
void TZbiorDBF::SprawdzFolder() const {
    // Backslashes are turned first so that a Windows-style path is judged alike on every platform.
    std::string t = TableName;
    std::replace(t.begin(), t.end(), '\\', '/');
    if (DatabaseName.empty() && fs::path(t).is_relative())
        throw EZbiory(NazwaKlasy() + " - " + FromUtf8(t) + "\r" +
                      "Nie ustawiono folderu danych (zaloguj się do programu)."_cp);
}

// Prepares the files for the `Open` that `Aktywuj` calls afterwards; the data set itself is still
// closed when this returns. The order is: existence, readable header and tag directory, structure,
// then index tags.
void TZbiorDBF::Otworz() {
    SprawdzFolder();
    const std::string dbf = PelnaNazwa();
    // `OtworzLubUtworz` catches this exception type to offer creating the file, so a missing file
    // must not surface as a general read error.
    if (!Istnieje(dbf)) Blad<EZbioryBrak>("Nie znaleziono pliku !");
    // A table opened read-only is never modified (an old estimate being imported, a folder
    // scan): its structure is checked and its index is built in memory when it is opened.
    if (ReadOnly) {
        ZBledamiSilnika(*this, [&] {
            dbase::OpenOptions o;
            o.readOnly = true;
            try {
                dbase::Table::Open(dbf, o);
            } catch (const dbase::EDbfError& e) {
                // No rebuild may be tried on a read-only table, so damage becomes a plain read
                // error here instead of leading to `Reindeksuj`.
                if (e.Kind() == dbase::DbfErrorKind::Damaged) Blad<EZbioryRead>(e.Message());
                throw;
            }
        });
        SprawdzStrukture();
        return;
    }
    const fs::path mdx = Towarzysz(dbf, ".MDX");
    ResetFileAttributes(dbf);
    ResetFileAttributes(mdx.string());
    ResetFileAttributes(Towarzysz(dbf, ".DBT").string());
    // The table header may still announce a production index whose file is gone. The flag is
    // cleared before `OtworzPliki` opens the table.
    if (!Istnieje(mdx)) WyczyscZnacznikMDX();
    try {
        OtworzPliki();
    } catch (const dbase::EDbfError& e) {
        if (e.Kind() != dbase::DbfErrorKind::Damaged) throw;
        // `Reindeksuj` runs this method again from the start, so the structure and the tags have
        // been checked by the time it returns.
        Reindeksuj();
        return;
    }
    // Comes before the tags, since their expressions name fields that must exist. It also stands
    // outside the try block, so a needed conversion leaves here before any tag is built.
    SprawdzStrukture();
    try {
        // The list is a copy taken once; tags created in the loop below do not appear in it.
        const auto tags = TagiPliku();
        // An index file without a single tag is dropped together with the header flag, and the
        // loop then creates every declared tag anew.
        if (tags.empty() && Istnieje(mdx)) {
            std::error_code ec;
            fs::remove(mdx, ec);
            WyczyscZnacznikMDX();
        }
        for (int i = 0; i < static_cast<int>(Indeksy.size()); ++i) {
            // The comparison below is exact, so the declared name is raised to upper case, the
            // form in which `DodajIndeksWarunkowy` stores it.
            const std::string tag = AnsiUpperCase(NazwaIndeksu(Indeksy[static_cast<std::size_t>(i)]));
            const dbase::TagDefinition* found = nullptr;
            for (const auto& t : tags)
                if (t.name == tag) found = &t;
            // A tag is recognised by its name alone. Whether its expression still fits the
            // declaration is left to an override of `SprawdzIndeks`, as the base version does
            // nothing.
            if (found) SprawdzIndeks(*found);
            else UtworzIndeksNr(i);
        }
    } catch (const dbase::EDbfError& e) {
        if (e.Kind() == dbase::DbfErrorKind::Locked)
            Blad<EZbioryBusy>("Zbiór jest zablokowany przez innego użytkownika !"_cp);
        // Every engine error other than a lock ends as a damaged index, because by now the table
        // itself has been read successfully.
        Blad<EZbioryIdxUszkodz>("Nie można naprawić zbioru indeksowego !"_cp);
    }
}

// Splits each line at the first "=" and its value at the first "|": XKAT=Upper(KAT)|ROZ="  "
// becomes name XKAT, expression Upper(KAT) and condition ROZ="  ". Without a bar the condition is
// empty.
std::vector<dbase::TagDefinition> TZbiorDBF::IndeksyDeklarowane() const {
    std::vector<dbase::TagDefinition> tagi;
    for (const std::string& linia : Indeksy) {
        const std::string tekst = WartoscIndeksu(linia);
        const auto bar = tekst.find('|');
        tagi.push_back({AnsiUpperCase(NazwaIndeksu(linia)), tekst.substr(0, bar),
                        bar == std::string::npos ? std::string() : tekst.substr(bar + 1)});
    }
    return tagi;
}

// Does nothing on an open table, so it may be called before any use. `Otworz` has to come first,
// because it repairs the files that `Open` then relies on.
void TZbiorDBF::Aktywuj() {
    if (Active()) return;
    Otworz();
    ZBledamiSilnika(*this, [&] { Open(); });
}

// Tries to open, turns a missing file, a needed conversion or a wrong structure into a question,
// and acts on the answer. Other exceptions, such as a lock or a damaged index, go straight to the
// caller.
void TZbiorDBF::OtworzLubUtworz(bool bezPytania) {
    std::string pytanie;
    bool konwersja = false;
    std::int32_t typ = 0;
    try {
        Aktywuj();
        return;
    } catch (const EZbioryBrak&) {
        pytanie = "Nie znaleziono pliku: \r "_cp + AnsiLowerCase(FromUtf8(PelnaNazwa())) + "\r" +
                  "Czy mam założyć ten zbiór na nowo ?"_cp;
    } catch (const EZbioryKonwersja& e) {
        // This handler must stand before the one for `EZbioryStruktura`, its base class, which
        // would otherwise take conversions too and offer to create the table anew.
        pytanie = e.Opis + "\r" + "Czy wykonać teraz konwersję do nowego formatu ?"_cp;
        konwersja = true;
        typ = e.Typ;
    } catch (const EZbioryStruktura& e) {
        // Keeps only the detail behind the class and file name, as the window's heading already
        // shows the file.
        const std::string& m = e.Message();
        const auto cr = m.find('\r');
        const std::string detail = cr == std::string::npos ? m : m.substr(cr + 1);
        pytanie = "Nieprawidłowa struktura !\r("_cp + detail + ")\r" + "Czy mam zbiór założyć od nowa ?"_cp;
    }
    // With `bezPytania` the question is skipped and counts as answered yes. After a no the table
    // is tried once more, in case the cause has gone meanwhile; if that fails too, the operation
    // is aborted silently.
    if (!bezPytania && !OkienkoTakNie("Zbiór: "_cp + FromUtf8(PelnaNazwa()), pytanie)) {
        try {
            Aktywuj();
        } catch (const std::exception&) {
            Abort();
        }
        return;
    }
    if (konwersja) {
        Konwersja(typ, true);
        return;
    }
    // The order is fixed: the old files go first, with `kopia` set, then the new file is created
    // and opened, and only then can `UzupelnijZbior` write records into it.
    UsunPliki(true);
    UtworzZbior();
    Aktywuj();
    UzupelnijZbior();
}

void TZbiorDBF::Zamknij() { Close(); }

// Returns whether the name changed. An open table is closed before the change and opened under the
// new name; a closed one stays closed. If the new table cannot be opened, the new name remains set
// and the table stays closed.
bool TZbiorDBF::UstawTabele(const std::string& nazwa) {
    if (nazwa == TableName) return false;
    const bool aktywny = Active();
    Zamknij();
    TableName = nazwa;
    if (aktywny) Aktywuj();
    return true;
}

// ---------------------------------------------------------------- structure

void TZbiorDBF::SprawdzStrukture() { SprawdzPola(Pola); }

namespace {

// A declared number accepts any of these stored types; integer and float are not told apart.
bool Liczbowe(char t) { return t == 'N' || t == 'F' || t == 'I' || t == '+' || t == 'O'; }

}  // namespace

// Matches the declaration with the file by name and records each position in `NrPola`, on which
// `Pole` depends. A missing required field or a wrong type raises at once, leaving later fields
// unmatched; differences a conversion can settle are gathered and raised together at the end.
void TZbiorDBF::SprawdzPola(TPolaDBF& pola) {
    const auto fields = PolaPliku();
    std::string uwagi;
    auto uwaga = [&uwagi](const std::string& name, const std::string& text) {
        if (!uwagi.empty()) uwagi += "\r\n";
        uwagi += AnsiUpperCase(name) + " - " + text;
    };
    for (int i = 0; i < pola.Count(); ++i) {
        TPoleDBF& p = pola[i];
        // Such a definition is not matched, so its `NrPola` keeps the value it had, -1 by default.
        if (p.Typ == TFieldType::ftUnknown) continue;
        int pos = -1;
        for (std::size_t j = 0; j < fields.size() && pos < 0; ++j)
            if (AnsiSameText(fields[j].name, p.Nazwa)) pos = static_cast<int>(j);
        if (pos < 0) {
            if (p.Wymagane) Blad<EZbioryBrakPola>("Brak pola: " + p.Nazwa);
            // Reset explicitly, because the same declaration may have been matched with another
            // file before.
            p.NrPola = -1;
            continue;
        }
        const dbase::FieldDescriptor& f = fields[static_cast<std::size_t>(pos)];
        bool ok = false;
        switch (p.Typ) {
            case TFieldType::ftString:
                ok = f.type == 'C' || f.type == 'M';
                // An acceptable type that still needs a conversion: `ok` stays true, and the note
                // causes the exception at the end.
                if (f.type == 'M') uwaga(p.Nazwa, "zmiana typu (Memo->String)");
                // Only a narrower file field counts, since it could cut texts. Declared 12 against
                // 8 in the file gives "(8->12)", while 12 in the file against a declared 8 passes.
                // Widths of numbers are not compared.
                if (f.type == 'C' && f.length < p.Dlugosc) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "zmiana rozmiaru (%d->%d)", f.length, p.Dlugosc);
                    uwaga(p.Nazwa, buf);
                }
                break;
            case TFieldType::ftInteger:
            case TFieldType::ftFloat: ok = Liczbowe(f.type); break;
            case TFieldType::ftDate: ok = f.type == 'D' || f.type == '@'; break;
            case TFieldType::ftBlob: ok = f.type == 'B'; break;
            case TFieldType::ftMemo:
                ok = f.type == 'M' || f.type == 'C';
                if (f.type == 'C') uwaga(p.Nazwa, "zmiana typu (String->Memo)");
                break;
            default: ok = false;
        }
        if (!ok) Blad<EZbioryTypPola>("Nieprawidłowy typ pola: "_cp + p.Nazwa);
        p.NrPola = pos;
    }
    // Raised after the loop, so the user sees the full list of differences and every `NrPola` is
    // already set. Kind 0 selects the base's own conversion.
    if (!uwagi.empty()) throw EZbioryKonwersja(0, uwagi);
}

void TZbiorDBF::OpisPolaFizycznego(const std::string& nazwa, dbase::FieldDescriptor& opis) {
    opis = dbase::FieldDescriptor{};
    // Set apart from the default so that a zero type tells the caller that no field of that name
    // was found.
    opis.type = 0;
    for (const auto& f : PolaPliku())
        if (AnsiSameText(f.name, nazwa)) {
            opis = f;
            return;
        }
}

// ---------------------------------------------------------------- creation

void TZbiorDBF::UtworzZbior() {
    SprawdzFolder();
    const fs::path full(PelnaNazwa());
    const fs::path folder = full.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // The result of creating the folder is not examined; what counts is that a folder is there
        // afterwards, whether new or old.
        if (!fs::is_directory(folder, ec))
            throw EZbiory("Brak dostępu do katalogu \""_cp + FromUtf8(folder.string()) + "\"");
    }
    std::vector<dbase::FieldDescriptor> fields;
    // The file's field order follows `Pola` without the `ftUnknown` entries, so numbers and
    // positions can drift apart. With INDE, an unknown entry and CENA, field number 3 lies at file
    // position 1, which is why access goes through `NrPola`.
    for (int i = 0; i < Pola.Count(); ++i) {
        const TPoleDBF& p = Pola[i];
        switch (p.Typ) {
            case TFieldType::ftUnknown: continue;
            case TFieldType::ftString: fields.push_back(dbase::CharField(p.Nazwa, p.Dlugosc)); break;
            case TFieldType::ftInteger:
            case TFieldType::ftFloat: fields.push_back(dbase::NumField(p.Nazwa, p.Dlugosc, p.Dziesietne)); break;
            case TFieldType::ftDate: fields.push_back(dbase::DateField(p.Nazwa)); break;
            case TFieldType::ftBlob: fields.push_back(dbase::BinaryField(p.Nazwa)); break;
            case TFieldType::ftMemo: fields.push_back(dbase::MemoField(p.Nazwa)); break;
            default: Blad<EZbioryTypPola>("Nieprawidłowy typ pola: "_cp + p.Nazwa);
        }
    }
    dbase::CreateOptions o;
    o.memoBlockSize = dbase::kMemoBlockSize;
    o.languageDriver = Cp1250 ? dbase::kLanguageDriver1250 : dbase::kLanguageDriver852;
    ZBledamiSilnika(*this, [&] {
        auto t = dbase::Table::Create(full, std::move(fields), o);
        // Closed here because `UtworzIndeksNr` below opens the file again for each tag.
        t->Close();
    });
    if (NowyZIndeksem)
        for (int i = 0; i < static_cast<int>(Indeksy.size()); ++i) UtworzIndeksNr(i);
}

// Called by `OtworzLubUtworz` once the new table is open, so an override can add records directly.
void TZbiorDBF::UzupelnijZbior() {}

// ---------------------------------------------------------------- index tags

void TZbiorDBF::SprawdzIndeks(const dbase::TagDefinition&) {}

// A number outside `Indeksy` raises `std::out_of_range`.
void TZbiorDBF::UtworzIndeksNr(int nr) {
    const std::string& linia = Indeksy.at(static_cast<std::size_t>(nr));
    UtworzIndeks(NazwaIndeksu(linia), WartoscIndeksu(linia));
}

void TZbiorDBF::UtworzIndeks(const std::string& tag, const std::string& tekst) {
    TDBProgressScope postep("Zbiór: "_cp + AnsiLowerCase(FromUtf8(PelnaNazwa())) + "\rTworzenie indeksu " + tag);
    // The engine replaces a tag of the same name, so no separate deletion is needed. A plain
    // field name is a key expression of that one field.
    const auto bar = tekst.find('|');
    // The text before the first bar is the key expression and the rest is the condition; an empty
    // condition makes a tag over all records.
    if (bar != std::string::npos) DodajIndeksWarunkowy(tag, tekst.substr(0, bar), tekst.substr(bar + 1));
    else DodajIndeksWarunkowy(tag, tekst, "");
}

// Works on an open or a closed table. When the data set has its index open, the tag is added
// there, since a second opening of the same files would compete with it; otherwise table and index
// are opened for this one change.
void TZbiorDBF::DodajIndeksWarunkowy(const std::string& tag, const std::string& wyrazenie, const std::string& warunek) {
    dbase::TagDefinition def{AnsiUpperCase(tag), wyrazenie, warunek};
    if (Indeks()) {
        // A record still being edited must be settled before the tag is built from the records.
        CheckBrowseMode();
        Indeks()->AddTag(def);
        return;
    }
    ZBledamiSilnika(*this, [&] {
        auto t = dbase::Table::Open(PelnaNazwa());
        auto index = dbase::ProductionIndex::Open(*t);
        index->AddTag(def);
        // The index was opened on the table object, so it is closed first.
        index->Close();
        t->Close();
    });
}

// Both results are emptied first, so a false return leaves no old texts in them. The tag name is
// compared exactly with the name in the file, letter case included.
bool TZbiorDBF::OpisIndeksu(const std::string& tag, std::string& wyrazenie, std::string& warunek) {
    wyrazenie.clear();
    warunek.clear();
    for (const auto& t : TagiPliku())
        if (t.name == tag) {
            wyrazenie = t.expression;
            warunek = t.condition;
            return true;
        }
    return false;
}

// Suits tables used in record order: no declared tag is left to be checked or created, and no
// order is selected.
void TZbiorDBF::BezIndeksow() {
    Indeksy.clear();
    SetIndexName("");
    NowyZIndeksem = false;
}

// Drops the index and lets `Otworz` create every declared tag again. The table is closed first, as
// its index file cannot be removed while in use, and it is still closed at the end: a caller that
// needs it open calls `Aktywuj` afterwards.
void TZbiorDBF::Reindeksuj() {
    TDBProgressScope postep("Porządkowanie (indeksowanie) zbioru:\r"_cp + FromUtf8(PelnaNazwa()));
    Reindeksowanie = true;
    try {
        Zamknij();
        UsunIndeksy();
        Otworz();
    } catch (...) {
        // The flag must fall on failure too, or a later `Otworz` would report damage instead of
        // repairing it.
        Reindeksowanie = false;
        throw;
    }
    Reindeksowanie = false;
}

// ---------------------------------------------------------------- the open table

void TZbiorDBF::Resetuj() {
    // Returns the table to its default view: no filter, no range, the order of the first declared
    // tag. The property is cleared even on a closed table, so the next opening starts unfiltered.
    Filtered = false;
    if (Active()) {
        CancelRange();
        SetFiltered(false);
    }
    SetIndexName(Indeksy.empty() ? std::string() : AnsiUpperCase(NazwaIndeksu(Indeksy.front())));
    if (!OnReset) return;
    try {
        OnReset(*this);
    } catch (const std::exception& e) {
        // As the application's handler does: shown, not passed on.
        OkienkoBlad(NazwaKlasy(), e.what());
    }
}

// Inserts behind the current record by moving one on and inserting before that one; behind the
// last record it appends instead. `WstawionoPrzed` remembers which way was taken, for
// `AnulujWstawienie`.
void TZbiorDBF::WstawPo() {
    Next();
    if (Eof()) {
        Append();
        WstawionoPrzed = false;
    } else {
        Insert();
        WstawionoPrzed = true;
    }
}

void TZbiorDBF::AnulujWstawienie() {
    Cancel();
    // After `WstawPo` has moved on, cancelling leaves the cursor one record too far; this step
    // returns to the record from which the insertion began.
    if (WstawionoPrzed) Prior();
    WstawionoPrzed = false;
}

// Moves to the nearest key, and the result is true even without an exact match. A caller that
// needs certainty compares the record found or uses `SzukajDokladnie`.
bool TZbiorDBF::ZnajdzKlucz(const std::string& klucz) {
    FindNearest({TFieldValue(klucz)});
    return true;
}

bool TZbiorDBF::SzukajDokladnie(const std::vector<std::pair<const char*, TFieldValue>>& pola) {
    // Starts the key buffer, so it must precede the values that `GotoKey` then searches for.
    SetKey();
    for (const auto& [pole, wartosc] : pola) UstawPoleKlucza(pole, wartosc);
    return GotoKey();
}

TField* TZbiorDBF::PoleZrodlowe(TDataSet& zrodlo, const TField& pole) { return zrodlo.FindField(pole.FieldName()); }

// Reads the highest number as the last record in the order of a tag named like the field, so such
// a tag must exist. A last value of 41 gives 42, an empty table or an unreadable value gives 1,
// and a blank field name gives -1.
std::int32_t TZbiorDBF::NastepnyNumer(const std::string& nazwaPola) {
    if (Trim(nazwaPola).empty()) return -1;
    TBezKontrolek bez(*this);
    const std::string index = IndexName();
    // The filter is lifted for the search, since a hidden record could hold the highest number and
    // it would be given out twice.
    const bool filtered = Filtered;
    std::int64_t value = 0;
    SetIndexName(AnsiUpperCase(Trim(nazwaPola)));
    Filtered = false;  // taken over by the next move
    const auto mark = GetBookmark();
    Last();
    try {
        value = IsEmpty() ? 0 : FieldByName(Trim(nazwaPola)).AsInteger();
    } catch (const std::exception&) {
        value = 0;
    }
    GotoBookmark(mark);
    SetIndexName(index);
    Filtered = filtered;
    bez.Zwolnij();
    return static_cast<std::int32_t>(value + 1);
}

// Works the count out from the file size, so it needs no open data set. Records marked as deleted
// are included, as they still take up room in the file. A file that is missing or unreadable gives
// 0.
std::int32_t TZbiorDBF::LiczbaRekordowPliku() {
    const std::string dbf = PelnaNazwa();
    std::error_code ec;
    const auto size = fs::file_size(dbf, ec);
    if (ec) return 0;
    std::uint64_t fields = 0, recordSize = 0;
    if (Tabela()) {
        fields = static_cast<std::uint64_t>(Tabela()->FieldCount());
        recordSize = Tabela()->Header().recordLength;
    } else {
        try {
            dbase::OpenOptions o;
            o.readOnly = true;
            auto t = dbase::Table::Open(dbf, o);
            fields = static_cast<std::uint64_t>(t->FieldCount());
            recordSize = t->Header().recordLength;
        } catch (const std::exception&) {
            return 0;
        }
    }
    // The level 5 header has 32 bytes, 32 for each field and one end mark. With 3 fields that is
    // 129; a file of 340 bytes with records of 21 gives 211 / 21 = 10, the division dropping the
    // end-of-file byte.
    const std::uint64_t header = 32 + 32 * fields + 1;
    // Prevents a division by zero, and an unsigned difference that would wrap to a huge count for
    // a file without records.
    if (fields == 0 || recordSize == 0 || size <= header) return 0;
    return static_cast<std::int32_t>((size - header) / recordSize);
}

// ---------------------------------------------------------------- fields by number

TField& TZbiorDBF::Pole(int n) {
    // `n` counts the declarations from 1, while `NrPola` is the 0-based position in the file; both
    // are checked before use.
    if (n < 1 || n > Pola.Count()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", n);
        throw EZbioryInternal(NazwaKlasy() + " - Odwołanie do pola o numerze "_cp + buf);
    }
    const TPoleDBF& p = Pola[n - 1];
    // An optional field that the file lacks has `NrPola` -1 and raises here, so callers must test
    // for it before reading or writing.
    if (p.NrPola < 0 || p.NrPola >= FieldCount()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "(%d->%d)", n, p.NrPola);
        throw EZbioryInternal(NazwaKlasy() + " - Odwołanie do pola o nieprawidłowym numerze "_cp + buf);
    }
    TField& f = Fields(p.NrPola);
    if (f.DataType() == TFieldType::ftString) UstawTlumaczenie(f, true);
    return f;
}

std::string TZbiorDBF::PoleStr(int n) { return Pole(n).AsString(); }

// Only "T" or "t" is true; a blank or any other text is false.
bool TZbiorDBF::PoleBool(int n) { return AnsiUpperCase(PoleStr(n)) == "T"; }

namespace {

[[noreturn]] void BladOdczytu(const TZbiorDBF& z, int n, const TField& f, const std::exception& e) {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%d", n);
    std::string text;
    // The value that failed as a number is shown as text. Should that fail too, the text stays
    // empty and the first error is still reported.
    try {
        text = f.AsString();
    } catch (const std::exception&) {}
    throw EZbioryInternal(z.NazwaKlasy() + " (" + FromUtf8(z.PelnaNazwa()) + ")\r" + "Błąd odczytu pola o numerze "_cp +
                          nr + "\r(\"" + f.FieldName() + "\"=\"" + text + "\")\r(" + e.what() + ")");
}

}  // namespace

Extended TZbiorDBF::PoleFloat(int n) {
    TField& f = Pole(n);
    Extended v = 0;
    try {
        v = f.AsFloat();
    } catch (const std::exception& e) {
        BladOdczytu(*this, n, f, e);
    }
    // Rounds to the decimals of the declaration, not of the file, so a file with more decimals
    // gives the same values as a newly created one.
    ZaokraglijDoMiejsc(v, Pola[n - 1].Dziesietne);
    return v;
}

std::int32_t TZbiorDBF::PoleInt(int n) {
    TField& f = Pole(n);
    try {
        return static_cast<std::int32_t>(f.AsInteger());
    } catch (const std::exception& e) {
        // Does not return, so no value is needed after the handler.
        BladOdczytu(*this, n, f, e);
    }
}

TField& TZbiorDBF::PoleBlob(int n) {
    TField& f = Pole(n);
    // Checks the actual field rather than the declared type, before the caller uses it as a blob.
    if (!f.IsBlob()) throw EZbioryInternal(NazwaKlasy() + " - Invalid class typecast (" + f.FieldName() + ")");
    return f;
}

// Like the other setters, it only fills the field: starting the edit or insertion and posting the
// record are up to the caller.
void TZbiorDBF::UstawPoleStr(int n, const std::string& tekst) { Pole(n).SetAsString(tekst); }

void TZbiorDBF::UstawPoleBool(int n, bool wartosc) { Pole(n).SetAsString(wartosc ? "T" : "F"); }

void TZbiorDBF::UstawPoleInt(int n, std::int32_t wartosc) { Pole(n).SetAsInteger(wartosc); }

// Passes the value on without rounding it to the declared decimals; `PoleFloat` does that when
// reading.
void TZbiorDBF::UstawPoleFloat(int n, Extended wartosc) { Pole(n).SetAsFloat(wartosc); }

}  // namespace lurax
