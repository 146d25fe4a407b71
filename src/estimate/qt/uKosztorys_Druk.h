// The estimate window's print part (`TKosztorysDruk`): the entry into printing (the steps of
// message $806), the print mode's view of pages, its buttons and keys, the print kinds, the
// print dialog, the attachment and template editors, the spreadsheet exports, and the
// printout windows opened from the window, told when the estimate changes. The window owns
// one, hands it the print controls and the manager, and forwards the printout windows'
// requests to it; it reads the print switches from the window's model, asks for modes, Enter
// and Esc through the model's events, and the rest of the window through `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include "estimate/qt/uKosztorys_Model.h"

#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QWidget;

namespace lurax {

class IKosztorysOkno;
class TEmfViewer;
class TLurBtn;
class TLurForm;
class TPanelEx;
class TStronaWydruku;
class TWermatMgr;
class TWidokWydrukow;
struct TKopieEdytoraStrony;

// The controls of the print mode, built by the window.
struct TKontrolkiDruku {
    TPanelEx *pWydruki = nullptr, *pWydStrona = nullptr, *pWydZoom = nullptr, *pPostep = nullptr;
    QComboBox* cTypWydruku = nullptr;
    TLurBtn *bWydOpcje = nullptr, *bWydEdytuj = nullptr, *bWydOtworz = nullptr, *bWydWyslij = nullptr,
            *bWydExcel = nullptr, *bWydDoOkna = nullptr, *bWybWydruki = nullptr;
    QLabel* lblPostep = nullptr;
    QWidget* gPostep = nullptr;
};

class TKosztorysDruk {
public:
    TKosztorysDruk(TModelKosztorysu& m, IKosztorysOkno& okno) : model_(m), forma_(m.Forma), okno_(okno) {}
    TKosztorysDruk(const TKosztorysDruk&) = delete;
    TKosztorysDruk& operator=(const TKosztorysDruk&) = delete;

    // Builds the print view in the controls' panel and takes the manager's print events.
    void Podlacz(const TKontrolkiDruku& k, TWermatMgr& m);

    // ---- the printing entry (message $806): 1 the error list, 2 the choice of the menu,
    // 3 the print menu, 4 the run restarted, 5 the run in the print mode.
    void Krok(int krok);
    // Posts the step to the window (the printout windows' road into printing).
    void Zaplanuj(int krok);
    // The manager the printout windows print from, nullptr while no estimate is open.
    TWermatMgr* Menedzer() const;
    // The price levels on the estimate side of a bill of quantities (the print menu's button).
    void PoziomyStronyKosztorysu();
    // The manager's run stopped, the progress strip hidden.
    void Przerwij();
    // The print run built anew (step 4, at once).
    void Odswiez() { Krok(4); }
    // The pages of a run that is ready, shown in a view that has none (a second view).
    void PokazGotowe();
    // The buttons and the view follow the run's state in the print mode.
    void OdswiezWidok();
    // The print dialog on the pages shown (Enter in the print mode).
    void Akceptuj();
    // The print kind chosen in the combo box.
    void ZmianaTypu();

    // ---- the buttons of the print mode
    void Opcje();
    void Edytuj();
    void Otworz();
    void Wyslij();
    void DoOkna();
    void MenuExcel(QWidget* przycisk);
    void EdytujWzorzec(int element);

    // ---- the printout windows opened from the window
    const std::vector<QPointer<TLurForm>>& OknaWydrukow() const { return okna_; }
    void OknoZamkniete(TLurForm* okno);
    void ZamknijOkna();
    void OznaczNieaktualne();

    // ---- what the print view shows
    TWidokWydrukow* Widok() const { return widok_; }
    TEmfViewer* Podglad() const;
    int Strony() const;

private:
    void WejdzDoDruku();
    // Back to updating the estimate when the window is in the print mode.
    void WyjdzDoAktualizacji();
    // Opens another family's window for the window (nullptr when it cannot open).
    TLurForm* OtworzOkno(const char* klasa);
    void Start();
    void Postep(int element, int procent, bool drukowanie);
    void NastepnaStrona(int element, TStronaWydruku* strona);
    void Stop();
    void Klawisz(int key);
    bool ListaBledow();
    void EdytujZalacznik(int element);
    void WzorzecZatwierdzony(const TKopieEdytoraStrony& kopie);
    bool JestKosztorys() const;

    TModelKosztorysu& model_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TKontrolkiDruku k_;
    TWermatMgr* m_ = nullptr;          // the window's manager, there from the window's creation
    TWidokWydrukow* widok_ = nullptr;  // the pages and tabs of the print view
    QMenu* menuExcel_ = nullptr;
    std::vector<QPointer<TLurForm>> okna_;
};

}  // namespace lurax
