/*
 * Collects a file name, a target folder or the wish to send, and the spreadsheet format, and puts
 * them together into one path. The constructor builds the panels, connects their events and lays
 * them out; the setters then show or hide parts and run Rozmiesc again. The shared state is ext_:
 * it decides whether the name edit takes a dot, what SetFileName strips and what the path getters
 * append, so the extension or format is set before the name. Akceptuj checks the input and leaves
 * by an exception, with the box still open, when something is refused.
 */
#include "ui/dialogs/uXZapiszWyslij.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_System.h"
#include "core/ext_Tekst.h"
#include "platform/CodePage.h"
#include "ui/KitControls.h"
#include "ui/dialogs/explorator.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include <filesystem>

namespace lurax {

namespace {

constexpr int kSzerokosc = 465;
constexpr int kPasekPrzyciskow = 24;

// Characters both edits refuse; the file name also refuses the folder separators.
bool Odrzucony(char c, bool nazwa, bool bezKropki) {
    const std::string_view zawsze = "\"*/<>?|";
    // The slash is in the common set but passes in the folder edit: '/' gives true for a name and
    // false for a folder. A colon and a backslash are refused in names only.
    if (zawsze.find(c) != std::string_view::npos) return c != '/' || nazwa;
    if (nazwa && (c == ':' || c == '\\')) return true;
    return nazwa && bezKropki && c == '.';
}

// What the edit says of a character it refuses: a key that does nothing would leave the user
// guessing why the name lacks it.
std::string OdmowaZnaku(char c, bool nazwa) {
    if (c == '.') return "Rozszerzenie pliku jest stałe: w nazwie nie może być kropki"_cp;
    return std::string("Znak ") + c +
           (nazwa ? " nie może wystąpić w nazwie pliku"_cp : " nie może wystąpić w nazwie katalogu"_cp);
}

}  // namespace

bool& TXZapiszWyslij::ExcelNowy() {
    // Lives for the whole run and is shared by all boxes of this class. The reference lets
    // Format() store the choice that the next PokazFormatExcel(true) reads.
    static bool nowy = true;
    return nowy;
}

TXZapiszWyslij::TXZapiszWyslij(QWidget* parent) : TXDialog(parent) {
    SetCaption("Podaj nazwę pliku i miejsce, gdzie chcesz go zapisać..."_cp);
    QWidget* w = Tresc();
    const QFont font = VclFont("MS Sans Serif", 11);
    pPlik = KitPanel(w);
    lblPlik = KitLabel(pPlik, "&Nazwa pliku:", font, clBlack);
    lblPlik->setGeometry(12, 9, 84, 16);
    edPlik = new TLurEdit(pPlik);
    edPlik->setObjectName(QStringLiteral("edPlik"));
    edPlik->setFont(font);
    edPlik->setGeometry(100, 6, 350, 22);
    lblPlik->setBuddy(edPlik);
    // The order matters: PodlaczZdarzenia connects buttons that the two builders create, and
    // Rozmiesc places all three panels.
    ZbudujTryb(w);
    ZbudujFormatExcel(w);
    PodlaczZdarzenia();
    Rozmiesc();
}

// Send by e-mail, or save in a folder typed or chosen.
void TXZapiszWyslij::ZbudujTryb(QWidget* w) {
    const QFont font = VclFont("MS Sans Serif", 11);
    pTryb = KitPanel(w, QFrame::Raised);
    rbWyslij = new QRadioButton(ToQ("&WYŚLIJ pocztą elektroniczną (e-mail)"_cp), pTryb);
    rbWyslij->setFont(font);
    rbWyslij->setGeometry(12, 6, 400, 20);
    lblWyslij = KitLabel(pTryb, "Wywołanie domyślnego programu pocztowego z przygotowaną już wiadomością."_cp,
                         VclFont("MS Sans Serif", 10), clGray);
    lblWyslij->setGeometry(30, 28, kSzerokosc - 16 - 30 - 4, 16);  // within its raised panel
    rbZapisz = new QRadioButton(ToQ("&ZAPISZ w wybranym katalogu"), pTryb);
    rbZapisz->setFont(font);
    rbZapisz->setChecked(true);
    lblKatalog = KitLabel(pTryb, "&Katalog:", font, clBlack);
    edKatalog = new TLurEdit(pTryb);
    edKatalog->setObjectName(QStringLiteral("edKatalog"));
    edKatalog->setFont(font);
    edKatalog->SetBtnWidth(20);
    edKatalog->setToolTip(ToQ("F4 - Wybór katalogu"_cp));
    lblKatalog->setBuddy(edKatalog);
}

// The spreadsheet's format, shown only for spreadsheets.
void TXZapiszWyslij::ZbudujFormatExcel(QWidget* w) {
    const QFont font = VclFont("MS Sans Serif", 11);
    pFormatExcel = KitPanel(w, QFrame::Raised);
    KitLabel(pFormatExcel, "Format pliku:", font, clBlack)->setGeometry(12, 8, 90, 16);
    rbExcelNowy = new QRadioButton(ToQ("Excel 2007 (.xlsx)"), pFormatExcel);
    rbExcelNowy->setToolTip(ToQ("Nowy format arkusza (Excel 2007 i nowsze, także inne arkusze kalkulacyjne)"_cp));
    rbExcelNowy->setGeometry(110, 6, 160, 20);
    rbExcelStary = new QRadioButton(ToQ("Excel 95 (.xls)"), pFormatExcel);
    rbExcelStary->setToolTip(ToQ("Stary format arkusza (Excel 95), dla starszych programów"_cp));
    rbExcelStary->setGeometry(280, 6, 160, 20);
    // Rozmiesc counts with the same 32 pixels, so the two change together.
    pFormatExcel->setFixedHeight(32);
    pFormatExcel->hide();
}

TErrorPopup* TXZapiszWyslij::Dymek() const { return dymek_.data(); }

// The character is dropped and the edit says why beside itself; one balloon at a time.
void TXZapiszWyslij::OdmowZnaku(TLurEdit& pole, char& c, bool nazwa) {
    // The text is made first, because the next step clears the character it names.
    const std::string tekst = OdmowaZnaku(c, nazwa);
    c = 0;
    QApplication::beep();
    // A balloon that has already gone leaves the QPointer null, so nothing is deleted twice.
    if (dymek_) delete dymek_.data();
    dymek_ = new TErrorPopup(&pole, 5, tekst);
}

void TXZapiszWyslij::PodlaczZdarzenia() {
    edPlik->OnKeyPress = [this](QObject*, char& c) {
        // ext_ is read at every key, not when connecting, since the format buttons and
        // SetExtension change it later.
        if (Odrzucony(c, true, !ext_.empty())) OdmowZnaku(*edPlik, c, true);
    };
    edKatalog->OnKeyPress = [this](QObject*, char& c) {
        if (Odrzucony(c, false, false)) OdmowZnaku(*edKatalog, c, false);
    };
    edKatalog->OnBtnClick = [this](QObject*) { Bezpiecznie([this] { WybierzKatalog(); }); };
    for (TLurEdit* e : {edPlik, edKatalog}) {
        // Enter belongs to the box, not to the field.
        e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
            // Only the bare keys are taken over; with Shift, Ctrl or Alt they stay with the field.
            if (shift & (ssShift | ssCtrl | ssAlt)) return;
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                hb->OnAccept(e);
            } else if (key == Qt::Key_Escape) {
                key = 0;
                hb->OnCancel(e);
            }
        };
    }
    // The two radio buttons exclude each other within their panel, so this one's toggled signal
    // reports a change in both directions.
    QObject::connect(rbWyslij, &QRadioButton::toggled, this, [this] { Tryb(); });
    // Uses clicked, not toggled, so that setChecked() from code does not move the focus. By the
    // time clicked arrives, toggled has already run Tryb() and enabled the folder edit.
    QObject::connect(rbZapisz, &QRadioButton::clicked, this, [this] { edKatalog->setFocus(); });
    QObject::connect(rbExcelNowy, &QRadioButton::toggled, this, [this] { Format(); });
    fokus_ =
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Podpowiedz(now); });
}

