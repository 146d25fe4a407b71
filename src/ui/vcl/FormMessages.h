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
constexpr QEvent::Type Start = FormMessageType(0x401);       // also the balloons' re-layout
constexpr QEvent::Type NowaWersja = FormMessageType(0x402);
constexpr QEvent::Type OtworzPlik = FormMessageType(0x403);
constexpr QEvent::Type Release = FormMessageType(0xB021);    // the receiver frees itself
}  // namespace FormMsg

class TFormMessage : public QEvent {
public:
    TFormMessage(QEvent::Type type, std::intptr_t wParam = 0, QObject* lParam = nullptr)
        : QEvent(type), WParam(wParam), LParam(lParam) {}
    std::intptr_t WParam;
    QPointer<QObject> LParam;
};

// Posts a message to be handled after the current one.
inline void PostFormMessage(QObject* target, QEvent::Type type, std::intptr_t wParam = 0,
                            QObject* lParam = nullptr) {
    QCoreApplication::postEvent(target, new TFormMessage(type, wParam, lParam));
}

// Handles a message at once.
inline bool SendFormMessage(QObject* target, QEvent::Type type, std::intptr_t wParam = 0,
                            QObject* lParam = nullptr) {
    TFormMessage m(type, wParam, lParam);
    return QCoreApplication::sendEvent(target, &m);
}

// Removes the messages of a type still waiting for the target.
inline void RemoveFormMessages(QObject* target, QEvent::Type type) {
    QCoreApplication::removePostedEvents(target, type);
}

}  // namespace lurax
