// The RTF editor: construction, loading and accepting, the two placements, the layout of its
// panels, its window shape in place and its automatic height.
#include "ui/rtf/uXRtfEditor.h"

#include "core/CpLiteral.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/rtf/ClipMon.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace lurax {
namespace {

// Heights of the toolbar and the bottom panel; the window is always these two plus the editor, so
// the placement, layout and automatic height all count with them.
constexpr int kWysPaska = 26;
constexpr int kWysDolu = 21;

QScreen* EkranOkna(const QWidget* w) {
    QScreen* s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

}  // namespace

// No group is -1, so the first visible control also gets the 5 px gap. Three controls 23 wide, two
// in group 0 and one in group 1, land at 5, 29 and 57. A hidden group adds no gap of its own.
std::vector<int> UlozPasek(const std::vector<TElementPaska>& elementy) {
    std::vector<int> x(elementy.size(), -1);
    int prawy = 0, grupa = -1;
    for (std::size_t i = 0; i < elementy.size(); ++i) {
        const TElementPaska& e = elementy[i];
        if (!e.Widoczny) continue;
        x[i] = prawy + (e.Grupa == grupa ? e.OdstepWGrupie : 5);
        prawy = x[i] + e.Szerokosc;
        grupa = e.Grupa;
    }
    return x;
}

TXRtfEditor::TXRtfEditor(QWidget* owner) : QDialog(owner ? owner->window() : nullptr) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(VclFont("MS Sans Serif", 11));
    pTop = KitPanel(this, QFrame::Plain, clBtnFace);
    pEditor = new QWidget(this);
    editor = new TRWRichEdit(pEditor);
    editor->setFont(VclFont("Arial", 13));
    editor->document()->setDefaultFont(editor->font());
    editor->setLineWrapMode(QTextEdit::WidgetWidth);
    pBottom = KitPanel(this, QFrame::Plain, clBlack);
    ZbudujPasek();
    ZbudujDol();

    ClipboardMonitor = new TClipboardMonitor(this);
    ClipboardMonitor->OnChange = [this](QObject*) { StanZmian(); };
    editor->OnSelectionChange = [this](QObject*) { StanPaska(); };
    editor->OnChange = [this](QObject*) { StanZmian(); };
    editor->OnResizeRequest = [this](QObject*, int h) { ZmianaWysokosci(h); };
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] { StanPaska(); });
    connect(editor, &QTextEdit::undoAvailable, this, [this](bool) { StanZmian(); });
    connect(editor, &QTextEdit::redoAvailable, this, [this](bool) { StanZmian(); });
    // Keys typed in the editor pass through eventFilter first, which gives Klawisz the chance to
    // take them.
    editor->installEventFilter(this);

    ImageExplorer.SetCaption("Wybierz obrazek do wstawienia");
    ImageExplorer.Hint = "Odszukaj plik obrazka (rozpoznawane formaty: wmf, emf, bmp, gif, jpg, ico)";
    ImageExplorer.SetFiltr("*.wmf;*.emf;*.bmp;*.gif;*.jpg;*.ico");
    ImageExplorer.SetWyborPliku(true);
    ImageExplorer.SetPlikiWidoczne(true);
    ImageExplorer.SetPodgladWidoczny(true);
    ImageExplorer.SetSzukanie(true);
    ImageExplorer.SzerPlikow = 500;

    WybierzPlik = [this](bool zapis) { return DomyslnyWybor(zapis); };
    resize(400, kWysPaska + 60 + kWysDolu);
}

TXRtfEditor::~TXRtfEditor() {
    // The child widgets are deleted by the base class after this destructor has run, and the
    // handlers capture this; cleared, they cannot call into an object whose members are already
    // gone.
    ClipboardMonitor->OnChange = nullptr;
    editor->OnSelectionChange = nullptr;
    editor->OnChange = nullptr;
    editor->OnResizeRequest = nullptr;
}

void TXRtfEditor::SetGrupa(TGrupaPaska g, bool on) {
    grupy_[static_cast<std::size_t>(g)] = on;
    // The layout comes before the mask, which is cut from the positions the layout sets.
    UlozKontrolki();
    UstawRegion();
}

// ---- Placement.

