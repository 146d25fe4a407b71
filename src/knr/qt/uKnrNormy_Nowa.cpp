// The norms window: the name and unit of a norm reached without inputs or without a name.
// The user may first give a pattern norm whose name and unit are offered (nothing else of
// it is taken), then enters the name and the unit, which go into the norm's name record in
// the user's own store. The steps run as queued calls, one after the other, so each starts
// after the key that ended the last one has been handled.
#include "knr/qt/uKnrNormy_Nowa.h"

#include "knr/qt/uKnrNormy_Elementy.h"
#include "knr/qt/uKnrNormy_Okno.h"
#include "knr/KnrSearchResults.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace lurax {

namespace {

using N = TZbNorm;

constexpr TColor kZielony = 0x008000, kCiemnoCzerwony = 0x0000C0;

std::string TekstBrakuNazwy() { return "Brakuje nazwy dla tej normy !!!\r\nMusisz ją uzupełnić."_cp; }

// A refusal in a field's balloon that leaves the entry where it is.
void OdrzucPole(TCustomLurEdit* pole, const std::string& tekst) {
    pole->OneTimeError = tekst;
    try {
        pole->ValidateError();
    } catch (const EAbort&) {}
}

}  // namespace

TKnrNormyNowa::TKnrNormyNowa(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k)
    : forma_(forma), okno_(okno), k_(k) {}

// ------------------------------------------------------------------------------ building
void TKnrNormyNowa::Zbuduj() {
    k_.pNowaNorma = new TPanelEx(k_.pGridNorma);
    k_.pNowaNorma->setObjectName("k_.pNowaNorma");
    k_.pNowaNorma->SetCaption("Dopisywanie nowej normy");
    k_.pNowaNorma->setFont(VclFont("Times New Roman", 20, fsBold));
    k_.pNowaNorma->SetColor(kZielony);
    k_.pNowaNorma->SetFontColor(clYellow);
    k_.pNowaNorma->hide();

    k_.pKopiowanie = new TPanelEx(k_.pGridNorma);
    k_.pKopiowanie->setObjectName("k_.pKopiowanie");
    k_.pKopiowanie->hide();
    QLabel* l = KitLabel(k_.pKopiowanie, "Kopiowanie z wzorca:", VclFont("MS Sans Serif", 11, fsBold), clBlack);
    l->setGeometry(10, 14, 150, 18);
    k_.edWzorzec = new TLurNorma(k_.pKopiowanie);
    k_.edWzorzec->setObjectName("k_.edWzorzec");
    k_.edWzorzec->setFont(k_.edSymbol->font());
    k_.edWzorzec->SetPlus(true);
    k_.edWzorzec->SetDozwolonyFragment(true);
    k_.edWzorzec->ErrorMessage = k_.edSymbol->ErrorMessage;
    k_.edWzorzec->setGeometry(165, 7, 250, 30);

    k_.pBrakNazwy = new TPanelEx(k_.pGridNorma);
    k_.pBrakNazwy->setObjectName("k_.pBrakNazwy");
    k_.pBrakNazwy->SetColor(kCiemnoCzerwony);
    k_.pBrakNazwy->SetBorderWidth(4);
    k_.lblBrakNazwy = KitLabel(k_.pBrakNazwy, TekstBrakuNazwy(), VclFont("MS Sans Serif", 13, fsBold), clWhite);
    k_.lblBrakNazwy->setAlignment(Qt::AlignCenter);
    k_.lblBrakNazwy->setWordWrap(true);
    SetAlign(k_.lblBrakNazwy, alClient);
    k_.pBrakNazwy->hide();
    ZbudujPolaNowejNormy();
    PodlaczListeJednostek();
}

