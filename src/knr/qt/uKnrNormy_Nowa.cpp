// The norms window: the name and unit of a norm reached without inputs or without a name.
// The user may first give a pattern norm whose name and unit are offered (nothing else of
// it is taken), then enters the name and the unit, which go into the norm's name record in
// the user's own store. The steps run as queued calls, one after the other, so each starts
// after the key that ended the last one has been handled.
#include "knr/qt/uKnrNormy.h"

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
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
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

// ------------------------------------------------------------------------------ building
void TKnrNormy::ZbudujNowaNorma() {
    pNowaNorma = new TPanelEx(pGridNorma);
    pNowaNorma->setObjectName("pNowaNorma");
    pNowaNorma->SetCaption("Dopisywanie nowej normy");
    pNowaNorma->setFont(VclFont("Times New Roman", 20, fsBold));
    pNowaNorma->SetColor(kZielony);
    pNowaNorma->SetFontColor(clYellow);
    pNowaNorma->hide();

    pKopiowanie = new TPanelEx(pGridNorma);
    pKopiowanie->setObjectName("pKopiowanie");
    pKopiowanie->hide();
    QLabel* l = KitLabel(pKopiowanie, "Kopiowanie z wzorca:", VclFont("MS Sans Serif", 11, fsBold), clBlack);
    l->setGeometry(10, 14, 150, 18);
    edWzorzec = new TLurNorma(pKopiowanie);
    edWzorzec->setObjectName("edWzorzec");
    edWzorzec->setFont(edSymbol->font());
    edWzorzec->SetPlus(true);
    edWzorzec->SetDozwolonyFragment(true);
    edWzorzec->ErrorMessage = edSymbol->ErrorMessage;
    edWzorzec->setGeometry(165, 7, 250, 30);

    pBrakNazwy = new TPanelEx(pGridNorma);
    pBrakNazwy->setObjectName("pBrakNazwy");
    pBrakNazwy->SetColor(kCiemnoCzerwony);
    pBrakNazwy->SetBorderWidth(4);
    lblBrakNazwy = KitLabel(pBrakNazwy, TekstBrakuNazwy(), VclFont("MS Sans Serif", 13, fsBold), clWhite);
    lblBrakNazwy->setAlignment(Qt::AlignCenter);
    lblBrakNazwy->setWordWrap(true);
    SetAlign(lblBrakNazwy, alClient);
    pBrakNazwy->hide();
    ZbudujPolaNowejNormy();
    PodlaczListeJednostek();
    PodlaczKlawiszeNowejNormy();
}

void TKnrNormy::ZbudujPolaNowejNormy() {
    edNorma = new TLurTekst(pNazwaN);
    edNorma->setObjectName("edNorma");
    edNorma->setFont(lblNorma->font());
    edNorma->SetWielkieLitery(2);
    edNorma->SetKodWewnetrzny(true);
    edNorma->SetMaxLength(59);
    edNorma->SetColor(clWindow);
    edNorma->hide();
    edNorJM = new TLurEdit(pNazwaN);
    edNorJM->setObjectName("edNorJM");
    edNorJM->setFont(lblNorNazJM->font());
    edNorJM->SetEditMask("999;0;_");
    edNorJM->ErrorMessage = "Nieprawidłowy symbol jednostki"_cp;
    edNorJM->SetColor(clWindow);
    edNorJM->hide();
}

void TKnrNormy::PodlaczListeJednostek() {
    lbJM->setFont(VclFont("Courier New", 16, fsBold));
    lbJM->KodWewnetrzny = true;
    // The unit list serves the input editor too: its answers go where it was opened from.
    lbJM->OnAccept = [this, edytora = lbJM->OnAccept](QObject* s) {
        if (!edNorJM->isVisible()) {
            if (edytora) edytora(s);
            return;
        }
        const std::string kod = lbJM->GetSelectedKey().substr(0, 3);
        lbJM->hide();
        edNorJM->SetText(kod);
        edNorJM->setFocus();
        PostujKlawisz(edNorJM, Qt::Key_Return);
    };
    lbJM->OnCancel = [this, edytora = lbJM->OnCancel](QObject* s) {
        if (!edNorJM->isVisible()) {
            if (edytora) edytora(s);
            return;
        }
        lbJM->hide();
        edNorJM->setFocus();
    };
}

