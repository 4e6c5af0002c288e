// The checked Real arithmetic: results of 2^127 or more end the run with code 205, non-zero
// results below 2^-128 become 0.
#include "base/failure.h"
#include "base/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A table drives the operations just inside and just outside both ends of the range. Apply picks
// the operation, RunEndLine turns a thrown RunEnd into its text, and the first test compares that
// text or the returned value with the row. Distance has tests of its own because it takes points,
// and its steps can leave the range at different places.
enum Operation { Sum, Difference, Square, Root };

// Indexed by Operation in the trace message, so the order here must follow the enum.
const char* const OperationNames[] = {"RealSum", "RealDifference", "RealSquare", "RealRoot"};

Real Apply(Operation operation, Real a, Real b)
{
    switch (operation) {
    case Sum:
        return RealSum(a, b);
    case Difference:
        return RealDifference(a, b);
    // Square and Root ignore b; their rows hold 0 there.
    case Square:
        return RealSquare(a);
    case Root:
        return RealRoot(a);
    }
    return 0;
}

constexpr bool EndsRun = true;
constexpr bool Gives = false;

struct ArithmeticCase {
    Operation Op;
    Real A;
    Real B;
    bool Ends;
    // Compared only when Ends is false.
    Real Result;
};

// Hex literals fix the exact bits at the edges. 0x1.8p-127 less 0x1p-127 is 2^-128 and stays,
// while 0x1.4p-127 less 0x1p-127 is 2^-129 and becomes 0. The square of 2^63 is 2^126 and fits;
// that of -2^64 is 2^128 and does not.
const ArithmeticCase ArithmeticCases[] = {
    {Sum, 1, 2, Gives, 3},
    {Sum, 0x1p126, 0x1.ffffffffffffep125, Gives, 0x1.fffffffffffffp126},
    {Sum, 0x1p126, 0x1.fffffffffffffp125, EndsRun, 0}, // the double sum rounds to 2^127
    {Sum, 0x1p126, 0x1p126, EndsRun, 0},
    {Sum, -0x1p126, -0x1p126, EndsRun, 0},
    {Sum, 0x1p-128, 0, Gives, 0x1p-128},
    {Sum, 0x1p-127, -0x1.8p-128, Gives, 0},
    {Difference, 5, 7, Gives, -2},
    {Difference, 5, 5, Gives, 0},
    {Difference, 0x1p126, -0x1p126, EndsRun, 0},
    {Difference, -0x1p126, 0x1p126, EndsRun, 0},
    {Difference, 0x1.8p-127, 0x1p-127, Gives, 0x1p-128},
    {Difference, 0x1p-127, 0x1.8p-127, Gives, -0x1p-128},
    {Difference, 0x1.4p-127, 0x1p-127, Gives, 0},
    {Difference, 0x1p-127, 0x1.4p-127, Gives, 0}, // no negative zero
    {Square, -3, 0, Gives, 9},
    {Square, 0x1p63, 0, Gives, 0x1p126},
    {Square, 0x1.6a09e667f3bccp63, 0, Gives, 0x1.ffffffffffffep126},
    {Square, 0x1.6a09e667f3bcdp63, 0, EndsRun, 0}, // 0x1.0000000000001p127
    {Square, -0x1p64, 0, EndsRun, 0},
    {Square, 0x1p-64, 0, Gives, 0x1p-128},
    {Square, -0x1p-65, 0, Gives, 0},
    {Root, 0x1p126, 0, Gives, 0x1p63},
    {Root, 2, 0, Gives, 0x1.6a09e667f3bcdp0},
    {Root, 0, 0, Gives, 0},
};

// The console line the operation ended the run with, or "" when it gave a result.
std::string RunEndLine(Operation operation, Real a, Real b, Real& result)
{
    // A throw leaves result unassigned, so the caller has to look at the returned line before
    // using it.
    try {
        result = Apply(operation, a, b);
    } catch (const RunEnd& end) {
        EXPECT_FALSE(end.DataError);
        EXPECT_EQ(end.Status, 205);
        return end.Line;
    }
    return "";
}

} // namespace

TEST(RealArithmetic, KeepsResultsInsideTheRealRange)
{
    for (const ArithmeticCase& c : ArithmeticCases) {
        SCOPED_TRACE(testing::Message() << OperationNames[c.Op] << " " << std::hexfloat << c.A
                                        << " " << c.B);
        Real result = 0;
        std::string line = RunEndLine(c.Op, c.A, c.B, result);
        if (c.Ends) {
            // A search from position 0 can match only at the start, which makes this a prefix
            // test; the text after "at " is left open.
            EXPECT_EQ(line.rfind("Runtime error 205 at ", 0), 0u) << line;
            EXPECT_EQ(line.back(), '.');
        } else {
            EXPECT_EQ(line, "");
            EXPECT_EQ(result, c.Result);
            // -0.0 equals 0.0, so the comparison above would accept a negative zero; the sign bit
            // tells them apart.
            EXPECT_EQ(std::signbit(result), std::signbit(c.Result));
        }
    }
}

TEST(RealArithmetic, DistanceSumsTheSquaresOfTheDifferences)
{
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_EQ(Distance({0, 0, 0}, {3, 4, 12}), 13);
    EXPECT_EQ(Distance({1, 2, 3}, {-2, -2, 3}), 5);
    EXPECT_EQ(Distance({1, 2, 3}, {1, 2, 3}), 0);
    // The square is 2^-130, so it is already 0 before the root is taken.
    EXPECT_EQ(Distance({0, 0, 0}, {0x1p-65, 0, 0}), 0);
}

TEST(RealArithmetic, DistanceEndsTheRunBeyondTheRange)
{
    const Vec3 far[][2] = {
        {{0, 0, 0}, {0x1p63, 0x1p63, 0}},      // each square fits, their sum does not
        {{0, 0, 0}, {0, 0, 0x1p64}},           // a square
        {{-0x1p126, 0, 0}, {0x1p126, 0, 0}},   // a difference
    };
    for (const auto& points : far) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << points[0].x << " " << points[1].x);
        try {
            Distance(points[0], points[1]);
            // Reached only when Distance returns, so a missing RunEnd fails the test.
            ADD_FAILURE() << "the run did not end";
        } catch (const RunEnd& end) {
            EXPECT_EQ(end.Status, 205);
            EXPECT_EQ(end.Line.rfind("Runtime error 205 at ", 0), 0u) << end.Line;
        }
    }
}
