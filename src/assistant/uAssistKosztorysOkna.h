// The estimate window as the assistant sees it on the screen: the plain reads of
// uAssistKosztorys.h and the widgets and cells that anchors and actions need. The estimate
// window answers it. Kept beside the assistant's plain parts, without Qt's headers, so the
// estimate window answers it without reaching into the assistant's window. Main (GUI) thread
// only.
#pragma once

#include "assistant/uAssistKosztorys.h"

#include <string>

class QRect;
class QWidget;

namespace lurax {

class IKosztorysOknaAsystenta : public IKosztorysAsystenta {
public:
    // "kosztedytor" (the editor's current edit) and "kosztedlb" (its visible choice list).
    virtual QWidget* KontrolkaEdytora(const std::string& nazwa) = 0;
    // The column-0 cell of a row in the grid's coordinates; empty when none.
    virtual QRect KomorkaWiersza(int wiersz) = 0;
};

}  // namespace lurax
