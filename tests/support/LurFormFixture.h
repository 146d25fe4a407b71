// A test host with probe windows: a window with an edit and a button inside its frame that
// records what the base form calls, and the help requests that reach the assistant.
#pragma once

#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclAlignLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

// Logs the callbacks a window receives, so a test can drive it and then compare counts. SetUp
// shows the host and routes help requests into a list; Make creates a form, Show displays it and
// runs pending events, and Click simulates the mouse. The probe's public fields also steer it: a
// test fills topics and closeAction, and the overrides read them.
class TProbeForm : public TLurForm {
public:
    TPanelEx* inner = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    bool sawRegistered = false;
    int initCalls = 0, accepts = 0, buttonClicks = 0, editReturns = 0, sourceChanged = 0;
    // Starts as a non-null marker, not dereferenced here, so an accept with a null sender can be
    // told from no accept.
    QObject* acceptSender = reinterpret_cast<QObject*>(1);
    TCloseAction closeAction = caFree;
    std::map<QWidget*, std::string> topics;

    void SourceWindowChanged() override { ++sourceChanged; }
    void GetHelpTopic(QWidget* control, std::string& key) override {
        const auto it = topics.find(control);
        key = it == topics.end() ? std::string() : it->second;
    }

protected:
    void FormCreate() override {
        // Taken during creation, so it shows whether the host and parent panel were already in
        // place by then.
        sawRegistered = Host() && parentWidget() == Host()->ClientPanel();
        inner = new TPanelEx(pFrame);
        SetAlign(inner, alClient);
        edit = new QLineEdit(inner);
        edit->setGeometry(10, 10, 120, 20);
        button = new QPushButton("OK", inner);
        button->setGeometry(10, 40, 80, 24);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++buttonClicks; });
        QObject::connect(edit, &QLineEdit::returnPressed, this, [this] { ++editReturns; });
    }
    void FormInit() override { ++initCalls; }
    void FormClose(TCloseAction& action) override {
        TLurForm::FormClose(action);
        // Assigned after the base handler has run, so closeAction wins over whatever the base
        // chose.
        action = closeAction;
    }
    void hbAccept(QObject* sender) override {
        ++accepts;
        acceptSender = sender;
    }
};

class TOtherForm : public TProbeForm {};

class LurFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<TTestHost>(QSize(800, 600));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        LurFormServices().PokazTemat = [this](const std::string& chapter, const std::string& topic, bool withList) {
            // Chapter "a" and topic "b" give "a|b|1" with the list, "a|b|0" without.
            help.push_back(chapter + "|" + topic + "|" + (withList ? "1" : "0"));
        };
    }
    void TearDown() override {
        // The help hook captures this fixture, so it is dropped before the fixture goes away.
        LurFormServices() = {};
        host.reset();
        FlushDeletes();
    }

    // Owned by the host unless an owner is given.
    template <class T>
    T* Make(QObject* owner = nullptr) {
        return TLurForm::Create<T>(owner ? owner : host.get());
    }
    template <class T>
    T* Show(T* form) {
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // A plain processEvents call can leave deleteLater deletions pending, so they are sent
    // explicitly.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<TTestHost> host;
    std::vector<std::string> help;
};

}  // namespace lurax::test
