/*
 * Lets the user choose the form of an estimate's printout and start it, or go from there to the
 * options, a saved printout or the spreadsheet exports. The window that owns the menu must
 * implement `IKosztorysWydruki`; `Pokaz` takes the manager from it, so it has to run before the
 * buttons are used. The choice lives in the controls until `ZapiszTyp` writes it to the estimate,
 * which happens before each step that depends on it. In bill-of-quantities mode a second panel
 * replaces the choice and offers the way to the estimate side.
 */
#include "print/qt/estimate/uKosztDrukMenu.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/WermatMgr.h"
#include "print/OpcjeWydruku.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QPointer>
#include <QTimer>

namespace lurax {

// A stored type above 2 has no radio button and is read as -1, which leaves all three clear.
TTypKalkulacji CzytajTypKalkulacji(const TParamWydruku& p) {
    return {p.KalkTypWydr <= 2 ? static_cast<int>(p.KalkTypWydr) : -1, p.getOpcja(TParamWydruku::kOpcjaSlepy)};
}

void ZapiszTypKalkulacji(TParamWydruku& p, const TTypKalkulacji& t) {
    // -1 leaves the stored type alone, so a type the menu cannot show survives reading and
    // writing: 5 is read as -1 and stays 5. The blank-prices option is written in either case.
    if (t.Typ >= 0 && t.Typ <= 2) p.KalkTypWydr = static_cast<std::uint8_t>(t.Typ);
    p.setOpcja(TParamWydruku::kOpcjaSlepy, t.Slepy);
}

void TKosztDrukMenu::FormCreate() {
    SetFixedWidth(260);
    SetFixedHeight(180);
    CloseOnOutsideClick = true;
    hb->SetTextAccept("&Dalej");
    hb->SetAcceptHint("Alt+D");
    hb->SetTextCancel("Cofnij");
    hb->SetBtnWidth(80);
    hb->SetHelpButton(false);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    auto przycisk = [&](QWidget* p, const std::string& opis, TLurBtnTyp typ, const std::string& hint, QRect r) {
        auto* b = new TLurBtn(p);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQLinie(hint));
        b->setGeometry(r);
        return b;
    };
    btnOpcje = przycisk(w, "Opcje wydruku", sbF3, "Zmiana opcji wydruku", {6, 4, 120, 30});
    btnOtworz = przycisk(w, "Otwórz"_cp, sbF6, "Otwarcie zapisanego wcześniej wydruku"_cp, {130, 4, 118, 30});
    btnOpcje->OnClick = [this](QObject* s) { btnOpcjeClick(s); };
    btnOtworz->OnClick = [this](QObject*) { btnOtworzClick(); };

    pTypWydruku = new TPanelEx(w);
    pTypWydruku->setGeometry(6, 38, 242, 84);
    pTypWydruku->setToolTip(ToQ("Rodzaj wydruku"));
    auto radio = [&](const std::string& opis, const std::string& hint, int y) {
        auto* rb = new QRadioButton(ToQ(opis), pTypWydruku);
        rb->setGeometry(8, y, 120, 20);
        rb->setToolTip(ToQLinie(hint));
        return rb;
    };
    rbPelny = radio("&Pełny"_cp,
                    "Pełna postać wydruku \r\n- z wyszczególnieniem wszystkich środków RMS w każdej pozycji."_cp, 4);
    rbSkrocony = radio("&Skrócony"_cp, "Skrócona postać wydruku\r\n- zsumowane wartości nakładów RMS w pozycji"_cp, 30);
    rbUproszczony =
        radio("&Uproszczony",
              "Uproszczona postać wydruku\r\n- tylko końcowa wartość każdej pozycji (bez rozbicia RMS)"_cp, 56);
    cbSlepy = new QCheckBox(ToQ("Ś&lepy"_cp), pTypWydruku);
    cbSlepy->setGeometry(136, 4, 100, 20);
    cbSlepy->setToolTip(ToQLinie("Wydruk z \"wykropkowanymi\" wszystkimi cenami / wartościami."_cp));
    btnExcel = przycisk(
        pTypWydruku, "Excel", sbF9,
        "Zapis wydruku uproszczonego do pliku XLS\r\n(rozpoznawanego przez większość arkuszy kalkulacyjnych)"_cp,
        {134, 46, 102, 30});
    btnExcel->OnClick = [this](QObject*) { btnExcelClick(); };

