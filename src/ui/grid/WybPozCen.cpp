// TWybPozCen: the lines of each kind, their colours and the run of a choice.
#include "ui/grid/WybPozCen.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdio>
#include <memory>
#include <string_view>

namespace lurax {

// ------------------------------------------------------------------------------ colours
bool CennikZrodlaS(const std::string& symbol) {
    // Runs a pop-up choice of one line from a list and works out the colours and the size such a
    // list needs. Execute has WczytajPoziomy fill Items according to Typ, either from a
    // price-level list or from the records of a data set, then finds the line to start on and
    // waits in a local event loop until the pop-up closes. The chosen line lands in Wybrany, and
    // OnWybor may accept it, refuse it and end, or refuse it and have the list shown again. The
    // colour and geometry functions keep no state.
    if (!SymbolZOkresem(symbol) || symbol.size() != 6) return false;
    const char zrodlo = symbol[5];
    // The sixth character decides: symbols beginning with CR pass with T or S, the others only
    // with S.
    if (symbol.compare(0, 2, "CR") == 0) return zrodlo == 'T' || zrodlo == 'S';
    return zrodlo == 'S';
}

int KolorLiniiWPC(TTypWPC typ, const std::string& linia, bool dodatkowa) {
    // Positions count from 1 and the whole five-character word must lie inside the line: slowo(13)
    // needs at least 17 characters and takes indexes 12 to 16. A shorter line gives an empty word,
    // which matches nothing and ends as 0.
    auto slowo = [&](size_t from) { return linia.size() >= from + 4 ? linia.substr(from - 1, 5) : std::string(); };
    // The result is the word's place in the list counted from 1, so "remon" gives 2. The order of
    // the words therefore decides the colours.
    auto numer = [](const std::string& s, std::initializer_list<std::string_view> slowa) {
        int n = 1;
        for (std::string_view w : slowa) {
            if (s == w) return n;
            ++n;
        }
        return 0;
    };
    switch (typ) {
        case wpcRoboc2: return numer(slowo(13), {"inwes", "remon", "sanit", "elekt", "inżyn"_cpv, "wykoń"_cpv});
        case wpcNarzuty2: return numer(slowo(20), {"budin", "budre", "sanit", "elekt", "inżyn"_cpv, "wykoń"_cpv});
        case wpcWlasny:
        case wpcBlok:
        case wpcBlokTrad:
        case wpcBlokInw: return 0;
        default: break;
    }
    // Reached only by the kinds not settled in the switch, so the extra line has no number of its
    // own for the others.
    if (dodatkowa) return 6;
    const std::string symbol = linia.substr(0, 6);
    // The tests run in this order and the first that holds gives the number, so moving them can
    // recolour a symbol that passes more than one.
    if (CennikMinisterialny(symbol)) return 1;
    if (CennikWlasny(symbol)) return 5;
    if (CennikZrodlaR(symbol)) return 3;
    if (CennikZrodlaS(symbol)) return 4;
    return 0;
}

TColor KolorWPC(int numer) {
    // A TColor holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue. Entry 0 also
    // serves every number outside 1 to 6.
    static constexpr TColor kolory[] = {clBtnText, 0xFF0000, 0x0000FF, 0x008000, 0x800000, 0x000080, 0x808000};
    return numer >= 1 && numer <= 6 ? kolory[numer] : kolory[0];
}

// ------------------------------------------------------------------------------ geometry
TUkladPopup UkladPopup(int count, int widestLine, int szerokosc, int minSzer, int wysokosc, int lineHeight,
                       int screenHeight, int top, int preset) {
    TUkladPopup u;
    u.Width = std::max({szerokosc, minSzer, widestLine + 20});
    int a = wysokosc + lineHeight + 14;
    // With a screen of 600, top 400, wysokosc 20 and lines of 16, a is 50 and 150 / 16 gives 9
    // lines. The inner maximum prevents a division by zero.
    const int fit = std::max(0, (screenHeight - top - a) / std::max(1, lineHeight));
    if (fit < count) {
        u.Scroll = true;
        a += 2 * lineHeight;
        // Scrolling costs the height of two lines, so the 9 of that example become 7, and the
        // total is 82 + 7 * 16 = 194. At least one line is shown even when there is no room for
        // it.
        u.Visible = std::max(1, fit - 2);
        // Puts the preset line last in view: preset 10 with 7 visible starts at 4. The second
        // bound stops the view at the end of the list. A preset of -1 leaves First alone.
        if (preset >= u.Visible) u.First = std::min(preset - u.Visible + 1, count - u.Visible);
    } else {
        u.Visible = count;
    }
    u.Height = a + u.Visible * lineHeight;
    return u;
}

// ------------------------------------------------------------------------------ the lines
TWybPozCen::TWybPozCen(QObject* owner) : QObject(owner) {
    // An owner that is a widget also becomes the one whose form Execute looks up.
    if (auto* w = qobject_cast<QWidget*>(owner)) PozWzgl = w;
}

TWybPozCen::~TWybPozCen() { delete popup_; }

void TWybPozCen::DodajPoziomyListy(int rodzaj, int filtr) { ListaPozCen(rodzaj).DoListy(Items, filtr); }

void TWybPozCen::DodajBloki(const char* typ) {
    std::unique_ptr<TZbBlok> tymczasowy;
    // A null Zbior or one of another type gives null here, and a temporary set is then used and
    // released on return.
    TZbior* zbior = dynamic_cast<TZbBlok*>(Zbior);
    if (!zbior) {
        tymczasowy = std::make_unique<TZbBlok>();
        zbior = tymczasowy.get();
    }
    if (!zbior->Active()) zbior->Open();
    // Walking the records moves the set's cursor, and afterwards it stands on the first record,
    // not where the caller had it.
    for (zbior->First(); !zbior->Eof(); zbior->Next()) {
        if (typ && zbior->FieldByName("TYP").AsString() != typ) continue;
        char linia[128];
        // The width of 40 pads short names but does not cut long ones; the buffer size does, at
        // 127 characters.
        std::snprintf(linia, sizeof linia, "%s - %-40s", zbior->FieldByName("POZ").AsString().c_str(),
                      zbior->FieldByName("NAZWA").AsString().c_str());
        Items.emplace_back(linia);
    }
    zbior->First();
}

void TWybPozCen::DodajZbior(bool robocizna) {
    if (!Zbior) throw Exception("TWybPozCen - brak zbioru"_cp);
    if (!Zbior->Active()) Zbior->Open();
    // Null for any other kind of set, in which case the lines carry no rate even when robocizna is
    // true.
    auto* ro = dynamic_cast<TZbCenRO*>(Zbior);
    for (Zbior->First(); !Zbior->Eof(); Zbior->Next()) {
        char linia[160];
        const std::string gc = Zbior->FieldByName("GC").AsString(), nazwa = Zbior->FieldByName("NAZWA_GC").AsString();
        if (robocizna && ro)
            std::snprintf(linia, sizeof linia, "%s - %-30s - %6.2f", gc.c_str(), nazwa.c_str(),
                          static_cast<double>(ro->StawkaRG()));
        else std::snprintf(linia, sizeof linia, "%s - %-30s", gc.c_str(), nazwa.c_str());
        Items.emplace_back(linia);
    }
    Zbior->First();
}

void TWybPozCen::WczytajPoziomy() {
    // The lines of this kind are the caller's own and must survive, so the return comes before the
    // clearing.
    if (Typ == wpcWlasny) return;
    Items.clear();
    // The extra line goes in first and so has index 0 in the result of Execute.
    if (!DodWybor.empty()) Items.push_back(DodWybor);
    switch (Typ) {
        case wpcBlok: DodajBloki(nullptr); break;
        case wpcBlokTrad: DodajBloki("T"); break;
        case wpcBlokInw: DodajBloki("I"); break;
        case wpcRoboc: DodajPoziomyListy(kPozRO, 0); break;
        case wpcRoboc2: DodajZbior(true); break;
        case wpcNarzuty: DodajPoziomyListy(kPozNA, 0); break;
        case wpcNarzuty2: DodajZbior(false); break;
        case wpcCenRob: DodajPoziomyListy(kPozCR, 0); break;
        case wpcCenRobStd: DodajPoziomyListy(kPozCR, 4); break;
        case wpcCenRobScal: DodajPoziomyListy(kPozCR, 5); break;
        case wpcMater: DodajPoziomyListy(kPozMA, 0); break;
        case wpcMaterTrad: DodajPoziomyListy(kPozMA, 1); break;
        case wpcMaterInw: DodajPoziomyListy(kPozMA, 2); break;
        case wpcSprzet: DodajPoziomyListy(kPozSP, 0); break;
        case wpcSprzetTrad: DodajPoziomyListy(kPozSP, 1); break;
        case wpcSprzetInw: DodajPoziomyListy(kPozSP, 2); break;
        case wpcKJSprz: DodajPoziomyListy(kPozSJ, 0); break;
        default: break;
    }
}

// ------------------------------------------------------------------------------ the choice
int TWybPozCen::Execute() {
    WczytajPoziomy();
    // Only the extra line: nothing to choose from either.
    if (Items.empty()) {
        if (OnBrakPoz) OnBrakPoz(this);
        else PokazOkienko("Błąd !"_cp, "Brak pozycji do wyświetlenia"_cp, mbError, mbOk);
        Wybrany.clear();
        return -1;
    }
    // Takes the first line that begins with Wybrany, so a bare symbol is enough to find its line.
    // An empty Wybrany begins every line and gives 0; no match leaves -1.
    int wynik = -1;
    for (int i = 0; i < int(Items.size()) && wynik < 0; ++i)
        if (Items[static_cast<size_t>(i)].compare(0, Wybrany.size(), Wybrany) == 0) wynik = i;

    // Guarded pointers, because the widget or the form may be destroyed while the event loop runs.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    // The owning window's key preview must not take the drop-down's keys.
    QPointer<TLurForm> forma = TLurForm::FormOf(PozWzgl ? PozWzgl.data() : parent());
    const bool podglad = forma && forma->KeyPreview();
    if (forma) forma->SetKeyPreview(false);
    running_ = true;
    // Cleans up on every way out, exceptions included. The pop-up is deleted before the focus goes
    // back to the widget that had it.
    struct Koniec {
        TWybPozCen& w;
        QPointer<QWidget>& fokus;
        QPointer<TLurForm>& forma;
        bool podglad;
        ~Koniec() {
            w.running_ = false;
            delete w.popup_;
            w.popup_ = nullptr;
            if (forma) forma->SetKeyPreview(podglad);
            if (fokus) fokus->setFocus();
        }
    } koniec{*this, fokus, forma, podglad};
    for (;;) {
        delete popup_;
        popup_ = new TPopupWindow(*this, wynik);
        QEventLoop loop;
        popup_->OnClosed = [&loop] { loop.quit(); };
        popup_->Open();
        // The pop-up may already have closed inside Open; a quit sent before exec has no effect,
        // and the loop would then wait for a signal that has passed.
        if (!popup_->Closed()) loop.exec();
        wynik = popup_->Result();
        if (wynik < 0) {
            Wybrany.clear();
            return -1;
        }
        Wybrany = Items[static_cast<size_t>(wynik)];
        if (!OnWybor) return wynik;
        // A handler that changes neither flag accepts the line.
        bool akceptuj = true, zamknij = true;
        OnWybor(this, Wybrany, akceptuj, zamknij);
        if (akceptuj) return wynik;
        Wybrany.clear();
        // When the handler clears zamknij, the loop opens a new pop-up with wynik still on the
        // refused line.
        if (zamknij) return -1;
    }
}

}  // namespace lurax
