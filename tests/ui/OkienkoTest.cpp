// The message box: kinds, buttons, keys, texts, placement, the T-A-K confirmation, the
// wrappers through the prompter, and the wait window.
#include "ui/okienko.h"
#include "ui/okienko_Working.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "support/ScriptedPrompter.h"
#include "support/ModalDriver.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace lurax {
namespace {

using test::ModalGuard;
using test::WhenModal;

// Lists the buttons in the order they are expected on screen; the caller compares their x
// positions to confirm it. Tak and Powtórz have no button of their own here: btnOk carries those
// captions.
std::vector<QPushButton*> Visible(TMsgOkienko* b) {
    std::vector<QPushButton*> v;
    for (QPushButton* p : {b->btnAll, b->btnOk, b->btnNo, b->btnExtra, b->btnExtra2, b->btnCancel, b->btnExtra3})
        if (p->isVisible()) v.push_back(p);
    return v;
}

struct BoxCase {
    const char* name;
    int kind, buttons;
    std::vector<QString> captions;  // visible buttons, left to right
    int key;                        // pressed in the box (0: click the last visible button)
    int result;
};

// The kind matters when no buttons are asked for: info and error boxes still get Ok, while a
// question stays bare and can only be left by a key. Esc gives mrAnuluj even where no Anuluj
// button is shown, as in the error row.
TEST(Okienko, KindsButtonsKeysAndResults) {
    ModalGuard guard;
    const BoxCase cases[] = {
        {"info gets Ok, Enter presses it", mbInfo, 0, {"&Ok"}, Qt::Key_Return, mrOk},
        {"error gets Ok", mbError, 0, {"&Ok"}, Qt::Key_Escape, mrAnuluj},
        {"question without buttons closes by Esc", mbQuestion, 0, {}, Qt::Key_Escape, mrAnuluj},
        {"Ok wins over Tak and Powtorz", mbQuestion, 0x16, {"&Ok", "&Anuluj"}, 0, mrAnuluj},
        {"Tak Nie, Nie clicked", mbQuestion, mbTak | mbNie, {"&Tak", "&Nie"}, 0, mrNie},
        {"Tak Nie, Enter is Tak", mbQuestion, mbTak | mbNie, {"&Tak", "&Nie"}, Qt::Key_Enter, mrTak},
        {"Powtorz Anuluj", mbQuestion, mbPowtorz | mbAnuluj, {"&Powtórz", "&Anuluj"}, Qt::Key_Return, mrOk},
        {"Tak Nie, the letter N is Nie", mbQuestion, mbTak | mbNie, {"&Tak", "&Nie"}, Qt::Key_N, mrNie},
        {"Powtorz Anuluj, the letter P is Powtorz",
         mbQuestion,
         mbPowtorz | mbAnuluj,
         {"&Powtórz", "&Anuluj"},
         Qt::Key_P,
         mrOk},
        {"Cofnij and Wszystkie",
         mbQuestion,
         mbCofnij | mbWszystkie | int(mbOk),
         {"&Wszystkie", "&Ok", "Cofnij"},
         0,
         mrAnuluj},
        {"Nie Anuluj Wszystkie order",
         mbPlain,
         int(mbWszystkie) | mbNie | mbAnuluj,
         {"&Wszystkie", "&Nie", "&Anuluj"},
         0,
         mrAnuluj},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // PokazOkienkoBox returns only after the box is answered, so the handler that checks and
        // answers it has to be registered before the call. The same order holds in every test here
        // that opens a box.
        WhenModal<TMsgOkienko>([&c](TMsgOkienko* box) {
            const auto v = Visible(box);
            std::vector<QString> caps;
            for (QPushButton* b : v) caps.push_back(b->text());
            EXPECT_EQ(caps, c.captions);
            // Starting at 1 compares each button with its left neighbour and does nothing for a
            // box with no or one button. The strict comparison demands a gap between them.
            for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i - 1]->x() + v[i - 1]->width(), v[i]->x());
            // back() needs at least one button, so a row with no captions must name a key.
            if (c.key) QTest::keyClick(box, Qt::Key(c.key));
            else v.back()->click();
        });
        EXPECT_EQ(PokazOkienkoBox("Tytuł"_cp, "Tekst"_cp, c.kind, c.buttons), c.result);
    }
}

