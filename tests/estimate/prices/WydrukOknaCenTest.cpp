// F2 in the resource prices window: the preview captioned after the window prints the rows the
// window shows, closes with the window, and the window takes the focus back without trouble.
#include "estimate/dialogs/prices/WydrukCenyInd.h"
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/LinieWydruku.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace lurax {
namespace {

class WydrukOknaCen : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        RejestrujOknaWydrukowKosztorysu();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        KatalogDanych = tmp.Path() + "/";
        testing::MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        c.SetPosition(0);
        mgr.Nowy("CEN00003");
        mgr.getWermat().WczytajStrumien(c);
        mgr.getWermat().Przelicz();
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        delete okno.data();
        host.reset();
        if (mgr.JestWermat()) mgr.ZamknijBezZapisu();
        LurApplication::SetExceptionHandler(nullptr);
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    TWydrukiPodglad* Podglad() const {
        TWydrukiPodglad* p = nullptr;
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* x = dynamic_cast<TWydrukiPodglad*>(w)) p = x;
        return p;
    }
    TKosztCeny* Otworz() {
        auto* f = TLurForm::Create<TKosztCeny>(host.get());
        okno = f;
        f->UstawMgr(&mgr, nullptr);
        f->show();
        host->ActivateChild(f);
        Czekaj();
        return f;
    }

    test::TempDir tmp;
    test::FakeWermatStore store;
    TWermatMgr mgr;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztCeny> okno;
    int bledy = 0;
};

TEST_F(WydrukOknaCen, F2PrintsTheRowsShownInAPreviewThatClosesWithTheWindow) {
    TKosztCeny* f = Otworz();
    f->cbRoboc->setChecked(false);
    Czekaj();
    QTest::keyClick(f, Qt::Key_F2);
    Czekaj();
    TWydrukiPodglad* p = Podglad();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Caption(), f->Caption() + " - Wydruk");
    EXPECT_EQ(p->y(), f->y() + 25);
    ASSERT_TRUE(dynamic_cast<TWydrukCenyInd*>(p->Wydruk.get()));
    const std::string tekst = testing::Razem(testing::LinieWydruku(p->Wydruk->Tekst()));
    EXPECT_NE(tekst.find("[NAG_M"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("[NAG_R"), std::string::npos) << "labour is not shown\n" << tekst;

    host->ActivateChild(f);
    Czekaj();
    EXPECT_EQ(bledy, 0);
    QPointer<TWydrukiPodglad> podglad(p);
    f->close();
    Czekaj();
    EXPECT_FALSE(podglad);
}

// The key has its button on the window's bar, enabled as the key works.
TEST_F(WydrukOknaCen, TheF2ButtonOpensTheSamePreview) {
    TKosztCeny* f = Otworz();
    ASSERT_TRUE(f->bWydruk);
    EXPECT_EQ(f->bWydruk->text(), QStringLiteral("F2 Wydruk"));
    ASSERT_TRUE(f->bWydruk->isEnabled());
    f->bWydruk->click();
    Czekaj();
    TWydrukiPodglad* p = Podglad();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Caption(), f->Caption() + " - Wydruk");
    f->close();
    Czekaj();
}

}  // namespace
}  // namespace lurax