// The focus moves while the dialog's controls are taken down, after this part is gone.
TXZapiszWyslij::~TXZapiszWyslij() { QObject::disconnect(fokus_); }

void TXZapiszWyslij::Podpowiedz(QWidget* now) {
    // The signal is application-wide: it also reports other windows, and null when no widget has
    // the focus.
    if (!now || !isAncestorOf(now)) return;
    if (now == edPlik)
        hb->ShowInfo(ext_.empty() ? "Podaj nazwę pliku (z rozszerzeniem)"_cp
                                  : "Podaj nazwę pliku (bez rozszerzenia)"_cp);
    else if (now == edKatalog) hb->ShowInfo("Podaj katalog docelowy  (F4-Wybór)"_cp);
    else hb->ShowInfo("Enter - OK");
}

// Stacks the visible panels from the top and fits the window to them. With the name shown and
// sending offered, pPlik is at 7, pTryb at 48 with height 110, so dol is 158 and the window is 158
// + 24 + 7 = 189 high; the format panel adds 37 more.
void TXZapiszWyslij::Rozmiesc() {
    int y = 7;
    // isHidden() tells whether the panel itself was hidden. isVisible() would be false for every
    // panel until the dialog is on the screen, and the layout also runs before that.
    if (!pPlik->isHidden()) {
        pPlik->setGeometry(0, y, kSzerokosc, 34);
        y += 34 + 7;
    }
    const bool tryb = wysylka_;
    rbWyslij->setVisible(tryb);
    lblWyslij->setVisible(tryb);
    rbZapisz->setVisible(tryb);
    if (tryb) {
        rbZapisz->setGeometry(12, 55, 300, 20);
        lblKatalog->setGeometry(30, 80, 60, 16);
        edKatalog->setGeometry(90, 77, 360, 22);
        pTryb->setGeometry(8, y, kSzerokosc - 16, 110);
    } else {
        lblKatalog->setGeometry(12, 9, 84, 16);
        edKatalog->setGeometry(100, 6, 342, 22);
        pTryb->setGeometry(8, y, kSzerokosc - 16, 34);
    }
    // QRect::bottom() is the last row inside the rectangle, hence the 1.
    int dol = pTryb->geometry().bottom() + 1;
    if (!pFormatExcel->isHidden()) {
        pFormatExcel->setGeometry(8, dol + 7, kSzerokosc - 16, 32);
        dol += 32 + 5;
    }
    UstawRozmiar(kSzerokosc, dol + kPasekPrzyciskow + 7);
}

