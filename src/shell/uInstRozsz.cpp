/*
 * Shows which of the program's file types are associated with it and writes the user's choice
 * back. FormCreate builds one row per type and ticks it from the present state; hbAccept passes
 * all four ticks to UstawSkojarzenia. Both work on the places given to the constructor, so a
 * caller can direct the window elsewhere.
 */
#include "shell/uInstRozsz.h"

#include "shell/RejestracjaOkien.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "shell/uMain.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>

namespace lurax {

TInstRozsz::TInstRozsz(TMiejscaSkojarzen miejsca) : miejsca_(std::move(miejsca)) {}

void TInstRozsz::FormCreate() {
    SetCaption("Skojarzenia plików"_cp);
    SetBorderIcons(0);
    hb->SetHelpButton(false);
    hb->SetTextAccept("Akceptuj");
    hb->SetTextCancel("Anuluj");
    hb->SetBtnWidth(90);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    const QFont font = VclFont("MS Sans Serif", 11);
    KitLabel(w, "Zaznacz typy plików do skojarzenia z tym programem:"_cp, VclFont("MS Sans Serif", 11, fsBold), clBlack)
        ->setGeometry(12, 10, 376, 16);
    // The four arrays run in parallel, and row i also reads entry i of TypySkojarzen. Reordering
    // one of them alone would tie a box to the wrong file type.
    const std::string opisy[] = {"-   Kosztorysy Luraxa", "-   Kosztorysy Luraxa - upakowane",
                                 "-   Kosztorysy w formacie ATH", "-   Wydruki kosztorysów z Luraxa"_cp};
    const char* pola[] = {"*.LUR", "*.LUZ", "*.ATH", "*.WYD"};
    const char* nazwy[] = {"cbLUR", "cbLUZ", "cbATH", "cbWYD"};
    QCheckBox** boxes[] = {&cbLUR, &cbLUZ, &cbATH, &cbWYD};
    for (int i = 0; i < 4; ++i) {
        auto* cb = new QCheckBox(ToQ(pola[i]), w);
        cb->setObjectName(nazwy[i]);
        cb->setFont(VclFont("MS Sans Serif", 11, fsBold));
        SetTextColor(cb, clNavy);
        // Rows are 24 pixels apart, at 36, 60, 84 and 108, which leaves the note below free to
        // start at 136.
        cb->setGeometry(24, 36 + i * 24, 80, 20);
        cb->setChecked(CzySkojarzony(miejsca_, TypySkojarzen()[static_cast<std::size_t>(i)].Mime));
        KitLabel(w, opisy[i], font, clBlack)->setGeometry(104, 38 + i * 24, 280, 16);
        *boxes[i] = cb;
    }
    KitLabel(w,
             "Pliki będzie można wtedy wywoływać bezpośrednio\r\nz menedżera plików, pulpitu, załącznika e-mail "
             "itp. -\r\nuruchamiając w razie potrzeby automatycznie Luraxa."_cp,
             font, clBlack)
        ->setGeometry(12, 136, 376, 48);
    SetFixedWidth(400);
    SetFixedHeight(250);
    CenterWindow(400, 250);
}

void TInstRozsz::hbAccept(QObject*) {
    std::string folder;
    // Same order as the rows in FormCreate.
    const std::array<bool, 4> z = {cbLUR->isChecked(), cbLUZ->isChecked(), cbATH->isChecked(), cbWYD->isChecked()};
    // On failure the exception skips close(), so the window stays open with the user's ticks. The
    // folder reported by the call goes into the message.
    if (!UstawSkojarzenia(miejsca_, z, &folder))
        throw ESafeException("Nie udało się ustawić skojarzeń plików!\rBrak dostępu do folderu: "_cp + folder);
    close();
}

void RejestrujOknoSkojarzen() { RejestrujProsteOkno<TInstRozsz>("TInstRozsz"); }

}  // namespace lurax
