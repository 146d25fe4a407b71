// The end of a row edit: confirmations, the commit as one undo step, the rollback after a
// failed write, and the writers of the header, group and position rows.
#include "estimate/KosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/WermatMgr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_DaneNorB.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_WspRMS.h"
#include "engine/Wermat2_Srodki.h"

namespace lurax {

// The undo list shows its labels as the other undo steps' labels: plain cp1250 texts.
std::string TKosztEdytor::Etykieta() const {
    // The label names the action and the row kind; Zatwierdz gives it to the undo copy it makes
    // before writing.
    std::string e = Dopisywanie() ? "Dopisanie " : "Modyfikacja ";
    switch (fRodzaj) {
        case rwNagKoszt: return e + "nagłówka kosztorysu"_cp;
        case rwGrupa: return e + "grupy";
        case rwPozycja: return e + "pozycji";
        case rwSrodek:
        case rwSrPozRMS:
        case rwMaterPom: return e + "środka"_cp;
        case rwSrPozKjs: return e + "kosztów jedn. sprzętu"_cp;
        case rwSkladnik: return e + "składnika obmiaru"_cp;
        case rwPozCR: return e + "ceny robót"_cp;
        default: return e + "???";
    }
}

// Ends the edit in a fixed order: question, closing the field and writing, clearing the editor,
// then bringing the view up to date. A refused question or a failed write returns early and the
// edit goes on.
void TKosztEdytor::Zakoncz(bool akceptuj) {
    // Read before any question appears, since a box takes the focus away and the answer would then
    // be different.
    const bool fokus = !fZKontrolka || fWidok.KontrolkaMaFokus();
    // A group being added with no object to add it at means that the estimate has no groups yet.
    const bool pierwszaGrupa = fRodzaj == rwGrupa && !fObiekt && Dopisywanie();
    auto* pozycja = dynamic_cast<TPozycja*>(fObiekt);
    bool usunPozycje = false;
    // The destructor lowers Zatwierdzanie on every way out, early returns and exceptions included.
    struct TKoniec {
        bool& f;
        ~TKoniec() { f = false; }
    } koniec{Zatwierdzanie};
    // The field loses the keyboard to a confirmation box: that loss must not end the edit
    // under the question, or its Anuluj would find the row already gone.
    Zatwierdzanie = true;
    if (!akceptuj && !PotwierdzCofniecie(pierwszaGrupa, fokus, pozycja, usunPozycje)) return;
    // Takes akceptuj by reference and may turn it to false. From here on the flag tells what
    // really happened, not what the caller asked for.
    if (!ZatwierdzWpis(akceptuj)) return;
    // The code below still reads Dopisywanie(), OtworzSkladniki and PodmienTresc, so clearing must
    // leave them as they are.
    Wyczysc();
    if (!akceptuj && Dopisywanie()) {
        fWidok.UsunWierszTymczasowy();
        if (pierwszaGrupa) {
            if (fokus && fMgr) fMgr->ZamknijNowyBezZapisu();
            fWidok.OdswiezStan();
            return;
        }
    }
    // The flag is set only when the edit was cancelled from the start. No write or rollback has
    // then replaced the estimate, and the pointer taken at the top still holds. fObiekt is emptied
    // because its position is gone.
    if (usunPozycje) {
        TWermatUpdate u(*fKosztorys);
        TPozycje& lista = pozycja->getLista();
        lista.Usun(pozycja->getIndeks());
        fObiekt = nullptr;
    }
    fWidok.PokazObiekt(fObiekt);
    if (!akceptuj && fRodzaj == rwSkladnik && Dopisywanie()) {
        fWidok.PoCofnieciuLinii(fObiekt, KontynuacjaLinii);
        KontynuacjaLinii = 0;
    }
    if (!akceptuj) return;
    // Read again, because the write sets fObiekt to a newly added position.
    auto* nowa = dynamic_cast<TPozycja*>(fObiekt);
    if (OtworzSkladniki && nowa) {
        nowa->setFlaga(1, false);
        // Remembers how the measurement lines were opened: 2 after an exchange of content, 1
        // otherwise. The value is handed to the view when adding a line is cancelled, and then
        // returns to 0.
        KontynuacjaLinii = PodmienTresc ? 2 : 1;
    }
    if (!fWidok.PoZatwierdzeniu(fTryb, fObiekt, OtworzSkladniki && nowa)) DopisywanieWlasne = false;
}

// Returns false when the user wants to stay in the edit. The three cases belong to different row
// kinds, so at most one question appears. The removal is not done here: usunPozycje just tells
// Zakoncz to do it after the field is closed.
bool TKosztEdytor::PotwierdzCofniecie(bool pierwszaGrupa, bool fokus, TPozycja* pozycja, bool& usunPozycje) {
    if (pierwszaGrupa && fokus && !fWidok.OknoSamouczka() &&
        PokazOkienko("Nie może istnieć kosztorys bez żadnej grupy !"_cp,
                     "Cofnięcie dopisania tej grupy spowoduje USUNIĘCIE kosztorysu."_cp, mbQuestion,
                     mbOk | mbAnuluj) != mrOk)
        return false;
    // A new position's first resource: without it the position has no content. A position
    // that has content already is never removed by a cancelled add.
    const bool pierwszySrodek = (fRodzaj == rwSrodek || fRodzaj == rwMaterPom) && pozycja && Dopisywanie() &&
                                pozycja->Srodki().GetCount() == 0 && pozycja->MaterPom().Typ() == TMaterPom::kBrak;
    if (pierwszySrodek) {
        if (PokazOkienko("Nie może istnieć pozycja bez zawartości !"_cp,
                         "Cofnięcie dopisania tego środka spowoduje usunięcie pozycji."_cp, mbQuestion,
                         mbOk | mbAnuluj) != mrOk)
            return false;
        usunPozycje = true;
    }
    // Here the quantity already stored in the position decides, not the text in the field, which
    // is about to be dropped.
    if (fTryb == 7 && fRodzaj == rwPozycja && pozycja && Rowne(pozycja->Ilosc(), 0)) {
        if (PokazOkienko("Pozycja nie może mieć zerowej Ilości !"_cp,
                         "Nie wpisano Ilości dla tej pozycji.\rCofnięcie spowoduje jej USUNIĘCIE."_cp, mbQuestion,
                         mbOk | mbAnuluj) != mrOk)
            return false;
        usunPozycje = true;
    }
    return true;
}

// Has three outcomes: true with akceptuj set means written, true with akceptuj cleared means
// cancelled, and false means that the user is back in the field and the edit continues.
bool TKosztEdytor::ZatwierdzWpis(bool& akceptuj) {
    try {
        if (fZKontrolka) ZamknijPole(akceptuj);
    } catch (const ETakiWierszJuzJest&) {
        // A row that already exists turns the commit into a cancel, and nothing is written.
        akceptuj = false;
    }
    if (!akceptuj) return true;
    fWidok.Odswiez();
    try {
        Zatwierdz();
    } catch (const EKoniecAnuluj&) {
        // Wycofaj throws this when the edited object cannot be found again after the rollback;
        // there is no row to return to, so the edit ends as cancelled.
        akceptuj = false;
    } catch (const EAbort&) {
        // An abort, such as Anuluj at the exchange question, is the user's own decision: the field
        // reopens without a message. This handler has to stand before the general one, which would
        // show an error.
        UstawPole(fPole, false);
        return false;
    } catch (const std::exception& e) {
        fWidok.PokazBlad(e);
        UstawPole(fPole, false);
        return false;
    }
    return true;
}

// Writes the row as one undo step. The copy is made before the first change, since it is what a
// rollback returns to.
void TKosztEdytor::Zatwierdz() {
    fMgr->DodajKopie(Etykieta());
    // The path is taken while the object still exists. After a rollback the estimate is another
    // one and old pointers are useless; the path finds the same place in it.
    fSciezka = Sciezka(fObiekt);
    fWiersz = fWidok.BiezacyWiersz();
    bool zmiana = false;
    fKosztorys->BeginUpdate();
    try {
        switch (fRodzaj) {
            case rwNagKoszt: ZapiszNaglowek(); break;
            case rwGrupa: ZapiszGrupe(); break;
            case rwPozycja: ZapiszPozycje(); break;
            case rwSrodek:
            case rwSrPozRMS:
            case rwMaterPom: ZapiszSrodek(); break;
            case rwSkladnik: ZapiszSkladnik(); break;
            case rwSrPozKjs: ZapiszKjs(); break;
            case rwPozCR: ZapiszCeneRobot(); break;
            default: break;
        }
    } catch (...) {
        // The update is closed on the estimate it was opened on. Wycofaj replaces fKosztorys, so
        // the reverse order would leave the new estimate with an unmatched EndUpdate.
        fKosztorys->EndUpdate();
        Wycofaj();
        // The row being added has no object in the estimate, so its temporary line is put back
        // where it stood, and the user can correct it.
        if (Dopisywanie()) fWidok.WstawWierszTymczasowy(fWiersz, fRodzaj);
        throw;
    }
    zmiana = fKosztorys->EndUpdate();
    // An edit that changed nothing leaves no empty step in the undo list.
    if (!zmiana) fMgr->UsunOstatniaKopie();
}

// A content object's path is its position's path, a negative mark of the content kind and
// the object's index in its list (position indexes are 1-based, so a mark cannot be one).
namespace {
enum : int { kSciezkaSrodek = -1, kSciezkaMaterPom = -2, kSciezkaSkladnik = -3, kSciezkaCena = -4 };
}

// Gives group index, position indexes from the outermost inwards, then the mark and index of a
// content object. Resource 4 of sub-position 1 in position 3 of group 2 is {2, 3, 1, -1, 4}. A
// null or unknown object gives an empty path.
std::vector<int> TKosztEdytor::Sciezka(TWermatObj* o) const {
    std::vector<int> s;
    if (auto* g = dynamic_cast<TGrupa*>(o)) {
        s.push_back(g->getIndeks());
    } else if (auto* p = dynamic_cast<TPozycja*>(o)) {
        std::vector<int> poz;
        // The walk goes from the position up to its parents, so each index is put in front to get
        // the outer ones first.
        for (TPozycja* x = p; x; x = x->Nadrzedna()) poz.insert(poz.begin(), x->getIndeks());
        s.push_back(p->Grupa().getIndeks());
        s.insert(s.end(), poz.begin(), poz.end());
    } else if (auto* u = dynamic_cast<TPozSrodek*>(o)) {
        s = Sciezka(&u->Pozycja());
        s.insert(s.end(), {kSciezkaSrodek, u->getIndeks()});
    } else if (auto* m = dynamic_cast<TMaterPom*>(o)) {
        s = Sciezka(&m->Pozycja());
        // A position has a single object of this kind; the 0 just keeps the mark in the last place
        // but one, where ZnajdzSciezke looks for it.
        s.insert(s.end(), {kSciezkaMaterPom, 0});
    } else if (auto* l = dynamic_cast<TSkladnik*>(o)) {
        s = Sciezka(&l->Pozycja());
        s.insert(s.end(), {kSciezkaSkladnik, l->Pozycja().Skladniki().IndexOf(l)});
    } else if (auto* c = dynamic_cast<TPozCena*>(o)) {
        s = Sciezka(&c->Pozycja());
        s.insert(s.end(), {kSciezkaCena, 0});
    }
    return s;
}

TWermatObj* TKosztEdytor::ZnajdzSciezke(const std::vector<int>& s0) const {
    if (s0.empty()) return nullptr;
    std::vector<int> s = s0;
    int znak = 0, indeks = 0;
    // The shortest content path has four numbers: group, position, mark and index. {2, 3, 1, -1,
    // 4} yields mark -1 and index 4, and {2, 3, 1} remains for the walk down.
    if (s.size() >= 4 && s[s.size() - 2] < 0) {
        znak = s[s.size() - 2];
        indeks = s.back();
        s.resize(s.size() - 2);
    }
    TGrupa* g = fKosztorys->Grupy().Grupa(s[0]);
    // Must come before s[1] is read, as a path to a group has no second number.
    if (fRodzaj == rwGrupa || s.size() == 1) return g;
    TPozycja* p = g->Pozycje().GetItem(s[1]);
    for (size_t i = 2; i < s.size(); ++i) p = p->PozycjeScal().GetItem(s[i]);
    switch (znak) {
        case kSciezkaSrodek: return p->Srodki().GetItem(indeks);
        case kSciezkaMaterPom: return &p->MaterPom();
        case kSciezkaSkladnik: return p->Skladniki().GetItem(indeks);
        case kSciezkaCena: return &p->getCena();
        default: return p;
    }
}

// Returns to the copy made by Zatwierdz and finds the edited object again in the restored
// estimate. Every pointer into the old estimate, fKosztorys included, has to be taken anew.
void TKosztEdytor::Wycofaj() {
    std::vector<int> s = fSciezka;
    // The header row, or an object without a path, cannot be found again, so the edit is ended by
    // the exception. An empty path without an object is the first group being added and goes on
    // normally.
    if (fRodzaj == rwNagKoszt || (s.empty() && fObiekt)) {
        fMgr->Cofnij();
        fKosztorys = &fMgr->getWermat();
        throw EKoniecAnuluj();
    }
    fMgr->Cofnij();
    fKosztorys = &fMgr->getWermat();
    fObiekt = ZnajdzSciezke(s);
    // The scaffolding list belonged to a position of the estimate that is gone.
    if (fRuszt) {
        auto* p = dynamic_cast<TPozycja*>(fObiekt);
        // Without an object the list is dropped. Otherwise it is made anew, either fresh or as a
        // copy of the scaffolding the restored position has.
        if (!fObiekt) fRuszt.reset();
        else if (Dopisywanie() || !p || !p->Rusztowanie()) NowaListaRusztowania();
        else KopiaListyRusztowania(*p->Rusztowanie());
    }
}

void TKosztEdytor::ZapiszNaglowek() {
    TJednOdnies& j = fKosztorys->JednOdnies();
    j.setSJM(Wartosc(3));
    j.setIlosc(StrToFloatOrZero(Wartosc(4)));
}

void TKosztEdytor::ZapiszGrupe() {
    TGrupy& grupy = fKosztorys->Grupy();
    TGrupa* g = Dopisywanie() ? grupy.DodajNowa() : dynamic_cast<TGrupa*>(fObiekt);
    const std::string wlasny = SymbolWlasny(Wartosc(1));
    // Compared before setSymbol, as afterwards the old symbol is lost and the renumbering below
    // could not tell a change.
    const bool zmieniony = g->Symbol() != wlasny;
    g->setSymbol(wlasny);
    g->setNazwa(Wartosc(2));
    const std::string nadrzedny = SymbolNadrzedny(Wartosc(1));
    // Field 1 holds the full symbol. Its leading part names the parent group, and an empty one
    // puts the group at the top level.
    g->PrzeniesPod(nadrzedny.empty() ? nullptr : grupy.SzukajSymboluPelnego(nadrzedny, g));
    g->JednOdnies().setDomyslne(true);
    // Written also when the field is empty but the group has a unit, because that is how the user
    // removes it.
    if (!Wartosc(3).empty() || !g->JednOdnies().SJM().empty()) {
        g->JednOdnies().setSJM(Wartosc(3));
        g->JednOdnies().setIlosc(StrToFloatOrZero(Wartosc(4)));
    }
    // A new group has nothing below it to renumber. Sorting comes last, when the symbol and the
    // parent are final.
    if (zmieniony && !Dopisywanie()) grupy.PrzenumerujSymbole(*g);
    grupy.Sortuj();
    if (Dopisywanie()) fObiekt = g;
}

// While adding, fObiekt is the place of insertion: a group takes the new position into its own
// list, a composite into its contents when ZawartoscScalonej is set, and any other position into
// the list it stands in itself.
TPozycje& TKosztEdytor::ListaDlaNowej() const {
    if (auto* g = dynamic_cast<TGrupa*>(fObiekt)) return g->Pozycje();
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    return ZawartoscScalonej ? p->PozycjeScal() : p->getLista();
}

// Transfers the fields in dependent order: symbol and units first, then the content, then the
// quantity and price, which are converted by those units. An exception halfway leaves a partly
// written position, which Zatwierdz undoes.
void TKosztEdytor::ZapiszPozycje() {
    TPozycja* p = nullptr;
    if (Dopisywanie()) {
        p = ListaDlaNowej().DodajNowa();
        p->setFlaga(0, true);
    } else {
        p = dynamic_cast<TPozycja*>(fObiekt);
    }
    p->setNumer(static_cast<std::int32_t>(StrToFloatOrZero(Wartosc(1))));
    const char l = LiteraTypu();
    // Remembered as the type for positions added later; editing an existing position does not
    // change it.
    if (Dopisywanie() && (l == ' ' || l == 'C')) DomyslnaLitera = l;
    std::string symbol = WlasnySymbol ? (Dopisywanie() ? std::string() : Wartosc(3)) : Wartosc(3);
    // The symbol and, further down, the unit are kept from before the write, because the exchange
    // check compares them with the new ones.
    const std::string symbolPrzed = p->Symbol();
    // An own symbol passed through unchanged keeps the norm symbol the position had: a
    // position read from an exchange file may have none, and the file's symbol is no norm's.
    if (WlasnySymbol && !Dopisywanie() && Wartosc(3) == p->Symbol2()) symbol = symbolPrzed;
    p->setTypSymbol(l, symbol);
    p->setSymbol2(WlasnySymbol ? Wartosc(3) : std::string());
    p->setNumSpec(Wartosc(4));
    p->setNazwa(Wartosc(5));
    p->setOpis(Opis);
    const std::string jmPrzed = p->SJM();
    p->setSJMed(Wartosc(6));
    // A name equal to the unit's usual one is stored as empty, so just a differing name is kept
    // with the position.
    p->setNazwaJM(NazwaJM == NazwaJednostki(Wartosc(6)) ? std::string() : NazwaJM);
    if (p->Typ() == kTypWykop && fDaneNorB) p->getDaneNorB().Assign(*fDaneNorB);
    const bool zawartosc = PodmienTresc || Dopisywanie();
    if (PodmienTresc && p->Skladniki().GetCount() > 0) {
        // Measurement lines are kept without asking when the unit is the same, the type is not
        // kTypWykop, and the symbol is the recalculated one or agrees in its first 13 characters.
        // Two 14-character symbols differing in the last place thus count as the same norm.
        const bool ta = jmPrzed == p->SJM() && p->Typ() != kTypWykop &&
                        ((!SymbolPrzeliczony.empty() && Wartosc(3) == SymbolPrzeliczony && !WlasnySymbol) ||
                         (symbolPrzed.substr(0, 13) == symbol.substr(0, 13)));
        if (!ta) {
            const int r = PokazOkienko(
                "Wymiana pozycji",
                "Dokonano wymiany pozycji zawierającej\rskładniki obmiarowe !\rCzy chcesz zachować te składniki ?"_cp,
                mbQuestion, mbTak | mbNie | mbAnuluj);
            // The position has been partly changed by now. The abort leads to the rollback in
            // Zatwierdz, which restores the old symbol and unit together with the lines.
            if (r == mrAnuluj) Abort();
            if (r == mrNie) p->Skladniki().Clear();
        }
    }
    // Positions of these letters consist of a single resource built from the row itself, so it is
    // refreshed at every write. The others load catalogue content just when they are new or
    // exchanged.
    const bool jedenSrodek = l == 'R' || l == 'M' || l == 'S' || l == 'J' || l == 'Z';
    if (jedenSrodek) TrescJednegoSrodka(*p, l);
    else if (zawartosc) fKatalog.ZaladujTresc(*p);
    // Set after the content, so that the user's factors are the ones that remain.
    if (fWspRMS) p->setWspRMS(*fWspRMS);
    const bool normowa = l == ' ' || l == 'A' || l == 'W';
    p->setSJMnor((normowa && JednostkaNormy.size() == 3) ? JednostkaNormy : p->SJM());
    IloscPozycji(*p);
    // A norm position's field 8 holds its calculated unit price; only a price the user typed
    // over it (where the layout offers the field) becomes the position's own works price.
    const bool cenaWpisana = l == 'C' || (normowa && !PodmienTresc && !Dopisywanie() && fWidok.Wariant() == 12 &&
                                          CenaWpisanaPrzezUzytkownika());
    if (!Przedmiar() && cenaWpisana && !Wartosc(8).empty()) {
        Extended cena = StrToFloatOrZero(Wartosc(8));
        // The price was typed for the unit in field 6 and is stored for the norm's unit. If the
        // units cannot be converted, the typed number is kept.
        try {
            cena = PrzeliczJednostke(Wartosc(6), p->SJMnor(), true, cena);
        } catch (const Exception&) {}
        p->getCena().setCena(2, cena);
    }
    if (fKosztorys->OkresyWPrzedmiarze()) p->setIloscOkresu(StrToFloatOrZero(Wartosc(9)));
    p->getLista().Sortuj();
    // Must stay at the end. Until here fObiekt is still the place of insertion, and IloscPozycji
    // reads the composite from it; set earlier, the new position would be taken for its own
    // composite.
    if (Dopisywanie()) fObiekt = p;
}

// Makes the position's one resource from the row's fields. New or exchanged content starts empty;
// otherwise the first resource is replaced in place.
void TKosztEdytor::TrescJednegoSrodka(TPozycja& p, char l) {
    TPozSrodek* istniejacy = nullptr;
    if (PodmienTresc || Dopisywanie()) {
        // The factors go back to 1 just when the user has entered none, because the entered ones
        // are applied by the caller afterwards.
        if (!fWspRMS)
            for (int k = 1; k <= 3; ++k) p.WspRMS().setWsp(k, 1);
        p.Srodki().Clear();
        p.MaterPom().setTyp(TMaterPom::kBrak);
        p.CenaT().Wyczysc(false);
        p.CenaI().Wyczysc(false);
    } else if (p.Srodki().GetCount() > 0) {
        istniejacy = p.Srodki().GetItem(1);
    }
    std::uint8_t typ = p.Typ();
    std::string nazwa = Wartosc(5), jm = p.SJM();
    if (l == 'Z') {
        typ = kTypSprzet;
        nazwa = NazwaRusztowania;
        jm = "148";
        // A list edited with the row takes precedence. Otherwise the position keeps the
        // scaffolding it has, or gets a new one, and the unit preset below applies to this second
        // case only.
        if (fRuszt) p.setRusztowanie(fRuszt.get());
        else if (!p.Rusztowanie()) p.UtworzRusztowanie();
        const std::string& s = p.Symbol();
        if (!fRuszt && (s.rfind("484", 0) == 0 || s.rfind("485", 0) == 0)) p.Rusztowanie()->setSJM("020");
    } else {
        p.setSJMnor(p.SJM());
    }
    // Each letter but 'J' uses 1 per unit. For 'J' the value comes from the resource being
    // replaced, so that editing the row does not lose it; a new one starts at 0.
    const Extended ilosc = l == 'J' ? (istniejacy ? istniejacy->getOdleglosc() : 0) : 1;
    p.Srodki().DodajWymien(istniejacy, typ, p.Symbol(), nazwa, jm, ilosc, -1, true, false,
                           fKatalog.Cenniki(*fKosztorys));
}

// Brings the quantity of field 7 from the unit in field 6 to the position's unit. A conversion
// that fails leaves the number as typed.
void TKosztEdytor::IloscPozycji(TPozycja& p) {
    Extended q = StrToFloatOrZero(Wartosc(7));
    try {
        q = PrzeliczJednostke(Wartosc(6), p.SJM(), false, q);
    } catch (const Exception&) {}
    // While adding into a composite the parent is fObiekt; otherwise it is the position's own
    // parent, null for a position outside a composite.
    TPozycja* scalona = ZawartoscScalonej ? dynamic_cast<TPozycja*>(fObiekt) : p.Nadrzedna();
    // A quantity of 0 has no share of the composite to keep: the plain quantity is set.
    if (scalona && !fKosztorys->OkresyWKosztorysie() && !Rowne(q, 0)) {
        // The share is written as a measurement line, the quantity divided by the composite's:
        // 12.5 in a composite of 4 gives "12.5 / 4" in the editor's number format. A single line
        // is rewritten when its value differs from the quantity, and two or more are left alone as
        // the user's own.
        const std::string tekst = FixStr(5, q) + " / " + FixStr(3, scalona->IloscNor());
        TSkladniki& linie = p.Skladniki();
        if (linie.GetCount() == 0) {
            TSkladnik* s = linie.DodajNowy();
            s->setNumer(1);
            s->setTekst(tekst);
        } else if (linie.GetCount() == 1 && Rozne(linie.GetItem(1)->getWartosc(), q)) {
            linie.GetItem(1)->setTekst(tekst);
        }
    }
    Extended ed = q;
    try {
        ed = PrzeliczJednostke(p.SJM(), p.getSJMed(), false, q);
    } catch (const Exception&) {}
    p.setIloscEd(ed);
}

// Fills the period quantity of the current position or of all positions in its list, as one undo
// step.
void TKosztEdytor::WypelnijIloscOkresu(bool calaGrupa, Extended procent, const std::string& opis) {
    auto* p = dynamic_cast<TPozycja*>(fObiekt);
    if (!p || Dopisywanie()) return;
    fMgr->DodajKopie(opis);
    bool zmiana = false;
    {
        fKosztorys->BeginUpdate();
        // The destructor closes the update and stores its result, also when an exception passes.
        // The inner block ends before zmiana is tested below; otherwise the test would see the
        // initial false and remove the copy.
        struct TZamknij {
            TWermat2& k;
            bool& z;
            ~TZamknij() { z = k.EndUpdate(); }
        } zamknij{*fKosztorys, zmiana};
        std::vector<TPozycja*> pozycje;
        // The group here is the list the position stands in, indexed from 1. For a position inside
        // a composite that means the composite's contents.
        if (calaGrupa)
            for (int i = 1; i <= p->getLista().GetCount(); ++i) pozycje.push_back(p->getLista().GetItem(i));
        else pozycje.push_back(p);
        for (TPozycja* x : pozycje) {
            // The percentage is taken of what earlier periods left over: with 120 in all, 20 done
            // before and 50 percent, the result is (120 - 20) * 50 * 0.01 = 50.
            Extended reszta = (x->Ilosc() - x->getIloscPoprzednie()) * procent * 0.01L;
            try {
                reszta = PrzeliczJednostke(x->SJM(), x->getSJMed(), false, reszta);
            } catch (const Exception&) {}
            x->setIloscOkresu(reszta);
        }
    }
    if (!zmiana) fMgr->UsunOstatniaKopie();
    // The open field still shows its old text, so it gets the stored quantity of the current
    // position, also after the whole group was filled.
    fWidok.UstawTekstKontrolki(FixStr(Dokl(1), p->getIloscOkresu()));
}

}  // namespace lurax
