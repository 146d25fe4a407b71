// The conditions' view of the running program, answered from its widgets for the assistant.
// Main (GUI) thread only.
#pragma once

#include "assistant/uAssistWarunki.h"

class QWidget;

namespace lurax {

class TAssist;

// The window the scripts mean: the active one; for the assistant or the main window with
// windows open, the front child window.
QWidget* OknoBiezace(QWidget* asystent);
// The window's class as the window factory names it (else its object name).
std::string KlasaOkna(QWidget* okno);

class TAssistKontekstQt final : public IAssistKontekst {
public:
    explicit TAssistKontekstQt(TAssist& a);
    std::optional<TStanKontrolki> Kontrolka(const std::string& nazwa) override;
    std::string KlasaOkna() override;
    std::string TytulOkna() override;
    std::optional<std::string> WidokOkna() override;
    IKosztorysAsystenta* Kosztorys() override;
    bool WatekDziala() override;

private:
    TAssist& a_;
};

}  // namespace lurax
