// "L" in the estimate window: the limit window opens for a browsed or bill-of-quantities
// estimate, through the window factory as the program registers it, and not for one whose
// prices can be edited.
#include "estimate/dialogs/limit/RejestracjaLimitu.h"
#include "estimate/dialogs/limit/uKosztLimit.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztorys.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "ui/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

constexpr const char* kSymbolLimitu = "ABC12345";

class LimitZOkna : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        RejestrujOknaKosztorysu();
        UstawWermatStore(&store);
        RejestrujOknaLimitu();
        UslugiKosztorysu() = {};
        UslugiKosztorysu().OtworzOkno = [](const std::string& klasa, TLurForm* w) -> TLurForm* {
            const TKlasaOkna* k = WindowFactory().Klasa(klasa);
            if (!k) return nullptr;
            TZadanieOkna z;
            z.Zrodlo = w;
            return k->Utworz(z);
        };
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        host = std::make_unique<TTestHost>(QSize(1100, 750));
        host->show();
    }
    void TearDown() override {
        if (okno) {
            if (okno->JestWermat()) okno->WermatMgr->ZamknijBezZapisu();
            delete okno.data();
        }
        host.reset();
        UslugiKosztorysu() = {};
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
    TKosztorys* Otwarte() {
        MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        store.wpisy[kSymbolLimitu].dane.assign(static_cast<const char*>(c.Memory()),
                                               static_cast<std::size_t>(c.Size()));
        auto* k = TLurForm::Create<TKosztorys>(host.get());
        okno = k;
        k->FTryb = kTrybStart;
        k->WermatMgr->zbiorWyk = nullptr;
        k->WermatMgr->zbiorNorma = nullptr;
        k->show();
        Czekaj();
        k->edSym->SetText(SymbKosZKreskami(kSymbolLimitu));
        k->WermatMgr->Otworz(kSymbolLimitu);
        k->UstawTryb(kTrybAktualizacja);
        Czekaj();
        return k;
    }
    TKosztLimit* Limit() const {
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* l = dynamic_cast<TKosztLimit*>(w); l && l->isVisible()) return l;
        return nullptr;
    }

    test::TempDir tmp;
    test::FakeWermatStore store;
    test::ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztorys> okno;
    int bledy = 0;
};

TEST_F(LimitZOkna, TheLButtonOpensTheLimitOfABrowsedOrBillOfQuantitiesEstimate) {
    struct Przypadek {
        const char* nazwa;
        bool przegladanie, przedmiar;
        const char* tytul;  // nullptr: no limit window
    } przypadki[] = {
        {"browsed", true, false, "Limit Kosztorysu"},
        {"bill of quantities", false, true, "Limit"},
        {"priced and editable", false, false, nullptr},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TKosztorys* k = Otwarte();
        TWermat2& w = k->WermatMgr->getWermat();
        w.setTrybPrzegladania(p.przegladanie);
        w.setTrybPrzedmiar(p.przedmiar);
        ASSERT_TRUE(k->bAktLimit->OnClick);
        k->bAktLimit->OnClick(k->bAktLimit);
        Czekaj();
        TKosztLimit* l = Limit();
        if (!p.tytul) {
            EXPECT_FALSE(l);
        } else {
            ASSERT_TRUE(l);
            EXPECT_EQ(l->Caption(), p.tytul);
            EXPECT_EQ(l->Wermat(), &w);
            EXPECT_FALSE(l->WlasnyWermat());
            delete l;
        }
        k->WermatMgr->ZamknijBezZapisu();
        delete k;
        Czekaj();
    }
    EXPECT_EQ(bledy, 0);
}

}  // namespace
}  // namespace lurax
