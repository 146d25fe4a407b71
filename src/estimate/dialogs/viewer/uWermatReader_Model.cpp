/*
 * Answers a view's questions by walking the node tree: every valid index made here carries its
 * node's address, which Wezel turns back into the node for parent, rowCount and data.
 */
#include "estimate/dialogs/viewer/uWermatReader_Model.h"

#include "ui/vcl/VclText.h"

namespace lurax {

void TModelWermata::Ustaw(std::shared_ptr<const TDrzewoWermata> drzewo) {
    beginResetModel();
    // May free the old tree, whose nodes existing indexes still point to, so it must stay inside
    // the reset.
    drzewo_ = std::move(drzewo);
    endResetModel();
}

const TWezelWermata* TModelWermata::Wezel(const QModelIndex& index) const {
    return index.isValid() ? static_cast<const TWezelWermata*>(index.internalPointer()) : nullptr;
}

QModelIndex TModelWermata::Indeks(const TWezelWermata& wezel) const {
    // Numer must equal the node's position in its parent's Dzieci, or views would see rows that
    // disagree with index(). The cast only satisfies createIndex; Wezel hands the node back const.
    return createIndex(wezel.Numer, 0, const_cast<TWezelWermata*>(&wezel));
}

QModelIndex TModelWermata::index(int row, int column, const QModelIndex& parent) const {
    if (!drzewo_ || column != 0 || row < 0) return {};
    const TWezelWermata* rodzic = Wezel(parent);
    if (!rodzic) return row == 0 ? Indeks(drzewo_->Korzen()) : QModelIndex();
    if (row >= static_cast<int>(rodzic->Dzieci.size())) return {};
    return Indeks(*rodzic->Dzieci[static_cast<size_t>(row)]);
}

QModelIndex TModelWermata::parent(const QModelIndex& child) const {
    const TWezelWermata* w = Wezel(child);
    return w && w->Rodzic ? Indeks(*w->Rodzic) : QModelIndex();
}

int TModelWermata::rowCount(const QModelIndex& parent) const {
    if (!drzewo_) return 0;
    const TWezelWermata* w = Wezel(parent);
    // An invalid parent stands above the root, hence 1; a leaf gives 0.
    return w ? static_cast<int>(w->Dzieci.size()) : 1;
}

bool TModelWermata::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant TModelWermata::data(const QModelIndex& index, int role) const {
    const TWezelWermata* w = Wezel(index);
    if (!w || role != Qt::DisplayRole) return {};
    return ToQ(w->Tekst);
}

}  // namespace lurax
