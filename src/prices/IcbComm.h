// The price service client: the interface through which the price search reaches the
// outside price database (`IIcbComm`, one typed call per operation of the client), the
// fixed-size records that the calls exchange, the binding of the one client of the run
// (`ZaladujIcb`, `ZwolnijIcb`) and the meaning of its result codes (`KodIcb`, `SprawdzIcb`).
//
// No client library exists on this system: the client installed by default says so when it
// is bound, and the window stays usable for its settings. Tests and tools install their own
// client (`UstawKlientaIcb`). Texts at the interface are cp1250. A client that talks to the
// internet server must do so over TLS with peer and host verification: the login record
// carries the user's password.
//
// Threads: binding and unbinding on the main thread; a bound client is handed to the query
// thread as a shared pointer, and `KodIcb` with an explicit client may run on that thread.
#pragma once

#include "core/Exceptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

namespace lurax {

// Binding failures, a failed call of the client, and nothing found. All three are messages
// for the user, shown as a plain box.
LURAX_EXCEPTION(EIcbDLLError, ESafeException);
LURAX_EXCEPTION(EIcbError, ESafeException);
LURAX_EXCEPTION(EIcbNoRec, ESafeException);

// A record of fixed size as the client reads and fills it: zero-terminated texts in fields of
// fixed width and 4-byte floats (little-endian). Reading a text stops at its field's end even
// without a terminating zero, so a full field never runs into its neighbour.
template <std::size_t N>
struct TIcbRekord {
    static constexpr std::size_t kRozmiar = N;
    std::array<char, N> Bajty{};

    std::string Tekst(std::size_t od, std::size_t pole) const;
    // At most `pole - 1` characters and a zero; the rest of the field is cleared.
    void UstawTekst(std::size_t od, std::size_t pole, std::string_view tekst);
    float Liczba(std::size_t od) const;
    void UstawLiczbe(std::size_t od, float x);
    void Wyczysc() { Bajty.fill(0); }
};

using TIcbRekordLogowania = TIcbRekord<140>;
using TIcbRekordZapytania = TIcbRekord<1172>;
using TIcbRekordElementu = TIcbRekord<560>;
using TIcbRekordDostawcy = TIcbRekord<804>;

// Where the fields of the element record lie (offset, width).
struct TPoleIcb {
    std::size_t Od, Rozmiar;
};
namespace PolaElementu {
inline constexpr TPoleIcb Nazwa{0, 201}, Symbol{252, 21}, JmKod{273, 4}, JmNazwa{277, 21}, Producent{437, 16};
inline constexpr std::size_t CenaProducenta = 400, CenaKoncowa = 404, CenaHurtowa = 408;
}  // namespace PolaElementu
namespace PolaZapytania {
inline constexpr TPoleIcb Nazwa{0, 201}, Symbol{252, 21}, Producent{891, 16};
inline constexpr std::size_t Rodzaj = 298;
}  // namespace PolaZapytania

// The client. Result codes: 0 success, 4 nothing found, anything else a failure whose text
// and level `GetDbDllError` tells.
class IIcbComm {
public:
    virtual ~IIcbComm() = default;

    // Why the client cannot be used on this system (cp1250); empty when it can.
    virtual std::string Niedostepnosc() const { return {}; }
    // Whether the client offers the operation of that exported name.
    virtual bool MaFunkcje(std::string_view /*nazwa*/) const { return true; }

