// The viewer of an RTF file ("Przeglądarka"): a child window that shows the file read-only
// and, on Ctrl+F9, edits it in the large RTF editor and saves it back. Other windows open it
// by class name "TXRtfViewer" through the window factory with the caption and the file in the
// request, and place it themselves. Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"

#include <string>

namespace lurax {

class TRWRichEdit;

class TXRtfViewer : public TLurForm {
public:
    TRWRichEdit* richedit = nullptr;

    // The file to show, UTF-8; set before the window is shown.
    const std::string& Plik() const { return plik_; }
    void SetPlik(const std::string& plik) { plik_ = plik; }

    // Ctrl+F9: the file in the large editor; on acceptance shown and saved.
    void EdytujPlik();

protected:
    void FormCreate() override;
    void FormInit() override;
    void FormKeyDown(int& key, TShiftState shift) override;
    void UpdateActiveLook() override;
    bool event(QEvent* e) override;

private:
    bool Wczytaj();
    std::string plik_;
};

// Registers "TXRtfViewer" with the window factory.
void RejestrujOknaRtf();

}  // namespace lurax
