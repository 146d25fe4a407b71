// The About window: version and user shown, a click on a field selects its line, the page
// and e-mail labels open the maker's addresses; the menu opens it through the factory.
#include "shell/uAbout.h"

#include "core/StartUtils.h"
#include "core/CpLiteral.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace lurax {
namespace {

TEST(AboutForm, ShowsVersionAndUserAndOpensTheMakersAddresses) {
    TAboutForm::NazwaZalogowanego = [] { return "Jan Kowalski, Łódź"_cp; };
    TAdresyProducenta adresy;
    adresy.Strona = "https://strona.example";
    adresy.EMail = "biuro@strona.example";
    auto* f = TLurForm::Create<TAboutForm>(nullptr, adresy);
    std::vector<std::string> otwarte;
    f->OtworzAdres = [&](const std::string& url) {
        otwarte.push_back(url);
        return true;
    };
    f->show();
    EXPECT_EQ(f->mWersja->text(), ToQ(WersjaProgramuNET()));
    EXPECT_EQ(f->mNazSk->text(), QString::fromUtf8("Jan Kowalski, Łódź"));
    EXPECT_TRUE(f->mWersja->isReadOnly());

    QTest::mouseClick(f->mNazSk, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f->mNazSk->selectedText(), f->mNazSk->text());
    QTest::mouseClick(f->lblStrona, Qt::LeftButton);
    QTest::mouseClick(f->lblEMail, Qt::LeftButton);
    EXPECT_EQ(otwarte, (std::vector<std::string>{"https://strona.example", "mailto:biuro@strona.example"}));
    // Enter in a field accepts the window, which closes.
    QPointer<TAboutForm> okno(f);
    f->mWersja->setFocus();
    QTest::keyClick(f->mWersja, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno.isNull() || !okno->isVisible());
    delete okno.data();
    TAboutForm::NazwaZalogowanego = nullptr;
}

}  // namespace
}  // namespace lurax
