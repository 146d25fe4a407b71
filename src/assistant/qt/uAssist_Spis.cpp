// The assistant's topic list and navigation: building the list from the script's `TOC`,
// following the current page, clicks in it, previous and next, up, back, the list button and
// the user's own exercise; also the small controls' events (list, speed box, balloon).
#include "assistant/qt/uAssist.h"

#include "assistant/qt/uAssistWejscie.h"
#include "core/CpLiteral.h"
#include "core/Timers.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

namespace lurax {

// Fills the tree from the script's XML items, each line keeping a handle to its item, and turns
// presses and buttons into page changes. Most moves pass through IdzDoElementu, which sets
// element_ before PokazStrone and marks the line with ZaznaczWSpisie afterwards; Wstecz takes its
// page from historia_ instead. Opening or closing the list changes the window's width as well, so
// the size, the layout and the marking share spisOtwarty_ and szerListy_. The event filter keeps
// mouse presses from the tree's own handling, so selection follows element_.
std::optional<TColor> KolorAsystenta(const std::string& t);

namespace {

// Data kept on each line: the XML node's address, whether the item asked to stay open, and its own
// picture's number, -1 when it names none.
constexpr int kElement = Qt::UserRole, kRozwiniety = Qt::UserRole + 1, kIkona = Qt::UserRole + 2;

// The line holds a bare address, not a copy of the node, so it is good only while the script's
// document lives; after the document is replaced the list has to be rebuilt before a line is used.
// A null line gives an empty node.
pugi::xml_node Wezel(QTreeWidgetItem* it) {
    return it ? pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(it->data(0, kElement).value<quintptr>()))
              : pugi::xml_node();
}

// The list's pictures: a closed and an open book, a page and a page being read.
QIcon Ikona(int i) {
    // Drawn on first use and then kept, since a pixmap needs the running Qt application. The index
    // must be 0 to 3.
    static QIcon ikony[4];
    if (ikony[i].isNull()) {
        QPixmap pm(14, 14);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        if (i < 2) {
            p.setBrush(i == 0 ? QColor(0x99, 0x33, 0x33) : QColor(0xcc, 0x66, 0x33));
            p.drawRect(i == 0 ? QRect(3, 1, 8, 11) : QRect(1, 2, 11, 9));
            if (i == 1) p.drawLine(6, 2, 6, 11);
        } else {
            p.setBrush(i == 3 ? QColor(0xff, 0xee, 0x88) : Qt::white);
            p.drawRect(3, 1, 8, 11);
            p.drawLine(5, 4, 9, 4);
            p.drawLine(5, 7, 9, 7);
        }
        ikony[i] = QIcon(pm);
    }
    return ikony[i];
}

// A picture number from 0 to 3 given by the item wins. Otherwise a line with children shows an
// open or closed book, and a leaf shows the page being read when it is the selected or marked
// line. The whole branch is redone by recursion.
void Ikony(QTreeWidgetItem* it, QTreeWidgetItem* wybrany, QTreeWidgetItem* oznaczony) {
    const int wlasna = it->data(0, kIkona).toInt();
    int i = wlasna >= 0 && wlasna < 4 ? wlasna
            : it->childCount() > 0    ? (it->isExpanded() ? 1 : 0)
                                      : (it == wybrany || it == oznaczony ? 3 : 2);
    it->setIcon(0, Ikona(i));
    for (int k = 0; k < it->childCount(); ++k) Ikony(it->child(k), wybrany, oznaczony);
}

}  // namespace

void TAssist::ZbudujSpis() {
    Tree->clear();
    const pugi::xml_node toc = TAssistDokument::Spis(skrypt_);
    // Without a TOC there is no list button and the width falls back to 150; disable="1" takes the
    // button away but the lines are still built.
    przyciskSpisu_ = toc && assist::Atr(toc, "disable") != "1";
    szerListy_ = toc ? assist::AtrInt(toc, "width", 150) : 150;
    if (!przyciskSpisu_ && !samouczek_ && spisOtwarty_) PrzelaczSpis(false);
    if (toc) Spis(nullptr, toc);
}

