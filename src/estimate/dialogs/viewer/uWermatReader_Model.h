// The item model of the structure viewer's trees: a read-only view over the node tree that
// the engine built (`TDrzewoWermata`). Items exist only as indexes into that tree, so a view
// lays out and asks for the nodes below a node only when the node is first expanded; an
// estimate of thousands of items opens without making a widget item per line.
// Main (GUI) thread only.
#pragma once

#include "engine/uWermatReader_Drzewo.h"

#include <QAbstractItemModel>

#include <memory>

namespace lurax {

class TModelWermata : public QAbstractItemModel {
public:
    explicit TModelWermata(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    // Shows another tree (none: empty). Views are reset in one bracket; the tree is shared,
    // never changed, so a second view can keep an older tree while this one moves on.
    void Ustaw(std::shared_ptr<const TDrzewoWermata> drzewo);
    const std::shared_ptr<const TDrzewoWermata>& Drzewo() const { return drzewo_; }
    // The node behind an index (the root "WERMAT:" is the one top-level row).
    const TWezelWermata* Wezel(const QModelIndex& index) const;
    QModelIndex Indeks(const TWezelWermata& wezel) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const TDrzewoWermata> drzewo_;
};

}  // namespace lurax
