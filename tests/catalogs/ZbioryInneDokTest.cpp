// Documents and their items, recent estimates and the older estimate table: each table made
// and read back, and the documents of the three older layouts converted.
#include "ZbioryInneFixture.h"

#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"

#include <memory>

namespace lurax {
namespace {

using test::ZbioryInneTest;

// Tables are made in the fixture's temporary folders and checked against the dBASE engine, which
// works on the same files without the table classes. The first test creates every table, adds a
// record through the engine and reads it through the class; the next two cover rounding and
// read-only opening. UkladDok gives the fields of the older document layouts. The conversion test
// writes them with StaryPlik, expects a plain Aktywuj to throw, and then converts through
// OtworzLubUtworz(true). A file that fits no layout must end in the missing-field error instead.
TEST_F(ZbioryInneTest, EachTableIsCreatedInItsFolderAndReadBack) {
    const struct {
        std::function<std::unique_ptr<TZbiorDBF>()> nowa;
        std::string plik;
        int pola;
        std::vector<std::string> tagi;
    } tabele[] = {
        {[] { return std::make_unique<TOstatnieDBF>(); }, "dane/OSTATNIE.DBF", 1, {}},
        {[] { return std::make_unique<TDokumentDBF>(); }, "wsp/DOK.DBF", 29, {"DOK_ID", "DOK_NR", "ODB_NIP"}},
        {[] { return std::make_unique<TDokPozycjeDBF>(); }, "wsp/DOK_POZ.DBF", 8, {"PR_ID", "DOK_ID"}},
        {[this] {
             auto t = std::make_unique<TStaryWermatDBF>();
             // This table gets its folder and file name from the caller; the three above have
             // theirs from construction.
             t->DatabaseName = dir / "stare";
             t->TableName = "K0001.DBF";
             return t;
         },
         "stare/K0001.DBF",
         21,
         {}},
    };
    for (const auto& t : tabele) {
        SCOPED_TRACE(t.plik);
        auto z = t.nowa();
        EXPECT_EQ(z->PelnaNazwa(), dir / t.plik);
        z->UtworzZbior();
        {
            // Written by the engine, read back through the numbered fields.
            auto plik = dbase::Table::Open(dir / t.plik);
            EXPECT_EQ(plik->FieldCount(), t.pola);
            dbase::Record r = plik->NewRecord();
            r.SetString(0, "7");
            plik->Append(r);
        }
        // The engine's table has gone out of scope by now, so its hold on the file has ended
        // before the class opens it.
        z->Aktywuj();
        std::vector<std::string> tagi;
        for (const auto& d : z->IndexDefs()) tagi.push_back(d.name);
        EXPECT_EQ(tagi, t.tagi);
        z->First();
        // The class numbers fields from 1 and the engine from 0, so this is the field written
        // above.
        EXPECT_EQ(z->PoleStr(1), "7");
    }
}

TEST_F(ZbioryInneTest, DocumentItemsKeepTheirNumbers) {
    TDokPozycjeDBF p;
    Nowa(p);
    p.Append();
    p.UstawPoleInt(TDokPozycjeDBF::pr_id, 1);
    p.UstawPoleInt(TDokPozycjeDBF::dok_id, 4);
    p.UstawPoleStr(TDokPozycjeDBF::nazwa, "Tynk");
    p.UstawPoleFloat(TDokPozycjeDBF::ilosc, 12.3456L);
    p.UstawPoleFloat(TDokPozycjeDBF::cena, 19.999L);
    p.UstawPoleStr(TDokPozycjeDBF::podatek, "23");
    p.Post();
    // Closing and opening again makes the checks read what was stored, not what the record buffer
    // held.
    p.Zamknij();
    p.Aktywuj();
    p.First();
    // Numbers are rounded to the decimals of their field: 12.3456 comes back as 12.346, and 19.999
    // as 20.
    EXPECT_NEAR(p.PoleFloat(TDokPozycjeDBF::ilosc), 12.346L, 1e-9L);
    EXPECT_NEAR(p.PoleFloat(TDokPozycjeDBF::cena), 20.0L, 1e-9L);
    EXPECT_EQ(p.PoleStr(TDokPozycjeDBF::podatek), "23");
}

TEST_F(ZbioryInneTest, StaryWermatIsOnlyRead) {
    TStaryWermatDBF t;
    t.DatabaseName = dir / "stare";
    // Given without the extension, unlike K0001.DBF above; creation and opening both have to
    // accept that.
    t.TableName = "K0002";
    t.UtworzZbior();
    t.Aktywuj();
    EXPECT_FALSE(t.CanModify());
}

// The older document layouts: fields as the engine writes them.
std::vector<dbase::FieldDescriptor> UkladDok(int nr) {
    using dbase::CharField;
    using dbase::DateField;
    // These six fields begin every layout. dok_id must stay first, because the conversion test
    // fills it by position 0 and the others by name.
    std::vector<dbase::FieldDescriptor> p = {
        dbase::NumField("dok_id", 6, 0), CharField("dok_typ", 20), CharField("dok_nr", 20),
        CharField("spo_pla", 20),        DateField("dt_spr"),      DateField("dt_pl")};
    // Layout 1 keeps each party's name in one field and its address in another. Layouts 2 and 3
    // split the name in two and add separate fields for postcode and town.
    if (nr == 1) {
        for (auto [n, w] : {std::pair{"spr_naz", 55},
                            {"spr_adr", 55},
                            {"spr_NIP", 20},
                            {"spr_bank", 110},
                            {"odb_naz", 55},
                            {"odb_adr", 55},
                            {"odb_NIP", 20}})
            p.push_back(CharField(n, w));
    } else {
        for (auto [n, w] : {std::pair{"spr_naz1", 100},
                            {"spr_naz2", 100},
                            {"spr_adr", 55},
                            {"spr_kod", 6},
                            {"spr_miasto", 55},
                            {"spr_NIP", 13},
                            {"spr_bank", 110},
                            {"odb_naz1", 100},
                            {"odb_naz2", 100},
                            {"odb_adr", 55},
                            {"odb_kod", 6},
                            {"odb_miasto", 55},
                            {"odb_NIP", 13}})
            p.push_back(CharField(n, w));
    }
    for (const char* t : {"tekst1", "tekst2", "tekst3", "tekst4"}) p.push_back(CharField(t, 50));
    // Layout 1 ends here with 17 fields; layout 2 has 25 and layout 3 has 27, against 29 in the
    // present table.
    if (nr == 1) return p;
    p.push_back(CharField("miasto", 20));
    p.push_back(DateField("dnia"));
    if (nr == 3) {
        p.push_back(CharField("im_naz_od", 50));
        p.push_back(CharField("im_naz_spr", 50));
    }
    return p;
}

TEST_F(ZbioryInneTest, DocumentsOfEachOlderLayoutAreConverted) {
    const struct {
        int nr;
        std::string opis;
    } uklady[] = {{1, "Wersja zbioru sprzed 1. kwartału 2002"_cp},
                  {2, "Wersja zbioru sprzed 2. kwartału 2002"_cp},
                  {3, "Wersja zbioru sprzed maja 2003"}};
    for (const auto& u : uklady) {
        SCOPED_TRACE(u.nr);
        // Each round starts without the table, memo, index and other files of the round before.
        // Removing a path that does not exist is no error, so the first round passes too.
        for (const char* ext : {"DOK.DBF", "DOK.DBT", "DOK.MDX", "DOK.DB$", "DOK.DT$"})
            std::filesystem::remove(dir / (std::string("wsp/") + ext));
        StaryPlik(dir / "wsp/DOK.DBF", UkladDok(u.nr), 2, [&](dbase::Record& r, int i) {
            const auto& t = r.Owner();
            r.SetInteger(0, 10 + i);
            r.SetString(t.FieldIndex("dok_typ"), "Faktura VAT duza");  // 16: cut to 15
            r.SetString(t.FieldIndex(u.nr == 1 ? "spr_naz" : "spr_naz1"), "Sprzedawca");
            r.SetString(t.FieldIndex(u.nr == 1 ? "odb_naz" : "odb_naz1"), "Odbiorca");
            r.SetString(t.FieldIndex("odb_NIP"), "123-456");
            r.SetString(t.FieldIndex("tekst4"), "T4");
            if (u.nr == 3) r.SetString(t.FieldIndex("im_naz_od"), "Jan");
        });
        TDokumentDBF d;
        try {
            d.Aktywuj();
            ADD_FAILURE() << "no conversion asked";
        } catch (const EZbioryKonwersja& e) {
            EXPECT_EQ(e.Typ, u.nr);
            EXPECT_EQ(e.Opis, u.opis);
        }
        // The same object is used after the failed opening, so the exception must leave it fit for
        // another try.
        d.OtworzLubUtworz(true);
        ASSERT_TRUE(d.Active());
        EXPECT_EQ(d.RecordCount(), 2);
        d.First();
        EXPECT_EQ(Pole(d, "dok_id"), "10");
        EXPECT_EQ(Pole(d, "dok_typ"), "Faktura VAT duz");
        EXPECT_EQ(Pole(d, "spr_naz1"), "Sprzedawca");
        EXPECT_EQ(Pole(d, "odb_naz1"), "Odbiorca");
        EXPECT_EQ(Pole(d, "odb_NIP"), "123-456");
        EXPECT_EQ(Pole(d, "tekst4"), "T4");
        // Only layout 3 has this field; for the other two the converted record keeps it empty.
        EXPECT_EQ(Pole(d, "im_naz_od"), u.nr == 3 ? "Jan" : "");
        // In DOK_ID order the last record is the one with the highest number, which shows that the
        // index covers the converted records.
        d.SetIndexName("DOK_ID");
        d.Last();
        EXPECT_EQ(Pole(d, "dok_id"), "11");
    }
}

TEST_F(ZbioryInneTest, DocumentsOfNoKnownLayoutKeepTheMissingFieldError) {
    // The empty callback is never called, as no records are asked for.
    StaryPlik(dir / "wsp/DOK.DBF", {dbase::NumField("dok_id", 6, 0)}, 0, nullptr);
    TDokumentDBF d;
    try {
        d.Aktywuj();
        FAIL() << "opened";
    } catch (const EZbioryBrakPola& e) {
        // dok_typ is named because dok_id, the one field before it that the file needs, is
        // present.
        EXPECT_NE(e.Message().find("Brak pola: dok_typ"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace lurax
