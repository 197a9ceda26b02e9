// The main window: first appearance, the minimum-size rule, the legend, Esc, the sponsor link and
// what a close request does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include "host/main_window_layout.h"
#include "host_fixture.h"
#include "platform/ui/event_pump.h"

namespace {

// The expected corner is that of a 365 by 266 rectangle centred on the primary screen. On a 1920
// by 1080 screen its top is (1080 - 266) / 2 = 407.
ui::Rect expected_start_corner() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return ui::centred(screen.width(), screen.height(), 365, 266);
}

// The browser box spans the whole window, with its top 40 pixels above the window's edge.
void expect_browser_over_window(HostFixture& f, const std::string& context) {
    const ui::Rect window = f.main->window().rect();
    EXPECT_EQ(f.main->browser().rect(), (ui::Rect{0, -40, window.width, window.height})) << context;
}

// The window starts hidden at its design size. After load and show it grows to 655 by 412 but
// keeps the corner from the smaller centring, so it is not centred again.
TEST(MainWindow, FirstAppearsAt655By412WithTheCornerOfTheCentredDesignSize) {
    HostFixture f;
    const ui::Rect corner = expected_start_corner();
    EXPECT_EQ(f.main->window().rect(), corner) << "created at the design size, hidden";
    EXPECT_FALSE(f.main->window().widget()->isVisible());
    f.main->load();
    f.main->show();
    // Waiting for activation lets geometry and focus settle before they are read, and the test
    // stops if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main->window().widget()));
    EXPECT_EQ(f.main->window().rect(), (ui::Rect{corner.left, corner.top, 655, 412}));
    expect_browser_over_window(f, "first appearance");
    EXPECT_EQ(QApplication::focusWidget(), f.main->browser().content())
        << "the browser box holds the keyboard focus";
    EXPECT_EQ(f.main->window().widget()->windowTitle(),
              QStringLiteral("按字母键控制音符或者直接使用鼠标按"));
}

// Controls are found by their design names. Before load, the browser keeps its design rectangle
// and the status bar has no panes.
TEST(MainWindow, ControlsStandAtTheirDesignPlacesInCreationOrder) {
    HostFixture f;
    ui::Window& window = f.main->window();
    EXPECT_EQ(window.control("按钮1"), &f.main->score_button());
    EXPECT_EQ(window.control("超级链接框1"), &f.main->sponsor_link());
    EXPECT_EQ(window.control("状态条1"), &f.main->status_bar());
    EXPECT_EQ(window.control("超文本浏览框1"), &f.main->browser());
    EXPECT_EQ(f.main->score_button().rect(), (ui::Rect{176, 0, 56, 18}));
    EXPECT_EQ(f.main->score_button().caption(), QStringLiteral("谱例"));
    EXPECT_EQ(f.main->sponsor_link().rect(), (ui::Rect{4, 0, 163, 16}));
    EXPECT_EQ(f.main->browser().rect(), (ui::Rect{8, 8, 200, 256})) << "until the rule first runs";
    EXPECT_TRUE(f.main->status_bar().panes().empty()) << "the legend comes with the created event";
    // The button and the link lie above the browser box.
    f.main->load();
    // After load the browser box covers the window, so these hits show which widget is on top. The
    // point (200, 9) lies inside the button's x 176–231, y 0–17, and (20, 8) lies inside the
    // link's x 4–166, y 0–15.
    QWidget* at_button = window.widget()->childAt(200, 9);
    EXPECT_TRUE(at_button == f.main->score_button().widget());
    QWidget* at_link = window.widget()->childAt(20, 8);
    EXPECT_TRUE(at_link == f.main->sponsor_link().widget());
}

