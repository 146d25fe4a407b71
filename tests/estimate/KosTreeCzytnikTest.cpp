// The header reader of the tree of estimates on folders of estimate files and zipped
// estimates written by our own writers: names of buildings and objects from their first
// estimate, standalone estimates moving to the top level, read errors in place of names, the
// content search text read once, and a reload while the reader runs.
#include "estimate/KosTreeCzytnik.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr_Uslugi.h"
#include "engine/net/PlikLuz.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosTreeLadowanie.h"
#include "estimate/KosztSzukaj.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace lurax {
namespace {

using test::TempDir;

// A filled `nazwa` makes the estimate standalone. The other three fields are then normally left as
// `{}`, and they are written to the file even when empty.
struct TTytulCzytnika {
    std::string budowa, obiekt, robota, nazwa;  // a plain name when `nazwa` is given
};

void ZapiszKosztorys(const std::string& plik, const std::string& symbol, const TTytulCzytnika& t) {
    TWermat2 k(symbol);
    TNazwyKoszt& n = k.Nazwy();
    // The header says whether the name is split into building, object and works. The reader relies
    // on this, not on the symbol, to find standalone estimates.
    n.setPodzialBudObRR(t.nazwa.empty());
    n.setPole(TNazwyKoszt::kProstaNazwa, t.nazwa);
    n.setPole(TNazwyKoszt::kBudowa, t.budowa);
    n.setPole(TNazwyKoszt::kObiekt, t.obiekt);
    n.setPole(TNazwyKoszt::kRodzajRobot, t.robota);
    n.setPole(TNazwyKoszt::kLokaliz1, "Kielce");
    n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina");
    k.ZapiszDoPliku(plik);
}

// A reader over a tree whose reports are kept and handed to the tree as the main thread does.
struct TCzytnikTestowy {
    // The tree is declared before the reader, which is built from it, so it is also destroyed
    // after it.
    TKosTreeDane d;
    TKTDataThread czytnik{d};
    // Guards `raporty`, which the reader thread fills and `Czekaj` empties on the test's thread.
    std::mutex lock;
    std::vector<std::pair<TKTNode*, int>> raporty;

