// The estimate window as the assistant sees it on the screen: the plain reads of
// uAssistKosztorys.h and the widgets and cells that anchors and actions need. The estimate
// window answers it. Main (GUI) thread only.
#pragma once

#include "assistant/uAssistKosztorys.h"

#include <QRect>

#include <string>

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
