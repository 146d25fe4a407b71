// The price search window's settings panel: the source (a local database or price file, or
// the internet server with the user's login), the file chooser and the server address box.
#include "prices/qt/uCenICB.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace lurax {

namespace {

QFont CzcionkaUstawienIcb(unsigned styl = 0) { return VclFont("MS Sans Serif", 11, styl); }

// A wrapped label of the settings panel, in its plain face unless given another.
QLabel* NapisUstawienIcb(QWidget* panel, const std::string& t, int x, int y, int w, int h,
                         const QFont& font = CzcionkaUstawienIcb(), TColor c = clBlack) {
    QLabel* l = KitLabel(panel, t, font, c);
    l->setGeometry(x, y, w, h);
    l->setWordWrap(true);
    return l;
}

// The panel is the Qt parent and deletes the field with itself, so callers keep the plain pointer
// and never free it. The height is fixed at 22; rows that pair a field with a label place the
// field 2 pixels higher, as 100 against 102, to bring the texts level.
TLurEdit* PoleUstawienIcb(QWidget* panel, const char* nazwa, int x, int y, int w) {
    auto* e = new TLurEdit(panel);
    e->setObjectName(nazwa);
    e->SetBorderStyle(bsSingle);
    e->SetColor(clWindow);
    e->setGeometry(x, y, w, 22);
    return e;
}

}  // namespace

// Builds the panel once and leaves it hidden; PokazUstawienia fills and shows it later. Its own
// hint bar routes accept and cancel to AkceptujUstawienia and UkryjUstawienia, apart from the
// window's hbAccept, which would start a search.
void TCenICB::ZbudujUstawienia() {
    pUstawienia = new TPanelEx(pFrame);
    pUstawienia->SetBevelOuter(bvLowered);
    SetAlign(pUstawienia, alClient);
    hbUstawienia = new THintBar(pUstawienia);
    // Matches the window's main hint bar, so hb must exist by now; 26 stands in while that bar
    // still has no height.
    hbUstawienia->setFixedHeight(hb->height() > 0 ? hb->height() : 26);
    SetAlign(hbUstawienia, alBottom);
    hbUstawienia->SetTextAccept("Akceptuj");
    hbUstawienia->SetTextCancel("Anuluj");
    hbUstawienia->SetBtnWidth(90);
    hbUstawienia->OnAccept = [this](QObject*) { AkceptujUstawienia(); };
    hbUstawienia->OnCancel = [this](QObject*) { UkryjUstawienia(); };
    hbUstawienia->OnHelp = [this](QObject*) { HelpFor(pUstawienia); };
    NapisUstawienIcb(pUstawienia, " Ustawienia dostępu do bazy Intercenbud "_cp, 10, 6, 400, 18,
                     VclFont("MS Sans Serif", 13, fsBold), clNavy);
    ZbudujUstawieniaLokalne();
    ZbudujUstawieniaInternetu();
    pUstawienia->hide();
}

