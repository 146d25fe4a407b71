#include "ui/rtf/ClipMon.h"

#include "ui/vcl/LurApplication.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lurax {

TClipboardMonitor::TClipboardMonitor(QObject* owner) : QObject(owner) { SetEnabled(true); }

TClipboardMonitor::~TClipboardMonitor() {
    OnChange = nullptr;
    SetEnabled(false);
}

void TClipboardMonitor::SetEnabled(bool Value) {
    if (Value == enabled_) return;
    enabled_ = Value;
    if (Value)
        polaczenie_ = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { Change(); });
    else disconnect(polaczenie_);
}

// A signal handler is no place for an exception to escape: it would cross Qt's frames.
void TClipboardMonitor::Change() {
    if (!OnChange) return;
    try {
        OnChange(this);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

}  // namespace lurax
