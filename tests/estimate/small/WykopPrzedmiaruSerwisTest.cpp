// The bill-of-quantities copy-out from the price levels window's bill page, against the
// reference service: an estimate kept there is opened, copied out without prices into a
// folder (remembered for the next time) and then sent to the fake mail program; the estimate
// open in the window keeps its prices, and a new estimate offers no copy-out. The backups
// window restores a deleted estimate from the service's copies without asking.
#include "estimate/dialogs/small/RejestracjaMalych.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_EMail.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztWykop.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "estimate/dialogs/small/uKosztPop.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/FakeMailer.h"
#include "support/KosztorysPoziomow.h"
#include "support/ModalDriver.h"
#include "support/NetTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/edit/LurEdit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QListWidget>
#include <QRadioButton>

#include <QDir>

#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

// Runs the copy-out from end to end: an estimate is stored in a service process, opened by mgr,
// shown in TKosztPoziomy and copied out by the menu item, after which the file or the mail is
// examined. The folder remembered between two copy-outs is kept in katalog, which the program
// reaches through two callbacks. The backups test does without that window and drives TKosztPop
// through its two stages. SetUp installs global services and stores, and TearDown clears them once
// the windows and the estimate are gone.
class WykopSerwis : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ResetProgramState();
        KatalogTmp = tmp.Path() + "/tmp/";
        // A subfolder of tmp, so that work files can be told from those written to the folder
        // chosen by the user.
        std::filesystem::create_directories(KatalogTmp);
        // A failed login is fatal in SetUp, so the test body is skipped and does not run without a
        // session.
        ASSERT_TRUE(test::ZalogujDoSerwisu(service, "Ola", "haslo-Ola"));
        ZainstalujWermatMgrNet();
        UslugiPoziomow() = {};
        RejestrujOknaMale();
        UslugiBlokowe() = {};
        // The getter and the setter share katalog, so a test can see which folder was remembered
        // and what the next box is given.
        UslugiBlokowe().KatWykopKoszt = [this] { return katalog; };
        UslugiBlokowe().UstawKatWykopKoszt = [this](const std::string& k) { katalog = k; };
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        // The window holds a pointer to mgr, so it goes before the manager closes its estimate.
        delete okno.data();
        // A new estimate has its own way of closing; in both cases nothing is saved.
        if (mgr.JestWermat()) mgr.JestNowy() ? mgr.ZamknijNowyBezZapisu() : mgr.ZamknijBezZapisu();
        host.reset();
        UslugiPoziomow() = {};
        UslugiBlokowe() = {};
        // The stores are withdrawn after the estimate has been closed, and the client is shut down
        // after them.
        UstawWermatStore(nullptr);
        UstawMagazynKosztorysow(nullptr);
        ZamknijKlienta();
        NetClientTest::TearDown();
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    void OtworzPoziomy() {
        okno = TLurForm::Create<TKosztPoziomy>(host.get(), &mgr, nullptr);
        okno->show();
        Czekaj();
    }
    // Chooses the menu item; the save-or-send box is answered by `odpowiedz`.
    void Wykop(const std::function<void(TXZapiszWyslij*)>& odpowiedz) {
        ASSERT_TRUE(okno->btnPrzedmWykop);
        test::ModalGuard straz;
        // The answer has to be arranged before the trigger: the box is modal, so trigger() does
        // not return until it has been closed. The callback fills the box in, and Akceptuj then
        // confirms it.
        test::WhenModal<TXZapiszWyslij>([odpowiedz](TXZapiszWyslij* d) {
            odpowiedz(d);
            d->Akceptuj();
        });
        okno->mPrzedmWykopLur->trigger();
        Czekaj();
    }

    // Declared first and so destroyed last of these members: the service outlives the manager and
    // the windows.
    test::TServiceProcess service;
    test::TempDir tmp;
    test::ScriptedPrompter prompter;
    test::FakeMailer poczta;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztPoziomy> okno;
    TWermatMgr mgr;
    // A folder that does not exist on this platform, which lets the first copy-out show what is
    // proposed in its place.
    std::string katalog = "C:\\";
};

