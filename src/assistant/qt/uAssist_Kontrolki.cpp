// The program's controls as scripts name them: the current window, controls by component
// name, their states for conditions and their rectangles for anchors, avoid areas and actions.
#include "assistant/qt/uAssist.h"

#include "assistant/qt/uAssistKontekst.h"
#include "catalogs/dataset/DataSet.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurListBox.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTextEdit>

namespace lurax {
namespace {

// The result's right and bottom lie one past the last pixel: a QRect at (10, 20) sized 30 by 40
// becomes {10, 20, 40, 60}, where QRect::right() would give 39. AkcjaMysz relies on this when it
// counts back from those edges.
TProstokatAsysty DoProstokata(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect NaEkranie(QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); }

// A record's field texts against the mode's values, field by field.
int PorownajRekord(TDataSet& ds, const std::vector<std::string>& pola, const std::vector<std::string>& wartosci) {
    // The first differing field decides, and surplus fields or values are ignored, so an empty
    // list of values equals every record. Values compare as text: "10" comes before "9".
    for (std::size_t i = 0; i < pola.size() && i < wartosci.size(); ++i) {
        const std::string t = ds.FieldByName(pola[i]).AsString();
        if (t != wartosci[i]) return t < wartosci[i] ? -1 : 1;
    }
    return 0;
}

// Empty parts are kept ("a;;b" gives "a", "", "b") and an empty string gives one empty part, so
// callers may take element 0 without checking the size.
std::vector<std::string> Podziel(const std::string& s, char sep) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = s.find(sep, start);
        v.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return v;
        start = p + 1;
    }
}

}  // namespace

// With no active window, or with the assistant itself active, the main window stands in. If the
// main window hosts children, its child 0 is returned instead, so scripts address the hosted
// window and not its frame. The result is null when there is neither an active nor a main window.
QWidget* OknoBiezace(QWidget* asystent) {
    QWidget* glowne = AssistUslugi().GlowneOkno ? AssistUslugi().GlowneOkno() : nullptr;
    QWidget* aktywne = QApplication::activeWindow();
    if (!aktywne || aktywne == asystent) aktywne = glowne;
    if (aktywne && aktywne == glowne) {
        if (IChildHost* h = ChildHost(); h && h->GetChildCount() > 0) return h->GetChild(0);
    }
    return aktywne;
}

std::string KlasaOkna(QWidget* okno) {
    if (!okno) return {};
    // The first registered class whose JestKlasy accepts the form gives the name, so the order of
    // Klasy() matters where several would accept it. A form no class accepts falls back to its
    // object name, as other widgets do.
    if (auto* f = dynamic_cast<TLurForm*>(okno)) {
        for (const auto& [nazwa, klasa] : WindowFactory().Klasy())
            if (klasa.JestKlasy && klasa.JestKlasy(f)) return nazwa;
    }
    return FromQ(okno->objectName());
}

// A null result means "not there": the actions then refuse to start and Kontrolka returns no
// state. The special names are tried before the search by object name, and that search takes the
// first match, so duplicate names in a window hide each other.
QWidget* TAssist::ZnajdzKontrolke(const std::string& nazwa) {
    if (nazwa.rfind("assist:", 0) == 0) {
        const QString n = ToQ(nazwa.substr(7));
        for (QWidget* w : findChildren<QWidget*>())
            if (w->objectName() == n) return w;
        return nullptr;
    }
    QWidget* okno = OknoBiezace(this);
    if (nazwa.empty()) {
        QWidget* f = QApplication::focusWidget();
        if (f && okno && (okno == f || okno->isAncestorOf(f))) return f;
        return f;
    }
    // Tested before the check for a current window, because this name does not depend on it.
    if (nazwa == "mainform") return AssistUslugi().GlowneOkno ? AssistUslugi().GlowneOkno() : nullptr;
    if (!okno) return nullptr;
    if (nazwa == "kosztedytor" || nazwa == "kosztedlb") {
        IKosztorysOknaAsystenta* k = AssistUslugi().Kosztorys ? AssistUslugi().Kosztorys(okno) : nullptr;
        return k ? k->KontrolkaEdytora(nazwa) : nullptr;
    }
    const QString n = ToQ(nazwa);
    for (QWidget* w : okno->findChildren<QWidget*>())
        if (w->objectName() == n) return w;
    return nullptr;
}

