/*
 * Keeps the child windows in front-to-back order and decides which chain of windows is active and
 * which windows are blocked. ActivateChild does this in one pass under the repaint lock, and
 * UnregisterChild starts it again when the front window leaves. The list, the last active window
 * and the transfer source are plain pointers, so a window must be unregistered before it is gone.
 */
#include "ui/ChildManager.h"

#include "core/Exceptions.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"

#include <algorithm>

namespace lurax {

void TChildManager::RegisterChild(TLurForm* form) {
    children_.insert(children_.begin(), form);
    form->setParent(ClientPanel());
}

// A form not in the list is ignored. lastActive_ is cleared before the activation, which would
// otherwise fall back on the leaving window.
void TChildManager::UnregisterChild(TLurForm* form) {
    const auto it = std::find(children_.begin(), children_.end(), form);
    if (it == children_.end()) return;
    const bool wasFront = it == children_.begin();
    children_.erase(it);
    ChildUnregistered(form);
    if (source_ == form) SetZrodloKopii(nullptr);
    if (lastActive_ == form) lastActive_ = nullptr;
    if (wasFront && !freeing_) ActivateChild(form->ParentForm());
}

TLurForm* TChildManager::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) RaiseListIndexError(index);
    return children_[static_cast<size_t>(index)];
}

TLurForm* TChildManager::FrontChild() const {
    for (TLurForm* f : children_)
        if (!f->Destroying()) return f;
    return nullptr;
}

void TChildManager::MoveToFront(TLurForm* form) {
    const auto it = std::find(children_.begin(), children_.end(), form);
    // The others keep their order: A, B, C with C moved becomes C, A, B.
    if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
    form->raise();
}

void TChildManager::ActivateChild(TLurForm* form) {
    // The handlers called below may ask for an activation themselves; such a nested request is
    // dropped.
    if (activating_) return;
    activating_ = true;
    LockUpdate(true);
    // Undoes the flag and the lock however the function is left, also by an exception.
    struct Done {
        TChildManager* m;
        ~Done() {
            m->activating_ = false;
            m->LockUpdate(false);
        }
    } done{this};
    CloseHintPanels();
    EndStartPanelView();
    if (form && form->Destroying()) form = nullptr;
    TLurForm* previous = lastActive_;
    // While the last active chain is modal it keeps the activation.
    TLurForm* used = previous && previous->IsModalChain() ? previous : form;
    const bool modal = used && used->IsModalChain();
    if (modal != modal_) {
        modal_ = modal;
        ModalChanged(modal);
    }
    TLurForm* base = used ? used : previous ? previous : FrontChild();
    TLurForm* target = base ? base->ActiveSubForm() : nullptr;

    for (TLurForm* f : children_) {
        f->SetActive(false);
        f->SetBlocked(f->SubForm() != nullptr || modal_);
    }
    if (target) {
        // Going from the root down leaves the deepest sub-window front-most. The flags set here
        // replace those of the loop above and leave modal_ out, so the last window of a modal
        // chain stays usable.
        for (TLurForm* f = target->RootForm(); f; f = f->SubForm()) {
            MoveToFront(f);
            f->SetActive(true);
            f->SetBlocked((f->SubForm() && !f->SubForm()->LooseSubForm) || ExtraBlocked(f));
        }
        lastActive_ = target;
        TileOnActivate(target->RootForm(), previous);
    }
    // Copy: a window's look handler must not disturb the walk.
    const std::vector<TLurForm*> all = children_;
    for (TLurForm* f : all) SendFormMessage(f, FormMsg::FormLook);
    if (target && target->isVisible()) target->FocusOnActivate();
    ActivationDone();
}

void TChildManager::LockUpdate(bool on) {
    QWidget* panel = ClientPanel();
    if (on) {
        // Locks nest: after two locks and one unlock the panel still does not repaint.
        if (lockCount_++ == 0 && panel) panel->setUpdatesEnabled(false);
    } else if (lockCount_ > 0) {
        if (--lockCount_ == 0 && panel) panel->setUpdatesEnabled(true);
    }
}

void TChildManager::SetZrodloKopii(TLurForm* form) {
    if (form == source_) return;
    if (form && source_) Abort();  // one source at a time
    source_ = form;
    // Walks a copy, so a handler may change the list. The new source itself is not told.
    for (TLurForm* f : std::vector<TLurForm*>(children_))
        if (f != form) f->SourceWindowChanged();
}

QRect TChildManager::ClientArea() const {
    QWidget* panel = ClientPanel();
    return panel ? panel->contentsRect() : QRect();
}

void TChildManager::FreeChildren() {
    freeing_ = true;
    while (!children_.empty()) {
        // Read afresh each round, since one delete can take several windows off the list.
        TLurForm* f = children_.front();
        delete f;  // unregisters itself (and its sub-window)
        // Removes an entry the delete left behind, or the loop would free it twice.
        if (!children_.empty() && children_.front() == f) children_.erase(children_.begin());
    }
    freeing_ = false;
    lastActive_ = source_ = nullptr;
}

}  // namespace lurax
