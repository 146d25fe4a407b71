// Every sheet of the estimate exports that shows money ends with the estimate's net, VAT
// and gross: a reader that does not recalculate sees them (openpyxl's cached values, xlrd's
// BIFF5 values), and LibreOffice recalculating every formula gets the same figures, each the
// program's own to the grosz.
#include "XlsTestUtil.h"

#include "support/GeneratorKosztorysow.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel1.h"
#include "exchange/export/WydrukiExcel2.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace lurax;
using namespace lurax::xlstest;

namespace {

// The money rows of a row of cells: the kind its label names and the first number after it.
const char* kWiersze = R"PY(
def money(cells):
    for i, c in enumerate(cells):
        if not isinstance(c, str):
            continue
        kind = None
        if c.startswith('Wartość kosztorysowa netto') or c.startswith('OGÓŁEM KOSZTORYS '):
            kind = 'net'
        elif c.startswith('Podatek VAT'):
            kind = 'vat'
        elif c.startswith('Wartość kosztorysowa brutto'):
            kind = 'gross'
        if kind:
            for v in cells[i + 1:]:
                if isinstance(v, (int, float)):
                    return '%s %.2f' % (kind, v)
    return None
)PY";

// Cached values: openpyxl for .xlsx, xlrd for .xls; one line per money row.
const char* kCzytnik = R"PY(
import sys, openpyxl, xlrd
for name in sys.argv[1:]:
    short = name.rsplit('/', 1)[-1]
    if name.endswith('.xlsx'):
        wb = openpyxl.load_workbook(name, data_only=True)
        sheets = [(ws.title, [[c.value for c in row] for row in ws.iter_rows()]) for ws in wb]
    else:
        b = xlrd.open_workbook(name)
        s = b.sheet_by_index(0)
        sheets = [('Sheet1', [s.row_values(r) for r in range(s.nrows)])]
    for title, rows in sheets:
        for row in rows:
            m = money(row)
            if m:
                print(short, title, m)
)PY";

// The same from LibreOffice's CSV files (numbers as text).
const char* kCsv = R"PY(
import sys, csv
for name in sys.argv[1:]:
    with open(name, encoding='utf-8') as f:
        for row in csv.reader(f):
            cells = []
            for c in row:
                try:
                    cells.append(float(c))
                except ValueError:
                    cells.append(c)
            m = money(cells)
            if m:
                print(name.rsplit('/', 1)[-1], m)
)PY";

// "file sheet kind value" lines of the program's figures; the CSV files name no sheet.
std::string Trzy(const std::string& gdzie, const TWartosciKosztorys& v) {
    std::string w;
    const std::pair<const char*, Extended> kwoty[] = {
        {"net", v.WartoscKosztNetto}, {"vat", v.WartoscVAT}, {"gross", v.WartoscKosztBrutto}};
    for (auto [rodzaj, x] : kwoty) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %s %.2f\n", gdzie.c_str(), rodzaj, static_cast<double>(x));
        w += buf;
    }
    return w;
}

TEST(ExportVat, EverySheetWithMoneyShowsTheProgramsNetVatAndGross) {
    if (!PythonHas("openpyxl") || !PythonHas("xlrd"))
        GTEST_SKIP() << "Debian's python3-openpyxl and python3-xlrd are needed";
    TempDir dir;
    std::vector<std::string> pliki, przeliczane;
    std::string oczekiwane, oczekiwaneCsv;
    int zrobione = 0;
    for (std::uint32_t ziarno = 1; zrobione < 12 && ziarno < 200; ++ziarno) {
        lurax::testing::TCechyKosztorysu c;
        auto k = lurax::testing::TGeneratorKosztorysow(ziarno).Kosztorys(&c);
        if (c.Przedmiar) continue;  // a bill of quantities shows no money
        ++zrobione;
        k->ParamWydruku().setOpcja(44, true);  // the limit with its values
        k->Przelicz();
        const std::string lur = dir / "k.lur", n = std::to_string(ziarno);
        k->ZapiszDoPliku(lur);
        TWermatMgr mgr;
        mgr.OtworzZPliku(lur);
        TWermat2& w = mgr.getWermat();
        TCichyPostep postep;
        ZapiszKosztorysXlsx(dir / ("c" + n + ".xlsx"), w, postep, nullptr);
        ZapiszTabeleXls(dir / ("t" + n + ".xls"), w);
        ZapiszKalkulacjeXls(dir / ("k" + n + ".xls"), mgr);
        TWermatLimit limit;
        limit.Buduj(w);
        ZapiszLimitXls(dir / ("l" + n + ".xls"), w, limit);
        const TWartosciKosztorys& v = w.Wartosci();
        const std::size_t dlugoscCsv = oczekiwaneCsv.size();
        // A limit without resources (seeds 4 and 5) ends with the net all the same: its
        // total is 0 and the net is what lies beyond it.
        for (const char* arkusz : {"Tabela", "Kosztorys", "Limit"}) {
            oczekiwane += Trzy("c" + n + ".xlsx " + arkusz, v);
            oczekiwaneCsv += Trzy("c" + n + "-" + arkusz + ".csv", v);
        }
        for (const char* r : {"t", "k", "l"}) {
            oczekiwane += Trzy(r + n + ".xls Sheet1", v);
            oczekiwaneCsv += Trzy(r + n + "-Sheet1.csv", v);
        }
        // LibreOffice takes a few of them (seed 7 has amounts on groups without items).
        const bool doLibreOffice = zrobione <= 2 || ziarno == 7;
        for (const std::string& f : {"c" + n + ".xlsx", "t" + n + ".xls", "k" + n + ".xls", "l" + n + ".xls"}) {
            pliki.push_back(dir / f);
            if (doLibreOffice) przeliczane.push_back(dir / f);
        }
        if (!doLibreOffice) oczekiwaneCsv.resize(dlugoscCsv);
        mgr.Zamknij();
    }
    int status = 0;
    EXPECT_EQ(RunPython(std::string(kWiersze) + kCzytnik, pliki, status), oczekiwane);
    EXPECT_EQ(status, 0);

    if (!HaveProgram(kSoffice)) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    LibreOfficeDoCsv(dir, przeliczane, status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> csv;
    std::istringstream linie(oczekiwaneCsv);
    for (std::string l; std::getline(linie, l);) {
        const std::string plik = dir / ("csv/" + l.substr(0, l.find(' ')));
        if (csv.empty() || csv.back() != plik) csv.push_back(plik);
    }
    EXPECT_EQ(RunPython(std::string(kWiersze) + kCsv, csv, status), oczekiwaneCsv);
}

}  // namespace