// The modes narrow the rectangle in the control's own coordinates, and the last line maps it to
// the screen. The grid branches return early because their cells are relative to the viewport, not
// to the widget.
TProstokatAsysty TAssist::ProstokatKontrolki(QWidget* k, const std::string& tryb) {
    if (!k) return {};
    QRect r = k->rect();
    if (auto* hb = dynamic_cast<THintBar*>(k)) {
        const int bw = hb->BtnWidth(), w = hb->width();
        // -1 means that the named button is not shown, and the whole bar is used. In a bar 300
        // wide with buttons of 80, cancel starts at 217; accept starts at 134 beside it, or at 217
        // when there is no cancel text.
        int lewa = -1;
        if (tryb == "help" && hb->HelpButton()) lewa = 3;
        if (tryb == "cancel" && !hb->TextCancel().empty()) lewa = w - bw - 3;
        if (tryb == "accept" && !hb->TextAccept().empty())
            lewa = hb->TextCancel().empty() ? w - bw - 3 : w - 2 * bw - 6;
        if (lewa >= 0) r = QRect(lewa, r.top(), bw, r.height());
    } else if (auto* gh = dynamic_cast<TGridHeader*>(k)) {
        const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (tryb == "top" || (tryb == "bottom" && gh->Buttons())) {
            // The strip is one scroll bar wide and flush with the right edge: for width 200 and
            // extent 16 it starts at 199 - 16 + 1 = 184. An odd height gives its spare pixel to
            // the lower half, so 25 splits into 12 and 13.
            const int pol = r.height() / 2;
            r = tryb == "top" ? QRect(r.right() - sb + 1, 0, sb, pol)
                              : QRect(r.right() - sb + 1, pol, sb, r.height() - pol);
        }
    } else if (auto* g = dynamic_cast<TLurGrid*>(k)) {
        if (!tryb.empty()) {
            QWidget* okno = OknoBiezace(this);
            IKosztorysOknaAsystenta* kos = AssistUslugi().Kosztorys && okno ? AssistUslugi().Kosztorys(okno) : nullptr;
            if (kos && g->objectName() == QLatin1String("grid")) {
                // The mode is one row address or two joined by ':', and two give the rectangle
                // that encloses both rows. If either address is not found there is no rectangle at
                // all, rather than half of the range.
                const std::vector<std::string> adresy = Podziel(tryb, ':');
                const int w1 = WierszKosztorysu(*kos, adresy[0]);
                const int w2 = adresy.size() > 1 ? WierszKosztorysu(*kos, adresy[1]) : w1;
                if (w1 < 0 || w2 < 0) return {};
                r = kos->KomorkaWiersza(w1).united(kos->KomorkaWiersza(w2));
                return DoProstokata(NaEkranie(g->viewport(), r));
            }
            for (int row = 0; row < g->RowCount(); ++row) {
                if (g->Cells(0, row) != tryb) continue;
                // The row has to be scrolled into view before CellRect is asked, since the cell's
                // place depends on the scroll position.
                g->MakeRowVisible(row);
                const TGridRect c = g->CellRect(0, row);
                return DoProstokata(NaEkranie(g->viewport(), QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top)));
            }
            return {};
        }
    } else if (auto* dg = dynamic_cast<TLurDBGrid*>(k)) {
        if (!tryb.empty() && dg->DataSet()) {
            if (tryb != "current") {
                // The mode reads "fields|values", each list split by ';', as in "A;B|1;2". The two
                // loops step back while the record is greater and then forward while it is less,
                // which finds the record only if the data set is sorted ascending by these fields
                // as text. Without an exact match they stop at the next greater record or at the
                // end. The data set's current record really moves, and CurrentRowRect then follows
                // it.
                const std::vector<std::string> czesci = Podziel(tryb, '|');
                const std::vector<std::string> pola = Podziel(czesci[0], ';');
                const std::vector<std::string> wartosci =
                    czesci.size() > 1 ? Podziel(czesci[1], ';') : std::vector<std::string>();
                TDataSet& ds = *dg->DataSet();
                while (!ds.Bof() && PorownajRekord(ds, pola, wartosci) > 0) ds.Prior();
                while (!ds.Eof() && PorownajRekord(ds, pola, wartosci) < 0) ds.Next();
            }
            return DoProstokata(NaEkranie(dg->viewport(), dg->CurrentRowRect()));
        }
    }
    return DoProstokata(NaEkranie(k, r));
}

