// The previous versions window driven by the keys a user presses: opened through the window
// factory as the estimate tree's "p" opens it, Enter goes from the estimates to the chosen one's
// backups, Esc goes back, a second Esc closes, each step twice in one run; with no backups at
// all the window says so and does not stay open.
#include "estimate/dialogs/small/RejestracjaMalych.h"
#include "estimate/dialogs/small/uKosztPop.h"

#include "core/CpLiteral.h"
#include "net/net_Store.h"
#include "support/LurFormFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace lurax::test {
namespace {

class KosztPopKlawisze : public LurFormFixture {
protected:
    void SetUp() override {
        LurFormFixture::SetUp();
        RejestrujOknaMale();
        // The window's own ways to the store, put back in TearDown for the next test.
        listaKopii = TKosztPop::ListaKopii();
        kosztorysOtwarty = TKosztPop::KosztorysOtwarty();
        TKosztPop::ListaKopii() = [this](const std::string& symbol) { return Kopie(symbol); };
        TKosztPop::KosztorysOtwarty() = [](const std::string&) { return false; };
    }
    void TearDown() override {
        TKosztPop::ListaKopii() = listaKopii;
        TKosztPop::KosztorysOtwarty() = kosztorysOtwarty;
        LurFormFixture::TearDown();
    }

    // Two estimates with backups; the second has two of them.
    std::vector<TNetLurFileObj> Kopie(const std::string& symbol) const {
        std::vector<TNetLurFileObj> w;
        if (pusto) return w;
        auto wpis = [&w](const char* s, int numer, int pozycji) {
            TNetLurFileObj o;
            o.Symbol = s;
            o.Numer = numer;
            o.IloscPozycji = pozycji;
            o.Data = "2026-12-01";
            w.push_back(o);
        };
        if (symbol.empty() || symbol == "ABC00001") wpis("ABC00001", 1, 1);
        if (symbol.empty() || symbol == "XRW00001") {
            wpis("XRW00001", 1, 4);
            wpis("XRW00001", 2, 5);
        }
        return w;
    }

    TKosztPop* Otworz() {
        const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztPop");
        if (!klasa) return nullptr;
        auto* f = dynamic_cast<TKosztPop*>(klasa->Utworz(TZadanieOkna()));
        QCoreApplication::processEvents();
        return f;
    }
    static void Klawisz(QWidget* w, Qt::Key key) {
        QTest::keyClick(w, key);
        QCoreApplication::processEvents();
    }
    static std::string Naglowek(const TKosztPop* f) { return FromQ(f->lblInfo->text()); }

    ScriptedPrompter prompter;
    bool pusto = false;
    std::function<std::vector<TNetLurFileObj>(const std::string&)> listaKopii;
    std::function<bool(const std::string&)> kosztorysOtwarty;
};

TEST_F(KosztPopKlawisze, EnterListsTheBackupsEscGoesBackAndASecondEscCloses) {
    QPointer<TKosztPop> f = Otworz();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->lb->count(), 2);
    EXPECT_EQ(f->lb->currentRow(), 0) << "the list opens on its first estimate";
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        Klawisz(f->lb, Qt::Key_Down);
        EXPECT_EQ(f->lb->currentItem()->text(), QStringLiteral("XRW-00-001"));
        Klawisz(f->lb, Qt::Key_Return);
        ASSERT_EQ(f->Etap(), 2);
        EXPECT_EQ(Naglowek(f), "Znalezione kopie kosztorysu XRW-00-001:");
        EXPECT_EQ(f->lb->count(), 2);
        EXPECT_EQ(f->hb->TextAccept(), "Odzyskaj");
        Klawisz(f->lb, Qt::Key_Escape);
        ASSERT_TRUE(f) << "the first Esc goes back to the estimates";
        EXPECT_EQ(f->Etap(), 1);
        EXPECT_EQ(Naglowek(f), "Wybierz symbol kosztorysu:");
        EXPECT_EQ(f->hb->TextAccept(), "Dalej");
    }
    Klawisz(f->lb, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_FALSE(f) << "the second Esc closes the window";
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(KosztPopKlawisze, WithNoBackupsTheWindowSaysSoAndCloses) {
    pusto = true;
    QPointer<TKosztPop> f = Otworz();
    FlushDeletes();
    EXPECT_FALSE(f);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nie znaleziono żadnych kopii zapasowych"_cp);
}

}  // namespace
}  // namespace lurax::test
