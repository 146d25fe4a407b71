// The print-template tables: storing a template and finding it by its key.
#include "ZbioryInneFixture.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryWydr.h"

#include <utility>

namespace lurax {
namespace {

using test::ZbioryInneTest;

void Zapisz(TWydrukiDBF& t, const std::string& nazwa, std::uint8_t typ, bool domyslny, bool tradycyjny,
            const std::string& tresc) {
    TMemoryStream s;
    s.WriteBuffer(tresc.data(), static_cast<std::int64_t>(tresc.size()));  // the position stands at the end
    t.Append();
    t.UstawPoleStr(TWydrukiDBF::NAZWA, nazwa);
    ZapiszSzablon(t, {typ, &s, domyslny, tradycyjny});
    t.Post();
}

TEST_F(ZbioryInneTest, TemplateTablesLiveInTheirFolders) {
    TWydrukiDBF wydruki;
    TWydrSysDBF sys;
    EXPECT_EQ(wydruki.PelnaNazwa(), dir / "wsp/WYDRUKI.DBF");
    EXPECT_EQ(sys.PelnaNazwa(), dir / "sys/WYDRSYS.DBF");
    Nowa(sys);
    EXPECT_EQ(sys.Tabela()->FieldCount(), 5);
    EXPECT_EQ(sys.IndexName(), "XWYD");
}

// Without a shared folder the user's templates are kept in the signed-in account's folder;
// before sign-in they have no folder and opening them is refused.
TEST_F(ZbioryInneTest, UserTemplatesWithoutASharedFolderLiveInTheAccount) {
    KatalogWspolny.clear();
    const std::string konto = std::exchange(KatalogKonta, Folder("konto"));
    TWydrukiDBF w;
    EXPECT_EQ(w.PelnaNazwa(), dir / "konto/WYDRUKI.DBF");
    EXPECT_NO_THROW(w.OtworzLubUtworz(true));
    KatalogKonta.clear();
    TWydrukiDBF bez;
    EXPECT_THROW(bez.OtworzLubUtworz(true), EZbiory);
    KatalogKonta = konto;
}

TEST_F(ZbioryInneTest, StoredTemplateIsFoundByItsKey) {
    TWydrukiDBF t;
    Nowa(t);
    Zapisz(t, "#NOWY#", 3, true, false, std::string("szablon\0domyslny", 16));
    Zapisz(t, "Moj", 0x23, false, true, "wlasny");  // only the low four bits are the kind

    ASSERT_TRUE(ZnajdzSzablon(t, false, true, "Moj", 3));
    EXPECT_EQ(t.PoleInt(TWydrukiDBF::TYP), 3);
    EXPECT_TRUE(t.PoleBool(TWydrukiDBF::TRADYCYJNY));
    EXPECT_EQ(t.BlobData(t.PoleBlob(TWydrukiDBF::STREAM)), "wlasny");

    // A default template answers for either kind of estimate; an ordinary one does not.
    for (bool trad : {false, true}) {
        ASSERT_TRUE(ZnajdzSzablon(t, true, trad, "#NOWY#", 3)) << trad;
        EXPECT_EQ(t.PoleInt(TWydrukiDBF::TYP), 19);
        EXPECT_EQ(t.BlobData(t.PoleBlob(TWydrukiDBF::STREAM)), std::string("szablon\0domyslny", 16));
    }
    EXPECT_FALSE(ZnajdzSzablon(t, false, false, "Moj", 3));
    EXPECT_FALSE(ZnajdzSzablon(t, false, true, "#NOWY#", 3));  // without the mark
    EXPECT_FALSE(ZnajdzSzablon(t, false, true, "Mo", 3));      // the whole name
}

TEST_F(ZbioryInneTest, StoringIntoABrowsedRecordEditsAndPostsIt) {
    TWydrukiDBF t;
    Nowa(t);
    Zapisz(t, "A", 1, true, true, "stary");
    TMemoryStream s;
    s.WriteBuffer("nowy", 4);
    ZapiszSzablon(t, {2, &s, false, true});
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
    t.Close();
    t.Aktywuj();
    ASSERT_TRUE(ZnajdzSzablon(t, false, true, "A", 2));
    EXPECT_EQ(t.BlobData(t.PoleBlob(TWydrukiDBF::STREAM)), "nowy");
    EXPECT_EQ(t.RecordCount(), 1);
}

}  // namespace
}  // namespace lurax
