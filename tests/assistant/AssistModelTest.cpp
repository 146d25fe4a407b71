// The index document, conditions, page ids, topic-list walks, geometry and row addresses.
#include "assistant/uAssistArchiwum.h"
#include "assistant/uAssistGeometria.h"
#include "assistant/uAssistKosztorys.h"
#include "assistant/uAssistWarunki.h"
#include "assistant/uAssistXml.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <map>

namespace lurax {
namespace {

using namespace assist;

// Builds the smallest document for the header check. The version "-" leaves the attribute out,
// while "" writes it empty; the cases below expect the same error for both.
std::string Naglowek(const std::string& info, const std::string& wersja) {
    return "<Assist info=\"" + info + "\"" + (wersja == "-" ? "" : " version=\"" + wersja + "\"") +
           "><Script id=\"A\"/></Assist>";
}

// The info text must begin with "Lurax" in exactly this case, and more may follow it. Version
// "0.2" is refused although "0.20" loads, so the two are not treated as equal numbers.
TEST(AssistDocument, InfoAndVersionAreChecked) {
    struct Case {
        const char* info;
        const char* version;
        const char* error;  // nullptr: loads
    } cases[] = {
        {"Lurax pomoc", "0.21", nullptr},
        {"Lurax", "0.20", nullptr},
        {"Lurax", "1.0", nullptr},
        {"Lurax", "0.2", "Nieprawidłowa wersja pliku pomocy"},
        {"Lurax", "", "Nieprawidłowa wersja pliku pomocy"},
        {"Lurax", "-", "Nieprawidłowa wersja pliku pomocy"},
        {"Pomoc Lurax", "0.21", "Nieprawidłowy format pliku pomocy"},
        {"lurax", "0.21", "Nieprawidłowy format pliku pomocy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.info) + " " + c.version);
        TAssistDokument d;
        if (!c.error) {
            EXPECT_NO_THROW(d.Wczytaj(Naglowek(c.info, c.version)));
            continue;
        }
        try {
            d.Wczytaj(Naglowek(c.info, c.version));
            ADD_FAILURE() << "loaded";
        } catch (const ESafeException& e) {
            // Messages are held in the program's code page, so the UTF-8 text of the table is
            // converted before comparing.
            EXPECT_EQ(e.Message(), FromUtf8(c.error));
        }
    }
}

TEST(AssistDocument, BrokenDocumentAndWindows1250) {
    TAssistDokument d;
    try {
        // The Script element is never closed, so parsing fails. Only the start of the message is
        // checked, as rfind with position 0 matches nowhere else; the text after the bracket is
        // left open.
        d.Wczytaj("<Assist info=\"Lurax\" version=\"0.20\"><Script>");
        ADD_FAILURE();
    } catch (const EAssistError& e) {
        EXPECT_EQ(e.Message().rfind("Problem z załadowaniem pliku pomocy.\r\n("_cp, 0), 0u);
    }
    // A document declared in windows-1250 keeps its Polish letters.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><Assist info=\"Lurax\" version=\"0.20\">"
        "<Script id=\"A\" title=\""_cp +
        "Szkółka"_cp + "\"/></Assist>";
    // The same object is loaded again after the failure, which shows that a failed load does not
    // spoil it.
    d.Wczytaj(xml);
    // Both the script id and the attribute name are found whatever their case: "a" finds "A" and
    // "TITLE" finds "title".
    EXPECT_EQ(Atr(d.Skrypt("a"), "TITLE"), "Szkółka"_cp);
}

// Shared by several tests below, which depend on its details: the first script has no topic list,
// element names come in mixed case, 03.z has no title, 05.v is skipped, 06.u has plusminus 0, and
// a STEP follows the list.
const char* kDokument = R"(<Assist info="Lurax" version="0.20">
  <Script id="Pierwszy"><Step id="01.a"/></Script>
  <Script id="Szkolka" autorun="1">
    <toc>
      <Item id="01.x" title="Jeden">
        <Item id="02.y" title="Dwa"/>
        <Item id="03.z"><Item id="04.w" title="Ukryty"/></Item>
      </Item>
      <Item id="05.v" title="Pięć" skip="1"/>
      <Item id="06.u" title="Sześć" plusminus="0"/>
      <Item id="07.t" title="Siedem"/>
    </toc>
    <STEP id="03.05"><Next id="" ><Conditions/></Next><Next id="03.07"><Conditions><CtrlVisible ctrl="brak"/></Conditions><Conditions><FormClass value="TKosztorys"/></Conditions></Next></STEP>
    <Step id="03.07"/>
  </Script>
</Assist>)";

TEST(AssistDocument, ScriptsPagesAndTopicItems) {
    TAssistDokument d;
    d.Wczytaj(kDokument);
    // An empty id selects the first script of the document.
    EXPECT_EQ(Atr(d.Skrypt(""), "id"), "Pierwszy");
    const pugi::xml_node s = d.Skrypt("SZKOLKA");
    ASSERT_TRUE(s);
    EXPECT_TRUE(TAssistDokument::Krok(s, "01.x/03.05"));  // the last part names the page
    EXPECT_FALSE(d.Skrypt("Brak"));
    // A path is followed level by level, while a bare id is found at any depth, as the next line
    // shows.
    EXPECT_EQ(Atr(TAssistDokument::ZnajdzElementSpisu(s, "01.x/03.z/04.w"), "title"), "Ukryty");
    EXPECT_TRUE(TAssistDokument::ZnajdzElementSpisu(s, "04.w"));
    // 04.w exists, but under 03.z and not under 02.y, so this path leads nowhere.
    EXPECT_FALSE(TAssistDokument::ZnajdzElementSpisu(s, "02.y/04.w"));
    EXPECT_FALSE(TAssistDokument::ZnajdzElementSpisu(d.Skrypt(""), "01.a"));  // no topic list
}

// A leading dot keeps the number of the current page; each plus or minus before it moves the
// number by one, with two digits kept. From 09.03, "++.01" gives 9 + 2 = 11, so 11.01. A request
// without such a prefix is taken as it stands, and a current page without a number, such as
// "intro", leaves the request unresolved.
TEST(AssistDocument, RelativePageIds) {
    struct Case {
        const char* current;
        const char* request;
        const char* result;
    } table[] = {
        {"03.05", ".07", "03.07"},   {"03.05", "+.01", "04.01"},         {"03.05", "-.02", "02.02"},
        {"09.03", "++.01", "11.01"}, {"03.05", "04.01", "04.01"},        {"intro", ".05", ".05"},
        {"03.05", "nowy", "nowy"},   {"01.nowy", "+.nazwy", "02.nazwy"},
    };
    for (const Case& c : table)
        EXPECT_EQ(StronaWzgledna(c.current, c.request), c.result) << c.current << " " << c.request;
    // Only the last part of a path is resolved; the items before it are kept.
    EXPECT_EQ(SciezkaWzgledna("03.05", "01.x/+.01"), "01.x/04.01");
}

// The second argument of Sasiad is the direction, true for forward. The third chooses the tutorial
// walk through nested items, or with false the help walk among siblings.
TEST(AssistDocument, TopicListWalks) {
    TAssistDokument d;
    d.Wczytaj(kDokument);
    const pugi::xml_node s = d.Skrypt("Szkolka");
    auto item = [&](const char* id) { return TAssistDokument::ZnajdzElementSpisu(s, id); };
    // A missing neighbour shows up as "-", so the end of a walk can be compared like an id.
    auto id = [](pugi::xml_node n) { return n ? Atr(n, "id") : std::string("-"); };
    // Tutorial: into nested items, passing untitled and skipped ones; help: siblings only.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("01.x"), true, true)), "02.y");
    // Backwards from a first child the walk reaches its parent, here 01.x.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("02.y"), false, true)), "01.x");
    // 03.z is passed over for lack of a title, yet its child 04.w is still visited.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("02.y"), true, true)), "04.w");
    // The walk climbs out of 03.z and 01.x, then passes 05.v because of skip="1". plusminus="0"
    // does not matter to the tutorial walk.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("04.w"), true, true)), "06.u");
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("07.t"), true, true)), "-");  // a Step ends the walk
    // Going back, it passes 05.v again and then enters 01.x from its end, so the deepest last item
    // comes first.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("06.u"), false, true)), "04.w");
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("01.x"), false, true)), "-");
    // skip="1" counts only in the tutorial walk, so the help walk stops at 05.v.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("01.x"), true, false)), "05.v");
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("05.v"), true, false)), "07.t");  // plusminus 0 passed over
    // 02.y is the first child, and the help walk does not climb to the parent.
    EXPECT_EQ(id(TAssistDokument::Sasiad(item("02.y"), false, false)), "-");
}

