/*
 * Runs registered handlers when the event loop is about to wait, provided some event counted as
 * activity since the last round. NoteEvent sets the pending flag, the dispatcher's aboutToBlock
 * signal tests it, and RunIdleNow clears it and calls the handlers in the order of their ids.
 */
#include "ui/vcl/IdleDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <vector>

namespace lurax {

void IdleDispatcher::Attach() {
    auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher) return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, QCoreApplication::instance(),
                     [this] { AboutToBlock(); });
}

int IdleDispatcher::Add(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace(id, std::move(handler));
    return id;
}

void IdleDispatcher::Remove(int id) { handlers_.erase(id); }

void IdleDispatcher::NoteEvent(const QEvent* e) {
    if (running_) return;
    switch (e->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::LayoutRequest:
        case QEvent::DeferredDelete: return;  // follow-up work, possibly of the idle handlers themselves
        default: pending_ = true;
    }
}

void IdleDispatcher::AboutToBlock() {
    if (pending_) RunIdleNow();
}

void IdleDispatcher::RunIdleNow() {
    if (running_) return;  // a handler that pumps events must not start another round
    running_ = true;
    // Cleared before the handlers run; NoteEvent ignores what arrives during the round, so it
    // stays false until a later event.
    pending_ = false;
    struct Reset {
        bool& flag;
        // Runs on every way out, including the rethrow below; a flag left true would stop all
        // later rounds.
        ~Reset() { flag = false; }
    } reset{running_};
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const auto& [id, h] : handlers_) ids.push_back(id);
    for (int id : ids) {
        auto it = handlers_.find(id);  // a handler may remove another
        if (it != handlers_.end()) {
            // The copy keeps the callable alive when the handler removes its own id while running.
            Handler h = it->second;
            try {
                h();
            } catch (...) {
                if (!ExceptionSink) throw;
                ExceptionSink(std::current_exception());
            }
        }
    }
}

}  // namespace lurax
