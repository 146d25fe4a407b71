// The estimate window's public operations and the interfaces it answers, handed to the parts
// that own them (uKosztorys_Czesci.h): the window's header names the parts without their
// headers, so these bodies live where the parts are known.
#include "estimate/qt/uKosztorys.h"

#include "estimate/KosztEdytorStan.h"
#include "estimate/qt/uKosztorys_Czesci.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

namespace lurax {

// Hands out a plain pointer while the model's holder keeps ownership, so callers must not delete
// it; it is null while the holder is empty.
TKosztDM* TKosztorys::KosztDM() const { return m_.DM.get(); }
// Dereferences the holder without a test, so the rows must already exist. Code that can run
// earlier asks WierszeSiatki or WierszeOkna, which give null instead.
TKosztorysWiersze& TKosztorys::Wiersze() { return *m_.Wiersze; }
const TKosztorysWiersze& TKosztorys::Wiersze() const { return *m_.Wiersze; }
const TKosztorysWiersze* TKosztorys::WierszeSiatki() const { return m_.Wiersze.get(); }
IKosztEdytor* TKosztorys::GetEdytor() const { return m_.Edytor; }
TKosztEdytorOkno* TKosztorys::OknoEdytora() const { return m_.EdytorOkna.get(); }

TKosztorysTryb& TKosztorys::TrybOkna() { return m_.Tryb; }
// Sets the flag alone: nothing is refreshed or redrawn here, so a caller that needs the change on
// screen has to ask for that separately. UstawRozliczanieOkna writes the same field.
void TKosztorys::UstawRozliczanie(bool rozliczanie) { m_.Rozliczanie = rozliczanie; }
void TKosztorys::UstawWyborDlaWki(bool wki) { m_.WyborDlaWki = wki; }
bool TKosztorys::BledyIgnorowane() const { return m_.IgnorujBledy; }
void TKosztorys::UstawIgnorujBledy(bool ignoruj) { m_.IgnorujBledy = ignoruj; }
void TKosztorys::UstawSzkolke(bool szkolka) { m_.Szkolka = szkolka; }
void TKosztorys::UstawWierszEdytowany(int wiersz) { m_.WierszEdytowany = wiersz; }

// ---------------------------------------------------------------- what the rows read

TWermatMgr* TKosztorys::Menedzer() { return m_.WermatMgr.get(); }
int TKosztorys::Tryb() const { return m_.Tryb.Biezacy(); }
// Comes out as 0 until the print part has been given its controls, because the view holding the
// pages is made only then.
int TKosztorys::StronyWydruku() const { return c_->Druk.Strony(); }
bool TKosztorys::Rozliczanie() const { return m_.Rozliczanie; }
bool TKosztorys::OknoSamouczka() const { return m_.Szkolka; }
TStanZaznaczania& TKosztorys::Zaznaczanie() { return m_.Stan; }
bool TKosztorys::EdytorOpisuOtwarty(int row) const { return c_->Opis.Otwarty(row); }

// ---------------------------------------------------------------- events, printing, opening

void TKosztorys::UstawAutozapis() { c_->Zdarzenia.UstawAutozapis(); }
void TKosztorys::AppIdle() { c_->Zdarzenia.Bezczynnosc(); }
void TKosztorys::ShowFirstTip(bool asked) { c_->Wskazowki.Pokaz(asked); }
// The null test has to come first: no editor may be installed yet, and that counts as not working.
bool TKosztorys::EdytorPracuje() const { return m_.Edytor && m_.Edytor->Pracuje(); }
void TKosztorys::WybierzWiersz(int row) { c_->Zdarzenia.WybierzWiersz(row); }

TEmfViewer* TKosztorys::PodgladWydrukow() { return c_->Druk.Podglad(); }
void TKosztorys::MenuExcel(QWidget* przycisk) { c_->Druk.MenuExcel(przycisk); }
void TKosztorys::OknoWydrukuZamkniete(TLurForm* okno) { c_->Druk.OknoZamkniete(okno); }
// Unlike Menedzer, which returns whatever manager the model holds, this one gives null when the
// manager has no estimate in it.
TWermatMgr* TKosztorys::MenedzerWydrukow() { return c_->Druk.Menedzer(); }
// The step number travels as the parameter of a Drukuj message instead of being run by a direct
// call to Krok.
void TKosztorys::KrokWydruku(int krok) { c_->Druk.Zaplanuj(krok); }
void TKosztorys::PoziomyStronyKosztorysu() { c_->Druk.PoziomyStronyKosztorysu(); }

void TKosztorys::OtworzPlik(const std::string& fileName) { c_->Otwieranie.OtworzPlik(fileName); }
void TKosztorys::ImportujPlik(const std::string& fileName) { c_->Otwieranie.ImportujPlik(fileName); }
void TKosztorys::PokazZnaleziony(const std::string& symbol, const std::string& where, const std::string& detail) {
    c_->Otwieranie.PokazZnaleziony(symbol, where, detail);
}
void TKosztorys::PokazZnalezionyWTresci(const std::string& symbol, const std::string& where,
                                        const std::string& detail) {
    c_->Otwieranie.PokazZnalezionyWTresci(symbol, where, detail);
}
bool TKosztorys::MoznaRozmiescic() const { return c_->Otwieranie.MoznaRozmiescic(); }
bool TKosztorys::AktywnyPartner() const { return c_->Otwieranie.AktywnyPartner(); }
void TKosztorys::OtworzZbiory(bool ogolne, bool katalogowe, bool poziomy) {
    c_->Otwieranie.OtworzZbiory(ogolne, katalogowe, poziomy);
}
void TKosztorys::ZamknijPoziomCen(int kind, const std::string& symbol) {
    c_->Otwieranie.ZamknijPoziomCen(kind, symbol);
}
void TKosztorys::OdswiezPoZaokragleniu() { c_->Otwieranie.OdswiezPoZaokragleniu(); }
void TKosztorys::OdswiezPoOpcjachWydruku() { c_->Otwieranie.OdswiezPoOpcjachWydruku(); }
// Needs no built parts, as the search is a static function of the opening part. The cast turns
// both a missing window and one of another class into null.
TKosztorys* TKosztorys::PrzywrocOkno(const std::string& symbol, bool rozliczanie, const TKosztorys* pomin) {
    return dynamic_cast<TKosztorys*>(TKosztorysOtwieranie::PrzywrocOkno(symbol, rozliczanie, pomin));
}

// ---------------------------------------------------------------- modes, layout, keys

void TKosztorys::UstawTryb(int n) { c_->Tryby.UstawTryb(n); }
void TKosztorys::OdswiezStan() { c_->Tryby.OdswiezStan(); }
void TKosztorys::PokazTryb() { c_->Uklad.PokazTryb(); }
// Only the presence of a sender counts: a click that names its button passes true, a call from
// code with nullptr passes false.
void TKosztorys::bWybNowyClick(QObject* sender) { c_->Tryby.NowyLubWybor(sender != nullptr); }
void TKosztorys::PoziomyAnulowane() { c_->Tryby.PoziomyAnulowane(); }
// Clears the flag directly in the steps kept by the modes part and does nothing more, unlike
// PoziomyAnulowane, which hands the whole case over.
void TKosztorys::PoziomyOdrzucone() { c_->Tryby.Kroki().OtwarcieUdane = false; }
void TKosztorys::hbAccept(QObject*) { c_->Tryby.Akceptuj(); }
void TKosztorys::hbCancel(QObject*) { c_->Tryby.Anuluj(); }
void TKosztorys::UstawHintBar() { c_->Tryby.UstawHintBar(); }
std::string TKosztorys::Symbol() const { return c_->Tryby.Symbol(); }

// The base form goes first, so what the layout part sets afterwards is not overwritten by it.
void TKosztorys::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    c_->Uklad.WygladAktywny();
}
void TKosztorys::ApplyColors() { c_->Uklad.Przerysuj(); }
void TKosztorys::SourceWindowChanged() { c_->Uklad.ZrodloZmienione(); }