void TKnrNormyNowa::ZbudujPolaNowejNormy() {
    k_.edNorma = new TLurTekst(k_.pNazwaN);
    k_.edNorma->setObjectName("k_.edNorma");
    k_.edNorma->setFont(k_.lblNorma->font());
    k_.edNorma->SetWielkieLitery(2);
    k_.edNorma->SetKodWewnetrzny(true);
    k_.edNorma->SetMaxLength(59);
    k_.edNorma->SetColor(clWindow);
    k_.edNorma->hide();
    k_.edNorJM = new TLurEdit(k_.pNazwaN);
    k_.edNorJM->setObjectName("k_.edNorJM");
    k_.edNorJM->setFont(k_.lblNorNazJM->font());
    k_.edNorJM->SetEditMask("999;0;_");
    k_.edNorJM->ErrorMessage = "Nieprawidłowy symbol jednostki"_cp;
    k_.edNorJM->SetColor(clWindow);
    // Leaving the unit writes the norm's name and starts its first input: the full code waits
    // for the Enter the user types after it, which would otherwise land in that input.
    k_.edNorJM->LeaveWhenFull = false;
    k_.edNorJM->hide();
}

void TKnrNormyNowa::PodlaczListeJednostek() {
    k_.lbJM->setFont(VclFont("Courier New", 16, fsBold));
    k_.lbJM->KodWewnetrzny = true;
    // The unit list serves the input k_.editor too: its answers go where it was opened from.
    k_.lbJM->OnAccept = [this, edytora = k_.lbJM->OnAccept](QObject* s) {
        if (!k_.edNorJM->isVisible()) {
            if (edytora) edytora(s);
            return;
        }
        const std::string kod = k_.lbJM->GetSelectedKey().substr(0, 3);
        k_.lbJM->hide();
        k_.edNorJM->SetText(kod);
        k_.edNorJM->setFocus();
        PostujKlawisz(k_.edNorJM, Qt::Key_Return);
    };
    k_.lbJM->OnCancel = [this, edytora = k_.lbJM->OnCancel](QObject* s) {
        if (!k_.edNorJM->isVisible()) {
            if (edytora) edytora(s);
            return;
        }
        k_.lbJM->hide();
        k_.edNorJM->setFocus();
    };
}

void TKnrNormyNowa::Klawisze(TKlawiszeKatalogu& klawisze) {
    // A full mask goes on as Enter does; the fields never hand the focus on by themselves.
    k_.edWzorzec->OnLeaveRight = [this](QObject*) { edWzorzecEnter(); };
    k_.edNorma->OnLeaveRight = [this](QObject*) { edNormaEnter(); };
    k_.edNorJM->OnLeaveRight = [this](QObject*) { edNorJMEnter(); };
    for (TCustomLurEdit* e : {static_cast<TCustomLurEdit*>(k_.edWzorzec), static_cast<TCustomLurEdit*>(k_.edNorma),
                              static_cast<TCustomLurEdit*>(k_.edNorJM)})
        e->OnLeaveLeft = [](QObject*) {};
    klawisze.Dodaj(Qt::Key_Return, {k_.edWzorzec}, [this] { edWzorzecEnter(); });
    klawisze.Dodaj(Qt::Key_Enter, {k_.edWzorzec}, [this] { edWzorzecEnter(); });
    klawisze.Dodaj(Qt::Key_Return, {k_.edNorma}, [this] { edNormaEnter(); });
    klawisze.Dodaj(Qt::Key_Enter, {k_.edNorma}, [this] { edNormaEnter(); });
    klawisze.Dodaj(Qt::Key_Return, {k_.edNorJM}, [this] { edNorJMEnter(); });
    klawisze.Dodaj(Qt::Key_Enter, {k_.edNorJM}, [this] { edNorJMEnter(); });
    klawisze.Dodaj(Qt::Key_Escape, {k_.edWzorzec, k_.edNorma, k_.edNorJM}, [this] { okno_.Anuluj(); });
    klawisze.Dodaj(Qt::Key_F4, {k_.edWzorzec, k_.edNorJM}, k_.bWybor);
}

