// The one-line text or number box and its entry routines: a caption, a prompt, a (masked)
// text edit or a number edit, and a hint bar. Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "ui/dialogs/XDialog.h"

#include <string>

class QFrame;
class QLabel;

namespace lurax {

class TLurEdit;
class TLurLiczba;

class TXEdytuj : public TXDialog {
public:
    explicit TXEdytuj(QWidget* parent = nullptr);

    QFrame* bvl;
    QLabel* lbl;
    TLurEdit* edit;
    TLurLiczba* edLiczba;
    // Characters the text edit refuses (cp1250 bytes).
    std::string Odrzucane;
    bool ZeroDozwolone = false;

    void SetCaptions(const std::string& caption, const std::string& prompt);
    void UstawPodpowiedz(const std::string& text);
    // Modal; on OK the text is the trimmed edit text.
    bool Edytuj(std::string& text);
    bool EdytujLiczbe(Extended& value);

    void Akceptuj() override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Rozmiesc();
};

bool XEdytujTekst(const std::string& caption, const std::string& prompt, std::string& text);
bool XEdytujMaske(const std::string& caption, const std::string& prompt, const std::string& mask, std::string& text);
bool XEdytujLiczbe(const std::string& caption, const std::string& prompt, int digitsBefore, Extended& value,
                   int digitsAfter);
bool XZmienNazwePliku(std::string& name);

// The characters refused in file names.
inline constexpr const char* kZnakiZleWNazwie = "\"*/:<>?\\|";

}  // namespace lurax
