// The estimate search window ("Szukanie Kosztorysów", `TKosztSzukaj`): a query edit, the
// switch for searching the contents, the list of matching lines with their matches drawn in
// colour, the names of the selected estimate below, and the legend of the line tags. The
// search and the names run as jobs of their own managers; accepting a line selects its
// estimate in the tree and, from an estimate window, opens the estimate at the hit.
// The matching, shortening and the jobs' work are plain (KosztSzukaj.h).
// Main (GUI) thread only.
#pragma once

#include "core/ThreadMgr.h"
#include "estimate/KosztSzukaj.h"
#include "ui/uLurForm.h"

#include <QPointer>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;

namespace lurax {

class TKosTree;
class TListaRysowana;
class TLurBtn;
class TLurEdit;
class TPanelEx;

class TKosztSzukaj : public TLurForm {
public:
    ~TKosztSzukaj() override;

    TLurEdit* edit;
    QCheckBox* cbox;
    TListaRysowana* lbox;
    TPanelEx *pKosztorys, *pLegenda, *pSzukaj;
    QLabel *lblKosztSymb, *lblKosztNaz, *lblEdit;
    TLurBtn* btnLegenda;
    TThreadMgr szukThread, kosztThread;

    // Remembers the tree and shows the window.
    void Otworz(TKosTree& tree);
    const std::vector<TWynikSzukania>& Wyniki() const { return wyniki_; }
    // Starts the search for the edit's text (cancels the one running).
    void Szukaj();
    // A search's results arrive: the list, the hint bar and the names of the first hit.
    void PoSzukaniu(std::vector<TWynikSzukania> wyniki);

    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Koszt,Szukaj"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZbudujSzukanie(QWidget* w);
    void ZbudujKosztorys(QWidget* w);
    void ZbudujLegende(QWidget* w);
    void PodlaczZadania();
    void PokazWyniki(const std::vector<TWynikSzukania>& wyniki);
    void AktualizujInfo();
    void UlozInfo();
    void PokazLegende(bool pokaz);
    void RysujLinie(QPainter& p, int i, const QRect& r, bool wybrana);
    void Podpowiedz();

    QPointer<TKosTree> tree_;
    std::string symbolStartowy_;
    std::vector<TWynikSzukania> wyniki_;
    std::shared_ptr<const void> trzymaj_;  // the nodes the results point to
    TNazwyWybranego nazwy_;                // the next names job's request
    QMetaObject::Connection fokus_;
};

// Registers "TKosztSzukaj" with the window factory.
void RejestrujOknoSzukania();

}  // namespace lurax
