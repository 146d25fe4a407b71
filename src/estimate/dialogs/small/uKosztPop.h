// "Poprzednie wersje kosztorysów": restores an estimate from one of the backups the online
// store keeps for it. One list in two stages: the estimates that have backups, then the
// backups of the chosen one. On restoring, the estimate window that opened it reloads its tree.
// Main (GUI) thread only.
#pragma once

#include "estimate/dialogs/small/KosztPop.h"
#include "ui/uLurForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_Store.h"

class QLabel;
class QListWidget;

namespace lurax {

struct TNetLurFileObj;

class TKosztPop : public TLurForm {
public:
    TKosztPop();
    ~TKosztPop() override;

    TPanelEx* pInfo = nullptr;
    QLabel* lblInfo = nullptr;
    QListWidget* lb = nullptr;

    // Shows the window; the list is filled on the first show.
    void Pokaz();
    int Etap() const { return etap_; }
    const std::string& Symbol() const { return symbol_; }
    const std::vector<TLiniaKopii>& Kopie() const { return kopie_; }

    // The store's backup lists (the online store; tests replace it).
    static std::function<std::vector<TNetLurFileObj>(const std::string& symbol)>& ListaKopii();
    // Whether an estimate window of this program holds the estimate open: the one hook of
    // `KosztorysWOknie`, installed with the windows.
    static std::function<bool(const std::string& symbol)>& KosztorysOtwarty();

protected:
    void FormCreate() override;
    void FormInit() override;
    void hbAccept(QObject* sender) override;
    void hbCancel(QObject* sender) override;

private:
    void Etap1();
    void Etap2();
    void Przywroc();
    void Wybierz();

    int etap_ = 0;
    std::string symbol_;
    std::vector<TLiniaKopii> kopie_;
};

}  // namespace lurax
