// The composite catalogue as the printout reads it: the level lists of the data set, and a
// store that keeps what it read while one printout is built (elements refer to the same
// norms, materials and elements over and over).
#include "knr/print/KnrWydrukNScal.h"

#include "catalogs/zbNorS.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/KnrNScalPoziom.h"

#include <map>
#include <tuple>

namespace lurax {

// ---------------------------------------------------------------- level lists

TWykazNScalZbioru::TWykazNScalZbioru() = default;
TWykazNScalZbioru::~TWykazNScalZbioru() = default;

// The depth of the listing comes from the length of the prefix once dashes, dots and trailing
// blanks are gone: nothing lists the catalogues, 4 characters the chapters, 6 the tables, any
// other length the elements of a table. So "X999-01" becomes "X99901", 6 characters, and lists
// tables. The data set is created and opened on the first call and kept for later restarts.
void TWykazNScalZbioru::WykazRestart(const std::string& prefiks) {
    if (!zb_) {
        zb_ = std::make_unique<TZbNorS>();
        zb_->Open();
    }
    int poziom = kNScKatalogi;
    switch (TrimRight(ZamienZnak(SymbNormyBezKresek(prefiks), '.', ' ')).size()) {
        case 0: poziom = kNScKatalogi; break;
        case 4: poziom = kNScRozdzialy; break;
        case 6: poziom = kNScTablice; break;
        default: poziom = kNScElementyTablicy; break;
    }
    // The level guessed from the length is checked against the level the symbol is corrected to. A
    // difference means the prefix does not stand for a whole part, and it is refused before the
    // data set changes its mode.
    const TPoziomNScal p = KorygujPoziom(poziom, prefiks, "", "", "", false);
    if (p.Poziom != poziom) throw EZbiory("TZbNorS.WykazRestart - nieprawidłowy parametr ("_cp + prefiks + ")");
    // A list ends where its parent's symbol ends: the data set would go on into a neighbour.
    const std::size_t rodzic = poziom == kNScRozdzialy         ? 4
                               : poziom == kNScTablice         ? 7
                               : poziom == kNScElementyTablicy ? 10
                                                               : 0;
    // The cuts 4, 7 and 10 fall after the catalogue, chapter and table of the 17-character dashed
    // layout (4, 4+1+2, 4+1+2+1+2). For the catalogue list the cut is 0, so rodzic_ is empty and
    // accepts any symbol.
    rodzic_ = PadRight(p.Symbol, 17).substr(0, rodzic);
    zb_->ZmienTryb(poziom, TrimRight(p.Symbol));
}

// False means no restart yet, the end of the data set, or the first entry outside the parent. In
// the last case the arguments already hold the neighbour's data, and another call would read on,
// so a caller stops at the first false.
bool TWykazNScalZbioru::WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!zb_ || !zb_->NastepnaGrupa(symbol, nazwa, jm)) return false;
    // Both sides are padded to 17 before the cut, so a short symbol is compared blank for blank
    // with the parent.
    if (PadRight(symbol, 17).substr(0, rodzic_.size()) != rodzic_) return false;
    nazwa = ZKoduWewn(nazwa);
    if (jm == "brak") jm.clear();
    return true;
}

// ---------------------------------------------------------------- reads kept

namespace {

// Wraps another store and answers repeated reads from maps keyed by the arguments. A miss is kept
// like a hit, so a symbol that was not found is not asked for again. The write methods empty the
// maps and then pass the call on; Naklady, Przelicz and WlasneOdPrefiksu go straight to the
// wrapped store each time.
class TPamiecNScal : public IMagazynNScal {
public:
    explicit TPamiecNScal(IMagazynNScal& m) : m_(m) {}

    std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol) override {
        // try_emplace does one lookup for both cases: it finds the kept entry or inserts an empty
        // one, and nowy tells whether the source still has to fill it.
        auto [it, nowy] = wiersze_.try_emplace({tabela, symbol});
        if (nowy) it->second = m_.Wiersze(tabela, symbol);
        return it->second;
    }
    bool Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) override {
        // The unit comes before the name here, while Material and Sprzet take the name first. All
        // are strings, so a swapped pair would compile; this is why Nazwa does not go through
        // Indeks.
        auto [it, nowy] = nazwy_.try_emplace(symbol);
        if (nowy) it->second.jest = m_.Nazwa(symbol, it->second.jm, it->second.nazwa);
        jm = it->second.jm;
        nazwa = it->second.nazwa;
        return it->second.jest;
    }
    bool Material(const std::string& indeks, std::string& nazwa, std::string& jm) override {
        return Indeks(materialy_, indeks, nazwa, jm, &IMagazynNScal::Material);
    }
    bool Sprzet(const std::string& indeks, std::string& nazwa, std::string& jm) override {
        return Indeks(sprzet_, indeks, nazwa, jm, &IMagazynNScal::Sprzet);
    }
    bool Naklady(const std::string& symbol, std::vector<TWierszNS>& naklady) override {
        return m_.Naklady(symbol, naklady);
    }
    Extended Przelicz(const std::string& z, const std::string& na, Extended ilosc) override {
        return m_.Przelicz(z, na, ilosc);
    }

    void Zapisz(const std::string& tabela, const TWierszNS& wiersz) override {
        // All four maps are dropped, not just the entry written, so no later read can return an
        // answer from before the write.
        Zapomnij();
        m_.Zapisz(tabela, wiersz);
    }
    void Usun(const std::string& tabela, const TWierszNS& wiersz) override {
        Zapomnij();
        m_.Usun(tabela, wiersz);
    }
    void ZapiszNazwe(const std::string& symbol, const std::string& jm, const std::string& nazwa) override {
        Zapomnij();
        m_.ZapiszNazwe(symbol, jm, nazwa);
    }
    void UsunNazwe(const std::string& symbol) override {
        Zapomnij();
        m_.UsunNazwe(symbol);
    }
    std::vector<TWierszNS> WlasneOdPrefiksu(const std::string& tabela, const std::string& prefiks) override {
        return m_.WlasneOdPrefiksu(tabela, prefiks);
    }

private:
    struct TNazwa {
        bool jest = false;
        std::string jm, nazwa;
    };
    using TCzytanie = bool (IMagazynNScal::*)(const std::string&, std::string&, std::string&);

    // Shared by Material and Sprzet, which differ only in the map and in the method called through
    // the member pointer. On a miss the outputs are overwritten too, with whatever the source left
    // in the entry.
    bool Indeks(std::map<std::string, TNazwa>& mapa, const std::string& indeks, std::string& nazwa, std::string& jm,
                TCzytanie czytaj) {
        auto [it, nowy] = mapa.try_emplace(indeks);
        if (nowy) it->second.jest = (m_.*czytaj)(indeks, it->second.nazwa, it->second.jm);
        nazwa = it->second.nazwa;
        jm = it->second.jm;
        return it->second.jest;
    }
    void Zapomnij() {
        wiersze_.clear();
        nazwy_.clear();
        materialy_.clear();
        sprzet_.clear();
    }

    // Held by reference and not owned: the wrapped store must outlive this object.
    IMagazynNScal& m_;
    std::map<std::pair<std::string, std::string>, std::vector<TWierszNS>> wiersze_;
    // Materials and equipment have separate maps because the same index may be asked of both and
    // get different answers.
    std::map<std::string, TNazwa> nazwy_, materialy_, sprzet_;
};

}  // namespace

std::unique_ptr<IMagazynNScal> PamiecNScal(IMagazynNScal& m) { return std::make_unique<TPamiecNScal>(m); }

}  // namespace lurax
