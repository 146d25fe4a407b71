#include "testhost/TestHost.h"

#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclAlignLayout.h"

#include <vector>

namespace lurax {

TTestHost::TTestHost(QSize clientSize) : previousHost_(ChildHost()) {
    panel_ = new TPanelEx(this);
    panel_->SetBevelOuter(bvNone);
    panel_->SetColor(0x9F9F9F);
    SetAlign(panel_, alClient);
    resize(clientSize);
    panel_->setGeometry(QRect(QPoint(0, 0), clientSize));
    SetChildHost(this);
}

TTestHost::~TTestHost() {
    FreeChildren();
    if (ChildHost() == this) SetChildHost(previousHost_);
}

QWidget* TTestHost::ClientPanel() const { return panel_; }

void TTestHost::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The windows follow the client area: maximized and docked ones take their new share.
    for (TLurForm* f : std::vector<TLurForm*>(children_)) f->ApplyPlacement();
}

}  // namespace lurax
