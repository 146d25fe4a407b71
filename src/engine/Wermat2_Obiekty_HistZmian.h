// The change history of an estimate (`THistZmian`): who created it and when, and for each
// editing period who worked on it, when it was last changed and for how many seconds.
// Entry 0 is the creation; entries 1..n are the periods, the last being the current one.
// The clock (wall time and a monotonic second count) is replaceable so tests are
// deterministic; the user is `NazwaUzytkownika`. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

// Where the history takes its times from.
class IZegarHistorii {
public:
    virtual ~IZegarHistorii() = default;
    virtual TDateTime Teraz() = 0;  // local wall time as a day count
    // Whole seconds of a monotonic 64-bit clock (never wraps, never goes back).
    virtual std::int64_t Sekundy() = 0;
};

// The clock every history uses; nullptr restores the system's. Returns the previous one.
IZegarHistorii* UstawZegarHistorii(IZegarHistorii* zegar);

class THistZmian : public TWermatObj {
public:
    struct TWpis {
        TDateTime Data = 0;
        std::string Uzytkownik;
        std::int32_t Sekundy = 0;
    };

    const char* ClassName() const override { return "THistZmian"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    // The number of period entries; -1 for an empty history.
    int GetCount() const { return static_cast<int>(fWpisy.size()) - 1; }

    void Wyczysc();
    // Appends an entry; seconds 0 start a new period now.
    void Dodaj(const std::string& uzytkownik, std::int32_t sekundy, TDateTime data);
    // The creation entry of a new estimate: now, the user.
    void Nowa();
    // A new period: now, the user, 0 seconds.
    void DodajSesje();
    // Dates the last entry now with the seconds of the current period (opening one first
    // when there is none).
    void Stempluj();
    // Removes the last period entry, never the creation entry.
    void UsunOstatnia();
    // For a file stream: a single creation entry dated with the file's modification time.
    void OdDatyPliku(TStream& stream);

    // Block 110 (creation and the last period) and block 111 (the periods before the last).
    // The writers write whole blocks; the readers take the content of a block.
    void Zapisz110(TStream& stream) const;
    void Zapisz111(TStream& stream) const;
    void Wczytaj110(TStream& stream);
    // Appends the stored periods, puts the last period of block 110 after them and opens a
    // new period for the reader.
    void Wczytaj111(TStream& stream);

    TDateTime getDataUtworzenia() const { return getData(0); }
    std::string getAutor() const { return getUzytkownik(0); }
    std::string TekstUtworzenia() const;
    TDateTime getDataZmiany() const { return getData(GetCount()); }
    std::string getZmienil() const { return getUzytkownik(GetCount()); }
    std::int32_t getCzasOstatni() const { return getCzas(GetCount()); }
    std::string TekstZmiany() const;

    // Entry i for 0 <= i <= count; otherwise EWermatError
    // "THistZmian - Przekroczenie zakresu: %d/%d".
    TDateTime getData(int i) const { return Wpis(i).Data; }
    const std::string& getUzytkownik(int i) const { return Wpis(i).Uzytkownik; }
    std::int32_t getCzas(int i) const { return Wpis(i).Sekundy; }

    // The seconds of all periods.
    std::int64_t CzasRazem() const;
    // Seconds since the current period began; `UstawCzasSesji` moves its start.
    std::int64_t CzasSesji() const;
    void UstawCzasSesji(std::int64_t sekundy);

private:
    const TWpis& Wpis(int i) const;

    std::vector<TWpis> fWpisy;
    std::int64_t fPoczatekSesji = 0;
};

}  // namespace lurax
