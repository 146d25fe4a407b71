// The price transfer window.
#include "prices/qt/uCenPrzenies.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Tekst.h"
#include "prices/CenPoziomy.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>

#include <cstdio>
#include <memory>
#include <utility>

namespace lurax {

TCenPrzenies::~TCenPrzenies() {
    // Only a program that ends frees the window during a run: the worker stops at its next
    // record, and the wait for it serves its calls to the main thread.
    Przerwij = true;
    watek_.Zakoncz();
}

void TCenPrzenies::FormCreate() {
    SetFixedWidth(453);
    SetFixedHeight(417);
    CenterWindow(453, 417);
    // The controls sit below the caption strip, which is part of the frame.
    obszar_ = new TPanelEx(pFrame);
    obszar_->SetBevelOuter(bvNone);
    SetAlign(obszar_, alClient);
    ZbudujPoziomy();
    ZbudujPrzedzial();
    ZbudujOpcje();
    ZbudujPostep();
    hb->SetTextAccept("Przenieś"_cp);
    hb->SetTextCancel("Zamknij");
    ZbudujPodpowiedzi();
}

QLabel* TCenPrzenies::Etykieta(QWidget* rodzic, const std::string& tekst, int x, int y, int w) {
    auto* l = new QLabel(ToQ(tekst), rodzic);
    l->setFont(VclFont("MS Sans Serif", 11));
    l->setGeometry(x, y, w, 18);
    return l;
}

void TCenPrzenies::ZbudujPoziomy() {
    Etykieta(obszar_, "Z Poziomu:", 10, 10, 120);
    comboZ = new QComboBox(obszar_);
    comboZ->setGeometry(10, 28, 420, 22);
    Etykieta(obszar_, "Do poziomu:", 10, 56, 120);
    comboDo = new QComboBox(obszar_);
    comboDo->setGeometry(10, 74, 420, 22);
    for (QComboBox* c : {comboZ, comboDo}) c->setFont(VclFont("Courier New", 12));
}

void TCenPrzenies::ZbudujPrzedzial() {
    rbWszystkie = new QRadioButton(ToQ("Wszystkie pozycje"), obszar_);
    rbWszystkie->setGeometry(10, 108, 160, 18);
    rbWszystkie->setToolTip(ToQ("Przeniesienie wszystkich cen"));
    rbWszystkie->setChecked(true);
    rbPrzedzial = new QRadioButton(ToQ("Tylko przedział"_cp), obszar_);
    rbPrzedzial->setGeometry(10, 130, 160, 18);
    rbPrzedzial->setToolTip(ToQ("Przeniesienie tylko cen z podanego poziomu"));
    Etykieta(obszar_, "od:", 180, 130, 24);
    edOd = new TLurEdit(obszar_);
    edOd->setGeometry(206, 128, 90, 22);
    Etykieta(obszar_, "do:", 304, 130, 24);
    edDo = new TLurEdit(obszar_);
    edDo->setGeometry(330, 128, 90, 22);
    auto przedzial = [this] {
        edOd->setEnabled(rbPrzedzial->isChecked());
        edDo->setEnabled(rbPrzedzial->isChecked());
    };
    QObject::connect(rbWszystkie, &QRadioButton::toggled, this, przedzial);
    przedzial();
    // "od:" is never above "do:".
    edOd->OnExit = [this](QObject*) {
        if (Trim(edOd->Text()) > KoniecPrzedzialu(rodzaj_, edDo->Text())) edDo->SetText(Trim(edOd->Text()));
    };
    edDo->OnExit = [this](QObject*) {
        if (!Trim(edDo->Text()).empty() && KoniecPrzedzialu(rodzaj_, edDo->Text()) < Trim(edOd->Text()))
            edOd->SetText(Trim(edDo->Text()));
    };
    for (TLurEdit* e : {edOd, edDo})
        e->OnKeyDown = [this, e](QObject*, int& key, TShiftState) {
            if (key != Qt::Key_F4) return;
            key = 0;
            WybierzKod(e);
        };
}

void TCenPrzenies::ZbudujOpcje() {
    Etykieta(obszar_, "Przez co przemnożyć ceny ?"_cp, 10, 164, 200);
    edWsp = new TLurLiczba(obszar_);
    edWsp->setObjectName(QStringLiteral("edWsp"));
    edWsp->SetPrzedPrzecinkiem(3);
    edWsp->SetPoPrzecinku(3);
    edWsp->SetUjemne(false);
    edWsp->SetLiczba(1);
    edWsp->setGeometry(210, 162, 80, 22);
    // Filling the last decimal must not start a run that overwrites prices: only a key the
    // user presses does. Tab moves on to the tick boxes below, Right at the end runs.
    edWsp->LeaveWhenFull = false;
    // A click elsewhere keeps what was typed.
    edWsp->ValOnExit = true;
    edWsp->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key != Qt::Key_Tab || shift != 0) return;
        key = 0;
        edWsp->ValidateEdit();
        FocusNext();
    };
    edWsp->OnLeaveRight = [this](QObject*) { Przenies(); };
    cbQuanbel = new QCheckBox(ToQ("Oryginalne (bez plusa)"), obszar_);
    cbQuanbel->setGeometry(10, 196, 220, 18);
    cbQuanbel->setToolTip(
        ToQ("Zaznacz, jeśli mają być ustawiane ceny oryginalnych pozycji wprowadzonych przez producenta programu"_cp));
    cbWlasne = new QCheckBox(ToQ("Własne (z plusem)"_cp), obszar_);
    cbWlasne->setGeometry(230, 196, 200, 18);
    cbWlasne->setToolTip(ToQ("Zaznacz, jeśli mają być zmieniane ceny pozycji dodanych przez Ciebie"_cp));
    for (QCheckBox* c : {cbQuanbel, cbWlasne}) c->setChecked(true);
}

