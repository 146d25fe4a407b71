// Print parameters (`TParamWydruku`): which printout elements an estimate prints and in
// which order (separately for bill-of-quantities mode P, the contractor's side T and the
// investor's side I), the switches that shape the printouts, margins and precision, header
// lines and attachment texts, the printing date, named text styles, and the record of which
// prepared printouts are stale. Every estimate owns one; the program keeps one default
// without owner. The printouts interpret the switches; this class keeps, compares, reads and
// writes them. Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lurax {

class TMyIniFile;
class TStream;
class TWermat2;

// One switch: its number, dump name, settings key (nullptr: none), built-in default and
// whether the settings key holds its negation.
struct TOpcjaWydruku {
    int Nr;
    const char* Nazwa;
    const char* Klucz;
    bool Domyslna;
    bool Odwrocona;
};
// The switches in the order of their numbers.
std::span<const TOpcjaWydruku> OpcjeWydruku();

// A named text style: font name, colour, style bits (0 bold, 1 italic, 2 underline, 3 strike).
struct TStylWydruku {
    std::string Czcionka;
    std::uint32_t Kolor = 0;
    std::uint8_t Styl = 0;
};

class TParamWydruku : public TWermatObj {
public:
    static constexpr int kOpcje = 50;
    static constexpr int kParametry = 10;
    static constexpr int kTeksty = 13;
    static constexpr int kPozycje = 12;
    using TKolejnosc = std::array<std::uint8_t, kPozycje>;
    enum TStrona : int { kStronaP = 0, kStronaT = 1, kStronaI = 2 };
    // Parameters.
    enum : int { kMargLewy = 1, kMargPrawy, kMargGorny, kMargDolny, kLiniiNaStr, kLimitDokl, kKalkRozwScal };
    // Texts.
    enum : int { kNagFirmy1 = 1, kNagFirmy2 = 2, kKosztorysant = 3 };
    // Options the engine itself reads.
    enum : int { kOpcjaSymbolKoszt = 2, kOpcjaDataJest = 3, kOpcjaDataZmiana = 4, kOpcjaSlepy = 5 };

    explicit TParamWydruku(TWermat2* wlasciciel = nullptr);
    static std::unique_ptr<TParamWydruku> CreateKopia(TWermat2* wlasciciel, const TParamWydruku& inne);
    ~TParamWydruku() override;