// A long title is not left to the window manager to cut: the box is wide enough for all of
// it, an estimate's symbol at its end included.
TEST(Okienko, TheBoxIsWideEnoughForItsWholeTitle) {
    // The message is short, so only the title can make the box this wide. Its width is copied out
    // while the box is open and compared afterwards with the title measured in the bold
    // application font.
    ModalGuard guard;
    const std::string tytul =
        "Zamykanie kosztorysu - konwersja kosztorysów z wersji dla DOSa, kosztorys ABC-12-01-01A"_cp;
    int szerokosc = 0;
    WhenModal<TMsgOkienko>([&szerokosc](TMsgOkienko* box) {
        szerokosc = box->width();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    PokazOkienkoBox(tytul, "Tekst", mbQuestion, mbTak | mbNie);
    QFont f = QApplication::font();
    f.setBold(true);
    EXPECT_GT(szerokosc, QFontMetrics(f).horizontalAdvance(ToQ(tytul)));
}

TEST(Okienko, EscWithModifierAndCloseBox) {
    ModalGuard guard;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        // Esc counts only without a modifier: with Shift the box stays open, and it is the close
        // box that ends it, with the same result as a plain Esc.
        QTest::keyClick(box, Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_TRUE(box->isVisible());
        box->close();  // the close box
    });
    EXPECT_EQ(PokazOkienkoBox("A", "B", mbQuestion, mbTak | mbNie), mrAnuluj);
}

// Enter presses "Tak" of a plain question and "Nie" of one that keeps "Nie" at hand.
TEST(Okienko, EnterPressesTheDefaultButton) {
    ModalGuard guard;
    // The flag that makes Nie the default is combined with the kind, not with the buttons, so both
    // rows ask for the same two buttons.
    const std::pair<int, int> przypadki[] = {{mbQuestion, mrTak}, {mbQuestion | mbNieDomyslnie, mrNie}};
    for (const auto& [kind, result] : przypadki) {
        WhenModal<TMsgOkienko>([](TMsgOkienko* box) { QTest::keyClick(box, Qt::Key_Return); });
        EXPECT_EQ(PokazOkienkoBox("A", "B", kind, mbTak | mbNie), result) << kind;
    }
}

TEST(Okienko, ExtraButtonsUseUnitWideCaptionsAndWidths) {
    ModalGuard guard;
    // Captions and widths of the extra buttons are globals indexed by button number and outlive
    // the box. They are put back at the end, or later boxes with this button would inherit them.
    ExtraCaption[2] = "Pomiń"_cp;
    ExtraWidth[2] = 150;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_EQ(box->btnExtra2->text(), QString::fromUtf8("Pomiń"));
        EXPECT_EQ(box->btnExtra2->width(), 150);
        // No width was set for the first extra button, so it keeps the usual 80 pixels.
        EXPECT_EQ(box->btnExtra->width(), 80);
        box->btnExtra2->click();
    });
    EXPECT_EQ(PokazOkienkoBox("A", "B", mbQuestion, mbExtra1 | mbExtra2), mrExtra2);
    ExtraCaption[2].clear();
    ExtraWidth[2] = 0;
}