void TCenPrzenies::ZbudujPostep() {
    pPostep = new TPanelEx(obszar_);
    pPostep->setGeometry(10, 226, 420, 80);
    Etykieta(pPostep, "Aktualny rekord:", 0, 0, 160);
    lblRekord = new QLabel(pPostep);
    lblRekord->setGeometry(170, 0, 200, 18);
    auto* l2 = new QLabel(ToQ("Orientacyjny czas do zakończenia:"_cp), pPostep);
    l2->setGeometry(0, 22, 200, 18);
    lblCzas = new QLabel(pPostep);
    lblCzas->setGeometry(210, 22, 160, 18);
    pasek = new QProgressBar(pPostep);
    pasek->setRange(0, 100);
    pasek->setGeometry(0, 46, 420, 20);
    pPostep->hide();
}

// The hint bar says what the focused field wants.
void TCenPrzenies::ZbudujPodpowiedzi() {
    const std::pair<QWidget*, std::string> podpowiedzi[] = {{comboZ, "Wybierz źródłowy poziom cen"_cp},
                                                            {comboDo, "Wybierz docelowy poziom cen"_cp},
                                                            {edOd, "Początek przedziału (F4-Wybór)"_cp},
                                                            {edDo, "Koniec przedziału (F4-Wybór)"_cp},
                                                            {edWsp, "Przez co przemnożyć ceny ?"_cp}};
    for (const auto& [w, t] : podpowiedzi) {
        QObject::connect(qApp, &QApplication::focusChanged, w, [this, w = w, t = t](QWidget*, QWidget* now) {
            if (now == w && !trwa_) hb->SetTextCenter(t);
        });
    }
}

void TCenPrzenies::Otworz(int rodzaj) {
    if (rodzaj != 3 && rodzaj != 4) throw ESafeException("Przenoszenie cen - tylko dla materiałów i sprzętu"_cp);
    rodzaj_ = rodzaj;
    SetCaption(rodzaj == 3 ? "Materiały - Przenoszenie cen"_cp : "Sprzęt - Przenoszenie cen"_cp);
    edOd->SetEditMask(rodzaj == 3 ? "9999999#;0;_" : "99999#;0;_");
    edDo->SetEditMask(rodzaj == 3 ? "9999999#;0;_" : "99999#;0;_");
    edOd->SetText(rodzaj == 3 ? "1000000" : "10000");
    edDo->SetText(rodzaj == 3 ? "9999999+" : "99999+");
    show();
}

void TCenPrzenies::FormInit() {
    SetFixedHeight(390);
    WypelnijListy();
    comboZ->setFocus();
}

void TCenPrzenies::WypelnijListy() {
    // The source is any level of the kind, the target an own one only; the newest is the
    // target and the one before it the source.
    const std::vector<TPoziomCen> poziomy = PoziomyRodzaju(rodzaj_);
    comboZ->clear();
    comboDo->clear();
    for (const TPoziomCen& p : poziomy) {
        char linia[128];
        std::snprintf(linia, sizeof linia, "%s - %-40s", p.Symbol.c_str(), p.Nazwa.c_str());
        comboZ->addItem(ToQ(linia));
        if (p.Wlasny) comboDo->addItem(ToQ(linia));
    }
    comboDo->setCurrentIndex(comboDo->count() - 1);
    comboZ->setCurrentIndex(std::max(0, comboZ->count() - (comboZ->count() > 1 ? 2 : 1)));
}

TParametryPrzeniesienia TCenPrzenies::Parametry() const {
    TParametryPrzeniesienia p;
    p.Rodzaj = rodzaj_;
    p.Zrodlo = FromQ(comboZ->currentText()).substr(0, 6);
    p.Cel = FromQ(comboDo->currentText()).substr(0, 6);
    p.Przedzial = rbPrzedzial->isChecked();
    p.Od = Trim(edOd->Text());
    p.Do = Trim(edDo->Text());
    p.Wspolczynnik = edWsp->Liczba();
    p.Oryginalne = cbQuanbel->isChecked();
    p.Wlasne = cbWlasne->isChecked();
    return p;
}

