// The tests' price service client: the in-memory client with what a real one may do to the
// program: operations missing, a slow answer that gives up when asked, slow items, a failure
// at a given item or file element, and an answer that never comes until released.
#pragma once

#include "prices/IcbPamiec.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace lurax::test {

class FakeIcb : public TIcbCommPamiec {
public:
    std::set<std::string> Brakujace;
    std::chrono::milliseconds OpoznienieOdpowiedzi{0}, OpoznienieRekordu{0};
    int BladPrzyRekordzie = -1;  // 0-based item whose reading fails
    int BladElementuPliku = -1;  // 0-based file element whose reading fails
    int KodOtwarcia = -1;        // a code the query answers instead of the search
    bool Zawieszony = false;     // the answer ignores the stop request until Zwolnij()
    std::atomic<int> Odczytane{0};

    bool MaFunkcje(std::string_view nazwa) const override { return !Brakujace.count(std::string(nazwa)); }

    int ICBRMSOpenQuery(int p, const TIcbRekordZapytania& q, int& n, std::stop_token stop) override {
        std::unique_lock<std::mutex> l(m_);
        if (Zawieszony) cv_.wait(l, [this] { return zwolniony_; });
        else if (!std::condition_variable_any().wait_for(l, stop, OpoznienieOdpowiedzi, [] { return false; }) &&
                 stop.stop_requested())
            return 9;
        l.unlock();
        const int kod = TIcbCommPamiec::ICBRMSOpenQuery(p, q, n, stop);
        return KodOtwarcia >= 0 ? KodOtwarcia : kod;
    }
    int ICBRMSReadQuery(TIcbRekordElementu& e, TIcbRekordDostawcy& d) override {
        if (OpoznienieRekordu.count()) std::this_thread::sleep_for(OpoznienieRekordu);
        if (Odczytane == BladPrzyRekordzie) return 0x1FE;
        ++Odczytane;
        return TIcbCommPamiec::ICBRMSReadQuery(e, d);
    }
    std::int16_t IcbElRmsReadNext(TIcbRekordElementu& e, bool& koniec) override {
        if (static_cast<int>(element_) == BladElementuPliku) return 0;
        return TIcbCommPamiec::IcbElRmsReadNext(e, koniec);
    }
    void Zwolnij() {
        std::lock_guard<std::mutex> l(m_);
        zwolniony_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool zwolniony_ = false;
};

inline TMyIcbRMS Rms(const std::string& symbol, const std::string& nazwa, const std::string& jm, float prod,
                     float hurt = 0, float konc = 0, const std::string& producent = "PRD") {
    TMyIcbRMS e;
    e.Symbol = symbol, e.Nazwa = nazwa, e.JmKod = jm, e.CenaProducenta = prod, e.CenaHurtowa = hurt,
    e.CenaKoncowa = konc, e.Producent = producent;
    return e;
}

// Installs a client for a test and puts the default back afterwards.
struct KlientTestowy {
    std::shared_ptr<FakeIcb> k = std::make_shared<FakeIcb>();
    int utworzone = 0;
    KlientTestowy() {
        ZwolnijIcb();
        WylaczIcb(false);
        UstawKlientaIcb([this] {
            ++utworzone;
            return k;
        });
    }
    ~KlientTestowy() {
        UstawNieZwalniaj(false);
        ZwolnijIcb();
        UstawKlientaIcb({});
        WylaczIcb(false);
    }
};

}  // namespace lurax::test
