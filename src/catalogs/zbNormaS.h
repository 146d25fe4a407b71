// The base of the composite-norm data sets: norm-keyed rows numbered by LP1, LP2 and LP3
// (strings "A000".."Z999") at up to three levels below a composite norm, with element
// searches, element steps and the browse modes of the composite-element window.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNorm.h"

#include <string>

namespace lurax {

// NAZWA of the material or equipment catalogue's record an element names (found by `find`),
// 40 dots when there is none.
template <class Katalog, class Szukaj>
std::string NazwaSkladnikaZKatalogu(Katalog* catalogue, Szukaj find) {
    if (!catalogue) return std::string(40, '.');
    if (!catalogue->Active()) catalogue->Open();
    return find(*catalogue) ? catalogue->FieldByName("NAZWA").AsString() : std::string(40, '.');
}

class TZbNormS : public TZbNorm {
public:
    // Modes of the composite-element window beyond the norm levels: the composite norms
    // (30000) and the elements of levels 1 to 3 (30001..30003).
    enum : int { kNormyS = 30000, kElementy1 = 30001, kElementy2 = 30002, kElementy3 = 30003 };

    explicit TZbNormS(int pageSize = 50);

    std::string WarunekPoziomu() override { return {}; }
    int NastepnyTryb(int mode) override;
    int PoprzedniTryb(int mode) override;

    // Stands on the element (display symbol and numbers); true when exactly that one exists.
    bool ZnajdzElement(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                       const std::string& lp3);
    // Level 1..8 of the current mode, -1 for a mode without one.
    int PoziomTrybu() const;
    // Searches past the current record's element of a level (1..3).
    void NastepnyElement(int level);
    // One record before the current record's key.
    void PoprzedniElement();
    // Steps to the next catalogue, chapter or table of composite norms (or the next norm or
    // element) by the mode; returns the display symbol reached in another group, empty when
    // the step stayed in its group. While the record is being edited its SYMBOL takes it.
    std::string PrzejdzDalej(const std::string& symbol);

    // Key form of a display symbol, trimmed on the right.
    static std::string KluczSymbolu(const std::string& symbol);
    std::string LP(int level) const;

protected:
    std::string NazwaKlasy() const override { return "TZbNormS"; }
    void UstawIndeksElementow();
    std::vector<std::string> KluczElementu() const;
};

}  // namespace lurax
