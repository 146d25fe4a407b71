// The settlement periods of an estimate (`TOkresyRozl`): named periods (month/year by
// default), each remembering the period that was current when it was added, the switch and
// the current period. The quantities per period live in the items. Main thread only.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TStream;
class TWermat2;

class TOkresyRozl {
public:
    explicit TOkresyRozl(TWermat2& kosztorys) : fKosztorys(kosztorys) {}
    TOkresyRozl(const TOkresyRozl&) = delete;
    TOkresyRozl& operator=(const TOkresyRozl&) = delete;

    // Switched off, no periods; every item's period quantities dropped.
    void Clear();
    // Appends a period after the current one and makes it current.
    void Dodaj(const std::string& nazwa);
    // Switched on and a period current.
    bool Aktywne() const { return fAktywne && fAktualny > 0; }
    // Switching on without a current period adds the first period (named by the month) or
    // makes the last one current.
    void setAktywne(bool b);

    int GetCount() const { return static_cast<int>(fOkresy.size()); }
    int getPoprzedni(int n) const;
    std::string getNazwa(int n) const;
    void setNazwa(int n, const std::string& nazwa);
    int Aktualny() const { return fAktualny; }
    // Every item recounts its quantities of the preceding periods; the estimate is notified.
    void setAktualny(int n);
    std::string getNazwaAktualnego() const;
    void setNazwaAktualnego(const std::string& nazwa);
    std::string getNazwaPoprzedniego() const;
    // The current period's name advanced by a month when it reads as "mm/yyyy", the name as
    // it is otherwise; this month for no current period.
    std::string NowaNazwa() const;

    // Block 320: the periods and the items' own quantities.
    void Zapisz(TStream& stream) const;
    void Wczytaj(TStream& stream);
    // Block 321: the sub-items' quantities, and in memory streams the switch and the
    // current period.
    void ZapiszIlosci(TStream& stream) const;
    void WczytajIlosci(TStream& stream);

private:
    struct TOkres {
        std::int32_t Poprzedni = 0;
        std::string Nazwa;
    };
    void SprawdzNumer(int n) const;

    TWermat2& fKosztorys;
    std::vector<TOkres> fOkresy;
    bool fAktywne = false;
    int fAktualny = 0;
};

}  // namespace lurax
