// The row editor's controls, note panel, keys and painting in the estimate window.
#include "estimate/qt/uKosztEdytor.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztEdytorUklad.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Kanwa.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "ui/uLurForm.h"
#include "ui/HintBar.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurListBox.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidgetItem>
#include <QScopeGuard>
#include <QScrollBar>

namespace lurax {

namespace {
constexpr TColor kTloNotatki = 0x008000;
constexpr TColor kBiezacePole = 0x00FFFFFF;
// TColor keeps blue in the high byte and red in the low one, so 0x000000FF is pure red.
// RysujWiersz uses it for values that begin with the not-in-catalogue marker.
constexpr TColor kPozaKatalogiem = 0x000000FF;
}  // namespace

// The editor logic receives this object as its view and calls back into it to show controls, lists
// and notes, while the window's handlers pass keys and focus changes the other way. The catalogue
// data is bound by reference here, so DaneKatalogow() must already return an object that outlives
// the editor.
TKosztEdytorOkno::TKosztEdytorOkno(TLurForm& forma, IOknoEdytoraWierszy& okno, TLurGrid& grid)
    : fForma(forma),
      fOkno(okno),
      fGrid(grid),
      fKatalog(*okno.DaneKatalogow()),
      fEdytor(std::make_unique<TKosztEdytor>(*this, fKatalog)) {
    // All controls are children of the grid's viewport: their geometry is then in the same
    // coordinates as the painted rows, and Qt deletes them together with the viewport.
    QWidget* rodzic = grid.viewport();
    fEdit = new TLurEdit(rodzic);
    fTekst = new TLurTekst(rodzic);
    fTekst->SetKodWewnetrzny(true);
    fLiczba = new TLurLiczba(rodzic);
    fNorma = new TLurNorma(rodzic);
    for (TCustomLurEdit* e : {static_cast<TCustomLurEdit*>(fEdit), static_cast<TCustomLurEdit*>(fTekst),
                              static_cast<TCustomLurEdit*>(fLiczba), static_cast<TCustomLurEdit*>(fNorma)})
        Podlacz(e);
    fNotatka = new QLabel(rodzic);
    fNotatka->setObjectName("pNotatkaEdytora");
    fNotatka->setStyleSheet(
        "QLabel { background: #008000; color: white; font: bold 11px 'Tahoma';"
        " border: 1px solid black; padding: 1px 3px; }");
    fNotatka->hide();
    (void)kTloNotatki;
    fLista = new TLurListBox(rodzic);
    fLista->setObjectName("lbWyborEdytora");
    fLista->SetSorted(false);
    fLista->hide();
    // The index and key are read before the list is hidden, and the focus is back in the field
    // before the editor hears of the choice, so whatever the editor does next starts from the
    // field.
    fLista->OnAccept = [this](QObject*) {
        const int i = fLista->ItemIndex();
        const std::string klucz = fLista->GetSelectedKey();
        fLista->hide();
        if (fBiezaca) fBiezaca->setFocus();
        Bezpiecznie([&] { fEdytor->PoWyborzeListy(i, klucz); });
    };
    // Hiding the list or moving the focus can bring a second cancel; the visibility check makes it
    // do nothing, so AnulujListe runs once for each time the list was open.
    fLista->OnCancel = [this](QObject*) {
        if (!fLista->isVisible()) return;
        fLista->hide();
        if (fBiezaca && Aktywne()) fBiezaca->setFocus();
        Bezpiecznie([&] { fEdytor->AnulujListe(); });
    };
    // Scrolling moves the edited row; its control follows.
    QObject::connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, fNotatka, [this] { Przesun(); });
    // The note label serves as the context object, so both scroll connections end when the label
    // is destroyed.
    QObject::connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, fNotatka, [this] { Przesun(); });
}

TKosztEdytorOkno::~TKosztEdytorOkno() = default;

// Runs an editor operation and swallows EAbort, the silent way of giving up an operation. The rest
// of the operation is skipped and the caller continues; other exceptions pass through.
template <class F>
void TKosztEdytorOkno::Bezpiecznie(F&& f) {
    try {
        f();
    } catch (const EAbort&) {}
}