// A context whose answers the test sets.
struct FakeKontekst : IAssistKontekst {
    // Controls by name; a name not in the map is answered with nullopt, which stands for a control
    // that does not exist.
    std::map<std::string, TStanKontrolki> kontrolki;
    std::string klasa, tytul;
    std::optional<std::string> widok;
    // Not owned. Null means that the current window is not an estimate.
    IKosztorysAsystenta* kosztorys = nullptr;
    bool watek = false;
    std::optional<TStanKontrolki> Kontrolka(const std::string& n) override {
        auto it = kontrolki.find(n);
        return it == kontrolki.end() ? std::nullopt : std::optional(it->second);
    }
    std::string KlasaOkna() override { return klasa; }
    std::string TytulOkna() override { return tytul; }
    std::optional<std::string> WidokOkna() override { return widok; }
    IKosztorysAsystenta* Kosztorys() override { return kosztorys; }
    bool WatekDziala() override { return watek; }
};

// An estimate of six rows, 0 to 5, with row 2 current. Only group 3 exists, at row 4. A row
// without an entry in pozycje has no item, and pokazany keeps the last row scrolled to, or -1.
struct FakeKosztorys : IKosztorysAsystenta {
    int biezacy = 2, liczba = 6, pokazany = -1;
    std::map<int, TPozycjaAsystenta> pozycje;
    bool edytor = false;
    int stan = 0, pole = 1;
    int BiezacyWiersz() override { return biezacy; }
    int LiczbaWierszy() override { return liczba; }
    int WierszGrupy(int n) override { return n == 3 ? 4 : -1; }
    void PokazWiersz(int w) override { pokazany = w; }
    std::optional<TPozycjaAsystenta> PozycjaWWierszu(int w) override {
        auto it = pozycje.find(w);
        return it == pozycje.end() ? std::nullopt : std::optional(it->second);
    }
    std::string RodzajWiersza(int) override { return "rwPozycja"; }
    bool EdytorOtwarty() override { return edytor; }
    std::string RodzajEdytowanego() override { return "rwPozycja"; }
    bool ListaEdytora() override { return false; }
    int StanEdycji() override { return stan; }
    int BiezacePole() override { return pole; }
    // Zero and negative numbers give the symbol, others a text with the number in it, so a test
    // can tell which field was asked for.
    std::string TekstPolaEdytora(int n) override { return n <= 0 ? "KNR 2-02" : "pole" + std::to_string(n); }
};

