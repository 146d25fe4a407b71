/*
 * Keeps per-cell sizes and the running sums of their starts in step. An edit changes the size list
 * and then lowers `valid_` to the first affected index; the sums themselves are left stale.
 * Position queries call `Rebuild` first, which extends the sums from `valid_` to the end, so many
 * edits in a row cost one pass.
 */
#include "ui/grid/GridAxis.h"

#include <algorithm>

namespace lurax {

void TGridAxis::SetCount(int count) {
    count = std::max(0, count);
    if (count == Count()) return;
    // Runs before the resize because it needs the old count: growing from 5 to 8 keeps starts
    // 0..5.
    Touch(std::min(count, Count()));
    sizes_.resize(static_cast<std::size_t>(count), defaultSize_);
}

void TGridAxis::SetDefaultSize(int size) {
    defaultSize_ = size;
    std::fill(sizes_.begin(), sizes_.end(), size);
    Touch(0);
}

void TGridAxis::SetLineWidth(int width) {
    if (width == lineWidth_) return;
    lineWidth_ = std::max(0, width);
    Touch(0);
}

void TGridAxis::SetSize(int index, int size) {
    int& s = sizes_[static_cast<std::size_t>(index)];
    if (s == size) return;
    s = size;
    Touch(index);
}

void TGridAxis::Insert(int index, int size) {
    sizes_.insert(sizes_.begin() + index, size);
    Touch(index);
}

void TGridAxis::Erase(int index) {
    sizes_.erase(sizes_.begin() + index);
    Touch(index);
}

// `to` counts after the removal: moving 1 to 3 turns A B C D into A C D B.
void TGridAxis::Move(int from, int to) {
    if (from == to) return;
    const int size = Size(from);
    sizes_.erase(sizes_.begin() + from);
    sizes_.insert(sizes_.begin() + to, size);
    Touch(std::min(from, to));
}

void TGridAxis::Rebuild() const {
    const int n = Count();
    // After shrinking, `valid_` equals the count but `starts_` is too long, and `back()` would
    // give the old extent.
    if (valid_ >= n && static_cast<int>(starts_.size()) == n + 1) return;
    starts_.resize(static_cast<std::size_t>(n) + 1);
    for (int i = valid_; i < n; ++i)
        starts_[static_cast<std::size_t>(i) + 1] =
            starts_[static_cast<std::size_t>(i)] + sizes_[static_cast<std::size_t>(i)] + lineWidth_;
    valid_ = n;
}

std::int64_t TGridAxis::Start(int index) const {
    Rebuild();
    index = std::clamp(index, 0, Count());
    return starts_[static_cast<std::size_t>(index)];
}

int TGridAxis::IndexAt(std::int64_t pos) const {
    Rebuild();
    if (pos < 0 || pos >= starts_.back()) return -1;
    // The last start at or before pos; cells of size 0 with no line share a start, and the
    // visible one is the last of them.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    // Sizes 10, 0, 20 with lines of 1 give starts 0, 11, 12, 33; position 10 is cell 0's line, 11
    // is cell 1.
    return static_cast<int>(it - starts_.begin()) - 1;
}

int TGridAxis::FirstStartAtOrAfter(std::int64_t pos) const {
    Rebuild();
    return static_cast<int>(std::lower_bound(starts_.begin(), starts_.end(), pos) - starts_.begin());
}

int TGridAxis::LastStartAtOrBefore(std::int64_t pos) const {
    Rebuild();
    return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
}

}  // namespace lurax