void TKnrNormyNowa::Uloz() {
    if (!k_.edNorma) return;
    k_.edNorma->setGeometry(k_.lblNorma->x(), k_.lblNorma->y() - 2, k_.lblNorma->width(), 22);
    k_.edNorJM->setGeometry(k_.lblNorNazJM->x(), k_.lblNorNazJM->y() - 2, 44, 22);
    const int w = std::max(200, k_.gridNorma->width() - 40);
    const int x = k_.gridNorma->x() + (k_.gridNorma->width() - w) / 2;
    int y = k_.gridNorma->y() + 30;
    k_.pNowaNorma->setGeometry(x, y, w, 40);
    y += k_.pNowaNorma->isVisible() ? 40 : 0;
    k_.pKopiowanie->setGeometry(x, y, w, 44);
    y += k_.pKopiowanie->isVisible() ? 44 : 0;
    k_.pBrakNazwy->setGeometry(x, y, w, etap_ == TEtap::TylkoOdczyt ? 80 : 52);
    for (QWidget* p : {static_cast<QWidget*>(k_.pNowaNorma), static_cast<QWidget*>(k_.pKopiowanie),
                       static_cast<QWidget*>(k_.pBrakNazwy), static_cast<QWidget*>(k_.lbJM)})
        p->raise();
}

// ------------------------------------------------------------------------------ the start
void TKnrNormyNowa::Postuj(std::function<void()> krok) {
    // The part goes with its window, which the timer follows.
    QTimer::singleShot(0, &forma_, std::move(krok));
}

// Run after every arrival at the inputs level.
void TKnrNormyNowa::PoZmianie() {
    etap_ = TEtap::Brak;
    if (okno_.CzytanieNakladow() || !k_.zbiorNor->Active()) return;
    if (!k_.zbiorNor->IsEmpty()) {
        if (k_.lblNorNazJM->text().isEmpty()) Postuj([this] { WpisNazwy(-1); });
        return;
    }
    BezNakladow();
}

void TKnrNormyNowa::BezNakladow() {
    // With an estimate as the transfer source its marked items make the norm.
    if (okno_.NormaZKosztorysuGdyZrodlo()) return;
    Postuj([this] { WpisWzorca(); });
}

// The maker's norms are read-only: a notice in place of an entry that could not be written.
void TKnrNormyNowa::TylkoDoOdczytu(bool brakNazwy) {
    etap_ = TEtap::TylkoOdczyt;
    k_.lblBrakNazwy->setText(
        ToQLinie((brakNazwy ? "Brakuje nazwy dla tej normy !!!\r\n"_cp : std::string()) + TekstTylkoDoOdczytu()));
    Pokaz();
}

// ------------------------------------------------------------------------------ the pattern
void TKnrNormyNowa::WpisWzorca() {
    if (okno_.Tryb() != N::kNormy) return;
    if (!KluczSymbolu(k_.edSymbol->Text()).ends_with("+")) {
        TylkoDoOdczytu(false);
        return;
    }
    k_.edWzorzec->SetText(k_.edSymbol->Text().substr(0, 16));
    etap_ = TEtap::Wzorzec;
    wzorzec_ = 0;
    k_.lblBrakNazwy->setText(ToQLinie(TekstBrakuNazwy()));
    // The field takes the focus before the display runs: the symbol field keeping it would
    // abandon the entry.
    k_.pKopiowanie->show();
    k_.edWzorzec->setFocus();
    Pokaz();
    okno_.UaktualnijWidok();
}

void TKnrNormyNowa::edWzorzecEnter() {
    bool jest = false;
    {
        TBusyCursorScope busy;
        if (!k_.zbiorNor2->Active()) k_.zbiorNor2->Open();
        k_.zbiorNor2->WyczyscWarunki(true);
        jest = k_.zbiorNor2->PokazNorme(k_.edWzorzec->Text());
    }
    if (!jest) {
        OdrzucPole(k_.edWzorzec, "Nie znaleziono normy o tym symbolu !"_cp);
        return;
    }
    Postuj([this] { WpisNazwy(1); });
}

