// Reading and writing a movie of about 250 KB uncompressed, built here the way the piano movie
// is made: many DefineShape4 drawings with gradients and outlines, sprites that place them, and
// a few large MP3 DefineSound bodies.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/swf/reader.h"
#include "platform/swf/writer.h"

namespace {

using namespace swf;

// Builds one version-4 shape with a linear gradient fill, a solid fill and one outline, then a
// move to the ring's start and 60 edges. The seed shifts both the gradient matrix and the ring's
// starting angle, so the 400 drawings differ.
DefineShape drawing(CharacterId id, int seed) {
    DefineShape shape;
    shape.version = 4;
    shape.id = id;
    shape.bounds = {-2000, 2000, -1500, 1500};
    shape.edge_bounds = {-1980, 1980, -1480, 1480};
    shape.uses_scaling_strokes = true;
    FillStyle gradient;
    gradient.kind = FillKind::LinearGradient;
    gradient.gradient.matrix = Matrix::scaled(0.12, 0.09, 100 * seed, -50);
    gradient.gradient.stops = {{0, {0x6F, 0x24, 0x0C, 255}}, {255, {0xAB, 0x5F, 0x31, 255}}};
    LineStyle outline;
    outline.color = {0x33, 0x33, 0x00, 255};
    shape.shape.fills = {gradient, FillStyle::solid({0x99, 0xCC, 0x99, 255})};
    shape.shape.lines = {outline};
    shape.shape.records.push_back(StyleChange{StyleChange::MoveTo{-1900, -1400}, 1, {}, 1, {}});
    // A ring of curves and lines, like traced artwork.
    for (int i = 0; i < 60; ++i) {
        double a = (i + seed) * 0.1047;
        auto dx = static_cast<Twips>(std::lround(120 * std::cos(a)));
        auto dy = static_cast<Twips>(std::lround(120 * std::sin(a)));
        // Every third step is a straight edge. The others become a curve whose two halves add back
        // up to the step, even when the step is odd. For seed 0, i = 1: a = 0.1047, dx =
        // lround(119.3) = 119 and dy = lround(12.5) = 13, giving a control of 59, 6 and an anchor
        // of 60, 7.
        if (i % 3 == 0)
            shape.shape.records.push_back(StraightEdge{dx, dy});
        else
            shape.shape.records.push_back(CurvedEdge{dx / 2, dy / 2, dx - dx / 2, dy - dy / 2});
    }
    return shape;
}

// Ids are handed out in order. The 20 sounds get 1 to 20, then each of the 400 rounds takes one id
// for its shape and the next for its sprite, from 21 and 22 up to 819 and 820.
Movie bench_movie() {
    Movie movie;
    movie.header.frame_size = {0, 11000, 0, 8000};
    movie.header.frame_count = 4;
    movie.tags.push_back(Tag(FileAttributes{0}));
    movie.tags.push_back(Tag(SetBackgroundColor{{255, 255, 255, 255}}));
    CharacterId next = 1;
    for (int sound = 0; sound < 20; ++sound) {
        DefineSound s;
        s.id = next++;
        s.sample_count = 30528;
        s.data.resize(6034);
        for (std::size_t i = 0; i < s.data.size(); ++i)
            s.data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        movie.tags.push_back(Tag(std::move(s)));
    }
    for (int i = 0; i < 400; ++i) {
        CharacterId shape_id = next++;
        movie.tags.push_back(Tag(drawing(shape_id, i)));
        DefineSprite sprite;
        sprite.id = next++;
        sprite.frame_count = 2;
        PlaceObject place;
        place.depth = 1;
        place.character = shape_id;
        place.matrix = Matrix::translation(20 * i, 40);
        // StartSound names character 1, the first sound defined above. The two ShowFrame tags
        // match the sprite's frame count of 2.
        sprite.tags = {Tag(place), Tag(ShowFrame{}), Tag(StartSound{1, {}}), Tag(ShowFrame{})};
        movie.tags.push_back(Tag(std::move(sprite)));
    }
    movie.tags.push_back(Tag(ShowFrame{}));
    return movie;
}

std::vector<std::uint8_t> movie_bytes(Compression compression) {
    Movie movie = bench_movie();
    movie.header.compression = compression;
    return write_movie(movie).value();
}

void BM_ReadMovie(benchmark::State& state, Compression compression) {
    auto bytes = movie_bytes(compression);
    // Throughput is counted in decompressed bytes, so the compressed and uncompressed runs report
    // rates over the same movie size.
    auto plain = decompress(bytes).value();
    for (auto _ : state) {
        auto movie = read_movie(bytes);
        if (!movie.ok()) state.SkipWithError(movie.error().describe().c_str());
        benchmark::DoNotOptimize(movie);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.counters["movie_bytes"] = static_cast<double>(plain.size());
}

void BM_WriteMovie(benchmark::State& state, Compression compression) {
    Movie movie = bench_movie();
    movie.header.compression = compression;
    // The size is taken once before timing, from a decompressed copy, for the same reason as in
    // the read benchmark.
    std::size_t size = decompress(write_movie(movie).value()).value().size();
    for (auto _ : state) {
        auto bytes = write_movie(movie);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["movie_bytes"] = static_cast<double>(size);
}

BENCHMARK_CAPTURE(BM_ReadMovie, uncompressed, Compression::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMovie, compressed, Compression::Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteMovie, uncompressed, Compression::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteMovie, compressed, Compression::Zlib)->Unit(benchmark::kMillisecond);

}  // namespace
