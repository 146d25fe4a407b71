/*
 * Makes the printout for an element number and wraps it so that the engine can drive it through
 * `IElementWydruku`. The wrapper owns the printout: `Ustaw` hands it the estimate, the callbacks
 * and, where it reads one, the catalogue list, and the later calls pass straight on to it. `Ustaw`
 * has to come before `Przygotuj`, which needs the estimate, and `Przygotuj` before `Odtworz`,
 * which lays out what was built.
 */
#include "print/WydrukiWermat_Fabryka.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/WermatMgr_Uslugi.h"
#include "print/Wermat2_Szablony.h"
#include "print/WydrukiWermat.h"
#include "print/WydrukZbiorczy.h"

namespace lurax {

namespace {

class TElementWermata : public IElementWydruku {
public:
    explicit TElementWermata(std::unique_ptr<TWydruk> wydruk) : fWydruk(std::move(wydruk)) {}

    void Ustaw(TWermat2& kosztorys, TPostep postep, TNowaStrona nowaStrona, TZbWyk* zbiorWyk, TZbNorma*) override {
        // Two casts are needed because the attachments derive from `TWydruk` directly and carry an
        // estimate pointer of their own.
        if (auto* w = dynamic_cast<TWydrukWermata*>(fWydruk.get())) w->Wermat = &kosztorys;
        if (auto* z = dynamic_cast<TWydrukZalacznik*>(fWydruk.get())) z->Wermat = &kosztorys;
        // Capturing `this` holds because the printout that stores the callback is owned by this
        // wrapper and goes with it.
        fWydruk->OnProgress = [this, postep](TWydruk&, bool drukowanie, int p) {
            if (postep) postep(*this, drukowanie, p);
        };
        fWydruk->OnNextPage = [nowaStrona](TWydruk&, const std::shared_ptr<const TStronaWydruku>& strona) {
            // The document keeps its pages until it is laid out again.
            if (nowaStrona) nowaStrona(const_cast<TStronaWydruku*>(strona.get()));
        };
        if (auto* k = dynamic_cast<TWydrukKalkulacja*>(fWydruk.get())) k->ZbiorWyk = zbiorWyk;
        if (auto* p = dynamic_cast<TWydrukPrzedmiar*>(fWydruk.get())) p->ZbiorWyk = zbiorWyk;
        if (auto* r = dynamic_cast<TWydrukRobocizny*>(fWydruk.get())) r->ZbiorWyk = zbiorWyk;
    }
    void Przygotuj() override { fWydruk->Przygotuj(); }
    void UstawStyle() override { fWydruk->UstawStyle(); }
    void Odtworz() override { fWydruk->Paginuj(); }
    void UstawPierwszaStrone(int n) override { fWydruk->Tekst().SetPierwszaStrona(n); }
    void Przerwij() override { fWydruk->Przerwij(); }
    bool BrakDanych() const override {
        // Investor materials are the one kind that can report no data; `Pusty` starts as true, so
        // the answer means something after `Przygotuj`.
        const auto* m = dynamic_cast<const TWydrukZestMatInw*>(fWydruk.get());
        return m && m->Pusty;
    }
    TWydruk& Wydruk() { return *fWydruk; }

private:
    std::unique_ptr<TWydruk> fWydruk;
};

class TFabrykaWydrukowWermata : public IFabrykaWydrukow {
public:
    std::unique_ptr<IElementWydruku> UtworzElement(int element) override {
        std::unique_ptr<TWydruk> w;
        switch (element) {
            case 1: w = std::make_unique<TWydrukStronaTyt>(); break;
            case 8: w = std::make_unique<TWydrukOpisTechn>(); break;
            case 9:
            case 10:
            case 11: w = std::make_unique<TWydrukZalacznik>(element); break;
            case 2: w = std::make_unique<TWydrukTabelaElScal>(); break;
            case 3: w = std::make_unique<TWydrukKalkulacja>(); break;
            case 4: w = std::make_unique<TWydrukPrzedmiar>(); break;
            case 5: w = std::make_unique<TWydrukLimit>(); break;
            case 6: w = std::make_unique<TWydrukZestMatInw>(); break;
            case 7: w = std::make_unique<TWydrukRobocizny>(); break;
            // A number outside 1 to 11 gives no element, so the caller has to check for nullptr.
            default: return nullptr;
        }
        return std::make_unique<TElementWermata>(std::move(w));
    }
    std::unique_ptr<IWydrukZbiorczy> UtworzWydruk() override { return std::make_unique<TWydrukZbiorczy>(); }
};

}  // namespace

IFabrykaWydrukow& FabrykaWydrukowWermata() {
    // Built on the first call and kept until the program ends, so the address given to the engine
    // stays valid.
    static TFabrykaWydrukowWermata f;
    return f;
}

void InstalujFabrykeWydrukow() {
    InstalujSzablony();
    UstawFabrykeWydrukow(&FabrykaWydrukowWermata());
}

TWydruk* WydrukElementu(IElementWydruku& element) {
    auto* e = dynamic_cast<TElementWermata*>(&element);
    // The pointer is borrowed: the element still owns the printout.
    return e ? &e->Wydruk() : nullptr;
}

}  // namespace lurax
