// An ATH file taken in as the program takes it: the estimate window's import under a typed
// symbol, the price levels window that follows (accepted or cancelled), the save into the
// reference service's store, and the estimate opened from there again with every value.
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/prices/RejestracjaCen.h"
#include "estimate/dialogs/prices/uKosztCeny.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ext_Symbole.h"
#include "core/ext_Czekanie.h"
#include "platform/CodePage.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "exchange/ath/uKosztorysATH.h"
#include "support/ExpectKw.h"
#include "support/GeneratorKosztorysow.h"
#include "support/KosztorysWSklepie.h"
#include "support/OknoPoziomowWSerwisie.h"
#include "support/ScriptedPrompter.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>

namespace lurax {
namespace {

class ImportAthOkno : public test::OknoPoziomowWSerwisie {
protected:
    void SetUp() override {
        OknoPoziomowWSerwisie::SetUp();
        if (HasFatalFailure()) return;
        // The levels accepted for a new estimate open its prices, as in the program.
        RejestrujOknaCenKosztorysu();
        UslugiKosztorysu().PokazProblemy = [this](const std::vector<std::string>& l) { problemy = l; };
        UslugiKosztorysu().OtworzOkno = [this](const std::string& klasa, TLurForm* wlasciciel) -> TLurForm* {
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k) return nullptr;
            TZadanieOkna z;
            z.Zrodlo = wlasciciel;
            TLurForm* f = k->Utworz(z);
            if (auto* p = dynamic_cast<TKosztPoziomy*>(f)) poziomy = p, ++oknaPoziomow;
            return f;
        };
    }
    void TearDown() override {
        WindowFactory().Wyrejestruj("TKosztCeny");
        delete poziomy.data();
        oknaKosztorysu.Zamknij();
        OknoPoziomowWSerwisie::TearDown();
    }
    // The file imported under the symbol typed, up to the price levels window.
    void Importuj(const std::string& plik, const std::string& symbol) {
        okno = oknaKosztorysu.Utworz(host.get());
        okno->show();
        Czekaj();
        okno->Czesci().Wybor.ImportujATH(plik);
        Czekaj();
        okno->Elementy().edSym->SetText(symbol);
        okno->Czesci().Wybor.NowyZSymbolu();
        Czekaj();
    }
    // The prices window that the accepted levels opened, accepted in its turn.
    static bool ZatwierdzCeny() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = dynamic_cast<TKosztCeny*>(w); c && c->isVisible()) {
                c->hb->OnAccept(nullptr);
                Czekaj();
                return true;
            }
        return false;
    }
    void PrzezOkno(const std::string& tekst, const std::string& symbol, const std::function<void(TWermat2&)>& sprawdz);
    std::string Plik(const std::string& tekst) {
        const std::string p = tmp.Path() + "/import.ath";
        std::ofstream(p, std::ios::binary) << tekst;
        return p;
    }

    test::ScriptedPrompter prompter;
    QPointer<TKosztorys> okno;
    QPointer<TKosztPoziomy> poziomy;
    int oknaPoziomow = 0;
    std::vector<std::string> problemy;
};

