// Our own writer of the compound document that holds an .xls workbook: version 3 with
// 512-byte sectors, one root storage holding one stream. A stream shorter than 4096 bytes is
// padded with zeros to 4096, so everything lives in ordinary sectors and no mini stream is
// needed; the FAT grows DIFAT sectors past 109 FAT sectors.
// Any thread may call it: it keeps no state.
#pragma once

#include <string>
#include <string_view>

namespace lurax {

// The whole compound document holding `stream` under `streamName` (ASCII, at most 31
// characters).
std::string BuildCompoundFile(std::string_view streamName, std::string_view stream);

}  // namespace lurax
