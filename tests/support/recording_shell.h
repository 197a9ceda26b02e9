// A shell opener that records what it was asked to open and answers as told.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/shell.h"

struct RecordingShell final : ui::ShellOpener {
    struct Call {
        std::string address;
        ui::ShowCommand show;
    };
    std::vector<Call> calls;
    bool succeeds = true;

    bool open(std::string_view address, ui::ShowCommand show) override {
        calls.push_back({std::string(address), show});
        return succeeds;
    }
};