// Gives one field control its look and its links to the editor. The four controls share the same
// handlers, so the editor needn't know which of them is in use.
void TKosztEdytorOkno::Podlacz(TCustomLurEdit* e) {
    e->hide();
    e->SetAutoSizeOnMask(true);
    e->SetBorderStyle(bsNone);
    e->SetColor(kBiezacePole);
    e->OnLeaveRight = [this](QObject*) { Bezpiecznie([&] { fEdytor->NastepnePole(true); }); };
    e->OnLeaveLeft = [this](QObject*) { Bezpiecznie([&] { fEdytor->PoprzedniePole(); }); };
    e->OnCancel = [this](QObject*) { Bezpiecznie([&] { fEdytor->Anuluj(); }); };
    // A note describes the value as it stood before typing, so the first change takes it away.
    e->OnChange = [this](QObject*) {
        fNotatka->hide();
        fEdytor->TekstZmieniony();
    };
    e->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { KeyDown(key, shift); };
    // Losing the focus ends the edit, except while the editor has a window of its own open
    // (PodOknem), when no field is edited, or when a commit is already running and would otherwise
    // be entered again.
    e->OnExit = [this](QObject*) {
        if (fEdytor->PodOknem || fEdytor->Pole() == 0 || fEdytor->Zatwierdzanie) return;
        // After a key handled by KeyDown the focus may land on the grid itself; the field then
        // takes it back instead of ending the edit. Mode 6 is excluded and ends as usual.
        if (fEdytor->UtrzymajFokus && fEdytor->TrybEdytora() != 6 && fGrid.hasFocus() && fBiezaca) {
            fBiezaca->setFocus();
            return;
        }
        Bezpiecznie([&] { fEdytor->Zakoncz(false); });
    };
    e->OnEnter = [this](QObject*) { fEdytor->PodOknem = false; };
    // Setting the character to 0 drops it. The editor judges it by the caret position at which it
    // would be inserted.
    e->OnKeyPress = [this, e](QObject*, char& znak) {
        if (!fEdytor->ZnakDozwolony(znak, e->SelStart())) znak = 0;
    };
    e->OnPrzedostZnak = [this](QObject*) { Bezpiecznie([&] { fEdytor->PrzedostatniZnak(); }); };
}

// Translates keys into editor operations. The key is passed by reference and set to 0 once used,
// so that the control does not act on it as well. If an operation aborts before uzyty is set, the
// key stays unconsumed. F2, F3, F4 and F6 work only without Shift, F7 only with it.
void TKosztEdytorOkno::KeyDown(int& key, TShiftState shift) {
    fEdytor->UtrzymajFokus = true;
    bool uzyty = false;
    Bezpiecznie([&] {
        const bool sh = shift & ssShift;
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter: uzyty = fEdytor->KlawiszEnter(); break;
            case Qt::Key_F2: uzyty = !sh && fEdytor->KlawiszF2(); break;
            case Qt::Key_F3: uzyty = !sh && fEdytor->KlawiszF3(); break;
            case Qt::Key_F4:
                // The grid's key handler runs the choice; a key posted to the control comes here.
                if (!sh) {
                    fEdytor->Wybierz();
                    uzyty = true;
                }
                break;
            case Qt::Key_F6: uzyty = !sh && fEdytor->KlawiszF6(); break;
            case Qt::Key_F10:
                uzyty = fEdytor->KlawiszF10();
                if (uzyty && fBiezaca) fBiezaca->SelectAll();
                break;
            case Qt::Key_F7: uzyty = sh && fEdytor->KlawiszShiftF7(); break;
            case Qt::Key_Up:
            case Qt::Key_Down: {
                const int t = fEdytor->TrybEdytora();
                // The mode outlives its edit: only a working edit moves on to another row.
                if (fEdytor->Pracuje() && (t == 3 || t == 4 || t == 6)) {
                    // Object, row kind and field are read before the commit, because ending the
                    // edit can change what the editor reports, and they are needed to continue on
                    // the other row.
                    TWermatObj* o = fEdytor->Obiekt();
                    const TRodzajWiersza r = static_cast<TRodzajWiersza>(fEdytor->RodzajEdytowany());
                    const int pole = fEdytor->Pole();
                    // What was typed is kept, as Enter keeps it; the arrow, not the commit,
                    // says where the edit goes on. A refused value keeps the caret in place.
                    {
                        // While this flag is set, PoZatwierdzeniu and PoCofnieciuLinii do not let
                        // the window choose a follow-up edit, which would compete with the row
                        // picked by the arrow. The guard clears the flag even when Zakoncz throws;
                        // left set, it would stop follow-ups after every later commit.
                        bezDalszych_ = true;
                        const auto wroc = qScopeGuard([this] { bezDalszych_ = false; });
                        fEdytor->Zakoncz(true);
                    }
                    uzyty = true;
                    // An editor still working after Zakoncz(true) has kept the edit open, so the
                    // row must not change.
                    if (fEdytor->Pracuje()) break;
                    // The same kind of edit on the next or previous row of the grid.
                    TWermatObj* oo = fOkno.IdzDoWierszaRodzaju(key == Qt::Key_Up, r);
                    // Without another row of this kind there is no object, or the same one comes
                    // back; the edit then stays finished. Otherwise it resumes in the same field
                    // and mode, for example field 3 in mode 4 on the row below.
                    if (oo && oo != o) Rozpocznij(r, oo, pole, t);
                    uzyty = true;
                }
                break;
            }
            default: break;
        }
    });
    if (uzyty) key = 0;
}

