// Every window of the gallery as its user sees it: its captions, lists, hints and tool tips
// hold only Polish letters and no invented word in place of a name; no control is cut by its
// window or lies over another; no balloon leaves the screen or its window; a list shows its
// rows. One test per shot, so a failure names the shot to look at (lurax-gallery --shot).
#include "Shots.h"

#include "support/TekstyNaEkranie.h"
#include "ui/HintBar.h"
#include "ui/HintTagParser.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace lurax {
namespace {

using test::ObceLitery;
using test::TekstyOkna;

// Words that stood for names in the texts this program was made from: none may reach a user.
const QStringList& WyrazyZastepcze() {
    static const QStringList w = {"Zivovorov", "Zenoliks", "Ruvoviru", "Quanbel", "Evozuv", "Vazodaviv"};
    return w;
}

// The widgets of class T under `okno`. The kit's classes carry no meta-object of their own, so
// findChildren<T*> would hand back every widget: the class is told by dynamic_cast.
template <class T>
std::vector<T*> Dzieci(QWidget* okno) {
    std::vector<T*> d;
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w)) d.push_back(t);
    return d;
}

void Czekaj() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

QString Nazwa(const QWidget* w) {
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

// The window a control belongs to: its nearest child window of the kit or top-level window.
QWidget* OknoKontrolki(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || dynamic_cast<TLurForm*>(p)) return p;
    return nullptr;
}

// Controls that float over the others by design: balloons, drop-down lists, arrows, pop-up
// menus (a shot holds its menu inside its window to picture it), and the scroll arrows of a
// tab bar, which the toolkit sets over one another and over the tabs.
bool Nakladka(const QWidget* w) {
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (dynamic_cast<const THintPanel*>(p) || dynamic_cast<const TStrzalka2*>(p) ||
            dynamic_cast<const QListWidget*>(p) || dynamic_cast<const QMenu*>(p) ||
            dynamic_cast<const QTabBar*>(p->parentWidget()))
            return true;
    return false;
}

// Backgrounds other controls stand on by design: a scrolled area's viewport (a grid's row
// editor and drop-downs float over it), a plain frame drawn round a group of controls, and a
// bare widget that fills nothing (it only marks out a strip of the window): it draws nothing
// that a control over it could hide.
bool Tlo(const QWidget* w) {
    if (auto* a = dynamic_cast<const QAbstractScrollArea*>(w->parentWidget()); a && a->viewport() == w) return true;
    if (typeid(*w) == typeid(QWidget) && !w->autoFillBackground() && w->styleSheet().isEmpty()) return true;
    return std::string_view(w->metaObject()->className()) == "QFrame";
}

// Inside a scrolled area a control may lie out of sight: it is scrolled to, not cut.
// So too on a page that its panel moves up and down with a scroll bar of its own (the page
// editor's page, taller than its panel): there the blocks are the user's arrangement, which
// the editor itself marks when they collide.
bool Przewijana(const QWidget* w, const QWidget* okno) {
    for (const QWidget* p = w->parentWidget(); p && p != okno; p = p->parentWidget())
        if (auto* a = dynamic_cast<const QAbstractScrollArea*>(p->parentWidget()); a && a->viewport() == p) return true;
    for (const QWidget* p = w; p && p != okno && p->parentWidget(); p = p->parentWidget()) {
        if (p->height() <= p->parentWidget()->height()) continue;
        for (const QScrollBar* s : p->parentWidget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            if (s->isVisible() && s->orientation() == Qt::Vertical) return true;
    }
    return false;
}

// The visible leaves of `okno`: visible widgets without visible children of their own, not
// inside a window of their own.
std::vector<QWidget*> Kontrolki(QWidget* okno) {
    std::vector<QWidget*> k;
    for (QWidget* w : okno->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->width() <= 0 || w->height() <= 0) continue;
        if (OknoKontrolki(w) != okno || dynamic_cast<TLurForm*>(w)) continue;
        bool lisc = true;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible() && !c->isWindow() && !dynamic_cast<TLurForm*>(c)) lisc = false;
        if (lisc) k.push_back(w);
    }
    return k;
}