// Evaluates a single condition element given as text. The node is only a handle into d, so the
// document has to stay alive during the check.
bool Warunek(const std::string& xml, IAssistKontekst& k) {
    pugi::xml_document d;
    d.load_string(xml.c_str());
    return SprawdzWarunek(d.document_element(), k);
}

TEST(AssistConditions, ConditionElements) {
    FakeKontekst k;
    k.kontrolki["btn"] = {true, true, true, true, true, true, std::string("Dalej")};
    // This control exists but has no text, which is why CtrlText fails on it even when compared
    // with an empty value.
    k.kontrolki["ukryty"] = {false, false, true, false, true, false, std::nullopt};
    k.klasa = "TKosztorys";
    k.tytul = "Kosztorys SZKOLKA";
    k.widok = "10003";
    FakeKosztorys kos;
    kos.pozycje[2] = {true, false, false, 'N', "KNR 2-02"};
    // A control that does not exist fails its condition for value="0" as well; only the not
    // attribute turns that round, and its mere presence is enough. In text conditions mode 1
    // matches the beginning and mode 2 any part, an unknown mode such as 7 never holds, and case
    // counts unless casesen is "0".
    struct Case {
        const char* xml;
        bool holds;
    } cases[] = {
        {R"(<CtrlVisible ctrl="btn"/>)", true},
        {R"(<CtrlVisible ctrl="ukryty" value="0"/>)", true},
        {R"(<CtrlVisible ctrl="brak"/>)", false},
        {R"(<CtrlVisible ctrl="brak" value="0"/>)", false},
        {R"(<CtrlVisible ctrl="brak" not=""/>)", true},
        {R"(<CtrlEnabled ctrl="ukryty" value="0"/>)", true},
        {R"(<CtrlFocused ctrl="btn"/>)", true},
        {R"(<CtrlFocused ctrl="ukryty" value="0"/>)", true},
        {R"(<CtrlChecked ctrl="btn"/>)", true},
        {R"(<CtrlChecked ctrl="ukryty" value="0"/>)", true},
        {R"(<CtrlText ctrl="btn" value="dal" mode="1" casesen="0"/>)", true},
        {R"(<CtrlText ctrl="btn" value="dal" mode="1"/>)", false},
        {R"(<CtrlText ctrl="btn" value="ale" mode="2"/>)", true},
        {R"(<CtrlText ctrl="btn" value="Dalej" mode="7"/>)", false},
        {R"(<CtrlText ctrl="ukryty" value=""/>)", false},
        {R"(<FormClass value="TKosztorys"/>)", true},
        {R"(<FormClass value="tkosztorys"/>)", false},
        {R"(<FormCaption value="szkolka" mode="2" casesen="0"/>)", true},
        {R"(<FormInfo value="10003"/>)", true},
        {R"(<AssistEvents value="0"/>)", true},
        {R"(<ctrlvisible ctrl="btn"/>)", false},  // condition names as written
        {R"(<Unknown/>)", false},
        {R"(<KosztPoz/>)", false},  // not an estimate window
    };
    for (const Case& c : cases) EXPECT_EQ(Warunek(c.xml, k), c.holds) << c.xml;

    // Set only now, because the last case of the table above needs a window without an estimate.
    k.kosztorys = &kos;
    // Only the current row 2 holds an item, so row="+1" leads to row 3 and fails. KosztEdytor
    // fails here because the editor is still closed.
    const Case estimate[] = {
        {R"(<KosztPoz rozwpoz="1" typ="N"/>)", true}, {R"(<KosztPoz rozwpoz="0"/>)", false},
        {R"(<KosztPoz sym="KNR 2-02"/>)", true},      {R"(<KosztPoz sym="KNR 2-03"/>)", false},
        {R"(<KosztPoz sym="knr" mode="1"/>)", false},  // the symbol's case always counts
        {R"(<KosztPoz row="+1"/>)", false},           {R"(<KosztEdytor/>)", false},
    };
    for (const Case& c : estimate) EXPECT_EQ(Warunek(c.xml, k), c.holds) << c.xml;
    kos.edytor = true;
    // With a value, field picks the text to compare: field 3 gives "pole3" although field 1 is
    // current. Without a value, field must be the current one, so "2" fails. Without a field, the
    // value is compared with the symbol. Edit state 0 matches "popraw" and not "dodaj".
    const Case editor[] = {
        {R"(<KosztEdytor type="rwPozycja" lb="0"/>)", true}, {R"(<KosztEdytor value="KNR" mode="1"/>)", true},
        {R"(<KosztEdytor value="pole3" field="3"/>)", true}, {R"(<KosztEdytor mode="popraw"/>)", true},
        {R"(<KosztEdytor mode="dodaj"/>)", false},           {R"(<KosztEdytor field="2"/>)", false},
    };
    for (const Case& c : editor) EXPECT_EQ(Warunek(c.xml, k), c.holds) << c.xml;
}