// Starts an edit. The manager and the settings must be in place before the editor starts, and the
// window must already know which editor it is using, because starting can call back for controls
// and row geometry. If no settings service is installed, the previous settings remain.
void TKosztEdytorOkno::Rozpocznij(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb) {
    fEdytor->UstawMenedzer(fOkno.Menedzer());
    // A setting changed in its dialog counts from the next edit on.
    if (const auto& u = UslugiKosztorysu().UstawieniaEdytora) fEdytor->Ustawienia = u();
    fOkno.UzyjEdytora(fEdytor.get());
    fEdytor->Rozpocznij(rodzaj, obiekt, pole, tryb);
}

// Gives the indent level used to lay out the row's cells. A group counts one less than its own
// level, a position its level as it is, and a content row takes the level of the position it
// belongs to. A group at level 0 gives -1, which is why callers clamp the result to 0.
int TKosztEdytorOkno::Poziom() const {
    TWermatObj* o = fEdytor->Obiekt();
    if (auto* g = dynamic_cast<TGrupa*>(o)) return g->getPoziom() - 1;
    if (auto* p = dynamic_cast<TPozycja*>(o)) return p->getPoziom();
    if (TPozycja* p = fEdytor->PozycjaTresci()) return p->getPoziom();
    return 0;
}

// Finds the field's rectangle in viewport coordinates from the same cells that RysujWiersz paints,
// so the control covers its cell. It starts one pixel inside the cell and is at least 20 wide: a
// cell at 40 with width 12 gives x 41 and width 20. A field without a cell gets a default place at
// the row's left edge.
QRect TKosztEdytorOkno::MiejscePola(int pole) const {
    TKosztWymiary& w = fOkno.WymiaryWierszy();
    const auto komorki = KomorkiEdytora(w, *fEdytor, std::max(0, Poziom()), fOkno.Rozliczanie(), KolumnaNumeruSST());
    for (const auto& k : komorki) {
        if (k.Pole != pole) continue;
        const int top = GridRowTop(fGrid) + TekstYEdytora(w, static_cast<TRodzajWiersza>(fEdytor->RodzajEdytowany()));
        return QRect(k.Z.L + 1, top, std::max(20, k.Z.Szer()), 16);
    }
    return QRect(1, GridRowTop(fGrid), 100, 16);
}

