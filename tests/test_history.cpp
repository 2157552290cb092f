// Undo and Redo over whole calculations: the steps recorded, undone and
// redone, a change that changes nothing, a change after an undo, the
// steps kept; and the comparison of calculations page by page that the steps rest on.
#include "core/calculation.h"
#include "core/history.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Two calculations made here differ in this one wind input, so they are equal exactly when their
// levels are equal.
calculation with_lw(double lw)
{
    calculation values;
    values.wind.wt_soundpower_1 = lw;
    return values;
}

// Reads the state shown without moving through the history, unlike undo() and redo(), which return
// the state they move to.
double lw_of(const undo_history<calculation>& history) { return history.current().wind.wt_soundpower_1; }

TEST(History, StepsAreUndoneAndRedoneInTurn)
{
    // The state given to the constructor is shown at once but is no step: three records after it
    // allow three undos, back to 100.
    undo_history<calculation> history(with_lw(100));
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.can_redo());
    for (double lw : {101.0, 102.0, 103.0})
        EXPECT_TRUE(history.record(with_lw(lw)));
    EXPECT_EQ(lw_of(history), 103);
    // The first undo leaves 103 and returns 102, the state then shown, so the list starts one
    // below the last level recorded.
    for (double lw : {102.0, 101.0, 100.0}) {
        ASSERT_TRUE(history.can_undo());
        EXPECT_EQ(history.undo().wind.wt_soundpower_1, lw);
        EXPECT_TRUE(history.can_redo());
    }
    EXPECT_FALSE(history.can_undo());
    EXPECT_EQ(history.undo().wind.wt_soundpower_1, 100) << "nothing left to undo: it stays";
    for (double lw : {101.0, 102.0, 103.0})
        EXPECT_EQ(history.redo().wind.wt_soundpower_1, lw);
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.redo().wind.wt_soundpower_1, 103) << "nothing left to redo: it stays";
}

TEST(History, AStateEqualToTheOneShownIsNoStep)
{
    undo_history<calculation> history(with_lw(100));
    EXPECT_FALSE(history.record(with_lw(100)));
    EXPECT_FALSE(history.can_undo());
    ASSERT_TRUE(history.record(with_lw(101)));
    // record() compares with the state shown. Had this call added a step, one undo would not
    // exhaust the history below.
    EXPECT_FALSE(history.record(with_lw(101)));
    history.undo();
    EXPECT_FALSE(history.can_undo()) << "one step only";
    // Back at the first state, the state shown is that one.
    EXPECT_FALSE(history.record(with_lw(100)));
    EXPECT_TRUE(history.can_redo()) << "recording nothing keeps the steps to redo";
}

TEST(History, AChangeAfterUndoDropsTheStepsUndone)
{
    undo_history<calculation> history(with_lw(100));
    history.record(with_lw(101));
    history.record(with_lw(102));
    history.undo();
    history.undo();
    // The states are 100, 101 and 102, with 100 shown. Recording 110 here discards 101 and 102, so
    // redo leads to 110 and nowhere else.
    ASSERT_TRUE(history.record(with_lw(110)));
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.undo().wind.wt_soundpower_1, 100);
    EXPECT_EQ(history.redo().wind.wt_soundpower_1, 110);
}

TEST(History, TheOldestStateGoesBeyondTheStepsKept)
{
    // The second argument counts steps, not states. Of the six states 100 to 105 the last four
    // remain, 102 to 105, which makes three undos.
    undo_history<calculation> history(with_lw(100), 3);
    for (double lw : {101.0, 102.0, 103.0, 104.0, 105.0})
        ASSERT_TRUE(history.record(with_lw(lw)));
    for (double lw : {104.0, 103.0, 102.0})
        EXPECT_EQ(history.undo().wind.wt_soundpower_1, lw);
    EXPECT_FALSE(history.can_undo()) << "three steps kept";
    for (double lw : {103.0, 104.0, 105.0})
        EXPECT_EQ(history.redo().wind.wt_soundpower_1, lw);
    EXPECT_FALSE(history.can_redo());
}

// Each page's inputs are told apart, a choice as well as a number; numbers
// bit for bit, as a file writes them.
TEST(History, CalculationsDifferOnThePagesWhoseInputsDiffer)
{
    const calculation fresh;
    struct change_case {
        const char* what;
        void (*change)(calculation&);
        // Bit n stands for page n, counted as page_key_of() counts them: wind is bit 0, road bit
        // 4.
        unsigned pages;
    };
    // The sign case turns 0.0 into -0.0. The two are equal under ==, so it takes a comparison of
    // the bits to report the road page.
    const change_case cases[] = {
        {"none", [](calculation&) {}, 0},
        {"wind number", [](calculation& c) { c.wind.wt_distance_4 += 1; }, 1u << 0},
        {"cumulation number", [](calculation& c) { c.cumulation.cum_wind += 0.5; }, 1u << 1},
        {"industry choice", [](calculation& c) { c.industry.in_soundpower += 1; }, 1u << 2},
        {"railway choice", [](calculation& c) { c.railway.sp_rail_type += 1; }, 1u << 3},
        {"road number, last field", [](calculation& c) { c.road.rt_back_lden += 1; }, 1u << 4},
        {"road zero's sign", [](calculation& c) { c.road.rt_intersection = -c.road.rt_intersection; }, 1u << 4},
        {"wind and road", [](calculation& c) {
             // Changes on two pages must both show: bits 0 and 4 give 1 + 16 = 17.
             c.wind.wt_soundpower_1 += 1;
             c.road.car_day += 1;
         }, (1u << 0) | (1u << 4)},
    };
    for (const change_case& c : cases) {
        calculation changed;
        c.change(changed);
        // The mask may not depend on which calculation comes first, and same_inputs() and == must
        // agree with a mask of zero.
        EXPECT_EQ(changed_pages(fresh, changed), c.pages) << c.what;
        EXPECT_EQ(changed_pages(changed, fresh), c.pages) << c.what;
        EXPECT_EQ(same_inputs(fresh, changed), c.pages == 0) << c.what;
        EXPECT_EQ(fresh == changed, c.pages == 0) << c.what;
    }
}

TEST(History, PagesAreNamedByTheirKeysInTabOrder)
{
    // This order also fixes the bits of changed_pages(), so moving a page changes both.
    const char* keys[] = {"wind", "cumulation", "industry", "railway", "road"};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(page_key_of(n), keys[n]);
    // A number outside 0 to 4, on either side, gives an empty key and not a failure.
    EXPECT_EQ(page_key_of(5), "");
    EXPECT_EQ(page_key_of(-1), "");
}

// What the industry page writes into its own sound-power field is part of
// the calculation as shown.
TEST(History, AsComputedTakesThePresetSoundPower)
{
    // Row 1 is a preset that brings its own level, so the 12.5 typed into the free entry must give
    // way to it.
    calculation values;
    values.industry.in_soundpower = 1;
    values.industry.in_soundpower_other = 12.5;
    const calculation shown = as_computed(values);
    const industrial::results out = industrial::compute(values.industry);
    ASSERT_TRUE(out.in_soundpower_other.has_value());
    EXPECT_EQ(shown.industry.in_soundpower_other, *out.in_soundpower_other);
    EXPECT_NE(shown.industry.in_soundpower_other, 12.5);
    // The replaced level is an input of the industry page, and no other page may change with it.
    EXPECT_EQ(changed_pages(values, shown), 1u << 2);
}

} // namespace