std::string Fixture(const std::string& nazwa) {
    std::ifstream f(std::string(LURAX_FIXTURES_DIR) + "/ath/" + nazwa, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Zamien(std::string t, const std::string& co, const std::string& na) {
    const auto i = t.find(co);
    if (i != std::string::npos) t.replace(i, co.size(), na);
    return t;
}

// Every value record of the estimate: items, groups, the whole, and the gross.
std::vector<Extended> Wartosci(TWermat2& k) {
    k.Przelicz();
    std::vector<Extended> w;
    auto dodaj = [&](const TWartosci& x) {
        for (int j = 0; j < TWartosci::kPola; ++j) w.push_back(x.Kwota(j));
    };
    TPozycjeRO& p = k.getPozycje();
    for (int j = 1; j <= p.GetCount(); ++j) dodaj(static_cast<TPozycja*>(p.GetItem(j))->WartosciPoz());
    for (int j = 1; j <= k.Grupy().GetCount(); ++j) dodaj(k.Grupy().Grupa(j)->Wartosci().WartosciPozRazem());
    dodaj(k.Wartosci().WartosciWszystkie());
    w.push_back(k.Wartosci().WartoscKosztNetto);
    w.push_back(k.Wartosci().WartoscVAT);
    w.push_back(k.Wartosci().WartoscKosztBrutto);
    return w;
}

// The file imported under `symbol` and its levels accepted: the estimate holds the values the
// file gives an estimate of its own, and saved and opened again from the store it holds them
// still, record by record. `sprawdz` looks at the estimate after the acceptance.
void ImportAthOkno::PrzezOkno(const std::string& tekst, const std::string& symbol,
                              const std::function<void(TWermat2&)>& sprawdz) {
    // Every new estimate asks for its levels while the defaults name a price block. The
    // window opens without a question: a "Tak" at hand would zero the groups' lump sums
    // (once the keyboard passing through the file's lump sums asked whether to).
    prompter.boxes.clear();
    prompter.answers = {mrTak, mrTak, mrTak};
    const int okienPrzed = oknaPoziomow;
    Importuj(Plik(tekst), symbol);
    for (const auto& b : prompter.boxes)
        if (b.buttons & mbTak) ADD_FAILURE() << symbol << " asked on opening: " << b.text;
    EXPECT_EQ(oknaPoziomow, okienPrzed + 1) << symbol;
    if (poziomy) {
        prompter.boxes.clear();
        prompter.answers = {mrTak, mrTak, mrTak};
        poziomy->hb->OnAccept(nullptr);
        Czekaj();
        // Prices are shown for an estimate with resources; one of lump sums only has none.
        const bool ceny = ZatwierdzCeny();
        ASSERT_TRUE(okno);
        EXPECT_EQ(ceny, okno->Menedzer()->getWermat().Srodki().GetCount() > 0) << symbol;
        Czekaj();
    }
    ASSERT_TRUE(okno);
    ASSERT_EQ(okno->Tryb(), kTrybAktualizacja) << symbol;
    TWermat2& k = okno->Menedzer()->getWermat();
    if (sprawdz) sprawdz(k);
    TPlikATH f;
    f.WczytajTekst("import.ath", tekst);
    TWermat2 wzor;
    f.DoKosztorysu(wzor);
    const std::vector<Extended> przed = Wartosci(k);
    EXPECT_EQ(przed, Wartosci(wzor)) << symbol;
    okno->Menedzer()->Zapisz();
    okno->Menedzer()->ZamknijBezZapisu();
    delete okno.data();
    TWermatMgr drugi;
    drugi.Otworz(SymbKosBezKresek(symbol));
    const std::vector<Extended> po = Wartosci(drugi.getWermat());
    ASSERT_EQ(przed.size(), po.size());
    for (std::size_t i = 0; i < przed.size(); ++i)
        EXPECT_EQ(przed[i], po[i]) << symbol << " value " << i << ": " << static_cast<double>(przed[i]) << " "
                                   << static_cast<double>(po[i]);
    drugi.ZamknijBezZapisu();
}

// A file whose rates (Ko 70 %, Z 10 %, VAT 23 %) and R/M/S coefficients (1,1, 1,2, 1,3)
// differ from the defaults of a fresh settings file (65 %, 12 %, VAT 0, coefficients 1)
// keeps them through the levels window. (Once the accepted window replaced them with the
// defaults, and later the coefficients alone.)
TEST_F(ImportAthOkno, AnAcceptedImportReadsBackFromTheStoreWithEveryValue) {
    std::string t = Fixture("ofertowy.ath");
    t = Zamien(Zamien(t, "wa=65\t", "wa=70\t"), "wa=12.5\t", "wa=10\t");
    t = Zamien(t, "wk=12345.67", "wk=12345.67\r\nwsp=1.1\t1.2\t1.3");
    PrzezOkno(t, "ATH-00-001", [this](TWermat2& k) {
        EXPECT_EQ(oknaPoziomow, 1);
        EXPECT_FALSE(poziomy);  // accepted and closed
        const TPoziomyCen& p = k.getPoziomyCen();
        EXPECT_NEAR(static_cast<double>(p.NarzutyKo().getStawka()), 0.70, 1e-6);
        EXPECT_NEAR(static_cast<double>(p.NarzutyZysk().getStawka()), 0.10, 1e-6);
        EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
        for (int n = 1; n <= 3; ++n) EXPECT_NEAR(static_cast<double>(p.getWsp(n)), 1 + n * 0.1, 1e-6) << n;
    });
}

// An imported estimate stored before its levels were set (the program closed while the
// levels window waited), as the first opening left it when the defaults name a price block:
// opened again, the levels window shows the file's rates, not the defaults'. (Once only a
// new estimate kept them.)
TEST_F(ImportAthOkno, AStoredImportWithLevelsNeverSetOpensWithTheFilesRates) {
    std::string t = Fixture("ofertowy.ath");
    t = Zamien(Zamien(t, "wa=65\t", "wa=70\t"), "wa=12.5\t", "wa=10\t");
    {
        TPlikATH f;
        f.WczytajTekst("import.ath", t);
        TWermat2 k;
        f.DoKosztorysu(k);
        k.getPoziomyCen().setStan(TPoziomyCen::kBylyUstalone, false);
        test::ZapiszWSklepie("ATH00003", k);
    }
    TWermatMgr m;
    m.Otworz("ATH00003");
    ASSERT_FALSE(m.JestNowy());
    QPointer<TKosztPoziomy> o = TLurForm::Create<TKosztPoziomy>(host.get(), &m, nullptr);
    o->show();
    Czekaj();
    ASSERT_TRUE(m.JestWermatTymczasowy());
    const TPoziomyCen& p = m.getWermatTymczasowy().getPoziomyCen();
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaKz)), 0.05, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.NarzutyKo().getStawka()), 0.70, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.NarzutyZysk().getStawka()), 0.10, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-6);
    delete o.data();
    m.ZamknijBezZapisu();
}

