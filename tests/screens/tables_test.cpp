// Checks on the description tables that catch transcription faults.
#include "support/program.h"

#include "screens/formnames.h"

#include <gtest/gtest.h>

#include <set>

using namespace vellimor;
using namespace vellimor::test;

TEST(Big5Helper, KnowsTheCharactersTheTextsUse)
{
    EXPECT_TRUE(isBig5("心理測驗　ＡＢ１２（）～…→●○、，。！：；"));
    EXPECT_FALSE(isBig5("简体"));  // simplified characters have no Big5 code
    EXPECT_FALSE(isBig5("ä"));
}
