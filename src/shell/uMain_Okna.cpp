// The main window's window menu and the tiling of its children: two windows side by side
// or one above the other, docked on the halves of the client area.
#include "shell/uMain.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QActionGroup>
#include <QPointer>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <map>
#include <set>

namespace lurax {

namespace {

// Keeps the tiling mode in the checked marks of two menu items and the layout in each child's dock
// side: 1 and 2 are the left and right halves, 3 and 4 the top and bottom ones, 0 is undocked. A
// menu choice runs through TileFromMenu to TileCommand, which settles the marks first and then, by
// what they now say, either docks the windows or frees them all. UpdateWindowMenu may leave a lone
// estimate in split_, and the next TileCommand uses it up. TileOnActivate works outside that path,
// handing a half from one window to another.
int Przeciwna(int side) { return side == 1 ? 2 : side == 2 ? 1 : side == 3 ? 4 : side == 4 ? 3 : 0; }

// Guards the tiling flag and the repaint lock of one tiling run.
struct TilingScope {
    TChildManager& m;
    // The repaint lock encloses the flag on both ends, and the destructor releases both even when
    // a hook throws in the middle of a run.
    explicit TilingScope(TChildManager& manager) : m(manager) {
        m.LockUpdate(true);
        m.Tiling = true;
    }
    ~TilingScope() {
        m.Tiling = false;
        m.LockUpdate(false);
    }
};

}  // namespace

bool TMainForm::IsTiled() const { return actRozmiesc->isChecked() || actRozmiescPion->isChecked(); }

bool TMainForm::SideBySide() const { return actRozmiesc->isChecked(); }

// As chosen from the menu, which offers the item only while it is enabled.
void TMainForm::ClickSideBySide() {
    if (actRozmiesc->isEnabled()) TileFromMenu(false);
}

std::vector<TLurForm*> TMainForm::TileableChildren() const {
    std::vector<TLurForm*> v;
    for (TLurForm* f : children_)
        if (!f->Destroying() && f->IsTileable()) v.push_back(f);
    return v;
}

// The deepest sub-window of the front window decides first: if it cannot be tiled the count is 0,
// however many other windows could be. Otherwise only visible top-level windows count.
int TMainForm::TileableCount(TLurForm* front) const {
    TLurForm* deepest = front ? front->LastSubForm() : nullptr;
    if (!deepest || !deepest->IsTileable()) return 0;
    int n = 0;
    for (TLurForm* f : children_)
        if (f->isVisible() && !f->ParentForm() && f->IsTileable()) ++n;
    return n;
}

void TMainForm::UpdateWindowMenu() {
    const QList<QAction*> all = mnuOkna->actions();
    // Everything but the last three actions goes: with five actions, 0 and 1 are removed and the
    // separator is then at index 0. Deletion is deferred, so an action whose handler is still
    // running is not destroyed under it.
    for (int i = 0; i + 3 < all.size(); ++i) {
        mnuOkna->removeAction(all[i]);
        all[i]->deleteLater();
    }
    QAction* separator = mnuOkna->actions().at(0);

    TLurForm* front = children_.empty() ? nullptr : children_.front();
    // Sorting by serial number keeps the menu's numbering independent of the order of children_.
    std::map<int, TLurForm*> bySerial;
    for (TLurForm* f : children_)
        if (f->isVisible() && !f->ParentForm() && !f->Destroying()) bySerial.emplace(f->SerialNo(), f);
    const int tileable = TileableCount(front);

    // Recomputed only while untiled. A single tileable window can still be tiled if it is an
    // active estimate that permits it, because TileCommand then asks for its duplicate.
    if (!IsTiled()) {
        split_ = nullptr;
        if (tileable == 1) {
            for (auto [serial, f] : bySerial)
                if (f->IsTileable() && Kosztorys_(Kosztorys.JestKosztorysem, f)) split_ = f;
            if (split_ && !(split_->Active() && Kosztorys_(Kosztorys.MoznaRozmiescic, split_))) split_ = nullptr;
        }
    }

    auto* group = new QActionGroup(mnuOkna);
    int n = 0;
    for (auto [serial, f] : bySerial) {
        ++n;
        QString caption = ToQ(f->Caption());
        if (n <= 9) caption = QStringLiteral("&%1. %2").arg(n).arg(caption);
        auto* a = new QAction(caption, group);
        a->setCheckable(true);
        a->setChecked(front && front->RootForm() == f);
        // The window may be gone by the time its item is chosen; the pointer is then null and
        // nothing happens.
        QPointer<TLurForm> target(f);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) WindowMenuChosen(target);
        });
        mnuOkna->insertAction(separator, a);
    }

    const bool any = n > 0;
    separator->setVisible(any);
    for (QAction* item : {actRozmiesc, actRozmiescPion}) {
        item->setVisible(any);
        // A checked item stays enabled outside modal state even with fewer than two tileable
        // windows, so that tiling can be switched off.
        item->setEnabled(tileable >= 2 || split_ || (item->isChecked() && !Modalny()));
    }
    // Each caption keeps a key of its own: the menu is worked from the keyboard too.
    actRozmiesc->setText(ToQ(actRozmiesc->isChecked() ? "&Wyłącz \"sąsiadująco\""_cpv : "&Rozmieść sąsiadująco"_cpv));
    actRozmiescPion->setText(
        ToQ(actRozmiescPion->isChecked() ? "W&yłącz \"rozm. w pionie\""_cpv : "R&ozmieść w pionie"_cpv));
}