TEST(Okienko, TextsPicturesAndColours) {
    ModalGuard guard;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_TRUE(box->LeftAligned());
        EXPECT_EQ(box->lbl->text(), "Pierwszy\nwiersz");
        EXPECT_TRUE(box->lbl2->isVisible());
        EXPECT_EQ(box->lbl2->text(), "stała szerokość");
        EXPECT_EQ(box->lbl2->y(), box->lbl->geometry().bottom() + 1 + 5);
        // The font the system substitutes may not report itself as fixed pitch, so a family name
        // containing Mono is accepted as well.
        EXPECT_TRUE(box->lbl2->font().fixedPitch() || box->lbl2->font().family().contains("Mono"));
        EXPECT_TRUE(box->iexclam1->isVisible());
        EXPECT_FALSE(box->iqmark1->isVisible());
        EXPECT_EQ(box->lbl->palette().color(QPalette::WindowText), QColor(0xA0, 0, 0));
        EXPECT_EQ(box->lbl->textFormat(), Qt::PlainText);
        box->btnOk->click();
    });
    // Control characters lay out the text: a leading \v aligns it to the left, \r breaks the line,
    // and \f sends the rest to the second, fixed-width label. Here lbl gets two lines and lbl2 the
    // words after \f.
    PokazOkienkoBox("A", "\vPierwszy\rwiersz\fstała szerokość"_cp, mbError, 0);

    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_FALSE(box->LeftAligned());
        EXPECT_FALSE(box->panLewy->isVisible());
        EXPECT_FALSE(box->panPrawy->isVisible());
        EXPECT_EQ(box->lbl->text(), "<b>nie pogrubione</b>");  // never rich text
        box->btnOk->click();
    });
    PokazOkienkoBox("A", "<b>nie pogrubione</b>", mbPlain, mbOk);
}

// The box grows for either reason: a line of 60 wide letters stretches it past its standard width,
// and a 300 pixel button does the same through the button row.
TEST(Okienko, LongLinesWidenTheBoxAndManyButtonsToo) {
    ModalGuard guard;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_GT(box->width(), TMsgOkienko::kSzerokosc);
        EXPECT_GE(box->Panel2->width(), box->lbl->width() + 8);
        box->reject();
    });
    PokazOkienkoBox("A", std::string(60, 'W') + "\rkrótki"_cp, mbQuestion, 0);

    ExtraCaption[1] = "Bardzo długi przycisk";
    ExtraWidth[1] = 300;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        const auto v = Visible(box);
        int w = 0;
        for (QPushButton* b : v) w += b->width();
        EXPECT_GE(box->width(), w + 30);
        const int gap = v.front()->x();
        // The space between the first two buttons equals the margin before the first one, so the
        // row is spread evenly.
        EXPECT_EQ(v[1]->x() - (v[0]->x() + v[0]->width()), gap);
        box->reject();
    });
    PokazOkienkoBox("A", "B", mbQuestion, mbTak | mbNie | mbAnuluj | int(mbExtra1));
    ExtraCaption[1].clear();
    ExtraWidth[1] = 0;
}

// The point is given in the owner's coordinates, and the box opens 15 pixels to the right of it
// and below it. A negative y means no point vertically, and the box is centred on the owner's
// height: with 400 pixels and a box 120 high it would start 140 below the owner's top.
TEST(Okienko, PlacedBesideThePointOfAControl) {
    ModalGuard guard;
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    WhenModal<TMsgOkienko>([&owner](TMsgOkienko* box) {
        const QPoint p = owner.mapToGlobal(QPoint(50, 40));
        EXPECT_EQ(box->pos(), p + QPoint(15, 15));
        box->reject();
    });
    PokazOkienkoBox("A", "B", mbQuestion, mbOk, &owner, 50, 40);

    WhenModal<TMsgOkienko>([&owner](TMsgOkienko* box) {
        // Too close to the right edge: the box ends 15 pixels left of the point.
        const QPoint p = owner.mapToGlobal(QPoint(590, 0));
        EXPECT_EQ(box->x(), p.x() - 15 - box->width());
        const QRect area(owner.mapToGlobal(QPoint(0, 0)), owner.size());
        EXPECT_EQ(box->y(), area.top() + (area.height() - box->height()) / 2);
        box->reject();
    });
    PokazOkienkoBox("A", "B", mbQuestion, mbOk, &owner, 590, -1);
}

