/*
 * Takes in exceptions and decides how the user hears of them: not at all, in a plain box, in the
 * error dialog with its report, or in a last-resort box. ErrorDlgShow makes the choice; the dialog
 * in g_dlg keeps a running log that ShowError, AddLogin, AddLogLine and SetLine write to and that
 * the details panel shows. g_busy steers an error that comes while another is being shown past the
 * dialog. TErrorDlg::Create has to run first, or unexpected errors go to the last-resort box.
 */
#include "ui/uErrorDlg.h"

#include "ui/KitControls.h"

#include "core/CallStack.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/StartUtils.h"
#include "core/ext_Czekanie.h"
#include "core/ext_EMail.h"
#include "ui/platform/ext_Kontrolki.h"
#include "net/net_Errors.h"
#include "net/net_Monitor.h"
#include "ui/okienko.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cstdlib>
#include <new>

namespace lurax {

namespace {

// Set by Create and cleared by the destructor, so ErrorDlg() returns null before the one and after
// the other.
TErrorDlg* g_dlg = nullptr;
bool g_busy = false;        // ErrorDlgShow is showing an error
bool g_lastResort = false;  // a last-resort box was shown since the last normal handling

// A static inside the function is built on first use, so a test can be registered from start-up
// code, whatever the order of initialisation between files.
std::vector<std::function<bool(const std::exception&)>>& ExpectedTests() {
    static std::vector<std::function<bool(const std::exception&)>> tests;
    return tests;
}

QPushButton* PrzyciskBledu(QWidget* parent, const std::string& caption, QRect r, const std::string& hint = {}) {
    QPushButton* b = KitButton(parent, caption, hint);
    b->setGeometry(r);
    return b;
}

// Expected errors that carry a message get a box with it and no report. The built-in types are
// checked first, then the tests registered through AddExpectedFailure, and the first match ends
// the search.
bool OczekiwanyBlad(const std::exception& e) {
    if (dynamic_cast<const ESafeException*>(&e) || dynamic_cast<const EMapiError*>(&e)) return true;
    // A lost or refused connection is no fault of the program: its message, plainly.
    if (dynamic_cast<const ENetSockError*>(&e)) return true;
    for (const auto& test : ExpectedTests())
        if (test(e)) return true;
    return false;
}

// The plain message of the program (the application's title as its caption).
void ZwyklyKomunikat(const std::string& text) {
    PokazOkienko(FromQ(QApplication::applicationDisplayName()), text, mbPlain, mbOk);
}

}  // namespace

// ---- The dialog

TErrorDlg* TErrorDlg::Create() {
    if (!g_dlg) g_dlg = new TErrorDlg();
    return g_dlg;
}

TErrorDlg* ErrorDlg() { return g_dlg; }

TErrorDlg::TErrorDlg() : Log(KatalogTmp, ErrorLogFolder()) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(ToQLinie("BŁĄD w programie Lurax"_cp));
    setWindowModality(Qt::ApplicationModal);
    resize(542, 417);

    const QFont bialy = VclFont("MS Sans Serif", 16, fsBold);
    pMain = KitPanel(this, QFrame::Plain, clBlack);
    pMain->setGeometry(0, 0, 542, 168);
    Image1 = new QLabel(pMain);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    Image1->setGeometry(20, 20, 32, 32);
    lbl1 = KitLabel(pMain, "W programie wystąpił błąd"_cp, bialy, clWhite);
    lbl1->setGeometry(70, 14, 450, 20);
    lblType = KitLabel(pMain, "", VclFont("Courier New", 16, fsBold), clRed);
    lblType->setGeometry(70, 40, 450, 20);
    lblMsg = KitLabel(pMain, "", bialy, clYellow);
    lblMsg->setWordWrap(true);
    lblMsg->setGeometry(70, 66, 450, 20);
    lbl2 = KitLabel(pMain,
                    "Prosimy o zapamiętanie sytuacji, w której błąd występuje\r"
                    "i powiadomienie o nim producenta programu (kliknij \"Szczegóły\")."_cp,
                    VclFont("MS Sans Serif", 14, fsBold), clSilver);
    lbl2->setGeometry(70, 100, 460, 34);
    // The zero tops of the three buttons are placeholders; Uklad sets them once the height of the
    // message is known.
    btnHalt = PrzyciskBledu(pMain, "&Zamknij program", QRect(70, 0, 130, 21));
    btnDetails = PrzyciskBledu(pMain, "&Szczegóły..."_cp, QRect(330, 0, 100, 26));
    btnClose = PrzyciskBledu(pMain, "&OK", QRect(440, 0, 80, 26));
    btnClose->setDefault(true);

