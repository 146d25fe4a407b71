// The user's own records among the service's: every data-set operation over the merged rows
// must give what it gives over one database that simply holds both, so each case runs twice,
// once against the service with the own store, once against that database without it.
#include "catalogs/zbCen.h"
#include "catalogs/zbInne.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryInne.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"

#include "DbfTestUtil.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "ZbSqlite.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace lurax {
namespace {

using test::TempDir;
using test::ZmiennaSrodowiska;

class TMaterialyWlasne : public TZbior {
public:
    explicit TMaterialyWlasne(IZrodloZapytan& z, int pageSize) : TZbior(pageSize) {
        SetZrodlo(&z);
        DefiniujPola();
        UstawSciezke("CEN\\MATER");
    }
    void DefiniujPola() override {
        DodajPoleStr("INDE", 8);
        DodajPoleStr("NAZWA", 40);
    }
};

struct TWynik {
    std::vector<std::string> naprzod, wstecz, zakres;
    int liczba = 0;
    std::vector<std::string> szukane;  // found flag, record number and the key stood on
    std::vector<std::string> numery;   // the key at record numbers
    bool operator==(const TWynik&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TWynik& w) {
    auto lista = [&](const char* n, const std::vector<std::string>& v) {
        os << n << ":";
        for (const auto& s : v) os << " " << s;
        os << "\n";
    };
    lista("naprzod", w.naprzod);
    lista("wstecz", w.wstecz);
    lista("zakres", w.zakres);
    lista("szukane", w.szukane);
    lista("numery", w.numery);
    return os << "liczba: " << w.liczba << "\n";
}

std::string Biezacy(TZbior& z) { return z.PoleStr(1) + "|" + z.PoleStr(2); }

TWynik Przejdz(TMaterialyWlasne& m, const std::string& klucz, const std::vector<std::string>& szukaj,
               const std::pair<std::string, std::string>& zakres) {
    TWynik w;
    m.UstawKlucz("X", klucz, false, false);
    m.Open();
    for (m.First(); !m.Eof(); m.Next()) w.naprzod.push_back(Biezacy(m));
    for (m.Last(); !m.Bof(); m.Prior()) w.wstecz.push_back(Biezacy(m));
    w.liczba = m.RecordCount();
    for (const auto& s : szukaj) {
        const bool found = m.FindKey({s});
        w.szukane.push_back(std::to_string(found) + "@" + std::to_string(m.ActiveRecNo()) + ":" + m.PoleStr(1));
    }
    for (int n : {0, 4, 5, 7, 11, 13, 20}) {
        if (n >= w.liczba) continue;
        m.IdzDoNumeru(n);
        w.numery.push_back(std::to_string(n) + ":" + m.PoleStr(1));
    }
    m.SetRange({zakres.first}, {zakres.second});
    for (m.First(); !m.Eof(); m.Next()) w.zakres.push_back(m.PoleStr(1));
    m.Close();
    return w;
}

class ZbWlasneTest : public ::testing::Test {
protected:
    ZbWlasneTest() {
        for (auto* z : {&serwis, &wszystko})
            z->Sql(
                "CREATE TABLE MATER (INDE TEXT PRIMARY KEY, NAZWA TEXT NOT NULL DEFAULT '', SJM TEXT NOT NULL DEFAULT "
                "'',"
                " INDEOLD TEXT NOT NULL DEFAULT '', SEKOC TEXT NOT NULL DEFAULT '', SYMMAT TEXT NOT NULL DEFAULT '',"
                " WM TEXT NOT NULL DEFAULT '', NAZWA2 TEXT NOT NULL DEFAULT '');");
    }
    void SetUp() override { UstawKatalogiWlasne(dir / "konto"); }
    void TearDown() override { ZwolnijKatalogiWlasne(); }

    void Serwisowy(const std::string& inde, const std::string& nazwa) {
        for (auto* z : {&serwis, &wszystko})
            z->Sql("INSERT INTO MATER (INDE,NAZWA) VALUES ('" + inde + "','" + nazwa + "');");
    }
    void Wlasny(const std::string& inde, const std::string& nazwa) {
        MagazynWlasny()->Zapisz("MATER", nullptr, {{"INDE", inde}, {"NAZWA", nazwa}});
        wszystko.Sql("INSERT INTO MATER (INDE,NAZWA) VALUES ('" + inde + "','" + nazwa + "');");
    }
    // What one database holding every row gives, read without the store.
    template <typename F>
    auto BezMagazynu(F f) {
        ZwolnijKatalogiWlasne();
        auto w = f();
        UstawKatalogiWlasne(dir / "konto");
        return w;
    }