// ---- The context the conditions read.

TAssistKontekstQt::TAssistKontekstQt(TAssist& a) : a_(a) {}

std::optional<TStanKontrolki> TAssistKontekstQt::Kontrolka(const std::string& nazwa) {
    QWidget* k = a_.ZnajdzKontrolke(nazwa);
    if (!k) return std::nullopt;
    TStanKontrolki s;
    s.Widoczna = k->isVisible();
    s.Dostepna = k->isEnabled();
    s.Okienkowa = k->focusPolicy() != Qt::NoFocus;
    s.MaFokus = k->hasFocus();
    if (auto* b = dynamic_cast<TLurBtn*>(k)) {
        s.Przelacznik = true;
        s.Zaznaczona = b->Down();
        s.Tekst = b->Opis();
    } else if (auto* b = qobject_cast<QAbstractButton*>(k)) {
        s.Przelacznik = b->isCheckable();
        s.Zaznaczona = b->isChecked();
        s.Tekst = FromQ(b->text());
    } else if (auto* g = dynamic_cast<TLurGrid*>(k)) {
        QWidget* okno = OknoBiezace(&a_);
        IKosztorysOknaAsystenta* kos = AssistUslugi().Kosztorys && okno ? AssistUslugi().Kosztorys(okno) : nullptr;
        if (kos) {
            // Here the text is the kind of the current row, not a cell's content; an empty kind
            // leaves the text unset.
            const std::string rodzaj = kos->RodzajWiersza(kos->BiezacyWiersz());
            if (!rodzaj.empty()) s.Tekst = rodzaj;
        } else if (g->Row() >= 0 && g->Col() >= 0) {
            s.Tekst = g->Cells(g->Col(), g->Row());
        }
    } else if (auto* dg = dynamic_cast<TLurDBGrid*>(k)) {
        if (dg->DataSet() && dg->DataSet()->FieldCount() > 0) s.Tekst = dg->DataSet()->Fields(0).AsString();
    } else if (auto* l = qobject_cast<QListWidget*>(k)) {
        if (l->currentItem()) s.Tekst = FromQ(l->currentItem()->text());
    } else if (auto* e = qobject_cast<QLineEdit*>(k)) {
        s.Tekst = FromQ(e->text());
    } else if (auto* t = qobject_cast<QTextEdit*>(k)) {
        s.Tekst = FromQ(t->toPlainText());
    } else if (auto* c = qobject_cast<QComboBox*>(k)) {
        s.Tekst = FromQ(c->currentText());
    }
    return s;
}

// The lurax:: prefix is needed: inside the class the method's own name hides the free function.
std::string TAssistKontekstQt::KlasaOkna() { return lurax::KlasaOkna(OknoBiezace(&a_)); }

std::string TAssistKontekstQt::TytulOkna() {
    QWidget* okno = OknoBiezace(&a_);
    if (auto* f = dynamic_cast<TLurForm*>(okno)) return f->Caption();
    return okno ? FromQ(okno->windowTitle()) : std::string();
}

std::optional<std::string> TAssistKontekstQt::WidokOkna() {
    auto* f = dynamic_cast<TLurForm*>(OknoBiezace(&a_));
    if (!f) return std::nullopt;
    // A window that is not a TLurForm has no view at all, while a form that leaves the key
    // untouched has an empty one.
    std::string klucz;
    f->GetViewKey(klucz);
    return klucz;
}

IKosztorysAsystenta* TAssistKontekstQt::Kosztorys() {
    QWidget* okno = OknoBiezace(&a_);
    return AssistUslugi().Kosztorys && okno ? AssistUslugi().Kosztorys(okno) : nullptr;
}

bool TAssistKontekstQt::WatekDziala() { return a_.WatekDziala(); }

}  // namespace lurax
