// The background worker of the norm search: one worker with one pending request. The window
// posts a request (or a cancel) and the worker runs the request's statements, stopping between
// rows as soon as a newer request arrives. Its main-thread steps (start of a search, its
// results, an error) reach the window as queued calls through the poster it is given; a
// result whose request is no longer the newest is dropped there, so it is never shown.
// Threads: the public methods are for the main thread; the row source runs on the worker.
#pragma once

#include "knr/KnrSzukajSql.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lurax {

class IZrodloZapytan;

// Runs one statement and hands its rows, each the fields padded to their widths, to the
// callback until it answers false. Raises on a failure of the service.
class IWierszeSzukania {
public:
    virtual ~IWierszeSzukania() = default;
    virtual void Wykonaj(const std::string& sql, const std::function<bool(const std::string&)>& row) = 0;
};

// The rows of the program's query source.
class TWierszeZapytan : public IWierszeSzukania {
public:
    explicit TWierszeZapytan(IZrodloZapytan& source) : source_(source) {}
    void Wykonaj(const std::string& sql, const std::function<bool(const std::string&)>& row) override;

private:
    IZrodloZapytan& source_;
};

struct TZlecenieSzukania {
    int Tryb = 0;  // 0 nothing to search, else the mode code
    int Zakres = kZakresNormy;
    std::string Tekst;
    std::string Ograniczenie;
};

class TKnrSearchThread {
public:
    using TWywolanie = std::function<void()>;
    struct TZdarzenia {
        std::function<void(TWywolanie)> DoWatkuGlownego;  // queues a call on the main thread
        std::function<void()> PoczatekSzukania;
        std::function<void(const std::vector<std::string>& rows, const std::string& text)> WynikiSzukania;
        std::function<void(const std::string& message)> PokazBlad;
    };

    TKnrSearchThread(IWierszeSzukania& rows, TZdarzenia events);
    ~TKnrSearchThread();  // terminates and waits for the worker
    TKnrSearchThread(const TKnrSearchThread&) = delete;
    TKnrSearchThread& operator=(const TKnrSearchThread&) = delete;

    void ZlecSzukanie(TZlecenieSzukania request);
    void PrzerwijSzukanie();

    struct TStan;

private:
    std::shared_ptr<TStan> stan_;
};

}  // namespace lurax