    // Lies on the same rectangle as `pTypWydruku`; `Pokaz` shows one of the two according to the
    // mode.
    pPrzedmiar = new TPanelEx(w);
    pPrzedmiar->setGeometry(6, 38, 242, 84);
    lblPrzedmiar = new QLabel(ToQ("Aktywny jest tryb przedmiaru"), pPrzedmiar);
    lblPrzedmiar->setAlignment(Qt::AlignCenter);
    lblPrzedmiar->setGeometry(4, 8, 234, 20);
    btnDoKoszt = przycisk(pPrzedmiar, "Przejdź do &kosztorysu"_cp, sbPusty, {}, {30, 40, 182, 30});
    btnDoKoszt->OnClick = [this](QObject*) { btnDoKosztClick(); };
    pPrzedmiar->hide();
}

// Null when there is no owner or it is not an estimate window, so callers test the result.
IKosztorysWydruki* TKosztDrukMenu::Kosztorys() const { return dynamic_cast<IKosztorysWydruki*>(Owner()); }

// Also serves to refresh an open menu after the mode has changed: the caption, the panel and the
// ticks are set again, while the place stays. Without an estimate it throws before anything is
// shown.
void TKosztDrukMenu::Pokaz() {
    SetFixedWidth(260);
    SetFixedHeight(180);
    IKosztorysWydruki* k = Kosztorys();
    mgr_ = k ? k->MenedzerWydrukow() : nullptr;
    if (!mgr_ || !mgr_->JestWermat()) throw Exception("TKosztDrukMenu - brak kosztorysu");
    const bool przedmiar = mgr_->getWermat().getTrybPrzedmiar();
    SetCaption(przedmiar ? "Drukowanie przedmiaru" : "Drukowanie kosztorysu");
    pPrzedmiar->setVisible(przedmiar);
    pTypWydruku->setVisible(!przedmiar);
    if (!przedmiar) WczytajTyp();
    if (!isVisible()) {
        // The place is relative to the owner's bottom bar: with a bar 900 wide the menu starts at
        // 900 - 260 - 10 = 630, and at 10 - 180 = -170, so it rises above the bar and overlaps it
        // by 10.
        if (auto* owner = dynamic_cast<TLurForm*>(Owner()))
            PlaceAt(owner->hb, owner->hb->width() - width() - 10, 10 - height());
        show();
    }
    // After the showing, which gives the keyboard to the first control: it stands on the ticked
    // form, as in any radio group, so Space there keeps the form instead of ticking the first.
    for (QRadioButton* rb : {rbPelny, rbSkrocony, rbUproszczony})
        if (!przedmiar && rb->isChecked()) rb->setFocus();
}

void TKosztDrukMenu::WczytajTyp() {
    const TTypKalkulacji t = CzytajTypKalkulacji(mgr_->getWermat().ParamWydruku());
    QRadioButton* rb[] = {rbPelny, rbSkrocony, rbUproszczony};
    for (int i = 0; i < 3; ++i) {
        // Qt does not let the ticked button of an exclusive group be cleared, so exclusiveness is
        // lifted for the moment of setting. Without this, type -1 would leave the old form ticked.
        rb[i]->setAutoExclusive(false);
        rb[i]->setChecked(i == t.Typ);
        rb[i]->setAutoExclusive(true);
    }
    cbSlepy->setChecked(t.Slepy);
}

