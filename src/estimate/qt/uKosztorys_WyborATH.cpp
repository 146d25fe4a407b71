// The rest of the estimate window's choice panel: the recent estimates ("O"), the ATH menu
// with the import of an ATH file into a new estimate, the picture of the symbol's parts,
// the tree's hover hints and the balloon of a long estimate name.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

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
#include "ui/edit/LurEdit.h"
#include "ui/edit/OdmowaSymbolu.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace lurax {

namespace {

// Paints the picture of the symbol's three parts on `k_.pbSymInfo`.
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

void TKosztorysWybor::Podlacz() {
    k_.pbSymInfo->installEventFilter(new TRysunekSymbolu(k_.pbSymInfo));
    k_.bWybOst->OnClick = [this](QObject*) { Ostatnie(); };
    k_.bWybATH->OnClick = [this](QObject*) { MenuATH(); };
    k_.kostree->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { RuchNadDrzewem(x, y); };
    k_.kostree->OnScrolling = [this](QObject*) { DlugaNazwa(); };
    // A symbol's letters are A to Z: a Polish letter is refused as it is typed, not at Enter.
    TylkoLiteryAsciiWSymbolu(*k_.edSym);
    TylkoLiteryAsciiWSymbolu(*k_.edSymWzorzec);
    PodlaczWzorce();
}

// ---------------------------------------------------------------- recent estimates

void TKosztorysWybor::Ostatnie() {
    std::vector<std::string> linie = wyb_.OstatnioOtwarte();
    if (linie.size() > 10) linie.resize(10);
    const int n = edycja_.WybierzZListy(k_.bWybOst, "Ostatnio otwierane kosztorysy:", linie, false, 150, 300);
    if (n < 0) return;
    // A symbol the tree does not list leaves the next estimate selected; nothing opens then.
    const std::string symbol = SymbKosBezKresek(linie[static_cast<std::size_t>(n)].substr(0, 10));
    if (!k_.kostree->UstawSymbol(symbol)) return;
    k_.bWybWejdz->PerformClick();
}

// ---------------------------------------------------------------- conversion

void TKosztorysWybor::Konwersja() {
    if (!k_.mKonw) {
        k_.mKonw = new QMenu(&forma_);
        k_.mKonwLurDOS = k_.mKonw->addAction(ToQ("Konwersja z Luraxa dla &DOSa"));
        k_.mKonwLur2000 = k_.mKonw->addAction(ToQ("Konwersja z Luraxa &2000"));
    }
    // The button has no room in the panel: the menu opens at the list it converts into.
    const QPoint gdzie = k_.bWybKonw->isVisible() ? k_.bWybKonw->mapToGlobal(QPoint(0, k_.bWybKonw->height()))
                                                  : k_.kostree->mapToGlobal(QPoint(20, 20));
    QAction* a = WybierzZMenu(k_.mKonw, gdzie);
    if (a == k_.mKonwLurDOS || a == k_.mKonwLur2000) wyb_.KonwertujStare(a == k_.mKonwLurDOS);
}

// ---------------------------------------------------------------- ATH

void TKosztorysWybor::MenuATH() {
    if (!k_.mATH) {
        k_.mATH = new QMenu(&forma_);
        k_.mImportATH = k_.mATH->addAction(ToQ("&Import kosztorysu w formacie ATH"_cpv));
        k_.mEksportATH = k_.mATH->addAction(ToQ("&Eksport kosztorysów do formatu ATH"_cpv));
    }
    k_.mEksportATH->setEnabled((okno_.Tryb() == kTrybWybor || okno_.Tryb() == kTrybZaznaczanie) &&
                               !k_.kostree->IsEmpty() && KlasaOknaDostepna("TKosztWykopUsun"));
    QAction* a = WybierzZMenu(k_.mATH, k_.bWybATH->mapToGlobal(QPoint(0, k_.bWybATH->height())));
    if (!a || !a->isEnabled()) return;
    if (a == k_.mEksportATH) {
        wyb_.WejdzWTryb(kTrybEksportATH);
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

void TKosztorysWybor::ImportujATH(const std::string& plik) {
    auto p = std::make_unique<TPlikATH>();
    p->Wczytaj(plik);  // a failure drops the file object and reaches the user
    plikATH_ = std::move(p);
    czekaATH_ = true;
    const QFontMetrics fm(k_.lblImportATHplik->font());
    k_.lblImportATHplik->setText(
        fm.elidedText(QString::fromStdString(plik), Qt::ElideMiddle, std::max(50, k_.lblImportATHplik->width())));
    k_.bWybNowy->SetDown(true);
    wyb_.WejdzWTryb(kTrybNowy);
}

void TKosztorysWybor::PorzucATH() {
    czekaATH_ = false;
    plikATH_.reset();
}

// The pending ATH file goes into the new estimate; the problems met are listed.
void TKosztorysWybor::KonwertujATH() {
    std::unique_ptr<TPlikATH> p = std::move(plikATH_);
    czekaATH_ = false;
    if (!p) return;
    int krokPoz = 10, krokSkl = 1;
    if (TKosztEdytorOkno* e = wyb_.EdytorSiatkiJesli()) {
        krokPoz = e->Edytor().Ustawienia.CoIleNumPozycji;
        krokSkl = e->Edytor().Ustawienia.CoIleNumSklad;
    }
    p->DoKosztorysu(okno_.Menedzer()->getWermat(), krokPoz, krokSkl);
    if (p->Komunikaty.empty()) return;
    if (UslugiKosztorysu().PokazProblemy) {
        UslugiKosztorysu().PokazProblemy(p->Komunikaty);
        return;
    }
    TXListBoxWybor lista(&forma_);
    lista.Setup(&p->Komunikaty, -600, "Napotkane problemy mogące powodować różnice w wartości kosztorysu :"_cp,
                "Import kosztorysu - problemy", -200);
    lista.hb->SetTextAccept("&Dalej");
    int i = 0;
    lista.Execute(i);
}

// ---------------------------------------------------------------- hints and the long name

void TKosztorysWybor::RuchNadDrzewem(int x, int y) {
    if (!k_.kostree->hasFocus()) return;
    switch (k_.kostree->HitTest(x, y)) {
        case kCzescDataUtw: forma_.hb->ShowTimedHint("Data utworzenia kosztorysu", 1, 1000); break;
        case kCzescDataMod: forma_.hb->ShowTimedHint("Data ostatniej modyfikacji", 1, 1000); break;
        case kCzescIkonka:
            forma_.hb->ShowTimedHint("Pełna historia i komentarz - kliknij lub naciśnij spację"_cp, 1, 1000);
            break;
        default: forma_.hb->ShowTimedHint(std::string(), 0, 0); break;
    }
    const bool naWybranym = k_.kostree->ElementW(y) && k_.kostree->ElementW(y) == k_.kostree->Dane().Wybrany();
    const QRect r = k_.pKosTreeNazwa->geometry();
    const int xp = x + k_.kostree->x();
    const bool pokaz =
        k_.pKosTreeNazwa->property("tag").toInt() == 1 && naWybranym && xp >= r.left() && xp <= r.right();
    k_.pKosTreeNazwa->setVisible(pokaz);
    if (pokaz) k_.pKosTreeNazwa->raise();
}

void TKosztorysWybor::DlugaNazwa() {
    k_.pKosTreeNazwa->hide();
    k_.pKosTreeNazwa->setProperty("tag", 0);
    TKTElement* e = k_.kostree->Dane().Wybrany();
    if (!k_.kostree->WyswietlNazwy() || !e || !e->Wezel) return;
    const TKosTreeKolumny k = k_.kostree->ObliczKolumny(e);
    const QRect w = k_.kostree->ProstokatWiersza(e);
    const std::string opis = e->Wezel->GetOpis();
    if (opis.empty()) return;
    const int lewa = k_.kostree->x() + k.NazwaOd - 2;
    const int szer = k_.kostree->x() + k.PraweOd + 1 - lewa;
    k_.pKosTreeNazwa->SetCaption(opis);
    const QFontMetrics fm(k_.kostree->font());
    const QRect tekst = fm.boundingRect(QRect(0, 0, std::max(10, szer - 4), 1000), Qt::TextWordWrap, ToQ(opis));
    k_.pKosTreeNazwa->setGeometry(lewa, k_.kostree->y() + w.top(), szer, tekst.height() + 4);
    k_.pKosTreeNazwa->setFont(k_.kostree->font());
    k_.pKosTreeNazwa->setProperty("tag", k_.pKosTreeNazwa->height() > 22 ? 1 : 0);
}

}  // namespace lurax