    TempDir dir;
    test::TSqliteZrodlo serwis, wszystko;
};

struct TPrzypadekWlasny {
    const char* nazwa;
    std::vector<int> serwisowe;  // material numbers on the service
    std::vector<int> wlasne;     // own ones ("+" after the number)
    int strona;
};

// Names that sort differently by cp1250 bytes and by Unicode (Ś is 0x8C, Ą is 0xA5).
std::string Nazwa(int i, bool wlasny) {
    static const std::string poczatki[] = {"Ściana"_cp, "Ąb"_cp, "beton", "Zaprawa", "cegła"_cp, "Łata"_cp, "ąb"_cp};
    return std::string(poczatki[i % 7]) + (wlasny ? " w" : " s") + std::to_string(i);
}

TEST_F(ZbWlasneTest, MergedRowsBehaveAsOneTable) {
    const std::vector<TPrzypadekWlasny> przypadki = {
        {"own rows between pages", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {12, 14, 15, 19, 21}, 5},
        {"own rows on the first page", {20, 21, 22, 23, 24, 25, 26}, {1, 2, 3}, 3},
        {"own rows after the last page", {10, 11, 12, 13, 14, 15, 16}, {30, 31, 32, 33}, 3},
        {"no service rows", {}, {1, 5, 9, 13, 17, 21}, 4},
        {"no own rows", {1, 2, 3, 4, 5, 6, 7, 8}, {}, 3},
        {"one page holds all", {3, 4}, {1, 5}, 50},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TearDown();
        std::filesystem::remove_all(dir / "konto");
        for (auto* z : {&serwis, &wszystko}) z->Sql("DELETE FROM MATER;");
        SetUp();
        for (int i : p.serwisowe) Serwisowy("10000" + std::to_string(10 + i), Nazwa(i, false));
        for (int i : p.wlasne) Wlasny("10000" + std::to_string(10 + i) + "+", Nazwa(i, true));
        const std::vector<std::string> szukaj = {"1000010", "1000022+", "1000025", "1000099", "0"};
        for (const std::string klucz : {"INDE", "upper(NAZWA)"}) {
            SCOPED_TRACE(klucz);
            const auto zakres = klucz == "INDE" ? std::make_pair(std::string("1000014"), std::string("1000020"))
                                                : std::make_pair("A"_cp, "CEG"_cp);
            TMaterialyWlasne scalone(serwis, p.strona);
            const TWynik w = Przejdz(scalone, klucz,
                                     klucz == "INDE" ? szukaj : std::vector<std::string>{"ĄB"_cp, "ZAPRAWA"}, zakres);
            const TWynik oczekiwany = BezMagazynu([&] {
                TMaterialyWlasne jeden(wszystko, p.strona);
                return Przejdz(jeden, klucz, klucz == "INDE" ? szukaj : std::vector<std::string>{"ĄB"_cp, "ZAPRAWA"},
                               zakres);
            });
            EXPECT_EQ(w, oczekiwany);
            EXPECT_EQ(w.liczba, static_cast<int>(p.serwisowe.size() + p.wlasne.size()));
        }
    }
}

// Statements as the data sets write them, page by page, straight through the merging source.
TEST_F(ZbWlasneTest, StatementsPageByPageAsOneTable) {
    for (int i = 0; i < 30; ++i) Serwisowy("10000" + std::to_string(10 + i), Nazwa(i, false));
    for (int i = 0; i < 30; i += 4) Wlasny("10000" + std::to_string(10 + i) + "+", Nazwa(i, true));
    Wlasny("0999999+", Nazwa(3, true));  // before every service row
    const std::vector<std::string> zdania = {
        "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  ORDER BY MATER.INDE",
        "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  ORDER BY MATER.INDE DESC",
        "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  ORDER BY UPPER(MATER.NAZWA),MATER.INDE DESC",
        "SELECT MATER.INDE,MATER.NAZWA  FROM  MATER  WHERE (MATER.NAZWA LIKE '%a%') ORDER BY "
        "LENGTH(MATER.INDE),MATER.INDE",
        "SELECT MATER.INDE  FROM  MATER  WHERE (MATER.INDE BETWEEN '1000015' AND '1000031') ORDER BY MATER.NAZWA DESC",
    };
    auto& scalone = MagazynWlasny()->Scalone(serwis);
    for (const auto& z : zdania) {
        SCOPED_TRACE(z);
        for (const auto& [o, n] :
             std::vector<std::pair<int, int>>{{0, 7}, {7, 7}, {14, 7}, {21, 7}, {35, 7}, {3, 20}, {30, 50}}) {
            SCOPED_TRACE(o);
            const std::string limit = " LIMIT " + std::to_string(o) + "," + std::to_string(n);
            const auto a = scalone.Wykonaj(z + limit, true, false);
            const auto b = wszystko.Wykonaj(z + limit, true, false);
            ASSERT_TRUE(a && b && !a->Blad) << (a ? a->TekstBledu : "");
            EXPECT_EQ(a->Dane, b->Dane);
            EXPECT_EQ(a->Wszystkie, b->Wszystkie);
        }
        const std::string licz = "SELECT COUNT(*)-1  AS C" + z.substr(z.find("  FROM"));
        EXPECT_EQ(scalone.Wykonaj(licz, true, false)->Dane, wszystko.Wykonaj(licz, true, false)->Dane);
    }
}

TEST_F(ZbWlasneTest, NextPagesCostOneServiceQueryEach) {
    for (int i = 0; i < 40; ++i) Serwisowy("1000" + std::to_string(100 + i), "s");
    for (int i = 0; i < 40; i += 3) Wlasny("1000" + std::to_string(100 + i) + "+", "w");
    TMaterialyWlasne m(serwis, 10);
    m.UstawKlucz("X", "INDE");
    m.Open();
    const int przed = serwis.Wyslane;
    int n = 0;
    for (m.First(); !m.Eof(); m.Next()) ++n;
    EXPECT_EQ(n, 54);
    // First() re-reads nothing; each of the next five pages is one statement.
    EXPECT_LE(serwis.Wyslane - przed, 6);
}

TEST_F(ZbWlasneTest, OwnKeyHidesTheServicesRow) {
    // Descriptions: the user's text for a key replaces the service's.
    for (auto* z : {&serwis, &wszystko}) z->Sql("CREATE TABLE NOPIS (SYMNS TEXT PRIMARY KEY, NAZOPIS TEXT);");
    for (const char* k : {"020101001", "020101002", "020101003"})
        for (auto* z : {&serwis, &wszystko}) z->Sql(std::string("INSERT INTO NOPIS VALUES ('") + k + "','serwis');");
    MagazynWlasny()->Zapisz("NOPIS", nullptr, {{"SYMNS", "020101002"}, {"NAZOPIS", "moje"}});
    wszystko.Sql("UPDATE NOPIS SET NAZOPIS='moje' WHERE SYMNS='020101002';");

    class TNopis : public TZbior {
    public:
        explicit TNopis(IZrodloZapytan& z) : TZbior(2) {
            SetZrodlo(&z);
            DodajPoleStr("SYMNS", 9);
            DodajPoleStr("NAZOPIS", 40);
            UstawSciezke("KNR\\NOPIS");
            UstawKlucz("SYMNS", "SYMNS");
        }
    };
    auto czytaj = [](IZrodloZapytan& z) {
        TNopis d(z);
        d.Open();
        std::vector<std::string> w;
        for (; !d.Eof(); d.Next()) w.push_back(d.PoleStr(1) + "=" + d.PoleStr(2));
        w.push_back(std::to_string(d.RecordCount()));
        w.push_back(std::to_string(d.FindKey({"020101003"})) + "@" + std::to_string(d.ActiveRecNo()));
        return w;
    };
    const auto w = czytaj(serwis);
    EXPECT_EQ(w, BezMagazynu([&] { return czytaj(wszystko); }));
    EXPECT_EQ(w[1], "020101002=moje");
}

// ---------------------------------------------------------------- writes

TEST_F(ZbWlasneTest, OnlyOwnRecordsAreWritten) {
    Serwisowy("1000010", "serwisowy");
    TMaterialyWlasne m(serwis, 50);
    m.UstawKlucz("X", "INDE");
    m.Open();
    auto odmowa = [&](const std::function<void()>& f) {
        try {
            f();
            ADD_FAILURE() << "zapis przyjęty";
        } catch (const EKatalogTylkoDoOdczytu& e) {
            EXPECT_EQ(e.Message(), TekstTylkoDoOdczytu());
        }
    };
    // A record of the maker's: neither changed nor deleted; nothing is written anywhere.
    m.Edit();
    m.UstawPoleStr(2, "zmieniony");
    odmowa([&] { m.Post(); });
    m.Cancel();
    odmowa([&] { m.Delete(); });
    m.Append();
    m.UstawPoleStr(1, "1000011");
    odmowa([&] { m.Post(); });
    m.Cancel();
    EXPECT_FALSE(std::filesystem::exists(KatalogCen + "MATER.DBF") &&
                 MagazynWlasny()->Dane("MATER")->wiersze.size() > 0);

    // An own one ("+"): added, changed, shown among the service's rows, deleted.
    m.Append();
    m.UstawPoleStr(1, "1000010+");
    m.UstawPoleStr(2, "mój"_cp);
    m.Post();
    m.Close();
    m.Open();
    std::vector<std::string> w;
    for (; !m.Eof(); m.Next()) w.push_back(Biezacy(m));
    EXPECT_EQ(w, (std::vector<std::string>{"1000010|serwisowy", "1000010+|mój"_cp}));
    ASSERT_TRUE(m.FindKey({"1000010+"}));
    m.Edit();
    m.UstawPoleStr(2, "poprawiony");
    m.Post();
    ASSERT_TRUE(m.FindKey({"1000010+"}));
    EXPECT_EQ(m.PoleStr(2), "poprawiony");
    m.Delete();
    EXPECT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(MagazynWlasny()->Dane("MATER")->wiersze.size(), 0u);
}

TEST_F(ZbWlasneTest, AddingAfterTheCurrentRecordAsTheWindowsDo) {
    for (const char* k : {"1000010", "1000012", "1000014"}) Serwisowy(k, "s");
    TMaterialyWlasne m(serwis, 2);
    m.UstawKlucz("X", "INDE");
    m.Open();
    ASSERT_TRUE(m.FindKey({"1000012"}));
    // A new row after the current one; the key is free; the row is stored on accept.
    m.WstawPo();
    EXPECT_EQ(m.State(), TDataSetState::dsInsert);
    m.UstawPoleStr(1, "1000012+");
    EXPECT_TRUE(m.KluczWolny({"1000012+"}));
    EXPECT_EQ(m.State(), TDataSetState::dsInsert);  // the pending insert is resumed
    m.UstawPoleStr(1, "1000012+");
    m.UstawPoleStr(2, "w");
    m.Post();
    EXPECT_FALSE(m.KluczWolny({"1000012+"}));
    EXPECT_EQ(m.PoleStr(1), "1000012+");  // the search stands on the record that has it
    EXPECT_EQ(m.RecordCount(), 4);
    // A cancelled insert returns to the record that was current.
    ASSERT_TRUE(m.FindKey({"1000010"}));
    m.WstawPo();
    m.AnulujWstawienie();
    EXPECT_EQ(m.PoleStr(1), "1000010");
    EXPECT_EQ(m.RecordCount(), 4);
}

TEST_F(ZbWlasneTest, PricesOfOwnLevelsOnlyAndShownInPriceColumns) {
    Serwisowy("1000010", "serwisowy");
    Wlasny("1000011+", "własny"_cp);
    serwis.Sql("CREATE TABLE MA241R (INDE TEXT PRIMARY KEY, CENA REAL); INSERT INTO MA241R VALUES ('1000010', 5.5);");
    TZbCenMA poziom;
    poziom.SetZrodlo(&serwis);
    // A price in the service's level is refused.
    poziom.SetZbiorTabela("MA241R");
    poziom.Open();
    EXPECT_THROW(poziom.UstawCene("1000010", 7), EKatalogTylkoDoOdczytu);
    // The engine's price writes go the same way.
    TKosztorysCennik cennik(poziom);
    EXPECT_THROW(cennik.UstawCene("1000010", 7), EKatalogTylkoDoOdczytu);
    EXPECT_EQ(poziom.Cena("1000010"), 5.5L);
    poziom.Close();
    // The user's own price list is made on first use and takes prices for any material.
    poziom.SetZbiorTabela("MA000W");
    poziom.Open();
    poziom.UstawCene("1000010", 12.25L);
    poziom.UstawCene("1000011+", 3);
    poziom.UstawCene("1000011+", 4);
    EXPECT_EQ(poziom.Cena("1000011+"), 4);
    EXPECT_EQ(poziom.Cena("1000010"), 12.25L);
    poziom.Close();

    // Price columns: a service level joined by the service, an own one filled here.
    TZbMater m;
    m.SetZrodlo(&serwis);
    m.SetCennik(1, "MA000W");
    m.SetCennik(2, "MA241R");
    m.UstawIndeks(4);
    m.Open();
    std::vector<std::string> w;
    for (; !m.Eof(); m.Next())
        w.push_back(m.FieldByName("INDE").AsString() + " " + m.FieldByName("CENA1").AsString() + " " +
                    m.FieldByName("CENA2").AsString());
    EXPECT_EQ(w, (std::vector<std::string>{"1000010 12,25 5,5", "1000011+ 4 "}));
}

// A price typed into a price column goes into the column's level as the lookup's row:
// appended when the level has none for the material, changed when it has one, deleted when
// the price is emptied; the material's own columns are not rewritten for it.
TEST_F(ZbWlasneTest, PriceColumnsWriteThroughToTheirLevel) {
    Serwisowy("1000010", "serwisowy");
    Wlasny("1000011+", "własny"_cp);
    TZbCenMA poziom;
    poziom.SetZrodlo(&serwis);
    poziom.SetZbiorTabela("MA000W");
    poziom.Open();
    poziom.UstawCene("1000011+", 3);
    poziom.Close();

    TZbMater m;
    m.SetZrodlo(&serwis);
    m.SetCennik(1, "MA000W");
    m.UstawIndeks(4);
    m.Open();
    auto ustaw = [&](const std::string& inde, const std::function<void(TField&)>& zmien) {
        for (m.First(); !m.Eof() && m.FieldByName("INDE").AsString() != inde; m.Next()) {}
        ASSERT_FALSE(m.Eof()) << inde;
        m.Edit();
        zmien(m.FieldByName("CENA1"));
        m.Post();
    };
    ustaw("1000010", [](TField& f) { f.SetAsFloat(7.5L); });    // the service's material: appended
    ustaw("1000011+", [](TField& f) { f.SetAsFloat(4.25L); });  // the own one: changed
    m.Close();
    poziom.Open();
    EXPECT_EQ(poziom.Cena("1000010"), 7.5L);
    EXPECT_EQ(poziom.Cena("1000011+"), 4.25L);
    poziom.Close();
    EXPECT_EQ(MagazynWlasny()->Dane("MATER")->wiersze.size(), 1u);  // no own copy of the service's material

    m.Open();
    ustaw("1000011+", [](TField& f) { f.Clear(); });
    m.Close();
    poziom.Open();
    EXPECT_EQ(poziom.Cena("1000011+"), 0);
    EXPECT_EQ(poziom.Cena("1000010"), 7.5L);
}

// The user's tables keep every character of cp1250, the dashes and quotes that code page
// 852 lacks among them; the file says its code page, so another reader decodes it alone.
TEST_F(ZbWlasneTest, RecordsOutliveTheProgramAndDebianReadsThem) {
    const std::string nazwa = "Zaprawa własna – „M5” 5€"_cp;
    Wlasny("1000011+", nazwa);
    ZwolnijKatalogiWlasne();
    UstawKatalogiWlasne(dir / "konto");
    TMaterialyWlasne m(serwis, 50);
    m.Open();
    EXPECT_EQ(Biezacy(m), "1000011+|"_cp + nazwa);
    if (!dbase::test::PythonHas("dbfread")) GTEST_SKIP() << "python3-dbfread";
    int status = 0;
    const std::string out = dbase::test::RunPython(
        "import sys, dbfread\n"
        "for r in dbfread.DBF(sys.argv[1]): print(r['INDE'].strip() + '|' + r['NAZWA'].strip())\n",
        {KatalogCen + "MATER.DBF"}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "1000011+|Zaprawa własna – „M5” 5€\n");
}

TEST_F(ZbWlasneTest, AnOwnLevelJoinsTheKindsLevelList) {
    serwis.Sql(
        "CREATE TABLE NAZWYPC (SYMBOL TEXT PRIMARY KEY, NAZWA TEXT NOT NULL DEFAULT '');"
        "INSERT INTO NAZWYPC VALUES ('MA241R','Ceny serwisu'),('SP241R','Sprzęt serwisu');");
    ASSERT_TRUE(UtworzPoziomCen("MA252R", "Moje ceny – 2025"_cp));
    TZbNazwyPC nazwy;
    nazwy.SetZrodlo(&serwis);
    TListaPozCen lista(3);
    lista.Wczytaj(&nazwy);
    std::vector<std::string> symbole;
    for (int i = 1; i <= lista.Count(); ++i) symbole.push_back(lista.Pozycja(i)->Symbol);
    // The service's level and the own ones (the standard empty and own lists among them).
    EXPECT_EQ(symbole, (std::vector<std::string>{"MA0000", "MA000W", "MA241R", "MA252R"}));
    ASSERT_NE(lista.Znajdz("MA252R"), nullptr);
    EXPECT_EQ(lista.Znajdz("MA252R")->Nazwa, "Moje ceny – 2025"_cp);
    // A name of the service's level is the maker's; one of an own level is the user's.
    EXPECT_THROW(MagazynWlasny()->Zapisz("NAZWYPC", nullptr, {{"SYMBOL", "MA241R"}, {"NAZWA", "x"}}),
                 EKatalogTylkoDoOdczytu);
    MagazynWlasny()->Zapisz("NAZWYPC", nullptr, {{"SYMBOL", "MA252R"}, {"NAZWA", "Inne"}});
}

TEST_F(ZbWlasneTest, TheUsersBlocksReplaceTheServicesOnceWritten) {
    serwis.Sql(
        "CREATE TABLE BLOK (TYP TEXT NOT NULL, POZ TEXT NOT NULL, NAZWA TEXT NOT NULL DEFAULT '', P_RO TEXT NOT NULL "
        "DEFAULT '', P_RO2 TEXT NOT NULL DEFAULT '', P_CR TEXT NOT NULL DEFAULT '', P_CS TEXT NOT NULL DEFAULT '', "
        "P_MA TEXT NOT NULL DEFAULT '', P_SP TEXT NOT NULL DEFAULT '', P_NA TEXT NOT NULL DEFAULT '', P_NA2 TEXT NOT "
        "NULL DEFAULT '', PRIMARY KEY (TYP, POZ));"
        "INSERT INTO BLOK (TYP,POZ,NAZWA,P_MA) VALUES ('T','01','Blok A','241R'),('I','01','Blok B','241M');");
    TZbBlok b;
    b.SetZrodlo(&serwis);
    b.Open();
    ASSERT_TRUE(b.Znajdz(true, "01"));
    b.Edit();
    b.FieldByName("NAZWA").SetAsString("Mój blok"_cp);
    b.Post();
    // The user's copy was made from the service's rows; from now on it alone is shown.
    serwis.Sql("UPDATE BLOK SET NAZWA='zmieniony' WHERE TYP='I';");
    b.Close();
    b.Open();
    std::vector<std::string> w;
    for (; !b.Eof(); b.Next())
        w.push_back(b.PoleStr(1) + b.PoleStr(2) + " " + b.PoleStr(3) + " " + b.FieldByName("P_MA").AsString());
    EXPECT_EQ(w, (std::vector<std::string>{"I01 Blok B 241M", "T01 Mój blok 241R"_cp}));
    EXPECT_EQ(MagazynWlasny()->Zasieg("BLOK"), TZasiegWlasny::Lokalny);
}

TEST_F(ZbWlasneTest, TheDictionaryKeepsNamesAndCardsOfTheUser) {
    serwis.Sql(
        "CREATE TABLE SLOWNIK1 (SYM TEXT PRIMARY KEY, NAZ TEXT NOT NULL DEFAULT '', KART_Z INTEGER NOT NULL DEFAULT 0,"
        " KART_W INTEGER NOT NULL DEFAULT 0, KART_S INTEGER NOT NULL DEFAULT 0);"
        "INSERT INTO SLOWNIK1 VALUES ('ABC A','Szkoła z serwisu',0,0,0);");
    TZbSlownik d;
    d.SetZrodlo(&serwis);
    d.ZapiszNazwe("ABC01001", 1, "Szkoła nr 1"_cp);  // the service's row of the key is replaced
    d.ZapiszKarty("ABC01001", 3, 4, 5);
    d.Close();
    ZwolnijKatalogiWlasne();
    UstawKatalogiWlasne(dir / "konto");
    d.Open();
    std::vector<std::string> w;
    for (; !d.Eof(); d.Next())
        w.push_back(d.PoleStr(1) + "|" + d.PoleStr(2) + "|" + d.PoleStr(3) + d.PoleStr(4) + d.PoleStr(5));
    EXPECT_EQ(w, (std::vector<std::string>{"ABC A|Szkoła nr 1|000"_cp, "ABC01001||345"}));
}

TEST_F(ZbWlasneTest, TwoCopiesOfTheProgramWriteOwnRecordsSideBySide) {
    Wlasny("1000000+", "pierwszy");  // the table exists before both start
    auto pisz = [](const char* prefix) {
        for (int i = 0; i < 25; ++i)
            MagazynWlasny()->Zapisz("MATER", nullptr,
                                    {{"INDE", prefix + std::to_string(100 + i) + "+"}, {"NAZWA", "x"}});
    };
    const pid_t dziecko = fork();
    ASSERT_GE(dziecko, 0);
    if (dziecko == 0) {
        try {
            pisz("2000");
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    pisz("3000");
    int status = 0;
    waitpid(dziecko, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Each copy sees the other's records as soon as it reads again.
    TMaterialyWlasne m(serwis, 50);
    m.UstawKlucz("X", "INDE");
    m.Open();
    EXPECT_EQ(m.RecordCount(), 51);
    EXPECT_TRUE(m.FindKey({"2000124+"}));
    EXPECT_TRUE(m.FindKey({"3000100+"}));
}

TEST_F(ZbWlasneTest, TablesWithoutAFolderAreRefused) {
    ZwolnijKatalogiWlasne();
    TMaterDBF t;  // bound to the price-level folder, which no account has set
    try {
        t.OtworzLubUtworz(true);
        ADD_FAILURE();
    } catch (const EZbiory& e) {
        EXPECT_NE(e.Message().find("Nie ustawiono folderu danych"_cp), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists("MATER.DBF"));
}

// ---------------------------------------------------------------- the account's folder

TEST(ZbWlasneKonto, FolderNamesOfLogins) {
    const std::vector<std::pair<std::string, std::string>> przypadki = {
        {"Zbyszek"_cp, "zbyszek"_cp}, {"jan.kowalski-2_x"_cp, "jan.kowalski-2_x"_cp},
        {"Łukasz"_cp, "%B3ukasz"_cp}, {"a/b c"_cp, "a%2Fb%20c"_cp},
        {".."_cp, "%2E%2E"_cp},       {"."_cp, "%2E"_cp},
        {"a..b"_cp, "a..b"_cp},       {"%41"_cp, "%2541"_cp},
    };
    for (const auto& [login, folder] : przypadki) EXPECT_EQ(NazwaFolderuKonta(login), folder) << login;
    EXPECT_THROW(NazwaFolderuKonta(""), EZbiory);
}

TEST(ZbWlasneKonto, TheAccountsFoldersArePrivateAndNeverLinks) {
    TempDir dir;
    const std::string dane = dir / "dane";
    ZmiennaSrodowiska xdg("XDG_DATA_HOME", dane);
    UstawKatalogiKonta("Zbyszek");
    EXPECT_EQ(KatalogCen, dane + "/lurax/zbyszek/CEN/");
    EXPECT_EQ(KatalogNorm, dane + "/lurax/zbyszek/KNR/");
    namespace fs = std::filesystem;
    for (const auto& p : {dane + "/lurax/zbyszek", KatalogCen, KatalogNorm})
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
    ZwolnijKatalogiWlasne();
    EXPECT_TRUE(KatalogCen.empty());

    // Another account's folder planted as a link is refused, and nothing is set.
    fs::create_directories(dir / "obcy");
    fs::create_symlink(dir / "obcy", dane + "/lurax/ewa");
    EXPECT_THROW(UstawKatalogiKonta("Ewa"), EZbiory);
    EXPECT_TRUE(KatalogCen.empty());
    EXPECT_EQ(MagazynWlasny(), nullptr);
}

}  // namespace
}  // namespace lurax