QString Prostokat(const QRect& r) {
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The panel or window that cuts a control standing on it, null when none does.
QWidget* Obcina(QWidget* w, QWidget* okno) {
    if (Przewijana(w, okno)) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect r(w->mapTo(p, QPoint()), w->size());
        if (!p->rect().contains(r)) return p;
        if (p == okno) break;
    }
    return nullptr;
}

void SprawdzUklad(QWidget* okno, QStringList& bledy) {
    const std::vector<QWidget*> k = Kontrolki(okno);
    std::vector<QRect> r;
    // What the user sees of each control: the part its panels and window leave of it (a cut
    // is told once, as a cut, not again as an overlap of its hidden part).
    for (QWidget* w : k) {
        QRect v(w->mapTo(okno, QPoint()), w->size());
        for (QWidget* p = w->parentWidget(); p && p != okno; p = p->parentWidget())
            v &= QRect(p->mapTo(okno, QPoint()), p->size());
        r.push_back(v & okno->rect());
    }
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (QWidget* p = Obcina(k[i], okno))
            bledy << Nazwa(okno) + ": " + Nazwa(k[i]) + " " +
                         Prostokat(QRect(k[i]->mapTo(okno, QPoint()), k[i]->size())) + " cut off by " + Nazwa(p) + " " +
                         Prostokat(QRect(p->mapTo(okno, QPoint()), p->size()));
        if (Nakladka(k[i]) || Tlo(k[i]) || Przewijana(k[i], okno)) continue;
        for (std::size_t j = i + 1; j < k.size(); ++j)
            if (!Nakladka(k[j]) && !Tlo(k[j]) && !Przewijana(k[j], okno) && r[i].intersects(r[j]))
                bledy << Nazwa(okno) + ": " + Nazwa(k[i]) + " " + Prostokat(r[i]) + " over " + Nazwa(k[j]) + " " +
                             Prostokat(r[j]);
    }
}

// A floating balloon on the screen whole, and a balloon inside a window within that window.
void SprawdzDymki(const std::vector<QWidget*>& okna, QStringList& bledy) {
    for (QWidget* okno : okna) {
        std::vector<THintPanel*> dymki = Dzieci<THintPanel>(okno);
        if (auto* d = dynamic_cast<THintPanel*>(okno)) dymki.push_back(d);
        for (THintPanel* d : dymki) {
            if (!d->isVisible()) continue;
            if (d->isWindow()) {
                QScreen* ekran = d->screen();
                if (ekran && !ekran->availableGeometry().contains(d->geometry()))
                    bledy << "balloon off the screen at " + QString::number(d->y());
            } else if (d->parentWidget() && !d->parentWidget()->rect().contains(d->geometry())) {
                bledy << "balloon cut by " + Nazwa(d->parentWidget());
            }
        }
    }
}

// A list shows all its rows, or at least three when they do not all fit: a drop-down cut to a
// line or two is no list to choose from.
void SprawdzListy(const std::vector<QWidget*>& okna, QStringList& bledy) {
    for (QWidget* okno : okna)
        for (QAbstractItemView* v : okno->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !v->model()) continue;
            const int wierszy = v->model()->rowCount(v->rootIndex());
            const int wys = v->sizeHintForRow(0);
            if (wierszy == 0 || wys <= 0) continue;
            const int widac = v->viewport()->height() / wys;
            if (widac < std::min(wierszy, 3))
                bledy << Nazwa(v) + " shows " + QString::number(widac) + " of " + QString::number(wierszy) + " rows";
        }
}

