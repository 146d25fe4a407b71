/*
 * Runs the widget helpers on small live Qt forms: grid width, component paths, focus, enabling,
 * hit testing, focus monitors, fonts and path shortening. The main form used for component paths
 * is set globally, so the test that sets it also clears it before the widget goes away. Focus and
 * hit-test checks need shown windows, so the order of show() and the calls matters.
 */
#include "core/CpLiteral.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/platform/ext_Kontrolki.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// Without its own meta-object this class reports itself as QWidget, which is why the expected path
// reads "QWidget:Strona2".
class ViewForm : public QWidget, public IViewKeyForm {
public:
    std::string GetViewKey() const override { return "Strona2"; }
    QObject* ComponentOwner() const override { return owner; }
    QObject* owner = nullptr;
};

TEST(Controls, GridWidthCountsOnlyExistingColumns) {
    QTableView grid;
    QStandardItemModel model(2, 3);
    grid.setModel(&model);
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 50);
    // Five columns are asked for but three exist. The figures fit one pixel per column plus one
    // more: 3 * 51 + 1 = 154, and 51 + 1 = 52 for one column. A widget that is no grid gives 1.
    EXPECT_EQ(GridColsWidth(&grid, 5), 154);
    EXPECT_EQ(GridColsWidth(&grid, 1), 52);
    QLabel label;
    EXPECT_EQ(GridColsWidth(&label, 5), 1);
}

TEST(Controls, ComponentPathAndFocusFailure) {
    QWidget main;
    main.setObjectName("MainForm");
    SetComponentPathMainForm(&main);
    ViewForm form;
    form.owner = &main;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("edUser");
    EXPECT_EQ(ComponentPath(nullptr), "nil");
    // The path climbs from the control to its form and on to the form's owner. The form has no Qt
    // parent, so the last step comes from ComponentOwner.
    EXPECT_EQ(ComponentPath(edit), "edUser-QLineEdit, QWidget:Strona2, QWidget");
    SetComponentPathMainForm(nullptr);

    try {
        SafeSetFocus(edit);  // its window is not shown
        ADD_FAILURE();
    } catch (const ESetFocusError& e) {
        EXPECT_EQ(e.Message(),
                  "Problem z SetFocus dla: edUser-QLineEdit, QWidget:Strona2, QWidget\r"
                  "(Visible=0, Enabled=1, CanFocus=0)");
    }
    form.show();
    EXPECT_NO_THROW(SafeSetFocus(edit));
}

TEST(Controls, EnableTreeAndHitTest) {
    QWidget panel;
    panel.setGeometry(0, 0, 200, 100);
    auto* label = new QLabel("Nazwa", &panel);
    auto* inner = new QWidget(&panel);
    inner->setGeometry(100, 0, 100, 100);
    auto* edit = new QLineEdit(inner);
    edit->setGeometry(10, 10, 50, 20);
    panel.show();

    EnableControlTree(&panel, false, false);
    // isEnabled() would also be false because of a disabled parent; this attribute shows the
    // widget's own setting.
    EXPECT_TRUE(edit->testAttribute(Qt::WA_ForceDisabled));    // each control's own flag...
    EXPECT_FALSE(label->testAttribute(Qt::WA_ForceDisabled));  // ...but not the label's
    EnableControlTree(&panel, true, true);
    EXPECT_TRUE(edit->isEnabled());
    EnableControlTree(&panel, false, true);
    EXPECT_TRUE(label->testAttribute(Qt::WA_ForceDisabled));
    EnableControlTree(&panel, true, true);

    const QPoint inEdit = edit->mapToGlobal(QPoint(5, 5));
    EXPECT_EQ(ControlAtPoint(&panel, inEdit), edit);
    // This point lies outside the edit's 50 by 20 area, so the hit falls to its container.
    EXPECT_EQ(ControlAtPoint(&panel, inner->mapToGlobal(QPoint(90, 90))), inner);
    EXPECT_EQ(ControlAtPoint(&panel, panel.mapToGlobal(QPoint(500, 500))), nullptr);
    QRect r(1, 2, 3, 4);
    // The offsets add up on the way to the panel: 1 + 10 + 100 = 111 and 2 + 10 + 0 = 12. The size
    // stays as it is.
    RectBetweenControls(edit, &panel, r);
    EXPECT_EQ(r, QRect(111, 12, 3, 4));
}

TEST(Controls, MonitorsHearFocusChangesNewestFirst) {
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    w.show();
    w.activateWindow();
    std::string heard;
    {
        // The inner scope destroys both monitors before the last focus change, which must then go
        // unheard.
        TActiveControlMonitor first([&](QObject*) { heard += "1"; });
        TActiveControlMonitor second([&](QObject*) { heard += "2"; });
        a->setFocus();
        b->setFocus();
        QCoreApplication::processEvents();
    }
    const std::string whileMonitored = heard;
    a->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(whileMonitored.empty());
    EXPECT_EQ(whileMonitored.substr(0, 2), "21");
    EXPECT_EQ(heard, whileMonitored);  // nothing after the monitors were freed
}

TEST(Fonts, StandardFacesAndMaskedBitmap) {
    QFont f;
    EXPECT_EQ(SetStdFont(f, 0, true), 186);
    EXPECT_EQ(f.family(), "Courier New");
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_EQ(SetStdFontCE(f, 1, true), 238);
    EXPECT_EQ(f.family(), "Tahoma");
    EXPECT_EQ(f.pixelSize(), 15);
    EXPECT_GT(TextWidthOf("abc", f), 0);

    QImage src(3, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 255, 0));
    src.setPixel(1, 0, qRgb(255, 255, 255));
    src.setPixel(2, 0, qRgb(0, 0, 0));
    // The two colours named first, yellow and white, both turn light gray; the remaining black
    // pixel turns gray.
    const QImage out = MakeMaskedBitmap(src, Qt::yellow, Qt::white, Qt::gray, Qt::lightGray);
    EXPECT_EQ(out.pixel(0, 0), QColor(Qt::lightGray).rgb());
    EXPECT_EQ(out.pixel(1, 0), QColor(Qt::lightGray).rgb());
    EXPECT_EQ(out.pixel(2, 0), QColor(Qt::gray).rgb());

    QLabel label("/home/jan/kosztorysy/2024/budowa/etap1/kosztorys.ath");
    // The width is measured in the label's own font, so the shortened text just fits and the full
    // path does not, whatever font is installed.
    label.resize(QFontMetrics(label.font()).horizontalAdvance("/home/.../etap1/kosztorys.ath") + 2, 20);
    LabelPathEllipsis(&label);
    EXPECT_EQ(label.text(), "/home/.../etap1/kosztorys.ath");
}

}  // namespace
}  // namespace lurax
