// The help archive as outside input, and the check of the archive the program carries.
#include "assistant/AssistCheck.h"
#include "assistant/KluczePomocy.h"
#include "assistant/uAssistArchiwum.h"
#include "assistant/uAssistXml.h"
#include "core/CpLiteral.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

// One entry for a test archive. With link set, the entry is stored as a Unix symbolic link and
// data holds the link's target instead of file contents.
struct Member {
    std::string name, data;
    bool link = false;
};

// Builds test.ash from the members in the order given and returns its path. The zip sources point
// into members without copying, so the strings must live until zip_close has written the archive;
// a list built in the call lives that long.
std::string MakeZip(const test::TempDir& dir, const std::vector<Member>& members) {
    const std::string path = dir / "test.ash";
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const Member& m : members) {
        zip_source_t* src = zip_source_buffer(z, m.data.data(), m.data.size(), 0);
        const zip_int64_t i = zip_file_add(z, m.name.c_str(), src, ZIP_FL_ENC_RAW);
        // The Unix mode sits in the upper 16 bits of the external attributes, and S_IFLNK there is
        // what makes the entry a link.
        if (m.link) zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    zip_close(z);
    return path;
}

TEST(AssistArchive, MembersByNameAndHostileMembersRefused) {
    test::TempDir dir;
    // One byte over the limit, so the refusal is tested right at its edge.
    const std::string big(TAssistArchiwum::kMaksRozmiar + 1, 'x');
    // The first three members are good ones, stored with either slash. The other six must be
    // refused: two climb out with "..", one is absolute, one has a drive letter, one is a link and
    // one is too big.
    const std::string path = MakeZip(dir, {{"Assist.xml", "<x/>"},
                                           {"Szkolka\\01.nowy.rtf", "{\\rtf1 a}"},
                                           {"Pomoc/01.wstep.rtf", "{\\rtf1 b}"},
                                           {"../ucieczka.lur", "zle"},
                                           {"Pomoc/../../etc.rtf", "zle"},
                                           {"/etc/passwd", "zle"},
                                           {"C:\\dos.rtf", "zle"},
                                           {"Pomoc/link.rtf", "/etc/passwd", true},
                                           {"Pomoc/duzy.rtf", big}});
    TAssistArchiwum a(path);
    // Lookup ignores case and treats both slashes alike: the member stored as Szkolka\01.nowy.rtf
    // is found as szkolka/01.NOWY.rtf.
    EXPECT_EQ(a.Czytaj("ASSIST.XML").value_or(""), "<x/>");
    EXPECT_EQ(a.Czytaj("szkolka/01.NOWY.rtf").value_or(""), "{\\rtf1 a}");
    EXPECT_EQ(a.Czytaj("Pomoc\\01.wstep.rtf").value_or(""), "{\\rtf1 b}");
    for (const char* hostile :
         {"../ucieczka.lur", "Pomoc/../../etc.rtf", "/etc/passwd", "C:\\dos.rtf", "Pomoc/link.rtf", "Pomoc/duzy.rtf"})
        EXPECT_FALSE(a.Czytaj(hostile)) << hostile;
    // Refused members are left out of the list of names too, so only three of the nine remain.
    EXPECT_EQ(a.Nazwy().size(), 3u);
    // Only fixed names of ours are written, inside the folder given.
    ASSERT_TRUE(a.WypakujPlik("Szkolka\\01.nowy.rtf", dir / "assist/", "strona.rtf"));
    std::ifstream in(dir / "assist/strona.rtf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\\rtf1 a}");
    // A refused member must not leave even an empty file behind.
    EXPECT_FALSE(a.WypakujPlik("../ucieczka.lur", dir / "assist/", "x.lur"));
    EXPECT_FALSE(std::filesystem::exists(dir / "assist/x.lur"));
}

TEST(AssistArchive, MissingOrBrokenArchive) {
    test::TempDir dir;
    try {
        TAssistArchiwum a(dir / "brak.ash");
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Brak pliku pomocy:\r"_cp + dir / "brak.ash");
    }
    // A file that exists but is no zip fails with EAssistError, also from the constructor.
    EXPECT_THROW(TAssistArchiwum(dir.Write("zly.ash", "to nie jest zip")), EAssistError);
}

