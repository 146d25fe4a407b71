// One axis of a grid (its rows or its columns): the count, a size per cell, the width of the
// line after each cell, and the cells' starts as prefix sums rebuilt lazily after a change, so
// that a position is found by binary search and nothing walks every row on a paint.
// Plain C++; any thread, one axis per thread.
#pragma once

#include <cstdint>
#include <vector>

namespace lurax {

class TGridAxis {
public:
    int Count() const { return static_cast<int>(sizes_.size()); }
    // New cells take the default size; cells past the new count are dropped.
    void SetCount(int count);
    int DefaultSize() const { return defaultSize_; }
    // Every cell takes the new default, as the platform grid resets its heights.
    void SetDefaultSize(int size);
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int width);

    int Size(int index) const { return sizes_[static_cast<std::size_t>(index)]; }
    void SetSize(int index, int size);

    // A new cell of `size` at `index` (0..Count); the cell at `index` is removed.
    void Insert(int index, int size);
    void Erase(int index);
    void Move(int from, int to);

    // Offset of the cell's first pixel from the start of cell 0: the sizes and lines before it
    // (index = Count gives the whole extent).
    std::int64_t Start(int index) const;
    std::int64_t Extent() const { return Start(Count()); }
    // The cell whose size or following line holds `pos` (an offset as `Start` gives), or -1
    // before 0 or past the end.
    int IndexAt(std::int64_t pos) const;
    // Searches over the starts 0..Count (Start(Count) being the end of the last cell): the
    // first index whose start is at or after `pos` (Count + 1 when none), and the last whose
    // start is at or before it (-1 when none).
    int FirstStartAtOrAfter(std::int64_t pos) const;
    // Whether every start is known without a rebuild.
    bool Built() const { return valid_ >= Count(); }
    int LastStartAtOrBefore(std::int64_t pos) const;

private:
    void Touch(int index) {
        if (index < valid_) valid_ = index;
    }
    void Rebuild() const;

    std::vector<int> sizes_;
    int defaultSize_ = 0;
    int lineWidth_ = 1;
    // starts_[i] = Start(i) for i <= valid_; rebuilt from there on demand.
    mutable std::vector<std::int64_t> starts_{0};
    mutable int valid_ = 0;
};

}  // namespace lurax
