// Every estimate export recalculated by LibreOffice: each number and each formula's cached
// value on every sheet equals what LibreOffice computes, and the net, VAT and gross rows are
// the figures `lurtool est-calc` gives for the same file, for generated estimates and for
// estimates varied feature by feature (every kind; with and without lump sums, discounts and
// surcharges; every rounding level and no rounding). LibreOffice starts once for 200 files.
#include "CellMaps.h"
#include "XlsTestUtil.h"

#include "core/ProgramState.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Limit.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "exchange/export/EksportPostep.h"
#include "exchange/export/WydrukiExcel1.h"
#include "exchange/export/WydrukiExcel2.h"
#include "support/GeneratorKosztorysow.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

using namespace lurax;
using namespace lurax::xlstest;

// A namespace of its own: the suite's files are compiled together.
namespace przeliczenie {

// What is changed in a generated estimate before it is exported.
enum class TWariant { Jak, Bez, Ryczalt, Opust, DoplataRS, Wszystko };

struct TPrzypadek {
    std::string nazwa;
    std::uint32_t ziarno;
    TWariant wariant = TWariant::Jak;
    int poziom = 5;  // the program's rounding level
    bool bezZaokraglen = false;
    bool slepy = false;  // a blind estimate: every money cell 0, the formulas kept
    bool tylkoKwota = false;  // one group without items, the net a lump sum alone (`ziarno` the kind)
};

// An estimate whose only group has no items: its net is the lump sum of indirect costs of 500.
std::unique_ptr<TWermat2> TylkoKwota(std::uint8_t typ) {
    auto k = std::make_unique<TWermat2>();
    k->setTypKosztorysu(typ);
    k->Nazwy().setPole(1, "Roboty dodatkowe");
    TGrupa* g = k->Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa("Roboty");
    k->getPoziomyCen().KwotaKosztow = 500;
    k->getPoziomyCen().setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    return k;
}

void Zmien(TWermat2& k, TWariant w, bool bezZaokraglen, bool slepy) {
    TPoziomyCen& p = k.getPoziomyCen();
    const bool ryczalt = w == TWariant::Ryczalt || w == TWariant::Wszystko;
    if (w != TWariant::Jak) {
        p.KwotaKosztow = ryczalt ? 123.45L : 0;
        p.KwotaZysku = ryczalt ? 67.89L : 0;
        TGrupy& grupy = k.Grupy();
        for (int i = 1; i <= grupy.GetCount(); ++i) {
            TGrupa& g = *grupy.Grupa(i);
            const bool pierwsza = ryczalt && i == 1;
            g.setKwKoszt(pierwsza ? 45.67L : 0);
            g.setKwZysku(pierwsza ? 12.34L : 0);
        }
        p.setStawka(TPoziomyCen::kStawkaDopl, 0);
        if (w == TWariant::Opust || w == TWariant::Wszystko) {
            p.setStawka(TPoziomyCen::kStawkaDopl, -0.05L);
            p.setOdCzegoDopl(3, kOdCalosci);
        } else if (w == TWariant::DoplataRS) {
            p.setStawka(TPoziomyCen::kStawkaDopl, 0.07L);
            p.setOdCzegoDopl(3, kOdR | kOdS);
        }
    }
    k.setBezZaokraglen(bezZaokraglen);
    k.ParamWydruku().setOpcja(44, true);  // the limit with its values
    k.ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, slepy);
}

