"""The room around the piano: tiled floor, back wall with windows, flower pots, bamboo."""

import math
import random

from artgen import Drawing, Path, Solid, Linear, Radial, rect, poly, ellipse, smooth_closed, \
    smooth_open, write


def clip_polygon(points, x0, y0, x1, y1):
    """Sutherland-Hodgman clipping of a polygon to a box."""
    def clip(pts, inside, cut):
        out = []
        for i, p in enumerate(pts):
            q = pts[i - 1]
            if inside(p):
                if not inside(q):
                    out.append(cut(q, p))
                out.append(p)
            elif inside(q):
                out.append(cut(q, p))
        return out

    def cut_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def cut_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    pts = points
    for inside, cut in ((lambda p: p[0] >= x0, cut_x(x0)), (lambda p: p[0] <= x1, cut_x(x1)),
                        (lambda p: p[1] >= y0, cut_y(y0)), (lambda p: p[1] <= y1, cut_y(y1))):
        pts = clip(pts, inside, cut)
        if not pts:
            return []
    return pts


def floor():
    d = Drawing(25, 'DefineShape4', 'Tiled floor in perspective: green and blue-green tiles among\n'
                'unfilled ones, dark joints with light edges.')
    d.flags = ['scaling-strokes']
    d.layered = False  # tiles meet edge to edge; the joints are drawn over them all
    X0, Y0, X1, Y1 = -398.45, -53.5, 313.25, 170.55  # edges; the 1 px joints reach 0.5 further
    green = d.fill(Solid('#99CC99'))
    blue = d.fill(Solid('#99CCCC'))
    joint = d.line(1, '#666633')
    gleam = d.line(1, '#99FFFF')
    xv, yh = -49.4, -125.0       # vanishing point: above the piano's centre
    f_h = 137.0                  # camera height times focal length, in px
    tile = 0.2                   # tile size in depth units
    # Rows of tiles equally spaced in depth, from the wall towards the viewer.
    rows = []
    z = f_h / (Y0 - yh)
    while True:
        y = yh + f_h / z
        rows.append((z, y))
        if y >= Y1:
            break
        z -= tile
        if z <= f_h / (Y1 - yh):
            z = f_h / (Y1 - yh + 40)  # the last row runs past the bottom edge
    cols = range(-26, 27)
    for r in range(len(rows) - 1):
        za, zb = rows[r][0], rows[r + 1][0]
        for c in cols:
            if (r + c) % 3 == 0:
                continue
            u0, u1 = c * tile, (c + 1) * tile
            quad = [(xv + u0 * f_h / za, yh + f_h / za), (xv + u1 * f_h / za, yh + f_h / za),
                    (xv + u1 * f_h / zb, yh + f_h / zb), (xv + u0 * f_h / zb, yh + f_h / zb)]
            clipped = clip_polygon(quad, X0, Y0, X1, Y1)
            if len(clipped) >= 3:
                d.path(poly(clipped), green if (r + c) % 3 == 1 else blue)
    d.layer()
    # Joints: row lines across, column lines towards the vanishing point; a light line under
    # each row joint.
    for z, y in rows:
        if Y0 <= y <= Y1:
            d.path(poly([(X0, y), (X1, y)], closed=False), None, joint)
            if y + 1 <= Y1:
                d.path(poly([(X0, y + 1), (X1, y + 1)], closed=False), None, gleam)
    for c in list(cols) + [cols[-1] + 1]:
        u = c * tile
        a = (xv + u * f_h / rows[0][0], Y0)
        zb = f_h / (Y1 - yh)
        b = (xv + u * f_h / zb, Y1)
        seg = clip_polygon([a, b, b], X0, Y0, X1, Y1)
        if len(seg) >= 2:
            pts = sorted(set(seg), key=lambda p: p[1])
            d.path(poly([pts[0], pts[-1]], closed=False), None, joint)
    d.path(rect(X0, Y0, X1, Y1), None, joint)
    d.fit(-398.95, -54.0, 313.75, 171.05)
    write('floor.art', d.text())


def wood(p1, p2):
    return Linear(p1, p2, [(0, '#6F240C'), (110, '#AB5F31'), (200, '#8B401D'), (255, '#6F240C')])


