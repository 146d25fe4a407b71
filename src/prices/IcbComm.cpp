/*
 * Holds the one bound price client and turns its result codes into texts and exceptions.
 * ZaladujIcb takes a client from the installed maker, or else a default that reports itself
 * unavailable, checks it and only then stores it; KlientIcb hands out shared pointers to it and
 * ZwolnijIcb drops it. One mutex guards the maker and the client pointers, while the two flags are
 * atomic and read without it. The record methods copy texts and floats at byte offsets, within the
 * record's bounds.
 */
#include "prices/IcbComm.h"

#include "core/CpLiteral.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace lurax {

template <std::size_t N>
std::string TIcbRekord<N>::Tekst(std::size_t od, std::size_t pole) const {
    // The start is checked first because N - od is unsigned and would wrap. A field of 20 at
    // offset 130 in a 140-byte record is cut to 10.
    if (od >= N) return {};
    pole = std::min(pole, N - od);
    const char* p = Bajty.data() + od;
    const auto* zero = static_cast<const char*>(std::memchr(p, 0, pole));
    return std::string(p, zero ? static_cast<std::size_t>(zero - p) : pole);
}

template <std::size_t N>
void TIcbRekord<N>::UstawTekst(std::size_t od, std::size_t pole, std::string_view tekst) {
    // A zero width must stop here, as pole - 1 would wrap around. With a width of 4, "ABCDE" is
    // stored as ABC and a zero.
    if (od >= N || pole == 0) return;
    pole = std::min(pole, N - od);
    char* p = Bajty.data() + od;
    std::fill(p, p + pole, 0);
    std::memcpy(p, tekst.data(), std::min(tekst.size(), pole - 1));
}

template <std::size_t N>
float TIcbRekord<N>::Liczba(std::size_t od) const {
    float x = 0;
    // memcpy works at offsets that are not aligned for a float; a field reaching past the record
    // reads as 0.
    if (od + sizeof x <= N) std::memcpy(&x, Bajty.data() + od, sizeof x);
    return x;
}

template <std::size_t N>
void TIcbRekord<N>::UstawLiczbe(std::size_t od, float x) {
    if (od + sizeof x <= N) std::memcpy(Bajty.data() + od, &x, sizeof x);
}

// The member bodies live in this source, so a record of another size needs its own line here or
// its users fail to link.
template struct TIcbRekord<140>;
template struct TIcbRekord<1172>;
template struct TIcbRekord<560>;
template struct TIcbRekord<804>;

namespace {

// The client of this system: there is no client library here, so every call fails.
class TIcbCommNiedostepny final : public IIcbComm {
public:
    std::string Niedostepnosc() const override {
        return "Biblioteka klienta Intercenbudu nie jest dostępna w tym systemie."_cp;
    }
    int InitDbDLL(int, const std::string&, int, int) override { return kBlad; }
    void ExitDbDLL() override {}
    void GetDbDllError(std::string& tekst, int& poziom) override {
        tekst = Niedostepnosc();
        poziom = 0;
    }
    int ICBSetIcbPath(const std::string&) override { return kBlad; }
    void ICBSetLogin(const TIcbRekordLogowania&) override {}
    int ICBRMSOpenQuery(int, const TIcbRekordZapytania&, int& znalezione, std::stop_token) override {
        znalezione = 0;
        return kBlad;
    }
    int ICBRMSReadQuery(TIcbRekordElementu&, TIcbRekordDostawcy&) override { return kBlad; }
    void ICBRMSCloseQuery() override {}
    float FormatPlikuBazaCenIcb(const std::string&, std::int32_t&) override { return -1; }
    bool IcbOpen(const std::string&, float) override { return false; }
    std::int16_t IcbDostawcaReadNext(TIcbRekordDostawcy&, bool& koniec) override {
        koniec = true;
        return 0;
    }
    std::int16_t IcbElRmsReadNext(TIcbRekordElementu&, bool& koniec) override {
        koniec = true;
        return 0;
    }
    void IcbClose() override {}
    void Posprzataj() override {}

private:
    // Neither 0 nor 4, so KodIcb takes it for a failure and asks for the error text.
    static constexpr int kBlad = 1;
};

struct TWiazanie {
    std::mutex m;
    TFabrykaIcb fabryka;
    std::shared_ptr<IIcbComm> klient;
    // Clients let go of while a query thread may still call them: they live to the end.
    std::vector<std::shared_ptr<IIcbComm>> zatrzymane;
    std::atomic<bool> nieZwalniaj{false};
    std::atomic<bool> wylaczona{false};
};

TWiazanie& Wiazanie() {
    static TWiazanie w;
    return w;
}

// The maker is copied under the lock and called after its release: the mutex is not recursive, so
// a maker that called UstawKlientaIcb would otherwise lock it twice.
std::shared_ptr<IIcbComm> NowyKlient() {
    TFabrykaIcb f;
    {
        std::lock_guard<std::mutex> l(Wiazanie().m);
        f = Wiazanie().fabryka;
    }
    if (f) return f();
    return std::make_shared<TIcbCommNiedostepny>();
}

}  // namespace