// A file's resource prices stay unless the user takes the lists' prices. The first
// acceptance of its levels asks "Pobieranie nowych cen" at every import of one program start:
// "Nie" keeps the file's prices (970,00), "Tak" takes the lists' material and equipment
// prices (cement 0,55 instead of 0,50 a kg, the mixer 40 instead of 35: 1025,00), and labour
// keeps the file's two rates either way. (Once only the first import of a program start asked;
// later every import took the lists' prices unasked, and each labour row the file's first rate.)
TEST_F(ImportAthOkno, TheFilesPricesStayUnlessTheListsAreTakenAtEveryImport) {
    const std::string plik = std::string(LURAX_FIXTURES_DIR) + "/ath/ceny-pliku.ath";
    const struct {
        const char* symbol;
        int odpowiedz;
        Extended ogolem;
    } przypadki[] = {{"CEN-00-001", mrNie, 970}, {"CEN-00-002", mrTak, 1025}, {"CEN-00-003", mrNie, 970}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.symbol);
        Importuj(plik, c.symbol);
        ASSERT_TRUE(poziomy);
        prompter.boxes.clear();
        prompter.answers = {mrTak, c.odpowiedz};
        poziomy->hb->OnAccept(nullptr);
        Czekaj();
        std::vector<std::string> pytania;
        for (const auto& b : prompter.boxes) pytania.push_back(b.caption);
        EXPECT_EQ(pytania, (std::vector<std::string>{"Zmiana poziomów cen"_cp, "Pobieranie nowych cen"}));
        EXPECT_TRUE(ZatwierdzCeny());
        ASSERT_TRUE(okno);
        ASSERT_EQ(okno->Tryb(), kTrybAktualizacja);
        TWermat2& k = okno->Menedzer()->getWermat();
        k.Przelicz();
        EXPECT_KW(k.Wartosci().WartosciPozRazem().Ogolem, c.ogolem);
        std::vector<Extended> robocizna;
        for (int i = 1; i <= k.Srodki().GetCount(); ++i)
            if (TSrodek& s = *k.Srodki().Srodek(i); (s.Typ() & 0x7F) == kTypRobocizna)
                robocizna.push_back(s.CenyT().GetItem(1)->Cena());
        std::sort(robocizna.begin(), robocizna.end());
        EXPECT_EQ(robocizna, (std::vector<Extended>{28, 31}));
        okno->Menedzer()->ZamknijBezZapisu();
        delete okno.data();
    }
}