void TKnrNormy::PodlaczKlawiszeNowejNormy() {
    // A full mask goes on as Enter does; the fields never hand the focus on by themselves.
    edWzorzec->OnLeaveRight = [this](QObject*) { edWzorzecEnter(); };
    edNorma->OnLeaveRight = [this](QObject*) { edNormaEnter(); };
    edNorJM->OnLeaveRight = [this](QObject*) { edNorJMEnter(); };
    for (TCustomLurEdit* e : {static_cast<TCustomLurEdit*>(edWzorzec), static_cast<TCustomLurEdit*>(edNorma),
                              static_cast<TCustomLurEdit*>(edNorJM)})
        e->OnLeaveLeft = [](QObject*) {};
    klawisze_.Dodaj(Qt::Key_Return, {edWzorzec}, [this] { edWzorzecEnter(); });
    klawisze_.Dodaj(Qt::Key_Enter, {edWzorzec}, [this] { edWzorzecEnter(); });
    klawisze_.Dodaj(Qt::Key_Return, {edNorma}, [this] { edNormaEnter(); });
    klawisze_.Dodaj(Qt::Key_Enter, {edNorma}, [this] { edNormaEnter(); });
    klawisze_.Dodaj(Qt::Key_Return, {edNorJM}, [this] { edNorJMEnter(); });
    klawisze_.Dodaj(Qt::Key_Enter, {edNorJM}, [this] { edNorJMEnter(); });
    klawisze_.Dodaj(Qt::Key_Escape, {edWzorzec, edNorma, edNorJM}, [this] { hbCancel(nullptr); });
    klawisze_.Dodaj(Qt::Key_F4, {edWzorzec, edNorJM}, bWybor);
}

void TKnrNormy::UlozNowaNorme() {
    if (!edNorma) return;
    edNorma->setGeometry(lblNorma->x(), lblNorma->y() - 2, lblNorma->width(), 22);
    edNorJM->setGeometry(lblNorNazJM->x(), lblNorNazJM->y() - 2, 44, 22);
    const int w = std::max(200, gridNorma->width() - 40);
    const int x = gridNorma->x() + (gridNorma->width() - w) / 2;
    int y = gridNorma->y() + 30;
    pNowaNorma->setGeometry(x, y, w, 40);
    y += pNowaNorma->isVisible() ? 40 : 0;
    pKopiowanie->setGeometry(x, y, w, 44);
    y += pKopiowanie->isVisible() ? 44 : 0;
    pBrakNazwy->setGeometry(x, y, w, etapNowej_ == TEtapNowej::TylkoOdczyt ? 80 : 52);
    for (QWidget* p : {static_cast<QWidget*>(pNowaNorma), static_cast<QWidget*>(pKopiowanie),
                       static_cast<QWidget*>(pBrakNazwy), static_cast<QWidget*>(lbJM)})
        p->raise();
}

// ------------------------------------------------------------------------------ the start
void TKnrNormy::Postuj(std::function<void()> krok) {
    QPointer<TKnrNormy> ja(this);
    QTimer::singleShot(0, this, [ja, krok = std::move(krok)] {
        if (ja) krok();
    });
}

// Run after every arrival at the inputs level.
void TKnrNormy::NowaNormaPoZmianie() {
    etapNowej_ = TEtapNowej::Brak;
    if (czytanieNakladow_ || !zbiorNor->Active()) return;
    if (!zbiorNor->IsEmpty()) {
        if (lblNorNazJM->text().isEmpty()) Postuj([this] { WpisNazwy(-1); });
        return;
    }
    NormaBezNakladow();
}

void TKnrNormy::NormaBezNakladow() {
    // With an estimate as the transfer source its marked items make the norm.
    if (NormaZKosztorysuGdyZrodlo()) return;
    Postuj([this] { WpisWzorca(); });
}

// The maker's norms are read-only: a notice in place of an entry that could not be written.
void TKnrNormy::TylkoDoOdczytu(bool brakNazwy) {
    etapNowej_ = TEtapNowej::TylkoOdczyt;
    lblBrakNazwy->setText(
        ToQLinie((brakNazwy ? "Brakuje nazwy dla tej normy !!!\r\n"_cp : std::string()) + TekstTylkoDoOdczytu()));
    PokazNowaNorme();
}