void UstawKlientaIcb(TFabrykaIcb fabryka) {
    std::lock_guard<std::mutex> l(Wiazanie().m);
    Wiazanie().fabryka = std::move(fabryka);
}

void ZaladujIcb() {
    if (IcbWylaczona()) throw ESafeException(KomunikatIcbWylaczona());
    if (IcbZaladowana()) return;
    std::shared_ptr<IIcbComm> klient = NowyKlient();
    // A maker may return null; the "?" then counts as a reason and stops the binding before klient
    // is used.
    const std::string powod = klient ? klient->Niedostepnosc() : std::string("?");
    if (!powod.empty()) throw ESafeException("Korzystanie z Intercenbudu niemożliwe.\r"_cp + powod);
    UstawNieZwalniaj(false);
    for (const char* nazwa : kFunkcjeIcb)
        if (!klient->MaFunkcje(nazwa)) throw EIcbDLLError("IcbComm.dll - brak funkcji \"" + std::string(nazwa) + "\".");
    // The lock is taken this late because IcbZaladowana and NowyKlient lock the same mutex
    // themselves.
    std::lock_guard<std::mutex> l(Wiazanie().m);
    Wiazanie().klient = std::move(klient);
}

void ZwolnijIcb() {
    TWiazanie& w = Wiazanie();
    std::lock_guard<std::mutex> l(w.m);
    if (!w.klient) return;
    if (w.nieZwalniaj) w.zatrzymane.push_back(w.klient);
    w.klient.reset();
}

bool IcbZaladowana() {
    std::lock_guard<std::mutex> l(Wiazanie().m);
    return Wiazanie().klient != nullptr;
}

std::shared_ptr<IIcbComm> KlientIcb() {
    std::lock_guard<std::mutex> l(Wiazanie().m);
    if (!Wiazanie().klient) throw EIcbDLLError("Biblioteka \"IcbComm.dll\" nie jest załadowana."_cp);
    return Wiazanie().klient;
}

// Sets the flag alone: a bound client stays bound, but ZaladujIcb tests the flag first and throws
// even then.
void WylaczIcb(bool wylacz) { Wiazanie().wylaczona = wylacz; }
bool IcbWylaczona() { return Wiazanie().wylaczona; }

std::string KomunikatIcbWylaczona() {
    return "Wyszukiwanie w bazie Intercenbud jest wyłączone do ponownego uruchomienia programu\r"
           "(przerwane wyszukiwanie nie zakończyło się)."_cp;
}

bool NieZwalniaj() { return Wiazanie().nieZwalniaj; }
void UstawNieZwalniaj(bool wartosc) { Wiazanie().nieZwalniaj = wartosc; }

bool KodIcb(IIcbComm& klient, int kod, std::string& tekst) {
    if (kod == 0) {
        tekst.clear();
        return true;
    }
    if (kod == 4) {
        tekst = "Nie znaleziono żadnego pasującego rekordu"_cp;
        return true;
    }
    std::string opis;
    int poziom = 0;
    klient.GetDbDllError(opis, poziom);
    // The client's codes are bytes; only the low one carries the meaning, signed.
    const int kodBajt = static_cast<signed char>(kod & 0xFF);
    tekst = opis + "\r(ErrLevel=" + std::to_string(poziom) + ", ErrCode=" + std::to_string(kodBajt) + ")";
    return false;
}

bool KodIcb(int kod, std::string& tekst) {
    // Success and nothing found need no client to be told.
    if (kod == 0 || kod == 4) {
        TIcbCommNiedostepny bezKlienta;
        return KodIcb(bezKlienta, kod, tekst);
    }
    // With no client bound, KlientIcb throws EIcbDLLError here, so a failure code does not always
    // come back as false.
    return KodIcb(*KlientIcb(), kod, tekst);
}

void SprawdzIcb(int kod) {
    std::string tekst;
    if (!KodIcb(kod, tekst)) throw EIcbError(tekst);
    // KodIcb returns true for code 4 as well, so nothing found needs this second test.
    if (kod == 4) throw EIcbNoRec(tekst);
}

TIcbRekordLogowania RekordLogowania(const std::string& login, const std::string& haslo,
                                    const std::string& wersjaProgramu) {
    TIcbRekordLogowania r;
    r.UstawTekst(0, 41, login);
    r.UstawTekst(41, 11, haslo);
    r.UstawTekst(52, 4, "LUR");
    std::string wersja = wersjaProgramu;
    wersja.erase(std::remove(wersja.begin(), wersja.end(), '.'), wersja.end());
    // The dots are gone by now, so 1.2.3 is stored as 123; at most six characters fit before the
    // zero. Byte 56, between the two fields, stays zero.
    r.UstawTekst(57, 7, wersja);
    r.Bajty[64] = 'H';
    return r;
}

}  // namespace lurax