    explicit TCzytnikTestowy(TKosTreeType typ, const std::string& katalog) {
        d.Typ = typ;
        // The tree expects its folder with a closing slash, which `TempDir` paths lack.
        d.Katalog = katalog + "/";
        d.UstawCzytnik(&czytnik);
        // Runs on the reader's thread, so it only notes the node and the flag and leaves the tree
        // alone. It is set before any load, because loading starts the reader.
        czytnik.OnNodeUpdate = [this](TKTNode* n, int f) {
            std::lock_guard l(lock);
            raporty.emplace_back(n, f);
        };
    }
    ~TCzytnikTestowy() {
        // The thread is stopped first: its callback uses `raporty` and `lock`, which are declared
        // after the reader and so destroyed before it.
        czytnik.StopWatku();
        // The tree outlives the reader by a moment during destruction, so it must not keep a
        // pointer to it.
        d.UstawCzytnik(nullptr);
    }
    // Waits until the reader is idle, then hands the reports to the tree in the order they came.
    // Until this call the tree has not taken in names or moved any rows, so tests call it before
    // looking at results.
    void Czekaj() {
        while (czytnik.Dziala()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::lock_guard l(lock);
        // Each report goes in with the generation of its own node, so the tree can refuse one left
        // from an earlier load. Reading that field needs the node alive, which is why the reload
        // test holds the old nodes.
        for (auto [n, f] : raporty) d.AktualizacjaWezla(n, f, n->Pokolenie);
        raporty.clear();
    }
    std::string Nazwa(const std::string& symbol) {
        TKTNodeRec r;
        TKTElement* e = d.ZnajdzSymbol(symbol);
        return e && e->Wezel->KopiaDanych(r) ? r.Nazwa : "<none>";
    }
    std::vector<std::string> Porzadek() {
        std::vector<std::string> s;
        d.Dla([&](TKTElement* e) { s.push_back(e->Wezel->Symbol); });
        return s;
    }
};

// The five files cover one case each: ABC01001 names its building and object, ABC01002 carries
// other names that must not replace them, ABC02001 is 1200 bytes that are no estimate, ABD01001
// has a plain name, and XYZ01001 follows as the next building.
TEST(KosTreeReader, FolderNamesObjectsFromTheirFirstEstimateAndLiftsStandaloneOnes) {
    TempDir dir;
    ZapiszKosztorys(dir.Path() + "/ABC01001.LUR", "ABC01001", {"Budowa A", "Obiekt A1", "Roboty ziemne", {}});
    ZapiszKosztorys(dir.Path() + "/ABC01002.LUR", "ABC01002", {"Inna budowa", "Inny obiekt", "Roboty drogowe", {}});
    dir.Write("ABC02001.LUR", std::string(1200, 'x'));
    ZapiszKosztorys(dir.Path() + "/ABD01001.LUR", "ABD01001", {{}, {}, {}, "Kosztorys bez budowy"});
    ZapiszKosztorys(dir.Path() + "/XYZ01001.LUR", "XYZ01001", {"Budowa X", "Obiekt X", "Dach", {}});
    TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
    WczytajZrodlo(t.d, {});
    t.Czekaj();

    EXPECT_EQ(t.Nazwa("ABC"), "Budowa A");
    EXPECT_EQ(t.Nazwa("ABC01"), "Obiekt A1");
    EXPECT_EQ(t.Nazwa("ABC01001"), "Roboty ziemne");
    EXPECT_EQ(t.Nazwa("ABC01002"), "Roboty drogowe");
    // An object whose only estimate cannot be read has no name from anywhere.
    EXPECT_EQ(t.Nazwa("ABC02"), std::string(59, '.'));
    // Only the start of the text is compared, as the rest depends on the error. The "\x01" stands
    // in a literal of its own because "B" is a hexadecimal digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(t.Nazwa("ABC02001").rfind("\x01" + "BŁĄD ODCZYTU: "_cp, 0), 0u) << t.Nazwa("ABC02001");
    // The standalone estimate stands before the next building, maroon, its empty object and
    // building gone.
    EXPECT_EQ(t.Porzadek(), (std::vector<std::string>{"ABC", "ABC01", "ABC01001", "ABC01002", "ABC02", "ABC02001",
                                                      "ABD01001", "XYZ", "XYZ01", "XYZ01001"}));
    TKTElement* luzem = t.d.ZnajdzSymbol("ABD01001");
    EXPECT_EQ(luzem->Rodzic, nullptr);
    // Colours keep red in the lowest byte, so 0x000080 is dark red and not navy.
    EXPECT_EQ(luzem->Kolor, 0x000080);
    // From its symbol alone ABD01001 looks like an estimate in object ABD01. Its kind changes only
    // once the header has been read and shows a plain name.
    EXPECT_EQ(luzem->Wezel->Rodzaj, kRodzajSamodzielny);
    EXPECT_EQ(t.d.ZnajdzSymbol("ABD"), nullptr);
    EXPECT_EQ(t.d.ZnajdzSymbol("ABD01"), nullptr);
    EXPECT_EQ(t.Nazwa("ABD01001"), "Kosztorys bez budowy");

    // Header texts with their tags, from the record.
    auto linie = [](const TKTLinia* l) {
        std::vector<std::string> v;
        for (; l; l = l->Nastepna) v.push_back(l->Tekst);
        return v;
    };
    // Slot 0 is the text built from the header. An estimate inside a building lists only its
    // works, because the address is found under the building; the standalone one below has name,
    // address and client together.
    EXPECT_EQ(linie(t.d.ZnajdzSymbol("ABC01001")->Wezel->GetTekstSzukania(0)),
              (std::vector<std::string>{"rr:\tRoboty ziemne"}));
    EXPECT_EQ(linie(luzem->Wezel->GetTekstSzukania(0)),
              (std::vector<std::string>{"naz:\tKosztorys bez budowy", "adr:\tKielce", "zam:\tGmina"}));
    EXPECT_EQ(linie(t.d.ZnajdzSymbol("ABC")->Wezel->GetTekstSzukania(0)),
              (std::vector<std::string>{"bud:\tBudowa A", "adr:\tKielce"}));
}

// A file whose extension is in lower case is listed under its symbol and read, whole as well.
TEST(KosTreeReader, FileWithALowerCaseExtensionIsReadByItsSymbol) {
    TempDir dir;
    ZapiszKosztorys(dir.Path() + "/ABC01001.lur", "ABC01001", {"Budowa A", "Obiekt A1", "Roboty ziemne", {}});
    TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
    WczytajZrodlo(t.d, {});
    t.Czekaj();
    EXPECT_EQ(t.Nazwa("ABC01001"), "Roboty ziemne");
    TWermat2 k("ABC01001");
    // This reads the whole estimate by symbol, outside the tree, so the file name with its
    // lower-case extension has to be found from "ABC01001" alone.
    ASSERT_TRUE(CzytajKosztorysZrodla(k, TKosTreeType::kttLurax2001, dir.Path(), "ABC01001", true));
    EXPECT_EQ(k.Nazwy().getPole(TNazwyKoszt::kRodzajRobot), "Roboty ziemne");
}

TEST(KosTreeReader, ContentTextIsReadOnceWithTagsAndWithoutHighlightMarks) {
    TempDir dir;
    // The item's full number is assigned by the engine, so it is taken from the item itself and
    // used to build the expected lines.
    std::string numer;
    {
        TWermat2 k("ABC01001");
        k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty");
        k.Nazwy().setKomentarz("{\\rtf1 uwaga}");
        k.Nazwy().setCPVsymbol("45000000-7");
        k.Nazwy().setCPVnazwa("Roboty budowlane");
        TGrupa* g = k.Grupy().DodajNowa();
        // The "\x02" ends its literal before "betonowe" because "b" is a hexadecimal digit and
        // would join the escape. The expected group line shows the mark gone and the words intact.
        g->setSymbol("1");
        // A source text that carries the highlight marks must not fake a highlight.
        g->setNazwa(
            NaKodWewn("Roboty \x02"
                      "betonowe"));
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNazwa(NaKodWewn("Beton B20"_cp));
        p->setOpis("{\\rtf1 opis}");
        numer = p->getNumerPelny();
        k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234", "033", NaKodWewn("Cement"));
        k.ZapiszDoPliku(dir.Path() + "/ABC01001.LUR");
    }
    TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
    // Stands in for the RTF converter. It drops the 7 characters of "{\rtf1 " and the closing
    // brace, so the 13 characters of "{\rtf1 uwaga}" give "<uwaga>", and the angle brackets prove
    // the text passed through here. It is set before loading because the reader's thread may call
    // it.
    t.czytnik.RtfNaTekst = [](std::string_view rtf) { return "<" + std::string(rtf.substr(7, rtf.size() - 8)) + ">"; };
    WczytajZrodlo(t.d, {});
    t.Czekaj();
    TKTNode* n = t.d.ZnajdzSymbol("ABC01001")->Wezel;
    // Taken once the headers are read, so the difference counts only readings made for the
    // content.
    const int przed = t.czytnik.Odczyty();
    std::vector<std::string> linie;
    // Slot 1 is the content text. Asking for it makes the reader go through the whole file, and
    // the call returns when the lines are ready.
    for (const TKTLinia* l = n->GetTekstSzukania(1); l; l = l->Nastepna) linie.push_back(l->Tekst);
    EXPECT_EQ(t.czytnik.Odczyty(), przed + 1);
    // Item lines begin with the position in the estimate and the full number; the description gets
    // a second line with "(opis)" after the same beginning.
    const std::string poz = "poz:\t1. " + numer;
    EXPECT_EQ(linie, (std::vector<std::string>{"rr:\tRoboty", "kom:\t<uwaga>", "cpv:\t45000000-7, Roboty budowlane",
                                               "gr:\t1, Roboty betonowe", poz + ", Beton B20", poz + "(opis), <opis>",
                                               "rms:\t1234, Cement"}));
    // The second request finds the content ready.
    n->GetTekstSzukania(1);
    EXPECT_EQ(t.czytnik.Odczyty(), przed + 1);
}

TEST(KosTreeReader, ZippedEstimatesAreUnpackedInMemoryAndBadArchivesNamed) {
    TempDir dir;
    // The unpacker is a global hook, so it has to be in place before the load starts the reader.
    RozpakujLuz = [](const std::string& plik, std::string& nazwa) { return RozpakujPlikLuz(plik, nazwa); };
    ZapiszKosztorys(dir.Path() + "/ABC01001.LUR", "ABC01001", {"Budowa", "Obiekt", "Roboty z archiwum", {}});
    SpakujPlikLuz(dir.Path() + "/ABC01001.LUR", dir.Path() + "/ABC01001.LUZ");
    dir.Write("ABC01002.LUZ", "to nie jest zip");
    TCzytnikTestowy t(TKosTreeType::kttLurax2001zip, dir.Path());
    WczytajZrodlo(t.d, {});
    t.Czekaj();
    EXPECT_EQ(t.Nazwa("ABC01001"), "Roboty z archiwum");
    // The error stands in place of the name and gives the file without its folder, so one bad
    // archive leaves the other estimate readable.
    EXPECT_EQ(t.Nazwa("ABC01002"), "\x01" + "BŁĄD ODCZYTU: Nie można rozpakowac pliku: ABC01002.LUZ"_cp);
    // The hook is global and would otherwise stay set for the tests that follow.
    RozpakujLuz = nullptr;
}

TEST(KosTreeReader, AReloadWhileTheReaderRunsDropsTheOldNodesReports) {
    TempDir dir;
    // Forty files give the reader enough work to be likely still busy when the second load begins.
    for (int i = 1; i <= 40; ++i) {
        // Five letters and digits, three more from "%03d" and the closing zero fill the nine bytes
        // exactly; numbers must stay below 1000.
        char s[9];
        std::snprintf(s, sizeof s, "ABC01%03d", i);
        ZapiszKosztorys(dir.Path() + "/" + s + ".LUR", s, {"Budowa", "Obiekt", "Roboty", {}});
    }
    TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
    WczytajZrodlo(t.d, {});
    const std::uint64_t stare = t.d.Pokolenie();
    TKTNode* stary = t.d.ZnajdzSymbol("ABC01040")->Wezel;
    // Keeps the nodes of the first load alive through the reload. Without it `stary` would point
    // to freed memory in the checks below.
    auto hold = t.d.Trzymaj();
    WczytajZrodlo(t.d, {});  // clears (stopping the reader) and loads again
    EXPECT_NE(t.d.Pokolenie(), stare);
    // The report carries the old generation, so the tree refuses it and returns false.
    EXPECT_FALSE(t.d.AktualizacjaWezla(stary, 1, stare));
    // A node of the old load is never read again: the request returns at once.
    stary->Zaladuj(true);
    t.Czekaj();
    // The name comes from the new node with the same symbol, so the second load was read to its
    // end.
    EXPECT_EQ(t.Nazwa("ABC01040"), "Roboty");
}

TEST(KosTreeReader, NodesHeldByAJobOutliveTheirTreeAndAskNoReader) {
    TempDir dir;
    ZapiszKosztorys(dir.Path() + "/ABC01001.LUR", "ABC01001", {"Budowa", "Obiekt", "Roboty", {}});
    // Declared outside the block, so the nodes stay alive after the tree and its reader are
    // destroyed. The `void` type shows that the holder only owns them and reads nothing through
    // it.
    std::shared_ptr<const void> hold;
    TKTNode* n = nullptr;
    {
        TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
        WczytajZrodlo(t.d, {});
        hold = t.d.Trzymaj();
        n = t.d.ZnajdzSymbol("ABC01001")->Wezel;
        // The header has to be read before the block ends, as nothing can load it afterwards.
        t.Czekaj();
    }
    // The reader was detached when the tree went, so the request returns null at once instead of
    // waiting for an answer that cannot come. The name loaded earlier is still in the node.
    EXPECT_EQ(n->GetTekstSzukania(1), nullptr);  // the content stays unread
    EXPECT_EQ(n->GetNazwa(), "Roboty");
}

TEST(KosTreeReader, ASearchInItsOwnThreadWaitsForTheReaderWhileTheTreeRepaints) {
    TempDir dir;
    for (int i = 1; i <= 12; ++i) {
        char s[9];
        std::snprintf(s, sizeof s, "ABC01%03d", i);
        ZapiszKosztorys(dir.Path() + "/" + s + ".LUR", s, {"Budowa", "Obiekt", i == 7 ? "Beton siedem" : "Roboty", {}});
    }
    TCzytnikTestowy t(TKosTreeType::kttLurax2001, dir.Path());
    WczytajZrodlo(t.d, {});
    TZadanieSzukania z;
    // The node list is taken before the search thread starts, and the holder beside it keeps those
    // nodes alive for as long as the job exists.
    z.Wezly = t.d.GetWszystkie();
    z.Trzymaj = t.d.Trzymaj();
    z.Zapytanie = "beton";
    z.Tresc = true;
    std::thread szukanie([&] { z.Wykonaj(nullptr); });
    // Meanwhile the main thread paints: it asks for rows without waiting.
    for (int i = 0; i < 50; ++i) {
        // `false` asks for the row without waiting, as painting must. The search in the other
        // thread does wait for each content, so both kinds of request reach the reader at the same
        // time.
        t.d.Dla([](TKTElement* e) { e->Wezel->Zaladuj(false); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Joining first lets the results be read below without a lock.
    szukanie.join();
    t.Czekaj();
    ASSERT_EQ(z.Wyniki.size(), 1u);
    EXPECT_EQ(z.Wyniki[0].Wezel->Symbol, "ABC01007");
    // The query "beton" is found in "Beton", so case does not matter, and the match is enclosed in
    // \x01 and \x02 with its own spelling kept. The literal is split after \x01 because "Be" would
    // extend the escape.
    EXPECT_EQ(z.Wyniki[0].Linia,
              "rr:\t\x01"
              "Beton\x02 siedem");
}

}  // namespace
}  // namespace lurax