// Sets up one of the four shared controls for the field and makes it current. Because they are
// reused, each branch sets the limits its kind depends on; otherwise those of the previous field
// would remain. With zachowaj the control's present text is kept and wartosc is ignored.
void TKosztEdytorOkno::PokazKontrolke(int pole, const TKontrolkaPola& k, const std::string& wartosc, bool zachowaj) {
    fPole = pole;
    using K = TKontrolkaPola;
    TCustomLurEdit* e = nullptr;
    switch (k.Rodzaj) {
        case K::kTekst:
            fTekst->SetWielkieLitery(k.WielkieLitery);
            fTekst->SetMaxLength(k.MaxLength);
            e = fTekst;
            break;
        case K::kLiczba:
            fLiczba->SetUjemne(k.ZeZnakiem);
            fLiczba->SetPrzedPrzecinkiem(k.Cyfry);
            fLiczba->SetPoPrzecinku(k.Dziesietne);
            e = fLiczba;
            break;
        case K::kNorma:
            fNorma->SetEdycjaWariantow(true);
            fNorma->SetDozwolonyFragment(true);
            fNorma->SetPlus(true);
            fNorma->SetTylkoWykopy(k.TylkoWykopy);
            if (!k.TylkoWykopy) fNorma->SetTylkoScalone(false);
            e = fNorma;
            break;
        default:
            fEdit->SetEditMask(k.Maska);
            fEdit->SetCharCase(ecUpperCase);
            // A symbol's mask ends with the place of its "+" ("#"): the full symbol waits for the
            // Enter the user types after it, which would otherwise go on into the next field.
            fEdit->LeaveWhenFull = k.Maska.find('#') == std::string::npos;
            e = fEdit;
            break;
    }
    if (fBiezaca && fBiezaca != e) fBiezaca->hide();
    fBiezaca = e;
    if (!zachowaj) {
        // The number control takes a value, not text; text that cannot be read as a number is
        // shown as zero.
        if (e == fLiczba) fLiczba->SetLiczba(StrToFloatOrZero(wartosc));
        else e->SetText(wartosc);
    }
    e->setGeometry(MiejscePola(pole));
    e->raise();
    e->show();
    // In an inactive or blocked form the control is shown without taking the focus, so the window
    // the user is working in keeps it.
    if (Aktywne()) e->setFocus();
    e->SelectAll();
}

void TKosztEdytorOkno::Przesun() {
    // UkryjKontrolke clears both the control and the field number, so scrolling after an edit
    // moves nothing.
    if (fBiezaca && fPole > 0) fBiezaca->setGeometry(MiejscePola(fPole));
}

// Works in two stages: with the list open, Esc closes only the list and the edit goes on; the next
// Esc cancels the edit itself.
void TKosztEdytorOkno::Esc() {
    if (fLista->isVisible()) {
        fLista->OnCancel(fLista);
        return;
    }
    if (fBiezaca) fBiezaca->Reset();
    Bezpiecznie([&] { fEdytor->Anuluj(); });
}

void TKosztEdytorOkno::UstawFokus() {
    if (fBiezaca && fBiezaca->isVisible()) fBiezaca->setFocus();
}

void TKosztEdytorOkno::UkryjKontrolke() {
    fNotatka->hide();
    if (fBiezaca) {
        // Hiding a control that has the focus fires its OnExit, which would call Zakoncz for an
        // edit the editor is already closing. The handler is therefore taken out during hide() and
        // put back for the next use of this shared control.
        auto wyjscie = std::move(fBiezaca->OnExit);
        fBiezaca->hide();
        fBiezaca->OnExit = std::move(wyjscie);
    }
    fBiezaca = nullptr;
    fPole = 0;
    fGrid.viewport()->update();
}

// Returns the current value as text, or an empty string when no control is shown. Numbers are
// formatted with the field's own count of decimals, so the editor gets one form whether or not the
// field has the focus.
std::string TKosztEdytorOkno::TekstKontrolki() {
    if (!fBiezaca) return {};
    if (fBiezaca == fLiczba) {
        // While the field is being typed in it shows the bare mask ("4      ,   "), which only
        // the field itself reads as a number (an arrow leaves it before it does).
        if (fLiczba->Focused()) {
            fLiczba->ValidateEdit();
            return FixStr(fLiczba->PoPrzecinku(), fLiczba->Liczba());
        }
        return FixStr(fLiczba->PoPrzecinku(), StrToFloatOrZero(fLiczba->Text()));
    }
    return fBiezaca->Text();
}