// ------------------------------------------------------------------------------ the pattern
void TKnrNormy::WpisWzorca() {
    if (Tryb() != N::kNormy) return;
    if (!KluczNormy().ends_with("+")) {
        TylkoDoOdczytu(false);
        return;
    }
    edWzorzec->SetText(edSymbol->Text().substr(0, 16));
    etapNowej_ = TEtapNowej::Wzorzec;
    wzorzecNowej_ = 0;
    lblBrakNazwy->setText(ToQLinie(TekstBrakuNazwy()));
    // The field takes the focus before the display runs: the symbol field keeping it would
    // abandon the entry.
    pKopiowanie->show();
    edWzorzec->setFocus();
    PokazNowaNorme();
    UaktualnijWidok();
}

void TKnrNormy::edWzorzecEnter() {
    bool jest = false;
    {
        TBusyCursorScope busy;
        if (!zbiorNor2->Active()) zbiorNor2->Open();
        zbiorNor2->WyczyscWarunki(true);
        jest = zbiorNor2->PokazNorme(edWzorzec->Text());
    }
    if (!jest) {
        OdrzucPole(edWzorzec, "Nie znaleziono normy o tym symbolu !"_cp);
        return;
    }
    Postuj([this] { WpisNazwy(1); });
}

void TKnrNormy::WyborWzorca() {
    auto* f = TLurForm::Create<TKnrNormy>(this);
    f->SufiksTytulu = "  (wybór wzorca)"_cp;
    f->TrybWyboru = true;
    f->SymbolWybrany = edWzorzec->Text();
    QPointer<TKnrNormy> ja(this);
    f->PoWyborze = [ja](TOknoKatalogu* w) {
        if (!ja) return;
        ja->edWzorzec->SetText(w->SymbolWybrany);
        ja->edWzorzec->setFocus();
        PostujKlawisz(ja->edWzorzec, Qt::Key_Return);
    };
    f->show();
    f->PlaceInParent(22);
}

// ------------------------------------------------------------------------------ the name
bool TKnrNormy::ZnajdzNazwe(const std::string& symbol, std::string& nazwa, std::string& jm) {
    if (Trim(symbol).empty() || !zbiorNaz->ZnajdzNorme(symbol, false)) return false;
    nazwa = TrimRight(zbiorNaz->FieldByName("NAZWA").AsString());
    jm = Trim(zbiorNaz->FieldByName("SJM").AsString());
    return true;
}

void TKnrNormy::WpisNazwy(int wzorzec) {
    if (Tryb() != N::kNormy) return;
    if (wzorzec < 0 && !KluczNormy().ends_with("+")) {
        TylkoDoOdczytu(true);
        return;
    }
    etapNowej_ = TEtapNowej::Nazwa;
    wzorzecNowej_ = wzorzec;
    lblBrakNazwy->setText(ToQLinie(TekstBrakuNazwy()));
    std::string nazwa, jm;
    bool jest = false;
    {
        TBusyCursorScope busy;
        jest = ZnajdzNazwe(edSymbol->Text(), nazwa, jm);
        if (!jest && wzorzec != 0) ZnajdzNazwe(edWzorzec->Text(), nazwa, jm);
    }
    edNorma->SetText(NaKodWewn(nazwa));
    edNorJM->SetText(jm);
    if (jest && wzorzec == 0) {
        KoniecWpisuNazwy();
        return;
    }
    // The focus moves before the pattern's panel may go, or Qt would hand it to the symbol.
    edNorJM->hide();
    edNorma->show();
    edNorma->setFocus();
    PokazNowaNorme();
    UaktualnijWidok();
}

void TKnrNormy::edNormaEnter() {
    if (Trim(edNorma->Text()).empty()) {
        OdrzucPole(edNorma, "Podaj nazwę normy"_cp);
        return;
    }
    edNorJM->show();
    edNorJM->raise();
    edNorJM->setFocus();
    UaktualnijWidok();
}

void TKnrNormy::ListaJednostekNormy() {
    std::vector<TPozycjaJednostki> lista;
    lurax::ListaJednostek(lista, "");
    std::vector<std::string> linie;
    for (const TPozycjaJednostki& p : lista) linie.push_back(p.Tekst);
    lbJM->SetItems(linie);
    // Under the unit field, kept inside the inputs panel.
    const int w = 180;
    const int x = std::clamp(pGridNorma->mapFromGlobal(edNorJM->mapToGlobal(QPoint(0, 0))).x(), 0,
                             std::max(0, pGridNorma->width() - w));
    lbJM->setGeometry(x, 0, w, std::min(200, pGridNorma->height()));
    lbJM->LocateText(Trim(edNorJM->Text()));
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
    UaktualnijWidok();
}

