// The exchange subsystem's windows: the ATH mapping window over a few rows of the user's own
// (a stand-in service without rows of its own), with its test panel, and the spreadsheet
// export's box.
#include "Shots.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbWyk.h"
#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"
#include "exchange/export/qt/WydrukiExcel.h"
#include "exchange/qt/uKnrWykAth.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace lurax {

namespace {

// A service whose catalogue is empty: every row shown is the user's own.
class TPustySerwis : public IZrodloZapytan {
public:
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool, bool) override {
        TOdpowiedzZapytania o;
        if (sql.find("COUNT(") != std::string::npos) {
            o.Kolumny = {{"C", "integer", 0}};
            o.Dane = {{std::string("0")}};
            o.Wiersze = o.Wszystkie = 1;
        } else {
            for (const char* k : {"AKAT", "ANR1", "ANR2", "SKAT", "SROZ", "STAB", "SKOL", "SWAR"})
                o.Kolumny.push_back({k, "string", 15});
        }
        return o;
    }
    void UsunZBufora() override {}
};

void WierszeWlasne() {
    static bool gotowe = false;
    if (gotowe) return;
    gotowe = true;
    static TPustySerwis serwis;
    UstawZrodloZapytan(&serwis);
    // A folder of this process's own: the shots run as processes side by side, and one
    // clearing a shared folder took the table from under another.
    static QTemporaryDir folder;
    UstawKatalogiWlasne((folder.path() + "/").toStdString());
    const char* wiersze[][8] = {
        {"KNR 2-01", "0201-0250", "", "0201", "02", "01-50", "", ""},
        {"KNR 2-02", "0103", "01", "0202", "01", "03", "01", "0"},
        {"KNR 2-02", "0104", "", "0202", "01", "04", "", ""},
        {"KNR 4-01", "0101", "01", "0401", "01", "01", "01", ""},
        {"KNNR 2", "0201", "", "0202", "02", "01", "", ""},
        {"?", "", "", "A001", "", "", "", ""},
    };
    const char* kolumny[8] = {"AKAT", "ANR1", "ANR2", "SKAT", "SROZ", "STAB", "SKOL", "SWAR"};
    for (const auto& w : wiersze) {
        TRekordWlasny r;
        for (int i = 0; i < 8; ++i) r[kolumny[i]] = std::string(w[i]);
        MagazynWlasny()->Zapisz("WYKATH", nullptr, r);
    }
}

TKnrWykAth* Okno(TTestHost* host) {
    WierszeWlasne();
    auto* f = TLurForm::Create<TKnrWykAth>(host);
    f->show();
    QApplication::processEvents();
    return f;
}

QWidget* KnrWykAthShot() {
    auto* host = new TTestHost(QSize(520, 460));
    TKnrWykAth* f = Okno(host);
    f->SetBounds(10, 10, 480, 430);
    // The window opens its table once shown; the current row is moved after that.
    QTimer::singleShot(0, f, [f] {
        if (f->Zbior().Active()) f->Zbior().MoveBy(2);
    });
    return host;
}

QWidget* KnrWykAthTestShot() {
    auto* host = new TTestHost(QSize(520, 460));
    TKnrWykAth* f = Okno(host);
    f->SetBounds(10, 10, 480, 430);
    f->btnTest->click();
    f->edSymA->SetText("KNR 2-02 0103-01");
    f->edSymS->SetText("0202-01-03-01-0.");
    return host;
}

QWidget* EksportExcelShot() { return UtworzDialogEksportu("KALKULACJI", "ABC-12-345_Kosztorys", true).release(); }

}  // namespace

std::vector<GalleryShot> ExchangeShots() {
    return {
        {"knrwykath", "the ATH mapping window in own-symbol order, its two header spans and coloured columns",
         KnrWykAthShot},
        {"knrwykath-test", "the same window with its test panel translating an ATH symbol", KnrWykAthTestShot},
        {"eksport-excel", "the spreadsheet export's save-or-send box with the kind choice", EksportExcelShot},
    };
}

}  // namespace lurax
