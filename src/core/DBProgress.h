// The nested progress display of table operations. Non-window code starts and stops levels;
// the user-interface kit installs the dialog behind them. The outermost level opens the
// dialog with its text, deeper levels only refresh it; with no dialog installed the levels
// are still counted and nothing is shown. Main thread only.
#pragma once

#include <string>

namespace lurax {

class IDBProgress {
public:
    virtual ~IDBProgress() = default;
    virtual void Open(const std::string& text) = 0;     // outermost level starts (cp1250 text)
    virtual void Refresh(const std::string& text) = 0;  // a deeper level starts, or an update
    virtual void Hide() = 0;                            // the outermost level ended
    virtual void SetPosition(int /*percent*/) {}
};

void SetDBProgress(IDBProgress* progress);  // nullptr: nothing shown
IDBProgress* DBProgress();

void DBProgressStart(const std::string& text);
void DBProgressUpdate();
void DBProgressStop();
// Sets the progress bar's position (0..100) for the next update.
void DBProgressPosition(int percent);
int DBProgressLevel();

// One level for a scope: started by the constructor, stopped by the destructor also when
// an exception passes.
class TDBProgressScope {
public:
    explicit TDBProgressScope(const std::string& text) { DBProgressStart(text); }
    ~TDBProgressScope() { DBProgressStop(); }
    TDBProgressScope(const TDBProgressScope&) = delete;
    TDBProgressScope& operator=(const TDBProgressScope&) = delete;
};

}  // namespace lurax