void TXZapiszWyslij::PokazNazwe(bool visible) {
    pPlik->setVisible(visible);
    Rozmiesc();
}

void TXZapiszWyslij::SetSendOption(bool visible) {
    wysylka_ = visible;
    // Without the choice the hidden buttons must stand at saving; otherwise the folder edit would
    // stay disabled and Akceptuj would skip the folder check.
    if (!visible) rbZapisz->setChecked(true);
    Rozmiesc();
    // Called directly because setChecked() sends no signal when the button was already checked.
    Tryb();
}

void TXZapiszWyslij::PokazFormatExcel(bool visible) {
    pFormatExcel->setVisible(visible);
    if (visible) {
        (ExcelNowy() ? rbExcelNowy : rbExcelStary)->setChecked(true);
        // Called directly because the signal is connected to rbExcelNowy only: checking
        // rbExcelStary when neither was checked toggles nothing there, and ext_ would keep its
        // earlier value.
        Format();
    }
    Rozmiesc();
}

void TXZapiszWyslij::Format() {
    const bool nowy = rbExcelNowy->isChecked();
    for (QRadioButton* b : {rbExcelNowy, rbExcelStary}) {
        QFont f = b->font();
        f.setUnderline(b->isChecked());
        b->setFont(f);
    }
    ext_ = nowy ? ".xlsx" : ".xls";
    ExcelNowy() = nowy;
}