// The hint bar's texts fit between its buttons: a text cut at the buttons hides the end of
// what the user is told. (A long centre text is set smaller, down to 12 pixels, to fit.)
void SprawdzPaskiPodpowiedzi(const std::vector<QWidget*>& okna, QStringList& bledy) {
    const QFontMetrics boczna(VclFont("Arial", 16, fsBold));
    for (QWidget* okno : okna)
        for (THintBar* hb : Dzieci<THintBar>(okno)) {
            if (!hb->isVisible()) continue;
            const bool czasowa = hb->TimedHint().Shown();
            const QFontMetrics srodek(VclFont("MS Sans Serif", 12, fsBold));
            const std::string tekst = czasowa ? hb->TimedHint().Text() : StripHintTags(hb->TextCenter());
            int potrzeba = srodek.horizontalAdvance(ToQ(tekst));
            if (!czasowa)
                for (const std::string& t : {hb->TextLeft(), hb->TextRight()})
                    if (!t.empty()) potrzeba += boczna.horizontalAdvance(ToQ(t));
            if (potrzeba > hb->TextArea().width())
                bledy << "hint bar text cut (" + QString::number(potrzeba) + " of " +
                             QString::number(hb->TextArea().width()) + " px): " + ToQ(tekst);
        }
}

// Shots whose layout findings are known and not mended yet, with what they are; their texts
// are checked all the same, their findings are printed for whoever takes them up, and a shot
// found sound must leave the table.
const std::map<std::string, std::string>& ZnaneUklady() {
    static const std::map<std::string, std::string> z = {};
    return z;
}

class Galeria : public ::testing::TestWithParam<std::size_t> {};

TEST_P(Galeria, TextsAndLayoutAsTheUserSeesThem) {
    const GalleryShot& shot = GalleryShots()[GetParam()];
    const QList<QWidget*> przed = QApplication::topLevelWidgets();
    std::unique_ptr<QWidget> w(shot.make());
    w->show();
    Czekaj();
    // The shot's window and the windows it opened (dialogs, floating balloons).
    std::vector<QWidget*> okna = {w.get()};
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w.get() && t->isVisible() && !przed.contains(t)) okna.push_back(t);

    QStringList teksty;
    for (QWidget* o : okna) teksty << TekstyOkna(*o);
    for (const QString& t : ObceLitery(teksty))
        ADD_FAILURE() << "a letter outside the Polish alphabet: " << t.toStdString();
    for (const QString& t : teksty)
        for (const QString& z : WyrazyZastepcze())
            if (t.contains(z)) ADD_FAILURE() << "a stand-in word in a visible text: " << t.toStdString();

    // Controls over one another or cut: known faults of a shot are printed, not failed.
    QStringList bledy;
    for (QWidget* o : okna) {
        SprawdzUklad(o, bledy);
        for (TLurForm* f : Dzieci<TLurForm>(o))
            if (f->isVisible()) SprawdzUklad(f, bledy);
    }
    if (auto z = ZnaneUklady().find(shot.name); z != ZnaneUklady().end()) {
        EXPECT_FALSE(bledy.isEmpty()) << shot.name << " is sound now: take it out of the known layout faults";
        for (const QString& b : bledy) std::cout << "known (" << z->second << "): " << b.toStdString() << "\n";
        bledy.clear();
    }
    // Balloons, lists and hint bars: every shot.
    SprawdzDymki(okna, bledy);
    SprawdzListy(okna, bledy);
    SprawdzPaskiPodpowiedzi(okna, bledy);
    for (const QString& b : bledy) ADD_FAILURE() << b.toStdString();
    for (QWidget* o : okna)
        if (o != w.get()) o->close();
}

std::string NazwaTestu(const ::testing::TestParamInfo<std::size_t>& i) {
    std::string n = GalleryShots()[i.param].name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

std::vector<std::size_t> Indeksy() {
    std::vector<std::size_t> i(GalleryShots().size());
    for (std::size_t j = 0; j < i.size(); ++j) i[j] = j;
    return i;
}

INSTANTIATE_TEST_SUITE_P(Shots, Galeria, ::testing::ValuesIn(Indeksy()), NazwaTestu);

}  // namespace
}  // namespace lurax
