/*
 * Shows a list of lines under a header, either to pick one or only to read them. Setup fills the
 * controls, measures the widest line, has RozmiarListy work out the size and centres the window.
 * Execute and Pokaz both run the box modally and differ in the accept caption: Akceptuj turns
 * accepting into a cancel when that caption is empty. Setup goes first, because Execute checks the
 * index against the lines already in the list.
 */
#include "ui/dialogs/uXListBoxWybor.h"

#include "core/CpLiteral.h"
#include "ui/KitControls.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

namespace lurax {

namespace {
// Must equal the item height in the constructor's style sheet, since the automatic height
// multiplies it by the number of lines.
constexpr int kWysokoscLinii = 15;
constexpr int kPasek = 24;
}  // namespace

QSize RozmiarListy(int width, int height, int widestLine, int lines, int itemHeight, int headerHeight,
                   int hintBarHeight, QSize frame, QRect area) {
    int w = width;
    if (width <= 0) {
        w = std::min(widestLine + frame.width() + 20, area.width() - 40);
        // The lower bound comes last and so beats the area's limit. With a widest line of 300, a
        // frame of 28, width -250 and an area 800 wide, min(348, 760) gives 348 and max(348, 250,
        // 200) keeps it.
        w = std::max({w, std::abs(width), 200});
    }
    int h = height;
    if (height <= 0) {
        h = std::min(frame.height() + headerHeight + hintBarHeight + lines * itemHeight + 15, area.height() - 50);
        h = std::max(h, std::abs(height));
    }
    return {w, h};
}

TXListBoxWybor::TXListBoxWybor(QWidget* parent) : TXDialog(parent) {
    SetCaption("Wybór czegoś..."_cp);
    hb->SetTextAccept("");
    hb->SetTextCancel("");
    auto* l = new QVBoxLayout(Tresc());
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    pTop = KitLabel(Tresc(), "", VclFont("MS Sans Serif", 11, fsBold), clNavy);
    pTop->setWordWrap(true);
    pTop->setContentsMargins(6, 4, 6, 4);
    l->addWidget(pTop);
    lb = new QListWidget(Tresc());
    lb->setFont(VclFont("MS Sans Serif", 11));
    lb->setUniformItemSizes(true);
    lb->setStyleSheet("QListWidget::item { height: 15px; }");
    l->addWidget(lb, 1);
    QObject::connect(lb, &QListWidget::itemDoubleClicked, this, [this] { hb->OnAccept(lb); });
}

QRect TXListBoxWybor::Obszar() const {
    if (QWidget* w = parentWidget()) return w->window()->geometry();
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

void TXListBoxWybor::Setup(const std::vector<std::string>* items, int width, const std::string& header,
                           const std::string& caption, int height) {
    // Null items keep the lines already in the list, while an empty vector clears it.
    if (items) {
        lb->clear();
        for (const std::string& s : *items) lb->addItem(ToQ(s));
    }
    SetCaption(caption);
    pTop->setText(ToQLinie(header));
    pTop->setVisible(!header.empty());
    int najszerszy = 0;
    const QFontMetrics fm(lb->font());
    for (int i = 0; i < lb->count(); ++i) najszerszy = std::max(najszerszy, fm.horizontalAdvance(lb->item(i)->text()));
    const QRect area = Obszar();
    // A dialog's frame is the window manager's; the list's own frame and scroll bar stand in.
    const QSize ramka(8 + 20, 30);
    const int naglowek = header.empty() ? 0 : pTop->sizeHint().height();
    const QSize s = RozmiarListy(width, height, najszerszy, lb->count(), kWysokoscLinii, naglowek, kPasek, ramka, area);
    UstawRozmiar(s.width(), s.height());
    move(area.center() - QPoint(s.width() / 2, s.height() / 2));
}

bool TXListBoxWybor::Execute(int& index) {
    if (hb->TextAccept().empty() && hb->TextCancel().empty()) {
        hb->SetTextAccept("Wybierz");
        hb->SetTextCancel("Anuluj");
    }
    // An index outside the list leaves the current row as it is; after a cancel the caller's index
    // is not touched.
    if (index >= 0 && index < lb->count()) lb->setCurrentRow(index);
    lb->setFocus();
    if (exec() != QDialog::Accepted) return false;
    index = lb->currentRow();
    return true;
}

void TXListBoxWybor::Pokaz() {
    if (hb->TextAccept().empty() && hb->TextCancel().empty()) hb->SetTextCancel("Zamknij");
    lb->setFocus();
    exec();
}

void TXListBoxWybor::Akceptuj() {
    if (hb->TextAccept().empty()) {
        reject();
        return;
    }
    // Accepting without a current line takes the first one; an empty list stays at -1, which
    // Execute then hands back.
    if (lb->currentRow() < 0 && lb->count() > 0) lb->setCurrentRow(0);
    accept();
}

}  // namespace lurax
