// The program's own folder and file chooser. `TExplorer` holds the options and runs the modal
// `TExplorerDlg`: a list of volumes (the mounted ones and the home folder), a folder tree read
// on expand, an optional file list with descriptions, a picture preview and a recursive file
// search. Paths are UTF-8 and folders end with "/"; captions and descriptions are cp1250.
// Main (GUI) thread only.
#pragma once

#include "ui/dialogs/XDialog.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFont;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace lurax {

class TAnimacja;
class TExplorerDlg;

using TSprawdzKatalog = std::function<void(const std::string& Katalog, bool& MozeByc)>;
using TDodajPlik = std::function<void(const std::string& Plik, std::string& Opis, bool& Akceptuj)>;
using TDialogEvent = std::function<void(TExplorerDlg* Sender)>;

// The volumes offered: the home folder first, then every mounted volume.
std::vector<std::string> ListaDyskow();
// The folder a chooser opens at: the folder itself when it exists, else the user's documents
// folder (platform::ProposedFolder); canonical, with a closing '/'.
std::string KatalogStartowy(const std::string& folder);
std::string KatalogDomowy();

class TExplorer {
public:
    std::string Caption, Hint;
    std::string Filtr = "*.DBF";
    int SzerPlikow = 400;
    int SzerOpisow = 0;
    TSprawdzKatalog OnSprawdzKatalog;
    TDodajPlik OnDodajPlik;
    TDialogEvent BeforeExecute, AfterExecute;

    const std::string& Katalog() const { return katalog_; }
    void SetKatalog(const std::string& v) { katalog_ = v; }
    void SetCaption(const std::string& v) { Caption = v; }
    void SetFiltr(const std::string& v) { Filtr = v; }
    bool WyborPliku() const { return wyborPliku_; }
    bool WyborKatalogu() const { return wyborKatalogu_; }
    bool PlikiWidoczne() const { return plikiWidoczne_; }
    bool PodgladWidoczny() const { return podglad_; }
    bool Szukanie() const { return szukanie_; }
    bool MultiWybor() const { return multiWybor_; }
    int Wysokosc() const { return wysokosc_; }
    // The setters keep the options consistent with each other.
    void SetWyborPliku(bool v);
    void SetWyborKatalogu(bool v);
    void SetPlikiWidoczne(bool v);
    void SetPodgladWidoczny(bool v);
    void SetSzukanie(bool v);
    void SetMultiWybor(bool v) { multiWybor_ = v; }
    void SetWysokosc(int v) { wysokosc_ = std::max(100, v); }

    // Shows the dialog; true when the user accepted.
    bool Execute();
    // The chosen file (full path) and, with MultiWybor, every chosen file.
    const std::string& Plik() const { return plik_; }
    const std::vector<std::string>& Pliki() const { return pliki_; }

    // Tests look at the open dialog through this (it is set while Execute runs).
    TExplorerDlg* Dialog() const { return dlg_; }

private:
    void Ustaw(TExplorerDlg& d);
    std::string katalog_ = KatalogStartowy(std::string());
    bool wyborPliku_ = false, wyborKatalogu_ = true, plikiWidoczne_ = false, podglad_ = false;
    bool szukanie_ = false, multiWybor_ = false;
    int wysokosc_ = 400;
    std::string plik_;
    std::vector<std::string> pliki_;
    TExplorerDlg* dlg_ = nullptr;
};

class TExplorerDlg : public TXDialog {
public:
    explicit TExplorerDlg(QWidget* parent = nullptr);

    QWidget *panLewy, *panPrawy, *panImg, *panSzukanie;
    QComboBox* drives;
    QTreeWidget* tree;
    QPushButton *btnSzukaj, *btnPrzerwij;
    QLabel *lblPliki, *img, *lblSzukanyKatalog;
    QListWidget* lb;
    QSplitter* splitter;
    QProgressBar* postep;
    TAnimacja* ani;

    bool WyborPliku = false, WyborKatalogu = true, PodgladWidoczny = false;
    int TabPlikow = 400;  // x of the description column
    TSprawdzKatalog OnSprawdzKatalog;
    TDodajPlik OnDodajPlik;
    std::string Filtr = "*.*";

    void UstawKatalog(const std::string& folder);
    std::string Katalog() const;
    std::string WybranyPlik() const;
    void WybranePliki(std::vector<std::string>& lista) const;
    // The recursive search from the selected folder.
    void Szukaj();
    void Przerwij() { stop_ = true; }
    bool Szukano() const { return szukano_; }

    void Akceptuj() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ZbudujLewy(QHBoxLayout* uklad, const QFont& font);
    void ZbudujPrawy(QHBoxLayout* uklad, const QFont& font);
    void ZbudujSzukanie(const QFont& font);
    void Polacz();
    void ZmianaDysku();
    void Rozwin(QTreeWidgetItem* item);
    QTreeWidgetItem* DodajUkryty(QTreeWidgetItem* rodzic, const QString& nazwa);
    void WybranoKatalog();
    void Podglad();
    std::string Sciezka(const QTreeWidgetItem* item) const;
    void DodajZnalezione(const std::string& folder, bool recurse);
    std::string root_;
    int dyskIndeks_ = -1;
    bool stop_ = false, szukano_ = false, blokada_ = false;
};

}  // namespace lurax
