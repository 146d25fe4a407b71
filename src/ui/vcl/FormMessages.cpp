#include "ui/vcl/FormMessages.h"

#include <map>
#include <utility>

namespace lurax {
namespace {

// Posted messages waiting, by receiver and type. Main thread only, like the messages.
std::map<std::pair<const QObject*, int>, int>& Waiting() {
    static std::map<std::pair<const QObject*, int>, int> waiting;
    return waiting;
}

}  // namespace

TFormMessage::~TFormMessage() {
    if (!waitsFor_) return;
    auto& waiting = Waiting();
    const auto it = waiting.find({waitsFor_, int(type())});
    if (it != waiting.end() && --it->second <= 0) waiting.erase(it);
}

void PostFormMessage(QObject* target, TFormMessage* message) {
    message->waitsFor_ = target;
    ++Waiting()[{target, int(message->type())}];
    QCoreApplication::postEvent(target, message);
}

bool FormMessageWaiting(QObject* target, QEvent::Type type) { return Waiting().count({target, int(type)}) > 0; }

}  // namespace lurax
