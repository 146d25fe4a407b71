// The last-resort box of a program fault, as the running program shows it.
#include "core/CallStack.h"
#include "core/Exceptions.h"
#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lurax {
namespace {

// The repeated fault asks whether the program goes on: its answers are the program's own words,
// not the toolkit's English ones, and "Tak" goes on.
TEST(FatalBox, TheQuestionToGoOnAnswersTakAndNie) {
    std::vector<std::string> answers;
    test::ModalGuard guard;
    test::WhenModal<QMessageBox>([&answers](QMessageBox* box) {
        QAbstractButton* tak = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            answers.push_back(b->text().toStdString());
            if (b->text() == "&Tak") tak = b;
        }
        if (tak) tak->click();
        else box->done(QMessageBox::Yes);
    });
    ShowFatalError(Exception("drugi blad"), true);  // "Nie" would end the test's process
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"&Nie", "&Tak"}));
}

}  // namespace
}  // namespace lurax
