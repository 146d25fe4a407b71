/*
 * Builds the About window from three sunken panels laid on one inner panel, then fixes the form's
 * size around them. The texts meant for copying go into read-only line edits, while the page and
 * e-mail addresses are labels styled as links. One event filter serves both kinds: it selects a
 * clicked field or starts the action of a clicked label. Addresses leave through the OtworzAdres
 * hook when it is set, else through the desktop's own handler. The registration at the end lets
 * the window factory create the form and recognise it.
 */
#include "shell/uAbout.h"

#include "core/StartUtils.h"
#include "net/net_Session.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "shell/uMain.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace lurax {

namespace {

// The inner area in pixels that the fixed panel positions add up to: the right panel ends at 362 +
// 354 = 716 and the lower ones at 132 + 222 = 354, each followed by a margin of 6. Moving a panel
// means changing these too.
constexpr int kKlientSzer = 722, kKlientWys = 360;

// The program's logo, drawn rather than carried as a picture: a blue tile with the
// program's letter and a ruled estimate sheet behind it.
class TLogoProgramu : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the 2 pixel pen, which is centred on the outline and would be
        // cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(QPen(ToQColor(clNavy), 2));
        // TColor holds blue in its high byte, so this value is a blue and not a red.
        p.setBrush(ToQColor(0xC00000));
        p.drawRoundedRect(r, 8, 8);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1));
        // Five lines divide the tile into six equal bands.
        for (int i = 1; i < 6; ++i)
            p.drawLine(QPointF(r.left() + 8, r.top() + i * r.height() / 6),
                       QPointF(r.right() - 8, r.top() + i * r.height() / 6));
        p.setPen(Qt::white);
        // The letter grows with the tile: a 100 pixel widget leaves 96 after the inset, and 96 *
        // 0.62 gives a font size of 59.
        p.setFont(VclFont("Arial", static_cast<int>(r.height() * 0.62), fsBold));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("L"));
    }
};

// The rectangle is relative to `parent`. The label is returned so that callers can align it or
// hook its clicks.
QLabel* Napis(QWidget* parent, const std::string& text, QRect r, TColor color = clBlack, unsigned style = 0) {
    QLabel* l = KitLabel(parent, text, VclFont("MS Sans Serif", 11, style), color);
    l->setGeometry(r);
    return l;
}

}  // namespace

TAboutForm::TAboutForm(TAdresyProducenta adresy, TDaneProducenta dane)
    : adresy_(std::move(adresy)), dane_(std::move(dane)) {}

void TAboutForm::FormCreate() {
    SetCaption("O Programie");
    SetBorderIcons(0);
    hb->SetHelpButton(false);
    hb->SetTextAccept("OK");
    hb->SetTextCenter("Kliknięcie w pole zaznacza jego zawartość do skopiowania"_cp);
    auto* wnetrze = new TPanelEx(pFrame);
    wnetrze->SetBevelOuter(bvNone);
    SetAlign(wnetrze, alClient);
    PanelProgramu(wnetrze);
    PanelProducenta(wnetrze);
    PanelLogo(wnetrze);
    // Bevel and border take room on both sides, hence twice. The caption and the hint bar are
    // added to the height only, so the inner panel keeps its 722 by 360 pixels.
    const int ramka = 2 * (pFrame->BevelWidth() + pFrame->BorderWidth());
    const int szer = kKlientSzer + ramka, wys = kKlientWys + ramka + pCaption->height() + hb->height();
    SetFixedWidth(szer);
    SetFixedHeight(wys);
    CenterWindow(szer, wys);
}

// Makes a read-only field for copying. The form finds it again through the event filter, so
// callers need not keep the pointer.
QLineEdit* TAboutForm::Pamiec(QWidget* parent, const std::string& text, QRect r) {
    auto* e = new QLineEdit(ToQ(text), parent);
    e->setReadOnly(true);
    e->setFont(VclFont("MS Sans Serif", 11, fsBold));
    e->setGeometry(r);
    // Text longer than the field then shows its beginning.
    e->setCursorPosition(0);
    // A click selects the whole line, ready to be copied.
    e->installEventFilter(this);
    return e;
}

void TAboutForm::PanelProgramu(QWidget* parent) {
    QFrame* p = KitPanel(parent, QFrame::Sunken);
    p->setGeometry(6, 6, 350, 120);
    Napis(p, "Wersja programu :", QRect(10, 10, 330, 16), clNavy, fsBold);
    mWersja = Pamiec(p, WersjaProgramuNET(), QRect(10, 28, 330, 22));
    Napis(p, "Nazwa użytkownika :"_cp, QRect(10, 60, 330, 16), clNavy, fsBold);
    const TNetUser* user = NetUser();
    // A set hook decides alone, even when it returns an empty name. Without it the online client's
    // user is asked, and with no such user the field stays empty.
    const std::string nazwa = NazwaZalogowanego ? NazwaZalogowanego() : user ? user->DisplayName() : std::string();
    mNazSk = Pamiec(p, nazwa, QRect(10, 78, 330, 22));
}