bool TKosztorys::OknoDostepne(const std::string& klasa) { return KlasaOknaDostepna(klasa); }
void TKosztorys::gridKeyDown(int& key, TShiftState shift) { c_->Klawisze.KlawiszSiatki(key, shift); }
void TKosztorys::Nacisnij(TLurBtn* b, TShiftState shift) { c_->Klawisze.Nacisnij(b, shift); }
// The grid's keys get the first try, and the base form sees only a key that the keys part did not
// take. The key is passed by reference, so a handler can change it for whoever comes next.
void TKosztorys::FormKeyDown(int& key, TShiftState shift) {
    if (!c_->Klawisze.KlawiszSiatkiDlaFormy(key, shift)) TLurForm::FormKeyDown(key, shift);
}
bool TKosztorys::KlawiszOkna(int key, TShiftState shift) const { return c_->Wybor.KlawiszOkna(key, shift); }

// ---------------------------------------------------------------- editing, marking, tutorial

TKosztorysEdycja& TKosztorys::Edycja() { return c_->Edycja; }
TKosztorysTyp& TKosztorys::Typ() { return c_->Typ; }
TWybPozCen* TKosztorys::WyborZListy() const { return m_.ListaWyboru; }

std::uint8_t TKosztorys::PrzerzutSprawdz(bool& single, bool prepare) {
    return c_->Zaznaczanie.Sprawdz(single, prepare);
}
void TKosztorys::PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) { c_->Zaznaczanie.Pobierz(kind, items); }
// Only leaves a mark in the shared marking state; no selection is changed at this point.
void TKosztorys::PrzerzutWykonany() { m_.Stan.AnulujPoPrzerzucie = true; }
void TKosztorys::MenuWklejania(int x, int y) { c_->Wklejanie.Menu(x, y); }

