/*
 * Edits the names of an estimate: the works, the location, the CPV code and the three parties.
 * FormInit copies them from the manager's estimate into the fields, and nothing goes back until
 * the accept, when Zapisz writes them all behind one undo copy. One check box switches between a
 * single free name and the split into three names, and UaktualnijEvent brings visibility, colours
 * and hints into line after each change of focus or mode. The numbering of the name fields in
 * TNazwyKoszt ties loading and saving together through Pole. Menedzer and TrybNowy must be set
 * before the window is first shown.
 */
#include "estimate/dialogs/title/uKosztNazwyEdycja.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/WermatMgr.h"
#include "estimate/SlownikNazw.h"
#include "estimate/dialogs/title/uKosztCPV.h"
#include "estimate/dialogs/title/uKosztInfo.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextBlock>

namespace lurax {
namespace {

// The short mask takes eight digits, the full one adds a dash and a ninth; UstawCPV chooses
// between them. Positions not filled in are spaces, so code read from the field is trimmed before
// its length is judged.
constexpr const char* kMaskaKrotka = "99999999;1; ";
constexpr const char* kMaskaPelna = "99999999-9;1; ";
// The fields start at 130 and are 500 wide, so they end at 630, ten pixels short of the button
// column at 640.
constexpr int kLewa = 130, kSzer = 500, kPrawa = 640;

// Strips spaces and line ends from the tail but only spaces from the front: " 45 \r\n" gives "45".
// Text made of spaces alone gives an empty string.
std::string BezSpacji(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
    std::size_t p = 0;
    while (p < s.size() && s[p] == ' ') ++p;
    return s.substr(p);
}

// The name of the works: up to four lines; Enter adds a line while there is room, and the
// arrows leave it at its first and last line.
class TMemoNazwy : public QPlainTextEdit {
public:
    // Tab leaves the field instead of typing a tab. Scroll bars are off, as the field is sized for
    // its four lines.
    TMemoNazwy(QWidget* parent, TLurForm* forma) : QPlainTextEdit(parent), forma_(forma) {
        setTabChangesFocus(true);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The keypad modifier is left out of the test, so the Enter of the numeric keypad works
        // like the main one.
        const bool bez = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // This is a copy of the cursor; its moves and insertions show in the field's own cursor
        // only after setTextCursor.
        QTextCursor c = textCursor();
        const int linia = c.blockNumber(), linie = document()->blockCount();
        if (bez && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            // With three lines Enter adds a fourth. With four lines it steps down from the first
            // three, and from the last one it goes on to the next field.
            if (linie < 4) {
                c.insertBlock();
                setTextCursor(c);
            } else if (linia < linie - 1) {
                c.movePosition(QTextCursor::NextBlock);
                setTextCursor(c);
            } else {
                forma_->FocusNext();
            }
            return;
        }
        // Line wrapping is off, so a block is exactly one line on screen and its number is enough
        // to recognise the first and the last.
        if (bez && e->key() == Qt::Key_Up && linia == 0) return forma_->FocusPrev();
        if (bez && e->key() == Qt::Key_Down && linia == linie - 1) return forma_->FocusNext();
        // The first letter of each line is upper case.
        const QString t = e->text();
        // Only a single printable character typed at the start of a line is changed; typing over a
        // selection takes the ordinary path.
        if (t.size() == 1 && t[0].isPrint() && c.positionInBlock() == 0 && !c.hasSelection()) {
            const std::string znak = FromQ(t);
            // AnsiUpCase works on one byte, so a character that FromQ turns into more than one
            // goes to the default handling unchanged.
            if (znak.size() == 1) {
                c.insertText(ToQ(std::string(1, AnsiUpCase(znak[0]))));
                setTextCursor(c);
                return;
            }
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    // Not owned; used only to move the focus between the window's fields.
    TLurForm* forma_;
};

// Joins the lines with CR LF and puts none after the last: lines "A" and "B" give "A\r\nB", an
// empty field an empty string.
std::string TekstMemo(const QPlainTextEdit* m) {
    std::string wynik;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
        if (b != m->document()->begin()) wynik += "\r\n";
        wynik += FromQ(b.text());
    }
    return wynik;
}

}  // namespace

TKosztNazwyEdycja::TKosztNazwyEdycja() = default;
// The focus signal comes from the application, which outlives this window. It is cut before the
// base classes delete the child controls, as a focus change at that point would run the handler on
// an object already half destroyed.
TKosztNazwyEdycja::~TKosztNazwyEdycja() { QObject::disconnect(fokus_); }

// ---------------------------------------------------------------- creation

void TKosztNazwyEdycja::FormCreate() {
    SetCaption("Nazwy kosztorysowe");
    SetFixedWidth(796);
    SetFixedHeight(490);
    Zbuduj();
    PlaceInParent(40);
    // The parties' cards are looked up according to the split, so the dictionary is read again
    // before the look of the window is refreshed.
    QObject::connect(cbBezPodzialu, &QCheckBox::toggled, this, [this](bool) {
        WczytajSlownik();
        UaktualnijEvent();
    });
    // Focus moving to another window, or out of the program (a null widget), is ignored, so the
    // last field stays highlighted meanwhile.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* teraz) {
        if (teraz && isAncestorOf(teraz)) UaktualnijEvent();
    });
}

