// Windows inside the test host: moving and sizing by the frame, size limits, maximized,
// minimized and cascaded placement, docking halves, and the transfer protocol.
#include "support/LurFormFixture.h"

#include "core/Exceptions.h"
#include "ui/Przerzut.h"
#include "ui/vcl/FormMessages.h"

namespace lurax::test {
namespace {

using LurFormPlacement = LurFormFixture;

// Drags with the left button from a point of `from` to points of the client panel; the
// pressed control gets the moves and the release, as the mouse grab gives them to it.
void Drag(QWidget* from, QPoint start, QWidget* panel, std::initializer_list<QPoint> to) {
    QTest::mousePress(from, Qt::LeftButton, {}, start);
    for (QPoint p : to) QTest::mouseMove(from, from->mapFrom(panel, p));
    QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFrom(panel, *std::prev(to.end())));
}

// The resize notices of both partners, until neither moves the other.
void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, FormMsg::FormResized);
}

// A probe form whose default size can be taken away (the fields are the form's own).
class TBezDomyslnych : public TProbeForm {
public:
    void ZeroDefaults() { FDefWidth = FDefHeight = 0; }
};

TEST_F(LurFormPlacement, MovingAndSizingByTheFrame) {
    auto* a = Show(Make<TProbeForm>());
    QWidget* panel = host->ClientPanel();
    ASSERT_EQ(a->geometry(), QRect(250, 200, 300, 200));
    // By the caption: (300, 210) is 50, 10 inside the window.
    Drag(a->pCapText, a->pCapText->mapFrom(a, QPoint(50, 10)), panel, {{310, 215}, {330, 240}});
    EXPECT_EQ(a->geometry(), QRect(280, 230, 300, 200));
    EXPECT_EQ(a->NormalBounds(), a->geometry());
    EXPECT_FALSE(a->Sizing());
    // The pointer stays inside the client area: the window follows it only to the edge.
    Drag(a->pCapText, a->pCapText->mapFrom(a, QPoint(50, 10)), panel, {{900, 240}});
    EXPECT_EQ(a->x(), 280 + (799 - 330));
    a->SetBounds(250, 200, 300, 200);

    // By the right edge, bigger and then below the minimum width.
    Drag(a->pFrame, {298, 100}, panel, {{598, 300}});
    EXPECT_EQ(a->geometry(), QRect(250, 200, 350, 200));
    Drag(a->pFrame, {348, 100}, panel, {{400, 300}});
    EXPECT_EQ(a->width(), 300);
    // By the top-left corner: the bottom-right stays, the height stops at its minimum.
    Drag(a->pFrame, {1, 1}, panel, {{201, 251}});
    EXPECT_EQ(a->geometry(), QRect(200, 200, 350, 200));
    Drag(a->pFrame, {1, 1}, panel, {{151, 151}});
    EXPECT_EQ(a->geometry(), QRect(150, 150, 400, 250));

    // A fixed width cannot be sized at its side edges.
    a->SetFixedWidth(400);
    Drag(a->pFrame, {398, 100}, panel, {{700, 250}});
    EXPECT_EQ(a->width(), 400);
}

TEST_F(LurFormPlacement, SizeLimitsHoldForEveryBoundsChange) {
    auto* a = Make<TProbeForm>();
    a->SetMinWidth(10);
    EXPECT_EQ(a->MinWidth(), 20);
    a->SetMaxWidth(250);
    EXPECT_EQ(a->width(), 250);
    EXPECT_EQ(a->DefWidth(), 250);
    a->SetMinWidth(280);
    EXPECT_EQ(a->MaxWidth(), 280);
    EXPECT_EQ(a->width(), 280);
    a->SetBounds(0, 0, 1000, 10);
    EXPECT_EQ(a->size(), QSize(280, 200));
    a->SetFixedHeight(150);
    EXPECT_EQ(a->height(), 150);
    EXPECT_EQ(a->MinHeight(), 150);
    EXPECT_EQ(a->MaxHeight(), 150);
}