// Normally just activates the window. When both it and the last active window are docked, and no
// duplicate or copy source stands in the way, choosing an estimate asks for its duplicate instead.
void TMainForm::WindowMenuChosen(TLurForm* f) {
    TLurForm* last = LastActive();
    bool duplikat = false;
    for (TLurForm* c : children_) duplikat = duplikat || Kosztorys_(Kosztorys.JestDuplikatem, c);
    if (IsTiled() && f->DockSide() != 0 && !f->Blocked() && Kosztorys_(Kosztorys.JestKosztorysem, f) && f != last &&
        last && last->DockSide() != 0 && last != ZrodloKopii() && Kosztorys_(Kosztorys.MoznaRozmiescic, f) &&
        !duplikat) {
        split_ = f;
        TileCommand(nullptr);
        return;
    }
    ActivateChild(f);
}

void TMainForm::TileFromMenu(bool vertical) {
    tileItem_ = vertical ? actRozmiescPion : actRozmiesc;
    // Cleared on exceptions too, since a leftover item would make a later call look like a menu
    // choice.
    struct Clear {
        QAction*& p;
        ~Clear() { p = nullptr; }
    } clear{tileItem_};
    TileCommand(nullptr);
}

void TMainForm::TileCommand(TLurForm* caller) {
    QAction* item = tileItem_;
    if (Tiling) return;
    if (caller && !IsTiled()) return;
    // Comes before the lock and the marks: if the screen is too small it throws with the tiling
    // state unchanged.
    FitScreenForTiling();
    TilingScope scope(*this);

    if (TLurForm* candidate = split_) {
        split_ = nullptr;
        if (Kosztorys.OtworzDuplikat) Kosztorys.OtworzDuplikat(candidate);
        if (!IsTiled()) ActivateChild(candidate);
    }

    // Collected only after the duplicate hook, so that a window it opened takes part.
    const std::vector<TLurForm*> collected = TileableChildren();
    const bool sideBySide = item ? item == actRozmiesc : actRozmiesc->isChecked();
    const int pair[2] = {sideBySide ? 1 : 3, sideBySide ? 2 : 4};
    std::set<int> free(pair, pair + 2);
    std::vector<TLurForm*> needing;
    for (TLurForm* f : collected) {
        const int side = f->DockSide();
        // A window docked in the other direction counts as needing a place: going from side by
        // side to vertical, one on side 1 is not in the pair 3 and 4.
        if (side == pair[0] || side == pair[1]) free.erase(side);
        else needing.push_back(f);
    }

    const bool callerInList = caller && std::find(children_.begin(), children_.end(), caller) != children_.end();
    // Without a menu choice or a listed caller, the marks change only when halves outnumber
    // waiting windows. One window on side 1 and none waiting gives 1 > 0, which ends tiling; with
    // one waiting, 1 > 1 fails and it takes side 2.
    if (free.size() > needing.size() || item || callerInList) {
        SetTileMarks(item, sideBySide, callerInList);
        if (UstawMenu) UstawMenu(*this, Modalny());
    }

    if (IsTiled()) PlaceTiled(collected, needing, free, sideBySide);
    else Untile();
    ActivateChild(nullptr);
}