// T, A and K must come in that order, in either case, and only the K returns mrTak; N returns
// mrNie at once. A letter out of turn clears what was collected, so TK ends with nothing held,
// while a repeated T is harmless. A result of 0 means that more keys are awaited.
TEST(Okienko, TakKeysAsAMachine) {
    struct Case {
        const char* keys;
        int result;
        bool t, a, k;
    };
    const Case cases[] = {
        {"TAK", mrTak, true, true, false}, {"tak", mrTak, true, true, false}, {"TK", 0, false, false, false},
        {"A", 0, false, false, false},     {"N", mrNie, false, false, false}, {"TAx", 0, false, false, false},
        {"TTA", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TTakKlawisze tak;
        int result = 0;
        // Stops at the first result, so keys after a finished answer would not be fed in.
        for (const char* p = c.keys; *p && !result; ++p) result = tak.Klawisz(*p);
        EXPECT_EQ(result, c.result);
        // The collected letters are compared only while the answer is still open; in finished rows
        // the last three columns are not used.
        if (!result) {
            EXPECT_EQ((std::vector<bool>{tak.T, tak.A, tak.K}), (std::vector<bool>{c.t, c.a, c.k}));
        }
    }
}

// The confirmation replaces the ordinary button row with its own letter buttons, and keys and
// clicks drive the same state. Each wrong step is checked to release the letters without closing
// the box, before T, A and K are clicked in order.
TEST(Okienko, TakBoxConfirmsByKeysAndClicks) {
    ModalGuard guard;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_TRUE(box->panTAK->isVisible());
        EXPECT_FALSE(box->panBtns->isVisible());
        EXPECT_GE(box->width(), 400);
        QTest::keyClicks(box, "tk");  // K without A puts everything up
        EXPECT_FALSE(box->btnT->isChecked());
        // Enter would be the easy way to confirm by accident, so it has to leave the box open.
        QTest::keyClick(box, Qt::Key_Return);  // no default button here
        EXPECT_TRUE(box->isVisible());
        QTest::keyClicks(box, "ta");
        EXPECT_TRUE(box->btnT->isChecked());
        EXPECT_TRUE(box->btnA->isChecked());
        QTest::mouseClick(box->lbl, Qt::LeftButton);  // a click elsewhere puts them up
        EXPECT_FALSE(box->btnA->isChecked());
        box->btnT->click();
        box->btnA->click();
        box->btnK->click();
    });
    EXPECT_TRUE(PokazOkienkoBox("A", "B", mbConfirm, 0) == mrTak);

    WhenModal<TMsgOkienko>([](TMsgOkienko* box) { box->btnN->click(); });
    EXPECT_EQ(PokazOkienkoBox("A", "B", mbConfirm, 0), mrNie);
}

TEST(Okienko, AutoCloseClicksOk) {
    ModalGuard guard;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_TRUE(box->TimerClose->isActive());
        EXPECT_EQ(box->TimerClose->interval(), 3000);
        // The interval is checked first, because this call overwrites it. The handler presses
        // nothing itself: the timer fires on the next pass of the event loop, and the mrOk below
        // comes from its click.
        box->TimerClose->start(0);  // the three seconds, without waiting for them
    });
    EXPECT_EQ(PokazOkienkoBox("A", "B", mbInfo | mbAutoClose, mbOk), mrOk);
}

// A box shown in the middle of a long operation (the count after a price multiplication)
// shows the ordinary pointer; the hourglass comes back once it is answered.
TEST(Okienko, ShownWithTheOrdinaryPointerUnderABusyCursor) {
    ModalGuard guard;
    // The scope needs a name to live until the end of the test; an unnamed temporary would end at
    // once and the hourglass with it.
    const TBusyCursorScope busy;
    ASSERT_EQ(ScreenCursor(), crHourGlass);
    // Starts at a value no check expects, so a handler that never ran cannot pass for the ordinary
    // pointer.
    int podOkienkiem = -1;
    WhenModal<TMsgOkienko>([&podOkienkiem](TMsgOkienko* box) {
        podOkienkiem = ScreenCursor();
        box->btnOk->click();
    });
    EXPECT_EQ(PokazOkienkoBox("Informacja", "Operacja zakończona."_cp, mbInfo | mbAutoClose, mbOk), mrOk);
    EXPECT_EQ(podOkienkiem, crDefault);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
}