std::vector<TPrzypadek> Przypadki() {
    std::vector<TPrzypadek> v;
    for (std::uint32_t z = 1; z <= 24; ++z) v.push_back({"g" + std::to_string(z), z});
    // For every kind the first seed of that kind with money: each variant at the usual
    // rounding, and everything at once at each other rounding.
    for (std::uint8_t typ = 0; typ <= 4; ++typ) {
        std::uint32_t z = 1;
        for (;; ++z) {
            lurax::testing::TCechyKosztorysu c;
            lurax::testing::TGeneratorKosztorysow(z).Kosztorys(&c);
            if (c.Typ == typ && !c.Przedmiar) break;
        }
        const std::string t = "t" + std::to_string(typ);
        v.push_back({t + "bez", z, TWariant::Bez});
        v.push_back({t + "ryczalt", z, TWariant::Ryczalt});
        v.push_back({t + "opust", z, TWariant::Opust});
        v.push_back({t + "doplRS", z, TWariant::DoplataRS});
        for (int poziom : {5, 4, 3, 2, 1, 0})
            v.push_back({t + "p" + std::to_string(poziom), z, TWariant::Wszystko, poziom});
        v.push_back({t + "bezZaokr", z, TWariant::Wszystko, 5, true});
        if (typ == 0) v.push_back({t + "slepy", z, TWariant::Wszystko, 5, false, true});
    }
    for (std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kOfertowy})
        for (int poziom : {5, 0})
            v.push_back({"kw" + std::to_string(typ) + "p" + std::to_string(poziom), typ, TWariant::Jak, poziom, false,
                         false, true});
    return v;
}

// Whether the sheet shows money, and so ends with the net, VAT and gross: not the bill of
// quantities, nor an .xls sheet of a blind estimate.
bool ArkuszZPieniedzmi(const std::string& plik, const std::string& arkusz, bool przedmiar, bool slepy) {
    if (przedmiar || arkusz == "Przedmiar" || plik.ends_with("-p")) return false;
    return !(slepy && arkusz == "Sheet1");
}

struct TPoziomScope {
    explicit TPoziomScope(int poziom) { SetPoziomZaokraglania(poziom); }
    ~TPoziomScope() { SetPoziomZaokraglania(5); }
};

// LibreOffice's CSV: fields in double quotes may hold commas, quotes and line breaks.
std::vector<std::vector<std::string>> Csv(const std::string& s) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') field += '"', ++i;
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field)), field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field)), field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

bool Liczba(const std::string& s, double& x) {
    if (s.empty()) return false;
    char* end = nullptr;
    x = std::strtod(s.c_str(), &end);
    return end && *end == 0;
}

// A sheet's numeric cells as written: (row, column) from 0 -> the number or the cached value.
using TLiczby = std::map<std::pair<int, int>, double>;

struct TArkuszPliku {
    std::string plik, arkusz;  // the CSV LibreOffice writes for it is "plik-arkusz.csv"
    TLiczby liczby;
};

// `bledy` receives formulas written without a cached value.
std::vector<TArkuszPliku> Arkusze(const std::string& sciezka, std::vector<std::string>& bledy) {
    const std::string plik = std::filesystem::path(sciezka).stem();
    std::vector<TArkuszPliku> out;
    if (sciezka.ends_with(".xls")) {
        TArkuszPliku a{plik, "Sheet1", {}};
        const auto arkusze = XlsSheets(CompoundStream(sciezka, "Book"));
        for (const auto& [rc, c] : arkusze.at(0).cells)
            if (c.kind == 'n' || c.kind == 'f') a.liczby[rc] = c.number;
        out.push_back(std::move(a));
        return out;
    }
    for (const TXlsxSheet& s : XlsxSheets(sciezka)) {
        TArkuszPliku a{plik, s.name, {}};
        for (const auto& [ref, c] : s.cells) {
            if (c.t == "n") a.liczby[{RowOf(ref) - 1, ColumnOf(ref) - 1}] = c.number;
            else if (!c.formula.empty())
                bledy.push_back(plik + " " + s.name + " " + ref + " =" + c.formula + ": no value");
        }
        out.push_back(std::move(a));
    }
    return out;
}

