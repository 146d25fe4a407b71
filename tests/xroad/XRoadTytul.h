// What the window manager shows of a window's title: openbox draws it in a label window of
// the frame and shortens, in its middle, a title wider than that label. Test thread only.
#pragma once

#include "XRoad.h"

#include <gtest/gtest.h>

namespace lurax::test {

// The active window's whole title fits its label: the label's width as openbox laid it out
// (read from the X server) against the title's width in openbox's title font (bold 8-point
// "sans", at the X server's resolution) with the label's margins.
::testing::AssertionResult TytulAktywnegoCaly(TXRoad& x);

}  // namespace lurax::test
