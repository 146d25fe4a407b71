// TKosztPoziomy: the first show, edits and keys, sets of levels, acceptance and closing.
#include "estimate/dialogs/levels/uKosztPoziomy.h"

#include "catalogs/zbCen.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/MyIniFiles.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <filesystem>
#include <utility>

namespace lurax {

void TKosztPoziomy::FormInit() {
    TBusyCursorScope busy;
    try {
        UtworzKatalog();
        edycja_->WprowadzaniePoziomow = WprowadzaniePoziomow;
        edycja_->PoWyborzeWiersza = [this] { FocusNext(); };
        edycja_->Przygotuj(StronaKosztorysu);
        if (mgr_) {
            if (edycja_->Kopia().OkresyWPrzedmiarze() || edycja_->Kopia().OkresyWKosztorysie())
                cbPrzedm->setText(ToQ("&O B M I A R"));
            hb->SetTextAccept("Dalej");
            hb->SetTextCancel("Cofnij");
            hb->SetAcceptHint("Alt+D - przejście dalej (do kosztorysu lub cen indywid.)"_cp);
            hb->SetCancelHint("Esc - anulowanie zmian w poziomach cen"_cp);
        } else {
            SetCaption("Domyślne Poziomy Cen"_cp);
            cbPrzedm->hide();
            cbTrad->move(cbTrad->x() - 100, cbTrad->y());
            cbInw->move(cbInw->x() - 50, cbInw->y());
        }
        UstawWidok(edycja_->StronaPrzedmiaru, edycja_->StronaT, false, false);
        const bool przegladanie = mgr_ && !edycja_->StronaPrzedmiaru && OfertaPrzegladania &&
                                  !edycja_->Kopia().getFlagi(TWermat2::kFlagaNowy) &&
                                  edycja_->Biezace().getStan(TPoziomyCen::kBylyUstalone);
        if (!przegladanie) {
            delete lbPoziomy->takeItem(3);
            lbPoziomyInfo2Hide();
        }
        lbPoziomy->setGeometry(pPoziomy->x(), pPoziomy->y() + pPoziomy->height(), 330,
                               lbPoziomy->count() * lbPoziomy->sizeHintForRow(0) + 4);
        if (mgr_ && edycja_->Kopia().getFlagi(TWermat2::kFlagaKonwZDOSa) &&
            !OkienkoOkAnuluj(
                "Uwaga !",
                "Kosztorys przeniesiony z Luraxa dla DOS !\rOkreśl nowe poziomy cen oraz narzuty kosztów."_cp))
            Abort();
        OtworzZbiory();
        gotowe_ = true;
        UstawWidok(edycja_->StronaPrzedmiaru, edycja_->StronaT, true, true);
        Fokus(edycja_->StronaPrzedmiaru ? static_cast<QWidget*>(pRamka2) : edStawkaKz);
        hb->SetTextLeft("");
        if (mgr_ && !edycja_->StronaPrzedmiaru) SprawdzAth();
    } catch (...) {
        close();
        throw;
    }
}

void TKosztPoziomy::lbPoziomyInfo2Hide() { lblPoziomyInfo2->hide(); }

void TKosztPoziomy::SprawdzAth() {
    TWermat2& k = mgr_->getWermat();
    if (k.getFlagi(TWermat2::kFlagaATH) && k.Wartosci().RoznicaAth()) {
        OkienkoInfo("Różnica w wartości kosztorysu !"_cp,
                    "Wykryto znaczącą różnicę wartości kosztorysu\rw stosunku do zapisanej w pliku ATH.\r"_cp
                    "Proszę zwrócić uwagę m.in. na przeniesione narzuty.\r\rWartość odczytana z pliku ATH:   "_cp +
                        KwotaStr(true, k.Wartosci().athWartosc) + "\rWartość obliczona w programie:   "_cp +
                        KwotaStr(true, k.Wartosci().WartoscPorownana));
    }
    // Shown once: the recorded value goes with the first look.
    k.Wartosci().athWartosc = 0;
    edycja_->Kopia().Wartosci().athWartosc = 0;
}

// ---- Edits.

void TKosztPoziomy::PodlaczEdycje(TCustomLurEdit* e, const std::string& podpowiedz) {
    podpowiedzi_[e] = podpowiedz;
    // A number typed to its last decimal stays until the user leaves it: the Tab typed after
    // it would otherwise skip the next field.
    // A number left by a click into another field is read as Tab reads it: without this its
    // value stays the last one read and the typed text goes.
    if (auto* l = dynamic_cast<TLurLiczba*>(e)) {
        l->LeaveWhenFull = false;
        l->ValOnExit = true;
    }
    e->OnEnter = [this, e](QObject*) { edEnter(e); };
    e->OnExit = [this, e](QObject*) {
        if (dynamic_cast<TLurLiczba*>(e)) edChange(e);
        edExit(e);
    };
    if (!dynamic_cast<TLurLiczba*>(e)) e->OnChange = [this, e](QObject*) { edChange(e); };
    e->OnKeyDown = [this, e](QObject*, int& key, TShiftState shift) {
        if (edKeyDown(e, key, shift)) key = 0;
    };
}

std::string TKosztPoziomy::Podpowiedz(QWidget* w) const {
    const TPoziomyEdycja& e = *edycja_;
    const bool kwota = !e.TrybDomyslny() && (e.StronaT || e.WolnePodstawyI);
    if (w == edStawkaKo)
        return kwota ? "Podaj stawkę kosztów pośr. (R,M,T,S-zmiana od czego, W-kwota)"_cp
                     : "Podaj stawkę kosztów pośr. (R,M,T,S-zmiana od czego)"_cp;
    if (w == edStawkaZysk)
        return kwota ? "Podaj stawkę zysku (R,M,T,S,K-zmiana od czego, W - kwota)"_cp
                     : "Podaj stawkę zysku (R,M,T,S,K-zmiana od czego)"_cp;
    static const std::string_view od[5] = {" od robocizny", " od materiałów"_cpv, " od transportu", " od sprzętu"_cpv,
                                           " od kosztów pośrednich"_cpv};
    for (int i = 0; i < 5; ++i)
        if (w == edOd[i] && e.NarzutyOd())
            return "Podaj stawkę "_cp +
                   (e.NarzutyOd() == &e.Biezace().NarzutyKo() ? "kosztów pośrednich"_cp : "zysku") + std::string(od[i]);
    const auto it = podpowiedzi_.find(w);
    return it == podpowiedzi_.end() ? std::string() : it->second;
}

void TKosztPoziomy::edEnter(TCustomLurEdit* e) {
    if (odswiezanie_ || !edycja_) return;
    PokazDane();
    hb->SetTextCenter(Podpowiedz(e));
    ostatnia_ = e;
}

void TKosztPoziomy::edChange(TCustomLurEdit* e) {
    if (odswiezanie_ || !edycja_) return;
    TPoziomyEdycja& ed = *edycja_;
    for (int i = 0; i < 8; ++i)
        if (e == naz[i]) ed.UstawNazwe(i + 1, NaKodWewn(e->Text()));
    if (e == edOpisDopl) {
        ed.UstawOpisDoplaty(e->Text(), ZKoduWewn2(FromQ(lblDopl->text())));
        return;
    }
    if (auto* l = dynamic_cast<TLurLiczba*>(e)) {
        static const std::pair<TLurLiczba * TKosztPoziomy::*, int> kody[] = {
            {&TKosztPoziomy::edStawkaR, ksStawkaR}, {&TKosztPoziomy::edStawkaKz, ksKz},
            {&TKosztPoziomy::edStawkaKo, ksKo},     {&TKosztPoziomy::edStawkaZysk, ksZysk},
            {&TKosztPoziomy::edStawkaDopR, ksDopR}, {&TKosztPoziomy::edStawkaDopl, ksDopl},
            {&TKosztPoziomy::edStawkaVAT, ksVAT},   {&TKosztPoziomy::edWspR, ksWspR},
            {&TKosztPoziomy::edWspM, ksWspM},       {&TKosztPoziomy::edWspS, ksWspS}};
        for (auto [pole, kod] : kody)
            if (this->*pole == l) ed.UstawStawke(kod, l->Liczba());
        for (int i = 0; i < 5; ++i)
            if (l == edOd[i]) ed.UstawStawke(ksOdR + i, l->Liczba());
        if ((l == EdKwota1 || l == EdKwota2) && !ed.UstawKwote(l == EdKwota2, l->Liczba())) {
            TGrupy& g = ed.Kopia().Grupy();
            l->SetLiczba(l == EdKwota2 ? g.SumaKwotZysku() : g.SumaKwotKosztow());
        }
    }
    PokazDane();
}

// The number field that holds the keyboard, whichever field was entered last: a rate turned
// into an amount by its letter hands the keyboard to the amount while the window refreshes,
// which enters it unseen.
TLurLiczba* TKosztPoziomy::PoleZKlawiatura() const {
    auto* l = dynamic_cast<TLurLiczba*>(QApplication::focusWidget());
    return l && isAncestorOf(l) ? l : nullptr;
}

void TKosztPoziomy::PrzyjmijWpis() {
    TLurLiczba* l = PoleZKlawiatura();
    if (!l || edycja_->StronaPrzedmiaru) return;
    // Quietly, as leaving the field does: a text that does not parse keeps the last good value.
    const int pokazane = std::exchange(l->ErrorShown, 1);
    try {
        l->ValidateEdit();
    } catch (const EAbort&) {}
    l->ErrorShown = pokazane;
    edChange(l);
}

void TKosztPoziomy::edExit(TCustomLurEdit* e) {
    if (odswiezanie_ || !edycja_) return;
    if (e == edOpisDopl) edycja_->UstawOpisDoplaty(e->Text(), ZKoduWewn2(FromQ(lblDopl->text())));
    PokazDane();
}

bool TKosztPoziomy::edKeyDown(TCustomLurEdit* e, int& key, TShiftState shift) {
    const bool alt = shift & ssAlt, ctrl = shift & ssCtrl;
    if (alt && key == Qt::Key_Return) return hbAccept(nullptr), true;
    if (alt && key == Qt::Key_I) return cbTrybClick(cbInw), true;
    if (alt && key == Qt::Key_O) return cbTrybClick(cbTrad), true;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The arrows leave the field as Tab does: what was typed is taken first.
        e->Leave(key == Qt::Key_Down, false);
        return true;
    }
    if (ctrl && key == Qt::Key_F9) {
        edycja_->WolnePodstawyI = !edycja_->WolnePodstawyI;
        QApplication::beep();
        UstawWidok(false, edycja_->StronaT, false, false);
        return true;
    }
    if (shift & (ssAlt | ssCtrl)) return false;
    const char c = key >= Qt::Key_A && key <= Qt::Key_Z ? static_cast<char>(key) : 0;
    if (!c) return false;
    auto litera = [&](QPushButton* const* b, const char* litery) {
        for (int i = 0; litery[i]; ++i)
            if (litery[i] == c && b[i]) return PrzyciskKlik(b[i]), true;
        return false;
    };
    if (e == edStawkaKo) return c == 'W' ? (PrzyciskKlik(btnKwotaKoszty), true) : litera(ko.data(), "RMTS");
    if (e == edStawkaZysk) return c == 'W' ? (PrzyciskKlik(btnKwotaZysk), true) : litera(zysk.data(), "RMTSK");
    if (e == edStawkaDopl) return litera(dopl.data(), "RMTSKZ");
    if (e == edStawkaVAT && c == 'Z') return PrzyciskKlik(btnVATzw), true;
    for (auto [kw, zy] : {std::pair{EdKwota1, false}, {EdKwota2, true}}) {
        if (e != kw) continue;
        if (c == 'P') return PrzyciskKlik(zy ? btnKwotaZysk : btnKwotaKoszty), true;
        if (c == 'G') {
            edChange(e);
            btnRoznicClick(zy);
            return true;
        }
    }
    return false;
}