void TAssist::Spis(QTreeWidgetItem* rodzic, pugi::xml_node n) {
    for (pugi::xml_node item : assist::Dzieci(n, "Item")) {
        const std::string tytul = assist::Atr(item, "title");
        if (tytul.empty()) continue;  // neither it nor what it holds gets a line
        auto* it = rodzic ? new QTreeWidgetItem(rodzic) : new QTreeWidgetItem(Tree);
        it->setText(0, ToQ(tytul));
        it->setData(0, kElement, QVariant::fromValue(quintptr(item.internal_object())));
        it->setData(0, kRozwiniety, assist::Atr(item, "expand") == "1");
        it->setData(0, kIkona, assist::AtrInt(item, "icon", -1));
        // The level stops counting at 2: top lines are bold Verdana 15, their children plain
        // Verdana 15, and whatever lies deeper Tahoma 13.
        const int poziom = rodzic ? (rodzic->parent() ? 2 : 1) : 0;
        QFont f(QString::fromLatin1(poziom < 2 ? "Verdana" : "Tahoma"));
        f.setPixelSize(poziom < 2 ? 15 : 13);
        f.setBold(poziom == 0);
        it->setFont(0, f);
        // A missing or unreadable colour gives no value, and the line keeps the tree's own text
        // colour.
        if (const std::optional<TColor> c = KolorAsystenta(assist::Atr(item, "color")))
            it->setForeground(0, ToQColor(*c));
        Spis(it, item);
        if (assist::Atr(item, "expand") == "1") it->setExpanded(true);
    }
}

// The current item's line is selected, or its titled parent's line marked; only the branch
// holding it stays open.
void TAssist::ZaznaczWSpisie() {
    QTreeWidgetItem* wybrany = nullptr;
    QTreeWidgetItem* oznaczony = nullptr;
    // Climbs from the current item until a node with a line is found. An untitled page has no
    // line, so the first round finds nothing and the second marks its titled parent; the inner
    // break ends just the search through the tree.
    for (pugi::xml_node n = element_; n && !wybrany && !oznaczony; n = n.parent()) {
        for (QTreeWidgetItemIterator it(Tree); *it; ++it)
            if (Wezel(*it) == n) {
                (n == element_ ? wybrany : oznaczony) = *it;
                break;
            }
        if (!assist::NazwaRowna(n.name(), "Item")) break;
    }
    QTreeWidgetItem* linia = wybrany ? wybrany : oznaczony;
    Tree->clearSelection();
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        // This pass spares the found line and its direct parent; the loop after it opens the
        // higher ancestors again, so the order of the two matters. Items with expand="1" are left
        // alone.
        if (!(*it)->data(0, kRozwiniety).toBool() && (*it)->childCount() > 0 &&
            !(linia && ((*it) == linia || linia->parent() == *it)))
            (*it)->setExpanded(false);
    }
    for (QTreeWidgetItem* p = linia ? linia->parent() : nullptr; p; p = p->parent()) p->setExpanded(true);
    if (wybrany) {
        wybrany->setSelected(true);
        Tree->setCurrentItem(wybrany);
    }
    // Has to follow the closing and opening above, because the book pictures are chosen by whether
    // a line is expanded.
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) Ikony(Tree->topLevelItem(i), wybrany, oznaczony);
    if (linia) Tree->scrollToItem(linia);
    UstawPrzyciski();
}

