// The maintainers' check of a help archive: its scripts and pages, and every page that an
// item of a topic list, a `Next`, a `Goto` or a "goto" link of a page names, which must exist
// with its page file. Any thread.
#pragma once

#include <string>
#include <vector>

namespace lurax {

class TAssistArchiwum;

struct TSprawdzenieArchiwum {
    std::vector<std::string> Opis;   // "script ID: pages ..." lines, UTF-8
    std::vector<std::string> Bledy;  // one line per missing target, UTF-8
};

// Raises the loading errors of the index as the window would.
TSprawdzenieArchiwum SprawdzArchiwumPomocy(const TAssistArchiwum& archiwum);

// The ids of the "[[id;text]]" links of an RTF page's text, the form the rich-text control
// reads (cp1250 as written).
std::vector<std::string> LinkiStrony(const std::string& rtf);

}  // namespace lurax