void TKosztEdytorOkno::UstawTekstKontrolki(const std::string& tekst) {
    if (!fBiezaca) return;
    if (fBiezaca == fLiczba) fLiczba->SetLiczba(StrToFloatOrZero(tekst));
    else fBiezaca->SetText(tekst);
}

bool TKosztEdytorOkno::KontrolkaMaFokus() { return fBiezaca && fBiezaca->hasFocus(); }

// Shows a refusal at the field: the message is stored as a one-time error and the control's own
// error check is run to report it. An EAbort from that check is swallowed, so the caller continues
// normally.
void TKosztEdytorOkno::Odrzuc(const std::string& komunikat) {
    if (!fBiezaca) return;
    fBiezaca->OneTimeError = komunikat;
    try {
        fBiezaca->ValidateError();
    } catch (const EAbort&) {}
}

void TKosztEdytorOkno::Notatka(const std::string& tekst) {
    if (tekst.empty() || !fBiezaca) {
        fNotatka->hide();
        return;
    }
    fNotatka->setText(ToQKodWewnLinie(tekst));
    fNotatka->adjustSize();
    const QRect c = fBiezaca->geometry();
    const QWidget* rodzic = fNotatka->parentWidget();
    int w = std::max(100, fNotatka->width() + 7), h = fNotatka->height() + 5;
    // QRect::bottom() is the last row inside the rectangle, so +2 leaves one free pixel: a field
    // at top 100 with height 16 ends at 115 and the note starts at 117.
    int x = c.left(), y = c.bottom() + 2;
    // A note running past the right edge is shifted left, but never beyond 0: at x 300 with width
    // 120 in a viewport 380 wide it moves to 260.
    if (x + w > rodzic->width()) x = std::max(0, rodzic->width() - w);
    // With no room below, the note goes above the field with the same one-pixel gap: top 100 and
    // height 20 give y 79, so the note ends at 98.
    if (y + h > rodzic->height()) y = c.top() - 1 - h;
    fNotatka->setGeometry(x, y, w, h);
    fNotatka->raise();
    fNotatka->show();
}

void TKosztEdytorOkno::Podpowiedz(const std::string& tekst) {
    if (fForma.hb) fForma.hb->ShowInfo(tekst);
}

// Sends a key to the current control, from where it reaches KeyDown like a typed one. Any code
// other than kKlawiszF4 is sent as Return.
void TKosztEdytorOkno::WyslijKlawisz(int klawisz) {
    if (!fBiezaca) return;
    const int k = klawisz == kKlawiszF4 ? Qt::Key_F4 : Qt::Key_Return;
    KlawiszPoKlawiszu(fBiezaca, k);
}

void TKosztEdytorOkno::Odswiez() { fGrid.viewport()->update(); }

// Decides whether controls may take the focus. WymusAktywne overrides the state of the form.
bool TKosztEdytorOkno::Aktywne() const { return WymusAktywne || (fForma.Active() && !fForma.Blocked()); }
bool TKosztEdytorOkno::Rozliczanie() const { return fOkno.Rozliczanie(); }
bool TKosztEdytorOkno::OknoSamouczka() const { return fOkno.OknoSamouczka(); }
int TKosztEdytorOkno::Wariant() const { return fOkno.WymiaryWierszy().Wariant(); }
// The works-standard column counts as present when its width is above zero; both painting and
// field placement depend on this, so they agree on the cells.
bool TKosztEdytorOkno::KolumnaNumeruSST() const { return fOkno.WymiaryWierszy().Pozycja.Specyfikacja.Szer() > 0; }
int TKosztEdytorOkno::BiezacyWiersz() { return fGrid.Row(); }
void TKosztEdytorOkno::UsunWierszTymczasowy() { fOkno.UsunWierszEdytora(); }
void TKosztEdytorOkno::WstawWierszTymczasowy(int wiersz, TRodzajWiersza rodzaj) {
    fOkno.WstawWierszEdytora(wiersz, rodzaj);
}

