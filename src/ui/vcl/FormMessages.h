// The private messages of the windows as Qt event types: deferred work inside and between
// windows is posted as one of these. A message may carry two values, as the window messages
// did: a number and an object (held weakly: a freed object arrives as none).
// Main (GUI) thread only.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <cstdint>

namespace lurax {

constexpr QEvent::Type FormMessageType(int number) { return QEvent::Type(QEvent::User + number); }

namespace FormMsg {
constexpr QEvent::Type FormLook = FormMessageType(0x7E9);
constexpr QEvent::Type FormTips = FormMessageType(0x7EA);
constexpr QEvent::Type FormInit = FormMessageType(0x7EB);
constexpr QEvent::Type FormClick = FormMessageType(0x7EC);
constexpr QEvent::Type FormResized = FormMessageType(0x7ED);
constexpr QEvent::Type Start = FormMessageType(0x401);  // also the balloons' re-layout
constexpr QEvent::Type NowaWersja = FormMessageType(0x402);
constexpr QEvent::Type OtworzPlik = FormMessageType(0x403);
constexpr QEvent::Type Release = FormMessageType(0xB021);  // the receiver frees itself
}  // namespace FormMsg

class TFormMessage : public QEvent {
public:
    TFormMessage(QEvent::Type type, std::intptr_t wParam = 0, QObject* lParam = nullptr)
        : QEvent(type), WParam(wParam), LParam(lParam) {}
    ~TFormMessage() override;
    TFormMessage(const TFormMessage&) = delete;
    TFormMessage& operator=(const TFormMessage&) = delete;
    std::intptr_t WParam;
    QPointer<QObject> LParam;

private:
    friend void PostFormMessage(QObject* target, TFormMessage* message);
    // The receiver the message was posted to, while it waits (Qt frees a posted message
    // once it is handled, dropped or its receiver goes).
    QObject* waitsFor_ = nullptr;
};

// Posts a message to be handled after the current one; the message is counted as waiting
// for the target until it is handled, dropped or the target goes.
void PostFormMessage(QObject* target, TFormMessage* message);
inline void PostFormMessage(QObject* target, QEvent::Type type, std::intptr_t wParam = 0, QObject* lParam = nullptr) {
    PostFormMessage(target, new TFormMessage(type, wParam, lParam));
}

// Whether a posted message of the type waits for the target. Qt gives no look into its
// queue, so posted form messages count themselves; one being handled still counts.
bool FormMessageWaiting(QObject* target, QEvent::Type type);

// Handles a message at once.
inline bool SendFormMessage(QObject* target, QEvent::Type type, std::intptr_t wParam = 0, QObject* lParam = nullptr) {
    TFormMessage m(type, wParam, lParam);
    return QCoreApplication::sendEvent(target, &m);
}

// Removes the messages of a type still waiting for the target.
inline void RemoveFormMessages(QObject* target, QEvent::Type type) {
    QCoreApplication::removePostedEvents(target, type);
}

}  // namespace lurax
