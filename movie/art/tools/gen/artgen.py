"""Helpers for writing art files from Python: paths as absolute commands, affine transforms,
exact bounds, fitting a drawing into a box, and the text output of the art format."""

import math
import os
import subprocess

# ---- paths ----


class Path:
    """A path of absolute commands: ('M', (x, y)), ('L', p), ('Q', c, p), ('C', c1, c2, p), ('Z',)."""

    def __init__(self, cmds=None):
        self.cmds = list(cmds or [])

    def move(self, x, y):
        self.cmds.append(('M', (x, y)))
        return self

    def line(self, x, y):
        self.cmds.append(('L', (x, y)))
        return self

    def quad(self, cx, cy, x, y):
        self.cmds.append(('Q', (cx, cy), (x, y)))
        return self

    def cubic(self, c1x, c1y, c2x, c2y, x, y):
        self.cmds.append(('C', (c1x, c1y), (c2x, c2y), (x, y)))
        return self

    def close(self):
        self.cmds.append(('Z',))
        return self

    def extend(self, other):
        self.cmds.extend(other.cmds)
        return self

    def mapped(self, f):
        out = []
        for c in self.cmds:
            out.append((c[0],) + tuple(f(p) for p in c[1:]))
        return Path(out)

    def reversed(self):
        """The same contours drawn the other way round (for holes)."""
        out = Path()
        for contour in self.contours():
            pts = []  # (start, segment) list
            start = contour[0][1]
            cur = start
            segs = []
            for c in contour[1:]:
                if c[0] == 'Z':
                    if cur != start:
                        segs.append(('L', cur, start))
                    cur = start
                    continue
                segs.append((c[0], cur) + tuple(c[1:]))
                cur = c[-1]
            out.move(*cur)
            for s in reversed(segs):
                kind, frm = s[0], s[1]
                if kind == 'L':
                    out.line(*frm)
                elif kind == 'Q':
                    out.quad(*s[2], *frm)
                elif kind == 'C':
                    out.cubic(*s[3], *s[2], *frm)
            out.close()
        return out

    def contours(self):
        result = []
        for c in self.cmds:
            if c[0] == 'M':
                result.append([c])
            else:
                result[-1].append(c)
        return result

    def points_for_bounds(self):
        """Points on the path (curves sampled densely) for bounds."""
        pts = []
        cur = (0, 0)
        start = (0, 0)
        for c in self.cmds:
            if c[0] == 'M':
                cur = start = c[1]
                pts.append(cur)
            elif c[0] == 'L':
                cur = c[1]
                pts.append(cur)
            elif c[0] == 'Q':
                p0, p1, p2 = cur, c[1], c[2]
                for i in range(1, 65):
                    t = i / 64
                    pts.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                                (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))
                cur = p2
            elif c[0] == 'C':
                p0, p1, p2, p3 = cur, c[1], c[2], c[3]
                for i in range(1, 129):
                    t = i / 128
                    a, b, cc, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
                    pts.append((a * p0[0] + b * p1[0] + cc * p2[0] + d * p3[0],
                                a * p0[1] + b * p1[1] + cc * p2[1] + d * p3[1]))
                cur = p3
            elif c[0] == 'Z':
                cur = start
        return pts

    def bounds(self):
        pts = self.points_for_bounds()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def data(self):
        def n(v):
            s = '%.2f' % v
            s = s.rstrip('0').rstrip('.') if '.' in s else s
            return '0' if s in ('-0', '') else s
        parts = []
        for c in self.cmds:
            if c[0] == 'Z':
                parts.append('Z')
            else:
                parts.append(c[0] + ' '.join('%s %s' % (n(p[0]), n(p[1])) for p in c[1:]))
        return ' '.join(parts)


def rect(x0, y0, x1, y1):
    return Path().move(x0, y0).line(x1, y0).line(x1, y1).line(x0, y1).close()


def poly(points, closed=True):
    p = Path().move(*points[0])
    for pt in points[1:]:
        p.line(*pt)
    if closed:
        p.close()
    return p


K = 0.5522847498


def ellipse(cx, cy, rx, ry):
    p = Path().move(cx + rx, cy)
    p.cubic(cx + rx, cy + K * ry, cx + K * rx, cy + ry, cx, cy + ry)
    p.cubic(cx - K * rx, cy + ry, cx - rx, cy + K * ry, cx - rx, cy)
    p.cubic(cx - rx, cy - K * ry, cx - K * rx, cy - ry, cx, cy - ry)
    p.cubic(cx + K * rx, cy - ry, cx + rx, cy - K * ry, cx + rx, cy)
    return p.close()


