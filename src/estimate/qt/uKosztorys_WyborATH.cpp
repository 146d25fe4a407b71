// The rest of the estimate window's choice panel: the recent estimates ("O"), the ATH menu
// with the import of an ATH file into a new estimate, the picture of the symbol's parts,
// the tree's hover hints and the balloon of a long estimate name.
#include "estimate/qt/uKosztorys_Wybor.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/OperacjeNaZaznaczonych.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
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

// Paints the picture of the symbol's three parts on `m_.K.pbSymInfo`.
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
    m_.K.pbSymInfo->installEventFilter(new TRysunekSymbolu(m_.K.pbSymInfo));
    m_.K.bWybOst->OnClick = [this](QObject*) { Ostatnie(); };
    m_.K.bWybATH->OnClick = [this](QObject*) { MenuATH(); };
    m_.K.kostree->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { RuchNadDrzewem(x, y); };
    m_.K.kostree->OnScrolling = [this](QObject*) { DlugaNazwa(); };
    // A symbol's letters are A to Z: a Polish letter is refused as it is typed, not at Enter.
    TylkoLiteryAsciiWSymbolu(*m_.K.edSym);
    TylkoLiteryAsciiWSymbolu(*m_.K.edSymWzorzec);
    PodlaczWzorce();
}

// ---------------------------------------------------------------- recent estimates

void TKosztorysWybor::Ostatnie() {
    std::vector<std::string> linie = m_.Ostatnie();
    if (linie.size() > 10) linie.resize(10);
    const int n = edycja_.WybierzZListy(m_.K.bWybOst, "Ostatnio otwierane kosztorysy:", linie, false, 150, 300);
    if (n < 0) return;
    // A symbol the tree does not list leaves the next estimate selected; nothing opens then.
    const std::string symbol = SymbKosBezKresek(linie[static_cast<std::size_t>(n)].substr(0, 10));
    if (!m_.K.kostree->UstawSymbol(symbol)) return;
    m_.K.bWybWejdz->PerformClick();
}

// ---------------------------------------------------------------- conversion

void TKosztorysWybor::Konwersja() {
    if (!m_.K.mKonw) {
        m_.K.mKonw = new QMenu(&m_.Forma);
        m_.K.mKonwLurDOS = m_.K.mKonw->addAction(ToQ("Konwersja z Luraxa dla &DOSa"));
        m_.K.mKonwLur2000 = m_.K.mKonw->addAction(ToQ("Konwersja z Luraxa &2000"));
    }
    // The button has no room in the panel: the menu opens at the list it converts into.
    const QPoint gdzie = m_.K.bWybKonw->isVisible() ? m_.K.bWybKonw->mapToGlobal(QPoint(0, m_.K.bWybKonw->height()))
                                                    : m_.K.kostree->mapToGlobal(QPoint(20, 20));
    QAction* a = WybierzZMenu(m_.K.mKonw, gdzie);
    if (a == m_.K.mKonwLurDOS || a == m_.K.mKonwLur2000) KonwertujKosztorysy(drzewo_, a == m_.K.mKonwLurDOS);
}

// ---------------------------------------------------------------- ATH