TEST_F(WykopSerwis, CopiedOutToAFolderThenMailedWithoutPricesWhileTheOpenEstimateKeepsThem) {
    TWermat2 k;
    test::ZbudujKosztorysPoziomow(k);
    // Puts the estimate into the service without the manager: it is written to a memory container,
    // its bytes are copied to a network stream, and the stream is rewound and saved under the
    // symbol.
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    TNetLurMemStream s("PRZ00002");
    s.WriteBuffer(c.Memory(), c.Size());
    s.SetPosition(0);
    s.SaveFile(true, false);
    mgr.Otworz("PRZ00002");
    mgr.Przelicz();
    const Extended brutto = mgr.getWermat().Wartosci().WartoscKosztBrutto;
    // With a total of zero, the comparison at the end would hold even if the prices had been lost.
    ASSERT_GT(brutto, 0);
    OtworzPoziomy();
    ASSERT_TRUE(okno);

    const std::string cel = tmp.Path() + "/cel/";
    std::filesystem::create_directories(cel);
    std::string zaproponowany;
    Wykop([&](TXZapiszWyslij* d) {
        // Read before SetFolder replaces the proposal with the test's own folder.
        zaproponowany = d->GetFolder();
        d->rbZapisz->setChecked(true);
        d->SetFolder(cel);
    });
    EXPECT_EQ(zaproponowany.rfind(QDir::homePath().toStdString(), 0), 0u) << "\"C:\\\" does not exist here";
    const std::string luz = cel + "PRZ00002.LUZ";
    ASSERT_TRUE(std::filesystem::exists(luz));
    EXPECT_EQ(katalog, cel);
    std::string nazwa;
    const std::string dane = RozpakujPlikLuz(luz, nazwa);
    const std::string plik = tmp / "odczyt.lur";
    std::ofstream(plik, std::ios::binary) << dane;
    TWermat2 odczytany("PRZ00002");
    odczytany.WczytajZPliku(plik, true);
    // Calculated anew, so the zero below comes from the missing prices and not from a total kept
    // in the file.
    odczytany.Przelicz();
    EXPECT_TRUE(odczytany.getTrybPrzedmiar());
    EXPECT_EQ(odczytany.Wartosci().WartoscKosztNetto, 0);

    PokazujInfoEMail = false;
    Wykop([&](TXZapiszWyslij* d) {
        EXPECT_EQ(d->GetFolder(), cel) << "the folder chosen before is proposed";
        d->rbWyslij->setChecked(true);
    });
    PokazujInfoEMail = true;
    ASSERT_EQ(poczta.sent.size(), 1u);
    // The symbol is shown in groups: PRZ00002 becomes PRZ-00-002.
    EXPECT_EQ(poczta.sent[0].subject, "Wysyłka przedmiaru z Luraxa: PRZ-00-002");
    ASSERT_EQ(poczta.sent[0].attachments.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(poczta.sent[0].attachments[0]));
    // When sending, the file is made in the temporary folder and not in the folder chosen for
    // saving.
    EXPECT_EQ(poczta.sent[0].attachments[0].rfind(KatalogTmp, 0), 0u);

    mgr.Przelicz();
    EXPECT_EQ(mgr.getWermat().Wartosci().WartoscKosztBrutto, brutto);
    EXPECT_FALSE(mgr.getWermat().getTrybPrzedmiar());
}

TEST_F(WykopSerwis, ANewEstimateOffersNoCopyOut) {
    mgr.Nowy("PRZ00003");
    test::ZbudujKosztorysPoziomow(mgr.getWermat());
    OtworzPoziomy();
    ASSERT_TRUE(okno);
    // The button is not created at all, so code that uses it has to allow for null.
    EXPECT_EQ(okno->btnPrzedmWykop, nullptr);
}

TEST_F(WykopSerwis, ADeletedEstimateComesBackFromItsBackupWithoutAQuestion) {
    TWermat2 k;
    test::ZbudujKosztorysPoziomow(k);
    // Saves the same symbol twice. The flags swap between the rounds: (true, false) for the first
    // save and (false, true) for the second, which is followed by CloseFile.
    for (bool pierwszy : {true, false}) {
        // A second version that differs: the first becomes the backup.
        if (!pierwszy) k.Grupy().Grupa(1)->setNazwa("Zmieniona");
        TPamiecKontenera c;
        k.ZapiszStrumien(c);
        TNetLurMemStream s("POP00001");
        s.WriteBuffer(c.Memory(), c.Size());
        s.SetPosition(0);
        s.SaveFile(pierwszy, !pierwszy);
        if (!pierwszy) s.CloseFile(false, false);
    }
    UsunKosztorys("POP00001", false);
    // Makes sure that the file is really gone, so that finding it at the end proves the restore.
    ASSERT_FALSE(IstniejeKosztorys("POP00001"));
    // A hook shared by the whole program, answering that the estimate is not open; it is set back
    // to null at the end.
    TKosztPop::KosztorysOtwarty() = [](const std::string&) { return false; };
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztPop");
    ASSERT_TRUE(klasa);
    QPointer<TKosztPop> f = dynamic_cast<TKosztPop*>(klasa->Utworz(TZadanieOkna()));
    Czekaj();
    ASSERT_TRUE(f);
    // The list shows the symbol with dashes, and two saves of one estimate give a single entry.
    const auto symbole = f->lb->findItems(QStringLiteral("POP-00-001"), Qt::MatchExactly);
    ASSERT_EQ(symbole.size(), 1);
    f->lb->setCurrentItem(symbole[0]);
    // The first accept goes from the symbol to stage 2, the list of its copies; the second
    // restores the copy and closes the window.
    f->hb->OnAccept(nullptr);
    ASSERT_EQ(f->Etap(), 2);
    ASSERT_FALSE(f->Kopie().empty());
    f->hb->OnAccept(nullptr);
    Czekaj();
    EXPECT_FALSE(f);
    // The message calls front() only when the check fails, and then there is a box to read.
    EXPECT_TRUE(prompter.boxes.empty()) << prompter.boxes.front().text;
    EXPECT_TRUE(IstniejeKosztorys("POP00001"));
    TKosztPop::KosztorysOtwarty() = nullptr;
}

}  // namespace
}  // namespace lurax