void TKnrNormy::edNorJMEnter() {
    if (JednostkaNieznana(Trim(edNorJM->Text()))) {
        PostujKlawisz(edNorJM, Qt::Key_F4);
        return;
    }
    try {
        TBusyCursorScope busy;
        ZapiszNazweNormy();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    etapNowej_ = TEtapNowej::Brak;
    gridNorma->setFocus();
    PokazNowaNorme();
    Postuj([this] { KoniecWpisuNazwy(); });
}

// The name record goes through the names data set, which keeps it in the user's store.
void TKnrNormy::ZapiszNazweNormy() {
    const std::string symbol = edSymbol->Text();
    const bool jest = zbiorNaz->ZnajdzNorme(symbol, false);
    // A refused write leaves nothing pending: the entry stays open for another try.
    try {
        if (jest) {
            zbiorNaz->Edit();
        } else {
            zbiorNaz->Append();
            zbiorNaz->UstawSymbol(symbol);
        }
        zbiorNaz->FieldByName("NAZWA").SetAsString(ZKoduWewn2(TrimRight(edNorma->Text())));
        zbiorNaz->FieldByName("SJM").SetAsString(Trim(edNorJM->Text()));
        zbiorNaz->Post();
    } catch (...) {
        zbiorNaz->Cancel();
        throw;
    }
    zbiorNor->KasujIndeks(symbol, true);
}

// ------------------------------------------------------------------------------ the end
void TKnrNormy::KoniecWpisuNazwy() {
    etapNowej_ = TEtapNowej::Brak;
    gridNorma->setFocus();
    PokazNowaNorme();
    lblNorma->setText(ToQKodWewn(TrimRight(edNorma->Text())));
    lblNorNazJM->setText(ToQKodWewn(NazwaJednostki(Trim(edNorJM->Text()))));
    UlozKontrolki();
    if (zbiorNor->Active() && zbiorNor->IsEmpty()) PostujKlawisz(gridNorma, Qt::Key_F7);
    UaktualnijWidok();
}

// ------------------------------------------------------------------------------ state display
// The panels follow the step; leaving for the symbol field or another level abandons the
// entry, while the read-only notice stays with its norm.
void TKnrNormy::PokazNowaNorme() {
    if (!pNowaNorma) return;
    if (Tryb() != N::kNormy || (edSymbol->hasFocus() && WpisNowejNormy())) {
        etapNowej_ = TEtapNowej::Brak;
        if (lbJM->isVisible() && !Edycja()) lbJM->hide();
    }
    const bool wzorzec = etapNowej_ == TEtapNowej::Wzorzec, nazwa = etapNowej_ == TEtapNowej::Nazwa;
    if (!nazwa) {
        edNorma->hide();
        edNorJM->hide();
    }
    pKopiowanie->setVisible(wzorzec || (nazwa && wzorzecNowej_ > 0));
    pBrakNazwy->setVisible(etapNowej_ == TEtapNowej::TylkoOdczyt || (nazwa && wzorzecNowej_ < 0));
    pNowaNorma->setVisible(wzorzec || nazwa);
    UlozNowaNorme();
}

// The focus of the state display: the entry's fields come before the grids.
bool TKnrNormy::FokusNowejNormy() {
    for (QWidget* w :
         {static_cast<QWidget*>(edNorJM), static_cast<QWidget*>(edNorma), static_cast<QWidget*>(edWzorzec)}) {
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

// Esc of the entry: the pattern field gives up the pattern, the unit list goes back to
// its field. False when the entry has nothing to cancel.
bool TKnrNormy::AnulujNowaNorme() {
    if (edWzorzec->hasFocus() && etapNowej_ == TEtapNowej::Wzorzec) {
        Postuj([this] { WpisNazwy(0); });
        return true;
    }
    if (lbJM->isVisible() && edNorJM->isVisible()) {
        lbJM->hide();
        edNorJM->setFocus();
        return true;
    }
    return false;
}

}  // namespace lurax
