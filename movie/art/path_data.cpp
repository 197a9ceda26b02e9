// Path data parsing and cubic-to-quadratic conversion.
#include "movie/art/path_data.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace art {

namespace {

// Linear interpolation between a and b; split_cubic always passes t = 0.5, so each call yields the
// midpoint used by the de Casteljau split.
Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Cursor over one string of path data. Whitespace and commas are interchangeable separators.
// number() moves pos_ only on success, so an error column points at the start of the bad token.
class PathScanner {
  public:
    PathScanner(std::string_view data, const Where& where) : data_(data), where_(where) {}

    void skip_separators() {
        while (pos_ < data_.size() &&
               (std::isspace(static_cast<unsigned char>(data_[pos_])) || data_[pos_] == ','))
            ++pos_;
    }
    bool at_end() {
        skip_separators();
        return pos_ >= data_.size();
    }
    // A sign, a digit or a dot starts a number, which lets numbers without a letter repeat the
    // previous command; any other non-separator character is read as a command letter.
    bool next_is_number() {
        skip_separators();
        if (pos_ >= data_.size()) return false;
        char c = data_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    // Callers first check that the scanner is not at the end, so data_[pos_] is in range.
    char take_command() { return data_[pos_++]; }
    std::size_t pos() const { return pos_; }

    // Reads an optional sign, then digits with at most one dot. A second dot ends the number, so
    // "1.2.3" reads as 1.2 followed by .3.
    base::Result<double> number() {
        skip_separators();
        std::size_t start = pos_;
        std::size_t end = pos_;
        if (end < data_.size() && (data_[end] == '-' || data_[end] == '+')) ++end;
        bool digits = false, dot = false;
        while (end < data_.size()) {
            char c = data_[end];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = true;
            } else if (c == '.' && !dot) {
                dot = true;
            } else {
                break;
            }
            ++end;
        }
        // The exponent is consumed only when a digit follows it, so in "1e" the number ends before
        // the 'e', which is then read as an unknown command.
        if (digits && end < data_.size() && (data_[end] == 'e' || data_[end] == 'E')) {
            std::size_t exp = end + 1;
            if (exp < data_.size() && (data_[exp] == '-' || data_[exp] == '+')) ++exp;
            if (exp < data_.size() && std::isdigit(static_cast<unsigned char>(data_[exp]))) {
                while (exp < data_.size() && std::isdigit(static_cast<unsigned char>(data_[exp])))
                    ++exp;
                end = exp;
            }
        }
        // A lone "-", "+" or "." has no digits and is rejected here.
        if (!digits) return error(start, "expected a number");
        std::string text(data_.substr(start, end - start));
        double value = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
            return error(start, "number out of range");
        }
        pos_ = end;
        return value;
    }

    // `at` is a byte offset into the data, so the reported column is the column of the data's
    // first character plus that offset.
    base::Error error(std::size_t at, const std::string& message) const {
        Where w = where_;
        w.column += static_cast<int>(at);
        return error_at(w, message);
    }

  private:
    std::string_view data_;
    Where where_;
    std::size_t pos_ = 0;
};

double cubic_error(Point p0, Point c1, Point c2, Point p3) {
    // Distance between the two quadratic control points that each end of the cubic implies,
    // scaled to the largest deviation of the midpoint quadratic from the cubic.
    double dx = (3 * c2.x - p3.x) - (3 * c1.x - p0.x);
    double dy = (3 * c2.y - p3.y) - (3 * c1.y - p0.y);
    // The result is zero when the cubic is an exactly elevated quadratic: with c1 = (p0+2q)/3 and
    // c2 = (2q+p3)/3, both 3c1−p0 and 3c2−p3 equal 2q.
    return std::sqrt(3.0) / 36.0 * std::hypot(dx, dy);
}

void split_cubic(Point p0, Point c1, Point c2, Point p3, int depth, std::vector<Segment>& out) {
    // The depth cap of 10 limits one cubic to at most 2^10 = 1024 quadratics, even when the
    // tolerance is never met.
    if (depth >= 10 || cubic_error(p0, c1, c2, p3) <= kCubicTolerancePx) {
        // The control point is the average of the two implied controls: ((3c1−p0) + (3c2−p3)) / 4.
        Point control{(3 * (c1.x + c2.x) - p0.x - p3.x) / 4.0,
                      (3 * (c1.y + c2.y) - p0.y - p3.y) / 4.0};
        out.push_back(Segment{true, control, p3});
        return;
    }
    // The de Casteljau split at t = 0.5 gives two cubics that share `mid`. The left half is
    // recursed first, so the segments are appended in path order.
    Point a = lerp(p0, c1, 0.5), b = lerp(c1, c2, 0.5), c = lerp(c2, p3, 0.5);
    Point ab = lerp(a, b, 0.5), bc = lerp(b, c, 0.5);
    Point mid = lerp(ab, bc, 0.5);
    split_cubic(p0, a, ab, mid, depth + 1, out);
    split_cubic(mid, bc, c, p3, depth + 1, out);
}

}  // namespace

// Appends to `out` without clearing it. Segments store only their end points, so the first
// quadratic implicitly starts at p0.
void cubic_to_quadratics(Point p0, Point c1, Point c2, Point p3, std::vector<Segment>& out) {
    split_cubic(p0, c1, c2, p3, 0, out);
}