def window(d, cx, top, width, height):
    x0, x1 = cx - width / 2, cx + width / 2
    y0, y1 = top, top + height
    frame = d.fill(wood((x0, y0), (x1, y1)))
    edge = d.line(1, '#330000')
    border = 14
    outer = rect(x0, y0, x1, y1)
    inner = rect(x0 + border, y0 + border, x1 - border, y1 - border).reversed()
    d.path(Path(outer.cmds + inner.cmds), frame, edge)
    # Panes: two columns by three rows between mullions.
    pane = d.fill(Solid('#CCE5FF6C'))
    shine = d.fill(Solid('#FFFFFF99'))
    mullion = d.fill(wood((x0, y0), (x0 + 20, y1)))
    ix0, iy0, ix1, iy1 = x0 + border, y0 + border, x1 - border, y1 - border
    bar = 6
    colw = (ix1 - ix0 - bar) / 2
    rowh = (iy1 - iy0 - 2 * bar) / 3
    d.layer()
    for c in range(2):
        for r in range(3):
            px = ix0 + c * (colw + bar)
            py = iy0 + r * (rowh + bar)
            d.path(rect(px, py, px + colw, py + rowh), pane)
    d.layer()
    for c in range(2):
        for r in range(3):
            px = ix0 + c * (colw + bar)
            py = iy0 + r * (rowh + bar)
            # Two slanted streaks of reflected light.
            d.path(poly([(px + colw * 0.15, py + rowh), (px + colw * 0.45, py),
                         (px + colw * 0.6, py), (px + colw * 0.3, py + rowh)]), shine)
            d.path(poly([(px + colw * 0.55, py + rowh), (px + colw * 0.75, py + rowh * 0.3),
                         (px + colw * 0.8, py + rowh * 0.3), (px + colw * 0.62, py + rowh)]), shine)
    d.layer()
    d.path(rect(ix0 + colw, iy0, ix0 + colw + bar, iy1), mullion, edge)
    for r in range(1, 3):
        y = iy0 + r * (rowh + bar) - bar
        d.path(rect(ix0, y, ix1, y + bar), mullion, edge)
    # Sill below the window.
    sill = d.fill(wood((x0 - 10, y1), (x0 - 10, y1 + 12)))
    d.path(rect(x0 - 12, y1, x1 + 12, y1 + 10), sill, edge)
    d.layer()


def back_wall():
    d = Drawing(26, 'DefineShape4', 'Back wall with a skirting band and three wooden windows.')
    d.flags = ['scaling-strokes']
    wall = d.fill(Solid('#ECF0CA'))
    skirting = d.fill(Linear((0, 250), (0, 283.45), [(0, '#C9B365'), (200, '#C9B365'),
                                                   (255, '#A89040')]))
    d.path(rect(-519.05, -283.0, 519.05, 283.45), wall)
    d.layer()
    d.path(rect(-519.05, 252, 519.05, 283.45), skirting)
    d.path(rect(-519.05, 250, 519.05, 252), d.fill(Solid('#B09A50')))
    d.layer()
    for cx in (-330, 0, 330):
        window(d, cx, -150, 190, 290)
    write('back_wall.art', d.text())


def pot(cid, name, cx, rim_y, box, shadow_dir):
    d = Drawing(cid, 'DefineShape4', 'Flower pot: glazed brown bowl with green soil, and its soft\n'
                'floor shadow.')
    d.flags = ['scaling-strokes']
    rx, ry = 72, 15
    bottom = rim_y + 95
    # Shadow first, under the bowl.
    sx = cx + shadow_dir * 40
    shadow = d.fill(Radial((sx, bottom - 5), 110, 40,
                           [(3, '#00000061'), (255, '#00000000')]))
    d.path(ellipse(sx, bottom - 5, 110, 40), shadow)
    d.layer()
    outline = d.line(1, '#330000')
    glaze = d.fill(Linear((cx - rx, 0), (cx + rx, 0), [(0, '#6F240C'), (70, '#AB5F31'),
                                                     (120, '#E9833A'), (190, '#8B401D'),
                                                     (255, '#4A1405')]))
    bowl = Path().move(cx - rx, rim_y).cubic(cx - rx, rim_y + 55, cx - 48, bottom, cx - 30, bottom)
    bowl.line(cx + 30, bottom).cubic(cx + 48, bottom, cx + rx, rim_y + 55, cx + rx, rim_y)
    bowl.cubic(cx + rx, rim_y + ry * 1.1, cx - rx, rim_y + ry * 1.1, cx - rx, rim_y).close()
    d.path(bowl, glaze, outline)
    foot = d.fill(Linear((cx - 32, 0), (cx + 32, 0), [(0, '#4A1405'), (128, '#8B401D'),
                                                     (255, '#3F0000')]))
    d.path(Path().move(cx - 30, bottom).line(cx + 30, bottom).line(cx + 26, bottom + 7)
           .line(cx - 26, bottom + 7).close(), foot, outline)
    d.layer()
    rim = d.fill(Linear((cx - rx, 0), (cx + rx, 0), [(0, '#8B401D'), (100, '#E9833A'),
                                                    (255, '#6F240C')]))
    d.path(ellipse(cx, rim_y, rx, ry), rim, outline)
    soil = d.fill(Radial((cx - 10, rim_y - 2), 60, 12, [(0, '#669933'), (255, '#2F5511')]))
    d.path(ellipse(cx, rim_y + 1, rx - 7, ry - 4), soil)
    d.layer()
    gleam = d.fill(Solid('#FFFFFF66'))
    d.path(Path().move(cx - rx + 10, rim_y + 14).cubic(cx - rx + 10, rim_y + 40, cx - 50,
                                                         rim_y + 65, cx - 38, rim_y + 78)
           .cubic(cx - 52, rim_y + 55, cx - rx + 16, rim_y + 40, cx - rx + 10, rim_y + 14).close(),
           gleam)
    d.fit(*box)
    write(name, d.text())