TEST(Okienko, RealPrompterShowsBoxesAndInfoRazSwitchesOff) {
    ModalGuard guard;
    TOkienkoPrompter real;
    // The prompter is a local object set by address, so it is withdrawn at the end of the test
    // before it is destroyed.
    SetPrompter(&real);
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) { box->btnOk->click(); });
    EXPECT_TRUE(OkienkoTakNie("A", "B"));

    bool show = true;
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_EQ(box->btnExtra->text(), QString::fromUtf8("Nie wyświetlaj tego więcej"));
        EXPECT_EQ(box->btnExtra->width(), 200);
        EXPECT_EQ(box->windowTitle(), "Informacja");
        box->btnExtra->click();
    });
    // The flag is passed by reference: the extra button clears it, and with the flag false the
    // next call returns without opening a box, which is why no handler is registered for it.
    OkienkoInfoRaz(show, "Uwaga");
    EXPECT_FALSE(show);
    OkienkoInfoRaz(show, "Uwaga");  // shows nothing: the guard would find a box left open
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The estimate manager's third button ("Tylko zapisz") gets the caller's caption and width.
    WhenModal<TMsgOkienko>([](TMsgOkienko* box) {
        EXPECT_EQ(box->btnExtra3->text(), QString::fromUtf8("Tylko &zapisz"));
        EXPECT_EQ(box->btnExtra3->width(), 100);
        box->btnExtra3->click();
    });
    // mbExtra belongs to btnExtra3 and mrExtra3, unlike mbExtra1, which belongs to btnExtra.
    // Caption and width come as arguments here, not through the globals.
    EXPECT_EQ(PokazOkienkoZPrzyciskiem("A", "B", mbQuestion, mbTak | mbNie | mbAnuluj | mbExtra, "Tylko &zapisz", 100),
              mrExtra3);
    SetPrompter(nullptr);
}

// The scripted prompter hands out its answers in order and records each box asked for, so boxes[i]
// belongs to answers[i]. The four answers serve the first four questions.
TEST(Okienko, WrappersThroughAScriptedPrompter) {
    test::ScriptedPrompter script;
    script.answers = {mrOk, mrTak, mrNie, mrTak};
    EXPECT_TRUE(OkienkoOkAnuluj("A", "B"));
    EXPECT_TRUE(OkienkoTAK("A", "B"));
    EXPECT_FALSE(OkienkoTakNieXY("A", "B", nullptr, 1, 1));
    EXPECT_EQ(script.boxes[1].kind, mbConfirm);
    EXPECT_EQ(script.boxes[2].buttons, mbTak | mbNie);

    // 0 means not asked yet. The yes is stored as 1, and the second call returns it without a box,
    // so the record stays at four.
    std::uint8_t answer = 0;
    EXPECT_TRUE(OkienkoTakNieZapamietaj(answer, "Dla wszystkich?"));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(OkienkoTakNieZapamietaj(answer, "Dla wszystkich?"));  // not asked again
    EXPECT_EQ(script.boxes.size(), 4u);
    EXPECT_EQ(script.boxes[3].caption, "Potwierdź"_cp);
    EXPECT_EQ(script.boxes[3].buttons, mbTak | mbNie | mbAnuluj);

    std::uint8_t other = 0;
    // Cancelling throws instead of returning false, and the answer stays 0, so the question can be
    // asked again.
    EXPECT_THROW(OkienkoTakNieZapamietaj(other, "X"), EAbort);  // no answer left: Anuluj
    EXPECT_EQ(other, 0);
}