namespace {

// The label sits three pixels below the given y, which sets its 18-pixel height about level with a
// 22-pixel field placed at the same y.
QLabel* Etykieta(QWidget* p, const std::string& tekst, int x, int y, int w = 118) {
    auto* l = new QLabel(ToQ(tekst), p);
    l->setGeometry(x, y + 3, w, 18);
    return l;
}

TLurTekst* Tekst(QWidget* p, const char* nazwa, int x, int y, int w, int wielkie) {
    auto* e = new TLurTekst(p);
    e->setObjectName(QString::fromLatin1(nazwa));
    e->setGeometry(x, y, w, 22);
    e->SetWielkieLitery(wielkie);
    return e;
}

// The button does not take the focus, so after a click the field being edited is still the focused
// one; OtworzCPV relies on this.
TLurBtn* Przycisk(QWidget* p, const char* nazwa, const std::string& opis, TLurBtnTyp typ, const std::string& podp,
                  QRect r) {
    auto* b = new TLurBtn(p);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->SetOpis(opis);
    b->SetTyp(typ);
    b->setToolTip(ToQLinie(podp));
    b->setGeometry(r);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

void TKosztNazwyEdycja::Zbuduj() {
    auto* p = new QWidget(pFrame);
    SetAlign(p, alClient);
    ZbudujNazwy(p);
    ZbudujLokalizacje(p);
    ZbudujStrony(p);
    ZbudujPrzyciski(p);
    // Runs after every part is built, since it picks up only the controls that exist by now. The
    // memo is named separately because it is not a TCustomLurEdit. The address labels install the
    // filter themselves in ZbudujStrony.
    for (QWidget* w : p->findChildren<QWidget*>()) {
        if (auto* ed = dynamic_cast<TCustomLurEdit*>(w)) ed->SetBorderStyle(bsSingle);
        if (dynamic_cast<TCustomLurEdit*>(w) || w == edKosztorys) w->installEventFilter(this);
    }
}

void TKosztNazwyEdycja::ZbudujNazwy(QWidget* p) {
    cbBezPodzialu = new QCheckBox(ToQ("bez &podziału na budowę / obiekt / rodzaj robót"_cp), p);
    cbBezPodzialu->setObjectName(QStringLiteral("cbBezPodzialu"));
    cbBezPodzialu->setGeometry(kLewa, 4, 330, 20);
    cbZapiszSlownik = new QCheckBox(ToQ("&Zapisz również w słowniku"_cp), p);
    cbZapiszSlownik->setObjectName(QStringLiteral("cbZapiszSlownik"));
    cbZapiszSlownik->setGeometry(kLewa + 340, 4, 200, 20);

    QLabel* lNazwa = Etykieta(p, "&Nazwa robót:"_cp, 8, 30);
    // The memo and the panel with the three split names take the same place on the window;
    // UaktualnijEvent shows one and hides the other.
    edKosztorys = new TMemoNazwy(p, this);
    edKosztorys->setObjectName(QStringLiteral("edKosztorys"));
    edKosztorys->setGeometry(kLewa, 28, kSzer, 76);
    lNazwa->setBuddy(edKosztorys);
    pNazwyBudObRR = new TPanelEx(p);
    pNazwyBudObRR->SetBevelOuter(bvNone);
    pNazwyBudObRR->setGeometry(0, 28, kLewa + kSzer, 78);
    auto* pn = pNazwyBudObRR;
    const std::string etykiety[] = {"- &budowa :", "- &obiekt :", "- &rodzaj robót :"_cp};
    edBudowa = new TLurTekst(pn);
    edObiekt = new TLurTekst(pn);
    edRRobot = new TLurTekst(pn);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(ToQ(etykiety[i]), pn);
        l->setGeometry(8, i * 26 + 3, 118, 18);
        // The buddy receives the focus when the label's Alt letter is pressed. The rows are 26
        // pixels apart, so the third field ends at 74, within the panel's 78.
        l->setBuddy(i == 0 ? static_cast<QWidget*>(edBudowa) : i == 1 ? static_cast<QWidget*>(edObiekt) : edRRobot);
    }
    const char* nazwy[] = {"edBudowa", "edObiekt", "edRRobot"};
    TLurTekst* pola[] = {edBudowa, edObiekt, edRRobot};
    for (int i = 0; i < 3; ++i) {
        pola[i]->setObjectName(QString::fromLatin1(nazwy[i]));
        pola[i]->setGeometry(kLewa, i * 26, kSzer, 22);
        pola[i]->SetWielkieLitery(1);
    }
}

void TKosztNazwyEdycja::ZbudujLokalizacje(QWidget* p) {
    QLabel* lLok = Etykieta(p, "&Lokalizacja :"_cp, 8, 110);
    edLokaliz1 = Tekst(p, "edLokaliz1", kLewa, 110, kSzer, 0);
    lLok->setBuddy(edLokaliz1);
    edLokaliz2 = Tekst(p, "edLokaliz2", kLewa, 134, kSzer, 1);
    QLabel* lCpv = Etykieta(p, "Kod &CPV :", 8, 164);
    edCPVsymbol = new TLurEdit(p);
    edCPVsymbol->setObjectName(QStringLiteral("edCPVsymbol"));
    edCPVsymbol->setGeometry(kLewa, 164, 96, 22);
    // Starts with the short mask, as there is no code yet; UstawCPV widens it once eight digits
    // are present.
    edCPVsymbol->SetEditMask(kMaskaKrotka);
    lCpv->setBuddy(edCPVsymbol);
    // The handler can reach edCPVnazwa through UstawCPV, and that field is made only on the next
    // line, so nothing may change the code in between.
    edCPVsymbol->OnChange = [this](QObject*) { edCPVsymbolChange(); };
    edCPVnazwa = Tekst(p, "edCPVnazwa", kLewa + 100, 164, kSzer - 100, 1);
}

void TKosztNazwyEdycja::ZbudujPrzyciski(QWidget* p) {
    btnKomentarz = Przycisk(p, "btnKomentarz", "&Komentarz / notatka", sbWlasny,
                            "Komentarz do kosztorysu (drukowany na stronie tytułowej)"_cp, QRect(kPrawa, 28, 140, 30));
    btnOpisTechn = Przycisk(p, "btnOpisTechn", "&Dane techn.-ekonom.", sbWlasny,
                            "Dane techniczno-ekonomiczne (skrócony przedmiar)"_cp, QRect(kPrawa, 64, 140, 30));
    btnOpisTechn->OnClick = [this](QObject*) { btnOpisTechnClick(); };
    btnWyborCPV = Przycisk(p, "btnWyborCPV", "Wybór"_cp, sbF4, "F4 - Wybór ze Wspólnego Słownika Zamówień"_cp,
                           QRect(kPrawa, 160, 70, 30));
    btnKomentarz->OnClick = [this](QObject*) { btnKomentarzClick(); };
    btnWyborCPV->OnClick = [this](QObject*) { OtworzCPV(); };
    // Pointers to the members, so one loop can both create the buttons and fill the members in.
    TLurBtn** wybory[] = {&btnWyborZamaw, &btnWyborWykon, &btnWyborSporz};
    const char* nazwyWyb[] = {"btnWyborZamaw", "btnWyborWykon", "btnWyborSporz"};
    for (int i = 0; i < 3; ++i) {
        // The address book is not part of this program: the buttons stay, disabled, with
        // their hint.
        *wybory[i] = Przycisk(p, nazwyWyb[i], "Wybór"_cp, sbF4, "F4 - Wybór z kartoteki"_cp,
                              QRect(kPrawa, 198 + i * 78, 70, 30));
        (*wybory[i])->setEnabled(false);
    }
}

// The tables list the parties in one order: Zamaw, Wykon, Sporz. The same order indexes karty_ and
// the address labels in eventFilter, so a change here has to be made there too.
void TKosztNazwyEdycja::ZbudujStrony(QWidget* p) {
    const std::string opisy[] = {"Zamawiający :"_cp, "Wykonawca :", "Sporządzający :"_cp};
    const char* nazwy[3][4] = {{"edZamawOpis", "edZamawNazwa1", "edZamawNazwa2", "edZamawAdres"},
                               {"edWykonOpis", "edWykonNazwa1", "edWykonNazwa2", "edWykonAdres"},
                               {"edSporzOpis", "edSporzNazwa1", "edSporzNazwa2", "edSporzAdres"}};
    TLurEdit** opisyPola[] = {&edZamawOpis, &edWykonOpis, &edSporzOpis};
    TLurTekst** pola[3][3] = {{&edZamawNazwa1, &edZamawNazwa2, &edZamawAdres},
                              {&edWykonNazwa1, &edWykonNazwa2, &edWykonAdres},
                              {&edSporzNazwa1, &edSporzNazwa2, &edSporzAdres}};
    QLabel** adresy[] = {&lblZamawAdres, &lblWykonAdres, &lblSporzAdres};
    for (int s = 0; s < 3; ++s) {
        // Each party takes 78 pixels: the blocks start at 198, 276 and 354, with rows 24 apart
        // inside.
        const int y = 198 + s * 78;
        auto* opis = new TLurEdit(p);
        opis->setObjectName(QString::fromLatin1(nazwy[s][0]));
        opis->setGeometry(8, y, 118, 22);
        opis->SetText(opisy[s]);
        // The captions come from the title-page template, which is edited elsewhere.
        opis->setEnabled(false);
        *opisyPola[s] = opis;
        for (int i = 0; i < 3; ++i) {
            auto* e = new TLurTekst(p);
            e->setObjectName(QString::fromLatin1(nazwy[s][i + 1]));
            e->setGeometry(kLewa, y + i * 24, kSzer, 22);
            // The third field of a party, its address, gets a different letter-case setting from
            // the two name lines.
            e->SetWielkieLitery(i == 2 ? 0 : 1);
            *pola[s][i] = e;
        }
        *adresy[s] = new QLabel(ToQ("- adres :"), p);
        (*adresy[s])->setGeometry(40, y + 51, 88, 18);
        (*adresy[s])->installEventFilter(this);
    }
}

// ---------------------------------------------------------------- showing and loading

void TKosztNazwyEdycja::FormInit() {
    // The order matters: the mode is set first, the data is loaded next, UaktualnijEvent then
    // shows the right name fields, and only after that can UstawFokus choose among them. A failed
    // load is reported and the window still opens.
    TBusyCursorScope zajety;
    UstawTryb();
    try {
        Laduj();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    UaktualnijEvent();
    UstawFokus();
}

void TKosztNazwyEdycja::UstawTryb() {
    if (TrybNowy) {
        SetCaption("Wprowadzanie nazw kosztorysowych");
        hb->SetTextAccept("&Dalej");
        hb->SetAcceptHint("Alt+D - akceptacja podanych nazw");
        hb->SetTextCancel("Cofnij");
        hb->SetCancelHint("Esc - anulowanie nowego kosztorysu");
    } else {
        SetCaption("Edycja nazw kosztorysowych");
        hb->SetTextAccept("&Akceptuj");
        hb->SetTextCancel("Anuluj");
        hb->SetCancelHint("Esc - anulowanie zmian w nazwach"_cp);
    }
    // Ticked by default for a new estimate. For an existing one it is cleared here and kept hidden
    // by UaktualnijEvent, so Zapisz passes false to the dictionary.
    cbZapiszSlownik->setChecked(TrybNowy);
}

void TKosztNazwyEdycja::Laduj() {
    // Without an estimate the fields keep the state they were built in.
    if (!Menedzer || !Menedzer->JestWermat()) return;
    const TNazwyKoszt& n = Menedzer->getWermat().Nazwy();
    // The box shows the opposite of the stored flag. Changing it fires toggled, which already
    // reads the dictionary, but an unchanged state fires nothing, hence the call of WczytajSlownik
    // further down.
    cbBezPodzialu->setChecked(!n.PodzialBudObRR());
    edKosztorys->setPlainText(ToQLinie(n.getPole(TNazwyKoszt::kProstaNazwa)));
    // Walks the field numbers from the first to the last; each must have its control in Pole's
    // table.
    for (int i = TNazwyKoszt::kBudowa; i <= TNazwyKoszt::kSporzAdres; ++i) Pole(i)->SetText(n.getPole(i));
    UstawCPV(n.getCPVsymbol(), n.getCPVnazwa());
    WczytajSlownik();
    WczytajOpisyStron();
}

// Reads ahead what the dictionary has for this estimate: the names that F10 puts into the fields
// and the numbers of the parties' cards, which Zapisz stores. Without a dictionary or an estimate
// the earlier values stay.
void TKosztNazwyEdycja::WczytajSlownik() {
    if (!Slownik || !Menedzer || !Menedzer->JestWermat()) return;
    const std::string symbol = Menedzer->getWermat().SymbolBezKresek();
    slownikBudowa_ = Slownik->Nazwa(symbol, 1);
    slownikObiekt_ = Slownik->Nazwa(symbol, 3);
    const std::string lok = Slownik->Nazwa(symbol, 2);
    // Always stored as two lines, so F10 can take them apart with LiniaNr even when the second one
    // is empty.
    slownikLokalizacja_ = BezSpacji(LiniaNr(1, lok)) + "\r\n" + LiniaNr(2, lok);
    Slownik->KartyFirm(symbol, !cbBezPodzialu->isChecked(), karty_[0], karty_[1], karty_[2]);
    for (int i = 0; i < 3; ++i) {
        TKartaFirmy karta;
        // Number 0 means no card. The text is empty for it, as well as when there is no card
        // source or the card is not found.
        kartyTekst_[i] = Karty && karty_[i] != 0 && Karty->ZnajdzKarte(karty_[i], karta)
                             ? karta.Nazwa1 + "\r\n" + karta.Nazwa2 + "\r\n" + karta.AdresPelny
                             : std::string();
    }
}

// Maps a field number to its control by its distance from kBudowa, so the table must follow the
// order of the constants: kBudowa itself gives index 0, edBudowa. A number outside the range gives
// null; the loops in Laduj and Zapisz stay inside it.
TLurTekst* TKosztNazwyEdycja::Pole(int n) const {
    TLurTekst* const pola[] = {edBudowa,      edObiekt,      edRRobot,      edLokaliz1,    edLokaliz2,
                               edZamawNazwa1, edZamawNazwa2, edZamawAdres,  edWykonNazwa1, edWykonNazwa2,
                               edWykonAdres,  edSporzNazwa1, edSporzNazwa2, edSporzAdres};
    return n >= TNazwyKoszt::kBudowa && n <= TNazwyKoszt::kSporzAdres ? pola[n - TNazwyKoszt::kBudowa] : nullptr;
}

// ---------------------------------------------------------------- CPV code

void TKosztNazwyEdycja::UstawCPV(const std::string& kod, const std::string& nazwa) {
    // Keeps the first eight characters, without blanks, as the code already handled: "45000000-7"
    // leaves "45000000", whose length of 8 selects the full mask. edCPVsymbolChange compares with
    // this value to avoid a second search.
    kodCPV_ = BezSpacji(kod.substr(0, std::min<std::size_t>(8, kod.size())));
    // Setting the mask or the text may fire OnChange, which would lead back here; the flag makes
    // edCPVsymbolChange ignore it, and the guard clears it even on an exception.
    ustawianieCPV_ = true;
    auto koniec = qScopeGuard([this] { ustawianieCPV_ = false; });
    // The cursor is put back after the text is replaced, so someone typing the code can carry on
    // from the same place.
    const int kursor = edCPVsymbol->SelStart();
    const std::string maska = kodCPV_.size() == 8 ? kMaskaPelna : kMaskaKrotka;
    // The mask goes in before the text, as the short one has no room for the dash and the ninth
    // digit.
    if (edCPVsymbol->EditMask() != maska) edCPVsymbol->SetEditMask(maska);
    edCPVsymbol->SetEditText(ToQ(kod));
    edCPVsymbol->SetCursor(kursor);
    edCPVnazwa->SetText(nazwa);
}

// Reacts to typing in the code field. An emptied field clears the name too; a code that is still
// incomplete waits for more digits.
void TKosztNazwyEdycja::edCPVsymbolChange() {
    if (ustawianieCPV_) return;
    const std::string tekst = FromQ(edCPVsymbol->EditText());
    const std::string osiem = BezSpacji(tekst.substr(0, std::min<std::size_t>(8, tekst.size())));
    if (osiem.empty()) {
        UstawCPV({}, {});
        return;
    }
    // After "4500" nothing happens; the eighth digit starts the search. Typing the ninth leaves
    // the first eight the same, so the search is not repeated.
    if (osiem.size() != 8 || osiem == kodCPV_) return;
    std::string kod, nazwa;
    // A code that is found brings its full form and name. An unknown one stays as typed with the
    // name already there, and passing it through UstawCPV still switches the mask and remembers
    // the digits.
    if (SzukajCPV && SzukajCPV(osiem, kod, nazwa)) UstawCPV(kod, nazwa);
    else UstawCPV(tekst, edCPVnazwa->Text());
}

void TKosztNazwyEdycja::OtworzCPV() {
    // The focus stays in the name field if it was there; from anywhere else it moves to the code,
    // so it is on a CPV field when the browser closes.
    if (QApplication::focusWidget() != edCPVnazwa) edCPVsymbol->setFocus();
    TKosztCPV* cpv = nullptr;
    try {
        cpv = TLurForm::Create<TKosztCPV>(this);
        cpv->Kod = FromQ(edCPVsymbol->EditText());
        // The choice comes back through this callback while the browser still exists. The browser
        // belongs to this window, so the captured pointer stays valid.
        cpv->OnWybor = [this](TKosztCPV* s) { UstawCPV(s->Kod, s->Nazwa); };
        cpv->show();
    } catch (...) {
        delete cpv;  // opening failed: nothing to tell
    }
}

void TKosztNazwyEdycja::btnKomentarzClick() {
    // The comment window stores its text in the estimate at its own accept, not through Zapisz, so
    // an estimate has to be there already.
    if (!Menedzer || !Menedzer->JestWermat()) return;
    TKosztInfo* info = nullptr;
    try {
        info = TLurForm::Create<TKosztInfo>(this);
        // The manager is handed over rather than the estimate, since an undo may put another
        // estimate object in its place while the comment window is open.
        info->UstawMenedzer(Menedzer);
        info->TylkoKomentarz();
        info->show();
    } catch (...) {
        delete info;
    }
}

// ---------------------------------------------------------------- applying

void TKosztNazwyEdycja::Zapisz() {
    // The undo copy is taken before the first change. From here on an exception makes the guard
    // call Cofnij, so the estimate is not left with half of the names written.
    Menedzer->DodajKopie("Zmiana nazw kosztorysowych");
    auto cofnij = qScopeGuard([this] { Menedzer->Cofnij(); });
    // Fetched only after the undo copy is made, so the reference is to the object the manager
    // holds from then on.
    TWermat2& k = Menedzer->getWermat();
    TNazwyKoszt& n = k.Nazwy();
    n.setPodzialBudObRR(!cbBezPodzialu->isChecked());
    n.setPole(TNazwyKoszt::kProstaNazwa, TekstMemo(edKosztorys));
    // The numbered fields are written in two runs, with the CPV code and name, which have setters
    // of their own, between them.
    for (int i = TNazwyKoszt::kBudowa; i <= TNazwyKoszt::kLokaliz2; ++i) n.setPole(i, Pole(i)->Text());
    n.setCPVsymbol(FromQ(edCPVsymbol->EditText()));
    n.setCPVnazwa(edCPVnazwa->Text());
    for (int i = TNazwyKoszt::kZamawNazwa1; i <= TNazwyKoszt::kSporzAdres; ++i) n.setPole(i, Pole(i)->Text());
    // The card numbers come from the last WczytajSlownik, so they match the current state of the
    // split box.
    n.KartaZamaw = karty_[0];
    n.KartaWykon = karty_[1];
    n.KartaSporz = karty_[2];
    // Still covered by the guard: if writing to the dictionary fails, the changes in the estimate
    // are undone as well.
    if (Slownik) n.ZapiszDoSlownika(*Slownik, cbZapiszSlownik->isChecked());
    // Dismissed before the callback, so an exception thrown by the listener no longer undoes names
    // that are already written.
    cofnij.dismiss();
    if (OnZapisano) OnZapisano();
}

// Tells whether leaving the window deserves a question: only for a new estimate that is present,
// for which BrakGrup is false and the kFlagaNowy flag is set. Both the accept and the close ask
// through it.
bool TKosztNazwyEdycja::Pyta() const {
    if (!TrybNowy || !Menedzer || !Menedzer->JestWermat()) return false;
    const TWermat2& k = Menedzer->getWermat();
    return !k.BrakGrup() && k.getFlagi(TWermat2::kFlagaNowy);
}

void TKosztNazwyEdycja::hbAccept(QObject*) {
    if (Pyta() && PokazOkienko("Potwierdź, aby przejść dalej."_cp, "Czy zapisać aktualną postać kosztorysu ?"_cp,
                               mbQuestion, mbTak | mbNie) != mrTak)
        return;
    // Set before close(), so FormCloseQuery does not ask about giving up the estimate and
    // FormClose reports an accept. If Zapisz throws, the guard takes it back and the window stays
    // open as not accepted.
    zaakceptowane_ = true;
    auto nieudane = qScopeGuard([this] { zaakceptowane_ = false; });
    Zapisz();
    nieudane.dismiss();
    close();
}

// Asks only when a new estimate is about to be abandoned; after an accept the window closes at
// once.
bool TKosztNazwyEdycja::FormCloseQuery() {
    if (zaakceptowane_ || !Pyta()) return true;
    return PokazOkienko("Potwierdź !"_cp, "Czy na pewno chcesz zrezygnować z utworzonego kosztorysu ?"_cp, mbQuestion,
                        mbTak | mbNie) == mrTak;
}

void TKosztNazwyEdycja::FormClose(TCloseAction& action) {
    TLurForm::FormClose(action);
    // Closing moves the focus, and by now the handler must not run any more. The destructor
    // disconnects again, which does nothing the second time.
    QObject::disconnect(fokus_);
    // Only a new estimate has somebody waiting for the result; the flag tells an accept from a
    // cancel.
    if (TrybNowy && OnZamkniecie) OnZamkniecie(this, zaakceptowane_);
}

// ---------------------------------------------------------------- keys and looks

void TKosztNazwyEdycja::FormKeyDown(int& key, TShiftState shift) {
    QWidget* f = QApplication::focusWidget();
    const bool edycja = dynamic_cast<TCustomLurEdit*>(f) != nullptr;
    // These shortcuts apply to the one-line fields without modifiers; the memo handles its own
    // Enter and arrows in TMemoNazwy.
    if (shift == 0 && edycja) {
        switch (key) {
            // Enter only moves on in the fields; the accept has its Alt key.
            case Qt::Key_Return:
            case Qt::Key_Enter: return;
            case Qt::Key_Up:
                key = 0;
                FocusPrev();
                return;
            case Qt::Key_Down:
                key = 0;
                FocusNext();
                return;
            case Qt::Key_F4:
                if (f == edCPVsymbol || f == edCPVnazwa) {
                    key = 0;
                    OtworzCPV();
                }
                // In the other fields F4 ends here, without reaching the base class.
                return;
            case Qt::Key_F10: {
                key = 0;
                const bool podzial = !cbBezPodzialu->isChecked();
                // F10 replaces the whole content of the field with the dictionary's text, even
                // when that text is empty.
                if (f == edBudowa) edBudowa->SetText(slownikBudowa_);
                else if (f == edObiekt) edObiekt->SetText(slownikObiekt_);
                else if ((f == edLokaliz1 || f == edLokaliz2) && podzial) {
                    // Both location lines are replaced together, whichever of them has the focus,
                    // and only while the split is on.
                    edLokaliz1->SetText(LiniaNr(1, slownikLokalizacja_));
                    edLokaliz2->SetText(LiniaNr(2, slownikLokalizacja_));
                }
                return;
            }
            default: break;
        }
    }
    // The memo has its own use for Enter, adding or changing lines, so the key is kept from the
    // base class.
    if (shift == 0 && f == edKosztorys && (key == Qt::Key_Return || key == Qt::Key_Enter)) return;
    TLurForm::FormKeyDown(key, shift);
}

bool TKosztNazwyEdycja::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (auto* ed = dynamic_cast<TCustomLurEdit*>(watched)) {
            // Drops the selection when a field loses the focus, keeping the cursor where the
            // selection began, so only the active field can show marked text.
            ed->SetSel(ed->SelStart(), 0);
            ed->setCursorPosition(ed->cursorPosition());
        }
    } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        QLabel* const adresy[] = {lblZamawAdres, lblWykonAdres, lblSporzAdres};
        for (int i = 0; i < 3; ++i)
            if (watched == adresy[i]) {
                // A right click on an address label shows the party's card number in place of its
                // caption: card 17 gives "id=17  z=0". The event ends here.
                adresy[i]->setText(ToQ("id=" + std::to_string(karty_[i]) + "  z=0"));
                return true;
            }
    }
    return TLurForm::eventFilter(watched, e);
}