void TXZapiszWyslij::Tryb() {
    const bool zapisz = rbZapisz->isChecked();
    lblKatalog->setEnabled(zapisz);
    edKatalog->setEnabled(zapisz);
}

void TXZapiszWyslij::SetExtension(const std::string& ext) { ext_ = ext; }

void TXZapiszWyslij::SetFileName(const std::string& name) {
    std::string n = name;
    // Only the last extension goes: with ext_ set, "raport.v2.xls" becomes "raport.v2". Without a
    // fixed extension the name stays whole.
    if (!ext_.empty()) n = std::filesystem::path(name).replace_extension().string();
    edPlik->SetEditText(QString::fromStdString(n));
}

void TXZapiszWyslij::SetFolder(const std::string& folder) { edKatalog->SetSciezka(FolderZUkosnikiem(folder)); }

std::string TXZapiszWyslij::GetFolder() const {
    // When sending, the typed folder is ignored and the file goes to KatalogTmp.
    if (wysylka_ && rbWyslij->isChecked()) return KatalogTmp;
    return FolderZUkosnikiem(edKatalog->Sciezka());
}

std::string TXZapiszWyslij::GetFileName() const {
    const std::string n = edPlik->EditText().trimmed().toStdString();
    // The name's own extension is replaced, not followed, by the fixed one: "raport.csv" with
    // ".xls" gives "raport.xls".
    return ext_.empty() ? n : std::filesystem::path(n).replace_extension().string() + ext_;
}

std::string TXZapiszWyslij::GetFullPath() const {
    const std::filesystem::path n(edPlik->EditText().trimmed().toStdString());
    // Without a fixed extension the name's own is cut off and put back, so "dane.csv" stays
    // "dane.csv".
    const std::string ext = ext_.empty() ? n.extension().string() : ext_;
    return GetFolder() + std::filesystem::path(n).replace_extension().string() + ext;
}

void TXZapiszWyslij::WybierzKatalog() {
    TExplorer e;
    e.SetCaption("Wybierz docelowy katalog");
    e.Hint = "Wskaż docelowy dysk, katalog i kliknij \"Wybierz\""_cp;
    e.SzerPlikow = 200;
    // With a fixed extension the chooser also lists the files that have it, for example "*.xls";
    // otherwise it shows folders only.
    if (!ext_.empty()) {
        e.Filtr = "*" + ext_;
        e.SetPlikiWidoczne(true);
    } else {
        e.SetPlikiWidoczne(false);
    }
    e.SetKatalog(edKatalog->Sciezka());
    if (e.Execute()) edKatalog->SetSciezka(e.Katalog());
}

void TXZapiszWyslij::showEvent(QShowEvent* e) {
    TXDialog::showEvent(e);
    Rozmiesc();
    if (!pPlik->isHidden()) edPlik->setFocus();
    else if (edKatalog->isEnabled()) edKatalog->setFocus();
}

// The folder comes before the overwrite question, because GetFullPath reads the folder edit that
// the check has just filled in. Each refusal throws, so accept() is not reached.
void TXZapiszWyslij::Akceptuj() {
    const bool nazwa = !pPlik->isHidden();
    if (nazwa && edPlik->EditText().trimmed().isEmpty()) throw ESafeException("Uzupełnij nazwę pliku"_cp);
    if (rbZapisz->isChecked() && SprawdzajKatalog) {
        std::string pelny;
        SprawdzKatalogDocelowy(GetFolder(), false, pelny);
        edKatalog->SetSciezka(pelny);
    }
    if (nazwa && PytajONadpisanie) {
        // The error code keeps exists() from throwing. The question is also asked when sending,
        // then for the path in KatalogTmp.
        std::error_code ec;
        const std::string plik = GetFullPath();
        if (std::filesystem::exists(plik, ec) &&
            !OkienkoTakNie("Potwierdź"_cp, "Plik: "_cp + FromUtf8(plik) + "\r" + "już istnieje. Czy mam go pokryć?"_cp))
            throw EAbort();
    }
    accept();
}

}  // namespace lurax