void TXRtfEditor::DuzeOkno(const std::string& Caption) {
    // Set before any geometry changes, since the layout, the mask and the automatic height all
    // branch on it.
    duze_ = true;
    autoWysokosc_ = false;
    grupy_.fill(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ToQ(Caption));
    editor->SetJustify(true);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QScreen* ekran = EkranOkna(this);
    const QRect obszar = ekran->availableGeometry();
    // 210 mm in inches times the screen's resolution: at 96 dots per inch this is 794 pixels. The
    // scroll bar and 4 px are added so that the page width stays free for text.
    const int a4 = static_cast<int>(std::lround(210 / 25.4 * ekran->logicalDotsPerInchX()));
    const int szer = a4 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    int x = obszar.left() + (obszar.width() - szer) / 2;
    // A window wider than the screen would be centred to start off its left side; it is moved to
    // the edge so that the beginning of the lines shows.
    if (x < ekran->geometry().left()) x = ekran->geometry().left() - 2;
    szerKomorki_ = 0;
    // Releases the fixed size left by an earlier call, which would otherwise hold back
    // setGeometry; the new size is then fixed in turn.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(x, obszar.top() + 40, szer, obszar.height() - 80);
    setFixedSize(size());
    clearMask();
    UlozKontrolki();
}

void TXRtfEditor::NadKomorka(QWidget* Grid, const QRect& Rect) {
    // Without a grid the rectangle is taken as screen coordinates.
    QRect r(Grid ? Grid->mapToGlobal(Rect.topLeft()) : Rect.topLeft(), Rect.size());
    // Leaves room for the bars around the cell: one of 300 x 40 at (100, 200) gives a window of
    // 306 x 91 at (97, 172), with the editor 44 high over the cell.
    r.adjust(-3, -2 - kWysPaska, 3, 2 + kWysDolu);
    // Kept before setGeometry, because a resize event runs UlozKontrolki, which reads it.
    szerKomorki_ = r.width();
    setGeometry(r);
    UlozKontrolki();
    UstawRegion();
}

void TXRtfEditor::SetBottomText(const std::string& Text) {
    lblBottom->setText(ToQ(Text));
    UlozDol();
    // The mask depends on the text: with one the whole bottom panel shows, without it just the
    // buttons.
    UstawRegion();
}

// ---- Loading and accepting.

void TXRtfEditor::WczytajTekst(const std::string& Rtf) {
    if (!Rtf.empty()) {
        editor->SetRtfText(Rtf);
    } else {
        // An empty text still types in the editor's font, left-aligned.
        editor->SetRtfText({});
        QTextCharFormat f;
        f.setFontFamilies({editor->font().family()});
        f.setFontPointSize(editor->font().pixelSize() > 0 ? editor->font().pixelSize() * 0.75
                                                          : editor->font().pointSizeF());
        f.setFontWeight(editor->font().weight());
        f.setFontItalic(editor->font().italic());
        f.setFontUnderline(editor->font().underline());
        QTextCursor c(editor->document());
        c.select(QTextCursor::Document);
        // An empty document has no characters to carry the font, so it is also set on the block
        // and, below, as the format of the next typed character.
        c.setCharFormat(f);
        c.setBlockCharFormat(f);
        QTextBlockFormat b;
        b.setAlignment(Qt::AlignLeft);
        c.setBlockFormat(b);
        editor->setCurrentCharFormat(f);
        // Otherwise undo could take back this preparation as if the user had made it.
        editor->document()->clearUndoRedoStacks();
    }
    // From here on the text holds markers; whoever takes it out as RTF with real page breaks must
    // first convert with false, as Execute does.
    editor->ConvertPageBreaks(true);
    StanPaska();
    StanZmian();
}

bool TXRtfEditor::Execute(std::string& Rtf) {
    WczytajTekst(Rtf);
    editor->document()->setModified(false);
    UlozKontrolki();
    UstawRegion();
    editor->setFocus();
    // On cancel the caller's text stays untouched.
    if (exec() != QDialog::Accepted) return false;
    // An emptied text comes back as an empty string and not as an RTF shell without content.
    if (editor->GetTextLength() == 0) {
        Rtf.clear();
    } else {
        editor->ConvertPageBreaks(false);
        Rtf = editor->GetRtfText();
    }
    return true;
}

// ---- Layout.

void TXRtfEditor::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    UlozKontrolki();
    UstawRegion();
}