    pDetails = KitPanel(this, QFrame::Plain, clBlack);
    pDetails->setGeometry(0, 168, 542, 240);
    details = new QPlainTextEdit(pDetails);
    details->setReadOnly(true);
    details->setLineWrapMode(QPlainTextEdit::NoWrap);
    details->setFont(VclFont("Courier New", 15));
    details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    details->setGeometry(8, 0, 526, 200);
    btnSave =
        PrzyciskBledu(pDetails, "Zapisz do pliku", QRect(8, 208, 110, 25), "Zapis szczegółów o błędach do pliku"_cp);
    btnCopy = PrzyciskBledu(pDetails, "Do schowka", QRect(124, 208, 110, 25),
                            "Skopiowanie szczegółów do schowka systemu Windows"_cp);
    btnMail = PrzyciskBledu(pDetails, "Wyślij E-Mail"_cp, QRect(240, 208, 110, 25),
                            "Wysłanie poczty elektronicznej (e-mail) do producenta programu"_cp);
    lblTelefon = KitLabel(pDetails, TelefonPomocy.empty() ? std::string() : "tel. " + TelefonPomocy,
                          VclFont("MS Sans Serif", 12), clSilver);
    lblTelefon->setGeometry(360, 212, 175, 18);
    pDetails->hide();

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDetails, &QPushButton::clicked, this, [this] { btnDetailsClick(); });
    connect(btnHalt, &QPushButton::clicked, this, [this] { btnHaltClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnMail, &QPushButton::clicked, this, [this] { btnMailClick(); });

    // The header goes in ahead of the error entries, and AddLogin later puts its lines in at index
    // 3.
    for (const std::string& line : ReportHeader()) Log.Add(line);
}

TErrorDlg::~TErrorDlg() {
    // Errors of this run that nobody saved are kept in the log folder.
    if (Log.Unsaved()) {
        // An exception leaving a destructor would end the program, so a failed save is dropped.
        try {
            Log.SaveReport();
        } catch (...) {}
    }
    if (g_dlg == this) g_dlg = nullptr;
}

void TErrorDlg::ShowError(const std::string& path, const std::string& className, const std::string& message) {
    QApplication::beep();
    Log.NoteError();
    lblType->setText(ToQLinie(className));
    lblMsg->setText(ToQLinie(HideReportSecrets(message)));

    Log.Add("--------------- " + QDateTime::currentDateTime().toString("dd-MM-yyyy hh:mm:ss").toStdString() + " " +
            std::string(30, '-'));
    Log.Add(ExceptAddrText() + "     " + className + " (from " + path + ")");
    Log.Add("\"" + message + "\"");
    Log.Add("");
    Log.Add(MemoryLine());
    Log.Add(CallStackText(6));
    Log.Add("");
    Log.Add("");
    // Saved before exec, so the entry does not depend on how the box is closed.
    Log.SaveCurrent();
    OdswiezSzczegoly();

    // The monitor stays suppressed while the box is open, and Release lifts that also when exec
    // throws.
    NetMonitor().Suppress(true);
    struct Release {
        ~Release() { NetMonitor().Suppress(false); }
    } release;
    // Sending the mail sets ShowAgain and closes the box, so exec runs again. showEvent clears the
    // flag on that second opening, and the next ordinary close ends the loop.
    do {
        exec();
    } while (ShowAgain);
    UpdateAllForms();
}

void TErrorDlg::AddLogin(const std::string& login, const std::string& address) {
    Log.Insert(3, "Login: " + login);
    Log.Insert(4, "IP/SID: " + address);
    Log.Insert(5, "");
    OdswiezSzczegoly();
}

void TErrorDlg::AddLogLine(const std::string& text) {
    Log.Add("[log] " + QDateTime::currentDateTime().toString("hh:mm:ss").toStdString() + " - " + text);
    Log.SaveCurrent();
    OdswiezSzczegoly();
}

void TErrorDlg::SetLine(int index, const std::string& text) {
    // With 5 lines, index 4 replaces the last one, while 5 goes to Insert, as does a negative
    // index.
    if (index >= 0 && index < static_cast<int>(Log.Lines.size())) Log.Lines[index] = HideReportSecrets(text);
    else Log.Insert(index, text);
    OdswiezSzczegoly();
}

void TErrorDlg::OdswiezSzczegoly() { details->setPlainText(QString::fromStdString(Log.Text())); }