// "estimate.net" and the like from `lurtool est-calc`.
std::map<std::string, double> EstCalc(const std::string& lur, int poziom) {
    const auto r = lurax::testing::RunTool(LURAX_LURTOOL, {"est-calc", lur, "--level", std::to_string(poziom)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, double> m;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) {
        const auto eq = l.find(" = ");
        double x = 0;
        if (eq != std::string::npos && Liczba(l.substr(eq + 3), x)) m[l.substr(0, eq)] = x;
    }
    m["table.beyond"] = m["estimate.lumpsum.Ko"] + m["estimate.lumpsum.Z"] + m["estimate.surcharge"];
    return m;
}

// The figure a labelled row holds: the first number after the label in the row.
// On a table of elements the row of what the net holds beyond the sheet's total holds the
// estimate's lump sums and surcharge, and appears only with them: never a rounding difference.
const char* Rodzaj(const std::string& etykieta, bool tabela) {
    if (tabela && etykieta.starts_with("Narzuty, kwoty i dopłaty poza sumą")) return "table.beyond";
    if (etykieta.starts_with("Wartość kosztorysowa netto") || etykieta.starts_with("OGÓŁEM KOSZTORYS"))
        return "estimate.net";
    if (etykieta.starts_with("Podatek VAT")) return "estimate.vat";
    if (etykieta.starts_with("Wartość kosztorysowa brutto")) return "estimate.gross";
    return nullptr;
}

}  // namespace przeliczenie

