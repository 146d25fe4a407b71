// What an estimate export tells about its progress: the wait window of the program behind a
// small interface (the windows plug in `TWorkingDlg`), or nothing (`TCichyPostep`, for tools
// and tests). Main thread only, like the exports.
#pragma once

#include <string>

namespace lurax {

class IEksportPostep {
public:
    virtual ~IEksportPostep() = default;
    // Opens the window with its caption (cp1250).
    virtual void Start(const std::string& tytul) = 0;
    // Names the step being done and how many units it has.
    virtual void Etap(const std::string& opis, int ile) = 0;
    virtual void Krok() = 0;
    // Closes the window; called on every path.
    virtual void Zamknij() = 0;
};

class TCichyPostep : public IEksportPostep {
public:
    void Start(const std::string&) override {}
    void Etap(const std::string&, int) override {}
    void Krok() override {}
    void Zamknij() override {}
};

// Closes the window when the export ends, whichever way it ends.
class TPostepScope {
public:
    TPostepScope(IEksportPostep& postep, const std::string& tytul) : postep_(postep) { postep_.Start(tytul); }
    ~TPostepScope() { postep_.Zamknij(); }
    TPostepScope(const TPostepScope&) = delete;
    TPostepScope& operator=(const TPostepScope&) = delete;

private:
    IEksportPostep& postep_;
};

}  // namespace lurax