TEST_F(LurFormPlacement, MaximizeMinimizeAndRestore) {
    auto* a = Show(Make<TProbeForm>());
    QCoreApplication::processEvents();
    a->SetBorderIcons(biHelp | biMaximize);
    const QRect normal = a->geometry();
    Click(a->btnCapMaximize);
    EXPECT_TRUE(a->Maximized());
    EXPECT_EQ(a->geometry(), host->ClientArea());
    EXPECT_EQ(a->btnCapMaximize->Glyph(), '2');
    // A maximized window cannot be dragged by its caption; a double click restores it.
    Drag(a->pCapText, {50, 6}, host->ClientPanel(), {{300, 300}});
    EXPECT_EQ(a->geometry(), host->ClientArea());
    QTest::mouseDClick(a->pCapText, Qt::LeftButton, {}, {50, 8});
    EXPECT_FALSE(a->Maximized());
    EXPECT_EQ(a->geometry(), normal);
    EXPECT_EQ(a->btnCapMaximize->Glyph(), '1');

    // Minimized: hidden, kept in the list, and restored without a second first-show.
    const int inits = a->initCalls;
    a->SetMinimized(true);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(host->GetChildCount(), 1);
    a->SetMinimized(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->geometry(), normal);
    EXPECT_EQ(a->initCalls, inits);

    // A window centred at zero size covers the client area and counts as maximized.
    a->CenterWindow(0, 0);
    EXPECT_EQ(a->geometry(), host->ClientArea());
    EXPECT_TRUE(a->Maximized());
    // The host's resize takes maximized windows along.
    host->resize(900, 650);
    EXPECT_EQ(a->geometry(), QRect(0, 0, 900, 650));
}

TEST_F(LurFormPlacement, CascadeSlotsAndDefaultRect) {
    TProbeForm* w[3];
    for (auto*& f : w) {
        f = Make<TProbeForm>();
        f->PlaceCascaded(400);
    }
    EXPECT_EQ(w[0]->geometry(), QRect(200, 0, 400, 600));
    EXPECT_EQ(w[1]->geometry(), QRect(215, 30, 400, 570));  // shrunk into the client area
    EXPECT_EQ(w[2]->geometry(), QRect(230, 60, 400, 540));
    delete w[1];
    auto* next = Make<TProbeForm>();
    next->PlaceCascaded(400);
    EXPECT_EQ(next->pos(), QPoint(215, 30));

    // No remembered bounds and no default size: two thirds by three quarters.
    auto* d = Make<TBezDomyslnych>();
    d->ZeroDefaults();
    QRect r;
    d->SetMinWidth(20);
    d->SetMinHeight(20);
    d->GetDefaultRect(r);
    EXPECT_EQ(r, QRect(250, 200, 300, 200));  // the remembered centred bounds win
}