// Calls made before Start have no effect. Afterwards Position() is a percentage of the set
// maximum: 50 of 200 gives 25, and one step makes 51 of 200, or 25.5.
TEST(WorkingDlg, ProgressArithmetic) {
    TWorkingDlg w;
    w.SetPosition(50);  // not open: ignored
    w.StepIt();
    w.SetPostep("x");
    w.Repaint();
    EXPECT_EQ(w.Position(), 0);

    w.Start("Czekaj", true, true);
    w.SetProgressMax(200);
    w.SetPosition(50);
    EXPECT_EQ(w.Position(), 25);
    w.StepIt();  // Round(25.5) = 26
    EXPECT_EQ(w.Position(), 26);
    w.SetPostep("plik");
    EXPECT_EQ(w.Okno()->lblPostep->text(), " plik  ");
    // With a maximum of 0 there is no percentage to compute, so the step leaves the position at
    // 26.
    w.SetProgressMax(0);
    w.StepIt();
    EXPECT_EQ(w.Position(), 26);

    w.SetProgressMax(100);
    // Progress updates are amounts to add, not totals. 100 of 400 gives 25 percent and the end of
    // the batch returns false; another 300 reaches the full 400 and it returns true.
    w.ZipProgress(TZipProgressType::TotalSize2Process, "", 400);
    w.ZipProgress(TZipProgressType::NewFile, "dane.dbf", 0);
    EXPECT_EQ(w.Okno()->lblPostep2->text(), " DANE.DBF");
    w.ZipProgress(TZipProgressType::ProgressUpdate, "", 100);
    EXPECT_EQ(w.Position(), 25);
    EXPECT_FALSE(w.ZipProgress(TZipProgressType::EndOfBatch, "", 0));
    w.ZipProgress(TZipProgressType::ProgressUpdate, "", 300);
    EXPECT_TRUE(w.ZipProgress(TZipProgressType::EndOfBatch, "", 0));
    // The speed comes in bytes per second, 20480 / 1024 = 20 KB/s, and the second number is
    // already a percentage.
    w.DownloadProgress(20480, 40);
    EXPECT_EQ(w.Okno()->lblPostep->text(), "   20 KB/s   ");
    EXPECT_EQ(w.Position(), 40);
}

TEST(WorkingDlg, ShownWithoutTakingTheFocusAndHidden) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    form.show();
    // focusWidget() is null unless a window of the application is active, so the form is activated
    // and the events run before the focus is asserted. Without that the later focus check would
    // mean nothing.
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    TWorkingDlg w(&form);
    w.JestPostepLbl2 = true;
    // The first flag is false and the second true, matching the hidden lblPostep and the visible
    // pbar below.
    w.Start("\vProszę czekać\rdruga linia"_cp, false, true);
    ASSERT_TRUE(w.IsOpen());
    TMsgOkienko* okno = w.Okno();
    EXPECT_TRUE(okno->isVisible());
    EXPECT_FALSE(okno->isModal());
    EXPECT_TRUE(okno->ani->isVisible());
    EXPECT_TRUE(okno->ani->Active());
    EXPECT_FALSE(okno->panBtns->isVisible());
    EXPECT_FALSE(okno->lblPostep->isVisible());
    EXPECT_TRUE(okno->pbar->isVisible());
    EXPECT_TRUE(okno->LeftAligned());
    EXPECT_EQ(okno->height(), okno->lbl->height() + 20 + 21 + 18);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(okno, Qt::Key_Escape);  // only its owner closes it
    EXPECT_TRUE(w.IsOpen());

    w.Open();  // a new window replaces the open one
    EXPECT_TRUE(w.IsOpen());
    // Okno() is asked for again after each Open(), because okno points to the window that was
    // replaced.
    const QPoint miejsce = w.Okno()->pos();
    w.Podniesienie = 150;  // raised above its usual place
    w.Open();
    EXPECT_EQ(w.Okno()->pos(), miejsce - QPoint(0, 150));
    w.Close();
    EXPECT_FALSE(w.IsOpen());
}

}  // namespace
}  // namespace lurax