void TKosztPoziomy::PrzyciskKlik(QPushButton* b) {
    if (b->isVisible() && b->isEnabled()) b->click();
}

void TKosztPoziomy::Fokus(QWidget* w) {
    if (w && w->isVisible() && w->isEnabled()) w->setFocus();
}

// ---- Keys and the pages.

void TKosztPoziomy::FormKeyDown(int& key, TShiftState shift) {
    // The preset list takes its own Enter and Esc: the window's would accept or cancel it.
    if (lbPoziomy->isVisible() && !shift && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        const bool wybor = key != Qt::Key_Escape;
        key = 0;
        QListWidgetItem* it = lbPoziomy->currentItem();
        if (wybor && it) lbPoziomyAccept(it->data(Qt::UserRole).toInt());
        else btnPoziomyClick(lbPoziomy);
        return;
    }
    if (key == Qt::Key_Escape && !shift && edycja_ && edycja_->NarzutyOd()) {
        ZamknijNarzutyOd(true);
        key = 0;
        return;
    }
    // The bar draws its captions as they are: its accelerators are keys of the window.
    if ((key == Qt::Key_A || key == Qt::Key_D) && shift == ssAlt && (key == Qt::Key_D) == (mgr_ != nullptr)) {
        key = 0;
        hbAccept(nullptr);
        return;
    }
    // Alt+P is what the levels panel's hint advertises: the preset list. The bill-of-quantities
    // box no longer underlines it, as a box ticked by a stray Alt+P leaves the estimate without
    // prices.
    if (key == Qt::Key_P && shift == ssAlt) {
        btnPoziomyClick(pPoziomy);
        key = 0;
        return;
    }
    // The sides from any control of the window, not only from its edits.
    if ((key == Qt::Key_I || key == Qt::Key_O) && shift == ssAlt) {
        cbTrybClick(key == Qt::Key_I ? cbInw : cbTrad);
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// The main menu underlines the same letters ("&Internet", "&Pomoc").
bool TKosztPoziomy::KlawiszOkna(int key, TShiftState shift) const {
    return shift == ssAlt && (key == Qt::Key_I || key == Qt::Key_O || key == Qt::Key_P || key == Qt::Key_Return ||
                              key == Qt::Key_Enter || key == Qt::Key_A || key == Qt::Key_D);
}

bool TKosztPoziomy::eventFilter(QObject* watched, QEvent* ev) {
    if (ev->type() == QEvent::MouseButtonPress && edycja_) {
        if (watched == pPoziomy) return btnPoziomyClick(pPoziomy), true;
        if (watched == lblDopl) {
            edycja_->Biezace().OpisDoplaty = NaKodWewn2(FromQ(lblDopl->text()));
            PokazDane();
            Fokus(edOpisDopl);
            return true;
        }
        if (watched == lblNarzutyOdKo) return btnRozwinNarzutyClick(false), true;
        if (watched == lblNarzutyOdZysk) return btnRozwinNarzutyClick(true), true;
    }
    if (watched == pRamka2 && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            return hbAccept(nullptr), true;
        if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_Escape) return close(), true;
    }
    if (watched == pRamka2 && ev->type() == QEvent::FocusIn) {
        hb->SetTextCenter("");
        ostatnia_ = nullptr;
    }
    return TLurForm::eventFilter(watched, ev);
}

void TKosztPoziomy::cbTrybClick(QCheckBox* sender) {
    if (!edycja_) return;
    TPoziomyEdycja& e = *edycja_;
    const bool przedmiar = sender == cbPrzedm;
    const bool stronaT = przedmiar ? e.StronaT : sender == cbTrad;
    const bool zmiana = przedmiar != e.StronaPrzedmiaru || stronaT != e.StronaT;
    UstawWidok(przedmiar, stronaT, true, zmiana);
    if (przedmiar) Fokus(pRamka2);
    else if (ostatnia_ && ostatnia_->isVisible() && ostatnia_->isEnabled()) ostatnia_->setFocus();
    else Fokus(edStawkaKz);
}

void TKosztPoziomy::btnPoziomyClick(QObject* sender) {
    if (odswiezanie_ || !edycja_) return;
    if (lbPoziomy->isVisible() || !sender || sender == lbPoziomy) {
        // Hiding the list hands the keyboard to the first field, which then counts as the last.
        const QPointer<TCustomLurEdit> wroc = ostatnia_;
        lbPoziomy->hide();
        pPoziomy->SetColor(clBtnFace);
        lblPoziomyGlyph->setText(QString(QChar(0x25BC)));
        UpdateActiveLook();
        // The list given up by its Esc: back to the field it was opened from, not the labour
        // level's name, where the next keys typed would rename the level.
        if (sender == lbPoziomy) Fokus(wroc ? static_cast<QWidget*>(wroc.data()) : edStawkaKz);
        return;
    }
    pPoziomy->SetColor(clWhite);
    lblPoziomyGlyph->setText(QString(QChar(0x25B2)));
    lbPoziomy->show();
    lbPoziomy->raise();
    lbPoziomy->setCurrentRow(0);
    lbPoziomy->setFocus();
    hb->SetTextCenter("Wybierz zestaw poziomów cen"_cp);
}

void TKosztPoziomy::lbPoziomyAccept(int numer) {
    btnPoziomyClick(nullptr);
    TPoziomyEdycja& e = *edycja_;
    switch (numer) {
        case 0: e.UstawDomyslnePoziomy(true, true); break;
        case 1: {
            odswiezanie_ = true;
            wpcBlok->Wybrany.clear();
            wpcBlok->PozWzgl = pPoziomy;
            wpcBlok->PozycjaY = pPoziomy->height();
            wpcBlok->Execute();
            odswiezanie_ = false;
            if (!wpcBlok->Wybrany.empty()) e.WczytajBlokPoziomow(wpcBlok->Wybrany, true, true);
            break;
        }
        case 2: e.UstawDomyslnePoziomy(false, true); break;
        case 3: return Przegladanie();
        default: return;
    }
    UstawWidok(e.StronaPrzedmiaru, e.StronaT, true, false);
    Fokus(edStawkaKz);
}

void TKosztPoziomy::Przegladanie() {
    if (!OkienkoOkAnuluj(
            "Przeglądanie kosztorysu"_cp,
            "Kosztorys zostanie otwarty w trybie przeglądania.\rWszelkie aktualizacje zostaną zablokowane\r"_cp
            "do czasu wskazania prawidłowych poziomów cen."_cp))
        return;
    TWermat2& k = mgr_->getWermat();
    if (k.getFlagi(TWermat2::kFlagaATH) && k.fZmieniony) {
        k.getPoziomyCen().setStan(TPoziomyCen::kUstalone, true);
        mgr_->Zapisz();
    }
    k.setTrybPrzegladania(true);
    zaakceptowane_ = true;
    close();
}

void TKosztPoziomy::btnRozporzClick(int nr) {
    const std::string plik = KatalogBibliotek + "R" + std::to_string(nr + 1) + ".RTF";
    if (!std::filesystem::exists(plik))
        throw ESafeException("Nie znaleziono tekstu rozporządzenia !\r(plik: "_cp + plik + ")");
    const TKlasaOkna* k = WindowFactory().Klasa("TXRtfViewer");
    if (!k) return;
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Plik = plik;
    z.Tytul = "Podgląd tekstu rozporządzenia - "_cp + FromQ(btnRozporz[nr]->text());
    k->Utworz(z);
}

// ---- Acceptance and closing.

void TKosztPoziomy::hbAccept(QObject*) {
    if (!edycja_) return;
    TBusyCursorScope busy;
    TPoziomyEdycja& e = *edycja_;
    if (!e.StronaPrzedmiaru)
        if (TLurLiczba* l = PoleZKlawiatura()) {
            l->ValidateEdit();
            edChange(l);
        }
    auto otworzCeny = [this, &e](bool nigdyUstalone, bool poKonwersjiDOS) -> bool {
        if (!UslugiPoziomow().OtworzCeny) return false;
        // Items without any resource (lump sums only) have no prices to show: the prices
        // window would close at once, answering neither way, and leave this one waiting.
        if (mgr_->getWermat().Srodki().GetCount() == 0) return false;
        return UslugiPoziomow().OtworzCeny(
            this, *mgr_, nigdyUstalone, e.StronaT ? e.KopiaZI : e.KopiaZT, poKonwersjiDOS,
            [this] {
                mgr_->UsunOstatniaKopie();
                zaakceptowane_ = true;
                close();
            },
            [this] {
                edycja_->CofnijAkceptacje();
                ZamknijNarzutyOd(false);
                UstawWidok(edycja_->StronaPrzedmiaru, edycja_->StronaT, false, false);
            });
    };
    auto przypisz = [this](TWermat2& k) {
        if (!dm_) return;
        hb->SetTextLeft("Przypisywanie cenników..."_cp);
        // The lists of the accepted levels: a new estimate had none open yet, a changed one
        // still has those of its old levels (and a first list the user's own, empty one,
        // whose missing prices come from the second).
        dm_->Otworz(nullptr, k);
        dm_->PrzypiszCenniki(k);
        hb->SetTextLeft("");
    };
    TMyIniFile* ini = UslugiPoziomow().Ustawienia ? UslugiPoziomow().Ustawienia() : nullptr;
    if (e.Akceptuj(ini, otworzCeny, przypisz) == TWynikAkceptacji::Zamknij) {
        zaakceptowane_ = true;
        close();
    }
}

void TKosztPoziomy::FormClose(TCloseAction& action) {
    TLurForm::FormClose(action);
    if (zaakceptowane_) {
        if (PoAkceptacji) PoAkceptacji(this);
        return;
    }
    if (edycja_) {
        // Esc, Anuluj or the caption's button leave the edit only after the window closes: the
        // rate just typed must count as a change first, or it would be dropped unasked.
        PrzyjmijWpis();
        // Both sides: an edit on the side not shown would otherwise go unasked.
        const bool zmiany = edycja_->SaZmiany(true, true);
        const std::string tytul = edycja_->TrybDomyslny() ? "Anulowanie zmian Domyślnych Poziomów Cen"_cp
                                                          : "Anulowanie zmian w Poziomach Cen"_cp;
        if (zmiany && !OkienkoTakNie(
                          tytul, "Czy na pewno chcesz zamknąć to okienko\ri anulować wszystkie dokonane zmiany ?"_cp)) {
            action = caNone;
            return;
        }
    }
    if (PoAnulowaniu) PoAnulowaniu(this, &action);
}

void TKosztPoziomy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!edycja_ || !Active() || Blocked() || odswiezanie_ || lbPoziomy->isVisible()) return;
    if (ostatnia_ && ostatnia_->hasFocus()) PokazDane();
    else if (ostatnia_ && ostatnia_->isVisible() && ostatnia_->isEnabled()) ostatnia_->setFocus();
    else if (!edycja_->StronaPrzedmiaru) Fokus(edStawkaKz);
}

