// The previous versions window.
#include "estimate/dialogs/small/uKosztPop.h"

#include "estimate/KosztorysOtwieranie.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "estimate/KosztorysTryby.h"
#include "net/net_Store.h"
#include "estimate/dialogs/small/uMiejsce.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <set>

namespace lurax {

// Puts an estimate back from a backup through one list that is filled twice. Etap1 lists the
// symbols that have backups, Etap2 replaces them with the backups of the chosen symbol, and
// Przywroc restores the chosen one, closes the window and posts a message to its owner. etap_
// tells which stage the list shows, and so what accepting and cancelling do. symbol_ and kopie_
// are filled by Etap2 and emptied again on the way back to stage 1. The list of backups and the
// test for an open estimate are reached through replaceable functions returned by reference.
std::function<std::vector<TNetLurFileObj>(const std::string&)>& TKosztPop::ListaKopii() {
    static std::function<std::vector<TNetLurFileObj>(const std::string&)> f = [](const std::string& symbol) {
        std::vector<TNetLurFileObj> wpisy;
        const auto lista = ListaPlikowPop(symbol);
        // A null list gives an empty vector, which Etap1 reports as no backups found.
        for (int i = 0; lista && i < lista->Count(); ++i) wpisy.push_back(lista->PodajPlik(i));
        return wpisy;
    };
    return f;
}

std::function<bool(const std::string&)>& TKosztPop::KosztorysOtwarty() { return KosztorysWOknie(); }

TKosztPop::TKosztPop() = default;
TKosztPop::~TKosztPop() = default;

void TKosztPop::FormCreate() {
    SetCaption("Poprzednie wersje kosztorysów"_cp);
    SetMinWidth(400);
    std::error_code blad;
    // With the error_code overload a directory that cannot be made raises no filesystem exception,
    // so the window still opens.
    std::filesystem::create_directories(KatalogRob(), blad);
    hb->SetTextCancel("Anuluj");
    pInfo = new TPanelEx(pFrame);
    pInfo->SetBevelOuter(bvNone);
    pInfo->setFixedHeight(26);
    SetAlign(pInfo, alTop);
    lblInfo = KitLabel(pInfo, "", VclFont("MS Sans Serif", 13, fsBold), clNavy);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(6, 4, 600, 18);
    lb = new QListWidget(pFrame);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setFont(VclFont("Courier New", 15));
    SetAlign(lb, alClient);
    QObject::connect(lb, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { hbAccept(nullptr); });
}

void TKosztPop::Pokaz() {
    const QWidget* kontener = parentWidget();
    if (kontener) {
        // The minimum is set first because SetBounds below reads it back: a container 900 high
        // gives 700, one 250 high gives 100.
        SetMinHeight(std::max(100, kontener->height() - 200));
        const int top = PunktWlasciciela(this, Owner(), QPoint(0, 0)).y() + 100;
        SetBounds(x(), top, std::max(width(), 400), std::max(MinHeight(), height()));
    }
    show();
}

void TKosztPop::FormInit() {
    TLurForm::FormInit();
    Etap1();
}

// Selects the first line, so that Enter works at once. An empty list stays without a current row,
// which Etap2 and Przywroc check for themselves.
void TKosztPop::Wybierz() {
    if (lb->count() == 0) return;
    lb->setCurrentRow(0);
    lb->setFocus();
}

// Runs on the first show and again on cancelling stage 2, so it drops what Etap2 stored and asks
// for the backups anew.
void TKosztPop::Etap1() {
    etap_ = 1;
    symbol_.clear();
    kopie_.clear();
    lblInfo->setText(ToQ("Wybierz symbol kosztorysu:"));
    lblInfo->adjustSize();  // as wide as its text, not past a narrow window
    lb->clear();
    // The set merges the backups of one estimate: three copies of a symbol make one line, and the
    // lines come out sorted.
    std::set<std::string> symbole;
    {
        // The block ends the busy cursor before the message box below can open.
        TBusyCursorScope klepsydra;
        for (const TNetLurFileObj& p : ListaKopii()(std::string())) symbole.insert(SymbKosZKreskami(p.Symbol));
    }
    if (symbole.empty()) {
        OkienkoBlad("Brak kopii kosztorysów"_cp, "Nie znaleziono żadnych kopii zapasowych"_cp);
        close();
        return;
    }
    for (const std::string& s : symbole) lb->addItem(ToQ(s));
    hb->SetTextAccept("Dalej");
    hb->SetAcceptHint("ENTER - Dalej");
    Wybierz();
}

void TKosztPop::Etap2() {
    if (!lb->currentItem()) return;
    // The list shows the symbol with dashes; the form without them is what the query and symbol_
    // use.
    const std::string symbol = SymbKosBezKresek(FromQ(lb->currentItem()->text()));
    std::vector<TLiniaKopii> kopie;
    {
        TBusyCursorScope klepsydra;
        const std::vector<TNetLurFileObj> lista = ListaKopii()(symbol);
        // These pointers lead into lista, which must stay unchanged until LinieKopii has returned.
        std::vector<const TNetLurFileObj*> wpisy;
        for (const TNetLurFileObj& p : lista) wpisy.push_back(&p);
        kopie = LinieKopii(wpisy);
    }
    // The stage changes only after the backups were fetched, so an exception on the way leaves
    // stage 1 with its lines.
    etap_ = 2;
    symbol_ = symbol;
    kopie_ = std::move(kopie);
    lblInfo->setText(ToQ("Znalezione kopie kosztorysu " + SymbKosZKreskami(symbol_) + ":"));
    lblInfo->adjustSize();
    lb->clear();
    // Row i of the list must stay entry i of kopie_, since Przywroc picks the backup by row
    // number.
    for (const TLiniaKopii& k : kopie_) lb->addItem(ToQ(k.Tekst));
    hb->SetTextAccept("Odzyskaj");
    hb->SetAcceptHint("ENTER - Odzyskaj");
    Wybierz();
}

void TKosztPop::Przywroc() {
    const int i = lb->currentRow();
    if (i < 0 || i >= static_cast<int>(kopie_.size())) return;
    // The number is the store entry's own, never read back from the line shown.
    const std::int32_t numer = kopie_[static_cast<std::size_t>(i)].Numer;
    // The open copy would later be saved over the restored one.
    if (KosztorysOtwarty() && KosztorysOtwarty()(symbol_)) {
        OkienkoBlad("Błąd"_cp, "Kosztorys " + SymbKosZKreskami(symbol_) +
                                   " jest otwarty w oknie programu.\rZamknij go przed przywróceniem kopii."_cp);
        return;
    }
    // The question is asked only if the estimate exists now; otherwise there is no current version
    // to replace.
    if (TWermat2::IstniejeWSieci(symbol_) &&
        !OkienkoTakNie("Potwierdź"_cp,
                       "Czy na pewno chcesz przywrócić wybraną\rwersję kosztorysu na miejsce aktualnej ?"_cp))
        return;
    if (numer <= 0) return;
    {
        TBusyCursorScope klepsydra;
        PrzywrocKopie(symbol_, numer);
    }
    // Taken before close, after which no member is touched; the QPointer turns null if the owner
    // is destroyed meanwhile.
    QPointer<QObject> wlasciciel = Owner();
    close();
    if (wlasciciel) PostFormMessage(wlasciciel, FormMessageType(static_cast<int>(TKomunikat::ListaZamknieta)), 0);
}

void TKosztPop::hbAccept(QObject*) {
    if (etap_ == 1) Etap2();
    else if (etap_ == 2) Przywroc();
}

void TKosztPop::hbCancel(QObject* s) {
    if (etap_ == 2) Etap1();
    else TLurForm::hbCancel(s);
}

}  // namespace lurax