// The first Next has an empty id and must be passed over. The second has two Conditions groups,
// one on a control and one on the window class, and either is enough.
TEST(AssistConditions, GroupsAreOredAndNextNeedsAnId) {
    TAssistDokument d;
    d.Wczytaj(kDokument);
    const pugi::xml_node krok = TAssistDokument::Krok(d.Skrypt("Szkolka"), "03.05");
    FakeKontekst k;
    EXPECT_EQ(NastepnaStrona(krok, k), "");  // the empty id is never taken, neither group holds
    k.klasa = "TKosztorys";
    EXPECT_EQ(NastepnaStrona(krok, k), "03.07");
    // The class is cleared so that only the control's group can hold in the last check.
    k.klasa.clear();
    k.kontrolki["brak"] = {true, true, true, false, false, false, std::nullopt};
    EXPECT_EQ(NastepnaStrona(krok, k), "03.07");
}

TEST(AssistEstimate, RowAddresses) {
    FakeKosztorys k;
    // An empty address is the current row, "last" is 6 - 1 = 5, "$" asks for a group, "#" counts
    // from 0, and a sign moves from the current row: 2 + 2 = 4, while 2 - 3 falls before the first
    // row. Whatever does not lead to a row gives -1.
    struct Case {
        const char* address;
        int row;
    } cases[] = {{"", 2},    {"last", 5}, {"$3", 4}, {"$9", -1}, {"#0", 0},
                 {"#6", -1}, {"+2", 4},   {"-2", 0}, {"-3", -1}, {"x", -1}};
    for (const Case& c : cases) {
        // Reset for each case, or a scroll left from the one before could hide a missing or
        // unwanted one.
        k.pokazany = -1;
        EXPECT_EQ(WierszKosztorysu(k, c.address), c.row) << c.address;
        EXPECT_EQ(k.pokazany, c.row >= 0 ? c.row : -1) << c.address;  // a valid row is scrolled to
    }
}

