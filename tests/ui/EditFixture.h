// A test window for the edit controls: fields placed on an active top-level window, the
// beep counted, and helpers that let the deferred work (balloons freeing themselves, focus
// moves) run.
#pragma once

#include "ui/edit/LurEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace lurax::test {

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        form->resize(420, 300);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        TCustomLurEdit::Beep = [this] { ++beeps; };
    }
    void TearDown() override {
        TCustomLurEdit::Beep = nullptr;
        form.reset();
        Settle();
    }

    template <class T>
    T* Add(QRect bounds = QRect(10, 10, 150, 21)) {
        auto* e = new T(form.get());
        e->setGeometry(bounds);
        e->show();
        return e;
    }
    static void Focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->hasFocus() || (w->focusProxy() && w->focusProxy()->hasFocus()));
    }
    // Posted messages, then deferred deletes.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<QWidget> form;
    int beeps = 0;
};

}  // namespace lurax::test
