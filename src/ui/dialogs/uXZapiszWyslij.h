// The save-or-send box: a file name, a choice between sending by e-mail and saving into a
// folder (with the folder chooser on F4), and optionally the spreadsheet format. Accepting
// checks the name, checks and creates the folder and asks before overwriting. Paths are
// UTF-8 and folders end with "/". Main (GUI) thread only.
#pragma once

#include "ui/dialogs/XDialog.h"

#include <QPointer>

#include <string>

class QFrame;
class QLabel;
class QRadioButton;

namespace lurax {

class TErrorPopup;
class TLurEdit;

class TXZapiszWyslij : public TXDialog {
public:
    explicit TXZapiszWyslij(QWidget* parent = nullptr);
    ~TXZapiszWyslij() override;

    QFrame *pPlik, *pTryb, *pFormatExcel;
    QLabel *lblPlik, *lblWyslij, *lblKatalog;
    TLurEdit *edPlik, *edKatalog;
    QRadioButton *rbWyslij, *rbZapisz, *rbExcelNowy, *rbExcelStary;
    bool SprawdzajKatalog = true;
    bool PytajONadpisanie = true;

    void PokazNazwe(bool visible);
    void SetSendOption(bool visible);
    void PokazFormatExcel(bool visible);
    void SetExtension(const std::string& ext);
    void SetFileName(const std::string& name);
    void SetFolder(const std::string& folder);
    std::string GetFolder() const;
    std::string GetFileName() const;
    std::string GetFullPath() const;
    const std::string& Extension() const { return ext_; }
    // The spreadsheet format chosen last in this run (true: .xlsx).
    static bool& ExcelNowy();

    void Akceptuj() override;
    // The balloon of the last character an edit refused (null once it is gone).
    TErrorPopup* Dymek() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ZbudujTryb(QWidget* w);
    void ZbudujFormatExcel(QWidget* w);
    void PodlaczZdarzenia();
    void Rozmiesc();
    void Tryb();
    void Format();
    void WybierzKatalog();
    void Podpowiedz(QWidget* now);
    void OdmowZnaku(TLurEdit& pole, char& c, bool nazwa);
    std::string ext_;
    QPointer<TErrorPopup> dymek_;
    bool wysylka_ = true;
    QMetaObject::Connection fokus_;
};

}  // namespace lurax