void TKnrNormyNowa::WyborWzorca() {
    TOknoKatalogu* f = okno_.OknoWzorca();
    if (!f) return;
    f->SufiksTytulu = "  (wybór wzorca)"_cp;
    f->TrybWyboru = true;
    f->SymbolWybrany = k_.edWzorzec->Text();
    QPointer<TLurNorma> pole(k_.edWzorzec);
    f->PoWyborze = [pole](TOknoKatalogu* w) {
        if (!pole) return;
        pole->SetText(w->SymbolWybrany);
        pole->setFocus();
        PostujKlawisz(pole, Qt::Key_Return);
    };
    f->show();
    f->PlaceInParent(22);
}

// ------------------------------------------------------------------------------ the name
bool TKnrNormyNowa::ZnajdzNazwe(const std::string& symbol, std::string& nazwa, std::string& jm) {
    if (Trim(symbol).empty() || !k_.zbiorNaz->ZnajdzNorme(symbol, false)) return false;
    nazwa = TrimRight(k_.zbiorNaz->FieldByName("NAZWA").AsString());
    jm = Trim(k_.zbiorNaz->FieldByName("SJM").AsString());
    return true;
}

void TKnrNormyNowa::WpisNazwy(int wzorzec) {
    if (okno_.Tryb() != N::kNormy) return;
    if (wzorzec < 0 && !KluczSymbolu(k_.edSymbol->Text()).ends_with("+")) {
        TylkoDoOdczytu(true);
        return;
    }
    etap_ = TEtap::Nazwa;
    wzorzec_ = wzorzec;
    k_.lblBrakNazwy->setText(ToQLinie(TekstBrakuNazwy()));
    std::string nazwa, jm;
    bool jest = false;
    {
        TBusyCursorScope busy;
        jest = ZnajdzNazwe(k_.edSymbol->Text(), nazwa, jm);
        if (!jest && wzorzec != 0) ZnajdzNazwe(k_.edWzorzec->Text(), nazwa, jm);
    }
    k_.edNorma->SetText(NaKodWewn(nazwa));
    k_.edNorJM->SetText(jm);
    if (jest && wzorzec == 0) {
        KoniecWpisuNazwy();
        return;
    }
    // The focus moves before the pattern's panel may go, or Qt would hand it to the symbol.
    k_.edNorJM->hide();
    k_.edNorma->show();
    k_.edNorma->setFocus();
    Pokaz();
    okno_.UaktualnijWidok();
}

void TKnrNormyNowa::edNormaEnter() {
    if (Trim(k_.edNorma->Text()).empty()) {
        OdrzucPole(k_.edNorma, "Podaj nazwę normy"_cp);
        return;
    }
    k_.edNorJM->show();
    k_.edNorJM->raise();
    k_.edNorJM->setFocus();
    okno_.UaktualnijWidok();
}

void TKnrNormyNowa::ListaJednostek() {
    std::vector<TPozycjaJednostki> lista;
    lurax::ListaJednostek(lista, "");
    std::vector<std::string> linie;
    for (const TPozycjaJednostki& p : lista) linie.push_back(p.Tekst);
    k_.lbJM->SetItems(linie);
    // Under the unit field, kept inside the inputs panel.
    const int w = 180;
    const int x = std::clamp(k_.pGridNorma->mapFromGlobal(k_.edNorJM->mapToGlobal(QPoint(0, 0))).x(), 0,
                             std::max(0, k_.pGridNorma->width() - w));
    k_.lbJM->setGeometry(x, 0, w, std::min(200, k_.pGridNorma->height()));
    k_.lbJM->LocateText(Trim(k_.edNorJM->Text()));
    k_.lbJM->show();
    k_.lbJM->raise();
    k_.lbJM->setFocus();
    okno_.UaktualnijWidok();
}

