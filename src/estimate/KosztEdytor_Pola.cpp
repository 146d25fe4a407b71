// Loading the row editor's fields, the active fields, numbering and proposals, prompts and
// notes.
#include "estimate/KosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Wartosci.h"

namespace lurax {

int TKosztEdytor::Dokl(int n) const { return fKosztorys ? fKosztorys->getDokladnosc(n) : (n == 1 ? 3 : 2); }

bool TKosztEdytor::Przedmiar() const { return fKosztorys && fKosztorys->getTrybPrzedmiar(); }

// Compared as numbers: the field may come back as "442,150" or with its blanks trimmed.
bool TKosztEdytor::CenaWpisanaPrzezUzytkownika() const {
    // No starting price was loaded, as for a new position: then any text in the field counts as
    // typed by the user, even a zero.
    if (CenaNaPoczatku.empty()) return !Wartosc(8).empty();
    return Rozne(StrToFloatOrZero(Wartosc(8)), StrToFloatOrZero(CenaNaPoczatku));
}

void TKosztEdytor::WczytajPola() {
    // The data of the position edited before must not carry over; PolaPozycji makes a new copy
    // only for an excavation that has such data.
    fDaneNorB.reset();
    for (auto& p : fPola) p.clear();
    switch (fRodzaj) {
        case rwNagKoszt: PolaNaglowka(); break;
        case rwGrupa: PolaGrupy(); break;
        case rwPozycja: PolaPozycji(); break;
        case rwSrodek:
        case rwSrPozRMS: PolaSrodka(); break;
        case rwMaterPom: PolaMaterPom(); break;
        case rwSkladnik: PolaSkladnika(); break;
        case rwSrPozKjs: PolaKjs(); break;
        case rwPozCR: PolaCenyRobot(); break;
        default: break;
    }
}

namespace {
void PolaJednostki(std::array<std::string, 10>& w, const TJednOdnies& j) {
    w[3] = j.SJM();
    // Without a unit the quantity and the index stay empty, and AktywnePola opens field 4 only
    // when field 3 has text.
    if (!j.SJM().empty()) {
        w[4] = FixStr(3, j.Ilosc());
        w[5] = FixStr(2, j.Wskaznik());
    }
}
}  // namespace

void TKosztEdytor::PolaNaglowka() {
    W(1) = fKosztorys->getSymbol();
    W(2) = fKosztorys->Nazwy().getNazwa();
    PolaJednostki(fPola, fKosztorys->JednOdnies());
    W(6) = NumStr(2, fKosztorys->Wartosci().WartosciPozRazem().Ogolem);
}

void TKosztEdytor::PolaGrupy() {
    auto* g = dynamic_cast<TGrupa*>(fObiekt);
    if (!g) {
        // No group stands under the cursor, so the group to be added is numbered 1 and its other
        // fields stay empty.
        W(1) = "1";
        return;
    }
    W(1) = Dopisywanie() ? g->NowySymbol(Podgrupa, true) : g->getSymbolPelny();
    // Only a subgroup starts without a name. A group added beside the current one starts with the
    // current one's name, and both take over its reference unit.
    if (!Podgrupa) W(2) = g->getNazwa();
    PolaJednostki(fPola, g->JednOdnies());
    W(6) = NumStr(2, g->Wartosci().WartosciPozRazem().Ogolem);
}

int TKosztEdytor::NumerNowejPozycji(TPozycje& lista, const TPozycja* ref, bool wScalonej) const {
    // The step is used as a divisor below, so a setting of zero or less is raised to 1.
    const int krok = std::max(1, Ustawienia.CoIleNumPozycji);
    if (!ref) return ZawartoscScalonej ? 1 : krok;
    const int r = ref->Numer();
    // Inside a composite the next number is proposed without asking whether it is taken.
    if (wScalonej) return r + 1;
    // The next multiple of the step strictly above the reference: with a step of 10, 27 gives 27 +
    // 10 - 7 = 30, and 30 gives 40.
    const int wielokrotnosc = r + krok - r % krok;
    if (!lista.SzukajNumeru(wielokrotnosc, nullptr)) return wielokrotnosc;
    // The multiple is taken, so the first free number after the reference is used: after 27 with a
    // step of 10 the numbers 28 to 36 are tried.
    for (int n = r + 1; n < r + krok; ++n)
        if (!lista.SzukajNumeru(n, nullptr)) return n;
    // No number in the span is free, so one already in use is proposed; field 1 is open while
    // adding and the number can be changed there.
    return wielokrotnosc;
}

std::string TKosztEdytor::PropozycjaSymbolu(const TPozycja* ref) const {
    if (!ref) return {};
    if (!ref->Symbol2().empty() && !Dopisywanie()) return ref->Symbol2();
    // A new norm position takes over only the first four characters of the symbol above, as a
    // start for typing the rest; a shorter symbol is taken whole.
    if (Dopisywanie() && ref->Typ() == kTypNorma && ref->getLiteraTypu() == ' ' && !Ustawienia.KopiujCalySymbol)
        return ref->Symbol().substr(0, 4);
    return ref->Symbol2().empty() ? ref->Symbol() : ref->Symbol2();
}

TPozycja* TKosztEdytor::NowyZastepca() {
    TGrupa* g = dynamic_cast<TGrupa*>(fObiekt);
    if (auto* p = dynamic_cast<TPozycja*>(fObiekt)) g = &p->Grupa();
    if (!g) return nullptr;
    // The old lists go before the stand-in they belong to.
    fRusztWylicz.reset();
    fRuszt.reset();
    fZastepca = std::make_unique<TPozycja>(*g);
    return fZastepca.get();
}

void TKosztEdytor::NowaListaRusztowania() {
    if (TPozycja* w = NowyZastepca()) fRuszt = std::make_unique<TRusztLista>(*w);
}

void TKosztEdytor::KopiaListyRusztowania(const TRusztLista& zrodlo) {
    // The source must not be the editor's own fRuszt: NowyZastepca destroys that list before the
    // copy is made.
    if (TPozycja* w = NowyZastepca()) fRuszt = TRusztLista::CreateKopia(*w, 0, zrodlo, *fKosztorys);
}

bool TKosztEdytor::PropozycjaRusztowania(TPozycja& ref) {
    // PropozycjaRuszt stops a second proposal in a row. Shift and own-symbol adding ask for
    // something else, and only a plain norm outside a composite can lead to a scaffold.
    if (PropozycjaRuszt || fWidok.Shift() || DopisywanieWlasne || ref.Typ() != kTypNorma ||
        ref.getLiteraTypu() != ' ' || ref.Nadrzedna())
        return false;
    // The scaffold equipment is looked for first: most norms have none, and then the catalogue
    // need not be asked at all.
    TPozSrodek* sprzet = ref.Srodki().SzukajSprzetu48();
    if (!sprzet || !sprzet->Srodek()) return false;
    try {
        if (!fKatalog.Rusztowanie(ref.Symbol())) return false;
    } catch (const Exception&) {
        return false;  // only a proposal: a catalogue that cannot answer must not stop the add
    }
    // The scaffolding position goes directly behind its norm, so the numbering step is not used:
    // norm 20 proposes 21 even with a step of 10.
    const int numer = ref.Numer() + 1;
    W(1) = std::to_string(numer);
    // A free number needs no typing: the edit starts at the symbol.
    if (!ref.getLista().SzukajNumeru(numer, nullptr)) fPole = 3;
    W(2) = "Z";
    W(3) = sprzet->Srodek()->Symbol();
    W(5) = "Czas pracy rusztowania";
    W(6) = "148";
    JednostkaNormy = "148";
    PodmienTresc = true;
    NazwaRusztowania = sprzet->Srodek()->Nazwa();
    NowaListaRusztowania();
    // Links the new list to the norm above, the position the proposal was made from.
    if (fRuszt) fRuszt->setPozycjaNor(&ref);
    NotatkaRusztowania = PropozycjaRuszt = true;
    // PolaPozycji returns as soon as a proposal is made, so the flags it would otherwise set have
    // to be put in order here.
    WlasnySymbol = NumerSSTPokazany = SzybkieDopisywanie = BrakWKatalogu = false;
    NazwaJM.clear();
    Opis.clear();
    // Keys typed before the proposal showed were meant for an ordinary add: in the proposal an
    // Enter would accept the scaffold and the symbol typed next would become its name.
    WaitPump().GuardProposal();
    return true;
}

// The fields of the ordinary add the proposal stood in for: the type and symbol the position
// above gives, no scaffolding list, no content replaced.
void TKosztEdytor::OdrzucPropozycjeRusztowania() {
    fRuszt.reset();
    // Loading a new position below another one does not reset PodmienTresc or the norm's unit, so
    // values left by the proposal would stay with the ordinary add.
    PodmienTresc = NotatkaRusztowania = false;
    JednostkaNormy.clear();
    NazwaRusztowania.clear();
    WczytajPola();
    // Cleared only after the reload: while it is still true, PropozycjaRusztowania refuses at
    // once. Cleared earlier, the reload would bring back the very proposal just turned down.
    PropozycjaRuszt = false;
}

// True means that the catalogue lacks the symbol. An own symbol of a norm counts as lacking
// without a look-up, and letters not listed here are never reported.
bool TKosztEdytor::TestKatalogu(char litera, const std::string& symbol) {
    std::string nazwa, jm;
    switch (litera) {
        case ' ': return WlasnySymbol || !fKatalog.Norma(symbol, nazwa, jm);
        case 'C': return WlasnySymbol || !fKatalog.NazwaNormy(symbol, nazwa, jm);
        case 'J':
        case 'S': return !fKatalog.Sprzet(symbol, nazwa);
        case 'M': return !fKatalog.Material(symbol, nazwa, jm);
        default: return false;
    }
}

void TKosztEdytor::PolaPozycji() {
    auto* obiekt = dynamic_cast<TPozycja*>(fObiekt);
    auto* grupa = dynamic_cast<TGrupa*>(fObiekt);
    // A new position goes to the top of the list when the cursor is on a group or when the content
    // of a composite is being entered. The latter presumes a position under the cursor.
    const bool naGorze = Dopisywanie() && (grupa || ZawartoscScalonej);
    const bool szybkie = Ustawienia.SzybkieDopisPoz && !fWidok.OknoSamouczka();
    NumerSSTPokazany = false;
    NotatkaRusztowania = false;
    // Otherwise the price of the position edited before would be compared with this one's in
    // CenaWpisanaPrzezUzytkownika.
    CenaNaPoczatku.clear();
    if (naGorze) return PolaNowejNaGorze(ZawartoscScalonej ? obiekt->PozycjeScal() : grupa->Pozycje(), szybkie);
    TPozycja* p = obiekt;
    if (!p) return;
    // Asked before any field is set, because an accepted proposal fills the fields itself and
    // replaces the whole ordinary load.
    if (Dopisywanie() && PropozycjaRusztowania(*p)) return;
    if (Dopisywanie()) {
        SzybkieDopisywanie = szybkie;
        W(1) = std::to_string(NumerNowejPozycji(p->getLista(), p, p->Nadrzedna() != nullptr));
    } else {
        W(1) = std::to_string(p->Numer());
    }
    if ((Dopisywanie() && fWidok.Shift()) || (Dopisywanie() && DopisywanieWlasne)) {
        W(2) = std::string(1, DomyslnaLitera);
        // DopisywanieWlasne stays set, so the following adds also start with an own symbol after
        // Shift has been released. The symbol field is left empty for typing.
        WlasnySymbol = DopisywanieWlasne = true;
    } else {
        W(2) = std::string(1, p->getLiteraTypu());
        // A corrected position counts as having an own symbol when its second symbol is filled; a
        // new one starts in the catalogue format.
        WlasnySymbol = !Dopisywanie() && !p->Symbol2().empty();
        W(3) = PropozycjaSymbolu(p);
        DopisywanieWlasne = false;
    }
    if (!Dopisywanie()) W(4) = p->NumSpec();
    // The marker stands for a name not known yet; while it is there AktywnePola keeps the name
    // field closed.
    if (Dopisywanie()) W(5) = std::string(1, kZnacznikBraku);
    else PolaIstniejacej(*p);
    if (p->Typ() == kTypWykop && p->MaDaneNorB()) {
        fDaneNorB = std::make_unique<TDaneNorB>();
        // The editor changes its own copy, so the position keeps its data meanwhile. A new row
        // below an excavation starts from that excavation's data.
        fDaneNorB->Kopiuj(p->getDaneNorB());
    }
}

// A new position above the others of its group (or of its merged position).
void TKosztEdytor::PolaNowejNaGorze(TPozycje& lista, bool szybkie) {
    WlasnySymbol = PodmienTresc = false;
    JednostkaNormy.clear();
    NazwaJM.clear();
    Opis.clear();
    SzybkieDopisywanie = szybkie;
    // Without a reference position the number is the step itself, or 1 inside a composite; the
    // list is not searched.
    W(1) = std::to_string(NumerNowejPozycji(lista, nullptr, false));
    W(2) = std::string(1, DomyslnaLitera);
    if (fWidok.Shift() || DopisywanieWlasne) {
        WlasnySymbol = DopisywanieWlasne = true;
    }
    W(5) = std::string(1, kZnacznikBraku);
}

// The fields of a position being corrected, from its name on.
void TKosztEdytor::PolaIstniejacej(TPozycja& p) {
    W(5) = p.getNazwa();
    W(6) = p.getSJMed();
    W(7) = FixStr(Dokl(1), p.getIloscEd());
    // Fields 8 and 9 hold the earlier and current quantities when a quantity survey has settlement
    // periods, otherwise the unit price and value. A survey without periods leaves both empty.
    if (fKosztorys->OkresyWPrzedmiarze()) {
        W(8) = FixStr(Dokl(1), p.getIloscPoprzednie());
        W(9) = FixStr(Dokl(1), p.getIloscOkresu());
    } else if (!Przedmiar()) {
        W(8) = FixStr(Dokl(2), p.getCenaJednEd());
        W(9) = NumStr(2, p.WartosciPoz().Ogolem);
        // The text exactly as loaded, kept so that a price typed later can be told from the
        // position's own.
        CenaNaPoczatku = W(8);
    }
    NazwaJM = p.MaNazweJM() ? p.NazwaJMWlasna() : std::string();
    PodmienTresc = false;
    JednostkaNormy = p.SJMnor();
    Opis = p.Opis();
    SzybkieDopisywanie = false;
    // Needs the symbol in field 3 and WlasnySymbol, which PolaPozycji sets before calling this
    // method.
    BrakWKatalogu = TestKatalogu(LiteraTypu(), Wartosc(3));
    if (p.JestRusztowaniem() && p.Rusztowanie()) {
        TPozSrodek* s = p.Srodki().GetCount() > 0 ? p.Srodki().GetItem(1) : nullptr;
        NazwaRusztowania = s && s->Srodek() ? s->Srodek()->Nazwa() : std::string();
        KopiaListyRusztowania(*p.Rusztowanie());
    }
}

std::set<int> TKosztEdytor::AktywnePola() const {
    std::set<int> a;
    switch (fRodzaj) {
        case rwNagKoszt:
            a.insert(3);
            if (!Wartosc(3).empty()) a.insert(4);
            break;
        case rwGrupa:
            a = {1, 2};
            if (fWidok.Rozliczanie()) break;
            // When a group is added, the unit field is passed over unless a unit was taken over
            // from the current group.
            if (!(Dopisywanie() && Wartosc(3).empty())) a.insert(3);
            if (!Wartosc(3).empty()) a.insert(4);
            break;
        case rwPozycja: {
            // Modes 3 to 6 edit a single field, so they return before the general rules can add
            // others.
            switch (fTryb) {
                case 3: return {1};
                case 4: return {2};
                case 5: return {8};
                case 6: return {9};
                default: break;
            }
            a = {2, 3, 4, 5, 6, 7};
            if (Dopisywanie() || fTryb == 7 || (fTryb == 8 && fPole == 1)) a.insert(1);
            if (fKosztorys && fKosztorys->OkresyWPrzedmiarze()) a.insert(9);
            const char l = LiteraTypu();
            // These letters close fields opened above: 'R' has no symbol to type, and 'S', 'J' and
            // 'Z' no unit.
            if (l == 'R') a.erase(3);
            if (l == 'S' || l == 'J' || l == 'Z') a.erase(6);
            if (fWidok.Wariant() == 12) {
                auto* p = dynamic_cast<TPozycja*>(fObiekt);
                const bool cenaAktywna = p && !Dopisywanie() && p->getCena().Aktywna();
                // Type 'C' can always be priced by hand in this variant. A blank, 'A' or 'W' can
                // only while an existing position is corrected, its content is not being replaced
                // and its price is not active.
                if (l == 'C' || ((l == ' ' || l == 'A' || l == 'W') && !PodmienTresc && !Dopisywanie() && !cenaAktywna))
                    a.insert(8);
            }
            // Field 4 can be entered only where it has a cell: in the layout's column or in the
            // strip that NumerSSTPokazany adds.
            if (!fWidok.KolumnaNumeruSST() && !NumerSSTPokazany) a.erase(4);
            if (!Wartosc(5).empty() && Wartosc(5)[0] == kZnacznikBraku) a.erase(5);
            break;
        }
        default: return AktywneTresci();
    }
    return a;
}

namespace {
// The words are in the genitive, to complete "Podaj symbol" and "Podaj własny symbol". A letter
// without a word gives an empty text.
std::string SlowoLitery(char l) {
    switch (l) {
        case ' ':
        case 'C': return "normy";
        case 'A': return "elementu scalonego";
        case 'J':
        case 'S': return "sprzętu"_cp;
        case 'M': return "materiału"_cp;
        case 'W': return "wykopu";
        case 'Z': return "rusztowania (48xxx)";
        default: return {};
    }
}
}  // namespace

std::string TKosztEdytor::PodpowiedzPola(int n) const {
    // The offer to fetch from the catalogue is dropped when the symbol was not found there.
    const std::string zeZbioru = BrakWKatalogu ? std::string() : " (F10-pobierz ze zbioru)";
    if (fRodzaj == rwNagKoszt || fRodzaj == rwGrupa) {
        // The header's own wording for fields 3 and 4 is returned first, so those two cases of the
        // switch below serve groups only.
        if (n == 3 && fRodzaj == rwNagKoszt)
            return "Podaj symbol ewentualnej jedn. odniesienia do wyliczenia wskaźnika  (F4-Wybór)"_cp;
        if (n == 4 && fRodzaj == rwNagKoszt) return "Podaj ilość jednostek odniesienia (do wyliczenia wskaźnika)"_cp;
        switch (n) {
            case 1: return "Podaj symbol działu/grupy"_cp;
            case 2: return "Podaj nazwę działu/grupy   (F4 - Wybór CPV)"_cp;
            case 3:
                return "Podaj jedn. odniesienia  "_cp + (Wartosc(3).empty()
                                                             ? std::string("(ENTER - pomiń)"_cp)
                                                             : std::string("(F4-Wybór, F10-Domyślna)"_cp));
            case 4: return "Podaj ilość jednostek odniesienia  (F10-Domyślna)"_cp;
            default: return {};
        }
    }
    if (fRodzaj != rwPozycja) return PodpowiedzTresci(n);
    const char l = LiteraTypu();
    switch (n) {
        case 1: return "Podaj numer pozycji";
        case 2: return "Wybierz podstawę pozycji (F4-Wybór)"_cp;
        case 3:
            if (WlasnySymbol)
                return "Podaj własny symbol "_cp + SlowoLitery(l) +
                       "   #RED#F2 - Przywróć standardowy symbol#NORMAL#"_cp;
            {
                std::string t = "Podaj symbol "_cp + SlowoLitery(l) + "   F4 - Wybór"_cp;
                if (l == 'W') t += "  ENTER - Dalej";
                else if (!Dopisywanie() || l == ' ' || l == 'C') t += "   #RED#F2 - Własny format symbolu#NORMAL#"_cp;
                return t;
            }
        case 4: return "Podaj numer specyfikacji technicznej";
        case 5: {
            std::string t = "Podaj nazwę pozycji"_cp + zeZbioru;
            if (!fWidok.KolumnaNumeruSST() && !NumerSSTPokazany) t += "   #YELLOW#F3 - Numer SST";
            return t;
        }
        case 6:
            return NazwaJM.empty() ? "Podaj symbol jednostki miary (F4-Wybór)"_cp
                                   : "Podaj nazwę jednostki miary  #RED#F2-Przywróć pierwotny symbol/nazwę"_cp;
        case 7: {
            // Settlement periods are tested before the type letter, so even transport and
            // scaffolding positions ask for the quantity of the period.
            if (fKosztorys && fKosztorys->OkresyWKosztorysie()) return "Podaj ilość wykonaną w tym okresie"_cp;
            if (l == 'J') return "Podaj liczbę przewozów"_cp;
            if (l == 'Z') return "Podaj czas pracy rusztowania (F11-Wyliczanie)";
            auto* p = dynamic_cast<TPozycja*>(fObiekt);
            // F10 is offered only when the position has components and its quantity is marked as
            // not agreeing with them.
            if (p && !Dopisywanie() && !p->JestRusztowaniem() && p->Skladniki().GetCount() > 0 && !p->IloscZgodna)
                return "Podaj ilość pozycji (F10 - Zsumuj składniki)"_cp;
            return "Podaj ilość pozycji,  Zero(F11) - Składniki,  +/* - kalkulatorek"_cp;
        }
        case 8: return "Podaj cenę uproszczoną pozycji"_cp + zeZbioru;
        case 9: return "Podaj ilość wykonaną w tym okresie,  F10 - reszta  (F6 - cała grupa)"_cp;
        default: return {};
    }
}

// The note goes out in the internal letter code: unit names carry their exponents ("m²"),
// which code page 1250 lacks. Messages are written in cp1250 and converted once here.
void TKosztEdytor::NotatkaPola() {
    std::string n;
    bool wewn = false;  // n is already in the internal letter code
    auto* g = dynamic_cast<TGrupa*>(fObiekt);
    // The subgroup hint stops at level 5; a group at level 4 still gets it.
    if (fRodzaj == rwGrupa && fPole == 1 && Dopisywanie() && !Podgrupa && !fWidok.Shift() && g && g->getPoziom() < 5)
        n = "Aby dodać podgrupę naciśnij Shift+F7"_cp;
    if (fRodzaj == rwPozycja) {
        const char l = LiteraTypu();
        if (fPole == 1 && ZawartoscScalonej) n = "Wprowadź zawartość pozycji scalonej (pozycje składowe)"_cp;
        if (fPole == 3 && l == 'Z' && NotatkaRusztowania) {
            n = "Aby wyliczyć czas pracy rusztowania, zatwierdź podany symbol.\rJeśli chcesz dopisać zwykłą pozycję, cofnij się klawiszem Escape."_cp;
            // The note is shown once: coming back to the symbol field no longer repeats it.
            NotatkaRusztowania = false;
        }
        if (fPole == 5 && BrakWKatalogu && JestNazwaBraku(Wartosc(5))) {
            const std::string co = l == 'A'                             ? "elementu scalonego"
                                   : (l == 'J' || l == 'S' || l == 'Z') ? "sprzętu"_cp
                                   : l == 'M'                           ? "materiału"_cp
                                                                        : "normy";
            n = "F4 - Wybór "_cp + co + " ze zbioru";
        }
        if (fPole == 6) {
            // The comma keeps both assignments under the condition: the unit's name is already in
            // the internal code and must not be converted again.
            if (NazwaJM.empty()) n = NazwaJednostki(Wartosc(6)), wewn = true;
            // Remembers the unit as it was when the field was entered, so this method has to run
            // on entry to field 6 even when there is no note to show.
            JednostkaPrzed = Wartosc(6);
        }
        // Inside a composite the quantity is asked for the whole composite, so the note names the
        // composite's quantity and unit, unless settlement periods are in use.
        if (fPole == 7 && WScalonej() && !(fKosztorys->OkresyWKosztorysie())) {
            TPozycja* s = PozycjaScalona();
            if (s) {
                std::string jm = s->getSJMjedn();
                std::string nazwa = jm == "040" ? std::string("m") : NazwaJednostki(jm);
                // The asterisk marks a unit that differs from its basic unit.
                if (JednostkaPodstawowa(jm) != jm) nazwa = "* " + nazwa;
                // The message is converted before the unit's name is put in, because the name is
                // in the internal code already; converting the joined text would treat the name
                // twice.
                n = NaKodWewn("Podaj ilość na całą pozycję scaloną (dla %s) !"_cp);
                n.replace(n.find("%s"), 2, ObetnijZera(FixStr(Dokl(1), s->Ilosc())) + " " + nazwa);
                wewn = true;
            }
        } else if (fPole == 7) {
            auto* p = dynamic_cast<TPozycja*>(fObiekt);
            // The warning about components appears only while the unit is still the position's
            // own; once another unit is typed it is left out.
            if (p && !Dopisywanie() && !fKosztorys->OkresyRozl().Aktywne() && !p->getFlaga(1) &&
                !p->JestRusztowaniem() && p->Skladniki().GetCount() > 0 && Wartosc(6) == p->getSJMed())
                n = "Uwaga - Pozycja zawiera składniki !"_cp;
        }
    }
    // Sent even when empty, so that the note of the previous field does not stay on show.
    fWidok.Notatka(wewn ? n : NaKodWewn(n));
}

}  // namespace lurax
