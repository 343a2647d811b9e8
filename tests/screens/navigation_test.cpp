#include "support/program.h"
#include "support/scenario.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace vellimor;
using namespace vellimor::test;

TEST(StartUp, OnlyTheHomeMenuExistsCentredWithFocusOnItsFirstButton)
{
    Program program;
    ASSERT_EQ(program.table().instances().size(), 1u);
    EXPECT_EQ(program.visibleName(), "Form00");
    FormWindow* home = program.visible();
    EXPECT_EQ(home->windowTitle(), "首頁");
    EXPECT_EQ(home->size(), QSize(313, 209));
    const QRect area = home->screen()->availableGeometry();
    const QRect frame = home->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    EXPECT_EQ(program.focused(), "Command0");
}
