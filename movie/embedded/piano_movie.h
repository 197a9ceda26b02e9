// The piano movie's bytes: the compressed movie built with the program and linked into it.
#pragma once

#include <cstdint>
#include <span>

// The whole movie file, valid for the life of the program.
std::span<const std::uint8_t> piano_movie_bytes();