namespace {

using namespace przeliczenie;

TEST(ExportRecalc, LibreOfficeComputesEveryCellAndTheProgramsNetVatAndGross) {
    if (!HaveProgram(kSoffice)) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
    if (!std::filesystem::exists(LURAX_LURTOOL)) GTEST_SKIP() << "lurtool is not built";
    TempDir dir;
    std::vector<std::string> pliki, bledy;
    std::vector<TArkuszPliku> arkusze;
    std::map<std::string, std::map<std::string, double>> programu;  // case -> est-calc
    // The cases not in bill-of-quantities mode, and the blind ones.
    std::set<std::string> zPieniedzmi, slepe;
    for (const TPrzypadek& p : Przypadki()) {
        TPoziomScope poziom(p.poziom);
        auto k = p.tylkoKwota ? TylkoKwota(static_cast<std::uint8_t>(p.ziarno))
                              : lurax::testing::TGeneratorKosztorysow(p.ziarno).Kosztorys();
        if (!k->getTrybPrzedmiar()) zPieniedzmi.insert(p.nazwa);
        if (p.slepy) slepe.insert(p.nazwa);
        Zmien(*k, p.wariant, p.bezZaokraglen, p.slepy);
        const std::string lur = dir / (p.nazwa + ".lur");
        k->ZapiszDoPliku(lur);
        const auto figury = EstCalc(lur, p.poziom);
        TWermatMgr mgr;
        mgr.OtworzZPliku(lur);
        TWermat2& w = mgr.getWermat();
        TCichyPostep postep;
        const std::string n = p.nazwa;
        ZapiszKosztorysXlsx(dir / (n + ".xlsx"), w, postep, nullptr);
        ZapiszTabeleXls(dir / (n + "-t.xls"), w);
        ZapiszKalkulacjeXls(dir / (n + "-k.xls"), mgr);
        ZapiszPrzedmiarXls(dir / (n + "-p.xls"), mgr);
        TWermatLimit limit;
        limit.Buduj(w);
        ZapiszLimitXls(dir / (n + "-l.xls"), w, limit);
        mgr.Zamknij();
        for (const char* s : {".xlsx", "-t.xls", "-k.xls", "-p.xls", "-l.xls"}) {
            const std::string f = dir / (n + s);
            pliki.push_back(f);
            for (auto& a : Arkusze(f, bledy)) arkusze.push_back(std::move(a));
        }
        programu[n] = figury;
        // A blind estimate's .xls sheets show no money; the .xlsx workbook shows it all the same.
        if (p.slepy)
            for (auto& [klucz, x] : programu[n + "-xls"] = figury) x = 0;
    }

    int status = 0;
    LibreOfficeDoCsv(dir, pliki, status);
    ASSERT_EQ(status, 0);
    int komorek = 0, wierszyVat = 0;
    for (const TArkuszPliku& a : arkusze) {
        const std::string gdzie = a.plik + " " + a.arkusz;
        const auto csv = Csv(ReadFile(dir / ("csv/" + a.plik + "-" + a.arkusz + ".csv")));
        auto pole = [&](int r, int c) -> std::string {
            if (r >= static_cast<int>(csv.size()) || c >= static_cast<int>(csv[r].size())) return {};
            return csv[r][c];
        };
        for (const auto& [rc, zapisana] : a.liczby) {
            double x = 0;
            const std::string ref = Ref(rc.second + 1, rc.first + 1);
            ++komorek;
            if (!Liczba(pole(rc.first, rc.second), x))
                bledy.push_back(gdzie + " " + ref + ": \"" + pole(rc.first, rc.second) + "\"");
            else if (std::fabs(x - zapisana) > 0.0005)
                bledy.push_back(gdzie + " " + ref + ": cached " + std::to_string(zapisana) + ", computed " +
                                std::to_string(x));
        }
        // The .xlsx sheets keep the program's own figures in a hidden column beside the shown
        // ones: each shown value is the program's.
        const std::pair<int, int> kolumny[] = {{8, 10}, {23, 27}, {14, 26}};  // I/K, X/AB, O/AA
        for (int r = 0; r < static_cast<int>(csv.size()); ++r) {
            for (auto [widoczna, programu] : kolumny) {
                if ((a.arkusz == "Tabela") != (widoczna == 8) || a.arkusz == "Sheet1" || a.arkusz == "Limit") continue;
                double x = 0, y = 0;
                if (Liczba(pole(r, widoczna), x) && Liczba(pole(r, programu), y) && std::fabs(x - y) > 0.0005)
                    bledy.push_back(gdzie + " " + Ref(widoczna + 1, r + 1) + ": " + std::to_string(x) +
                                    ", the program's " + std::to_string(y));
            }
        }
        const std::string stem = a.plik.substr(0, a.plik.find('-'));
        const bool xls = a.arkusz == "Sheet1";
        const auto& figury = programu.count(stem + "-xls") && xls ? programu[stem + "-xls"] : programu[stem];
        std::set<std::string> wiersze;  // the net, VAT and gross rows found
        for (int r = 0; r < static_cast<int>(csv.size()); ++r) {
            for (int c = 0; c < static_cast<int>(csv[r].size()); ++c) {
                const char* klucz = Rodzaj(csv[r][c], a.arkusz == "Tabela" || a.plik.ends_with("-t"));
                if (!klucz) continue;
                // The sheet's column of values; on an .xls sheet the first number after the label.
                double x = 0;
                int d = a.arkusz == "Kosztorys" ? 23 : a.arkusz == "Tabela" ? 8 : a.arkusz == "Limit" ? 6 : c + 1;
                while (d < static_cast<int>(csv[r].size()) && !Liczba(csv[r][d], x) && a.arkusz == "Sheet1") ++d;
                if (d >= static_cast<int>(csv[r].size()) || !Liczba(csv[r][d], x)) continue;  // a title
                ++wierszyVat;
                wiersze.insert(klucz);
                const double oczekiwana = figury.count(klucz) ? figury.at(klucz) : NAN;
                if (!(std::fabs(x - oczekiwana) < 0.005))
                    bledy.push_back(gdzie + " row " + std::to_string(r + 1) + " \"" + csv[r][c] + "\": " +
                                    std::to_string(x) + ", est-calc " + klucz + " " + std::to_string(oczekiwana));
                break;
            }
        }
        if (ArkuszZPieniedzmi(a.plik, a.arkusz, !zPieniedzmi.count(stem), slepe.count(stem) > 0))
            for (const char* klucz : {"estimate.net", "estimate.vat", "estimate.gross"})
                if (!wiersze.count(klucz)) bledy.push_back(gdzie + ": no row of " + klucz);
    }
    std::string lista;
    for (size_t i = 0; i < bledy.size() && i < 60; ++i) lista += bledy[i] + "\n";
    EXPECT_TRUE(bledy.empty()) << bledy.size() << " of " << komorek << " cells differ:\n" << lista;
    EXPECT_GT(wierszyVat, 0);
}

}  // namespace
