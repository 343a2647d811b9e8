// SPDX-License-Identifier: MIT
// The home menu as a user sees it.
#include "support/pixels.h"
#include "support/program.h"

#include <gtest/gtest.h>

using namespace vellimor;
using namespace vellimor::test;

TEST(HomeMenu, TabOrderIsNotTopToBottom)
{
    Program program;
    const QStringList cycle{"Command0", "Command2", "Command3", "Command1"};
    for (int step = 0; step <= cycle.size(); ++step) {
        EXPECT_EQ(program.focused(), cycle[step % cycle.size()]) << "step " << step;
        program.key(Qt::Key_Tab);
    }
}

TEST(HomeMenu, CaptionsAsShown)
{
    Program program;
    FormWindow* home = program.visible();
    const std::pair<const char*, const char*> buttons[] = {
        {"Command0", "心理測驗"}, {"Command1", "星座運勢"}, {"Command2", "離開"}, {"Command3", "生肖分析"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(home->button(name)->text(), caption) << name;
    EXPECT_EQ(home->label("Label1")->caption(), "Vellimor");
    EXPECT_TRUE(home->label("Label2")->caption().startsWith("製作者:"));
    EXPECT_EQ(home->label("Label2")->caption().size(), 4 + 8);
    EXPECT_EQ(home->label("Label3")->caption().split(u'、').size(), 4);
    EXPECT_EQ(home->label("Label3")->caption().size(), 15);
    EXPECT_TRUE(home->label("Label4")->caption().startsWith("指導老師"));
    EXPECT_EQ(home->label("Label4")->caption().size(), 7);
}

TEST(HomeMenu, GrabShowsTheTitleBandCyanFacesAndTheBareForm)
{
    Program program;
    FormWindow* home = program.visible();
    const QImage image = grabClient(home);
    ASSERT_EQ(image.size(), QSize(313, 209));

    // The title band is black with white text in it.
    EXPECT_EQ(QColor(image.pixel(3, 3)), QColor(0, 0, 0));
    EXPECT_GT(pixelsNear(image, QRect(0, 0, 313, 56), QColor(255, 255, 255)).count, 200);
    // Command0 covers the band's bottom pixel row.
    EXPECT_NE(QColor(image.pixel(3, 56)), QColor(0, 0, 0));

    // Each graphical-style face is light cyan (192, 255, 255), shaded by the
    // toolkit's look; sampled away from captions and edges.
    const QColor cyan(192, 255, 255);
    for (const char* name : {"Command0", "Command1", "Command2", "Command3"}) {
        const QRect face = home->button(name)->geometry();
        const QPoint sample(face.left() + 6, face.center().y());
        EXPECT_TRUE(near(QColor(image.pixel(sample)), cyan, 16))
            << name << " face " << QColor(image.pixel(sample)).name().toStdString();
    }

    // Behind the credit lines, and in the bare strip at the bottom, the
    // button-face colour of the form.
    const QColor face = home->palette().color(QPalette::Button);
    EXPECT_EQ(QColor(image.pixel(310, 207)), face);
    EXPECT_EQ(QColor(image.pixel(183, 175)), face);  // between the author line and the instructor line
}