void TAboutForm::PanelProducenta(QWidget* parent) {
    QFrame* p = KitPanel(parent, QFrame::Sunken);
    p->setGeometry(362, 6, 354, 348);
    Napis(p, dane_.Nazwa, QRect(10, 8, 334, 18), clNavy, fsBold);
    struct Pole {
        const char* etykieta;
        // Points into `dane_`, so the table copies no text; it is used only during this call.
        const std::string* wartosc;
    };
    const Pole pola[] = {{"Adres:", &dane_.Adres},        {"Telefon:", &dane_.Telefon}, {"Faks:", &dane_.Faks},
                         {"Konto:", &dane_.Konto},        {"NIP:", &dane_.Nip},         {"REGON:", &dane_.Regon},
                         {"Infolinia:", &dane_.Infolinia}};
    // Rows are 28 pixels apart. Seven fields starting at 34 leave y at 230 for the page label and
    // 258 for the e-mail label.
    int y = 34;
    for (const Pole& pole : pola) {
        Napis(p, pole.etykieta, QRect(10, y + 3, 70, 16));
        Pamiec(p, *pole.wartosc, QRect(82, y, 262, 22));
        y += 28;
    }
    Napis(p, "Strona:", QRect(10, y + 3, 70, 16));
    lblStrona = Napis(p, adresy_.Strona, QRect(82, y + 3, 262, 16), clBlue, fsUnderline);
    y += 28;
    Napis(p, "E-mail:", QRect(10, y + 3, 70, 16));
    lblEMail = Napis(p, adresy_.EMail, QRect(82, y + 3, 262, 16), clBlue, fsUnderline);
    // A QLabel has no click signal, so both links rely on the form's event filter.
    for (QLabel* l : {lblStrona, lblEMail}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
}

void TAboutForm::PanelLogo(QWidget* parent) {
    QFrame* p = KitPanel(parent, QFrame::Sunken);
    p->setGeometry(6, 132, 350, 222);
    auto* logo = new TLogoProgramu(p);
    // Centred across the panel: 125 + 100 + 125 = 350.
    logo->setGeometry(125, 14, 100, 100);
    QLabel* nazwa = Napis(p, "e-LURAX - kosztorysowanie", QRect(10, 122, 330, 20), clNavy, fsBold);
    nazwa->setAlignment(Qt::AlignCenter);
    QLabel* prawa = Napis(p, "Wszelkie prawa zastrzeżone © "_cp + dane_.Nazwa, QRect(10, 154, 330, 16));
    prawa->setAlignment(Qt::AlignCenter);
    QLabel* ath = Napis(p, "Format wymiany danych ATH jest własnością jego twórcy\rużyty za jego zgodą."_cp,
                        QRect(10, 178, 330, 34), clGray);
    ath->setAlignment(Qt::AlignCenter);
}

// Reacts to the release of the left button. Selecting on the press would not last, because the
// line edit's own press handling then places the cursor. The event is still passed to the base
// class afterwards, so the clicked widget's normal handling is not cut off here.
bool TAboutForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == lblStrona) lblStronaClick();
        else if (watched == lblEMail) lblEMailClick();
        else if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->selectAll();
    }
    return TLurForm::eventFilter(watched, e);
}

// The hook replaces the desktop call completely; its result is not used, so a false return does
// not fall back to the browser.
void TAboutForm::lblStronaClick() {
    if (OtworzAdres) OtworzAdres(adresy_.Strona);
    else QDesktopServices::openUrl(QUrl(QString::fromStdString(adresy_.Strona)));
}

// The "mailto:" prefix makes the desktop choose the mail program; the hook receives the same
// prefixed address.
void TAboutForm::lblEMailClick() {
    const std::string url = "mailto:" + adresy_.EMail;
    if (OtworzAdres) OtworzAdres(url);
    else QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void TAboutForm::hbAccept(QObject*) { close(); }

// Gives the factory two functions: one that creates and shows the form, and one that tells whether
// an open form is of this class.
void RejestrujOknoAbout() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        TMainForm* main = MainForm();
        TMainMenu* menu = main ? MainMenuOf(*main) : nullptr;
        // The requesting object owns the window when there is one, else the main form does.
        // Without a main menu the form gets a default-constructed set of addresses.
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : main;
        auto* f = TLurForm::Create<TAboutForm>(owner, menu ? menu->Uslugi.Adresy : TAdresyProducenta{});
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TAboutForm*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TAboutForm", k);
}

}  // namespace lurax
