// The main window's look: caption, design size, the four controls in creation order, the key
// legend, and the sponsor's addresses. The texts are translated in the context kTextContext.
#pragma once

#include <QtGlobal>

#include "platform/ui/rect.h"

namespace host::layout {

inline constexpr const char* kTextContext = "MainWindow";

inline constexpr const char* kCaption =
    QT_TRANSLATE_NOOP("MainWindow", "按字母键控制音符或者直接使用鼠标按");
inline constexpr int kDesignWidth = 365;
inline constexpr int kDesignHeight = 266;

inline constexpr const char* kScoreButton = "按钮1";
inline constexpr ui::Rect kScoreButtonRect{176, 0, 56, 18};
inline constexpr const char* kScoreButtonCaption = QT_TRANSLATE_NOOP("MainWindow", "谱例");

inline constexpr const char* kSponsorLink = "超级链接框1";
inline constexpr ui::Rect kSponsorLinkRect{4, 0, 163, 16};
inline constexpr const char* kSponsorLinkCaption =
    QT_TRANSLATE_NOOP("MainWindow", "友情赞助：Orvelle 艺术培训网");

inline constexpr const char* kStatusBar = "状态条1";

inline constexpr const char* kBrowser = "超文本浏览框1";
inline constexpr ui::Rect kBrowserDesignRect{8, 8, 200, 256};

inline constexpr const char* kKeyLegend = QT_TRANSLATE_NOOP(
    "MainWindow", "低音1234567是abcdefg，中音是hijklmn，高音是opqrstu，超高音12345是vwxyz");

// The sponsor's site, as two bare host names: the link's target and the address opened on close.
inline constexpr const char* kSponsorLinkTarget = "www.orvelle-art.example";
inline constexpr const char* kCloseAddress = "orvelle-art.example";

// The smallest outer size the window keeps, and the size it snaps back to below it.
inline constexpr int kMinimumWidth = 500;
inline constexpr int kMinimumHeight = 380;
inline constexpr int kResetWidth = 655;
inline constexpr int kResetHeight = 412;
// The browser box stands this far above the client area, hiding the top of the movie.
inline constexpr int kBrowserTop = -40;

inline constexpr const char* kLoadFailedCaption = QT_TRANSLATE_NOOP("MainWindow", "错误");
inline constexpr const char* kLoadFailedText =
    QT_TRANSLATE_NOOP("MainWindow", "载入启动窗口失败。");

}  // namespace host::layout