TEST(AssistArchive, CheckFindsMissingTargets) {
    test::TempDir dir;
    // Script S has steps 01.a and 02.b, and T has none. The Next id "+.b" is relative to 01.a and
    // so means 02.b, while the item "T,05.b" names a page of the other script.
    const std::string xml = R"(<A info="Lurax" version="0.20"><Script id="S" default="01.a">
        <TOC><Item id="01.a" title="A"/><Item id="T,05.b" title="B"/><Item id="09.z" title="Z"/></TOC>
        <Step id="01.a"><Next id="+.b"/><Run><Events><Goto id="03.c"/></Events></Run></Step>
        <Step id="02.b"/></Script><Script id="T"/></A>)";
    // Only page 01.a gets a file. Of its three links the two goto ones are faulty; the exec link
    // adds no finding.
    const std::string path = MakeZip(
        dir,
        {{"Assist.xml", xml}, {"S\\01.a.rtf", "{\\rtf1 [[goto,02.b;dalej]] [[goto,T,x;tam]] [[exec,a.pdf;plik]]}"}});
    const TSprawdzenieArchiwum w = SprawdzArchiwumPomocy(TAssistArchiwum(path));
    // One description line for each script, T included although it is empty.
    ASSERT_EQ(w.Opis.size(), 2u);
    EXPECT_EQ(w.Opis[0], "script S: 01.a 02.b");
    const std::vector<std::string> expected = {
        "S,02.b: no page file S\\02.b.rtf",
        "S,01.a Goto: no page \"03.c\" in script \"S\"",
        "S,01.a link \"goto,02.b\": no page file S\\02.b.rtf",
        "S,01.a link \"goto,T,x\": no page \"x\" in script \"T\"",
        "S item \"B\": no page \"05.b\" in script \"T\"",
        "S item \"Z\": no page \"09.z\" in script \"S\"",
    };
    // The findings are looked up one by one, so their order may change without breaking the test.
    for (const std::string& e : expected) EXPECT_NE(std::find(w.Bledy.begin(), w.Bledy.end(), e), w.Bledy.end()) << e;
    EXPECT_EQ(w.Bledy.size(), expected.size() + 1);  // the Next to 02.b also lacks its file
}

TEST(AssistArchive, CarriedArchiveIsCompleteAndCoversTheHelpKeys) {
    TAssistArchiwum a(LURAX_HELP_ARCHIVE);
    const TSprawdzenieArchiwum w = SprawdzArchiwumPomocy(a);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(w.Bledy.empty()) << w.Bledy.front();
    TAssistDokument d;
    d.Wczytaj(*a.Czytaj("Assist.xml"));
    for (const char* key : kKluczePomocy) {
        const std::string k = key;
        // A help key is "script,page", split at its first comma: "Szkolka,01.nowy" would give
        // Szkolka and 01.nowy.
        const std::string script = k.substr(0, k.find(','));
        const std::string page = k.substr(k.find(',') + 1);
        const pugi::xml_node s = d.Skrypt(script);
        ASSERT_TRUE(s) << key;
        EXPECT_TRUE(TAssistDokument::Krok(s, page)) << key;
        // The index and the page files are separate, so a key needs both a Step in the document
        // and an .rtf member.
        EXPECT_TRUE(a.Zawiera(script + "\\" + page + ".rtf")) << key;
    }
    const pugi::xml_node szkolka = d.Skrypt("Szkolka");
    ASSERT_TRUE(szkolka);
    EXPECT_EQ(assist::Atr(szkolka, "autorun"), "1");
    for (const char* page : {"01.nowy", "02.nazwy", "03.pozycje", "04.naklady", "05.popraw"}) {
        const pugi::xml_node krok = TAssistDokument::Krok(szkolka, page);
        ASSERT_TRUE(krok) << page;
        EXPECT_TRUE(assist::Potomek(krok, "Run")) << page;
    }
}

TEST(AssistArchive, ToolChecksTheCarriedArchive) {
    const testing::ToolOutcome ok = testing::RunLurtool({"assist-check", LURAX_HELP_ARCHIVE});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("script Szkolka (tutorial): 00.spis 01.nowy 02.nazwy"), std::string::npos) << ok.out;
    // The newlines on both sides require "ok" to be a line of its own.
    EXPECT_NE(ok.out.find("\nok\n"), std::string::npos);
    test::TempDir dir;
    // The only step has neither a page file nor the estimate its Init element calls for. Both are
    // expected from one run, so the check must go on after its first finding.
    const std::string broken = MakeZip(
        dir,
        {{"Assist.xml",
          R"(<A info="Lurax" version="0.20"><Script id="S"><Step id="01.a"><Init mode="kos"/></Step></Script></A>)"}});
    const testing::ToolOutcome missing = testing::RunLurtool({"assist-check", broken});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("missing: S,01.a: no page file S\\01.a.rtf"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("missing: S,01.a: no lesson estimate S\\01.a.lur"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace lurax