void TKnrNormyNowa::edNorJMEnter() {
    if (JednostkaNieznana(Trim(k_.edNorJM->Text()))) {
        KlawiszPoKlawiszu(k_.edNorJM, Qt::Key_F4);
        return;
    }
    try {
        TBusyCursorScope busy;
        ZapiszNazweNormy();
    } catch (...) {
        LurApplication::HandleException(&forma_, std::current_exception());
        return;
    }
    etap_ = TEtap::Brak;
    k_.gridNorma->setFocus();
    Pokaz();
    Postuj([this] { KoniecWpisuNazwy(); });
}

// The name record goes through the names data set, which keeps it in the user's store.
void TKnrNormyNowa::ZapiszNazweNormy() {
    const std::string symbol = k_.edSymbol->Text();
    const bool jest = k_.zbiorNaz->ZnajdzNorme(symbol, false);
    // A refused write leaves nothing pending: the entry stays open for another try.
    try {
        if (jest) {
            k_.zbiorNaz->Edit();
        } else {
            k_.zbiorNaz->Append();
            k_.zbiorNaz->UstawSymbol(symbol);
        }
        k_.zbiorNaz->FieldByName("NAZWA").SetAsString(ZKoduWewn2(TrimRight(k_.edNorma->Text())));
        k_.zbiorNaz->FieldByName("SJM").SetAsString(Trim(k_.edNorJM->Text()));
        k_.zbiorNaz->Post();
    } catch (...) {
        k_.zbiorNaz->Cancel();
        throw;
    }
    k_.zbiorNor->KasujIndeks(symbol, true);
}

// ------------------------------------------------------------------------------ the end
void TKnrNormyNowa::KoniecWpisuNazwy() {
    etap_ = TEtap::Brak;
    k_.gridNorma->setFocus();
    Pokaz();
    k_.lblNorma->setText(ToQKodWewn(TrimRight(k_.edNorma->Text())));
    k_.lblNorNazJM->setText(ToQKodWewn(NazwaJednostki(Trim(k_.edNorJM->Text()))));
    okno_.UlozKontrolki();
    if (k_.zbiorNor->Active() && k_.zbiorNor->IsEmpty()) PostujKlawisz(k_.gridNorma, Qt::Key_F7);
    okno_.UaktualnijWidok();
}

// ------------------------------------------------------------------------------ state display
// The panels follow the step; leaving for the symbol field or another level abandons the
// entry, while the read-only notice stays with its norm.
void TKnrNormyNowa::Pokaz() {
    if (!k_.pNowaNorma) return;
    if (okno_.Tryb() != N::kNormy || (k_.edSymbol->hasFocus() && WpisNowejNormy())) {
        etap_ = TEtap::Brak;
        if (k_.lbJM->isVisible() && !okno_.Edycja()) k_.lbJM->hide();
    }
    const bool wzorzec = etap_ == TEtap::Wzorzec, nazwa = etap_ == TEtap::Nazwa;
    if (!nazwa) {
        k_.edNorma->hide();
        k_.edNorJM->hide();
    }
    k_.pKopiowanie->setVisible(wzorzec || (nazwa && wzorzec_ > 0));
    k_.pBrakNazwy->setVisible(etap_ == TEtap::TylkoOdczyt || (nazwa && wzorzec_ < 0));
    k_.pNowaNorma->setVisible(wzorzec || nazwa);
    Uloz();
}

// The focus of the state display: the entry's fields come before the grids.
bool TKnrNormyNowa::Fokus() {
    for (QWidget* w :
         {static_cast<QWidget*>(k_.edNorJM), static_cast<QWidget*>(k_.edNorma), static_cast<QWidget*>(k_.edWzorzec)}) {
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

// Esc of the entry: the pattern field gives up the pattern, the unit list goes back to
// its field. False when the entry has nothing to cancel.
bool TKnrNormyNowa::Anuluj() {
    if (k_.edWzorzec->hasFocus() && etap_ == TEtap::Wzorzec) {
        Postuj([this] { WpisNazwy(0); });
        return true;
    }
    if (k_.lbJM->isVisible() && k_.edNorJM->isVisible()) {
        k_.lbJM->hide();
        k_.edNorJM->setFocus();
        return true;
    }
    return false;
}

}  // namespace lurax
