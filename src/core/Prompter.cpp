/*
 * Passes boxes and questions to the installed prompter, or writes them to stderr when there is
 * none. The error, information and yes/no helpers only fix the kind and buttons of `PokazOkienko`.
 * The base class builds the two special boxes on the plain one, so a prompter has to implement
 * just that.
 */
#include "core/Prompter.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace lurax {

namespace {

// Not owned: whoever installs a prompter must keep it alive until another one or nullptr replaces
// it.
IPrompter* g_prompter = nullptr;

int StderrBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
    // This differs from `mrTak`, so a yes/no question without a prompter counts as refused.
    return mrAnuluj;
}

}  // namespace

void IPrompter::OkienkoInfoRaz(bool& show, const std::string& text) {
    if (show && PokazOkienko("Informacja", text, mbInfo, mbOk | mbExtra) == mrExtra) show = false;
}

int IPrompter::PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind, int buttons,
                                        const std::string& /*extraCaption*/, int /*extraWidth*/) {
    return PokazOkienko(caption, text, kind, buttons);
}

int PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind, int buttons,
                             const std::string& extraCaption, int extraWidth) {
    return g_prompter ? g_prompter->PokazOkienkoZPrzyciskiem(caption, text, kind, buttons, extraCaption, extraWidth)
                      : StderrBox(caption, text);
}

void SetPrompter(IPrompter* prompter) { g_prompter = prompter; }
IPrompter* Prompter() { return g_prompter; }

int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) {
    return g_prompter ? g_prompter->PokazOkienko(caption, text, kind, buttons) : StderrBox(caption, text);
}

void OkienkoBlad(const std::string& caption, const std::string& text) { PokazOkienko(caption, text, mbError, mbOk); }

void OkienkoInfo(const std::string& caption, const std::string& text) { PokazOkienko(caption, text, mbInfo, mbOk); }

bool OkienkoTakNie(const std::string& caption, const std::string& text) {
    return PokazOkienko(caption, text, mbQuestion, mbTak | mbNie) == mrTak;
}

void OkienkoInfoRaz(bool& show, const std::string& text) {
    if (!show) return;
    // The stderr fallback leaves `show` set, so the note appears again next time.
    if (g_prompter) g_prompter->OkienkoInfoRaz(show, text);
    else StderrBox("Informacja", text);
}

}  // namespace lurax