// Case sizes are outer sizes, frame included. A width of 499 or a height of 379 snaps back to 655
// by 412, while exactly 500 by 380 and anything larger stays. The corner never moves.
TEST(MinimumSizeRule, SnapsSmallWindowsBackAndLaysTheBrowserOverTheWindow) {
    struct Case {
        int width, height;
        int expected_width, expected_height;
    };
    const Case cases[] = {
        {499, 600, 655, 412},                        // too narrow, whatever the height
        {499, 200, 655, 412}, {500, 380, 500, 380},  // exactly the minimum stays
        {640, 379, 655, 412},                        // one pixel too low
        {500, 379, 655, 412}, {800, 600, 800, 600}, {1, 1, 655, 412},
    };
    HostFixture f;
    f.main->load();
    f.main->show();
    ui::process_events();
    ui::Window& window = f.main->window();
    for (const Case& c : cases) {
        const std::string context = std::to_string(c.width) + "x" + std::to_string(c.height);
        // Outer size set as a drag would leave it, then the size-changed event.
        const QMargins frame = window.widget()->windowHandle()->frameMargins();
        // resize sets the inner size, so the frame margins are taken off. For example, with
        // 1-pixel side frames, an outer width of 499 becomes an inner width of 497.
        window.widget()->resize(c.width - frame.left() - frame.right(),
                                c.height - frame.top() - frame.bottom());
        // Processing events delivers the resize, so the rule runs before the check.
        ui::process_events();
        const ui::Rect corner = expected_start_corner();
        EXPECT_EQ(window.rect(),
                  (ui::Rect{corner.left, corner.top, c.expected_width, c.expected_height}))
            << context;
        expect_browser_over_window(f, context);
    }
}

TEST(MinimumSizeRule, AMaximisedWindowKeepsItsSize) {
    HostFixture f;
    f.main->load();
    f.main->show();
    // A maximised window spans the primary screen, and the browser box still lies over it.
    f.main->window().widget()->showMaximized();
    ui::process_events();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f.main->window().width(), screen.width());
    EXPECT_EQ(f.main->window().height(), screen.height());
    expect_browser_over_window(f, "maximised");
}

// The legend is one pane with width -1, no tooltip, icon -1 and a sunken border. At each width the
// bar and its pane run from 0 to the client width.
TEST(KeyLegend, IsOneSunkenPaneAcrossTheWholeBar) {
    HostFixture f;
    f.main->load();
    f.main->show();
    const auto& panes = f.main->status_bar().panes();
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_EQ(
        panes[0].text,
        QStringLiteral("低音1234567是abcdefg，中音是hijklmn，高音是opqrstu，超高音12345是vwxyz"));
    EXPECT_EQ(panes[0].width, -1);
    EXPECT_TRUE(panes[0].tooltip.isEmpty());
    EXPECT_EQ(panes[0].icon, -1);
    EXPECT_EQ(panes[0].border, ui::PaneBorder::kSunken);
    for (int width : {655, 900}) {
        f.main->window().set_width(width);
        const int client_width = f.main->window().widget()->width();
        EXPECT_EQ(f.main->status_bar().width(), client_width);
        EXPECT_EQ(f.main->status_bar().pane_extents().at(0), std::make_pair(0, client_width));
    }
}

TEST(KeyLegend, EveryCharacterHasAGlyphInTheWindowFont) {
    HostFixture f;
    const QString legend = QString::fromUtf8(host::layout::kKeyLegend);
    for (const QString& text : {legend, QString::fromUtf8(host::layout::kCaption),
                                QString::fromUtf8(host::layout::kSponsorLinkCaption)}) {
        // Each text is laid out as one line in the status bar's font. Glyph index 0 marks a
        // character the font cannot draw.
        QTextLayout layout(text, f.main->status_bar().widget()->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                EXPECT_NE(index, 0u) << "a missing glyph in: " << text.toStdString();
                ++glyphs;
            }
        }
        // At most two characters may lack their own glyph. For example, a 40-unit text needs at
        // least 38 glyphs, while an empty glyph list fails.
        EXPECT_GE(glyphs, text.size() - 2) << text.toStdString();
    }
}

