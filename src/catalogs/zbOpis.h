// Norm descriptions on the online service: the formatted descriptions of catalogues,
// chapters and tables (OPISY; OPISYNS for composite elements), kept as stored description
// documents and handed out as RTF, and the old plain-text descriptions (NOPIS).
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zb.h"

#include <functional>
#include <string>

namespace lurax {

class TTabelka;

class TZbOpisy : public TZbior {
public:
    explicit TZbOpisy(int pageSize = 50) : TZbOpisy("\\OPISY", pageSize) {}

    // The description of the table of a 17-character display symbol as RTF to be read, its
    // tables shown by `ObrazTabeli`; empty when the table has none.
    void Opis(const std::string& symbol, std::string& text);
    // A table of a description as an RTF picture group; the description windows install it
    // (pictures need the GUI), without it a table shows as its label and title.
    static std::function<std::string(const TTabelka&)>& ObrazTabeli();
    // The 9-character key of a display symbol: catalogue, chapter, table and table variant.
    static std::string KluczOpisu(const std::string& symbol);

protected:
    TZbOpisy(const std::string& path, int pageSize);
};

class TZbOpisyNS : public TZbOpisy {
public:
    explicit TZbOpisyNS(int pageSize = 50) : TZbOpisy("KNR\\OPISYNS", pageSize) {}
};

class TZbNOpis : public TZbior {
public:
    explicit TZbNOpis(int pageSize = 50);
};

}  // namespace lurax
