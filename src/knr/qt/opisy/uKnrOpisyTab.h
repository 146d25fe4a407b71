// The table editor of the description editor ("Edycja tabelki"): the title and symbol of one
// description table, its cells in a grid edited in place, column widths (dragged borders)
// and alignments, merged cells, rows and columns. It edits its own copy of the table and
// reports through its caller's callbacks: accepted, cancelled, destroyed.
// Main (GUI) thread only.
#pragma once

#include "catalogs/KnrTabelka.h"
#include "ui/uLurForm.h"

#include <functional>

class QLineEdit;
class QTableWidget;
class QTextEdit;
class QToolButton;

namespace lurax {

class TKnrOpisyTab : public TLurForm {
public:
    QLineEdit *edTitle = nullptr, *edSymbol = nullptr;
    QTableWidget* grid = nullptr;
    // The in-place cell editor: a memo over the current cell's span that grows with its lines.
    QTextEdit* editor = nullptr;
    QToolButton *btnDodajKol = nullptr, *btnUsunKol = nullptr, *btnDodajWiersz = nullptr, *btnUsunWiersz = nullptr;
    QToolButton *alignLeft = nullptr, *alignCenter = nullptr, *alignComma = nullptr, *alignRight = nullptr;
    QToolButton *cellCenter = nullptr, *cellCenterNag = nullptr;
    QToolButton *btnColSpanDec = nullptr, *btnColSpanInc = nullptr, *btnRowSpanDec = nullptr, *btnRowSpanInc = nullptr;

    std::function<void(TKnrOpisyTab*)> OnZaakceptowana;
    std::function<void(TKnrOpisyTab*)> OnAnulowana;
    std::function<void(TKnrOpisyTab*)> OnZniszczona;

    ~TKnrOpisyTab() override;

    void UstawTabele(const TTabelka& t, int indeks, bool nowa);
    const TTabelka& Tabela() const { return tabela_; }
    int Indeks() const { return indeks_; }
    bool Nowa() const { return nowa_; }

    void WypelnijSiatke();
    void OtworzKomorke(int wiersz, int kol);
    void DodajWiersz();
    void DodajKolumne();
    void UsunWiersz();
    void UsunKolumne();
    void CentrujNaglowek();
    // A column's width dragged by `dx` pixels from `start`, held to the limits.
    static int SzerokoscPoPrzeciagnieciu(int start, int dx, int koniecKolumn, int szerokoscSiatki);
    int Wiersz() const { return wiersz_; }
    int Kolumna() const { return kol_; }
    // The row or column marked red while its deletion is asked, -1 when none.
    int OznaczonyWiersz() const { return oznaczonyWiersz_; }
    int OznaczonaKolumna() const { return oznaczonaKolumna_; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool FormCloseQuery() override;
    void hbAccept(QObject* sender) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZbudujGore();
    void ZbudujSiatke();
    void PodlaczPola();
    void PodlaczPrzyciski();
    void ZapiszEdytor();
    void UmiescEdytor();
    bool KlawiszEdytora(int key, Qt::KeyboardModifiers mod);
    void Przesun(int dw, int dk);
    bool Mysz(QEvent* e);
    int KoniecKolumn() const;

    TTabelka tabela_;
    int indeks_ = 0;
    bool nowa_ = false;
    int wiersz_ = 0, kol_ = 0;
    int rozmiar_ = -1, rozmiarX_ = 0, rozmiarStart_ = 0;
    int oznaczonyWiersz_ = -1, oznaczonaKolumna_ = -1;
    bool ladowanie_ = false;
    bool zaakceptowana_ = false;
};

}  // namespace lurax