def bamboo():
    d = Drawing(28, 'DefineShape4', 'Bamboo foliage: slender stems and sprays of leaves.')
    d.flags = ['scaling-strokes']
    rnd = random.Random(28)
    dark = d.line(1, '#003300')
    stem_fill = d.fill(Linear((-20, 0), (20, 0), [(0, '#669900'), (128, '#CCFF00'),
                                                 (255, '#669900')]))
    greens = ['#66CC00', '#006600', '#33CC33', '#CCFF00', '#669900']
    # Stems: from the base near (20, 121) curving up and to the left.
    tips = []
    stems = [(-10, 121, -150, -440, 5.0), (15, 121, -40, -470, 4.5), (30, 121, 120, -330, 4.0),
             (5, 121, -330, -300, 4.0), (40, 121, 180, -150, 3.5)]
    for bx, by, tx, ty, w in stems:
        mx, my = (bx + tx) / 2 + (ty - by) * 0.08, (by + ty) / 2
        centre = [(bx, by), (mx, my), (tx, ty)]
        left = Path().move(bx - w, by).quad(mx - w, my, tx - 1, ty).line(tx + 1, ty)
        left.quad(mx + w, my, bx + w, by).close()
        d.path(left, stem_fill, dark)
        node = d.line(1.5, '#336600', 'caps none')
        for k in range(1, 8):
            t = k / 8
            x = (1 - t) ** 2 * bx + 2 * (1 - t) * t * mx + t * t * tx
            y = (1 - t) ** 2 * by + 2 * (1 - t) * t * my + t * t * ty
            tips.append((x, y))
            # A node ring across the stem.
            dx = 2 * (1 - t) * (mx - bx) + 2 * t * (tx - mx)
            dy = 2 * (1 - t) * (my - by) + 2 * t * (ty - my)
            n = (dx * dx + dy * dy) ** 0.5
            half = w * (1 - t * 0.8) + 0.5
            d.path(poly([(x - dy / n * half, y + dx / n * half), (x + dy / n * half, y - dx / n * half)],
                        closed=False), None, node, same_layer=True)
        tips.append((tx, ty))
    d.layer()
    # Leaves: lanceolate blades in sprays along the stems' upper parts.
    for (x, y) in tips:
        if y > 40:
            continue
        for _ in range(rnd.randint(3, 5)):
            ang = rnd.uniform(math.pi * 0.55, math.pi * 1.25) if rnd.random() < 0.7 else \
                rnd.uniform(-0.4, 0.4)
            length = rnd.uniform(55, 95)
            width = length * rnd.uniform(0.12, 0.17)
            dx, dy = math.cos(ang), math.sin(ang) * 0.75 + 0.25
            n = math.hypot(dx, dy)
            dx, dy = dx / n, dy / n
            px, py = -dy, dx
            ex, ey = x + dx * length, y + dy * length
            blade = Path().move(x, y)
            blade.quad(x + dx * length * 0.4 + px * width, y + dy * length * 0.4 + py * width, ex, ey)
            blade.quad(x + dx * length * 0.4 - px * width, y + dy * length * 0.4 - py * width, x, y)
            blade.close()
            colour = rnd.choice(greens)
            leaf = d.fill(Linear((x, y), (ex, ey), [(0, '#006600'), (90, colour), (255, colour)]))
            d.path(blade, leaf, dark)
    d.fit(-480.56, -474.31, 189.51, 121.35)
    write('bamboo.art', d.text())


if __name__ == '__main__':
    floor()
    back_wall()
    pot(27, 'pot_right.art', 515, 232, (407.8, 215.85, 635.6, 418.2), 1)
    pot(29, 'pot_left.art', 0, 222, (-111.4, 205.55, 104.95, 401.5), 1)
    bamboo()