// `current` is the absolute pen position. `previous` holds the upper-case letter of the last
// command handled, and T and S use it to decide whether to reflect the stored control point.
base::Result<std::vector<Contour>> parse_path_data(std::string_view data, const Where& where) {
    std::vector<Contour> contours;
    PathScanner scan(data, where);
    Point current;
    Point last_quad_control, last_cubic_control;
    char previous = 0;
    char command = 0;
    std::size_t command_pos = 0;

    // After Z has set `current` back to the contour's start, any drawing command opens a new
    // contour at that point.
    auto need_contour = [&](std::size_t at) -> base::Status {
        if (contours.empty()) return scan.error(at, "path data must start with M");
        if (contours.back().closed) {
            // Drawing on after Z starts a new contour at the closing point, as in SVG.
            contours.push_back(Contour{current, {}, false});
        }
        return base::Ok{};
    };

    // Each pass handles one instance of a command. When numbers follow without a letter, `command`
    // and `command_pos` stay as they were, so the previous command repeats.
    while (!scan.at_end()) {
        if (!scan.next_is_number()) {
            command_pos = scan.pos();
            command = scan.take_command();
            if (!std::strchr("MmLlHhVvQqTtCcSsZz", command)) {
                return scan.error(command_pos,
                                  std::string("unknown path command '") + command + "'");
            }
        } else if (command == 0) {
            return scan.error(scan.pos(), "path data must start with M");
        } else if (command == 'Z' || command == 'z') {
            return scan.error(scan.pos(), "Z takes no numbers");
        }
        bool relative = std::islower(static_cast<unsigned char>(command));
        // `base` is taken afresh on each repetition, so "l 10 0 10 0" moves 20 px in total.
        Point base = relative ? current : Point{0, 0};
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        switch (upper) {
            case 'M': {
                double x = TRY(scan.number()), y = TRY(scan.number());
                current = {base.x + x, base.y + y};
                contours.push_back(Contour{current, {}, false});
                // Example: "M 0 0 10 0" moves to (0,0) and draws a line to (10,0); "m 1 1 2 2"
                // moves to (1,1) and draws a line to (3,3).
                command = relative ? 'l' : 'L';  // further pairs are line-tos
                break;
            }
            case 'L': {
                TRY(need_contour(command_pos));
                double x = TRY(scan.number()), y = TRY(scan.number());
                current = {base.x + x, base.y + y};
                contours.back().segments.push_back(Segment{false, {}, current});
                break;
            }
            case 'H': {
                TRY(need_contour(command_pos));
                double x = TRY(scan.number());
                current = {base.x + x, current.y};
                contours.back().segments.push_back(Segment{false, {}, current});
                break;
            }
            case 'V': {
                TRY(need_contour(command_pos));
                double y = TRY(scan.number());
                current = {current.x, (relative ? current.y : 0) + y};
                contours.back().segments.push_back(Segment{false, {}, current});
                break;
            }
            case 'Q':
            case 'T': {
                TRY(need_contour(command_pos));
                Point control;
                if (upper == 'Q') {
                    double cx = TRY(scan.number()), cy = TRY(scan.number());
                    control = {base.x + cx, base.y + cy};
                } else {
                    // This reflects the last quadratic control through the pen only after Q or T.
                    // For example, pen (10,0) and last control (5,5) give (15,-5). Otherwise the
                    // control equals the pen, which makes a degenerate curve.
                    bool smooth = previous == 'Q' || previous == 'T';
                    control = smooth ? Point{2 * current.x - last_quad_control.x,
                                             2 * current.y - last_quad_control.y}
                                     : current;
                }
                double x = TRY(scan.number()), y = TRY(scan.number());
                current = {base.x + x, base.y + y};
                contours.back().segments.push_back(Segment{true, control, current});
                last_quad_control = control;
                break;
            }
            case 'C':
            case 'S': {
                TRY(need_contour(command_pos));
                Point c1;
                if (upper == 'C') {
                    double x1 = TRY(scan.number()), y1 = TRY(scan.number());
                    c1 = {base.x + x1, base.y + y1};
                } else {
                    // This reflects the second control point of the previous C or S; after any
                    // other command the first control equals the pen.
                    bool smooth = previous == 'C' || previous == 'S';
                    c1 = smooth ? Point{2 * current.x - last_cubic_control.x,
                                        2 * current.y - last_cubic_control.y}
                                : current;
                }
                double x2 = TRY(scan.number()), y2 = TRY(scan.number());
                double x = TRY(scan.number()), y = TRY(scan.number());
                Point c2{base.x + x2, base.y + y2};
                Point to{base.x + x, base.y + y};
                // The cubic is converted at once, so contours only ever hold straight and
                // quadratic segments.
                cubic_to_quadratics(current, c1, c2, to, contours.back().segments);
                last_cubic_control = c2;
                current = to;
                break;
            }
            case 'Z': {
                if (contours.empty()) return scan.error(command_pos, "path data must start with M");
                Contour& contour = contours.back();
                // A repeated Z is a no-op; the first Z moves the pen back to the contour's start.
                if (!contour.closed) {
                    contour.closed = true;
                    current = contour.start;
                }
                break;
            }
        }
        // The letter is stored in upper case, so relative and absolute forms count alike for
        // smoothing.
        previous = upper;
    }
    // Data made only of separators ends here with an error at column 0.
    if (contours.empty()) return scan.error(0, "empty path data");
    return contours;
}

}  // namespace art