// The left side: a file of the base (a CD or a file downloaded before).
void TCenICB::ZbudujUstawieniaLokalne() {
    rbLokalnie = new QRadioButton(ToQ("Lokalnie"), pUstawienia);
    rbLokalnie->setObjectName("rbLokalnie");
    rbLokalnie->setFont(CzcionkaUstawienIcb(fsBold));
    rbLokalnie->setGeometry(10, 32, 300, 20);
    NapisUstawienIcb(pUstawienia,
                     "Przeszukiwanie wskazanego niżej zbioru z bazą Intercenbud\r\n"
                     "(czyli płyty CD albo pliku *.icb pobranego wcześniej z Internetu)."_cp,
                     30, 54, 330, 44);
    NapisUstawienIcb(pUstawienia, "Wybrany plik bazy Intercenbud:", 30, 102, 330, 16);
    edPlik = PoleUstawienIcb(pUstawienia, "edPlik", 30, 120, 330);
    edPlik->SetBtnWidth(20);
    edPlik->OnBtnClick = [this](QObject*) { WybierzPlik(); };
    lblPobieranie = NapisUstawienIcb(pUstawienia,
                                     "Plik *.icb z pełną bazą można pobrać ze strony icb.example po opłaceniu "
                                     "dostępu albo zamówić bazę na płycie CD."_cp,
                                     30, 150, 330, 44, CzcionkaUstawienIcb(), clGray);
    lnkOferta2 = NapisUstawienIcb(pUstawienia, "Aktualna oferta", 30, 198, 120, 18,
                                  VclFont("MS Sans Serif", 11, fsUnderline), clBlue);
    lnkOferta2->setCursor(Qt::PointingHandCursor);
    // The link's address travels with the label as a property, and the window's eventFilter
    // receives the label's events. Both are needed, as a plain QLabel has no click signal.
    lnkOferta2->setProperty("adres", ToQ(kStronaOfertyIcb));
    lnkOferta2->installEventFilter(this);
}

// The right side: the base over the Internet with the user's name and password.
void TCenICB::ZbudujUstawieniaInternetu() {
    // Shares its parent with rbLokalnie, so Qt makes the two exclusive: checking one clears the
    // other. That is why AkceptujUstawienia needs to read only rbLokalnie.
    rbInternet = new QRadioButton(ToQ("Przez Internet"), pUstawienia);
    rbInternet->setObjectName("rbInternet");
    rbInternet->setFont(CzcionkaUstawienIcb(fsBold));
    rbInternet->setGeometry(380, 32, 300, 20);
    NapisUstawienIcb(pUstawienia, "Przeszukiwanie aktualnej wersji bazy dostępnej w Internecie\r\n"_cp, 400, 54, 330,
                     24);  // the next label starts at 78
    NapisUstawienIcb(pUstawienia, "Wprowadź tutaj dane otrzymane po opłaceniu dostępu:"_cp, 400, 78, 330, 16);
    NapisUstawienIcb(pUstawienia, "użytkownik:"_cp, 400, 102, 80, 16);
    edUzytkownik = PoleUstawienIcb(pUstawienia, "edUzytkownik", 490, 100, 200);
    edUzytkownik->SetMaxLength(40);
    NapisUstawienIcb(pUstawienia, "hasło:"_cp, 400, 128, 80, 16);
    edHaslo = PoleUstawienIcb(pUstawienia, "edHaslo", 490, 126, 200);
    edHaslo->SetMaxLength(10);
    edHaslo->SetPasswordMode(true);
    cbPamietaj = new QCheckBox(ToQ("Pamiętaj podane hasło także po zamknięciu programu"_cp), pUstawienia);
    cbPamietaj->setFont(CzcionkaUstawienIcb());
    cbPamietaj->setGeometry(400, 154, 330, 20);
    NapisUstawienIcb(pUstawienia, "Aby uaktywnić dostęp do bazy,\r\nskontaktuj się z firmą QUANBEL"_cp, 400, 182, 330,
                     34, CzcionkaUstawienIcb(fsBold), clNavy);
}

// Also reached from Szukaj when ZrodloGotowe finds no file or an incomplete login. Refused during
// an operation, because the source must not change under it.
void TCenICB::PokazUstawienia() {
    if (Zajety) return;
    if (!UstawieniaWidoczne()) {
        const QWidget* f = QApplication::focusWidget();
        // Noted only while the panel is still hidden. On a repeated call the focus may already be
        // in a settings field, and the symbol or producer noted before would be replaced by
        // edNazwa, the fallback.
        kryteriumPrzedUstawieniami_ = f == edSymbol ? edSymbol : f == edProducent ? edProducent : edNazwa;
    }
    // The fields are filled from the stored settings, not from what was last typed, so cancelling
    // has nothing to undo.
    ust_ = CzytajUstawieniaIcb();
    rbLokalnie->setChecked(ust_.Lokalnie);
    rbInternet->setChecked(!ust_.Lokalnie);
    edPlik->SetSciezka(ust_.Plik);
    edUzytkownik->SetText(ust_.Uzytkownik);
    edHaslo->SetText(ust_.Haslo);
    cbPamietaj->setChecked(ust_.PamietajHaslo);
    pWyniki->hide();
    pInfo->hide();
    pUstawienia->show();
    UpdateActiveLook();
    // The focus is set last: hiding a panel that holds the keyboard makes Qt move it elsewhere,
    // which would override an earlier choice.
    if (ust_.Lokalnie) edPlik->setFocus();
    else edUzytkownik->setFocus();
}