    const char* ClassName() const override { return "TParamWydruku"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TWermat2* Wlasciciel() const { return fWlasciciel; }
    // P in bill-of-quantities mode, T for a contractor's kind or without owner, else I.
    TStrona Strona() const;

    void Domyslne();
    void DomyslneOpcje();
    void Assign(const TParamWydruku& inne);
    void AssignOpcje(const TParamWydruku& inne);

    // The calculation printout type that fits the estimate: 1 ("Skrócony") only outside
    // bill-of-quantities mode, 2 ("Uproszczony") not for a traditional estimate unless blind.
    static std::uint8_t DopasujKalkTyp(std::uint8_t typ, const TWermat2* kosztorys, bool slepy);

    // ---- Sets and orders: the current side unless a side is given.
    std::uint16_t getZakres() const { return fZakres[Strona()]; }
    void setZakres(std::uint16_t zakres) { fZakres[Strona()] = zakres & kMaskaElementow; }
    std::uint16_t getZakres(TStrona s) const { return fZakres[s]; }
    void setZakres(TStrona s, std::uint16_t zakres) { fZakres[s] = zakres & kMaskaElementow; }
    const TKolejnosc& getKolejnosci() const { return fKolejnosc[Strona()]; }
    void setKolejnosci(const TKolejnosc& k) { fKolejnosc[Strona()] = k; }
    const TKolejnosc& getKolejnosci(TStrona s) const { return fKolejnosc[s]; }
    void setKolejnosci(TStrona s, const TKolejnosc& k) { fKolejnosc[s] = k; }
    int getKolejnosc(int pozycja) const;
    int IloscKolejnosci() const;
    void PrzesunElement(int z, int na);
    int DodajZalacznik();
    void UsunZalacznik(int pozycja);

    // Sorts out an order against the side's default order (repeats and unknown elements
    // dropped, attachments 9 to 11 kept where they stand, missing defaults inserted at their
    // default positions).
    static void NormalizujKolejnosc(TKolejnosc& kolejnosc, TStrona strona);
    // Normalises the side's order and keeps in its set only the elements of the order.
    void NormalizujStrone(TStrona strona);

    // ---- Switches, parameters, texts.
    bool getOpcja(int n) const;
    void setOpcja(int n, bool wartosc);
    bool getOpcjaSurowa(int n) const { return n >= 1 && n <= kOpcje && fOpcje[n - 1]; }
    std::int32_t getParametr(int n) const;
    void setParametr(int n, std::int32_t wartosc);
    std::string getTekst(int n) const;
    void setTekst(int n, const std::string& tekst);
    // `DataWydruku` when option 4 is on, else today.
    TDateTime getDataWydruku() const;
    // Attachment element 9, 10 or 11 of the current side; any other raises Exception
    // "TParamWydruku.getZalacznik - błędny parametr" (setZalacznik likewise).
    std::string getZalacznik(int element) const;
    void setZalacznik(int element, const std::string& tekst);

    void setStyl(std::string_view nazwa, const TStylWydruku& styl);
    bool getStyl(std::string_view nazwa, TStylWydruku& styl) const;
    const std::vector<std::string>& Style() const { return fStyle; }
    void AssignStyle(const TParamWydruku* inne);

    // Compares with the previous parameters: marks stale elements in `ZmienioneWyd`, sets
    // the four change flags; true when anything was marked or flagged.
    bool OznaczZmiany(const TParamWydruku& stare);

    // ---- Defaults in the settings file ("DomyslneOpcjeWydruku", "DomyslneStyleWydruku").
    void WczytajDomyslne(TMyIniFile& ustawienia);
    void ZapiszDomyslne(TMyIniFile& ustawienia) const;
    // The default attachment texts as files "WydZal<side><n>.rtf" in the folder (with or
    // without a closing separator). A file is replaced through a temporary name; an empty
    // text deletes it.
    void WczytajZalaczniki(const std::string& katalog);
    void ZapiszZalaczniki(const std::string& katalog) const;

    // ---- The container record and the blocks 102, 105, 107, 109, 141.
    void Zapisz(TStream& stream) const;
    // Starts from the defaults, then reads the record of the version.
    void Wczytaj(TStream& stream, int wersja);
    // All five blocks in their order; the readers take the content of one block.
    void ZapiszBloki(TStream& stream) const;
    void Wczytaj102(TStream& stream);
    void Wczytaj105(TStream& stream);
    void Wczytaj107(TStream& stream);
    void Wczytaj109(TStream& stream);
    void Wczytaj141(TStream& stream);
    // Dispatches a block of the five by its id; false for any other id.
    bool WczytajBlok(std::uint16_t id, TStream& stream);

    TDateTime DataWydruku = 0;
    std::uint8_t KalkTypWydr = 0;
    std::uint16_t ZmienioneWyd = 4094;
    bool ZmianaKolejn = false;
    bool ZmianaStylow = false;
    bool ZmianaMarg = false;
    bool ZmianaWart = false;

private:
    static constexpr std::uint16_t kMaskaElementow = 4094;

    TWermat2* fWlasciciel;
    std::uint16_t fZakres[3] = {};
    TKolejnosc fKolejnosc[3] = {};
    std::uint8_t fOpcje[kOpcje] = {};
    std::int32_t fParametry[kParametry] = {};
    std::string fTeksty[kTeksty];
    std::vector<std::string> fStyle;
};

// The set of elements as bits (element n at bit n).
constexpr std::uint16_t ElementWyd(int n) { return static_cast<std::uint16_t>(1u << n); }

}  // namespace lurax
