// The price search's conditions, its worker job and its hit list.
#include "prices/CenSzukaj.h"

#include "catalogs/zb.h"
#include "catalogs/zb_net.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <algorithm>

namespace lurax {

namespace {

// Turns typed text into SQL conditions, runs the query as a job, and arranges the found codes as a
// list in which hits stand under their groups. The job returns only codes in index order, and the
// list depends on that order to add each group once. Names are fetched later in batches, when an
// entry's name is first asked for, and kept in the entry.
std::vector<std::string> Slowa(const std::string& tekst) {
    std::vector<std::string> s;
    std::string w;
    for (char c : tekst) {
        if (c == ' ') {
            if (!w.empty()) s.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    // The last word has no blank after it, so it is added here; empty words are skipped, as one
    // would give a pattern that matches any name.
    if (!w.empty()) s.push_back(w);
    return s;
}

// Only the column is lowered in the statement, so the caller must pass a lower-case pattern. The
// backslash named here has to match the one WzorzecLike puts in.
std::string Like(const char* pole, const std::string& wzorzec) {
    return "LOWER(" + std::string(pole) + ") LIKE " + CytujSql(wzorzec) + " ESCAPE '\\'";
}

}  // namespace

std::string WzorzecLike(const std::string& tekst) {
    std::string w;
    for (char c : tekst) {
        // The backslash is escaped as well, being the escape sign itself: "5%_a" becomes "5\%\_a".
        if (c == '\\' || c == '%' || c == '_') w += '\\';
        w += c;
    }
    return w;
}

bool TabelaMaterialow(const std::string& tabela) { return AnsiUpperCase(tabela).find("MATER") != std::string::npos; }
bool TabelaSprzetu(const std::string& tabela) { return AnsiUpperCase(tabela).find("SPRZET") != std::string::npos; }

// A search by the start of the name keeps the text as one pattern, blanks included; a search by
// words gives one condition per word, so "rura pvc" finds both words in either order.
std::vector<std::string> WarunkiSzukania(int tryb, const std::string& tekst, bool nazwa2) {
    const std::string male = AnsiLowerCase(Trim(tekst));
    if (male.empty()) return {};
    if (tryb == kSzukajPoczatek) return {Like("NAZWA", WzorzecLike(male) + "%")};
    if (tryb != kSzukajFragment) return {};
    std::vector<std::string> w;
    for (const std::string& s : Slowa(male)) {
        const std::string wz = "%" + WzorzecLike(s) + "%";
        // Only a table with long names is asked about them: the equipment has none.
        w.push_back(nazwa2 ? "(" + Like("NAZWA", wz) + ") OR (" + Like("NAZWA2", wz) + ")" : Like("NAZWA", wz));
    }
    return w;
}

std::string SqlSzukania(const std::string& tabela, int tryb, const std::string& tekst) {
    TZbiorSql z;
    z.Select("INDE", tabela);
    // The table's own name decides whether long names are searched, because naming a column that
    // the table lacks would make the query fail.
    for (const std::string& w : WarunkiSzukania(tryb, tekst, TabelaMaterialow(tabela))) z.DodajWarunek(w);
    z.OrderBy("INDE");
    return z.Tekst;
}

void TThreadData::Wykonaj(const std::function<bool()>& przerwano) {
    // Cleared before the mode is tested, so a job run again in another mode does not keep old
    // hits.
    Indeksy.clear();
    if (Tryb != kSzukajPoczatek && Tryb != kSzukajFragment) return;
    if (!zbior_) zbior_ = std::make_unique<TZbiorSql>(100000);
    zbior_->Tekst = SqlSzukania(Tabela, Tryb, Tekst);
    zbior_->Open();
    // Closes the query after the last record, a break or an exception, so the kept object can be
    // opened again by the next run.
    struct TZamknij {
        TZbiorSql& z;
        ~TZamknij() {
            try {
                z.Close();
            } catch (...) {}
        }
    } zamknij{*zbior_};
    for (zbior_->First(); !zbior_->Eof() && !przerwano(); zbior_->Next())
        Indeksy.push_back(Trim(zbior_->FieldByName("INDE").AsString()));
}

// ---------------------------------------------------------------- hits

void TSearchResults::Clear() {
    wpisy_.clear();
    n_ = 0;
    biezacy_ = -1;
}

void TSearchResults::Dodaj(int poziom, const std::string& indeks, bool trafienie) {
    TWpis w;
    w.Poziom = poziom;
    w.Indeks = indeks;
    // Hits are numbered from 1 in the order they are added; 0 marks a group shown only for
    // context.
    w.NrTrafienia = trafienie ? ++n_ : 0;
    wpisy_.push_back(std::move(w));
}

// Needs the codes in index order, as each is compared only with the one before. For equipment a
// lone "12345" gives "1" and "12" as context and then itself as hit 1. A group that was found
// itself comes before its members, so it is entered as a hit and not repeated.
void TSearchResults::Wczytaj(const std::vector<std::string>& indeksy) {
    Clear();
    std::string poprz;
    // True when the first n characters open a new group; a shorter previous code counts as
    // different, so after "12" the code "1234567" still adds "123".
    auto nowy = [&](std::size_t n, const std::string& s) {
        return poprz.size() < n || poprz.compare(0, n, s, 0, n) != 0;
    };
    for (const std::string& s : indeksy) {
        if (Sprzet()) {
            if (!s.empty() && nowy(1, s)) Dodaj(0, s.substr(0, 1), s.size() == 1);
            if (s.size() > 1 && nowy(2, s)) Dodaj(1, s.substr(0, 2), s.size() == 2);
            if (s.size() > 2) Dodaj(2, s, true);
        } else {
            if (s.size() > 1 && nowy(2, s)) Dodaj(0, s.substr(0, 2), s.size() == 2);
            if (s.size() > 2 && nowy(3, s)) Dodaj(1, s.substr(0, 3), s.size() == 3);
            if (s.size() > 4 && nowy(5, s)) Dodaj(2, s.substr(0, 5), s.size() == 5);
            if (s.size() > 6) Dodaj(3, s, true);
        }
        poprz = s;
    }
}

int TSearchResults::TrafienieOd(int i) const {
    const int n = Count();
    for (int k = 0; k < n; ++k) {
        // Looks at entry i first and goes round once: with 5 entries and i = 3 the order is 3, 4,
        // 0, 1, 2. An empty list never gets here, so there is no division by zero.
        const int j = ((i < 0 ? 0 : i) + k) % n;
        if (wpisy_[static_cast<std::size_t>(j)].NrTrafienia > 0) return j;
    }
    return -1;
}

int TSearchResults::NastepnyIndeks() const {
    // Starts one past the current entry, which is therefore tried last: a single hit finds itself
    // again.
    return Count() == 0 ? -1 : TrafienieOd(biezacy_ < 0 ? 0 : (biezacy_ + 1) % Count());
}

// Stores the result even when it is -1, so the next call starts from the top.
int TSearchResults::Nastepny() {
    biezacy_ = NastepnyIndeks();
    return biezacy_;
}

std::vector<int> TSearchResults::DoListy(int zakladka) const {
    std::vector<int> w;
    for (int i = 0; i < Count(); ++i)
        if (wpisy_[static_cast<std::size_t>(i)].Poziom <= zakladka) w.push_back(i);
    return w;
}

// The returned reference points into the list and holds only until the list is cleared or loaded
// again.
const std::string& TSearchResults::Nazwa(int i, const TPobierzNazwy& pobierz) {
    TWpis& w = wpisy_[static_cast<std::size_t>(i)];
    if (w.NazwaWczytana) return w.Nazwa;
    std::vector<int> brak;
    // Collects the entries that will probably be shown next, so scrolling costs one query per
    // batch instead of one per row.
    for (int k = i; k < Count() && brak.size() < 20; ++k) {
        const TWpis& x = wpisy_[static_cast<std::size_t>(k)];
        if (!x.NazwaWczytana && x.Poziom <= Zakladka) brak.push_back(k);
    }
    // An entry deeper than the current tab is passed over by the loop but was asked for, so it is
    // put in front.
    if (std::find(brak.begin(), brak.end(), i) == brak.end()) brak.insert(brak.begin(), i);
    std::vector<std::string> indeksy;
    for (int k : brak) indeksy.push_back(wpisy_[static_cast<std::size_t>(k)].Indeks);
    const std::map<std::string, std::string> nazwy = pobierz ? pobierz(indeksy) : std::map<std::string, std::string>{};
    for (int k : brak) {
        TWpis& x = wpisy_[static_cast<std::size_t>(k)];
        auto it = nazwy.find(x.Indeks);
        // A code without an answer gets dots and still counts as loaded, which stops the same
        // query from being sent at each redraw.
        x.Nazwa = it != nazwy.end() ? it->second : std::string(20, '.');
        x.NazwaWczytana = true;
    }
    return w.Nazwa;
}

std::string SqlNazw(const std::string& tabela, const std::vector<std::string>& indeksy) {
    TZbiorSql z;
    z.Select("INDE,NAZWA", tabela);
    std::string lista;
    // Each code is quoted separately and the comma goes before all but the first; the list must
    // not be empty, which PobierzNazwy checks beforehand.
    for (const std::string& s : indeksy) lista += (lista.empty() ? "" : ",") + CytujSql(s);
    z.DodajWarunek("INDE IN (" + lista + ")");
    z.OrderBy("INDE");
    return z.Tekst;
}

std::map<std::string, std::string> PobierzNazwy(const std::string& tabela, const std::vector<std::string>& indeksy) {
    std::map<std::string, std::string> wynik;
    if (indeksy.empty()) return wynik;
    TZbiorSql z(1000);
    z.Tekst = SqlNazw(tabela, indeksy);
    z.Open();
    for (z.First(); !z.Eof(); z.Next())
        wynik[Trim(z.FieldByName("INDE").AsString())] = NaKodWewn(TrimRight(z.FieldByName("NAZWA").AsString()));
    z.Close();
    return wynik;
}

}  // namespace lurax