void TKosztorysWybor::MenuATH() {
    if (!m_.K.mATH) {
        m_.K.mATH = new QMenu(&m_.Forma);
        m_.K.mImportATH = m_.K.mATH->addAction(ToQ("&Import kosztorysu w formacie ATH"_cpv));
        m_.K.mEksportATH = m_.K.mATH->addAction(ToQ("&Eksport kosztorysów do formatu ATH"_cpv));
    }
    m_.K.mEksportATH->setEnabled((m_.Tryb.Biezacy() == kTrybWybor || m_.Tryb.Biezacy() == kTrybZaznaczanie) &&
                                 !m_.K.kostree->IsEmpty() && KlasaOknaDostepna("TKosztWykopUsun"));
    QAction* a = WybierzZMenu(m_.K.mATH, m_.K.bWybATH->mapToGlobal(QPoint(0, m_.K.bWybATH->height())));
    if (!a || !a->isEnabled()) return;
    if (a == m_.K.mEksportATH) {
        m_.WejdzWTryb(kTrybEksportATH);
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
    m_.PlikATH = std::move(p);
    const QFontMetrics fm(m_.K.lblImportATHplik->font());
    m_.K.lblImportATHplik->setText(
        fm.elidedText(QString::fromStdString(plik), Qt::ElideMiddle, std::max(50, m_.K.lblImportATHplik->width())));
    m_.K.bWybNowy->SetDown(true);
    m_.WejdzWTryb(kTrybNowy);
}

// The pending ATH file goes into the new estimate; the problems met are listed. The file stays
// pending until the new estimate's price levels are set: a cancel there brings the user back to
// the symbol with the same file, to be imported under another one.
void TKosztorysWybor::KonwertujATH() {
    TPlikATH* p = m_.PlikATH.get();
    if (!p) return;
    int krokPoz = 10, krokSkl = 1;
    if (TKosztEdytorOkno* e = m_.EdytorOkna.get()) {
        krokPoz = e->Edytor().Ustawienia.CoIleNumPozycji;
        krokSkl = e->Edytor().Ustawienia.CoIleNumSklad;
    }
    p->DoKosztorysu(m_.WermatMgr.get()->getWermat(), krokPoz, krokSkl);
    if (p->Komunikaty.empty()) return;
    if (UslugiKosztorysu().PokazProblemy) {
        UslugiKosztorysu().PokazProblemy(p->Komunikaty);
        return;
    }
    TXListBoxWybor lista(&m_.Forma);
    lista.Setup(&p->Komunikaty, -600, "Napotkane problemy mogące powodować różnice w wartości kosztorysu :"_cp,
                "Import kosztorysu - problemy", -200);
    lista.hb->SetTextAccept("&Dalej");
    int i = 0;
    lista.Execute(i);
}

// ---------------------------------------------------------------- hints and the long name

void TKosztorysWybor::RuchNadDrzewem(int x, int y) {
    if (!m_.K.kostree->hasFocus()) return;
    switch (m_.K.kostree->HitTest(x, y)) {
        case kCzescDataUtw: m_.Forma.hb->ShowTimedHint("Data utworzenia kosztorysu", 1, 1000); break;
        case kCzescDataMod: m_.Forma.hb->ShowTimedHint("Data ostatniej modyfikacji", 1, 1000); break;
        case kCzescIkonka:
            m_.Forma.hb->ShowTimedHint("Pełna historia i komentarz - kliknij lub naciśnij spację"_cp, 1, 1000);
            break;
        default: m_.Forma.hb->ShowTimedHint(std::string(), 0, 0); break;
    }
    const bool naWybranym = m_.K.kostree->ElementW(y) && m_.K.kostree->ElementW(y) == m_.K.kostree->Dane().Wybrany();
    const QRect r = m_.K.pKosTreeNazwa->geometry();
    const int xp = x + m_.K.kostree->x();
    const bool pokaz =
        m_.K.pKosTreeNazwa->property("tag").toInt() == 1 && naWybranym && xp >= r.left() && xp <= r.right();
    m_.K.pKosTreeNazwa->setVisible(pokaz);
    if (pokaz) m_.K.pKosTreeNazwa->raise();
}

void TKosztorysWybor::DlugaNazwa() {
    m_.K.pKosTreeNazwa->hide();
    m_.K.pKosTreeNazwa->setProperty("tag", 0);
    TKTElement* e = m_.K.kostree->Dane().Wybrany();
    if (!m_.K.kostree->WyswietlNazwy() || !e || !e->Wezel) return;
    const TKosTreeKolumny k = m_.K.kostree->ObliczKolumny(e);
    const QRect w = m_.K.kostree->ProstokatWiersza(e);
    const std::string opis = e->Wezel->GetOpis();
    if (opis.empty()) return;
    const int lewa = m_.K.kostree->x() + k.NazwaOd - 2;
    const int szer = m_.K.kostree->x() + k.PraweOd + 1 - lewa;
    m_.K.pKosTreeNazwa->SetCaption(opis);
    const QFontMetrics fm(m_.K.kostree->font());
    const QRect tekst = fm.boundingRect(QRect(0, 0, std::max(10, szer - 4), 1000), Qt::TextWordWrap, ToQ(opis));
    m_.K.pKosTreeNazwa->setGeometry(lewa, m_.K.kostree->y() + w.top(), szer, tekst.height() + 4);
    m_.K.pKosTreeNazwa->setFont(m_.K.kostree->font());
    m_.K.pKosTreeNazwa->setProperty("tag", m_.K.pKosTreeNazwa->height() > 22 ? 1 : 0);
}

}  // namespace lurax