void TKosztEdytorOkno::PokazObiekt(TWermatObj* obiekt) {
    // A content row (resource use, auxiliary line, measurement line, works price) is shown
    // again at its object just as a group or a position is.
    const bool wiersz = dynamic_cast<TGrupa*>(obiekt) || dynamic_cast<TPozycja*>(obiekt) ||
                        dynamic_cast<TPozSrodek*>(obiekt) || dynamic_cast<TMaterPom*>(obiekt) ||
                        dynamic_cast<TSkladnik*>(obiekt) || dynamic_cast<TPozCena*>(obiekt);
    // A failed rebuild is swallowed so that the state refresh below still takes place. Other
    // objects, and null, skip the rebuild and get only the refresh.
    if (wiersz) {
        try {
            fOkno.PrzebudujDoObiektu(obiekt);
        } catch (const Exception&) {}
    }
    fOkno.OdswiezStan();
    // The selection moved without its event: the row's buttons and the values panel follow
    // the written values now that the edit is over.
    if (!fEdytor->Pracuje()) fOkno.WierszZmieniony(fGrid.Row());
}

void TKosztEdytorOkno::OdswiezStan() { fOkno.OdswiezStan(); }

bool TKosztEdytorOkno::PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki) {
    // False tells the editor that no follow-up was started; during an arrow move KeyDown opens the
    // next edit itself.
    if (bezDalszych_) return false;
    return fOkno.PoZatwierdzeniuEdytora(tryb, obiekt, otworzSkladniki);
}

void TKosztEdytorOkno::PoCofnieciuLinii(TWermatObj* obiekt, int kontynuacja) {
    if (!bezDalszych_) fOkno.PoCofnieciuLiniiEdytora(obiekt, kontynuacja);
}

// Fills the list, selects the item matching the text, places it at the current field and only then
// widens it, since the need for a scroll bar depends on the height left after placing.
void TKosztEdytorOkno::PokazListe(const TListaWyboru& lista, const std::string& tekst) {
    if (!fBiezaca) return;
    fLista->ClearItems();
    fLista->CharCount = lista.DlugoscKlucza;
    // The list shows cp1250 like every kit control; its keys are codes and letters, the
    // same in both code pages.
    std::vector<std::string> pozycje;
    for (const auto& x : lista.Pozycje) pozycje.push_back(ZKoduWewn(x));
    fLista->SetItems(std::move(pozycje));
    // Base units in blue; a selected line keeps the selection's colours.
    for (int i = 0; i < fLista->count() && i < static_cast<int>(lista.Podstawowe.size()); ++i)
        if (lista.Podstawowe[static_cast<std::size_t>(i)]) fLista->item(i)->setForeground(QColor(Qt::blue));
    fLista->setProperty("lurax.tag", lista.Tag);
    fLista->resize(lista.Szerokosc, fLista->height());
    fLista->LocateText(tekst);
    // A text that starts no item (a key that is no type letter) leaves the first item chosen,
    // so that Enter takes it and the arrows start from the top.
    if (fLista->ItemIndex() < 0 && fLista->count() > 0) fLista->SetItemIndex(0);
    const QRect c = fBiezaca->geometry();
    fLista->move(c.left(), fLista->y());
    // Below or above the field, within the rows' area (the list's parent).
    fLista->DropDownAt(c.top(), c.bottom() + 1, nullptr);
    // At least as wide as its longest line, with room for a scroll bar when the rows do not
    // all fit: a line cut short is no choice to read.
    const bool pasek = fLista->count() * fLista->ItemHeight() + 4 > fLista->height();
    int linia = 0;
    for (int i = 0; i < fLista->count(); ++i)
        linia = std::max(linia, fLista->fontMetrics().horizontalAdvance(fLista->item(i)->text()));
    // For example, a longest line of 200 with a frame of 1 needs 200 + 8 + 2 = 210 pixels, and a
    // scroll bar 17 wide raises that to 227.
    const int potrzeba =
        linia + 8 + 2 * fLista->frameWidth() + (pasek ? fLista->verticalScrollBar()->sizeHint().width() : 0);
    if (potrzeba > fLista->width()) {
        fLista->resize(potrzeba, fLista->height());
        // The widened list may cross the viewport's right edge: at x 350 with width 210 its
        // right() is 559, so in a viewport 500 wide it moves to 290. A list wider than the
        // viewport starts at 0.
        if (const QWidget* p = fLista->parentWidget(); p && fLista->geometry().right() >= p->width())
            fLista->move(std::max(0, p->width() - fLista->width()), fLista->y());
    }
    fLista->raise();
    fLista->show();
    // Taking the focus makes the field's OnExit run; for a field being edited that handler leaves
    // the edit open only when PodOknem or Zatwierdzanie is set.
    fLista->setFocus();
}