// Brings the whole window into line with the mode and the focus. It runs after loading, on every
// focus change inside the window, when the split is switched and when the window becomes active,
// so it must be harmless to repeat.
void TKosztNazwyEdycja::UaktualnijEvent() {
    const bool bez = cbBezPodzialu->isChecked();
    pNazwyBudObRR->setVisible(!bez);
    edKosztorys->setVisible(bez);
    cbZapiszSlownik->setVisible(TrybNowy && !bez);
    btnOpisTechn->setEnabled(MoznaEdytowacStrone());
    QWidget* f = QApplication::focusWidget();
    // The check boxes do not keep the focus: it goes back to a field. That change runs this method
    // again through focusChanged, and the focused widget is then read afresh for the lines below.
    if (f == cbBezPodzialu || f == cbZapiszSlownik) {
        UstawFokus();
        f = QApplication::focusWidget();
    }
    // The active field gets the window colour and the others the button face. Disabled fields,
    // such as the parties' captions, are left alone.
    for (QWidget* w : pFrame->findChildren<QWidget*>()) {
        if (auto* ed = dynamic_cast<TCustomLurEdit*>(w); ed && ed->isEnabled())
            ed->SetColor(ed == f ? clWindow : clBtnFace);
    }
    // The memo is a plain Qt control without SetColor, so its background goes through the palette.
    QPalette pal = edKosztorys->palette();
    pal.setColor(QPalette::Base, ToQColor(f == edKosztorys ? clWindow : clBtnFace));
    edKosztorys->setPalette(pal);
    // Remembers the last real field, so UstawFokus can return to it from a check box.
    if (f && isAncestorOf(f) && f != cbBezPodzialu && f != cbZapiszSlownik) ostatniaEdycja_ = f;
    std::string hint;
    if (f == edKosztorys || f == edBudowa || f == edObiekt || f == edRRobot) hint = "Podaj nazwy";
    else if (f == edLokaliz1 || f == edLokaliz2)
        hint = bez ? "Podaj lokalizację robót"_cp : "Podaj lokalizację (adres) budowy"_cp;
    else if (f == edCPVsymbol || f == edCPVnazwa) hint = "F4 - Wybór ze Wspólnego Słownika Zamówień"_cp;
    // The parties' F4 (the address book) is advertised only while its buttons can take it.
    else if (f && dynamic_cast<TLurTekst*>(f) && btnWyborZamaw->isEnabled()) hint = "F4 - Wybór z kartoteki"_cp;
    hb->SetTextCenter(hint);
}

