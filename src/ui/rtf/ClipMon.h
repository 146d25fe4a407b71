// A non-visual component that reports every change of the system clipboard; the RTF editor
// enables its paste button with it. It follows QClipboard::dataChanged while enabled.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QMetaObject>
#include <QObject>

namespace lurax {

class TClipboardMonitor : public QObject {
public:
    explicit TClipboardMonitor(QObject* owner = nullptr);
    ~TClipboardMonitor() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);

    // Fired on every change; an exception from it goes to the application's handler.
    TNotifyEvent OnChange;

private:
    void Change();

    bool enabled_ = false;
    QMetaObject::Connection polaczenie_;
};

}  // namespace lurax
