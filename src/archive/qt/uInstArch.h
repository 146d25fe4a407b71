// The archive window ("Archiwum", `TInstArch`): on its first tab the zip archives of the local
// catalogue tables (a new one with its description, copy out, copy in, delete, restore of all,
// some kinds or chosen tables, then the indexes rebuilt), on its second the zipped estimates of
// the archive folder in a tree of estimates (restore the marked ones, delete them, search).
// The archive work itself is plain (archive/ArchiwumZbiorow.h, archive/ArchiwumKosztorysow.h);
// this window asks, shows and calls it. Folders and the modal steps are injectable so tests
// run over temporary folders without dialogs. Main (GUI) thread only.
#pragma once

#include "archive/ArchiwumKosztorysow.h"
#include "archive/ArchiwumZbiorow.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace lurax {

class TKosTree;
class TListaRysowana;
class TPageControl;
class TWorkingDlg;

// Where the window works. The program's places are the lasting archive folders under the
// user's data folder and the catalogue folders of the signed-in account.
struct TMiejscaArchiwum {
    std::string KatalogZbiorow;      // the archive root (data-set archives)
    std::string KatalogKosztorysow;  // the archive folder of estimates
    std::string KatalogTmp;          // private unpacking folders are made under it
    // The table folders; raises ESafeException while no account is signed in.
    std::function<archiwum::TFoldery()> Foldery;
    // Where restored estimates go: the online store when these are set, else this folder.
    std::string KatalogDanych;
    std::function<bool(const std::string&symbol)> Istnieje, Zablokowany;
    std::function<void(const std::string& plik, const std::string& symbol)> Zapisz;
    // The indexes of restored tables, rebuilt before the catalogues come back.
    std::function<void(const std::vector<std::string>& plikiDbf)> OdbudujIndeksy;
    // The main window's start message, code 1: the catalogues are read again.
    std::function<void()> PoOdtworzeniuZbiorow;
};
TMiejscaArchiwum MiejscaProgramu();

// The modal steps; each gives false when the user cancels. Defaults are the program's boxes.
struct TDialogiArchiwum {
    std::function<bool(std::string& nazwa)> Nazwa;  // with Shift held
    std::function<bool(std::string& opis)> Opis;
    // A list for confirmation (`TXListBoxWybor`); `pytanie` goes to the hint bar.
    std::function<bool(const std::string& caption, const std::string& naglowek, const std::string& pytanie,
                       const std::vector<std::string>& lista, int minSzer, int minWys)>
        Lista;
    std::function<bool(std::string& katalog)> KatalogDocelowy;
    std::function<bool(std::string& plik)> PlikZrodlowy;
    std::function<bool()> Shift;
    std::function<void(const std::string& folder)> OtworzFolder;
};
TDialogiArchiwum DialogiProgramu();

class TInstArch : public TLurForm {
public:
    explicit TInstArch(TMiejscaArchiwum miejsca = MiejscaProgramu());
    ~TInstArch() override;

    TPageControl* tabs;
    QWidget *tabZbiory, *tabKosztorysy;
    TListaRysowana* lbZbiory;
    TLurBtn *btnZbNowe, *btnZbWykop, *btnZbDokop, *btnZbUsun, *btnZbWybierz, *btnZbWyborOK;
    TLurBtn *bKosztSzukaj, *bKosztUsun;
    QLabel *lblZbInfo, *lblKatArch, *lblKoszt;
    QRadioButton *rbZbiory1, *rbZbiory2, *rbZbiory3;
    QCheckBox *cbZbKatCen, *cbZbKatKnr, *cbZbKatKart;
    QWidget *pZbDol, *pZbWybor;
    QListWidget *lbZbWybor1, *lbZbWybor2, *lbZbWybor3;
    TKosTree* kosTree;
    std::unique_ptr<TWorkingDlg> wdlg;
    TDialogiArchiwum Dialogi = DialogiProgramu();
    // The individual choice: upper-case base names of tables.
    std::set<std::string> Indywidualne;

    const TMiejscaArchiwum& Miejsca() const { return miejsca_; }
    const std::vector<archiwum::TArchiwum>& Archiwa() const { return archiwa_; }
    // The selected archive's path, empty without a selection.
    std::string WybraneArchiwum() const;
    archiwum::TWybor Wybor() const;

    void PokazKosztorysy();
    void OdswiezArchiwa(const std::string& wybrany);
    std::string NastepnaNazwa();
    // False after the zip library failed (its code was shown).
    bool UtworzArchiwum(const std::string& plik, const std::string& komentarz);
    void PrzywrocZbiory();
    bool UsunPlikZPowtorzeniem(const std::string& plik);
    void OdswiezKosztorysy();
    std::vector<std::string> ZaznaczoneKosztorysy();
    void PotwierdzListe(const std::vector<std::string>& lista, const std::string& tytul, const std::string& pytanie,
                        const std::string& naglowek);
    void PrzywrocKosztorysy();
    bool PrzywrocKosztorys(const std::string& symbol);

    void lbZbioryClick();
    void btnZbNoweClick();
    void btnZbWykopClick();
    void btnZbDokopClick();
    void btnZbUsunClick();
    void btnZbWybierzClick();
    void btnZbWyborOKClick();
    void bKosztSzukajClick();
    void bKosztUsunClick();
    void tabsChange();

    void hbAccept(QObject* sender) override;
    void UpdateActiveLook() override;
    void AppActivate() override { tabsChange(); }
    void GetHelpTopic(QWidget*, std::string& key) override { key = "Admin,Archiwum"; }

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    bool KlawiszOkna(int key, TShiftState shift) const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BudujZbiory();
    void BudujWybor();
    void BudujKosztorysy();
    void RysujArchiwum(QPainter& p, int i, const QRect& r, bool wybrana);
    bool KlawiszWyboru(int key);
    void UkryjWybor();
    void kosTreeKeyDown(int& key, TShiftState shift);
    void kosTreeProgress(int postep);
    void Blad(const std::exception& e);
    std::string NazwaNowego(const std::string& wpisana);
    void OdbudujIndeksy(const std::vector<std::string>& plikiDbf);

    TMiejscaArchiwum miejsca_;
    std::vector<archiwum::TArchiwum> archiwa_;
};

// The Powtórz/Anuluj box "Brak dostępu" of a file that cannot be replaced: true to try again.
bool PytanieBrakDostepu(const std::string& tekst);

// Registers "TInstArch" (mode "Kosztorysy": the estimates tab) with the window factory.
void RejestrujOknaArchiwum();

}  // namespace lurax