TEST(AssistGeometry, SizeValuesAndAvoidAreas) {
    EXPECT_EQ(RozmiarZWartosci("350", true, 1024, 16), 350);
    // A percentage describes the whole window, so the frame is taken off: 50% of 1024 is 512, less
    // 44 leaves 468. The size calculation tested further down adds the same 44 to the width, and
    // 34 + 32 = 66 to the height.
    EXPECT_EQ(RozmiarZWartosci("50%", true, 1024, 16), 512 - 44);
    EXPECT_EQ(RozmiarZWartosci("50%", false, 768, 16), 384 - 66);
    EXPECT_THROW(RozmiarZWartosci("szeroko", true, 1024, 16), EConvertError);
    const TProstokatAsysty r{100, 200, 300, 260};
    // All zeros mean the whole rectangle.
    EXPECT_EQ(ProstokatUnikania(r, 0, 0, 0, 0), r);
    // Positive numbers are an offset from the left top corner and a size: 100 + 10 = 110, and 110
    // + 50 = 160.
    EXPECT_EQ(ProstokatUnikania(r, 10, 5, 50, 20), (TProstokatAsysty{110, 205, 160, 225}));
    // Negative numbers place each edge outwards from the right bottom corner: 300 + 10 = 310 and
    // 300 + 20 = 320, so the third is not a width added to the first.
    EXPECT_EQ(ProstokatUnikania(r, -10, -5, -20, -30), (TProstokatAsysty{310, 265, 320, 290}));
}

TEST(AssistGeometry, AnchorPositions) {
    const TProstokatAsysty ekran{0, 0, 1000, 800};
    struct Case {
        const char* mode;
        TPunktAsysty p;
    } desktop[] = {{"left", {10, 350}},         {"top", {400, 10}},        {"bottom", {400, 690}},
                   {"lefttop", {10, 10}},       {"leftbottom", {10, 690}}, {"righttop", {790, 10}},
                   {"rightbottom", {790, 690}}, {"center", {400, 350}},    {"rightup", {790, 170}},
                   {"rgup:120", {790, 120}},    {"inne", {790, 350}}};
    // The window is 200 by 100 and keeps 10 from the edges: right is 1000 - 200 - 10 = 790, bottom
    // is 800 - 100 - 10 = 690, and centred is (1000 - 200) / 2 = 400. The number after "rgup:" is
    // the top itself. An unknown word falls back to the right edge, centred in height.
    for (const Case& c : desktop) EXPECT_EQ(PolozenieWObszarze(ekran, c.mode, 200, 100, true), c.p) << c.mode;
    // The area need not begin at zero: 700 - 200 - 10 = 490 across, and 50 + (600 - 100) / 2 = 300
    // down.
    EXPECT_EQ(PolozenieWObszarze({100, 50, 700, 650}, "inne", 200, 100, false), (TPunktAsysty{490, 300}));
    const TProstokatAsysty k{300, 400, 380, 420};
    // A gap of 20 is kept from the control and the middles are level: 300 - 200 - 20 = 80, and 410
    // - 50 = 360.
    EXPECT_EQ(*PolozenieKontrolki(k, "left", 200, 100, 800), (TPunktAsysty{80, 360}));
    EXPECT_EQ(*PolozenieKontrolki(k, "right", 200, 100, 800), (TPunktAsysty{400, 360}));
    // Above and below, the window begins 15 left of the control. Above it is 400 - 100 - 20 = 280,
    // and by default it goes below, at 420 + 20 = 440.
    EXPECT_EQ(*PolozenieKontrolki(k, "above", 200, 100, 800), (TPunktAsysty{285, 280}));
    EXPECT_EQ(*PolozenieKontrolki(k, "", 200, 100, 800), (TPunktAsysty{285, 440}));
    EXPECT_EQ(*PolozenieKontrolki(k, "", 200, 100, 500), (TPunktAsysty{285, 280}));  // would pass the bottom
    // A control at the very left or top of the screen gets no position. In the second case there
    // would be room below it, so this is not a matter of fit.
    EXPECT_FALSE(PolozenieKontrolki({0, 400, 80, 420}, "", 200, 100, 800));
    EXPECT_FALSE(PolozenieKontrolki({300, 0, 380, 20}, "", 200, 100, 800));
    // The window is moved and not cut: its 200 by 100 size stays, with a margin of 10 on the side
    // it came too near.
    EXPECT_EQ(NaEkranie({-5, 3, 195, 103}, 1000, 800), (TProstokatAsysty{10, 10, 210, 110}));
    EXPECT_EQ(NaEkranie({900, 750, 1100, 850}, 1000, 800), (TProstokatAsysty{790, 690, 990, 790}));
}

