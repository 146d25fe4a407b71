// The template sets, their tables and the fallback between them.
#include "print/Wermat2_Szablony.h"

#include "catalogs/zbioryWydr.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"

#include <filesystem>

namespace lurax {

namespace {

constexpr const char* kNazwaNowa = "#NOWY#";
// The TYP column packs two keys: this bit marks a `Przedmiar` row and the low four bits hold the
// kind, so 18 reads as `Przedmiar`, kind 2.
constexpr int kBitPrzedmiar = 16;
constexpr int kRodzajow = 7;

std::unique_ptr<TWermatSzablony> gSystemowe;
std::unique_ptr<TWermatSzablony> gUzytkownika;

class TRodzina : public IRodzinaSzablonow {
public:
    // One step up the fallback chain, estimate to user to system; null for the system set ends it.
    // A parent that is not in memory yet is loaded by the call.
    TWermatSzablony* Rodzic(int rodzaj) override {
        if (rodzaj == TWermatSzablony::kKosztorysu) return &SzablonyUzytkownika();
        if (rodzaj == TWermatSzablony::kUzytkownika) return &SzablonySystemowe();
        return nullptr;
    }
    void Domyslny(TWermatSzablon& s) override {
        SzablonDomyslny(s);
        TBlokiDanych l(s);
        l.Zapisz();
    }
};

// Every kind but the system one gets the user table, so both callers reject other kinds before
// they come here.
std::unique_ptr<TWydrukiDBF> Tabela(int rodzaj) {
    if (rodzaj == TWermatSzablony::kSystemowe) return std::make_unique<TWydrSysDBF>();
    return std::make_unique<TWydrukiDBF>();
}

// The three key pairs in the order the tables are written.
struct TKlucz {
    bool Przedmiar, Tradycyjny;
};
// Both flags true is not a key of the tables, so a full set is 3 pairs x 7 kinds = 21 templates.
constexpr TKlucz kKlucze[] = {{false, true}, {false, false}, {true, false}};

// No folder counts as no table, and a file system error as well: the `error_code` form of `exists`
// returns false instead of throwing.
bool TabelaIstnieje(const TWydrukiDBF& t) {
    std::error_code ec;
    return !t.DatabaseName.empty() && std::filesystem::exists(t.PelnaNazwa(), ec);
}

// The program's system templates, written when WYDRSYS is missing.
std::unique_ptr<TWermatSzablony> UtworzSystemowe() {
    auto z = std::make_unique<TWermatSzablony>(nullptr, TWermatSzablony::kSystemowe);
    for (const TKlucz& k : kKlucze)
        for (int typ = 0; typ < kRodzajow; ++typ) {
            auto s = SzablonSystemowy(k.Przedmiar, k.Tradycyjny, typ);
            z->Dodaj(std::unique_ptr<TWermatSzablon>(s.release()));
        }
    return z;
}

}  // namespace

void InstalujSzablony() {
    static TRodzina rodzina;
    UstawRodzineSzablonow(&rodzina);
}

// The first call without a system-data folder builds the set in memory. With one, a missing table
// is written first and then read back, so both cases with a folder end in the same read. The
// pointer is set only after the read succeeds.
TWermatSzablony& SzablonySystemowe() {
    InstalujSzablony();
    if (gSystemowe) return *gSystemowe;
    TWydrSysDBF t;
    if (t.DatabaseName.empty()) {
        gSystemowe = UtworzSystemowe();
        return *gSystemowe;
    }
    try {
        if (!TabelaIstnieje(t)) ZapiszDBF(*UtworzSystemowe());
        gSystemowe = WczytajDBF(TWermatSzablony::kSystemowe);
    } catch (const Exception&) {
        // A table the temporary folder could not take whole is not left to be read as the
        // whole set next time: the built-in set serves from memory.
        try {
            t.UsunPliki(false);
        } catch (const Exception&) {}
        // This set is cached like a read one, so the table is not tried again until
        // `ZwolnijSzablony`.
        gSystemowe = UtworzSystemowe();
    }
    return *gSystemowe;
}

TWermatSzablony& SzablonyUzytkownika() {
    InstalujSzablony();
    if (gUzytkownika) return *gUzytkownika;
    TWydrukiDBF t;
    // A missing user table gives an empty set and is not created here; its keys then come from the
    // system set through `Rodzic`. An exception from the read goes to the caller and leaves the
    // pointer null, so the next call reads again.
    if (!TabelaIstnieje(t)) gUzytkownika = std::make_unique<TWermatSzablony>(nullptr, TWermatSzablony::kUzytkownika);
    else gUzytkownika = WczytajDBF(TWermatSzablony::kUzytkownika);
    return *gUzytkownika;
}

void ZwolnijSzablonyUzytkownika() { gUzytkownika.reset(); }

// References got earlier from `SzablonySystemowe` or `SzablonyUzytkownika` dangle after this and
// must be fetched again.
void ZwolnijSzablony() {
    gUzytkownika.reset();
    gSystemowe.reset();
}

std::unique_ptr<TWermatSzablony> WczytajDBF(int rodzaj) {
    if (rodzaj != TWermatSzablony::kSystemowe && rodzaj != TWermatSzablony::kUzytkownika)
        throw Exception("TWermatSzablony.WczytajDBF - błędny parametr \"Rodzaj\""_cp);
    InstalujSzablony();
    auto z = std::make_unique<TWermatSzablony>(nullptr, static_cast<std::uint8_t>(rodzaj));
    // The system set has no parent, so while it is being read its missing keys start from
    // the built-in defaults; it must not be looked up through the program-wide pointer yet.
    auto t = Tabela(rodzaj);
    t->OtworzLubUtworz(true);
    for (t->First(); !t->Eof(); t->Next()) {
        // Only default rows under the reserved name belong to the set; other rows of the same
        // table are passed over.
        if (!t->PoleBool(TWydrukiDBF::DOMYSLNY) || t->PoleStr(TWydrukiDBF::NAZWA) != kNazwaNowa) continue;
        const int typ = t->PoleInt(TWydrukiDBF::TYP);
        recSzablon& s = z->PobierzSzablon((typ & kBitPrzedmiar) != 0, t->PoleBool(TWydrukiDBF::TRADYCYJNY), typ & 0x0F);
        const std::string tresc = t->BlobData(t->PoleBlob(TWydrukiDBF::STREAM));
        // `PobierzSzablon` may hand over a template already filled from a fallback, so its content
        // goes first; otherwise a shorter row would leave the old tail behind.
        s.Stream.Clear();
        if (!tresc.empty()) s.Stream.WriteBuffer(tresc.data(), static_cast<std::int64_t>(tresc.size()));
        s.Stream.SetPosition(0);
        // Marks the template as the set's own; without it the next `ZapiszDBF` would delete the
        // row just read.
        s.Wlasny = true;
    }
    return z;
}

void ZapiszDBF(const TWermatSzablony& zbior) {
    if (zbior.Rodzaj() != TWermatSzablony::kSystemowe && zbior.Rodzaj() != TWermatSzablony::kUzytkownika)
        throw Exception("TWermatSzablony.ZapiszDBF - błędny parametr \"Rodzaj\""_cp);
    auto t = Tabela(zbior.Rodzaj());
    t->OtworzLubUtworz(true);
    // Default rows under any other name lose the flag but stay in the table, so the reserved rows
    // written below are the only defaults left.
    for (t->First(); !t->Eof(); t->Next()) {
        if (!t->PoleBool(TWydrukiDBF::DOMYSLNY) || t->PoleStr(TWydrukiDBF::NAZWA) == kNazwaNowa) continue;
        t->Edit();
        t->UstawPoleBool(TWydrukiDBF::DOMYSLNY, false);
        t->Post();
    }
    for (const TKlucz& k : kKlucze)
        for (int typ = 0; typ < kRodzajow; ++typ) {
            // A hit leaves the table on the found row, which `Delete` and `Edit` below act on.
            const bool jest = ZnajdzSzablon(*t, k.Przedmiar, k.Tradycyjny, kNazwaNowa, typ);
            TWermatSzablon* s = zbior.Znajdz(k.Przedmiar, k.Tradycyjny, typ);
            if (!s || !s->Wlasny) {
                // A row left here would be read back as the set's own and hide the parent's
                // template.
                if (jest) t->Delete();
                continue;
            }
            if (jest) t->Edit();
            else t->Append();
            t->UstawPoleStr(TWydrukiDBF::NAZWA, kNazwaNowa);
            t->UstawPoleBool(TWydrukiDBF::DOMYSLNY, true);
            ZapiszSzablon(*t, {s->Typ, &s->Stream, s->Przedmiar, s->Tradycyjny});
            t->Post();
        }
}

// The two flags stay those of the source and only the kind varies: from kind 2 the part goes to 0,
// 1, 3, 4, 5 and 6. The source's own kind is skipped so that it is not copied onto itself.
void ZmienWszedzie(TWermatSzablony& zbior, const recSzablon& szablon, int czesc) {
    for (int typ = 0; typ < kRodzajow; ++typ) {
        if (typ == szablon.Typ) continue;
        KopiujCzescSzablonu(szablon, zbior.PobierzSzablon(szablon.Przedmiar, szablon.Tradycyjny, typ), czesc);
    }
}

}  // namespace lurax
