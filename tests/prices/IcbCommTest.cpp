// The client binding, result codes and records; the query thread; the price file reader and
// its filter.
#include "FakeIcb.h"

#include "core/CpLiteral.h"
#include "prices/IcbComm.h"
#include "prices/IcbQueryThread.h"
#include "prices/PlikICB.h"

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::test;

// Runs the client binding, the query thread and the price file reader against a fake client held
// in memory, and checks the fixed-layout records at their offsets. A test puts data, delays or a
// failure on the fake, lets the real code run, then checks the result and often the fake's call
// log, Wywolania, where the closing call must stand last. The bound client, the NieZwalniaj() flag
// and TPlikICB::OdstepPostepu are shared by the whole process, so several tests release or reset
// them themselves.
TEST(IcbBinding, CodesGiveTheirTextsAndOnlyFailuresRaise) {
    KlientTestowy t;
    t.k->TekstBledu = "Serwer nie odpowiada";
    t.k->PoziomBledu = 3;
    ZaladujIcb();
    // Code 4 passes as a success but brings a fixed text, not TekstBledu. The failures join the
    // client's text and level with the code: 0x1FE keeps only 0xFE, 254 unsigned, which reads as
    // -2.
    struct Case {
        int kod;
        bool ok;
        std::string tekst;
    } cases[] = {
        {0, true, ""},
        {4, true, "Nie znaleziono żadnego pasującego rekordu"_cp},
        {7, false, "Serwer nie odpowiada\r(ErrLevel=3, ErrCode=7)"},
        // Only the low byte counts, read as signed.
        {0x1FE, false, "Serwer nie odpowiada\r(ErrLevel=3, ErrCode=-2)"},
    };
    for (const Case& c : cases) {
        // The "?" must be overwritten even for code 0, whose expected text is empty.
        std::string tekst = "?";
        EXPECT_EQ(KodIcb(c.kod, tekst), c.ok) << c.kod;
        EXPECT_EQ(tekst, c.tekst) << c.kod;
    }
    EXPECT_NO_THROW(SprawdzIcb(0));
    // KodIcb accepts code 4, yet SprawdzIcb throws for it, with a type of its own so that a caller
    // can catch "no record" by itself.
    EXPECT_THROW(SprawdzIcb(4), EIcbNoRec);
    EXPECT_THROW(SprawdzIcb(7), EIcbError);
}

TEST(IcbBinding, BindsOnceAndRefusesAClientLackingAnOperation) {
    {
        KlientTestowy t;
        ZaladujIcb();
        ZaladujIcb();
        // The second load finds the client already bound and creates no other.
        EXPECT_EQ(t.utworzone, 1);
        ZwolnijIcb();
        EXPECT_FALSE(IcbZaladowana());
    }
    KlientTestowy t;
    // One lacking operation is enough to fail the load; the message names it and nothing stays
    // half bound.
    t.k->Brakujace = {"Posprzataj"};
    try {
        ZaladujIcb();
        FAIL();
    } catch (const EIcbDLLError& e) {
        EXPECT_EQ(e.Message(), "IcbComm.dll - brak funkcji \"Posprzataj\".");
    }
    EXPECT_FALSE(IcbZaladowana());
}

TEST(IcbBinding, TheSystemsOwnClientSaysItIsUnavailable) {
    // A client still bound would satisfy the load, since loading twice creates nothing new, so it
    // is released before the installed one is replaced by an empty one.
    ZwolnijIcb();
    UstawKlientaIcb({});
    try {
        ZaladujIcb();
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(),
                  "Korzystanie z Intercenbudu niemożliwe.\r"
                  "Biblioteka klienta Intercenbudu nie jest dostępna w tym systemie."_cp);
    }
    EXPECT_FALSE(IcbZaladowana());
}

TEST(IcbRecords, LoginAndQueryRecordsHoldTheirFieldsAndNothingElse) {
    // Texts are cut to leave room for the ending zero: 45 letters become 40 in a field of 41
    // bytes, and 13 become 10 in a field of 11. The version loses its dots, "12.05.c" giving
    // "1205c".
    const TIcbRekordLogowania l = RekordLogowania(std::string(45, 'u'), "tajnehaslo123", "12.05.c");
    EXPECT_EQ(l.Tekst(0, 41), std::string(40, 'u'));
    EXPECT_EQ(l.Tekst(41, 11), "tajnehaslo");
    EXPECT_EQ(l.Tekst(52, 4), "LUR");
    EXPECT_EQ(l.Tekst(57, 7), "1205c");
    EXPECT_EQ(l.Bajty[64], 'H');
    // No partner account of the program's own: its fields stay empty.
    for (std::size_t i = 65; i < l.Bajty.size(); ++i) EXPECT_EQ(l.Bajty[i], 0) << i;

    // A name is sent with a leading "*", but an empty one leaves byte 0 at zero instead of a lone
    // "*". Byte 298 follows the flag: 'S' for false, 'M' for true.
    const TIcbRekordZapytania tylkoProducent = RekordZapytania("", "", false, "ABC");
    EXPECT_EQ(tylkoProducent.Bajty[0], 0);
    EXPECT_EQ(tylkoProducent.Tekst(891, 16), "ABC");
    EXPECT_EQ(tylkoProducent.Bajty[298], 'S');
    const TIcbRekordZapytania pelne = RekordZapytania("cement", "1234567", true, "");
    EXPECT_EQ(pelne.Tekst(0, 201), "*cement");
    EXPECT_EQ(pelne.Tekst(252, 21), "1234567");
    EXPECT_EQ(pelne.Bajty[298], 'M');

    // A full field without its zero ends at the field's edge.
    TIcbRekordElementu e;
    e.Bajty.fill('x');
    EXPECT_EQ(TMyIcbRMS::ZRekordu(e).JmKod, "xxxx");
}