void TKosztNazwyEdycja::UstawFokus() {
    QWidget* cel = nullptr;
    // Asks whether the field would be visible within this window, which works before the window
    // itself is shown. A field hidden by switching the split fails the test, and the choice falls
    // to the lines below: the memo, or the first empty name, or the third name when the first two
    // are filled.
    if (ostatniaEdycja_ && ostatniaEdycja_->isVisibleTo(this) && ostatniaEdycja_->isEnabled()) cel = ostatniaEdycja_;
    else if (cbBezPodzialu->isChecked()) cel = edKosztorys;
    else if (edBudowa->Text().empty()) cel = edBudowa;
    else if (edObiekt->Text().empty()) cel = edObiekt;
    else cel = edRRobot;
    cel->setFocus();
}

void TKosztNazwyEdycja::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // A window that is inactive, blocked or hidden keeps its colours until it becomes active
    // again.
    if (Active() && !Blocked() && isVisible()) UaktualnijEvent();
}

// Builds the help key as "KosztNaz," and a topic, so edLokaliz2 gives "KosztNaz,edLokaliz". The
// tests run from the particular to the general: the named fields and buttons must come before the
// casts that would match any edit or any button.
void TKosztNazwyEdycja::GetHelpTopic(QWidget* c, std::string& key) {
    std::string t = "Main";
    const QString nazwa = c ? c->objectName() : QString();
    if (!c || c == this) t = "Main";
    else if (dynamic_cast<QCheckBox*>(c)) t = nazwa.toStdString();
    else if (c == edCPVsymbol || c == edCPVnazwa) t = "edCPV";
    else if (c == edBudowa || c == edObiekt || c == edRRobot || c == edKosztorys) t = nazwa.toStdString();
    else if (c == edLokaliz1 || c == edLokaliz2) t = "edLokaliz";
    else if (dynamic_cast<TCustomLurEdit*>(c)) t = "edZWS";
    else if (c == btnWyborZamaw || c == btnWyborWykon || c == btnWyborSporz) t = "btnWyborKart";
    else if (c == btnOpisTechn || c == btnKomentarz) t = nazwa.toStdString();
    else if (dynamic_cast<TLurBtn*>(c)) {
        // For the remaining buttons the topic is taken from the incoming key, without the part up
        // to its first comma: "A,B" gives "KosztNaz,B".
        const auto p = key.find(',');
        t = p == std::string::npos ? key : key.substr(p + 1);
    }
    key = "KosztNaz," + t;
}

