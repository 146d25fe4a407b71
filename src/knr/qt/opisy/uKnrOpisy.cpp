/*
 * Shows and edits the plain text of one key at a time: catalogue, catalogue with chapter, or all
 * three parts joined. Kat, Roz and Tab must be set before FormInit, which creates the record set
 * and clicks the deepest enabled level button, and that leads to PokazPoziom. Level changes,
 * Escape and the close query pass through Rozstrzygnij, so a pending edit is saved, dropped or
 * kept on screen. klucz_ names the text shown, and Zapisz writes under it.
 */
#include "knr/qt/opisy/uKnrOpisy.h"

#include "catalogs/zbOpis.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace lurax {

namespace {

// Missing key parts are held as spaces, so a string of spaces counts as empty just as "" does.
bool Puste(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The editor separates lines with a bare line feed; the stored text gets a carriage return before
// each, so "a\nb" is saved as "a\r\nb".
std::string NaCrLf(const QString& s) {
    std::string t = FromQ(s), out;
    for (char c : t) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

TKnrOpisy::~TKnrOpisy() = default;

void TKnrOpisy::FormCreate() {
    SetCaption("Wyszczególnienie robót"_cp);
    SetContextName("Nor,Normy");
    SetBorderIcons(biMinimize | biMaximize);
    auto* pasek = new TPanelEx(pFrame);
    pasek->SetBevelOuter(bvNone);
    pasek->setFixedHeight(28);
    SetAlign(pasek, alTop);
    int x = 2;
    auto przycisk = [&](const std::string& napis, int szer, const std::string& podpowiedz) {
        auto* b = new QToolButton(pasek);
        b->setText(ToQ(napis));
        b->setGeometry(x, 2, szer, 24);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(ToQ(podpowiedz));
        x += szer + 2;
        return b;
    };
    btnKat = przycisk("Założenia &ogólne"_cp, 130, "Alt+O - Wyświetla założenia ogólne dla katalogu"_cp);
    btnRoz = przycisk("Założenia &szczegółowe"_cp, 150, "Alt+S - Wyświetla założenia szczegółowe dla rozdziału"_cp);
    btnTab = przycisk("Wyszczególnienie &robót"_cp, 150, "Alt+R - Wyświetla wyszczególnienie robót dla tabeli"_cp);
    btnZapisz = new QToolButton(pasek);
    btnZapisz->setText(ToQ("Zapisz zmiany"));
    btnZapisz->setToolTip(ToQ("F2 - Zapis wprowadzonych zmian"));
    btnZapisz->setFocusPolicy(Qt::NoFocus);
    btnZapisz->hide();
    memo = new QPlainTextEdit(pFrame);
    SetAlign(memo, alClient);
    QFont f("Courier New");
    f.setPixelSize(13);
    memo->setFont(f);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->installEventFilter(this);
    QObject::connect(btnKat, &QToolButton::clicked, this, [this] { PokazPoziom(Kat); });
    QObject::connect(btnRoz, &QToolButton::clicked, this, [this] { PokazPoziom(Kat + Roz); });
    QObject::connect(btnTab, &QToolButton::clicked, this, [this] { PokazPoziom(Kat + Roz + Tab); });
    QObject::connect(btnZapisz, &QToolButton::clicked, this, [this] { Zapisz(); });
    QObject::connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the memo fires textChanged too; ladowanie_ keeps a freshly loaded text from
        // counting as edited.
        if (!ladowanie_) UstawZmieniony(true);
    });
    SetMinHeight(200);
    SetDefHeight(300);
    CenterWindow(640, 300);
    // The save button keeps to the bar's right edge.
    pasek->installEventFilter(this);
}

void TKnrOpisy::FormInit() {
    std::string tytul = "Wyszczególnienie robót:  "_cp;
    tytul.append(SymbNormyZKreskami(Kat + Roz + Tab.substr(0, 2)));
    tytul.append("  ");
    // The third character of Tab stands apart from the dashed symbol. The size test is needed
    // because append throws when its start lies past the end of the string.
    if (Tab.size() > 2) tytul.append(Tab, 2, 1);
    SetCaption(tytul);
    try {
        BusyCursor(true);
        zbior_ = std::make_unique<TZbNOpis>();
        BusyCursor(false);
        // A level is open only when the parts above it are filled as well, so a table without a
        // chapter falls back to the catalogue.
        btnKat->setEnabled(!Puste(Kat));
        btnRoz->setEnabled(!Puste(Kat) && !Puste(Roz));
        btnTab->setEnabled(!Puste(Kat) && !Puste(Roz) && !Puste(Tab));
        (btnTab->isEnabled() ? btnTab : btnRoz->isEnabled() ? btnRoz : btnKat)->click();
    } catch (...) {
        close();
        throw;
    }
}

void TKnrOpisy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (Active() && memo && !memo->hasFocus()) memo->setFocus();
}

// At the bar's right edge, yet never over the level buttons when the window is narrow.
void TKnrOpisy::UlozZapisz() {
    const QWidget* pasek = btnZapisz->parentWidget();
    if (!pasek) return;
    // A bar 640 pixels wide puts the button at 538; below 540 it stops at 438, just right of the
    // last level button.
    btnZapisz->setGeometry(std::max(pasek->width() - 102, btnTab->geometry().right() + 3), 2, 100, 24);
}