namespace {

// Record i is named "Cement i" and costs 10.5 + i, so record 2 must come back as "Cement 2" at
// 12.5. The query "cem" fits them all and "wapno" none.
std::shared_ptr<FakeIcb> BazaZ(int ile) {
    auto k = std::make_shared<FakeIcb>();
    for (int i = 0; i < ile; ++i)
        k->Baza.push_back({Rms("00" + std::to_string(10000 + i), "Cement " + std::to_string(i), "033", 10.5f + i)});
    return k;
}

}  // namespace

TEST(IcbQueryThread, ReadsEveryItemAndClosesTheQuery) {
    auto k = BazaZ(3);
    std::vector<int> postep;
    // The query starts with the object, without a separate call. The callback fills postep without
    // a lock, so the vector is read only after the wait has confirmed the end.
    TIcbQueryThread w(k, 0, {"cem", "", "", true}, [&](int p) { postep.push_back(p); });
    ASSERT_TRUE(w.CzekajNaKoniec(std::chrono::seconds(5)));
    EXPECT_EQ(w.Blad(), "");
    // The flag is still set when the query has ended; the test clears it itself so that the next
    // one does not inherit it.
    EXPECT_TRUE(NieZwalniaj());
    TListaIcb lista;
    w.PrzekazWyniki(lista);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[2]->Nazwa, "Cement 2");
    EXPECT_FLOAT_EQ(lista[2]->CenaProducenta, 12.5f);
    EXPECT_EQ(postep.front(), 0);
    EXPECT_EQ(postep.back(), 100);
    EXPECT_EQ(k->Wywolania.back(), "ICBRMSCloseQuery");
    UstawNieZwalniaj(false);
}

TEST(IcbQueryThread, NothingFoundIsAnEmptySuccessAndAReadFailureKeepsItsText) {
    auto k = BazaZ(3);
    TIcbQueryThread pusto(k, 0, {"wapno", "", "", true}, {});
    ASSERT_TRUE(pusto.CzekajNaKoniec(std::chrono::seconds(5)));
    // An empty result is told from a failure only by reading both: Blad() is empty and
    // Znalezione() is 0.
    EXPECT_EQ(pusto.Blad(), "");
    EXPECT_EQ(pusto.Znalezione(), 0);

    // The fake is changed between two threads: the first has ended and the second, which would
    // read these fields at once, does not exist yet.
    k->BladPrzyRekordzie = 1;
    k->TekstBledu = "Zerwane";
    TIcbQueryThread blad(k, 0, {"cem", "", "", true}, {});
    ASSERT_TRUE(blad.CzekajNaKoniec(std::chrono::seconds(5)));
    EXPECT_EQ(blad.Blad(), "Zerwane\r(ErrLevel=2, ErrCode=-2)");
    EXPECT_EQ(k->Wywolania.back(), "ICBRMSCloseQuery");
    UstawNieZwalniaj(false);
}

