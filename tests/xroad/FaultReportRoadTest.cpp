// A fault inside the running program (what a bad address does, sent here as its signal) leaves
// its report on the standard error: the signal's name, the address and the call stack.
#include "XRoad.h"

#include <csignal>
#include <string>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, FaultInTheProgramLeavesItsCallStackOnTheStandardError) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ASSERT_TRUE(x->FokusW("TNetLogin", "*", 30000));
    x->Sygnal(SIGSEGV);
    const std::string raport = x->StderrProgramu();
    EXPECT_NE(raport.find("Fatal fault (signal SEGV) at "), std::string::npos) << raport;
    EXPECT_NE(raport.find("Call stack:\n"), std::string::npos) << raport;
}

}  // namespace
}  // namespace lurax::test
