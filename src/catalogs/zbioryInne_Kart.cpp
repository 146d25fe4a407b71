// The dictionary of symbols and the contractor cards, with the take-over of their older
// files and the two standard cards.
#include "catalogs/zbioryInne.h"

#include "catalogs/zbioryInne_Pomoc.h"
#include "core/CpLiteral.h"
#include "core/DBProgress.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"

#include <filesystem>
#include <system_error>

namespace lurax {

namespace {

using namespace typy_pol;

// The error_code overload returns false when the path can't be examined, so a file system error
// counts as "no such table" and the copy is skipped without an exception.
bool TabelaIstnieje(const TZbiorDBF& t) {
    std::error_code ec;
    return std::filesystem::exists(t.PelnaNazwa(), ec);
}

// The error of a creation-time copy: shown, never passed on.
void PokazBladKonwersji(const std::string& zbior, const std::exception& e) {
    OkienkoBlad("Błąd konwersji"_cp, "Podczas konwersji ze starego zbioru "_cp + zbior + " wystąpił błąd:\r"_cp +
                                         inne::NazwaKlasyWyjatku(e) + " - " + e.what());
}

// Leaves a pending record and closes the table after a creation-time copy.
void ZamknijPoKopii(TZbiorDBF& t) {
    try {
        // A copy that failed between Append and Post leaves a half-filled record; Cancel drops it
        // first so that closing has nothing pending to deal with.
        if (t.Active()) t.Cancel();
        t.Zamknij();
    } catch (...) {
        // The copy is over; closing cannot make it worse.
    }
}

// A creation-time copy from the older file beside the new table, under the progress display
// and the busy cursor: an error is shown, never passed on, and leaves the records copied so
// far; the table is closed afterwards.
template <typename F>
void KopiujZeStarego(TZbiorDBF& nowy, TZbiorDBF& stary, const std::string& nazwa, F kopiuj) {
    // The older table is looked for beside the new one, whatever folder its own constructor chose.
    stary.DatabaseName = nowy.DatabaseName;
    // Without an older file the routine ends before the progress display appears and before the
    // new table is opened, so the new table simply stays as it was created.
    if (!TabelaIstnieje(stary)) return;
    TDBProgressScope postep("Tworzenie zbioru:\r"_cp + FromUtf8(nowy.PelnaNazwa()));
    TBusyCursorScope kursor;
    try {
        nowy.Aktywuj();
        stary.Aktywuj();
        kopiuj();
    } catch (const std::exception& e) {
        // The table is closed before the error box opens, so it isn't held open while the box is
        // on the screen.
        ZamknijPoKopii(nowy);
        PokazBladKonwersji(nazwa, e);
        return;
    }
    ZamknijPoKopii(nowy);
}

}  // namespace

// ---------------------------------------------------------------- dictionary of symbols

TSlownikDBF::TSlownikDBF() {
    DatabaseName = KatalogSlownika();
    TableName = "SLOWNIK1";
    Pola.Dodaj(TPoleDBF("SYM", C, 8, 0));
    Pola.Dodaj(TPoleDBF("NAZ", M, 0, 0));
    Pola.Dodaj(TPoleDBF("KART_Z", I, 8, 0));
    Pola.Dodaj(TPoleDBF("KART_W", I, 8, 0));
    Pola.Dodaj(TPoleDBF("KART_S", I, 8, 0));
    Indeksy.push_back("SYM=SYM");
    SetIndexName("SYM");
}

// This class only describes the older layout for reading: it has no index, and its NAZ is a fixed
// 59 characters where the new table uses a memo.
TSlownikOldDBF::TSlownikOldDBF() {
    DatabaseName = KatalogSlownika();
    TableName = "SLOWNIK";
    Pola.Dodaj(TPoleDBF("SYM", C, 8, 0));
    Pola.Dodaj(TPoleDBF("NAZ", C, 59, 0));
}

void TSlownikDBF::UtworzZbior() {
    // The base class must create the empty table first, because the copy opens that table and
    // appends to it.
    TZbiorDBF::UtworzZbior();
    TSlownikOldDBF stary;
    KopiujZeStarego(*this, stary, "SLOWNIK", [&] {
        for (stary.First(); !stary.Eof(); stary.Next()) {
            const std::string sym = stary.PoleStr(TSlownikOldDBF::SYM);
            // For example "ABCDE" is kept, "ABC C" is stored as "ABC A", and "ABC B" or a symbol
            // of any other length is left out of the new table.
            std::string nowy;
            // Five-character symbols pass; the older "xxx C" became the kind "xxx A".
            if (sym.size() == 5 && sym[3] != ' ') nowy = sym;
            else if (sym.size() == 5 && sym[4] == 'C') nowy = sym.substr(0, 3) + " A";
            else continue;
            Append();
            UstawPoleStr(SYM, nowy);
            UstawPoleStr(NAZ, stary.PoleStr(TSlownikOldDBF::NAZ));
            Post();
            DBProgressUpdate();
        }
    });
}

// "ABC A" gives "ABC". A symbol without a blank comes back whole, because find returns npos and
// substr then takes everything.
std::string TSlownikDBF::SymbolPodstawowy() {
    const std::string sym = PoleStr(SYM);
    return sym.substr(0, sym.find(' '));
}

// The kind is read from the length and the fourth and fifth characters: "ABC A" is 1, "ABC B" is
// 2, another five-character symbol without a blank in fourth place is 3, eight characters are 4.
// Everything else is 0. The numbers must stay in step with SymbolRodzaju, which builds the keys
// for them.
int TSlownikDBF::RodzajSymbolu() {
    const std::string sym = PoleStr(SYM);
    if (sym.size() == 5 && sym[3] == ' ') return sym[4] == 'A' ? 1 : sym[4] == 'B' ? 2 : 0;
    if (sym.size() == 5) return 3;
    if (sym.size() == 8) return 4;
    return 0;
}

// Builds the key of one kind from a longer symbol: "ABCDE123" gives "ABC A", "ABC B", "ABCDE" and
// "ABCDE123" for kinds 1 to 4. A symbol shorter than the cut is taken as it is, without an
// exception. Any other kind gives an empty key, which ZnajdzRodzaj refuses.
std::string TSlownikDBF::SymbolRodzaju(int rodzaj, const std::string& symbol) {
    switch (rodzaj) {
        case 1: return symbol.substr(0, 3) + " A";
        case 2: return symbol.substr(0, 3) + " B";
        case 3: return symbol.substr(0, 5);
        case 4: return symbol;
        default: return {};
    }
}

bool TSlownikDBF::ZnajdzRodzaj(int rodzaj, const std::string& symbol) {
    const std::string klucz = SymbolRodzaju(rodzaj, symbol);
    // No kind, no key: a blank record is no symbol's entry.
    if (Trim(klucz).empty()) return false;
    // When the wanted record is already current, no search is made and the index is left alone.
    // The key loses its trailing blanks for this comparison with the field text.
    if (!IsEmpty() && PoleStr(SYM) == TrimRight(klucz)) return true;
    if (IndexName() != "SYM") SetIndexName("SYM");
    return SzukajDokladnie({{"SYM", klucz}});
}

// Moves the dictionary to the record found. An empty result means either that there is no entry or
// that the entry has a blank name.
std::string TSlownikDBF::NazwaSymbolu(const std::string& symbol, int rodzaj) {
    return ZnajdzRodzaj(rodzaj, symbol) ? Trim(PoleStr(NAZ)) : std::string();
}

// ---------------------------------------------------------------- contractor cards

const char* const kSkrotKartyDostawcy = "DOSTAWCA";
// UzupelnijZbior recognises the card by this text alone. If it is changed, the previous text has
// to be searched for as well, as is done with the older name below, or existing tables will
// receive a second card.
const char* const kSkrotKartyWzorcowej = "FIRMA WZORCOWA";
const char* const kStarySkrotKartyWzorcowej = "WZORCOWA";

namespace {

// The contents of a standard card. Sample firms: the program's supplier and a second firm.
struct TKartaWzorcowa {
    // The two cards below are initialised by position, so a member added or moved here must be
    // added or moved in both of them.
    const char* Skrot;
    std::string_view Nazwa1, Nazwa2, Adres, Kod, Miasto, NIP, Tel1, Fax, EMail, BankNaz, BankNrKon, AdresDK, Uwagi;
};

// The office address of the first card; a card whose AdresDK lacks it is refreshed.
constexpr std::string_view kZnacznikBiura = "ul. Przykładowa 12"_cpv;

// AdresDK has to contain kZnacznikBiura. If the two drift apart, UzupelnijZbior finds the marker
// missing on each run and overwrites the card every time.
const TKartaWzorcowa kKartaDostawcy{
    kSkrotKartyDostawcy,
    "Dostawca Programu Sp. z o.o."_cpv,
    "Dział obsługi klienta"_cpv,
    "ul. Przykładowa 12"_cpv,
    "00-950",
    "Warszawa",
    "000-000-00-00",
    "22 000 00 00",
    "22 000 00 01",
    "biuro@dostawca.example",
    "Bank Przykładowy S.A."_cpv,
    "00 0000 0000 0000 0000 0000 0000",
    "Biuro:\r\nul. Przykładowa 12\r\n00-950 Warszawa"_cpv,
    "Dostawca programu"_cpv,
};

// Unlike the card above, this one has no refresh marker: once a card with its short name exists,
// UzupelnijZbior leaves its contents alone.
const TKartaWzorcowa kKartaWzorcowa{
    kSkrotKartyWzorcowej,
    "Firma Wzorcowa"_cpv,
    "Budownictwo ogólne"_cpv,
    "ul. Wzorcowa 1"_cpv,
    "00-001",
    "Warszawa",
    "111-111-11-11",
    "22 111 11 11",
    "22 111 11 12",
    "firma@wzorcowa.example",
    "Bank Przykładowy S.A."_cpv,
    "11 1111 1111 1111 1111 1111 1111",
    "ul. Wzorcowa 1\r\n00-001 Warszawa"_cpv,
    "Karta przykładowa"_cpv,
};

// Overwrites the listed fields and empties Tel2. ID, Tel3 and Osoby are not touched, so they
// survive when an existing card is refreshed.
void Wypelnij(TKartDBF& k, const TKartaWzorcowa& w) {
    k.UstawPoleStr(TKartDBF::SNF, w.Skrot);
    k.UstawPoleStr(TKartDBF::Nazwa1, std::string(w.Nazwa1));
    k.UstawPoleStr(TKartDBF::Nazwa2, std::string(w.Nazwa2));
    k.UstawPoleStr(TKartDBF::Adres, std::string(w.Adres));
    k.UstawPoleStr(TKartDBF::Kod, std::string(w.Kod));
    k.UstawPoleStr(TKartDBF::Miasto, std::string(w.Miasto));
    k.UstawPoleStr(TKartDBF::NIP, std::string(w.NIP));
    k.UstawPoleStr(TKartDBF::Tel1, std::string(w.Tel1));
    k.UstawPoleStr(TKartDBF::Tel2, "");
    k.UstawPoleStr(TKartDBF::Fax, std::string(w.Fax));
    k.UstawPoleStr(TKartDBF::EMail, std::string(w.EMail));
    k.UstawPoleStr(TKartDBF::BankNaz, std::string(w.BankNaz));
    k.UstawPoleStr(TKartDBF::BankNrKon, std::string(w.BankNrKon));
    k.UstawPoleStr(TKartDBF::AdresDK, std::string(w.AdresDK));
    k.UstawPoleStr(TKartDBF::Uwagi, std::string(w.Uwagi));
    // With all three role marks set, the card passes each of the role filters of Filtr.
    k.UstawPoleStr(TKartDBF::Zamaw, "Z");
    k.UstawPoleStr(TKartDBF::Wykon, "W");
    k.UstawPoleStr(TKartDBF::Sporz, "S");
}

bool SzukajSkrotu(TKartDBF& k, const char* skrot) { return k.SzukajDokladnie({{"SNF", std::string(skrot)}}); }

// Fills the current card (editing it) or a new card with the next number, and posts it.
void ZapiszKarte(TKartDBF& k, const TKartaWzorcowa& w, bool nowa) {
    if (nowa) {
        // Only a new card receives a number; a card that is rewritten keeps its ID.
        const std::int32_t id = k.NastepnyNumer("ID");
        k.Append();
        k.UstawPoleInt(TKartDBF::ID, id);
    } else {
        k.Edit();
    }
    try {
        Wypelnij(k, w);
        k.Post();
    } catch (...) {
        // Takes the table out of the edit or insert state before the error goes on, so the caller
        // doesn't inherit a half-written record.
        k.Cancel();
        throw;
    }
}

}  // namespace

TKartDBF::TKartDBF() {
    // No current index is chosen here, unlike in the dictionary; the routines that search by short
    // name select SNF themselves.
    DatabaseName = KatalogWspolny;
    TableName = "KART1";
    Pola.Dodaj(TPoleDBF("ID", I, 8, 0));
    Pola.Dodaj(TPoleDBF("SNF", C, 18, 0));
    Pola.Dodaj(TPoleDBF("Nazwa1", M, 0, 0));
    Pola.Dodaj(TPoleDBF("Nazwa2", M, 0, 0));
    Pola.Dodaj(TPoleDBF("Adres", C, 75, 0));
    Pola.Dodaj(TPoleDBF("Kod", C, 6, 0));
    Pola.Dodaj(TPoleDBF("Miasto", C, 35, 0));
    Pola.Dodaj(TPoleDBF("NIP", C, 13, 0));
    Pola.Dodaj(TPoleDBF("BankNrKon", C, 55, 0));
    Pola.Dodaj(TPoleDBF("BankNaz", C, 55, 0));
    Pola.Dodaj(TPoleDBF("Tel1", C, 30, 0));
    Pola.Dodaj(TPoleDBF("Tel2", C, 30, 0));
    Pola.Dodaj(TPoleDBF("Tel3", C, 30, 0));
    Pola.Dodaj(TPoleDBF("Fax", C, 30, 0));
    Pola.Dodaj(TPoleDBF("EMail", C, 50, 0));
    Pola.Dodaj(TPoleDBF("AdresDK", M, 0, 0));
    Pola.Dodaj(TPoleDBF("Osoby", M, 0, 0));
    Pola.Dodaj(TPoleDBF("Uwagi", M, 0, 0));
    Pola.Dodaj(TPoleDBF("Zamaw", C, 1, 0));
    Pola.Dodaj(TPoleDBF("Wykon", C, 1, 0));
    Pola.Dodaj(TPoleDBF("Sporz", C, 1, 0));
    Indeksy.push_back("ID=ID");
    Indeksy.push_back("SNF=SNF");
}

void TKartDBF::UtworzZbior() {
    // As with the dictionary, the empty table comes first. The lambda hands the work to Przenies,
    // whose exceptions end up in the error box of KopiujZeStarego.
    TZbiorDBF::UtworzZbior();
    TKartOldDBF stary;
    KopiujZeStarego(*this, stary, "KART", [&] { stary.Przenies(*this); });
}

void TKartDBF::UzupelnijZbior() {
    // The order of these two guards matters: they are destroyed in reverse, so the former index is
    // put back while the table is still open, and only then is the table closed.
    inne::TOtwarty otwarty(*this);
    inne::TIndeksPrzywroc indeks(*this);
    SetIndexName("SNF");
    if (!SzukajSkrotu(*this, kSkrotKartyWzorcowej)) {
        // A card kept under the older short name becomes the standard card.
        const bool stara = SzukajSkrotu(*this, kStarySkrotKartyWzorcowej);
        // When the older name was found, the cursor stands on that card and it is edited in place
        // with its ID kept. Wypelnij also rewrites SNF, so the next run finds the card under the
        // new name.
        ZapiszKarte(*this, kKartaWzorcowa, !stara);
    }
    if (SzukajSkrotu(*this, kSkrotKartyDostawcy)) {
        // An existing card is rewritten only when its AdresDK lacks the marker; changes to its
        // other fields stay as long as the marker is there.
        if (PoleStr(AdresDK).find(kZnacznikBiura) == std::string::npos) ZapiszKarte(*this, kKartaDostawcy, false);
    } else {
        ZapiszKarte(*this, kKartaDostawcy, true);
    }
}

// Roles 1, 2 and 3 show the cards marked Z, W and S in the matching field. Any other number leaves
// the text empty, which switches filtering off.
void TKartDBF::Filtr(int rola) {
    std::string tekst;
    switch (rola) {
        case 1: tekst = "ZAMAW='Z'"; break;
        case 2: tekst = "WYKON='W'"; break;
        case 3: tekst = "SPORZ='S'"; break;
        default: break;
    }
    SetFilterText(tekst);
    SetFiltered(!tekst.empty());
}

bool TKartDBF::ZnajdzSkrot(const std::string& skrot) {
    if (Trim(skrot).empty()) return false;
    // The role filter is dropped so that a card is found whatever its roles. Neither the filter
    // nor the previous index is restored afterwards; a blank short name returns earlier and
    // changes nothing.
    Filtr(0);
    SetIndexName("SNF");
    return SzukajDokladnie({{"SNF", skrot}});
}

// ---------------------------------------------------------------- older cards

namespace {

// The three older layouts of KART, in the order they are tried.
TPolaDBF UkladKart(int nr) {
    // The field names given here are the ones Mapuj reads by name, so a name changed in one place
    // must be changed in the other.
    TPolaDBF p;
    auto c = [&p](const char* n, int w) { p.Dodaj(TPoleDBF(n, C, w, 0)); };
    auto adresy = [&c] {
        c("AdresDK1", 55);
        c("AdresDK2", 55);
        c("AdresDK3", 55);
    };
    // Numbers 1 and 2 have their own branches and the default serves number 3, the only layout of
    // the three with its own ID and with Kod and Miasto apart.
    switch (nr) {
        case 1:
            for (const char* n : {"FIRMA", "PNF2", "PNF3", "PNF4", "NB", "NK"}) c(n, 55);
            c("NIP", 13), c("SNF", 18), c("MIASTO", 18), c("TEL", 18), c("FAX", 18);
            c("ADRESDK1", 55), c("ADRESDK2", 55), c("ADRESDK3", 55);
            p.Dodaj(TPoleDBF("UWAGI", M, 0, 0));
            break;
        case 2:
            c("SNF", 18), c("Nazwa1", 55), c("Nazwa2", 55), c("Adres", 55), c("KodMiasto", 55), c("NIP", 20);
            c("TEL", 20), c("Kontakt", 30), c("FAX", 20), c("BankNaz", 55), c("BankNrKon", 55);
            p.Dodaj(TPoleDBF("Uwagi", M, 0, 0));
            adresy();
            break;
        default:
            p.Dodaj(TPoleDBF("ID", I, 8, 0));
            c("SNF", 18), c("Nazwa1", 100), c("Nazwa2", 100), c("Adres", 55), c("Kod", 6), c("Miasto", 55);
            c("NIP", 13), c("TEL", 50), c("Kontakt", 30), c("FAX", 50), c("BankNaz", 55), c("BankNrKon", 55);
            p.Dodaj(TPoleDBF("Uwagi", M, 0, 0));
            adresy();
            break;
    }
    return p;
}

// One older card into the KART1 record being appended.
void Mapuj(TKartOldDBF& s, TKartDBF& k, int uklad) {
    const auto v = [&s](const char* n) { return s.FieldByName(n).AsString(); };
    const auto ustaw = [&k](int pole, const std::string& t) { k.UstawPoleStr(pole, t); };
    // The line breaks are added even around blank parts, so "A" followed by two empty lines
    // becomes "A" and two breaks.
    const auto adresDK = [&v](const char* a1, const char* a2, const char* a3) {
        return v(a1) + "\r\n" + v(a2) + "\r\n" + v(a3);
    };
    if (uklad == 1) {
        ustaw(TKartDBF::Nazwa1, v("FIRMA"));
        ustaw(TKartDBF::Nazwa2, v("PNF2"));
        ustaw(TKartDBF::Adres, v("PNF3") + " " + v("PNF4"));
        ustaw(TKartDBF::BankNaz, v("NB"));
        ustaw(TKartDBF::BankNrKon, v("NK"));
        ustaw(TKartDBF::AdresDK, adresDK("ADRESDK1", "ADRESDK2", "ADRESDK3"));
        ustaw(TKartDBF::Uwagi, v("UWAGI"));
    } else {
        ustaw(TKartDBF::Nazwa1, v("Nazwa1"));
        ustaw(TKartDBF::Nazwa2, v("Nazwa2"));
        // Layout 2 keeps postcode and town in one field. It isn't split but added to the address
        // after a blank, and Kod and Miasto are not set.
        ustaw(TKartDBF::Adres, uklad == 2 ? v("Adres") + " " + v("KodMiasto") : v("Adres"));
        if (uklad == 3) {
            ustaw(TKartDBF::Kod, v("Kod"));
            ustaw(TKartDBF::Miasto, v("Miasto"));
        }
        ustaw(TKartDBF::Osoby, v("Kontakt"));
        ustaw(TKartDBF::BankNaz, v("BankNaz"));
        ustaw(TKartDBF::BankNrKon, v("BankNrKon"));
        ustaw(TKartDBF::AdresDK, adresDK("AdresDK1", "AdresDK2", "AdresDK3"));
        ustaw(TKartDBF::Uwagi, v("Uwagi"));
    }
    // These four fields bear the same names in all three layouts, so they need no branch.
    ustaw(TKartDBF::SNF, v("SNF"));
    ustaw(TKartDBF::NIP, v("NIP"));
    ustaw(TKartDBF::Tel1, v("TEL"));
    ustaw(TKartDBF::Fax, v("FAX"));
}

}  // namespace

// No fields are declared, since the layout isn't known until Przenies has compared the file with
// the three candidates.
TKartOldDBF::TKartOldDBF() {
    DatabaseName = KatalogWspolny;
    TableName = "KART";
}

void TKartOldDBF::Przenies(TKartDBF& kart) {
    // Zero means that no layout has matched yet. The loop stops at the first match, so the order
    // of the layouts decides if a file would pass more than one check.
    int uklad = 0;
    for (int nr = 1; nr <= 3 && uklad == 0; ++nr) {
        TPolaDBF pola = UkladKart(nr);
        if (inne::Pasuje(*this, pola)) uklad = nr;
    }
    if (uklad == 0) throw EZbioryStruktura("Nieznana struktura zbioru:\r"_cp + FromUtf8(PelnaNazwa()));
    if (!kart.Active()) kart.Aktywuj();
    // Layouts 1 and 2 have no ID, so their cards are numbered upwards from the first free number:
    // if that is 5, three cards get 5, 6 and 7. Layout 3 keeps its own numbers and ignores the
    // counter.
    std::int32_t id = kart.NastepnyNumer("ID");
    for (First(); !Eof(); Next()) {
        kart.Append();
        try {
            kart.UstawPoleInt(TKartDBF::ID, uklad == 3 ? static_cast<std::int32_t>(FieldByName("ID").AsInteger()) : id);
            Mapuj(*this, kart, uklad);
            // None of the older layouts records a role, so each card gets all three and appears
            // under every role filter.
            kart.UstawPoleStr(TKartDBF::Zamaw, "Z");
            kart.UstawPoleStr(TKartDBF::Wykon, "W");
            kart.UstawPoleStr(TKartDBF::Sporz, "S");
            kart.Post();
        } catch (...) {
            // The first card that fails ends the transfer; the cards posted before it remain in
            // the new table.
            kart.Cancel();
            throw;
        }
        ++id;
        DBProgressUpdate();
    }
}

}  // namespace lurax