// Serves both cancel and accept, so it neither saves nor connects. The keyboard goes back to a
// criterion only when no results are listed and no operation runs.
void TCenICB::UkryjUstawienia() {
    pUstawienia->hide();
    UpdateActiveLook();
    Odswiez();
    // Esc (or the settings accepted) gives the keyboard back to the criterion the user was
    // typing, not to the first one.
    if (Wyniki.empty() && !Zajety && kryteriumPrzedUstawieniami_ && kryteriumPrzedUstawieniami_->isEnabled()) {
        kryteriumPrzedUstawieniami_->setFocus();
        PodpowiedzKryterium(kryteriumPrzedUstawieniami_);
    }
}

// Saves, closes the panel, then connects. Polacz reads ust_, so the assignment must come before
// it; if Polacz throws, the new settings are already stored and the panel is closed.
void TCenICB::AkceptujUstawienia() {
    // Starts from the stored settings and overwrites only the chosen side. With the local source
    // picked, a user name typed on the right is dropped and the stored one stays; the server
    // address is kept either way.
    TUstawieniaIcb u = CzytajUstawieniaIcb();
    u.Lokalnie = rbLokalnie->isChecked();
    if (u.Lokalnie) {
        u.Plik = edPlik->Sciezka();
    } else {
        u.Uzytkownik = edUzytkownik->Text();
        u.Haslo = edHaslo->Text();
        u.PamietajHaslo = cbPamietaj->isChecked();
    }
    ZapiszUstawieniaIcb(u);
    ust_ = u;
    UkryjUstawienia();
    Polacz();
}

void TCenICB::WybierzPlik() {
    TExplorer e;
    e.SetCaption("Wybierz plik bazy Intercenbud");
    e.SetWyborPliku(true);
    e.SetPlikiWidoczne(true);
    // The two patterns match the two local branches of Polacz: an .icb file is read into memory,
    // while for icb.dat only its folder is passed to the client.
    e.SetFiltr("*.icb;icb.dat");
    const std::string plik = edPlik->Sciezka();
    const std::size_t p = plik.find_last_of("/\\");
    // Starts in the folder of the current file, separator included: "D:\bazy\ceny.icb" gives
    // "D:\bazy\". A name without a separator gives an empty string.
    e.SetKatalog(KatalogStartowy(p == std::string::npos ? std::string() : plik.substr(0, p + 1)));
    // The choice only lands in the field; it is stored and used once AkceptujUstawienia runs.
    if (e.Execute()) edPlik->SetSciezka(e.Plik());
}

// Cancelling the box changes nothing. Otherwise only the address is replaced in a fresh copy of
// the stored settings, and Polacz drops any open connection with its results. The address matters
// to Polacz only for the internet source; with a local one it reopens the file or folder.
void TCenICB::ZmienAdres() {
    std::string adres = ust_.Adres;
    if (!XEdytujTekst("Adres serwera bazy InterCenBud", "Adres serwera:", adres)) return;
    TUstawieniaIcb u = CzytajUstawieniaIcb();
    u.Adres = adres;
    ZapiszUstawieniaIcb(u);
    ust_ = u;
    Odswiez();
    Polacz();
}

}  // namespace lurax
