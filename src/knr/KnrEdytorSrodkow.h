// The rules of the row editor over the inputs of one norm: what each field accepts, what the
// kind and symbol fill in, when an existing input is reused instead of a duplicate, and the
// record an accepted row writes. The window only shows the fields and forwards their exits.
// Threads: main (GUI) thread only (one editor belongs to one window).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lurax {

struct TSrodekNormy {
    std::string Ws, IndSr, KodSww, Wyr, Nazwa;
    long double Ilosc = 0.0L;
};

struct TPozycjaSlownika {
    std::string Nazwa, Jednostka;
};

// The local materials and equipment lists the editor looks symbols up in.
class ISlownikSrodkow {
public:
    virtual ~ISlownikSrodkow() = default;
    virtual std::optional<TPozycjaSlownika> Material(const std::string& symbol) const = 0;
    virtual std::optional<TPozycjaSlownika> Sprzet(const std::string& symbol) const = 0;
};

// The answer to leaving a field: an error keeps the editor on it (an empty text beeps); an
// existing input to move to ends the editing there.
struct TWyjsciePola {
    bool Ok = true;
    std::string Blad;
    int Istniejacy = -1;
};

class TEdytorSrodkow {
public:
    TEdytorSrodkow(std::vector<TSrodekNormy>& inputs, const ISlownikSrodkow& lists) : inputs_(inputs), lists_(lists) {}

    // Starts correcting input `index` or adding after it. Raises EKatalogTylkoDoOdczytu for
    // a catalogue norm outside the service mode.
    void Zacznij(int index, bool nowy, bool wlasna, bool serwis);

    TWyjsciePola PoleRodzaj(char kind);
    TWyjsciePola PoleSymbol(const std::string& symbol);
    TWyjsciePola PoleJednostka(const std::string& code);
    TWyjsciePola PoleIlosc(long double quantity);
    TWyjsciePola PoleZnak(const std::string& mark);
    // Writes the row into the inputs and returns its index. Raises EKatalogTylkoDoOdczytu
    // for a norm that is not the user's own: the catalogue keeps the maker's records.
    int Akceptuj();
    // In adding, the next new input starts after an accepted one.
    bool NastepnyNowy() const { return nowy_; }

    // The field values as the editor shows them.
    char Rodzaj = ' ';
    std::string Symbol, Nazwa, Jednostka, Znak;
    long double Ilosc = 0.0L;
    char OstatniRodzaj = ' ';

    bool SymbolEdytowalny() const { return Rodzaj == 'M' || Rodzaj == 'S'; }
    bool JednostkaEdytowalna() const { return Symbol.size() > 6 || Rodzaj == 'R'; }
    bool ZnakEdytowalny() const { return Rodzaj == 'M' && (Symbol.empty() || Symbol[0] != '%'); }

private:
    int Szukaj(const std::string& ws1, const std::string& ws2, const std::string* symbol) const;
    std::optional<TPozycjaSlownika> Zasob(const std::string& symbol) const;

    std::vector<TSrodekNormy>& inputs_;
    const ISlownikSrodkow& lists_;
    int index_ = -1;
    bool nowy_ = false, wlasna_ = false;
};

// The kind letter of a record's WS.
char RodzajSrodka(const std::string& ws);

}  // namespace lurax
