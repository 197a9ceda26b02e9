// Runs a batch of painting into the renderer's own images so that Qt fills every path on one
// thread. Qt's raster engine splits a fill of many spans across its global thread pool and
// waits for the parts, unless the painting thread belongs to that pool itself; on a machine
// with few cores and other work to do, handing over and waiting costs several times the fill.
#pragma once

#include <functional>

namespace player {

// Runs `work` on a thread of the global pool and waits for it; runs it on the calling thread
// when that already is a pool thread or no pool thread is free.
void paint_serially(const std::function<void()>& work);

}  // namespace player
