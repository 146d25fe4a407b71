// Reading RTF text into a QTextDocument: the parsed model (RtfParser.h) becomes blocks,
// character formats, anchors for HYPERLINK fields and images. PNG and JPEG pictures are
// shown; metafiles and bitmaps that Qt cannot draw become a placeholder box of their size and
// keep their bytes, so that the writer gives them back unchanged.
// Main (GUI) thread, or any thread on a document of its own.
#pragma once

#include "ui/rtf/RtfParser.h"

#include <string_view>

class QTextDocument;
class QTextCursor;

namespace lurax {

// Replaces the document's contents. Returns false when the text was damaged (read as far as
// it made sense). Throws ERtfError for a text over the size limit; the document then stays.
bool CzytajRtf(std::string_view rtf, QTextDocument& doc, const TRtfLimity& limity = {});

// Inserts the parsed text at the cursor (a paste), formats and all.
void WstawRtf(const TRtfDokument& model, QTextCursor& cursor);

}  // namespace lurax