TPozycja* TKosztorys::PozycjaWWierszu(int row) const { return c_->Szkolka.PozycjaWWierszu(row); }
int TKosztorys::WierszGrupy(int n) const { return c_->Szkolka.WierszGrupy(n); }
std::string TKosztorys::TekstPolaEdytora(int n) const { return c_->Szkolka.TekstPolaEdytora(n); }

// Static in the messages part, so an event type can be asked for before the parts are built.
QEvent::Type TKosztorys::Komunikat(TKomunikat k) { return TKosztorysKomunikaty::Typ(k); }
void TKosztorys::Wyslij(TKomunikat k, std::intptr_t wParam) { c_->Komunikaty.Wyslij(k, wParam); }
// Before the parts are built and after they went, the form handles its events itself.
bool TKosztorys::event(QEvent* e) { return (c_ && c_->Komunikaty.Obsluz(e)) || TLurForm::event(e); }

// ---------------------------------------------------------------- the faces other units see

bool TKosztorys::OknaRozmieszczone() const {
    // The services are optional callbacks, so each is tested before its call. With none set the
    // windows count as not arranged.
    return UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone();
}
void TKosztorys::RozmiescOkna() {
    if (UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
}
void TKosztorys::OtworzDlaZaznaczonych(const std::string& klasa) {
    // Passes this window along with the class name; without the service the request is dropped
    // with no message.
    if (UslugiKosztorysu().OtworzOkno) UslugiKosztorysu().OtworzOkno(klasa, this);
}
IKosztEdytor* TKosztorys::EdytorWierszy() const { return m_.Edytor; }
TKosztDM* TKosztorys::DaneKatalogow() { return m_.DM.get(); }
TKosztorysWiersze* TKosztorys::WierszeOkna() { return m_.Wiersze.get(); }
TKosztEdytorOkno* TKosztorys::EdytorSiatkiJesli() { return m_.EdytorOkna.get(); }
// Dereferences kostree untested, so it must be set before the call.
TKosTree& TKosztorys::DrzewoKosztorysow() { return *kostree; }
bool TKosztorys::DlaWki() const { return m_.WyborDlaWki; }
void TKosztorys::UstawRozliczanieOkna(bool rozliczanie) { m_.Rozliczanie = rozliczanie; }
TKosztorysOtwieranie& TKosztorys::CzescOtwierania() { return c_->Otwieranie; }
TKosztorysTryby& TKosztorys::CzescTrybow() { return c_->Tryby; }
TKosztorysZdarzenia& TKosztorys::CzescZdarzen() { return c_->Zdarzenia; }
// The assistant reaches row positions and editor fields through this part. Unlike event, the
// bodies that hand out parts do not test c_, so they may be called only while the parts exist.
TKosztorysSzkolka& TKosztorys::CzescSzkolki() { return c_->Szkolka; }

}  // namespace lurax