void TCenPrzenies::WybierzKod(TLurEdit* ed) {
    const TKlasaOkna* k = WindowFactory().Klasa(rodzaj_ == 3 ? "TCenMater" : "TCenSprzet");
    if (!k) return;
    TZadanieOkna z("Wybor", Trim(ed->Text()));
    z.Zrodlo = this;
    auto* o = dynamic_cast<TOknoKatalogu*>(k->Utworz(z));
    if (!o) return;
    o->PrefiksTytulu = Caption() + " - ";
    o->UstawKolory(rodzaj_ == 3 ? "Mater" : "Sprzet", kIkonaCennikow);
    QPointer<TLurEdit> cel(ed);
    o->PoWyborze = [cel](TOknoKatalogu* w) {
        if (cel) cel->SetText(w->SymbolWybrany);
    };
}

void TCenPrzenies::Blokuj(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{comboZ, comboDo, rbWszystkie, rbPrzedzial, edOd, edDo, edWsp,
                                                      cbQuanbel, cbWlasne})
        w->setEnabled(!on && !((w == edOd || w == edDo) && !rbPrzedzial->isChecked()));
}

// The fields locked and the progress panel shown, with "Przerwij" the only way out.
void TCenPrzenies::PokazPostep() {
    Blokuj(true);
    pasek->setValue(0);
    lblCzas->clear();
    SetFixedHeight(420);
    pPostep->show();
    hb->SetTextCenter("Przenoszenie cen...");
    if (QAbstractButton* b = hb->AcceptButton()) b->hide();
    hb->SetTextCancel("Przerwij");
}

void TCenPrzenies::Przenies() {
    if (trwa_) return;
    // A coefficient still being typed is taken over; a refused one keeps its balloon.
    if (edWsp->Focused()) {
        try {
            edWsp->ValidateEdit();
        } catch (const EAbort&) {
            return;
        }
    }
    const TParametryPrzeniesienia p = Parametry();
    const std::string blad = BladPrzeniesienia(p);
    if (!blad.empty()) {
        // The window stays open with the reason shown.
        hb->ShowErrorBeep(blad);
        return;
    }
    trwa_ = true;
    Przerwij = false;
    PokazPostep();
    QPointer<TCenPrzenies> okno(this);
    // The worker hands its end over as a posted call made after it has ended entirely: the
    // main thread never waits for a worker that may still wait for it (the network worker
    // of the transfer's thread ends with the thread and may still reach the main thread).
    auto wynik = std::make_shared<std::pair<long, std::exception_ptr>>(0, nullptr);
    std::shared_ptr<std::atomic<bool>> przerwij = przerwij_;
    watek_.Uruchom(
        [p, przerwij, okno, wynik] {
            try {
                wynik->first = PrzeniesCeny(p, *przerwij, [okno](const TPostepPrzeniesienia& s) {
                    if (s.Zrobione % 100 != 0 && s.Zrobione != s.Razem) return;
                    QMetaObject::invokeMethod(
                        qApp,
                        [okno, s] {
                            if (!okno) return;
                            okno->lblRekord->setText(ToQ(s.Indeks));
                            if (s.PozostaloSek >= 0) okno->lblCzas->setText(ToQ(TekstCzasu(s.PozostaloSek)));
                            okno->pasek->setValue(s.Procent);
                        },
                        Qt::QueuedConnection);
                });
            } catch (...) {
                wynik->second = std::current_exception();
            }
        },
        [przerwij, okno, wynik] {
            const bool przerwano = *przerwij;
            QMetaObject::invokeMethod(
                qApp,
                [okno, wynik, przerwano] {
                    if (!okno) return;
                    okno->zapisane_ = wynik->first;
                    okno->Koniec(przerwano, wynik->second);
                },
                Qt::QueuedConnection);
        });
}

void TCenPrzenies::Koniec(bool przerwano, std::exception_ptr blad) {
    watek_.Zakoncz();  // ended already: the join does not wait
    trwa_ = false;
    OdswiezPoziomy(rodzaj_);
    hb->SetTextCenter(przerwano ? "Przerwano przenoszenie cen." : "Przenoszenie cen zakończone."_cp);
    if (blad) LurApplication::HandleException(this, blad);
    close();
}

bool TCenPrzenies::FormCloseQuery() {
    if (!trwa_) return true;
    // The worker stops at its next record; the window goes once it has.
    Przerwij = true;
    zamknijPoKoncu_ = true;
    return false;
}

void TCenPrzenies::FormKeyDown(int& key, TShiftState shift) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == 0) {
        key = 0;
        if (trwa_) FocusNext();
        else Przenies();
        return;
    }
    if (key == Qt::Key_Question) {
        key = 0;
        HelpFor(this);
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TCenPrzenies::hbAccept(QObject*) { Przenies(); }

void TCenPrzenies::hbCancel(QObject* sender) {
    if (trwa_) {
        Przerwij = true;
        return;
    }
    TLurForm::hbCancel(sender);
}

}  // namespace lurax