// Generated estimates of the contractor's kinds (lump sums, VAT exemption, one-off costs,
// composite items among them) exported and taken in through the window.
TEST_F(ImportAthOkno, GeneratedEstimatesThroughTheWindowKeepEveryValue) {
    int zrobione = 0;
    for (std::uint32_t ziarno = 1; zrobione < 4 && ziarno < 100; ++ziarno) {
        testing::TCechyKosztorysu c;
        auto zrodlo = testing::TGeneratorKosztorysow(ziarno).Kosztorys(&c);
        if (c.Przedmiar || c.Typ == TWermat2::kInwestorski) continue;
        TPlikATH eksport;
        eksport.ZKosztorysu(*zrodlo);
        const std::string symbol = "GEN-00-00" + std::to_string(++zrobione);
        PrzezOkno(eksport.Tekst(), symbol, nullptr);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(zrobione, 4) << "the generator gave too few contractor's estimates";
}

// Cancelling the levels window that follows an import, the cancel arriving while the program
// waits for the service: the window is freed first, the new estimate is dropped from the
// store after the wait, and the estimate window goes back to the new-estimate mode with no
// error box ("TWermatMgr - Brak wermata" once stopped the program inside the wait).
TEST_F(ImportAthOkno, CancellingTheLevelsWindowInsideAWaitDropsTheNewEstimateAfterIt) {
    Importuj(std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath", "ATH-00-002");
    ASSERT_TRUE(poziomy);
    ASSERT_TRUE(TWermat2::IstniejeWSieci("ATH00002"));
    prompter.boxes.clear();
    prompter.answers = {mrTak};
    TWaitEvent koniec;
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        koniec.SetEvent();
    });
    QPointer<TKosztPoziomy> p = poziomy;
    QMetaObject::invokeMethod(
        qApp,
        [p] {
            if (p) p->close();
        },
        Qt::QueuedConnection);
    WaitWithMessages(koniec);
    t.join();
    ASSERT_TRUE(okno);
    EXPECT_TRUE(okno->JestWermat());  // nothing of the closing ran inside the wait
    for (int i = 0; i < 20 && okno && okno->JestWermat(); ++i) {
        QTest::qWait(10);
        Czekaj();
    }
    EXPECT_FALSE(poziomy);
    ASSERT_TRUE(okno);
    EXPECT_FALSE(okno->JestWermat());
    EXPECT_EQ(okno->Tryb(), kTrybNowy);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("ATH00002"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Anulowanie zmian w Poziomach Cen"_cp);
}

// The levels window that follows an import, cancelled: the new estimate is dropped, but the
// file still waits beside the symbol and goes whole into the estimate of the next symbol typed,
// with the same problems listed; only the accepted levels end the import.
TEST_F(ImportAthOkno, ACancelledLevelsWindowKeepsTheFileForAnotherSymbol) {
    const std::string plik = std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath";
    Importuj(plik, "ATH-00-004");
    ASSERT_TRUE(poziomy);
    const std::vector<std::string> pierwsze = problemy;
    auto czeka = [this] { return static_cast<IOknoDuplikatu&>(*okno).ModelOkna().CzekaATH(); };
    prompter.answers = {mrTak};
    poziomy->close();
    for (int i = 0; i < 20 && okno && okno->JestWermat(); ++i) {
        QTest::qWait(10);
        Czekaj();
    }
    ASSERT_TRUE(okno);
    EXPECT_EQ(okno->Tryb(), kTrybNowy);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("ATH00004"));
    EXPECT_TRUE(czeka());
    EXPECT_TRUE(okno->Elementy().pImportATH->isVisible());
    problemy.clear();
    okno->Elementy().edSym->SetText("ATH-00-005");
    okno->Czesci().Wybor.NowyZSymbolu();
    Czekaj();
    EXPECT_EQ(oknaPoziomow, 2);
    EXPECT_EQ(problemy, pierwsze);
    ASSERT_TRUE(poziomy);
    prompter.answers = {mrTak, mrTak, mrTak};
    poziomy->hb->OnAccept(nullptr);
    Czekaj();
    ZatwierdzCeny();
    ASSERT_TRUE(okno);
    ASSERT_EQ(okno->Tryb(), kTrybAktualizacja);
    EXPECT_FALSE(czeka());
    TPlikATH f;
    f.WczytajTekst("import.ath", Fixture("ofertowy.ath"));
    TWermat2 wzor;
    f.DoKosztorysu(wzor);
    EXPECT_EQ(Wartosci(okno->Menedzer()->getWermat()), Wartosci(wzor));
    okno->Menedzer()->ZamknijBezZapisu();
    delete okno.data();
}

}  // namespace
}  // namespace lurax