def rrect(x0, y0, x1, y1, r):
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    p = Path().move(x0 + r, y0).line(x1 - r, y0).quad(x1, y0, x1, y0 + r).line(x1, y1 - r)
    p.quad(x1, y1, x1 - r, y1).line(x0 + r, y1).quad(x0, y1, x0, y1 - r).line(x0, y0 + r)
    return p.quad(x0, y0, x0 + r, y0).close()


def smooth_closed(points, tension=1.0):
    """A closed Catmull-Rom curve through points, as cubics."""
    n = len(points)
    p = Path().move(*points[0])
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        p.cubic(*c1, *c2, *p2)
    return p.close()


def smooth_open(points, tension=1.0):
    n = len(points)
    p = Path().move(*points[0])
    for i in range(n - 1):
        p0 = points[i - 1] if i > 0 else points[i]
        p1, p2 = points[i], points[i + 1]
        p3 = points[i + 2] if i + 2 < n else points[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        p.cubic(*c1, *c2, *p2)
    return p


def parse_svg_like(data):
    """Parses the absolute M/L/C/Z data the glyph tool prints."""
    toks = data.replace(',', ' ').split()
    p = Path()
    i = 0
    cmd = None
    buf = []
    out = []
    for t in toks:
        if t[0].isalpha():
            cmd = t[0]
            rest = t[1:]
            if cmd == 'Z':
                p.close()
                continue
            buf = [float(rest)] if rest else []
        else:
            buf.append(float(t))
        need = {'M': 2, 'L': 2, 'C': 6}[cmd]
        if len(buf) == need:
            if cmd == 'M':
                p.move(*buf)
            elif cmd == 'L':
                p.line(*buf)
            else:
                p.cubic(*buf)
            buf = []
    return p

# ---- drawings ----


def fmt(v):
    s = '%.2f' % v
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return '0' if s == '-0' else s


class Linear:
    def __init__(self, p1, p2, stops, extra=''):
        self.p1, self.p2, self.stops, self.extra = p1, p2, stops, extra

    def mapped(self, f):
        return Linear(f(self.p1), f(self.p2), self.stops, self.extra)

    def text(self):
        return 'linear %s %s %s %s %sstops %s' % (fmt(self.p1[0]), fmt(self.p1[1]), fmt(self.p2[0]),
                                                 fmt(self.p2[1]), self.extra + ' ' if self.extra else '',
                                                 ' '.join('%d:%s' % s for s in self.stops))


class Radial:
    def __init__(self, c, rx, ry, stops, angle=0):
        self.c, self.rx, self.ry, self.stops, self.angle = c, rx, ry, stops, angle

    def mapped(self, f):
        # Scale radii by the map's local scale (maps are axis aligned here).
        c2 = f(self.c)
        px = f((self.c[0] + 1, self.c[1]))
        py = f((self.c[0], self.c[1] + 1))
        sx = math.hypot(px[0] - c2[0], px[1] - c2[1])
        sy = math.hypot(py[0] - c2[0], py[1] - c2[1])
        return Radial(c2, self.rx * sx, self.ry * sy, self.stops, self.angle)

    def text(self):
        return 'radial %s %s %s %s %s stops %s' % (fmt(self.c[0]), fmt(self.c[1]), fmt(self.rx),
                                                  fmt(self.ry), fmt(self.angle),
                                                  ' '.join('%d:%s' % s for s in self.stops))


class Solid:
    def __init__(self, colour):
        self.colour = colour

    def mapped(self, f):
        return self

    def text(self):
        return 'solid ' + self.colour


class Raw:
    def __init__(self, text):
        self._text = text

    def mapped(self, f):
        return self

    def text(self):
        return self._text


class Drawing:
    def __init__(self, cid, kind, comment=''):
        self.cid, self.kind, self.comment = cid, kind, comment
        self.flags = []
        self.fills = {}   # name -> style object
        self.lines = {}   # name -> (width, colour, options)
        self.layers = [[]]  # list of (fill, line, Path)
        self._auto = 0
        # Each path in a style group of its own, so that it covers what came before, outline
        # included. DefineShape (version 1) has a single group.
        self.layered = kind not in ('DefineShape', '')

    def fill(self, style, name=None):
        if name is None:
            for k, v in self.fills.items():
                if v.text() == style.text():
                    return k
            self._auto += 1
            name = 'f%d' % self._auto
        self.fills[name] = style
        return name

    def line(self, width, colour, options='', name=None):
        key = (width, colour, options)
        if name is None:
            for k, v in self.lines.items():
                if v == key:
                    return k
            name = 'l%d' % (len(self.lines) + 1)
        self.lines[name] = key
        return name

    def layer(self):
        if self.layers[-1]:
            self.layers.append([])

    def path(self, path, fill=None, line=None, same_layer=False):
        if self.layered and not same_layer:
            self.layer()
        self.layers[-1].append((fill, line, path))

    def half_width(self, line):
        return 0 if line is None else round(self.lines[line][0] * 20) // 2 / 20

    def bounds(self, strokes=True):
        box = None
        for layer in self.layers:
            for fill, line, path in layer:
                x0, y0, x1, y1 = path.bounds()
                h = self.half_width(line) if strokes else 0
                b = (x0 - h, y0 - h, x1 + h, y1 + h)
                box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]),
                                             max(box[2], b[2]), max(box[3], b[3]))
        return box

    def transform(self, f):
        self.layers = [[(fill, line, path.mapped(f)) for fill, line, path in layer]
                       for layer in self.layers]
        self.fills = {k: v.mapped(f) for k, v in self.fills.items()}

    def fit(self, x0, y0, x1, y1, strokes=True):
        """Maps the drawing (scale and shift per axis) so its bounds become the box."""
        for _ in range(4):
            b = self.bounds(strokes)
            e = self.bounds(False)
            # Stroke margins stay fixed under the map: fit the edges to the box less the margins.
            ml, mt, mr, mb = e[0] - b[0], e[1] - b[1], b[2] - e[2], b[3] - e[3]
            sx = ((x1 - mr) - (x0 + ml)) / (e[2] - e[0])
            sy = ((y1 - mb) - (y0 + mt)) / (e[3] - e[1])
            tx = (x0 + ml) - e[0] * sx
            ty = (y0 + mt) - e[1] * sy
            self.transform(lambda p, sx=sx, sy=sy, tx=tx, ty=ty: (p[0] * sx + tx, p[1] * sy + ty))
            nb = self.bounds(strokes)
            if max(abs(nb[0] - x0), abs(nb[1] - y0), abs(nb[2] - x1), abs(nb[3] - y1)) < 0.005:
                break

    def text(self):
        out = []
        if self.comment:
            for line in self.comment.strip().splitlines():
                out.append('# ' + line)
        out.append('character %d %s' % (self.cid, self.kind))
        if self.flags:
            out.append('flags ' + ' '.join(self.flags))
        for name, style in self.fills.items():
            out.append('fill %s %s' % (name, style.text()))
        for name, (w, c, o) in self.lines.items():
            out.append(('line %s %s %s %s' % (name, fmt(w), c, o)).rstrip())
        for i, layer in enumerate(self.layers):
            if i:
                out.append('layer')
            for fill, line, path in layer:
                out.append('path %s %s %s' % (fill or '-', line or '-', path.data()))
        return '\n'.join(out) + '\n'