TEST(IcbQueryThread, TerminatingKeepsWhatWasReceivedAndASlowAnswerGivesUp) {
    auto k = BazaZ(200);
    // At 2 ms a record the 200 records take at least 0.4 s, which leaves time to stop the thread
    // after the fifth.
    k->OpoznienieRekordu = std::chrono::milliseconds(2);
    TIcbQueryThread w(k, 0, {"", "", "", true}, {});
    while (k->Odczytane < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    w.Terminate();
    ASSERT_TRUE(w.CzekajNaKoniec(std::chrono::seconds(5)));
    TListaIcb lista;
    w.PrzekazWyniki(lista);
    // Only bounds can be checked, because the thread may read a few more records between the count
    // and Terminate().
    EXPECT_GE(lista.size(), 5u);
    EXPECT_LT(lista.size(), 200u);
    EXPECT_EQ(k->Wywolania.back(), "ICBRMSCloseQuery");

    // With an answer an hour away the short wait returns false and the thread goes on. Terminate()
    // has to break that waiting too, and here it leaves an error text.
    k->OpoznienieOdpowiedzi = std::chrono::hours(1);
    TIcbQueryThread czeka(k, 0, {"", "", "", true}, {});
    EXPECT_FALSE(czeka.CzekajNaKoniec(std::chrono::milliseconds(50)));
    czeka.Terminate();
    EXPECT_TRUE(czeka.CzekajNaKoniec(std::chrono::seconds(5)));
    EXPECT_NE(czeka.Blad(), "");
    UstawNieZwalniaj(false);
}

namespace {

// Names and producers alternate by i % 2 and symbols go round by i % 3, from "01000001" to
// "01020001", so each mix of the two comes back every six elements. The filter's expected counts
// rest on this.
void KlientZPlikiem(FakeIcb& k, int elementy) {
    TIcbCommPamiec::TPlik p;
    p.Dostawcy = 2;
    for (int i = 0; i < elementy; ++i)
        p.Elementy.push_back(Rms("0" + std::to_string(100 + i % 3) + "0001", i % 2 ? "Cegła pełna"_cp : "Beton B20",
                                 "020", 1.0f + i, 0, 0, i % 2 ? "WIE" : "ABC"));
    k.Pliki["/dane/ceny.icb"] = p;
}

}  // namespace

TEST(PlikICB, ReadsTheFileAndClosesItWhateverHappens) {
    FakeIcb k;
    KlientZPlikiem(k, 5);
    std::vector<std::string> postep;
    // The interval is static; zero lets reports through without a pause, and the 500 ms are put
    // back at the end for the tests that follow.
    TPlikICB::OdstepPostepu = std::chrono::milliseconds(0);
    TPlikICB plik(k, "/dane/ceny.icb", [&](const std::string& t) {
        postep.push_back(t);
        return true;
    });
    EXPECT_EQ(plik.Elementy().size(), 5u);
    EXPECT_EQ(postep.front(), "1 dostawców"_cp);
    EXPECT_EQ(postep.back(), "5 elementów"_cp);
    EXPECT_EQ(k.Wywolania.back(), "Posprzataj");

    // The failing element is counted from 0 here but from 1 in the message, hence "nr 4".
    k.BladElementuPliku = 3;
    k.Wywolania.clear();
    try {
        TPlikICB zly(k, "/dane/ceny.icb", {});
        FAIL();
    } catch (const EIcbError& e) {
        EXPECT_EQ(e.Message(), "Błąd odczytu pliku ICB (element nr 4)"_cp);
    }
    // A constructor that throws leaves no object to close later, so the file must be closed before
    // the exception gets out.
    EXPECT_EQ(k.Wywolania, (std::vector<std::string>{"IcbOpen", "IcbClose", "Posprzataj"}));

    k.Wywolania.clear();
    EXPECT_THROW(TPlikICB(k, "/dane/inny.icb", {}), EIcbError);
    // Nothing was opened for an unknown path, so there is no IcbClose, but the final tidying still
    // takes place.
    EXPECT_EQ(k.Wywolania, std::vector<std::string>{"Posprzataj"});

    // The user's abort ends the reading silently; the file is closed all the same.
    k.BladElementuPliku = -1;
    k.Wywolania.clear();
    EXPECT_THROW(TPlikICB(k, "/dane/ceny.icb", [](const std::string&) { return false; }), EAbort);
    EXPECT_EQ(k.Wywolania, (std::vector<std::string>{"IcbOpen", "IcbClose", "Posprzataj"}));
    TPlikICB::OdstepPostepu = std::chrono::milliseconds(500);
}

TEST(PlikICB, FilterTakesRecordsWhereEveryGivenCriterionHolds) {
    FakeIcb k;
    KlientZPlikiem(k, 250);
    TPlikICB plik(k, "/dane/ceny.icb", {});
    // Of 250 elements 125 have an odd index. "0101" needs i % 3 == 1, that is 1, 4, ... 247, which
    // makes 83. "CEGŁA" with "0100" needs odd multiples of 3, that is 3, 9, ... 249, which makes
    // 42. Letter case does not matter, in "Ł" either.
    struct Case {
        std::string nazwa, symbol, producent;
        std::size_t ile;
    } cases[] = {
        {"", "", "", 250},   {"cegła"_cp, "", "", 125}, {"", "0101", "", 83},
        {"", "", "ab", 125}, {"beton", "", "WIE", 0},   {"CEGŁA"_cp, "0100", "wi", 42},
    };
    for (const Case& c : cases) {
        // The list holds addresses of records, not copies, so the records must outlive it.
        TWidokIcb lista;
        int raporty = 0;
        // The callback both counts the reports and, by returning true, lets the filter go on;
        // false would raise EAbort, as checked below.
        const bool cos = plik.Filtruj(
            c.nazwa, c.symbol, [&](const std::string&) { return ++raporty > 0; }, lista, c.producent);
        EXPECT_EQ(lista.size(), c.ile) << c.nazwa << "|" << c.symbol << "|" << c.producent;
        EXPECT_EQ(cos, c.ile > 0);
        EXPECT_EQ(raporty, 2);
    }
    TWidokIcb lista;
    EXPECT_THROW(plik.Filtruj(
                     "", "", [](const std::string&) { return false; }, lista, ""),
                 EAbort);
}