// Opens the reference-unit window at the current field. False means nothing was opened, because
// the window class is not registered, cannot create a window, or no field is shown. The result
// arrives later through OnZamkniecie, not from this call.
bool TKosztEdytorOkno::JednostkiOdniesienia() {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztJednOdn");
    if (!klasa || !klasa->Utworz || !fBiezaca) return false;
    TZadanieJednOdn z;
    z.WermatMgr = fOkno.Menedzer();
    // The callback can outlive this object, so it holds a weak pointer to fZycie and touches this
    // only while that has not expired.
    std::weak_ptr<int> zycie = fZycie;
    z.OnZamkniecie = [this, zycie] {
        if (!zycie.expired()) Bezpiecznie([&] { fEdytor->PoJednostkach(); });
    };
    const QPoint p = fBiezaca->mapTo(&fForma, QPoint(0, 0));
    z.PodanePole = true;
    z.PoleX = p.x();
    z.PoleY = p.y();
    TZadanieOkna zad;
    zad.Zrodlo = &fForma;
    zad.Dane = z;
    klasa->Utworz(zad);
    return true;
}

bool TKosztEdytorOkno::ProcentOkresu(const std::string& tytul, Extended& procent) {
    return XEdytujLiczbe(tytul, "Procent pozostałej do wykonania ilości:"_cp, 3, procent, 0);
}

bool TKosztEdytorOkno::Wykop(const std::string& symbol, bool zmieniony) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztNorB");
    if (!klasa || !klasa->Utworz) return false;
    // The dialog writes through the raw pointer in Cel, while the OnDalej callback holds the
    // shared pointer. The buffer thus lives as long as the callback does, even after this method
    // has returned.
    auto dane = std::make_shared<TDaneNorB>();
    TZadanieNorB z;
    z.KosztDM = fOkno.DaneKatalogow();
    z.Symbol = symbol;
    z.Nazwa = fEdytor->Wartosc(5);
    z.Wyprowadz = zmieniony;
    z.Dane = fEdytor->DaneWykopu();
    z.Cel = dane.get();
    // The dialog is not modal: it may answer after the estimate window closed.
    std::weak_ptr<int> zycie = fZycie;
    z.OnDalej = [this, zycie, dane](bool, const std::string& s) {
        if (!zycie.expired()) fEdytor->PoWykopie(s, dane.get());
    };
    // Over the norm-symbol field, a little to its left, so the row's start stays readable; the
    // window keeps itself whole on the screen.
    const QRect pole = MiejscePola(3);
    const QPoint p = fGrid.viewport()->mapTo(&fForma, pole.topLeft());
    z.PodaneMiejsce = true;
    z.X = p.x() - 50;
    z.Y = p.y();
    TZadanieOkna zad;
    zad.Zrodlo = &fForma;
    zad.Dane = z;
    klasa->Utworz(zad);
    return true;
}

// Asks for the keyboard's state at this moment, whereas keyboardModifiers() would give the state
// as of the last event received.
bool TKosztEdytorOkno::Shift() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

void TKosztEdytorOkno::PokazBlad(const std::exception& e) { PokazOkienko("BŁĄD !"_cp, e.what(), mbError, mbOk); }