void TAssist::KlikWSpisie(QTreeWidgetItem* it, int x) {
    if (!it) return;
    const QRect r = Tree->visualItemRect(it);
    const pugi::xml_node n = Wezel(it);
    // The first 18 pixels of the line, where the picture stands, and whatever lies left of them
    // act on the branch and show no page.
    if (it->childCount() > 0 && x < r.left() + 18) {
        if (!it->data(0, kRozwiniety).toBool() || !it->isExpanded()) it->setExpanded(!it->isExpanded());
        ZaznaczWSpisie();
        return;
    }
    // An item without an id has no page to show, so pressing its text just opens the branch.
    if (assist::Atr(n, "id").empty()) {
        it->setExpanded(true);
        return;
    }
    if (samouczek_ && it->childCount() == 0) PrzelaczSpis(false);
    IdzDoElementu(n);
    // When the tutorial page has runs, the list makes room and the run's handler is called at once
    // instead of waiting for RunTimer. Closing a list that is already closed returns early.
    if (samouczek_ && !Przebiegi().empty()) {
        PrzelaczSpis(false);
        RunTimerTimer(this);
    }
}

// ------------------------------------------------------------------------------ navigation

void TAssist::IdzDoElementu(pugi::xml_node item) {
    // Going to an item ends the user's own exercise, so the remembered page is dropped here and
    // Probuj need not do it.
    tryElement_ = {};
    const std::string id = assist::Atr(item, "id");
    // An id with a comma names another script and a page in it, split at the first comma:
    // "kurs,a,b" gives script "kurs" and page "a,b". element_ stays as it was on this path.
    if (const std::size_t p = id.find(','); p != std::string::npos) {
        PokazStrone(id.substr(0, p), id.substr(p + 1), false);
        return;
    }
    element_ = item;
    sledzSpis_ = false;
    try {
        PokazStrone(BiezacySkrypt(), id, false);
    } catch (...) {
        // A page that fails to show must not leave the flag lowered; the exception then goes on to
        // the caller and the list is not marked.
        sledzSpis_ = true;
        throw;
    }
    ZaznaczWSpisie();
}

// An empty neighbour means the end of the list, and nothing happens. UstawPrzyciski puts the same
// question to Sasiad to enable the buttons, so the two must keep the same arguments.
void TAssist::Poprzedni() {
    if (pugi::xml_node n = TAssistDokument::Sasiad(element_, false, samouczek_)) {
        IdzDoElementu(n);
        if (samouczek_ && !Przebiegi().empty()) {
            PrzelaczSpis(false);
            RunTimerTimer(this);
        }
    }
}

void TAssist::Nastepny() {
    if (pugi::xml_node n = TAssistDokument::Sasiad(element_, true, samouczek_)) {
        IdzDoElementu(n);
        if (samouczek_ && !Przebiegi().empty()) {
            PrzelaczSpis(false);
            RunTimerTimer(this);
        }
    }
}

void TAssist::Wyzej() {
    const pugi::xml_node rodzic = element_ ? element_.parent() : pugi::xml_node();
    // The climb ends at the first level, whose parent is not an Item; UstawPrzyciski uses the same
    // test for BUp.
    if (!rodzic || !assist::NazwaRowna(rodzic.name(), "Item")) return;
    element_ = rodzic;
    sledzSpis_ = false;
    PokazStrone(BiezacySkrypt(), assist::Atr(rodzic, "id"), false);
    ZaznaczWSpisie();
}

void TAssist::Wstecz() {
    if (historia_.size() < 2) return;
    // The last entry stands for the page on show. With A, B, C the first pop drops C, B is copied,
    // and the second pop leaves A before B is shown. The copy is needed because the pop destroys
    // the entry.
    historia_.pop_back();
    const THistoryItem h = historia_.back();
    historia_.pop_back();
    przewiniecie_ = h.Przewiniecie;
    PokazStrone(h.Skrypt, h.Sciezka, false);
}

