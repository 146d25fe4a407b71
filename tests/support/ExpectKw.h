// Amounts compared as the calculation keeps them: equal to within 1e-9.
#pragma once

#include <gtest/gtest.h>

#define EXPECT_KW(a, b) EXPECT_NEAR(static_cast<double>(a), static_cast<double>(b), 1e-9)