    // Mode 0 a local database folder, 1 the internet server.
    virtual int InitDbDLL(int tryb, const std::string& zrodlo, int polaczenie, int limit) = 0;
    virtual void ExitDbDLL() = 0;
    virtual void GetDbDllError(std::string& tekst, int& poziom) = 0;
    virtual int ICBSetIcbPath(const std::string& zrodlo) = 0;
    virtual void ICBSetLogin(const TIcbRekordLogowania& rekord) = 0;
    // May wait long for the server: a client gives up when `stop` is requested.
    virtual int ICBRMSOpenQuery(int polaczenie, const TIcbRekordZapytania& zapytanie, int& znalezione,
                                std::stop_token stop) = 0;
    virtual int ICBRMSReadQuery(TIcbRekordElementu& element, TIcbRekordDostawcy& dostawca) = 0;
    virtual void ICBRMSCloseQuery() = 0;
    // The version of a price file; negative for a file that is none.
    virtual float FormatPlikuBazaCenIcb(const std::string& plik, std::int32_t& komorka) = 0;
    virtual bool IcbOpen(const std::string& plik, float wersja) = 0;
    // 0 on a read error; `koniec` set when no record was left to read.
    virtual std::int16_t IcbDostawcaReadNext(TIcbRekordDostawcy& dostawca, bool& koniec) = 0;
    virtual std::int16_t IcbElRmsReadNext(TIcbRekordElementu& element, bool& koniec) = 0;
    virtual void IcbClose() = 0;
    virtual void Posprzataj() = 0;
};

// The operations a client must offer, in the order they are checked when binding.
inline constexpr std::array<const char*, 18> kFunkcjeIcb = {"InitDbDLL",
                                                            "GetDbDllVer",
                                                            "ExitDbDLL",
                                                            "GetDbDllError",
                                                            "ICBSetIcbPath",
                                                            "ICBSetLogin",
                                                            "ICBRMSOpenQuery",
                                                            "ICBRMSReadQuery",
                                                            "ICBRMSCloseQuery",
                                                            "ICBDostOpenQuery",
                                                            "ICBDostReadQuery",
                                                            "ICBDostCloseQuery",
                                                            "FormatPlikuBazaCenIcb",
                                                            "IcbOpen",
                                                            "IcbDostawcaReadNext",
                                                            "IcbElRmsReadNext",
                                                            "IcbClose",
                                                            "Posprzataj"};

// Where clients come from: tests install a maker of their own; an empty maker puts back the
// default one, which makes the client of this system (unavailable).
using TFabrykaIcb = std::function<std::shared_ptr<IIcbComm>()>;
void UstawKlientaIcb(TFabrykaIcb fabryka);

// Binds the client once (nothing happens when bound): unavailable gives ESafeException
// "Korzystanie z Intercenbudu niemożliwe.\r" and the reason; a client lacking an operation
// gives EIcbDLLError "IcbComm.dll - brak funkcji \"%s\"." for the first one missing and is
// not bound.
void ZaladujIcb();
// Forgets the bound client; while `NieZwalniaj` is set the client is kept alive for the
// rest of the run (a query thread may still be using it).
void ZwolnijIcb();
bool IcbZaladowana();
// The bound client; EIcbDLLError when none is bound.
std::shared_ptr<IIcbComm> KlientIcb();

bool NieZwalniaj();
void UstawNieZwalniaj(bool wartosc);

// A query that was stopped but did not end leaves the client in a state nobody knows: the
// search stays off for the rest of the run (binding and searching then say so).
void WylaczIcb(bool wylacz = true);
bool IcbWylaczona();
// The message shown then.
std::string KomunikatIcbWylaczona();

// 0: true and an empty text; 4: true and "Nie znaleziono żadnego pasującego rekordu"; any
// other code: false and the client's error text "%s\r(ErrLevel=%d, ErrCode=%d)".
bool KodIcb(IIcbComm& klient, int kod, std::string& tekst);
bool KodIcb(int kod, std::string& tekst);  // the bound client
// EIcbError with the text for a failure, EIcbNoRec for code 4.
void SprawdzIcb(int kod);

// The login record: the user's login (40) and password (10), the program and its version for
// the service. The program has no partner account of its own: those fields stay empty.
TIcbRekordLogowania RekordLogowania(const std::string& login, const std::string& haslo,
                                    const std::string& wersjaProgramu);

}  // namespace lurax
