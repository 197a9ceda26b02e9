// Reading and writing the shape structures shared by shapes, morph shapes and font glyphs:
// style arrays, SHAPE and SHAPEWITHSTYLE records.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/swf/bit_reader.h"
#include "platform/swf/bit_writer.h"
#include "platform/swf/shape.h"

namespace swf {

// Where a run of shape records stands; it decides which style changes are allowed.
enum class RecordsOf {
    Shape,       // DefineShape 1..4: style indices into the arrays, new styles from version 2
    Glyph,       // font glyph: one implied fill style, no line styles, no new styles
    MorphStart,  // morph start edges: indices into the morph arrays, no new styles
    MorphEnd,    // morph end edges: move-to only
};

struct RecordRules {
    RecordsOf kind = RecordsOf::Shape;
    int shape_version = 1;       // 1..4 for RecordsOf::Shape; selects the style formats
    std::size_t fill_count = 0;  // the style arrays the first records index into
    std::size_t line_count = 0;
};

// ---- reading ----
FillStyle read_fill_style(BitReader& r, int shape_version);
std::vector<FillStyle> read_fill_styles(BitReader& r, int shape_version);
std::vector<LineStyle> read_line_styles(BitReader& r, int shape_version);
// NumFillBits, NumLineBits, then records up to the end record; leaves the reader aligned.
std::vector<ShapeRecord> read_shape_records(BitReader& r, const RecordRules& rules);
Shape read_shape_with_style(BitReader& r, int shape_version);
MorphFillStyle read_morph_fill_style(BitReader& r);
MorphLineStyle read_morph_line_style(BitReader& r);

// ---- writing ----
void write_fill_style(BitWriter& w, const FillStyle& fill, int shape_version);
void write_fill_styles(BitWriter& w, const std::vector<FillStyle>& fills, int shape_version);
void write_line_styles(BitWriter& w, const std::vector<LineStyle>& lines, int shape_version);
void write_shape_records(BitWriter& w, const std::vector<ShapeRecord>& records,
                         const RecordRules& rules);
void write_shape_with_style(BitWriter& w, const Shape& shape, int shape_version);
void write_morph_fill_style(BitWriter& w, const MorphFillStyle& fill);
void write_morph_line_style(BitWriter& w, const MorphLineStyle& line);

// Number of edge records (straight and curved) in a record list.
std::size_t count_edges(const std::vector<ShapeRecord>& records);

}  // namespace swf