TEST(MainWindow, EscapeDoesNothing) {
    HostFixture f;
    f.main->load();
    f.main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.main->window().widget()));
    // Escape goes in turn to the focused widget, the button and the window, and the window must
    // survive each.
    for (QWidget* target : {QApplication::focusWidget(), f.main->score_button().widget(),
                            f.main->window().widget()}) {
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(f.main->window().exists());
    }
    // No shell call means that Escape triggered neither the close address nor the link.
    EXPECT_TRUE(f.shell.calls.empty());
}

TEST(SponsorLink, OpensTheSponsorsSiteAndTurnsVisited) {
    HostFixture f;
    f.main->load();
    f.main->show();
    ui::HyperlinkBox& link = f.main->sponsor_link();
    EXPECT_EQ(link.caption(), QStringLiteral("友情赞助：Orvelle 艺术培训网"));
    EXPECT_EQ(link.caption_colour(), QColor(0, 0, 255));
    // The point (30, 8) lies inside the link's 163 by 16 rectangle.
    QTest::mousePress(link.widget(), Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_EQ(f.shell.calls.size(), 1u);
    EXPECT_EQ(f.shell.calls[0].address, host::layout::kSponsorLinkTarget);
    EXPECT_EQ(f.shell.calls[0].show, ui::ShowCommand::kShow);
    // Both addresses the program opens must point to a host under the reserved .example domain.
    EXPECT_TRUE(ui::web_address_url(f.shell.calls[0].address).host().endsWith(".example"));
    // Once opened, the caption turns from blue (0, 0, 255) to (128, 0, 0).
    EXPECT_EQ(link.caption_colour(), QColor(128, 0, 0));
}

TEST(MainWindowClose, OpensTheCloseAddressOnceAndCloses) {
    HostFixture f;
    f.main->load();
    f.main->show();
    // A close request opens the close address once, in a normal window, and destroys the main
    // window. Because no other window is open, it also asks the session to quit, so run returns 0
    // at once.
    f.main->window().request_close();
    ASSERT_EQ(f.shell.calls.size(), 1u);
    EXPECT_EQ(f.shell.calls[0].address, host::layout::kCloseAddress);
    EXPECT_EQ(f.shell.calls[0].show, ui::ShowCommand::kShowNormal);
    EXPECT_TRUE(ui::web_address_url(f.shell.calls[0].address).host().endsWith(".example"));
    EXPECT_FALSE(f.main->window().exists());
    EXPECT_TRUE(f.session.quit_requested()) << "it was the last window";
    EXPECT_EQ(f.session.run(), 0);
}

TEST(MainWindowClose, ClosesEvenWhenTheShellCannotOpenTheAddress) {
    HostFixture f;
    // A shell that fails to open the address changes nothing about closing, and no message box is
    // shown.
    f.shell.succeeds = false;
    f.main->load();
    f.main->show();
    f.main->window().request_close();
    EXPECT_EQ(f.shell.calls.size(), 1u);
    EXPECT_FALSE(f.main->window().exists());
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr) << "no message";
}

TEST(MainWindowClose, WithTheScoreWindowOpenTheProgramLivesOn) {
    HostFixture f;
    f.main->load();
    f.main->show();
    // The button click opens the score window. While that window stays open, closing the main
    // window does not end the session. Only closing the score window too requests the quit.
    QTest::mouseClick(f.main->score_button().widget(), Qt::LeftButton);
    ASSERT_NE(f.scores.current(), nullptr);
    f.main->window().request_close();
    EXPECT_FALSE(f.main->window().exists());
    EXPECT_FALSE(f.session.quit_requested());
    ASSERT_NE(f.scores.current(), nullptr);
    EXPECT_TRUE(f.scores.current()->window().widget()->isVisible());
    EXPECT_EQ(f.shell.calls.size(), 1u);

    f.scores.current()->window().request_close();
    EXPECT_EQ(f.scores.current(), nullptr);
    EXPECT_TRUE(f.session.quit_requested());
    EXPECT_EQ(f.shell.calls.size(), 1u) << "the score window opens nothing when it closes";
    EXPECT_EQ(f.session.run(), 0);
}

}  // namespace
