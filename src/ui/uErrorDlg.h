// The error dialog and the error log. Every exception that reaches the application's funnel
// comes to `ErrorDlgShow`: expected failures appear in the plain box "BŁĄD !", everything
// else in `TErrorDlg`, which keeps a report of all errors of the program run (a header on the
// program and the system, then one dated entry per error with the call stack) and writes it
// to errlog0.txt in the copy's temporary folder after every error. Saved reports, errlog1.txt
// (the newest) to errlog9.txt, go to a per-user log folder that outlives the run
// ($XDG_STATE_HOME/lurax); a run that ends with errors nobody saved saves them there too.
// Log files are readable by their owner only, and secrets registered with the call-stack
// unit (session ids, passwords, proxy credentials) never reach a report.
// Main (GUI) thread only.
#pragma once

#include <QDialog>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace lurax {

// The report and its files, without any window.
class TErrorLog {
public:
    // `tmpFolder` holds errlog0.txt, `savedFolder` errlog1..9.txt (each with a closing '/').
    TErrorLog(std::string tmpFolder, std::string savedFolder);

    std::vector<std::string> Lines;  // cp1250, secrets already hidden
    int ErrorCount = 0;

    // The file of report number n: 0 in the temporary folder, 1..9 in the saved folder.
    std::string ErrorLogName(int n) const;

    void Add(const std::string& text);  // one or more lines (CR, LF or CR LF separated)
    void Insert(int index, const std::string& line);
    // The whole report as UTF-8 text with LF line ends.
    std::string Text() const;
    // Rewrites errlog0.txt; failures are ignored.
    void SaveCurrent() const;
    // Saves the report as errlog1.txt; the first save of the run first moves errlog1..8 to
    // errlog2..9 (errlog9 is dropped). Returns the file's name; raises on failure.
    std::string SaveReport();
    bool Saved() const { return !firstSave_; }
    // True when errors were added since the last saved report.
    bool Unsaved() const { return unsavedErrors_; }
    void NoteError() {
        ++ErrorCount;
        unsavedErrors_ = true;
    }

private:
    std::string tmp_, saved_;
    bool firstSave_ = true;
    bool unsavedErrors_ = false;
};

// The per-user folder of saved reports: $XDG_STATE_HOME/lurax/ (else ~/.local/state/lurax/),
// created with mode 0700.
std::string ErrorLogFolder();

// Figures of the report header and the error entries.
std::string MemoryStatusShort();                  // "%d%% (%d+%d)": free per cent, free RAM MB, free swap MB
std::string MemoryStatusLong();                   // "%d+%dMB (fiz+swap), wolne: %d%% (%d+%d)"
std::string MemoryLine();                         // " RAM: %s   HDD: %.2fMB"
std::string DiskLine(const std::string& folder);  // "\"%s\" - %.0fMB (%.2fMB wolne)"
// The header lines: program version, system, libraries, memory, disk, start time.
std::vector<std::string> ReportHeader();
// The class name of an exception as the report shows it ("ESafeException").
std::string ExceptionClassName(const std::exception& e);

class TErrorDlg : public QDialog {
public:
    // Creates the program-wide dialog (replacing none: a second call returns the first).
    static TErrorDlg* Create();
    ~TErrorDlg() override;

    // ---- Components.
    QFrame* pMain;
    QLabel *Image1, *lbl1, *lblType, *lblMsg, *lbl2, *lblTelefon;
    QPushButton *btnClose, *btnDetails, *btnHalt;
    QFrame* pDetails;
    QPlainTextEdit* details;
    QPushButton *btnSave, *btnCopy, *btnMail;

    TErrorLog Log;
    bool ShowAgain = false;

    // Records one error and shows the dialog (again while ShowAgain is set when it closes).
    void ShowError(const std::string& path, const std::string& className, const std::string& message);
    // The login lines after the header (the connection's identifier is never written).
    void AddLogin(const std::string& login, const std::string& address);
    void AddLogLine(const std::string& text);
    // Line `index` (from 0) of the report replaced or inserted (the start-up puts the
    // connection's description there).
    void SetLine(int index, const std::string& text);

    // Button actions (tests call them; the buttons call them too).
    void btnDetailsClick();
    void btnSaveClick();
    void btnCopyClick();
    void btnMailClick();
    void btnHaltClick();

    // The maker's support address and telephone shown and used by the dialog.
    static inline std::string AdresPomocy = "pomoc@quanbel.example";
    static inline std::string TelefonPomocy;
    // Ends the process after a forced close (tests replace it).
    static inline std::function<void(int code)> Zakoncz;
    // Asks the forced-close question (tests replace it); true for "Tak".
    static inline std::function<bool(const std::string& caption, const std::string& text)> PytanieZamkniecia;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TErrorDlg();
    void Uklad();
    void OdswiezSzczegoly();
};

// The program-wide dialog, or nullptr.
TErrorDlg* ErrorDlg();

// The handler of the application's exceptions. `sender` is where it happened (may be none).
void ErrorDlgShow(QObject* sender, std::exception_ptr error);
void ErrorDlgShow(QObject* sender, const std::exception& error);
// "[log] " + time + " - " + text, appended to the report and saved; nothing without a dialog.
void DebugLog(const std::string& text);
// Further expected-failure classes shown in the plain box (the catalogues' data-set error
// is registered by the shell, which knows them).
void AddExpectedFailure(std::function<bool(const std::exception&)> test);

}  // namespace lurax
