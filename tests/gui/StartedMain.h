#pragma once
// The program's start as the window tests need it: the start-up window loads the pack from
// bytes that must outlive this object (it reads them in place), then the main window is made
// on the loaded pack, not yet shown.

#include "fStartup.h"
#include "fZezaVo.h"

#include <cstdint>
#include <optional>
#include <span>

namespace guitest {

struct TStartedMain {
    datapack::TDataPack Pack;
    TfrmZezaVoStartup Startup;
    std::optional<TfrmZezaVo> Main; // made only once the pack is loaded

    explicit TStartedMain(std::span<const uint8_t> bytes) : Startup(Pack, bytes) {
        Startup.show();
        Startup.FormActivate();
        Main.emplace(Pack, &Startup);
    }
};

} // namespace guitest
