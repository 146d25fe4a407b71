// Routines on RTF text for grid rows, printouts and search texts: drawing and measuring a
// text in a rectangle of any painter (with a continuation from a character, for texts that run
// over pages), the plain text of an RTF text, renaming the fonts of its font table and finding
// a group by its first control word.
// The text routines work on the RTF bytes themselves and may run on any thread; the drawing
// routines lay out fonts: main (GUI) thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class QPainter;
class QRect;

namespace lurax {

// Lays the text out into `Rect` from the character `*FirstChar` (from the start when null)
// and draws it when `Render` is set (only measures otherwise). `Scale` is device units per
// unit of the painter: the text is laid out in `Rect` divided by it and drawn magnified.
// Returns the height used, in the painter's units times `Scale`, 0 for an empty text. A non-null
// `FirstChar` receives the first character that did not fit, 0 when everything did. Without
// `OwnColours` text of the automatic colour takes the painter's pen colour. The painter's
// state is left as it was.
int RtfNaKanwie(QPainter& Canvas, const QRect& Rect, std::string_view Rtf, int* FirstChar, double Scale,
                bool OwnColours, bool Render);
// The whole text from its start at scale 1.
int RtfNaKanwieProste(QPainter& Canvas, const QRect& Rect, std::string_view Rtf, bool OwnColours, bool Render);

// The text of an RTF text in cp1250: escapes decoded, control words and destination groups
// (tables, pictures, field instructions) dropped; the RTF source's line breaks stay.
std::string RtfNaTekst(std::string_view Rtf);

// The RTF text with the name of every font of its font table replaced by `FontName`
// (cp1250); a text without a font table comes back unchanged.
std::string RtfZmienCzcionke(std::string_view Rtf, std::string_view FontName);

// The group that opens with "{" + Keyword: `Start` gets the position of its "{" and `End`
// of its balancing "}" (escaped braces do not count). False when absent or unbalanced.
bool ZnajdzGrupeRtf(std::string_view Rtf, std::string_view Keyword, std::size_t& Start, std::size_t& End);

}  // namespace lurax
