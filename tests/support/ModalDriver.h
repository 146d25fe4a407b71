// Drives modal dialogs from the test itself: the action runs on the dialog once its loop
// has started. Should the dialog never appear, or stay open after the action, a guard
// closes whatever modal window is left, so a fault fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace lurax::test {

template <class D>
void WhenModal(std::function<void(D*)> act) {
    QTimer::singleShot(0, [act] {
        auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal dialog of the expected class";
            return;
        }
        act(d);
    });
}

// Closes a modal window still open after `ms` (only reached when a test goes wrong).
class ModalGuard {
public:
    explicit ModalGuard(int ms = 5000) : timer_(std::make_unique<QTimer>()) {
        timer_->setSingleShot(true);
        QObject::connect(timer_.get(), &QTimer::timeout, [] {
            if (auto* w = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a modal dialog was left open";
                w->done(-1);
            }
        });
        timer_->start(ms);
    }

private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace lurax::test