TEST_F(LurFormPlacement, DockingHalvesAndThePartnersEdge) {
    auto* a = Show(Make<TProbeForm>());
    auto* b = Show(Make<TProbeForm>());
    a->SetTileable(true);
    b->SetTileable(true);
    EXPECT_TRUE(a->IsTileable());
    a->SetBorderIcons(biHelp | biMaximize);
    a->SetMaximized(true);
    a->SetDockSide(1, true);
    b->SetDockSide(2, true);
    EXPECT_FALSE(a->Maximized());
    EXPECT_TRUE(a->SavedMaximized());
    EXPECT_EQ(a->geometry(), QRect(0, 0, 400, 600));
    EXPECT_EQ(b->geometry(), QRect(400, 0, 400, 600));
    EXPECT_EQ(a->DockPartner(), b);
    EXPECT_EQ(b->DockPartner(), a);
    const QRect normal = a->NormalBounds();

    // Only the active window's inner edge moves, and the partner follows it; the left
    // window cannot push the right one below its minimum width.
    QWidget* panel = host->ClientPanel();
    Drag(b->pCapText, {50, 6}, panel, {{600, 300}});
    EXPECT_EQ(b->pos(), QPoint(400, 0));
    host->ActivateChild(a);
    Drag(a->pFrame, {399, 300}, panel, {{449, 300}});
    Settle();
    EXPECT_EQ(a->geometry(), QRect(0, 0, 450, 600));
    EXPECT_EQ(b->geometry(), QRect(450, 0, 350, 600));
    Drag(a->pFrame, {449, 300}, panel, {{700, 300}});
    Settle();
    EXPECT_EQ(a->width(), 500);
    EXPECT_EQ(b->geometry(), QRect(500, 0, 300, 600));
    // The inactive partner cannot be sized at all: the press only activates it.
    Drag(b->pFrame, {0, 300}, panel, {{300, 300}});
    EXPECT_EQ(b->x(), 500);
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(a->NormalBounds(), normal);  // docked moves are not remembered

    // Undocking asks the host to tile again and brings the saved maximized state back.
    const int tiles = host->TileCalls;
    a->SetDockSide(0, true);
    EXPECT_EQ(host->TileCalls, tiles + 1);
    EXPECT_TRUE(a->Maximized());
    EXPECT_EQ(a->geometry(), host->ClientArea());
    b->SetTileable(false);
    EXPECT_EQ(b->DockSide(), 0);
}

// A source that offers its marked items as TZaznObj.
class TSourceForm : public TProbeForm {
public:
    std::vector<TZaznObj> marked;
    int done = 0;
    std::uint8_t PrzerzutSprawdz(bool& single, bool) override {
        if (Host()->ZrodloKopii() != this || marked.empty()) Abort();
        single = marked.size() == 1;
        return 7;
    }
    void PrzerzutPobierz(std::uint8_t, TPrzerzutLista& items) override {
        for (TZaznObj& o : marked) items.push_back(&o);
    }
    void PrzerzutWykonany() override { ++done; }
};

TEST_F(LurFormPlacement, TransferBetweenTwoWindows) {
    auto* target = Show(Make<TProbeForm>());
    auto* source = Show(Make<TSourceForm>());
    bool single = false;
    EXPECT_THROW(target->PrzerzutSprawdz(single, true), EAbort);  // the base offers nothing
    EXPECT_FALSE(PrzerzutOdZrodla(*host, [](TPrzerzut&) {}));

    const int before = target->sourceChanged;
    source->marked = {TZaznObj({"KNR 2-01", "Wykop", "m3", "12,50"}), TZaznObj({"KNR 2-02", "Nasyp", "m3", "8,00"})};
    host->SetZrodloKopii(source);
    EXPECT_EQ(target->sourceChanged, before + 1);
    EXPECT_THROW(host->SetZrodloKopii(target), EAbort);  // one source at a time
    EXPECT_EQ(host->ZrodloKopii(), source);

    std::vector<std::string> taken;
    EXPECT_TRUE(PrzerzutOdZrodla(*host, [&](TPrzerzut& p) {
        EXPECT_EQ(p.Zrodlo, source);
        EXPECT_EQ(p.Rodzaj, 7);
        EXPECT_FALSE(p.Pojedynczy);
        for (void* item : p.Items) {
            auto* z = static_cast<TZaznObj*>(item);
            taken.push_back(z->GetField(1) + "/" + z->GetField(2) + "/" + z->GetField(4));
        }
    }));
    EXPECT_EQ(taken, (std::vector<std::string>{"KNR 2-01/Wykop/12,50", "KNR 2-02/Nasyp/8,00"}));
    EXPECT_EQ(source->done, 1);
    EXPECT_EQ(source->marked[0].GetField(5), "");

    // Nothing marked: the silent abort reaches the target, and the source hears nothing.
    source->marked.clear();
    EXPECT_THROW(PrzerzutOdZrodla(*host, [](TPrzerzut&) {}), EAbort);
    EXPECT_EQ(source->done, 1);

    // A source that goes away ends the offer.
    delete source;
    EXPECT_EQ(host->ZrodloKopii(), nullptr);
}

}  // namespace
}  // namespace lurax::test
