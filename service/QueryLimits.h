// The bounds a catalogue statement of the client runs within: its length, its time, the
// rows, columns and tables it may reach, its answer's bytes and the rows kept for paging.
#pragma once

#include <chrono>
#include <cstddef>

namespace lurax::service {

struct TQueryLimits {
    std::size_t maxLength = 64 * 1024;  // bytes of the statement
    std::chrono::milliseconds maxTime{5000};
    std::size_t maxRows = 100000;
    int maxColumns = 128;                 // the widest table has 39; joins add a few
    int maxTables = 32;                   // tables one statement names, subqueries and unions included
    std::size_t maxAnswer = 32u << 20;    // bytes of the answer document
    std::size_t indexBytes = 128u << 20;  // rows of paged statements kept in memory (0: none)
};

}  // namespace lurax::service
