// Writing a QTextDocument as RTF: what RtfReader reads, in code page 1250 with "\'hh" and
// "\uN" for characters beyond it, one "\page" per page break (a block that starts a page),
// anchors as HYPERLINK fields, our protected and hidden characters as "\protect" and "\v".
// Main (GUI) thread, or any thread on a document of its own.
#pragma once

#include <string>

class QTextDocument;

namespace lurax {

std::string ZapiszRtf(const QTextDocument& doc);

}  // namespace lurax
