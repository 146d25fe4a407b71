// First-generation estimate tables written for the tests by our dBASE engine, row by row,
// in the layout the conversion reads.
#pragma once

#include "catalogs/dbase/DbfTable.h"
#include "catalogs/zbioryInne.h"
#include "exchange/legacy/Wermat1.h"

#include <string>
#include <vector>

namespace lurax::test {

// Sets just these five fields; the numbers and the other texts keep the row type's defaults until
// the test fills them in on the returned row.
inline TWierszWermat1 W(const char* gr, int lpk, int typ, std::string sym = {}, std::string naz = {}) {
    TWierszWermat1 w;
    w.GR = gr;
    w.LPK = lpk;
    w.TYP = typ;
    w.SYM = std::move(sym);
    w.NAZ = std::move(naz);
    return w;
}

inline void ZapiszStaryWermat(const std::string& folder, const std::string& tabela,
                              const std::vector<TWierszWermat1>& wiersze) {
    {
        // The table object creates the empty file and closes it before the block ends, so the
        // reopening below starts from a finished file.
        TStaryWermatDBF t;
        t.DatabaseName = folder;
        t.TableName = tabela + ".DBF";
        t.UtworzZbior();
        t.Zamknij();
    }
    auto plik = dbase::Table::Open(folder + "/" + tabela + ".DBF");
    for (const TWierszWermat1& w : wiersze) {
        dbase::Record r = plik->NewRecord();
        const std::string teksty[] = {w.GR, "", "", w.SYM, w.NAZ, w.SJM, w.NJM};
        // Columns 1 and 2 hold integers and are set below; their empty strings only keep each
        // text's index equal to its column number.
        for (int i : {0, 3, 4, 5, 6}) r.SetString(i, teksty[i]);
        r.SetInteger(1, w.LPK);
        r.SetInteger(2, w.TYP);
        const long double liczby[] = {w.P1, w.P2, w.WART, w.KTZ, w.P1I, w.P2I, w.WARTI, w.KTZI};
        // The column of liczby[i] is pola[i]: P1I, at index 4, goes to column 14. The gaps 10 to
        // 12 and 17 to 19 are the text columns of pz.
        const int pola[] = {7, 8, 9, 13, 14, 15, 16, 20};
        for (int i = 0; i < 8; ++i) r.SetNumber(pola[i], liczby[i]);
        const std::string znaki[] = {w.WYR, w.CBW, w.WM, w.WYRI, w.CBWI, w.WMI};
        const int pz[] = {10, 11, 12, 17, 18, 19};
        for (int i = 0; i < 6; ++i) r.SetString(pz[i], znaki[i]);
        plik->Append(r);
    }
}

}  // namespace lurax::test
