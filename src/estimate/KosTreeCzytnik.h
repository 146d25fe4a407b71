// The header reader of a tree of estimates (`TKTDataThread`): one background thread per tree
// that reads each estimate's header (or, when a search wants it, the whole estimate), gives
// the node its record and its search texts, names buildings and objects from the first
// estimate read under them, and tells the tree what changed through `OnNodeUpdate`.
//
// The queue starts with every node in tree order; `WczytajWezel` puts a node first, so rows
// being painted and nodes being searched are read before the rest. The thread ends by itself
// when its queue runs empty; the next request starts a new one. Starting, ending and pushing
// meet under the reader's one lock, so a node pushed while the thread is ending either reaches
// the ending thread before it gives up or starts the next one.
// Threads: `StartWatku`, `StopWatku` and the destructor on the main thread; `WczytajWezel`,
// `Dodaj` and `ZnajdzDziecko` from any thread. `OnNodeUpdate` is called on the reader's
// thread and must only hand the call over (the tree posts it to itself).
#pragma once

#include "estimate/KosTreeDane.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lurax {

class TWermat2;

// Update flags of the tree's node message.
enum : int { kKTSamodzielny = 1, kKTNazwaRodzica = 2, kKTNazwaDziadka = 4 };

// Reads an estimate of the tree's source into the scratch estimate, header only unless
// `calosc`; false when the source has no estimates to read (older tables, the dictionary).
using TKTCzytajKosztorys = std::function<bool(TWermat2& k, TKosTreeType typ, const std::string& katalog,
                                              const std::string& symbol, bool calosc)>;
// The default: the folder's ".LUR" file, the estimate unpacked from the folder's ".LUZ", or
// the online store.
bool CzytajKosztorysZrodla(TWermat2& k, TKosTreeType typ, const std::string& katalog, const std::string& symbol,
                           bool calosc);

// The node's record as the estimate's title data give it; `samodzielny` tells whether the
// estimate has no building and object.
TKTNodeRec RekordKosztorysu(const TWermat2& k, bool& samodzielny);
// The content search lines of a read estimate. `rtf` turns the comment and the descriptions
// into plain text.
std::vector<std::string> LinieTresci(const TWermat2& k, const std::function<std::string(std::string_view)>& rtf);

class TKTDataThread final : public IKTCzytnik {
public:
    explicit TKTDataThread(TKosTreeDane& tree);
    ~TKTDataThread() override;
    TKTDataThread(const TKTDataThread&) = delete;
    TKTDataThread& operator=(const TKTDataThread&) = delete;

    TKTCzytajKosztorys Czytaj = CzytajKosztorysZrodla;
    std::function<std::string(std::string_view)> RtfNaTekst;  // none: the RTF source as it is
    // Node, update flags; called on the reader's thread.
    std::function<void(TKTNode*, int)> OnNodeUpdate;

    // ---- the queue
    void Dodaj(TKTNode* node);
    bool Pobierz(TKTNode*& node);
    TKTNode* ZnajdzDziecko(const TKTNode* node);

    // ---- IKTCzytnik
    void WczytajWezel(TKTNode* node, bool wait) override;
    // Starts the thread with every node of the tree in tree order (main thread).
    void StartWatku() override;
    void StopWatku() override;

    bool Dziala() const;
    // Estimates read so far (whole or header), for the curious and for tests.
    int Odczyty() const { return odczyty_.load(); }

private:
    void Uruchom(std::unique_lock<std::mutex>& lock);
    void Execute();
    void CzytajWezel(TKTNode* node, TWermat2& k, int& flagi);
    void NazwijRodzicow(TKTNode* node, TWermat2& k, int& flagi);

    TKosTreeDane& tree_;
    const std::thread::id glowny_;
    mutable std::mutex lock_;
    TKTNodes kolejka_;
    bool dziala_ = false;
    std::atomic<bool> stop_{false};
    std::mutex watki_;  // joins and starts, from whichever thread asks
    std::thread watek_;
    std::atomic<int> odczyty_{0};
};

}  // namespace lurax