// Tiling needs a screen of at least 1024x720; a window neither maximized nor tiled grows to
// 1024x768 first.
void TMainForm::FitScreenForTiling() {
    const QSize s = ekran_;
    if (s.width() < 1024 || s.height() < 720)
        throw ESafeException(
            "Funkcja ta wymaga większej rozdzielczości ekranu\r(jeśli to możliwe, ustaw co najmniej 1024x768)."_cp);
    if (!isMaximized() && !IsTiled()) {
        QRect g = geometry();
        if (g.width() < 1024) g = QRect((s.width() - 1024) / 2, g.y(), 1024, g.height());
        if (g.height() < 768) g = QRect(g.x(), (s.height() - 768) / 2, g.width(), 768);
        setGeometry(g);
    }
}

// The menu marks: a tiled child's own call clears both, else the chosen item toggles.
void TMainForm::SetTileMarks(QAction* item, bool sideBySide, bool callerInList) {
    if (callerInList && !item) {
        actRozmiesc->setChecked(false);
        actRozmiescPion->setChecked(false);
    } else {
        // With no item chosen while tiled, the current direction's own mark is toggled, which
        // switches tiling off.
        QAction* toggled = item ? item : sideBySide ? actRozmiesc : actRozmiescPion;
        QAction* other = toggled == actRozmiesc ? actRozmiescPion : actRozmiesc;
        toggled->setChecked(!toggled->isChecked());
        other->setChecked(false);
    }
}

void TMainForm::PlaceTiled(const std::vector<TLurForm*>& collected, const std::vector<TLurForm*>& needing,
                           const std::set<int>& free, bool sideBySide) {
    // With both halves free the new window takes the right half (or the top one).
    std::vector<int> order;
    const int first = sideBySide ? 2 : 3;
    if (free.count(first)) order.push_back(first);
    if (free.count(Przeciwna(first))) order.push_back(Przeciwna(first));
    size_t next = 0;
    // Two waiting windows side by side get 2, then 1; a third gets 0. All sides are assigned
    // before any window is placed, so placement works from the final layout.
    for (TLurForm* f : needing) f->SetDockSide(next < order.size() ? order[next++] : 0, false);
    for (TLurForm* f : collected) f->ApplyPlacement();
}

// Back to free windows: the duplicate of an estimate closes and a pending transfer is cancelled.
void TMainForm::Untile() {
    for (TLurForm* f : std::vector<TLurForm*>(children_)) {
        f->SetDockSide(0, false);
        f->ApplyPlacement();
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (Kosztorys_(Kosztorys.JestDuplikatem, *it)) {
            (*it)->close();
            // Stops at once, because closing may change children_ and invalidate the iterator.
            break;
        }
    if (TLurForm* src = ZrodloKopii(); src && Kosztorys_(Kosztorys.JestKosztorysem, src) && Kosztorys.AnulujPrzerzut)
        Kosztorys.AnulujPrzerzut(src);
}

// While tiled, an undocked tileable window that is activated takes over the half of the previously
// active one, or of the first docked child if that one has none.
void TMainForm::TileOnActivate(TLurForm* root, TLurForm* previous) {
    if (!IsTiled() || !root) return;
    if (root->IsTileable() && root->DockSide() == 0 && previous && previous != root) {
        TLurForm* prevRoot = previous->RootForm();
        TLurForm* giver = prevRoot && prevRoot->DockSide() ? prevRoot : nullptr;
        if (!giver)
            for (TLurForm* f : children_)
                if (f != root && f->DockSide()) {
                    giver = f;
                    break;
                }
        // The source of a pending copy keeps its half when it has a partner; the partner gives way
        // instead.
        if (giver && giver == ZrodloKopii() && giver->DockPartner()) giver = giver->DockPartner();
        if (giver && giver != root) {
            const int side = giver->DockSide();
            // Restored rather than cleared, as activation can also happen inside a tiling run.
            const bool wasTiling = Tiling;
            Tiling = true;  // the window giving its half must not re-tile
            root->SetDockSide(side, true);
            giver->SetDockSide(0, true);
            Tiling = wasTiling;
        }
    }
    TLurForm* target = root->ActiveSubForm();
    if (root->DockSide() && target && !target->Maximized()) {
        // Brings the other half forward as well, so both tiles show. Each chain is raised from
        // parent to sub-window, and the activated one last, so it ends on top.
        for (TLurForm* f : std::vector<TLurForm*>(children_))
            if (f->DockSide() != 0 && f->DockSide() != root->DockSide()) {
                f->SetMaximized(false);
                for (TLurForm* s = f; s; s = s->SubForm()) s->raise();
            }
        for (TLurForm* s = root; s; s = s->SubForm()) s->raise();
    }
}

}  // namespace lurax
