// The keys that come while what a key opens is still to open: held, and handed in their order
// to what opened (a drop-down waiting in its own event loop, or the control that has the
// keyboard when the opening returns), never to the control the first key was typed in.
#include "ui/OtworzPoKlawiszu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>

namespace lurax::test {
namespace {

// A drop-down as the program's choosers make it: a pop-up that records its keys and closes
// on Esc or Enter.
class TLista : public QWidget {
public:
    TLista() : QWidget(nullptr, Qt::Popup) { setFocusPolicy(Qt::StrongFocus); }
    std::string Klawisze;
    std::function<void()> PoZamknieciu;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        Klawisze += e->key() == Qt::Key_Escape   ? "<esc>"
                    : e->key() == Qt::Key_Return ? "<enter>"
                                                 : e->text().toStdString();
        if (e->key() != Qt::Key_Escape && e->key() != Qt::Key_Return) return;
        close();
        if (PoZamknieciu) PoZamknieciu();
    }
};

class OtworzPoKlawiszu : public ::testing::Test {
protected:
    void SetUp() override {
        okno = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(okno.get());
        pole = new QLineEdit(okno.get());
        drugie = new QLineEdit(okno.get());
        l->addWidget(pole);
        l->addWidget(drugie);
        okno->show();
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno.get()));
        pole->setFocus();
        QCoreApplication::processEvents();
    }

    // A key from the window system, before anything posted runs.
    void Wpisz(Qt::Key k) { QTest::keyClick(okno->windowHandle(), k); }

    void Przetworz() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> okno;
    QLineEdit* pole = nullptr;
    QLineEdit* drugie = nullptr;
};

TEST_F(OtworzPoKlawiszu, KeysTypedBeforeADropDownOpensGoToIt) {
    struct Przypadek {
        Qt::Key klawisz;
        const char* lista;
    };
    for (const Przypadek& p : {Przypadek{Qt::Key_Escape, "<esc>"}, Przypadek{Qt::Key_Return, "<enter>"}}) {
        TLista lista;
        lurax::OtworzPoKlawiszu(okno.get(), [&] {
            // Opens and waits in its own loop, as a chooser does; a safety net ends the wait.
            lista.show();
            lista.setFocus();
            QEventLoop petla;
            lista.PoZamknieciu = [&petla] { petla.quit(); };
            QTimer::singleShot(3000, &petla, &QEventLoop::quit);
            petla.exec();
            lista.close();
        });
        Wpisz(p.klawisz);
        Wpisz(Qt::Key_A);  // typed after the drop-down closes: back in the field
        Przetworz();
        EXPECT_EQ(lista.Klawisze, p.lista);
        EXPECT_EQ(pole->text().toStdString(), "a");
        pole->clear();
    }
}

TEST_F(OtworzPoKlawiszu, WithNothingToOpenTheKeysGoInOrderToWhereTheKeyboardIsThen) {
    lurax::OtworzPoKlawiszu(okno.get(), [&] { drugie->setFocus(); });
    Wpisz(Qt::Key_A);
    Wpisz(Qt::Key_B);
    Przetworz();
    EXPECT_EQ(pole->text().toStdString(), "");
    EXPECT_EQ(drugie->text().toStdString(), "ab");

    // The window that asked is gone: nothing opens, the keys still arrive.
    auto kontekst = std::make_unique<QObject>();
    bool otwarte = false;
    lurax::OtworzPoKlawiszu(kontekst.get(), [&] { otwarte = true; });
    kontekst.reset();
    Wpisz(Qt::Key_C);
    Przetworz();
    EXPECT_FALSE(otwarte);
    EXPECT_EQ(drugie->text().toStdString(), "abc");

    // Once everything is handed on, keys go straight to the field again.
    Wpisz(Qt::Key_D);
    EXPECT_EQ(drugie->text().toStdString(), "abcd");
}

// A key a control is handed after the current event (a refused field opening its list, a
// chosen line moving on): the keys typed meanwhile follow it, to where it took the keyboard.
TEST_F(OtworzPoKlawiszu, KeysTypedBeforeAHandedOnKeyActsFollowIt) {
    lurax::KlawiszPoKlawiszu(pole, Qt::Key_Tab);
    Wpisz(Qt::Key_A);
    Wpisz(Qt::Key_B);
    Przetworz();
    EXPECT_EQ(pole->text().toStdString(), "");
    EXPECT_EQ(drugie->text().toStdString(), "ab");
}

// A window freed after its close reports from its destructor where the keyboard goes (a picker
// giving its field back through an opening of its own): the keys typed with the closing key
// and until it is freed wait for that, and then go on in their order.
TEST_F(OtworzPoKlawiszu, KeysTypedWhileAClosedWindowIsStillToBeFreedGoWhereItsReportTakesThem) {
    struct TOkno : QObject {
        QLineEdit* cel = nullptr;
        ~TOkno() override {
            lurax::OtworzPoKlawiszu(cel, [c = cel] { c->setFocus(); });
        }
    };
    auto* zamkniete = new TOkno;
    zamkniete->cel = drugie;
    lurax::KlawiszeDoZamkniecia(zamkniete);
    Wpisz(Qt::Key_A);
    Przetworz();
    EXPECT_EQ(pole->text().toStdString(), "") << "delivered before the window went";
    Wpisz(Qt::Key_B);
    delete zamkniete;
    Przetworz();
    EXPECT_EQ(pole->text().toStdString(), "");
    EXPECT_EQ(drugie->text().toStdString(), "ab");

    Wpisz(Qt::Key_C);
    EXPECT_EQ(drugie->text().toStdString(), "abc");
}

}  // namespace
}  // namespace lurax::test