void TKosztPoziomy::ShowFirstTip(bool immediate) {
    if (!edycja_ || !mgr_ || !mgr_->JestNowy() || !edycja_->PoziomyKompletne()) return;
    // Shown from the owner window, which has the room; inside this one when it does not fit.
    auto* wlasciciel = dynamic_cast<QWidget*>(Owner());
    THintPanel* panel = THintPanel::CreateAt(wlasciciel ? wlasciciel : this, 11, hb);
    if (wlasciciel && !panel->FitsInParent()) {
        delete panel;
        panel = THintPanel::CreateAt(this, 11, hb);
    }
    panel->SetTitle("Poziomy Cen możesz zmienić później\rklikając ikonę \"P\"-Poziomy.\rTeraz kliknij \"Dalej\"..."_cp);
    if (immediate) panel->ShowNow();
    else panel->ShowAfter(500);
}

void TKosztPoziomy::GetHelpTopic(QWidget* c, std::string& key) {
    key.clear();
    std::string sekcja;
    auto w = [&](std::initializer_list<QWidget*> l) {
        for (QWidget* x : l)
            if (x && (c == x || x->isAncestorOf(c))) return true;
        return false;
    };
    if (c == this) sekcja = "Main";
    else if (w({pTryb})) sekcja = "TypKoszt";
    else if (w({pPoziomy, lbPoziomy})) sekcja = "Zestawy";
    else if (w({gbWspRMS})) sekcja = "WspRMS";
    else if (w({btnRozporz[0], btnRozporz[1], btnRozporz[2]})) sekcja = "Rozporz";
    else if (w({pNarzutyOd, btnRozwinKo, btnRozwinZysk, lblNarzutyOdKo, lblNarzutyOdZysk})) sekcja = "NarzRozwOd";
    else if (w({lblSlot[0], sym[0], naz[0], edStawkaR})) sekcja = "Roboc";
    else if (w({lblSlot[1], sym[1], naz[1], lblSlot[2], sym[2], naz[2]})) sekcja = "CenRob";
    else if (w({lblSlot[3], sym[3], naz[3], lblSlot[4], sym[4], naz[4], btnM12})) sekcja = "Mater";
    else if (w({lblSlot[5], sym[5], naz[5], lblSlot[6], sym[6], naz[6], btnS12})) sekcja = "Sprzet";
    else if (w({lblSlot[7], sym[7], naz[7]})) sekcja = "Narzuty";
    else if (w({lblKz, edStawkaKz})) sekcja = "NarzKz";
    else if (w({lblKo, edStawkaKo, ko[0], ko[1], ko[2], ko[3], btnRoznicKo, btnKwotaKoszty, PaKwota1}))
        sekcja = "NarzKo";
    else if (w({lblZysk, edStawkaZysk, zysk[0], zysk[1], zysk[2], zysk[3], zysk[4], btnRoznicZy, btnKwotaZysk,
                PaKwota2}))
        sekcja = "NarzZysk";
    else if (w({lblDopR, edStawkaDopR})) sekcja = "NarzDopR";
    else if (w({lblDopl, edStawkaDopl, edOpisDopl, btnOpisDoplReset, dopl[0], dopl[1], dopl[2], dopl[3], dopl[4],
                dopl[5]}))
        sekcja = "NarzDopl";
    else if (w({lblVAT, edStawkaVAT, btnVATzw})) sekcja = "NarzVAT";
    if (!sekcja.empty()) key = "KosztPoz," + sekcja;
}

}  // namespace lurax
