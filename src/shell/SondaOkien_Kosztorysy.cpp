#include "shell/SondaOkien_Kosztorysy.h"

#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"
#include "estimate/qt/KosztorysPowloki.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "shell/uMain.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <sstream>

namespace lurax {

// The open estimate of the front estimate window: a header line, then one line per group
// and position, names turned from the internal letter code the estimate keeps them in.
std::string SondaKosztorys(TMainForm* main) {
    IKosztorysPowloki* okno = nullptr;
    for (int i = 0; i < main->GetChildCount() && !okno; ++i) okno = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i));
    if (!okno || !okno->JestWermat()) return "brak\n";
    TWermat2* k = okno->Kosztorys();
    std::ostringstream s;
    s << "symbol=" << okno->Symbol() << " tryb=" << okno->Tryb()
      << " ogolem=" << ToQ(KwotaStr(true, k->Wartosci().WartosciPozRazem().Ogolem)).remove(' ').toStdString() << "\n";
    for (int g = 1; g <= k->Grupy().GetCount(); ++g) {
        TGrupa* grupa = k->Grupy().Grupa(g);
        s << "G|" << ToQ(grupa->Symbol()).toStdString() << "|" << ToQ(ZKoduWewn(grupa->getNazwa())).toStdString()
          << "\n";
        for (int p = 1; p <= grupa->Pozycje().GetCount(); ++p) {
            TPozycja* poz = grupa->Pozycje().GetItem(p);
            s << "P|" << ToQ(poz->Symbol()).trimmed().toStdString() << "|"
              << ToQ(ZKoduWewn(poz->getNazwa())).toStdString() << "|"
              << ToQ(FixStr(3, poz->Ilosc())).trimmed().toStdString() << "\n";
        }
    }
    return s.str();
}

// Every estimate window, front first: the symbol of the estimate it holds ("-" when none),
// its mode and whether it is the active window.
std::string SondaKosztorysy(TMainForm* main) {
    std::string s;
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* okno = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i)); okno && !main->GetChild(i)->Destroying())
            s += "symbol=" + (okno->JestWermat() ? okno->Kosztorys()->SymbolBezKresek() : std::string("-")) +
                 " tryb=" + std::to_string(okno->Tryb()) + " aktywne=" + (okno->Aktywne() ? "1" : "0") + "\n";
    return s.empty() ? "brak\n" : s;
}

// The mode of every estimate window, front first, and the pages its print view holds.
std::string SondaTryby(TMainForm* main) {
    std::string s;
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* okno = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i)))
            s += "tryb=" + std::to_string(okno->Tryb()) + " strony=" + std::to_string(okno->StronyWydruku()) + "\n";
    return s.empty() ? "brak\n" : s;
}

// The row editor of the front estimate window: the kind of row it edits and its field.
std::string SondaEdytor(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* okno = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i)))
            return okno->EdytorPracuje() ? "rodzaj=" + std::to_string(okno->GetEdytor()->RodzajEdytowany()) +
                                               " pole=" + std::to_string(okno->GetEdytor()->Pole()) + "\n"
                                         : "brak\n";
    return "brak\n";
}

// The rows of the front estimate window as its row map knows them: "wiersz=" and the current
// row, then one row a line, its kind's number and "|z" for a marked row or "|-" ("brak" when no
// estimate window holds an estimate).
std::string SondaMapaWierszy(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i) {
        auto* okno = dynamic_cast<IKosztorysPowloki*>(main->GetChild(i));
        if (!okno || main->GetChild(i)->Destroying()) continue;
        if (!okno->JestWermat()) return "brak\n";
        const TLurGrid* g = okno->Elementy().grid;
        std::string s = "wiersz=" + std::to_string(g->Row()) + "\n";
        for (int r = 0; r < g->RowCount(); ++r) {
            TRodzajWiersza rodzaj = rwNull;
            TWermatObj* obj = nullptr;
            okno->Wiersze().RodzajWiersza(r, rodzaj, obj);
            s += std::to_string(static_cast<int>(rodzaj)) + (okno->Wiersze().CzyZaznaczony(r) ? "|z" : "|-") + "\n";
        }
        return s;
    }
    return "brak\n";
}

}  // namespace lurax