void TXRtfEditor::UlozKontrolki() {
    std::vector<TElementPaska> el;
    el.reserve(pasek_.size());
    for (const auto& [w, g] : pasek_)
        el.push_back({w->width(), static_cast<int>(g), Grupa(g), w == cbFontSize ? 2 : 1});
    // The result runs parallel to pasek_; -1 hides the control, and the last visible one leaves
    // its right edge in prawy.
    const std::vector<int> x = UlozPasek(el);
    int prawy = 0;
    for (std::size_t i = 0; i < pasek_.size(); ++i) {
        QWidget* w = pasek_[i].first;
        w->setVisible(x[i] >= 0);
        if (x[i] < 0) continue;
        w->move(x[i], (kWysPaska - w->height()) / 2);
        prawy = x[i] + w->width();
    }
    // In place a toolbar wider than the cell widens the window; the editor keeps the cell's width.
    const int szerPaska = prawy + 3;
    // The resize can re-enter this method through resizeEvent; the nested call finds the width
    // sufficient and goes no further. A 306 px cell with a toolbar needing 400 gives a 400 px
    // window whose editor stays 306 wide.
    if (!duze_ && szerKomorki_ > 0 && width() < szerPaska) resize(szerPaska, height());
    const int szerEdytora = !duze_ && szerKomorki_ > 0 ? std::min(szerKomorki_, width()) : width();
    pTop->setGeometry(0, 0, duze_ ? width() : std::max(szerEdytora, szerPaska), kWysPaska);
    pEditor->setGeometry(0, kWysPaska, szerEdytora, std::max(0, height() - kWysPaska - kWysDolu));
    editor->setGeometry(pEditor->rect());
    pBottom->setGeometry(0, height() - kWysDolu, szerEdytora, kWysDolu);
    UlozDol();
}

void TXRtfEditor::UlozDol() {
    const int w = pBottom->width();
    // Placed from the right: cancel, then accept 1 px before it, and the label in what remains,
    // ending 4 px short of accept.
    btnAnuluj->move(w - 2 - btnAnuluj->width(), (kWysDolu - btnAnuluj->height()) / 2);
    btnAkceptuj->move(btnAnuluj->x() - 1 - btnAkceptuj->width(), btnAnuluj->y());
    lblBottom->setGeometry(4, 0, std::max(0, btnAkceptuj->x() - 8), kWysDolu);
}

// In place the window shows only its editor, the used part of the toolbar and the bottom
// panel (only its buttons when it has no text): a frameless editor over the cell.
void TXRtfEditor::UstawRegion() {
    if (duze_) {
        clearMask();
        return;
    }
    QRegion r(pEditor->geometry());
    int lewy = -1, prawy = -1;
    for (const auto& [w, g] : pasek_) {
        if (!Grupa(g)) continue;
        if (lewy < 0) lewy = w->x();
        prawy = w->x() + w->width();
    }
    // The strip covers the visible controls with 3 px on each side: from 5 to 80 it starts at 2
    // and is 81 wide. With every group off there is no strip.
    if (lewy >= 0) r += QRect(lewy - 3, 0, prawy + 3 - (lewy - 3), kWysPaska);
    if (!lblBottom->text().isEmpty()) {
        r += pBottom->geometry();
    } else {
        // Button positions are relative to the bottom panel, while the mask is in window
        // coordinates.
        r += btnAkceptuj->geometry().translated(pBottom->pos());
        r += btnAnuluj->geometry().translated(pBottom->pos());
    }
    // An unchanged mask is not set again, as this runs on every resize.
    if (r != mask()) setMask(r);
}

// The editor's height follows its text within the bounds; the window never reaches below
// the work area.
void TXRtfEditor::ZmianaWysokosci(int wysokosc) {
    if (duze_ || !autoWysokosc_) return;
    // MinWysokosc must not exceed MaxWysokosc, as std::clamp requires. With the default bounds a
    // text 350 high gives an editor of 200 and a window of 247.
    const int ed = std::clamp(wysokosc, MinWysokosc, MaxWysokosc);
    int okno = kWysPaska + ed + kWysDolu;
    const QRect obszar = EkranOkna(this)->availableGeometry();
    // QRect::bottom() is the last row inside, hence the 1: at y 900 with the last row 1039 the
    // window may be 140 high.
    okno = std::min(okno, obszar.bottom() + 1 - y());
    // However little room is left, one row of the editor remains between the bars.
    if (okno != height()) resize(width(), std::max(kWysPaska + kWysDolu + 1, okno));
}

}  // namespace lurax