// Paints the edited row on the given canvas from the editor's values instead of the stored ones.
// False means nothing was painted: the row kind has no control for field 1 and is not one of the
// two kinds accepted without it.
bool TKosztEdytorOkno::RysujWiersz(IKanwaWiersza& kanwa, int szerokosc, int wysokosc) {
    const auto rodzaj = static_cast<TRodzajWiersza>(fEdytor->RodzajEdytowany());
    if (fEdytor->KontrolkaPola(1).Rodzaj == TKontrolkaPola::kBrak && rodzaj != rwNagKoszt && rodzaj != rwSrPozRMS)
        return false;
    const TKoloryKosztorysu& kol = fOkno.Kolory();
    const TColor tlo = rodzaj == rwNagKoszt ? kol.bcNagKoszt : rodzaj == rwGrupa ? kol.bcGrupy : kol.bcPozycje;
    // The whole area is filled with black and then all but one pixel on each side with the row's
    // colour, which leaves a one-pixel frame.
    kanwa.Wypelnij(QRect(0, 0, szerokosc, wysokosc), 0);
    kanwa.Wypelnij(QRect(1, 1, szerokosc - 2, wysokosc - 2), tlo);
    TKosztWymiary& w = fOkno.WymiaryWierszy();
    const int y = TekstYEdytora(w, rodzaj);
    const int tryb = fEdytor->TrybEdytora();
    for (const auto& k : KomorkiEdytora(w, *fEdytor, std::max(0, Poziom()), Rozliczanie(), KolumnaNumeruSST())) {
        if (k.Z.Szer() <= 0) continue;
        const QRect obszar(k.Z.L, 1, k.Z.Szer(), wysokosc - 2);
        // The unit's field number depends on the row kind: 6 in a position, 3 in a header or
        // group, 4 in a resource row. Its value is a code and is painted as the unit's name.
        const bool jednostka = (rodzaj == rwPozycja && k.Pole == 6) ||
                               ((rodzaj == rwNagKoszt || rodzaj == rwGrupa) && k.Pole == 3) ||
                               ((rodzaj == rwSrodek || rodzaj == rwSrPozRMS) && k.Pole == 4);
        // Cells with field number 0 are fixed labels; they are never the current field and keep
        // their text in every mode.
        std::string t = k.Pole ? fEdytor->Wartosc(k.Pole) : k.Etykieta;
        const bool biezace = k.Pole && k.Pole == fEdytor->Pole();
        if (biezace) {
            kanwa.Wypelnij(obszar, kBiezacePole);
            // The visible control already shows this value, and text painted beneath it could show
            // around its edges.
            if (fBiezaca && fBiezaca->isVisible()) t.clear();
        }
        // The marker is looked for before the text is replaced below; it turns the text red and is
        // itself cut off before painting.
        const bool znacznik = !t.empty() && t[0] == kZnacznikBraku;
        // The name stays in sight while the works-standard number before it is typed.
        const bool nazwaPrzySST = rodzaj == rwPozycja && k.Pole == 5 && fEdytor->Pole() == 4;
        // In modes 1, 2 and 7 the fields are filled in turn, so those after the current one stay
        // blank: in field 3 of a position, 4, 5 and 6 are empty. Marked values are the exception
        // and remain visible.
        if ((tryb == 1 || tryb == 2 || tryb == 7) && k.Pole > fEdytor->Pole() && !znacznik && !nazwaPrzySST) t.clear();
        if (rodzaj == rwPozycja && k.Pole == 2 && t == " ") t = "N";
        if (rodzaj == rwPozycja && k.Pole == 6 && !fEdytor->NazwaJM.empty()) t = fEdytor->NazwaJM;
        else if (jednostka && !t.empty()) t = NazwaJednostki(t);
        if (znacznik) t = t.substr(1);
        const TColor kolor = znacznik ? kPozaKatalogiem : 0;
        if (!t.empty())
            kanwa.Tekst(obszar, k.DoPrawej ? k.Z.R : k.Z.L, y, k.DoPrawej, t, k.Tahoma ? 1 : 0, true, false, kolor);
        kanwa.Linia(k.Z.R + 1, 1, k.Z.R + 1, wysokosc - 1, clSilver);
    }
    return true;
}

}  // namespace lurax