void TKosztNazwyEdycja::ShowFirstTip(bool immediate) {
    // Panels left from an earlier call are closed first, so tips do not pile up.
    CloseHintPanels();
    if (TrybNowy) {
        auto* panel = THintPanel::CreateAt(this, 2, hb);
        QPoint pt;
        AnchorPoint(hb, 1, pt);
        panel->MoveTo(pt);
        panel->SetTitle(
            "Nazwy kosztorysowe można wprowadzić także później,\rprzyciskiem \"F12 - Nazwy\" w oknie kosztorysu.\rTeraz kliknij \"Dalej\"."_cp);
        // Only this tip obeys the immediate flag; the one for the button below always waits and
        // hides itself again.
        if (immediate) panel->ShowNow();
        else panel->ShowAfter(500);
    }
    // The enabled state comes from UaktualnijEvent, so it must have run before the tips are shown.
    if (btnOpisTechn->isEnabled()) {
        auto* panel = THintPanel::CreateAt(this, 8, btnOpisTechn);
        QPoint pt;
        AnchorPoint(btnOpisTechn, 7, pt);
        panel->MoveTo(pt);
        panel->SetTitle("Dane techniczno-ekonomiczne\r(skrócony przedmiar)."_cp);
        panel->ShowAfter(1000);
        panel->HideAfter(8000);
    }
}

}  // namespace lurax
