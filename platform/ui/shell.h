// The shell's "open" action on web addresses, behind an interface so tests can record the calls.
#pragma once

#include <QUrl>
#include <string>
#include <string_view>

namespace ui {

// How the started program should show itself; kept for callers that care, ignored by desktops
// that cannot honour it.
enum class ShowCommand { kShow, kShowNormal };

class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // Asks the desktop to open `address` with its registered program; true when the request was
    // accepted. Never blocks on the started program.
    virtual bool open(std::string_view address, ShowCommand show) = 0;
};

// The URL a shell address stands for: a bare host name ("site.example") becomes an http address;
// text with a scheme is kept; an empty or blank address gives an invalid URL.
QUrl web_address_url(std::string_view address);

// Opens addresses through the desktop's URL handlers.
class DesktopShellOpener final : public ShellOpener {
  public:
    bool open(std::string_view address, ShowCommand show) override;
};

}  // namespace ui