void TAssist::PrzelaczSpis(bool otworz) {
    if (otworz == spisOtwarty_) return;
    if (!samouczek_ && !przyciskSpisu_) return;
    const QRect ekran = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                         : QRect(0, 0, 1024, 768);
    QRect r = geometry();
    // Set before setGeometry, whose resize event runs UlozOkno, and that reads the flag.
    spisOtwarty_ = otworz;
    if (otworz) {
        // The right edge stays and the left one moves: with a list of 150, a window at 500 and 400
        // wide comes to 340 and 560 wide. The moves below shift the whole window if it would come
        // too near the screen's edge.
        r.setLeft(r.left() - szerListy_ - 10);
        if (r.height() < 300) r.setHeight(300);
        if (r.left() < ekran.left() + 10) r.moveLeft(ekran.left() + 10);
        if (r.bottom() > ekran.bottom() - 10) r.moveBottom(ekran.bottom() - 10);
        setGeometry(r);
        UlozOkno();
        ZaznaczWSpisie();
    } else {
        r.setLeft(r.left() + szerListy_ + 10);
        setGeometry(r);
        uzytkownikZListą_ = false;
        // With a step on show the size and place are worked out anew for the closed list, in that
        // order, since the place depends on the size.
        if (krok_) {
            UstawRozmiar();
            UstawPolozenie(false);
        }
        UlozOkno();
    }
}

// The user's own exercise: the page to come back to is remembered and the program gets the focus.
void TAssist::Probuj() {
    // A remembered page means this is the second press, which leads back to it.
    if (tryElement_) {
        const pugi::xml_node n = tryElement_;
        IdzDoElementu(n);
        return;
    }
    pugi::xml_node n = element_;
    if (n && assist::Atr(n, "title").empty()) n = n.parent();
    tryElement_ = n;
    PrzelaczSpis(false);
    UstawPrzyciski();
    if (QWidget* g = AssistUslugi().GlowneOkno ? AssistUslugi().GlowneOkno() : nullptr) {
        g->activateWindow();
        if (IChildHost* h = ChildHost(); h && h->GetChildCount() > 0) h->GetChild(0)->setFocus();
    }
}

// ------------------------------------------------------------------------------ small controls

bool TAssist::eventFilter(QObject* o, QEvent* e) {
    if (o == Tree->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        // Noted before the click is handled, because handling it may move the window away from
        // under the cursor.
        ZapamietajKlik(Tree);
        KlikWSpisie(Tree->itemAt(p), p.x());
        return true;
    }
    if (o == Tree->viewport() && (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonRelease))
        return true;
    if (o == pbRunSpeed) {
        if (e->type() == QEvent::Paint) {
            QPainter p(pbRunSpeed);
            const QRect rowek(2, 7, pbRunSpeed->width() - 4, 6);
            p.fillRect(rowek, predkosc_ == 1   ? ToQColor(6737151)
                              : predkosc_ == 2 ? ToQColor(clYellow)
                                               : ToQColor(kolor_));
            p.setPen(Qt::darkGray);
            p.drawLine(rowek.topLeft(), rowek.topRight());
            p.drawLine(rowek.topLeft(), rowek.bottomLeft());
            // The knob is 8 wide and steps by 10, so speeds 0, 1 and 2 put its left edge at 2, 12
            // and 22 in a box 32 wide.
            const QRect galka(2 + 10 * predkosc_, 4, 8, 13);
            p.fillRect(galka, palette().button());
            p.setPen(Qt::white);
            p.drawLine(galka.topLeft(), galka.topRight());
            p.drawLine(galka.topLeft(), galka.bottomLeft());
            p.setPen(Qt::black);
            p.drawLine(galka.bottomLeft(), galka.bottomRight());
            p.drawLine(galka.topRight(), galka.bottomRight());
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->buttons() & Qt::LeftButton) UstawPredkosc(int(m->position().x()));
            return true;
        }
    }
    if ((o == InfoPanel || o == lblPlayInfo) && e->type() == QEvent::MouseButtonPress) {
        InfoTimer->SetEnabled(false);
        InfoPanel->hide();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lurax