void TKnrOpisy::UstawZmieniony(bool z) {
    zmieniony_ = z;
    btnZapisz->setVisible(z);
    UlozZapisz();
    hb->SetTextCenter(z ? "F2 - Zapis zmian" : "");
}

// Tak saves, Nie drops the change, Anuluj stays.
bool TKnrOpisy::Rozstrzygnij() {
    if (!zmieniony_) return true;
    const int r = PokazOkienko("Zamykanie wyszczególnienia robót"_cp, "Czy zapisać wprowadzone zmiany ?"_cp, mbQuestion,
                               mbTak | mbNie | mbAnuluj);
    // Zapisz lowers the flag itself, and only after the write, so a failed save leaves the change
    // pending. Nie only lowers the flag: the memo keeps the dropped text until the caller loads
    // another or closes.
    if (r == mrTak) Zapisz();
    else if (r == mrNie) UstawZmieniony(false);
    else return false;
    return true;
}

bool TKnrOpisy::PokazPoziom(const std::string& klucz) {
    if (!Rozstrzygnij()) {
        // The click has already toggled the pressed button, so all three are set again from
        // klucz_, the key still on screen.
        btnKat->setChecked(klucz_ == Kat);
        btnRoz->setChecked(klucz_ == Kat + Roz);
        btnTab->setChecked(klucz_ == Kat + Roz + Tab);
        memo->setFocus();
        return false;
    }
    klucz_ = klucz;
    zbior_->FiltrujKlucz({klucz});
    // The set is closed after each save, so it may need opening again here.
    if (!zbior_->Active()) zbior_->Open();
    ladowanie_ = true;
    memo->setPlainText(zbior_->IsEmpty() ? QString() : ToQLinie(zbior_->PoleStr(2)));
    ladowanie_ = false;
    UstawZmieniony(false);
    // The level follows from the key's length: 4 characters is a catalogue, 6 a chapter, 9 a
    // table.
    const int poziom = klucz.size() <= 4 ? 0 : klucz.size() <= 6 ? 1 : 2;
    btnKat->setChecked(poziom == 0);
    btnRoz->setChecked(poziom == 1);
    btnTab->setChecked(poziom == 2);
    Rozmiesc(poziom);
    memo->setFocus();
    return true;
}

// Over the owner: its standard width, centred, ending at its bottom.
void TKnrOpisy::Rozmiesc(int poziom) {
    auto* wlasciciel = dynamic_cast<TLurForm*>(Owner());
    if (!wlasciciel) return;
    const QRect o = wlasciciel->geometry();
    int h = o.height() - 100;
    if (poziom == 2) {
        // Ten paragraphs ask for 11 line heights plus 80 pixels, and three still get five lines.
        // Blocks are counted, not wrapped lines, and DefHeight remains the lower limit.
        const int linie = std::max(5, memo->document()->blockCount() + 1);
        h = linie * QFontMetrics(memo->font()).height() + 80;
    }
    h = std::max(DefHeight(), h);
    const int w = wlasciciel->DefWidth() > 0 ? wlasciciel->DefWidth() : o.width();
    SetBounds(o.x() + (o.width() - w) / 2, o.y() + o.height() - h, w, h);
}

void TKnrOpisy::Zapisz() {
    // A key without a record gets one rather than the record nearest to it changing.
    ZapiszWlasnyTekst(zbior_->ZbiorTabela(), "SYMNS", klucz_, "NAZOPIS", NaCrLf(memo->toPlainText()));
    // Closing makes the next PokazPoziom read the records anew instead of showing those from
    // before the save.
    zbior_->Close();
    UstawZmieniony(false);
}

bool TKnrOpisy::eventFilter(QObject* o, QEvent* e) {
    if (!memo || !btnZapisz) return TLurForm::eventFilter(o, e);
    if (o == memo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // The pending change is settled here, so the close query that follows has nothing left to
        // ask.
        if (Rozstrzygnij()) close();
        return true;
    }
    if (o == btnZapisz->parentWidget() && e->type() == QEvent::Resize) UlozZapisz();
    return TLurForm::eventFilter(o, e);
}

void TKnrOpisy::FormKeyDown(int& key, TShiftState shift) {
    if (key == Qt::Key_F2 && (shift & (ssShift | ssCtrl | ssAlt)) == 0) {
        if (btnZapisz->isVisible()) btnZapisz->click();
        // F2 is used up even with nothing to save, so it goes no further.
        key = 0;
        return;
    }
    if (KlawiszOkna(key, shift)) {
        // KlawiszOkna lets through only O, S and R, so the last branch is R.
        QToolButton* b = key == Qt::Key_O ? btnKat : key == Qt::Key_S ? btnRoz : btnTab;
        if (b->isEnabled()) b->click();
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

bool TKnrOpisy::FormCloseQuery() { return Rozstrzygnij(); }

// The level buttons' letters are the window's, before the main menu's ("&Okna",
// "&Rozliczenia"): the text typed next goes into the shown level.
bool TKnrOpisy::KlawiszOkna(int key, TShiftState shift) const {
    return shift == ssAlt && (key == Qt::Key_O || key == Qt::Key_S || key == Qt::Key_R);
}

}  // namespace lurax
