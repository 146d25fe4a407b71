// The native copy of an estimate read from the exchange format (Ctrl+F7): its symbol asked
// until one may be written, the copy converted position by position under a wait window with
// a progress bar and saved, then opened in a window of its own beside this one.
#include "estimate/qt/uKosztorys_Odpowiedniki.h"
#include "estimate/qt/uKosztorys_Duplikat.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "estimate/KosztorysOkno.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztOdpowiednik.h"
#include "estimate/KosztorysOtwieranie.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"

#include <QScopeGuard>

namespace lurax {

std::string TKosztorysOdpowiedniki::SymbolKopii() {
    const std::string wlasny = SymbKosBezKresek(m_.Kosztorys()->getSymbol());
    std::string tekst = SymbolKopiiNatywnej(m_.Kosztorys()->getSymbol());
    for (;;) {
        if (!XEdytujMaske("Kopia kosztorysu z rozpoznaniem obcych symboli",
                          "Symbol nowego kosztorysu: ", SymbKosMaska(), tekst))
            throw EAbort();
        const std::string symbol = SymbKosBezKresek(tekst);
        // The proposal can be the open estimate itself, or one another user holds open: never
        // written over.
        if (symbol == wlasny) {
            OkienkoBlad("BŁĄD !"_cp, "To jest symbol otwartego kosztorysu !\rPodaj inny symbol."_cp);
            continue;
        }
        if (TWermat2::ZablokowanyWSieci(symbol)) {
            OkienkoBlad("BŁĄD !"_cp, TekstZablokowanego(symbol) + "\rPodaj inny symbol.");
            continue;
        }
        if (TWermat2::IstniejeWSieci(symbol) &&
            !OkienkoTakNie("Potwierdź"_cp, "Kosztorys o tym symbolu już istnieje !\rCzy mam go pokryć ?"_cp))
            continue;
        return symbol;
    }
}

void TKosztorysOdpowiedniki::Konwertuj() {
    TWermatMgr* m = m_.WermatMgr.get();
    if (!m || !m->JestWermat() || !m_.DM.get()) return;
    const std::string symbol = SymbolKopii();
    const int nazwy = PokazOkienko("Nazwy pozycji w nowym kosztorysie...",
                                   "Czy zachować obecne nazwy pozycji ?\r(Nie - nazwy z Luraxa)"_cp, mbQuestion,
                                   mbTak | mbNie | mbAnuluj);
    if (nazwy == mrAnuluj) throw EAbort();
    bool warianty = false;
    {
        IChildHost* host = m_.Forma.Host();
        if (host) host->LockUpdate(true);
        auto odblokuj = qScopeGuard([host] {
            if (host) host->LockUpdate(false);
        });
        TBusyCursorScope zajety;
        TWorkingDlg czekaj(&m_.Forma);
        auto zamknij = qScopeGuard([&czekaj] { czekaj.Close(); });
        czekaj.Start("Konwersja kosztorysu", false, true);
        czekaj.Repaint();
        warianty = ZapiszKopie(symbol, nazwy == mrTak, [&czekaj](int procent) {
            czekaj.SetPosition(procent);
            czekaj.RepaintThrottled();
        });
    }
    PokazKopie(symbol);
    OkienkoInfo("Porównaj oba kosztorysy"_cp,
                "Po prawej - ten sam kosztorys wg bazy LURAXa\r(porównaj i popraw ew. różnice w nakładach)."_cp +
                    (warianty ? "\rPozycje na czerwono - do wyboru wariant normy." : ""));
}

bool TKosztorysOdpowiedniki::ZapiszKopie(const std::string& symbol, bool zostawNazwy,
                                         const std::function<void(int)>& postep) {
    TWermat2& zrodlo = *m_.Kosztorys();
    TKosztDM* dm = m_.DM.get();
    TWermat2 kopia(symbol);
    kopia.KopiujUstawienia(zrodlo, true);
    kopia.setFlagi(TWermat2::kFlagaATH, false);
    for (int i = 1; i <= zrodlo.getGrupyGlowne().GetCount(); ++i)
        kopia.Grupy().KopiujGrupe(*zrodlo.getGrupyGlowne().Grupa(i), nullptr, true, true);
    TRusztLista::KopiujRusztowania(kopia, zrodlo);
    dm->PrzypiszCenniki(kopia);
    bool warianty = false;
    TKatalogOdpowiednikowDM kat(*dm);
    try {
        TPozycjeRO& pozycje = kopia.getPozycje();
        const int n = pozycje.GetCount();
        for (int i = 1; i <= n; ++i) {
            KonwertujPozycje(kat, *static_cast<TPozycja*>(pozycje.GetItem(i)), zostawNazwy, warianty);
            if (postep) postep(i * 100 / n);
        }
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        // The copy keeps what was converted so far: it is saved and opened all the same.
        LurApplication::HandleException(&m_.Forma, std::current_exception());
    }
    kopia.setFlagi(TWermat2::kFlagaNowy, true);
    kopia.Zapisz(symbol);
    return warianty;
}

// The copy opens in a new estimate window of its own, marked as a converted copy.
TLurForm* TKosztorysOdpowiedniki::OtworzKopie(const std::string& symbol) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (!k || !k->Utworz) return nullptr;
    TLurForm* f = k->Utworz(TZadanieOkna("Otworz", symbol));
    auto* okno = dynamic_cast<IOknoDuplikatu*>(f);
    if (okno) okno->ModelOkna().KopiaKonwersji = true;
    return okno ? f : nullptr;
}

// The copy's window opens with the tiling off, and the two are then tiled side by side.
void TKosztorysOdpowiedniki::PokazKopie(const std::string& symbol) {
    IChildHost* host = m_.Forma.Host();
    if (host && host->SideBySide()) host->ClickSideBySide();
    TLurForm* f = OtworzKopie(symbol);
    if (!f) return;
    f->ShowNow();
    if (!host) return;
    host->RefreshWindowMenu();
    try {
        host->ClickSideBySide();
    } catch (...) {
        // A screen too small to tile: both windows stay open as they are.
        LurApplication::HandleException(&m_.Forma, std::current_exception());
    }
}

}  // namespace lurax