TEST(AssistGeometry, AvoidPlacement) {
    const TProstokatAsysty praca{0, 0, 1000, 800};
    // The window, the area to avoid and the expected window. In the third case moving down takes
    // only 320 - 300 = 20, less than any other way out. In the last the window is 600 wide and the
    // free bands 200 and 400, so it takes the right one and shrinks to 400.
    struct Case {
        const char* what;
        TProstokatAsysty okno, obszar, wynik;
    } cases[] = {
        // Overlapping the window's right part, room on the left only: it ends at the area's left.
        {"left", {300, 0, 500, 780}, {450, 0, 700, 800}, {250, 0, 450, 780}},
        {"right", {300, 300, 500, 400}, {250, 0, 350, 800}, {350, 300, 550, 400}},
        {"smaller shift below", {300, 300, 500, 400}, {250, 250, 600, 320}, {300, 320, 500, 420}},
        {"apart", {0, 0, 100, 100}, {200, 200, 300, 300}, {0, 0, 100, 100}},
        {"squeezed into the wider band", {300, 0, 900, 800}, {200, 0, 600, 800}, {600, 0, 1000, 800}},
    };
    for (const Case& c : cases) EXPECT_EQ(OminObszary(c.okno, {c.obszar}, praca), c.wynik) << c.what;
}

TEST(AssistGeometry, WindowSizeFromPage) {
    TUstawieniaRozmiaru u;
    TStanRozmiaru s;
    s.Pasek = 16;
    // Stands in for measuring the text: 120 high at any width.
    auto tekst = [](int) { return 120; };
    TRozmiarOkna o = ObliczRozmiar(u, s, tekst);
    EXPECT_EQ(o.Szer, 350 + 44);
    EXPECT_EQ(o.Wys, 120 + 34 + 32);  // height 0 fits the text
    EXPECT_EQ(o.MinWys, 116);
    u.Wys = 1000;
    // Without the bound it would be 1000 + 66 = 1066.
    EXPECT_EQ(ObliczRozmiar(u, s, tekst).Wys, 666);  // clamped to the bounds
    u.Wys = 0;
    // With the list open and sized by the user the old size stays.
    s.ListaOtwarta = true;
    s.UzytkownikZLista = true;
    s.StaraSzer = 700;
    s.StaraWys = 500;
    o = ObliczRozmiar(u, s, tekst);
    EXPECT_EQ(o.Szer, 700);
    EXPECT_EQ(o.Wys, 500);
    // With the list open but not sized by the user, the width is computed anew with 160 added for
    // the list, 350 + 44 + 160 = 554, and the old 100 is dropped. The height stays at the old 500,
    // although the current one is 300.
    s.UzytkownikZLista = false;
    s.StaraSzer = 100;
    s.BiezacaWys = 300;
    o = ObliczRozmiar(u, s, tekst);
    EXPECT_EQ(o.Szer, 350 + 44 + 160);
    EXPECT_EQ(o.Wys, 500);
}

}  // namespace
}  // namespace lurax