void TKosztDrukMenu::ZapiszTyp() {
    TWermat2& k = mgr_->getWermat();
    // The change is made on a copy and handed over whole, so the settings this menu does not show
    // go along unchanged.
    const std::unique_ptr<TParamWydruku> p = TParamWydruku::CreateKopia(&k, k.ParamWydruku());
    TTypKalkulacji t;
    // The numbers match the order of the buttons in `WczytajTyp`; with none ticked, -1 keeps the
    // stored type.
    t.Typ = rbPelny->isChecked() ? 0 : rbSkrocony->isChecked() ? 1 : rbUproszczony->isChecked() ? 2 : -1;
    // In bill-of-quantities mode the hidden box is off: the run prints without blanks.
    t.Slepy = pTypWydruku->isVisible() ? cbSlepy->isChecked() : false;
    ZapiszTypKalkulacji(*p, t);
    k.setParamWydruku(*p);
}

void TKosztDrukMenu::hbAccept(QObject*) {
    // Saved first, because the run takes its form from the estimate's settings and not from this
    // window.
    ZapiszTyp();
    // Fetched before closing, so that the last step no longer needs the menu.
    IKosztorysWydruki* k = Kosztorys();
    close();
    if (k) k->KrokWydruku(5);
}

// Has two callers. The button passes itself and opens the options; the options window comes back
// through `PoAkceptacji` with itself as the sender, and then the ticks are just read again, since
// the options may have changed the form.
void TKosztDrukMenu::btnOpcjeClick(QObject* sender) {
    if (sender && sender != btnOpcje) {  // the options window accepted changes
        WczytajTyp();
        return;
    }
    // The choice is stored on the next line, so closing the menu no longer discards it and the
    // button reads "Zamknij".
    hb->SetTextCancel("Zamknij");
    ZapiszTyp();
    const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiOpcje");
    if (!klasa) return;
    TZadanieOpcjiWydruku d;
    d.Mgr = mgr_;
    // The options window can outlive the menu, so the callback holds a guarded pointer and does
    // nothing once the menu is gone.
    d.PoAkceptacji = [self = QPointer<TKosztDrukMenu>(this)](QObject* okno) {
        if (self) self->btnOpcjeClick(okno);
    };
    TZadanieOkna z;
    z.Zrodlo = this;
    z.Dane = d;
    klasa->Utworz(z);
}

void TKosztDrukMenu::btnOtworzClick() {
    if (const TKlasaOkna* klasa = WindowFactory().Klasa("TWydrukiPodglad")) {
        // No source is given, so the preview is owned by the main window and does not go away with
        // this menu.
        TZadanieOkna z(kPodgladOtworz);
        klasa->Utworz(z);
    }
    // Closing waits for the event loop, so the button's click handler has returned by then. The
    // timer is tied to the menu and lapses if the menu is destroyed first.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TKosztDrukMenu::btnExcelClick() {
    ZapiszTyp();
    // The menu stays open, because the list of exports hangs under its button.
    if (IKosztorysWydruki* k = Kosztorys()) k->MenuExcel(btnExcel);
}

void TKosztDrukMenu::btnDoKosztClick() {
    TWermat2& k = mgr_->getWermat();
    // With the price levels settled the switch happens here and the menu stays, now offering the
    // printout forms. Otherwise the menu closes and the estimate window opens the levels.
    if (k.getPoziomyCen().getStan(TPoziomyCen::kUstalone)) {
        hb->SetTextCancel("Zamknij");
        // Comes before the switch, while the estimate is still in bill-of-quantities mode.
        mgr_->DodajKopie("Przejście do kosztorysu"_cp);
        k.setTrybPrzedmiar(false);
        Pokaz();
        return;
    }
    IKosztorysWydruki* w = Kosztorys();
    close();
    if (w) w->PoziomyStronyKosztorysu();
}

void TKosztDrukMenu::FormKeyDown(int& key, TShiftState shift) {
    TLurForm::FormKeyDown(key, shift);
    TLurBtn* b = key == Qt::Key_F3 ? btnOpcje : key == Qt::Key_F6 ? btnOtworz : key == Qt::Key_F9 ? btnExcel : nullptr;
    if (!b) return;
    // The key counts as taken even when its button cannot be pressed: in bill-of-quantities mode
    // F9 does nothing, because the panel around the Excel button is hidden.
    key = 0;
    if (b->isVisible() && b->isEnabled() && b->OnClick) b->OnClick(b);
}

}  // namespace lurax
