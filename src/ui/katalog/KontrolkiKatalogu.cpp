/*
 * Builds and drives the small controls around a grid's row editor: level tabs, a hidden label and
 * a pick list of units. The list is created once with its callbacks, then refilled and shown under
 * the editor at each use; a pick is written into the editor and confirmed with a posted Return.
 * Esc backs out one step at a time, first from the list and then from the edit. A separate helper
 * runs a window's opening step and closes the window if it throws.
 */
#include "ui/katalog/KontrolkiKatalogu.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Tekst.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPalette>
#include <QTabBar>

#include <algorithm>

namespace lurax {

// A null widget is ignored, so callers can pass the field editor without testing it.
void PostujKlawisz(QWidget* w, int key) {
    if (w) KlawiszPoKlawiszu(w, key);
}

// The bar belongs to `rodzic`. `klik` must hold a function, as it is called without a test.
QTabBar* ZakladkiPoziomow(QWidget* rodzic, const QFont& font, const std::vector<std::string>& nazwy,
                          const QRect& miejsce, std::function<void(int)> klik) {
    auto* tabs = new QTabBar(rodzic);
    tabs->setObjectName("tabs");
    tabs->setFont(font);
    tabs->setDrawBase(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    // A tab too narrow for its name loses the end of it, never its beginning.
    tabs->setElideMode(Qt::ElideRight);
    for (const std::string& t : nazwy) tabs->addTab(ToQ(t));
    tabs->setGeometry(miejsce);
    QObject::connect(tabs, &QTabBar::tabBarClicked, tabs, [klik = std::move(klik)](int index) {
        // Qt reports a click beside the tabs as -1.
        if (index >= 0) klik(index);
    });
    return tabs;
}

QLabel* EtykietaSerwisowa(QWidget* pasek, const std::string& tekst) {
    // The label needs its background filled for the black set in the palette to show.
    QLabel* ts = KitLabel(pasek, tekst, VclFont("Fixedsys", 12), 0x00FFFF);
    ts->setAutoFillBackground(true);
    QPalette pal = ts->palette();
    pal.setColor(QPalette::Window, Qt::black);
    ts->setPalette(pal);
    ts->hide();
    return ts;
}

// Both callbacks keep plain pointers, so the editor must live as long as the list can be used.
TLurListBox* ListaJednostekEdytora(QWidget* rodzic, TLurGridEdit* editor) {
    auto* lbJM = new TLurListBox(rodzic);
    lbJM->setObjectName("lbJM");
    lbJM->CharCount = 3;
    lbJM->hide();
    lbJM->OnAccept = [lbJM, editor](QObject*) {
        const std::string kod = lbJM->GetSelectedKey().substr(0, 3);
        lbJM->hide();
        // Editing is started again before the text is set and before `FieldEditor()` is asked for
        // the widget that gets the Return.
        editor->StartEdit();
        editor->SetEditText(kod);
        PostujKlawisz(editor->FieldEditor(), Qt::Key_Return);
    };
    lbJM->OnCancel = [lbJM, editor](QObject*) {
        lbJM->hide();
        editor->StartEdit();
    };
    return lbJM;
}

// `x` and the editor's position are used as they are, so both controls should share a parent.
// `pole` matters only while no field editor is open and must then be a valid index.
void PokazListeJednostek(TLurListBox* lista, TLurGridEdit* editor, int pole, int x, std::string_view filtr) {
    std::vector<TPozycjaJednostki> jednostki;
    ListaJednostek(jednostki, filtr);
    std::vector<std::string> linie;
    linie.reserve(jednostki.size());
    for (const TPozycjaJednostki& p : jednostki) linie.push_back(p.Tekst);
    lista->SetItems(std::move(linie));
    lista->setGeometry(x, editor->y() + editor->height(), 180, 160);
    lista->LocateText(
        Trim(editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[static_cast<std::size_t>(pole)]));
    lista->show();
    lista->raise();
    lista->setFocus();
}

void UlozEdytorWiersza(TLurGridEdit* editor, const TLurDBGrid& grid, bool ponizej) {
    const QRect r = grid.CurrentRowRect();
    const int dol = ponizej ? r.height() : 0;
    // The frame goes one pixel beyond the row on each side. A row of 16 still gets max(20, 16) + 2
    // = 22, so a low row leaves the editor usable.
    editor->setGeometry(grid.x() + grid.BorderOffset() - 1, grid.y() + grid.BorderOffset() + r.top() + dol - 1,
                        grid.ColumnsWidth() + 2, std::max(20, r.height()) + 2);
}

// Returns whether Esc was used up here; false leaves it to the caller.
bool EscPodEdytorem(TLurListBox* lista, TLurGridEdit* editor, bool edycja) {
    if (lista->isVisible()) {
        lista->hide();
        editor->StartEdit();
        return true;
    }
    if (!edycja) return false;
    editor->NextField = -1;
    editor->Cancel();
    return true;
}

// Catches whatever `otworz` throws. After false the window has been told to close, so the caller
// should not go on setting it up.
bool OtworzZbioryOkna(TLurForm& okno, const std::function<void()>& otworz) {
    try {
        otworz();
    } catch (...) {
        okno.hb->ShowInfoNow("");
        LurApplication::HandleException(&okno, std::current_exception());
        okno.close();
        return false;
    }
    okno.hb->ShowInfoNow("");
    return true;
}

}  // namespace lurax