ASSETS = os.path.join(os.path.dirname(__file__), '..', '..', '..', '..', 'assets', 'art')


def write(name, text):
    with open(os.path.join(ASSETS, name), 'w', encoding='utf-8') as f:
        f.write(text)


# ---- glyphs ----

_glyph_cache = {}


def glyphs(family, weight, text):
    """{char: (advance, Path)} in units of a 1024 em, y down, baseline 0."""
    key = (family, weight, text)
    if key in _glyph_cache:
        return _glyph_cache[key]
    tool = os.environ.get('GLYPH_OUTLINES', 'build/movie/art/tools/glyph_outlines')
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    out = subprocess.run([tool, family, str(weight), text], capture_output=True, text=True,
                         env=env, check=True).stdout
    result = {}
    for line in out.splitlines():
        parts = line.split(' ', 2)
        code, adv = parts[0], parts[1]
        data = parts[2] if len(parts) > 2 else ''
        result[chr(int(code, 16))] = (float(adv), parse_svg_like(data) if data.strip() else Path())
    _glyph_cache[key] = result
    return result


def lettering(family, weight, text, size, x, baseline, spacing=0.0):
    """Paths of a line of text set at (x, baseline) with `size` px per em; returns (paths, width)."""
    g = glyphs(family, weight, text)
    scale = size / 1024.0
    pen = x
    paths = []
    for ch in text:
        adv, path = g[ch]
        if path.cmds:
            paths.append(path.mapped(lambda p, pen=pen: (pen + p[0] * scale, baseline + p[1] * scale)))
        pen += adv * scale + spacing
    return paths, pen - x - spacing
