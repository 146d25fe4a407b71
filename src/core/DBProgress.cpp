// The level counter of the progress display and its hand-over to the installed dialog.
#include "core/DBProgress.h"

#include <algorithm>

namespace lurax {

namespace {
IDBProgress* g_progress = nullptr;
int g_level = 0;
std::string g_text;
int g_position = 0;
}  // namespace

void SetDBProgress(IDBProgress* progress) { g_progress = progress; }
IDBProgress* DBProgress() { return g_progress; }
int DBProgressLevel() { return g_level; }

void DBProgressStart(const std::string& text) {
    g_text = text;
    // The bar returns to 0 only when the outermost level starts, so a nested start leaves the
    // position reached so far.
    if (g_level++ == 0) {
        g_position = 0;
        if (g_progress) g_progress->Open(text);
    } else if (g_progress) {
        g_progress->Refresh(text);
    }
}

void DBProgressUpdate() {
    if (g_level == 0 || !g_progress) return;
    g_progress->SetPosition(g_position);
    g_progress->Refresh(g_text);
}

void DBProgressStop() {
    // A stop without a matching start is ignored, which keeps the level from going below 0.
    if (g_level == 0) return;
    if (--g_level == 0) {
        if (g_progress) g_progress->Hide();
    } else if (g_progress) {
        g_progress->Refresh(g_text);
    }
}

// A percent of 130 is kept as 100 and -5 as 0; the dialog receives it at the next
// DBProgressUpdate.
void DBProgressPosition(int percent) { g_position = std::clamp(percent, 0, 100); }

}  // namespace lurax
