// The description editor ("Opisy robót"): reads the norm descriptions of a catalogue, its
// chapters and tables with their tables drawn as pictures, and edits them as rich text with
// each table standing as a protected line that opens the table editor. Saved texts go to the
// user's own descriptions under their key (the service's stay as they are), or to a file in
// file mode. Other windows open it by class name "TKnrOpisy2" through the window factory:
// an empty mode with a norm symbol (`PokazOpisNormy`, which may open the list of works
// instead), mode "Plik" with `Plik` and `Tytul`, mode "Rozdzial" with catalogue, chapter and
// table symbol joined by "|".
// Main (GUI) thread only.
#pragma once

#include "catalogs/KnrOpis.h"
#include "ui/uLurForm.h"

#include <memory>
#include <string>

class QToolButton;
class QSpinBox;
class QMenu;
class QKeyEvent;

namespace lurax {

class TRWRichEdit;
class TLinijkaOpisu;
class TZbOpisy;
class TZbNOpis;

class TKnrOpisy2 : public TLurForm {
public:
    enum TPoziom { pKat, pRoz, pTab };

    // ---- components
    TPanelEx* pPoziomy = nullptr;
    QToolButton *btnKnr = nullptr, *btnRoz = nullptr, *btnTab = nullptr, *btnEdycja = nullptr;
    QToolButton *btnKonwAll = nullptr, *btnKonwKnr = nullptr;
    TPanelEx* pEdycja = nullptr;
    QToolButton *btnStyle = nullptr, *atrB = nullptr, *atrI = nullptr, *atrU = nullptr, *atrW = nullptr;
    QToolButton *alignLeft = nullptr, *alignCenter = nullptr, *undo = nullptr, *redo = nullptr;
    QToolButton *btnTabelka = nullptr, *btnUsunTabelke = nullptr, *btnKonwersja = nullptr;
    QSpinBox* odstep = nullptr;
    QMenu* menuStyli = nullptr;
    TLinijkaOpisu* linijka = nullptr;
    TRWRichEdit* edytor = nullptr;

    // ---- set before showing
    std::string Kat, Roz, Tab;  // 4, 2 and 3 characters
    std::string Plik;           // UTF-8; file mode when set
    bool TrybKosztorysu = false;
    bool TrybRozdzialu = false;
    std::string SymbolTabeli;  // chapter-only mode: the table to scroll to
    // The descriptions data set of the opener, if it gave one (not owned).
    TZbOpisy* ZbiorZewnetrzny = nullptr;

    ~TKnrOpisy2() override;

    // Opens the description of a norm symbol ("    -  -  -  -   " layout) for `okno`, or the
    // list of works when the catalogue has no descriptions. Returns the window.
    static TLurForm* PokazOpisNormy(const std::string& symbol, TLurForm* okno, TZbOpisy* zbior = nullptr);
    static TLurForm* PokazRozdzial(const std::string& kat, const std::string& roz, const std::string& symbol,
                                   TLurForm* okno);
    static TLurForm* PokazPlik(const std::string& tytul, const std::string& plik, TLurForm* okno);

    TPoziom Poziom() const { return poziom_; }
    bool Edycja() const { return edycja_; }
    std::string KluczOpisu() const;
    const TKnrOpis& Opis() const { return opis_; }
    TKnrOpis& Opis() { return opis_; }
    const TTabelki& Tabelki() const { return tabelki_; }

    // Accepting an edited text: rebuilt from the text and the table list, saved, shown.
    void Akceptuj();
    void UstawPoziom(TPoziom p);
    void WczytajOpis();
    void PokazTekst(bool edycja);
    void ZapiszOpis(const std::string& klucz);
    void WstawLinieTabeli(const std::string& symbol);
    int TabelaPodKursorem();
    // The table editor on the table under the caret, or on a new one after it.
    void EdytujTabelke();
    void UsunTabelke();
    void Konwersja();
    void KonwersjaWszystkich(bool katalog);
    void UstawStyl(int nr);
    // Where the table editor reports to; tests drive it through these.
    void TabelkaZaakceptowana(const TTabelka& t, int indeks, bool nowa);
    void TabelkaAnulowana(int indeks, bool nowa);

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool FormCloseQuery() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void UtworzPanelPoziomow();
    void UtworzPanelEdycji();
    void UtworzLinijke();
    void PodlaczPanelEdycji();
    void RysujPrzyciski();
    void Rozmiesc();
    void ZaznaczenieZmienione();
    void UstawAtrybuty();
    void UstawLinijke();
    TZbOpisy& Zbior();
    void WstawTabelki(bool edycja);
    void Ruch(int kierunek);
    bool KlawiszOkna(const QKeyEvent& k) const;

    TKnrOpis opis_;
    TTabelki tabelki_;
    std::unique_ptr<TZbOpisy> zbiorWlasny_;
    TPoziom poziom_ = pKat;
    bool edycja_ = false;
    bool aktualizacja_ = false;
};

// Stores a text of the user's under its key in the user's own records of a descriptions
// table; the service's record of that key is then hidden by it.
void ZapiszWlasnyTekst(const std::string& tabela, const char* poleKlucza, const std::string& klucz, const char* pole,
                       const std::string& wartosc);

// Registers "TKnrOpisy2", "TKnrOpisy" and "TKnrOpisyTab" with the window factory.
void RejestrujOknaOpisow();

}  // namespace lurax
