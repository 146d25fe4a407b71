// The rest of the estimate window's choice panel: the recent estimates ("O"), the ATH menu
// with the import of an ATH file into a new estimate, the picture of the symbol's parts,
// the tree's hover hints and the balloon of a long estimate name.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/KosTreeDane.h"
#include "estimate/KosTreeUklad.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "exchange/ath/uKosztorysATH.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/dialogs/explorator.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/vcl/VclText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace lurax {

QAction* WybierzZMenu(QMenu* menu, QPoint punkt);

namespace {

// Paints the picture of the symbol's three parts on `pbSymInfo`.
class TRysunekSymbolu : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* w = static_cast<QWidget*>(o);
        QPainter p(w);
        p.setFont(w->font());
        const int b = SymbKos1, ob = SymbKos2;
        const struct {
            const char* napis;
            int znaki, y;
        } czesci[] = {{"symbol budowy", b, 10}, {"symbol obiektu", ob, 26}, {nullptr, 8 - b - ob, 42}};
        int x = 165;
        const QFontMetrics fm = p.fontMetrics();
        // The first label stands half its height above its line: the picture starts lower.
        p.translate(0, fm.height() / 2 + 1);
        for (const auto& c : czesci) {
            const int dl = 12 * c.znaki;
            p.drawLine(x, 0, x + dl, 0);
            const int srodek = x + dl / 2;
            p.drawLine(srodek, 0, srodek, c.y);
            p.drawLine(srodek, c.y, 150, c.y);
            const QString t = ToQ(c.napis ? std::string(c.napis) : "symbol robót"_cp);
            p.drawText(145 - fm.horizontalAdvance(t), c.y - 8 + fm.ascent() - fm.height() / 2, t);
            x += dl + 9;
        }
        return true;
    }
};

}  // namespace

void TKosztorys::PodlaczWyborATH() {
    pbSymInfo->installEventFilter(new TRysunekSymbolu(pbSymInfo));
    bWybOst->OnClick = [this](QObject*) { bWybOstClick(); };
    bWybATH->OnClick = [this](QObject*) { bWybATHClick(); };
    kostree->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { kostreeMouseMove(x, y); };
    kostree->OnScrolling = [this](QObject*) { DlugaNazwaDrzewa(); };
}

// ---------------------------------------------------------------- recent estimates

void TKosztorys::bWybOstClick() {
    std::vector<std::string> linie = OstatnieKosztorysy ? OstatnieKosztorysy() : std::vector<std::string>{};
    if (!OstatnieKosztorysy && DM) DM->Ostatnie.PobierzListe(linie, false);
    if (linie.size() > 10) linie.resize(10);
    const int n = edycja_.WybierzZListy(bWybOst, "Ostatnio otwierane kosztorysy:", linie, false, 150);
    if (n < 0) return;
    // A symbol the tree does not list leaves the next estimate selected; nothing opens then.
    const std::string symbol = SymbKosBezKresek(linie[static_cast<std::size_t>(n)].substr(0, 10));
    if (!kostree->UstawSymbol(symbol)) return;
    bWybWejdz->PerformClick();
}

// ---------------------------------------------------------------- conversion

void TKosztorys::bWybKonwClick() {
    if (!mKonw) {
        mKonw = new QMenu(this);
        mKonwLurDOS = mKonw->addAction(ToQ("Konwersja z Luraxa dla &DOSa"));
        mKonwLur2000 = mKonw->addAction(ToQ("Konwersja z Luraxa &2000"));
    }
    // The button has no room in the panel: the menu opens at the list it converts into.
    const QPoint gdzie = bWybKonw->isVisible() ? bWybKonw->mapToGlobal(QPoint(0, bWybKonw->height()))
                                               : kostree->mapToGlobal(QPoint(20, 20));
    QAction* a = WybierzZMenu(mKonw, gdzie);
    if (a == mKonwLurDOS || a == mKonwLur2000) KonwertujKosztorysy(*this, a == mKonwLurDOS);
}

// ---------------------------------------------------------------- ATH

void TKosztorys::bWybATHClick() {
    if (!mATH) {
        mATH = new QMenu(this);
        mImportATH = mATH->addAction(ToQ("&Import kosztorysu w formacie ATH"_cpv));
        mEksportATH = mATH->addAction(ToQ("&Eksport kosztorysów do formatu ATH"_cpv));
    }
    mEksportATH->setEnabled((Tryb() == kTrybWybor || Tryb() == kTrybZaznaczanie) && !kostree->IsEmpty() &&
                            OknoDostepne("TKosztWykopUsun"));
    QAction* a = WybierzZMenu(mATH, bWybATH->mapToGlobal(QPoint(0, bWybATH->height())));
    if (!a || !a->isEnabled()) return;
    if (a == mEksportATH) {
        UstawTryb(kTrybEksportATH);
        return;
    }
    TExplorer e;
    e.SetCaption("Wybierz plik kosztorysu w formacie ATH");
    e.Hint = "Otwórz właściwy katalog, zaznacz plik i kliknij \"Wybierz\""_cp;
    e.SetKatalog(KatalogStartowy(UslugiKosztorysu().KatImportATH ? UslugiKosztorysu().KatImportATH() : std::string()));
    e.SetFiltr("*.ATH");
    e.SetWyborPliku(true);
    e.SetSzukanie(true);
    const bool wybrany = UslugiKosztorysu().WybierzPlik ? UslugiKosztorysu().WybierzPlik(e) : e.Execute();
    if (!wybrany) return;
    if (UslugiKosztorysu().UstawKatImportATH) UslugiKosztorysu().UstawKatImportATH(e.Katalog());
    ImportujATH(e.Plik());
}