void TErrorDlg::Uklad() {
    lblMsg->adjustSize();
    lblMsg->setFixedWidth(450);
    lblMsg->setFixedHeight(std::max(lblMsg->heightForWidth(450), 16));
    // bottom() is the last row inside a rectangle, hence the + 1. A message at 66 that is 16 high
    // ends at 81 and puts lbl2 at 102, the details and OK buttons at 137 and the halt button at
    // 142; being 26 and 21 high, they all end at 163. pMain is then 180 high and the window 189.
    const int lbl2Top = lblMsg->geometry().bottom() + 1 + 20;
    lbl2->move(lbl2->x(), lbl2Top);
    btnDetails->move(btnDetails->x(), lbl2Top + 35);
    btnClose->move(btnClose->x(), lbl2Top + 35);
    btnHalt->move(btnHalt->x(), lbl2Top + 40);
    pMain->resize(542, lbl2Top + 78);
    btnDetails->setEnabled(true);
    pDetails->hide();
    setFixedSize(542, pMain->height() + 9);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TErrorDlg::showEvent(QShowEvent* e) {
    if (ShowAgain) ShowAgain = false;  // reopened after the mail: the layout stays
    else Uklad();
    QDialog::showEvent(e);
}

void TErrorDlg::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TErrorDlg::btnDetailsClick() {
    // Disabled so that a second click cannot make the window grow again; Uklad enables it for the
    // next error.
    btnDetails->setEnabled(false);
    const int grow = pDetails->height();
    pDetails->move(0, pMain->height());
    pDetails->show();
    // The size is fixed, so it has to be set anew. With the panel 240 high, a window of 189
    // becomes 429 and moves up by 120, which keeps its centre in place.
    setFixedSize(width(), height() + grow);
    move(x(), y() - grow / 2);
    details->setFocus();
    details->moveCursor(QTextCursor::End);
    details->verticalScrollBar()->setValue(details->verticalScrollBar()->maximum());
}

void TErrorDlg::btnHaltClick() {
    const std::string caption = "Wymuszone zamknięcie programu"_cp;
    const std::string text =
        "Czy na pewno wymusić teraz zamknięcie Luraxa ?\rWszystkie niezapisane dane zostaną "
        "utracone !\r\rUżywaj tej funkcji tylko, jeśli zwyczajne zamknięcie programu nie jest "
        "możliwe."_cp;
    bool tak;
    if (PytanieZamkniecia) {
        tak = PytanieZamkniecia(caption, text);
    } else {
        QMessageBox box(QMessageBox::Information, ToQLinie(caption), ToQLinie(text), QMessageBox::Yes | QMessageBox::No,
                        this);
        // No is the default, so a stray Enter does not end the program.
        box.setDefaultButton(QMessageBox::No);
        tak = box.exec() == QMessageBox::Yes;
    }
    if (!tak) return;
    // The report of a run ended by force is kept, and the end is not a normal one.
    try {
        // This has to come before the exit: std::_Exit runs no destructors, so the saving in
        // ~TErrorDlg would not happen. A failed save does not stop the exit.
        if (Log.Unsaved()) Log.SaveReport();
    } catch (...) {}
    if (Zakoncz) Zakoncz(kFatalExitCode);
    else std::_Exit(kFatalExitCode);
}

void TErrorDlg::btnCopyClick() {
    const QTextCursor selection = details->textCursor();
    QGuiApplication::clipboard()->setText(QString::fromStdString(Log.Text()));
    details->setTextCursor(selection);
}

void TErrorDlg::btnSaveClick() {
    const std::string name = Log.SaveReport();
    ZwyklyKomunikat("Informacje o błędach zostały zapisane w pliku:\r"_cp + FromUtf8(name) + "\r" +
                    "Jeśli możesz, przekaż wszystkie pliki z tego katalogu do producenta programu"_cp);
}

void TErrorDlg::btnMailClick() {
    if (!OkienkoOkAnuluj("Wysyłanie raportu błędu do producenta programu"_cp,
                         "Zostanie teraz utworzony e-mail z wyświetlonymi danymi.\rProszę dopisać, kiedy błąd się "
                         "pojawił i wybrać opcję \"Wyślij\"."_cp))
        return;
    std::string subject = "BŁĄD w programie Lurax (v"_cp;
    subject += WersjaProgramuNET();
    subject += ')';
    std::string body =
        "Sytuacja (kolejne wykonywane operacje), w której błąd się pojawia:\r\n\r\n"
        "  <prosimy o uzupełnienie>\r\n\r\n\r\n\r\n\r\n"_cp;
    body.append(50, '*');
    body += "\r\n";
    for (const std::string& line : Log.Lines) {
        body += line;
        body += "\r\n";
    }
    try {
        // HideReportSecrets goes over the whole body, so the lines from the log pass through it
        // too. An EAbort from this call is passed over without a message.
        MapiWyslij("Pomoc LURAX|" + AdresPomocy, subject, HideReportSecrets(body), {});
    } catch (const EAbort&) {
    } catch (const EMapiError& e) {
        // The user should know the report did not leave.
        OkienkoBlad("BŁĄD !"_cp, e.Message());
    }
    // Set on success and on failure alike, so that the loop in ShowError opens the dialog again
    // after the mail.
    ShowAgain = true;
    accept();
}

// ---- The handler

void AddExpectedFailure(std::function<bool(const std::exception&)> test) { ExpectedTests().push_back(std::move(test)); }

void ErrorDlgShow(QObject* sender, std::exception_ptr error) {
    try {
        // Rethrowing is the way to get at the object behind the pointer, which must not be null.
        // The catch by reference keeps the object's real type for the tests in the other overload.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        ErrorDlgShow(sender, e);
    } catch (...) {
        ErrorDlgShow(sender, Exception("Nieznany wyjątek"_cp));
    }
}

void ErrorDlgShow(QObject* sender, const std::exception& error) {
    // An EAbort is dropped without a word, and so is any error once the application is closing
    // down.
    if (QCoreApplication::closingDown() || dynamic_cast<const EAbort*>(&error)) return;
    // The connection window told the user of this failure already (or it failed quietly
    // behind that window): one lost connection is one message.
    if (const auto* n = dynamic_cast<const ENetPolaczenie*>(&error); n && n->Pokazany()) return;
    // Keys typed ahead during the wait that failed were meant for the work, not for this box.
    WaitPump().DropTypedAhead();
    // A report would need more memory, so this error gets no log entry and no dialog.
    if (dynamic_cast<const std::bad_alloc*>(&error)) {
        ZwyklyKomunikat(
            "Brak pamięci !!!\r\rMożliwe sposoby rozwiązania problemu:\r"
            "- zamknięcie niepotrzebnych w tej chwili programów\r"
            "- zwolnienie miejsca na dysku\r"
            "- ponowne uruchomienie komputera\r"
            "- zwiększenie dostępnego rozmiaru pamięci wirtualnej"_cp);
        return;
    }
    // exec runs an event loop, so a new error can arrive while the dialog is open; g_busy stops
    // the dialog from being entered twice.
    if (g_busy || !g_dlg) {
        // A refusal with its message (a full account, a file too large) is no fault of the
        // program, also while the dialog shows another error: the plain box, as always.
        if (OczekiwanyBlad(error) && !TekstWyjatku(error).empty()) {
            OkienkoBlad("BŁĄD !"_cp, TekstWyjatku(error));
            return;
        }
        // The first last-resort box passes false and the next ones true, until an error takes the
        // normal way and clears g_lastResort.
        const bool askContinue = g_lastResort;
        g_lastResort = true;
        ShowFatalError(error, askContinue);
        return;
    }
    g_lastResort = false;
    CallStackFrozen = true;
    g_busy = true;
    // Release is declared outside the try block, so g_busy is still set while the catch below
    // runs, and a new error from there takes the last-resort way. Both flags are cleared on each
    // way out, the early return included.
    struct Release {
        ~Release() {
            g_busy = false;
            CallStackFrozen = false;
        }
    } release;
    const std::string message = TekstWyjatku(error);
    try {
        if (OczekiwanyBlad(error) && !message.empty()) {
            OkienkoBlad("BŁĄD !"_cp, message);
            return;
        }
        g_dlg->ShowError(ComponentPath(sender), ExceptionClassName(error), message);
    } catch (const std::exception& x) {
        const std::string extended =
            message + "\r --- \rBłąd w ErrorDlgShow: "_cp + ExceptionClassName(x) + "\r" + TekstWyjatku(x);
        // The box names the original class, so the message is extended in place (a thrown
        // object is never const itself).
        if (const auto* le = dynamic_cast<const Exception*>(&error)) {
            const_cast<Exception*>(le)->SetMessage(extended);
            ShowFatalError(error, false);
        } else {
            // Other types offer no message that can be replaced here, so a new Exception carries
            // the text.
            ShowFatalError(Exception(extended), false);
        }
    }
}

void DebugLog(const std::string& text) {
    // Without a dialog there is no log to write to, and the text is dropped.
    if (g_dlg) g_dlg->AddLogLine(text);
}

}  // namespace lurax
