// A print run of an estimate whose pages go out as they are laid out and are not kept (a PDF
// of tens of thousands of items): the enabled elements in the order of the print parameters,
// each built by a printout of its own, laid out while it is built where its structure allows
// (`TMLineWydruk::Wypusc`), handed on page by page and freed before the next is built. Page
// numbers run on from element to element as in the manager's own run; an empty list of
// investor's materials is left out as there. The manager's printouts (the preview's pages)
// are not touched.
// Main thread only.
#pragma once

#include "print/Obraz.h"

#include <functional>
#include <memory>
#include <vector>

namespace lurax {

class TWermatMgr;

using TStronaGotowa = std::function<void(const std::shared_ptr<const TStronaWydruku>& strona)>;

// An element of the run: its number (1..11), its first page's number and its page count.
struct TElementNaBiezaco {
    int Element = 0, Pierwsza = 0, Stron = 0;
};

// Runs the printout of `mgr`'s estimate, each page to `strona` as soon as it is laid out. An
// exception from `strona` (a full disk, a stop) ends the run with the printout freed.
std::vector<TElementNaBiezaco> DrukujNaBiezaco(TWermatMgr& mgr, const TStronaGotowa& strona);

}  // namespace lurax
