// Scaffolding: a scaffolding item (equipment whose symbol begins with "48") is priced by the
// time the scaffold stands. Each item worked from the scaffold is linked to it by a link
// (`TRusztPozycja`) with the part of the item's quantity that counts, the crew size and a
// downtime coefficient; the scaffolding list (`TRusztLista`) of the scaffolding item sums the
// links' working times and, in automatic mode, sets the item's quantity to the scaffold size
// times that sum. Stored as block 303 (302 is an older form that is only read).
//
// Main thread only, like the whole estimate model.
#pragma once

#include "engine/Wermat2_Obiekty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lurax {

class TPozycja;
class TWermat2;

// Brings an item's calculated values up to date before its labour hours are read: a linked
// item may stand in a later group, not yet calculated (right after a read its hours are 0).
// Set to the item calculation; tests may replace it to watch or to keep hours set by hand.
extern std::function<void(TPozycja&)> PrzeliczeniePozycji;

class TRusztPozycja : public TWermatObj {
public:
    explicit TRusztPozycja(TPozycja& pozycja) : fPozycja(&pozycja) {}
    // The link of another estimate's scaffolding, re-linked to the item that stands in group
    // (source group index + `przesuniecie`) at the same index in its group of `kosztorys`.
    static std::unique_ptr<TRusztPozycja> CreateKopia(TWermat2& kosztorys, int przesuniecie,
                                                      const TRusztPozycja& zrodlo);
    const char* ClassName() const override { return "TRusztPozycja"; }
    void OpiszPola(void* node, const TOpisCallback& callback) override;

    TPozycja& Pozycja() const { return *fPozycja; }
    // Part of the linked item's quantity in its unit `SJM`; 0 means the whole quantity.
    Extended IloscWlasna = 0;
    Single SkladZespolu = 0;
    Single WspPrzestoju = 0;

    // The counted quantity in the item's `SJMjedn`.
    Extended getIlosc() const;
    // x in `SJMjedn`; the whole quantity, or more, is kept as 0. No notification.
    void setIlosc(Extended x);
    bool MaIloscWlasna() const { return IloscWlasna != 0; }
    // Labour hours of the counted part of the linked item; a linked scaffolding item raises
    // EWermatError (a loop), before anything is calculated.
    Extended getRoboczogodziny() const;
    // Hours / (crew x coefficient), rounded to 0.001; 0 when either factor is 0.
    Extended getCzasPracy() const;

private:
    TPozycja* fPozycja;
};

class TRusztLista : public TWermatLista {
public:
    explicit TRusztLista(TPozycja& pozycja) : TWermatLista(true), fPozycja(pozycja) {}
    // A copy for an item of `kosztorys`, whose groups stand `przesuniecie` places after
    // those of the source's estimate.
    static std::unique_ptr<TRusztLista> CreateKopia(TPozycja& pozycja, int przesuniecie, const TRusztLista& zrodlo,
                                                    TWermat2& kosztorys);
    const char* ClassName() const override { return "TRusztLista"; }

    TPozycja& Pozycja() const { return fPozycja; }
    TRusztPozycja* GetItem(int i) const { return static_cast<TRusztPozycja*>(TWermatLista::GetItem(i)); }
    TRusztPozycja* Add(TRusztPozycja* link);
    // By the linked item's group symbol, then its number.
    void Sortuj();
    // Position of the link to the item, 0 when none.
    int IndeksPozycji(const TPozycja* pozycja) const;

    // The item's quantity follows from the links.
    bool Automatyczna = true;
    // Results of the last `Policz`.
    Extended CzasPracy = 0;
    Extended Ilosc = 0;

    // The scaffold size: the linked norm item's unit and norm quantity, else the own ones.
    TPozycja* PozycjaNor() const { return fPozycjaNor; }
    void setPozycjaNor(TPozycja* pozycja);
    std::string getSJM() const;
    Extended getIloscNor() const;
    void setSJM(const std::string& jm);
    void setIloscNor(Extended x);
    const std::string& SJMwlasna() const { return fSJMwlasna; }
    Extended IloscNorWlasna() const { return fIloscNorWlasna; }

    // In automatic mode: the working time and the quantity, which becomes the scaffolding
    // item's quantity. An error goes to the application's exception handler and the
    // quantity keeps its old value.
    void Policz();

    // Block 303; `CzytajBlok` reads 303 or the older 302 and replaces the referenced item's
    // list.
    void ZapiszBlok(TStream& stream) const;
    static void CzytajBlok(TStream& stream, TWermat2& kosztorys, std::uint16_t id);

    // After the source's groups were appended to `cel`: every scaffolding item copied gets
    // its links and its quantities.
    static void KopiujRusztowania(TWermat2& cel, const TWermat2& zrodlo);

private:
    TPozycja& fPozycja;
    TPozycja* fPozycjaNor = nullptr;
    std::string fSJMwlasna = "055";
    Extended fIloscNorWlasna = 1;
};

// Before an item (with its sub-items) leaves the estimate: every scaffolding list loses its
// links to it and stops taking its size from it.
void UsunOdwolaniaRusztowan(TWermat2& kosztorys, const TPozycja& pozycja);

}  // namespace lurax
