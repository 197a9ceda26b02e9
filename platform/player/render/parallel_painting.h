// Runs painting into the renderer's own images on the threads of Qt's global pool. Qt's raster
// engine splits a fill of many spans across that pool and waits for the parts, unless the
// painting thread belongs to the pool itself; on a machine with few cores and other work to do,
// that hand-over for every fill costs several times the fill. Handing over whole pictures keeps
// every fill on one thread and still lets the pictures of a frame be painted on all cores.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace player {

// The pool's thread count (at least 1).
int painting_threads();

// Calls paint(i) once for every i below `count`, on up to `threads` pool threads, each taking the
// next index as it becomes free, and returns when all are done. Runs them all on the calling
// thread when that already is a pool thread, or when no pool thread is free at once.
void paint_in_parallel(std::size_t count, int threads,
                       const std::function<void(std::size_t)>& paint);

// Jobs of the given costs gathered by `groups` (one entry per job; jobs with equal entries share
// state that only one thread may touch), the costliest group first, each group's jobs in their
// given order. Taken in this order, the small groups at the end even out the threads' loads.
std::vector<std::vector<std::size_t>> costliest_first(std::span<const double> costs,
                                                      std::span<const std::size_t> groups);

}  // namespace player
