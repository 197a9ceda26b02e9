// Runs batches of painting into the renderer's own images on the threads of Qt's global pool,
// one batch per thread, and waits for them all. Qt's raster engine splits a fill of many spans
// across that pool and waits for the parts, unless the painting thread belongs to the pool
// itself; on a machine with few cores and other work to do, that hand-over for every fill costs
// several times the fill. Handing over whole batches once keeps every fill on one thread and
// still lets the pictures of a frame be painted on all cores.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace player {

// How many batches paint_in_parallel runs at once: the pool's thread count (at least 1).
int painting_threads();

// Runs every batch and returns when all are done. Each runs on a pool thread of its own; a batch
// that finds no free pool thread runs on the calling thread, as every batch does when the caller
// already is a pool thread.
void paint_in_parallel(std::span<const std::function<void()>> batches);

// Splits jobs of the given costs into at most `bins` batches of nearly equal total cost (largest
// first, each to the batch with the least so far). `groups` has one entry per job: jobs with
// equal entries go to the same batch, as they share state that only one thread may touch. Each
// batch lists its jobs in their given order.
std::vector<std::vector<std::size_t>> balance(std::span<const double> costs,
                                              std::span<const std::size_t> groups,
                                              std::size_t bins);

}  // namespace player
