/*
 * Builds a table for viewing from an estimate and answers questions about its rows: the text of a
 * value column, the height, the nesting colour and which row to select. TabelaTES produces the
 * table, and WierszSymbolu searches it by 1-based position. The other functions work on a single
 * row, a plain value or the estimate and keep no state.
 */
#include "estimate/dialogs/small/KosztTES.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Tabela.h"

#include <algorithm>

namespace lurax {

std::unique_ptr<TWermatTabela> TabelaTES(TWermat2& k) {
    // A copy without an owner: switching its options must not mark the estimate changed.
    auto p = TParamWydruku::CreateKopia(nullptr, k.ParamWydruku());
    // The options have to be set before BudujWgParametrow, which builds the rows from them.
    p->setOpcja(10, false);
    p->setOpcja(11, false);
    p->setOpcja(14, true);
    auto t = std::make_unique<TWermatTabela>();
    t->BudujWgParametrow(k, *p);
    return t;
}

std::string TekstKolumnyTES(const TWierszTabeli& w, int kol) {
    // Rows of these two scopes show an amount only in column 8; columns 2 to 7 stay empty.
    const bool tylkoTekst = w.Zakres == TWierszTabeli::kZakresOgolem || w.Zakres == TWierszTabeli::kZakresBrak;
    if (w.Rodzaj != TWierszTabeli::kDane || (tylkoTekst && kol != 8)) return {};
    switch (kol) {
        case 2: return w.TekstR();
        case 3: return w.TekstM();
        case 4: return w.TekstT();
        case 5: return w.TekstS();
        case 6: return w.TekstKo();
        case 7: return w.TekstZ();
        case 8: return w.TekstOgolem();
        default: return {};
    }
}

bool KolumnaKosztowZakupu(const TWermat2& k) { return k.JestT() && !k.BezKZ(); }

int WysokoscWierszaTES(std::uint8_t rodzaj) {
    switch (rodzaj) {
        case TWierszTabeli::kDane: return 20;
        case TWierszTabeli::kOdstep: return 2;
        case TWierszTabeli::kMalyOdstep: return 1;
        case TWierszTabeli::kLiniaGruba: return 4;
        default: return 0;
    }
}

std::int32_t KolorPoziomuTES(int poziom) {
    static constexpr std::int32_t kKolory[] = {0xE05050, 0x800080, 0x008070, 0x0000E0, 0x00A000};
    if (poziom < 1) return -1;
    // Level 1 takes entry 0; level 7 is capped to 5 and takes entry 4. The check above keeps the
    // index from going negative.
    return kKolory[std::min(poziom, 5) - 1];
}

int WierszSymbolu(const TWermatTabela& t, const std::string& symbol) {
    int pierwszy = 0;
    for (int i = 1; i <= t.GetCount(); ++i) {
        const TWierszTabeli* w = t.GetWiersz(i);
        if (w->Rodzaj != TWierszTabeli::kDane) continue;
        // Remembers the fallback while the search goes on. For a heading, then data rows A and B,
        // symbol "B" gives 3 and an unknown symbol gives 2.
        if (!pierwszy) pierwszy = i;
        if (w->Symbol == symbol) return i;
    }
    return pierwszy;
}

}  // namespace lurax
