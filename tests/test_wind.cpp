/*
 * Pins the wind sound formulas to worked values, checks that the backward estimate undoes the
 * forward one, and fixes what zero and negative inputs return.
 */
#include "core/wind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WindFormulas, TransferAndOffsetMatchWorkedValues)
{
    EXPECT_NEAR(wind::laeq(105, 500), 37.52, 0.005);
    EXPECT_NEAR(wind::lden(wind::laeq(105, 500)), 42.22, 0.005);
    // The offset is 4.7 in both directions: 37.52 + 4.7 = 42.22 above, 47 - 4.7 = 42.3 here.
    EXPECT_DOUBLE_EQ(wind::laeq_from_lden(47), 42.3);
    EXPECT_NEAR(wind::soundpower_for(42.3, 400), 107.34, 0.005);
}

TEST(WindFormulas, BackwardEstimateInvertsForward)
{
    for (double lw : {80.0, 105.0, 120.5})
        for (double d : {1.0, 50.0, 500.0, 3000.0}) {
            const double lden = wind::lden(wind::laeq(lw, d));
            EXPECT_NEAR(wind::soundpower_for(wind::laeq_from_lden(lden), d), lw, 1e-9) << lw << " " << d;
        }
}

TEST(WindFormulas, PowerAndDiameterGiveSoundPower)
{
    EXPECT_NEAR(wind::soundpower_from_power(2000), 108.01, 0.005);
    EXPECT_NEAR(wind::swept_area(80), 5026.54824, 1e-5);
    EXPECT_NEAR(wind::soundpower_from_diameter(80), 108.01, 0.005);
    // pi is taken with eight decimals: D = 2 gives exactly 3.14159265.
    EXPECT_DOUBLE_EQ(wind::swept_area(2), 3.14159265);
    // The area is 1600 times smaller than at D = 80, and 10 * log10(1600) = 32.04 takes 108.01
    // down to 75.97.
    EXPECT_NEAR(wind::soundpower_from_diameter(2), 75.97, 0.005);
}

TEST(WindFormulas, ZeroAndNegativeInputsFollowIeeeArithmetic)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(wind::laeq(105, 0), inf);
    EXPECT_EQ(wind::soundpower_for(40, 0), -inf);
    EXPECT_EQ(wind::soundpower_from_power(0), -inf);
    EXPECT_EQ(wind::soundpower_from_diameter(0), -inf);
    // Zero power gives minus infinity and zero distance adds plus infinity, so the sum is NaN; NaN
    // equals nothing, itself included, hence isnan.
    EXPECT_TRUE(std::isnan(wind::laeq(wind::soundpower_from_power(0), 0)));
    EXPECT_TRUE(std::isnan(wind::laeq(105, -1)));
    EXPECT_TRUE(std::isnan(wind::soundpower_from_power(-5)));
}

} // namespace
