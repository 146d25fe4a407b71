// The storage of a printout document's fields: the fields themselves in blocks of a few
// thousand, their texts copied one after another into shared blocks, the style names they
// use in one table (a field keeps the name's number) and the pictures of picture fields
// beside. A calculation printout holds some hundred fields an item; one allocation and a
// style name each made the document thirty times larger than its texts.
//
// Fields freed with their blocks are used again; texts are freed only with the whole pool (a
// field's new text takes new room, the old stays), so a printout written while it is built
// still holds all its texts until it is cleared.
// Main thread only, like the document.
#pragma once

#include "print/LineDruk.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lurax {

class TPamiecPol {
public:
    TPamiecPol() = default;
    TPamiecPol(const TPamiecPol&) = delete;
    TPamiecPol& operator=(const TPamiecPol&) = delete;

    TPole& Nowe(TLinia& linia, std::uint32_t styl);
    // The fields of a block laid out and about to be deleted (its sub-blocks' included; not
    // those of blocks borrowed from another document) are taken again by `Nowe`.
    void Zwolnij(TMLine& blok);
    // A copy of `tekst` kept as long as the pool.
    std::string_view Tekst(std::string_view tekst);

    // The number of a style name, the same for the same name (compared exactly: the sheet
    // matches names ignoring case, but a field gives back its name as it was set).
    std::uint32_t NumerStylu(std::string_view nazwa);
    const std::string& NazwaStylu(std::uint32_t numer) const { return fNazwy[numer]; }
    // The style the name finds in `arkusz`, looked up once while the sheet is the same.
    TStyl& Styl(std::uint32_t numer, TStyle& arkusz);

    struct TObrazPola {
        std::shared_ptr<const TObraz> obraz;
        std::shared_ptr<const std::string> emf;
    };
    const TObrazPola& Obraz(const TPole& pole) const;
    void SetObraz(const TPole& pole, TObrazPola obraz) { fObrazy[&pole] = std::move(obraz); }

private:
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<std::unique_ptr<std::byte[]>> fBlokiPol;
    std::size_t fWolnePola = 0;  // left in the last block
    std::vector<TPole*> fZwolnione;

    std::vector<std::unique_ptr<char[]>> fBlokiTekstu;
    char* fWolnyTekst = nullptr;
    std::size_t fWolnegoTekstu = 0;
    std::vector<std::unique_ptr<char[]>> fDlugie;  // a block each

    std::deque<std::string> fNazwy;  // stays where it is as it grows: the map views it
    std::unordered_map<std::string_view, std::uint32_t, THash, std::equal_to<>> fNumery;
    std::vector<TStyl*> fStyle;  // by number, for `fArkusz` at `fWersja`
    const TStyle* fArkusz = nullptr;
    std::uint32_t fWersja = 0;

    std::unordered_map<const TPole*, TObrazPola> fObrazy;
};

}  // namespace lurax
