/*
 * Answers true while Qt's application object is going down, otherwise whatever the stored callback
 * says; without a callback, false.
 */
#include "ui/ProgramKonczy.h"

#include <QCoreApplication>

#include <utility>

namespace lurax {
namespace {
std::function<bool()>& Pytanie() {
    static std::function<bool()> p;
    return p;
}
}  // namespace

bool ProgramKonczy() { return QCoreApplication::closingDown() || (Pytanie() && Pytanie()()); }

void UstawProgramKonczy(std::function<bool()> pytanie) { Pytanie() = std::move(pytanie); }

}  // namespace lurax