void TKosztorys::ImportujATH(const std::string& plik) {
    auto p = std::make_unique<TPlikATH>();
    p->Wczytaj(plik);  // a failure drops the file object and reaches the user
    PlikATH = std::move(p);
    ImportATH = true;
    const QFontMetrics fm(lblImportATHplik->font());
    lblImportATHplik->setText(
        fm.elidedText(QString::fromStdString(plik), Qt::ElideMiddle, std::max(50, lblImportATHplik->width())));
    bWybNowy->SetDown(true);
    UstawTryb(kTrybNowy);
}

// The pending ATH file goes into the new estimate; the problems met are listed.
void TKosztorys::KonwertujATH() {
    std::unique_ptr<TPlikATH> p = std::move(PlikATH);
    ImportATH = false;
    if (!p) return;
    int krokPoz = 10, krokSkl = 1;
    if (EdytorOkna) {
        krokPoz = EdytorOkna->Edytor().Ustawienia.CoIleNumPozycji;
        krokSkl = EdytorOkna->Edytor().Ustawienia.CoIleNumSklad;
    }
    p->DoKosztorysu(WermatMgr->getWermat(), krokPoz, krokSkl);
    if (p->Komunikaty.empty()) return;
    if (UslugiKosztorysu().PokazProblemy) {
        UslugiKosztorysu().PokazProblemy(p->Komunikaty);
        return;
    }
    TXListBoxWybor lista(this);
    lista.Setup(&p->Komunikaty, -600, "Napotkane problemy mogące powodować różnice w wartości kosztorysu :"_cp,
                "Import kosztorysu - problemy", -200);
    lista.hb->SetTextAccept("&Dalej");
    int i = 0;
    lista.Execute(i);
}

// ---------------------------------------------------------------- hints and the long name

void TKosztorys::kostreeMouseMove(int x, int y) {
    if (!kostree->hasFocus()) return;
    switch (kostree->HitTest(x, y)) {
        case kCzescDataUtw: hb->ShowTimedHint("Data utworzenia kosztorysu", 1, 1000); break;
        case kCzescDataMod: hb->ShowTimedHint("Data ostatniej modyfikacji", 1, 1000); break;
        case kCzescIkonka:
            hb->ShowTimedHint("Pełna historia i komentarz - kliknij lub naciśnij spację"_cp, 1, 1000);
            break;
        default: hb->ShowTimedHint(std::string(), 0, 0); break;
    }
    const bool naWybranym = kostree->ElementW(y) && kostree->ElementW(y) == kostree->Dane().Wybrany();
    const QRect r = pKosTreeNazwa->geometry();
    const int xp = x + kostree->x();
    const bool pokaz = pKosTreeNazwa->property("tag").toInt() == 1 && naWybranym && xp >= r.left() && xp <= r.right();
    pKosTreeNazwa->setVisible(pokaz);
    if (pokaz) pKosTreeNazwa->raise();
}

void TKosztorys::DlugaNazwaDrzewa() {
    pKosTreeNazwa->hide();
    pKosTreeNazwa->setProperty("tag", 0);
    TKTElement* e = kostree->Dane().Wybrany();
    if (!kostree->WyswietlNazwy() || !e || !e->Wezel) return;
    const TKosTreeKolumny k = kostree->ObliczKolumny(e);
    const QRect w = kostree->ProstokatWiersza(e);
    const std::string opis = e->Wezel->GetOpis();
    if (opis.empty()) return;
    const int lewa = kostree->x() + k.NazwaOd - 2;
    const int szer = kostree->x() + k.PraweOd + 1 - lewa;
    pKosTreeNazwa->SetCaption(opis);
    const QFontMetrics fm(kostree->font());
    const QRect tekst = fm.boundingRect(QRect(0, 0, std::max(10, szer - 4), 1000), Qt::TextWordWrap, ToQ(opis));
    pKosTreeNazwa->setGeometry(lewa, kostree->y() + w.top(), szer, tekst.height() + 4);
    pKosTreeNazwa->setFont(kostree->font());
    pKosTreeNazwa->setProperty("tag", pKosTreeNazwa->height() > 22 ? 1 : 0);
}

}  // namespace lurax
