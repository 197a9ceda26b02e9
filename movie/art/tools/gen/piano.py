"""The grand piano's body: floor shadows, turned legs, cheeks, name board and key slot, central
support, case with raised lid and open interior, and the front rail. Coordinates are those of
the keyboard clip (or of each drawing, for the ones placed with a scale)."""

from artgen import Drawing, Path, Solid, Linear, Radial, rect, poly, ellipse, smooth_closed, write

BROWN = [(0, '#6F240C'), (128, '#AB5F31'), (255, '#6F240C')]
SHADOW = [(3, '#00000061'), (255, '#00000000')]


def shadow_drawing(cid, name, comment, blades, box, kind='DefineShape3'):
    d = Drawing(cid, kind, comment)
    for foot, far, width_foot, width_far in blades:
        fx, fy = foot
        tx, ty = far
        # A soft wedge from the foot out along the floor.
        dx, dy = tx - fx, ty - fy
        n = (dx * dx + dy * dy) ** 0.5
        px, py = -dy / n, dx / n
        shape = Path().move(fx + px * width_foot, fy + py * width_foot)
        shape.line(tx + px * width_far, ty + py * width_far)
        shape.quad(tx + dx / n * width_far, ty + dy / n * width_far, tx - px * width_far,
                   ty - py * width_far)
        shape.line(fx - px * width_foot, fy - py * width_foot)
        shape.quad(fx - dx / n * width_foot, fy - dy / n * width_foot, fx + px * width_foot,
                   fy + py * width_foot)
        shape.close()
        d.path(shape, d.fill(Linear((fx, fy), (tx, ty), SHADOW)))
    d.fit(*box, strokes=False)
    write(name, d.text())


def shadows():
    shadow_drawing(30, 'piano_shadows_left.art',
                   'Floor shadows of the left front leg, the back leg and the left half of the\n'
                   'central support.',
                   [((-138, 186), (-240, 265), 12, 30),
                    ((-29, 126), (-75, 170), 7, 16),
                    ((-13, 177), (-40, 250), 12, 26)],
                   (-253.15, 121.95, -2.05, 273))
    shadow_drawing(33, 'piano_shadow_right_leg.art', 'Floor shadow of the right front leg.',
                   [((139, 184), (238, 262), 12, 28)], (129.2, 179.35, 252.5, 269.15))
    shadow_drawing(36, 'piano_shadow_support.art',
                   'Floor shadow of the right half of the central support.',
                   [((13, 175), (80, 252), 12, 28)], (2, 168, 94.75, 262.6))


def leg():
    d = Drawing(31, 'DefineShape4', 'Turned wooden leg: tapered block, ball collar, slim shaft,\n'
                'faceted foot and a small ball.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    olive = d.line(1, '#333300')

    def across(x0, x1, stops=None):
        return d.fill(Linear((x0, 0), (x1, 0), stops or [(0, '#6F240C'), (90, '#AB5F31'),
                                                        (170, '#8B401D'), (255, '#3F0000')]))
    # Tapered upper block.
    d.path(poly([(-23.1, -121.95), (23.1, -121.95), (17, -62), (-17, -62)]), across(-23, 23), dark)
    d.path(rect(-21, -112, 21, -106), d.fill(Solid('#71260D')), dark)
    d.path(rect(-19.5, -80, 19.5, -76), d.fill(Solid('#3F0000')))
    # Ball-shaped collar.
    d.path(ellipse(0, -50, 19, 13), d.fill(Radial((-6, -55), 22, 16, [(0, '#AB5F31'),
                                                                    (160, '#6F240C'),
                                                                    (255, '#3F0000')])), dark)
    d.path(rect(-12, -38, 12, -33), across(-12, 12), olive)
    # Slim shaft, narrowing downwards.
    d.path(poly([(-9, -33), (9, -33), (6, 66), (-6, 66)]), across(-9, 9), dark)
    for y in (-10, 30):
        d.path(rect(-8, y, 8, y + 3), d.fill(Solid('#71260D')), olive)
    # Faceted foot.
    d.path(poly([(-12, 66), (12, 66), (15, 80), (10, 104), (-10, 104), (-15, 80)]),
           across(-15, 15), dark)
    d.path(poly([(-4, 67), (4, 67), (5, 80), (3, 103), (-3, 103), (-5, 80)]),
           d.fill(Linear((-5, 0), (5, 0), [(0, '#AB5F31'), (255, '#71260D')])))
    # Small ball at the end.
    d.path(ellipse(0, 113, 9, 9), d.fill(Radial((-3, 110), 11, 11, [(0, '#AB5F31'),
                                                                   (255, '#3F0000')])), dark)
    d.fit(-23.1, -121.95, 23.1, 122, strokes=False)
    write('piano_leg.art', d.text())


def cheek():
    d = Drawing(32, 'DefineShape4', 'Curved cheek of the case beside the keys: a block at key\n'
                'level whose outer side sweeps down in a curve to the leg.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    # Outer side (towards -x) curved; the inner side lies behind the keys and the rail.
    body = Path().move(52, -79.7).line(-30, -79.7).cubic(-52, -79.7, -52, -50, -40, -30)
    body.cubic(-28, -10, -30, 10, -46, 25).cubic(-58, 38, -52, 79.75, -20, 79.75)
    body.line(52, 79.75).close()
    d.path(body, d.fill(Linear((-52, 0), (52, 0), [(0, '#6F240C'), (90, '#AB5F31'),
                                                  (255, '#6F240C')])), dark)
    top = Path().move(52, -79.7).line(-30, -79.7).cubic(-44, -79.7, -48, -66, -44, -58)
    top.line(52, -58).close()
    d.path(top, d.fill(Linear((0, -79.7), (0, -58), [(0, '#E9833A'), (255, '#8B401D')])), dark)
    gleam = Path().move(-36, -52).cubic(-46, -42, -44, -30, -34, -22).cubic(-40, -34, -40, -44,
                                                                            -36, -52).close()
    d.path(gleam, d.fill(Solid('#FF9966')))
    gleam2 = Path().move(-44, 34).cubic(-52, 46, -48, 64, -34, 72).cubic(-44, 60, -46, 46, -44,
                                                                          34).close()
    d.path(gleam2, d.fill(Solid('#FF9966')))
    d.fit(-52.05, -79.7, 52, 79.75, strokes=False)
    write('piano_cheek.art', d.text())


def name_board():
    d = Drawing(34, 'DefineShape4', 'Name board with a sunken panel, and the dark key slot behind\n'
                'the keys.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    d.path(poly([(-157.95, 12), (160, 12), (160, 29.6), (-157.95, 29.6)]),
           d.fill(Linear((0, 12), (0, 29.6), [(0, '#660000'), (255, '#330000')])))
    d.path(poly([(-150, -15.2), (152, -15.2), (158, 12), (-156, 12)]),
           d.fill(Linear((0, -15.2), (0, 12), [(0, '#8B401D'), (100, '#E9833A'),
                                                (255, '#6F240C')])), dark)
    d.path(poly([(-120, -9), (122, -9), (126, 7), (-124, 7)]),
           d.fill(Linear((0, -9), (0, 7), [(0, '#6F240C'), (255, '#8B401D')])), dark)
    d.path(poly([(-116, -6), (118, -6), (121, 4.5), (-119, 4.5)]),
           d.fill(Linear((-120, 0), (120, 0), [(0, '#8B401D'), (128, '#E9833A'),
                                              (255, '#8B401D')])))
    d.fit(-157.95, -15.2, 160, 29.6, strokes=False)
    write('piano_name_board.art', d.text())


def support():
    d = Drawing(35, 'DefineShape4', 'Half of the central support: tapered square column with a\n'
                'block at its top and an orange foot block.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    d.path(rect(-21.65, -86.25, 22.5, -62), d.fill(Linear((-21.65, 0), (22.5, 0), BROWN)), dark)
    d.path(poly([(-14, -62), (22.5, -62), (22.5, 58), (-8, 58)]),
           d.fill(Linear((-14, 0), (22.5, 0), [(0, '#6F240C'), (110, '#AB5F31'),
                                              (255, '#8B401D')])), dark)
    d.path(poly([(-8, -62), (0, -62), (3, 58), (-4, 58)]), d.fill(Solid('#71260D')))
    d.path(rect(-18, 58, 22.5, 85.7), d.fill(Linear((0, 58), (0, 85.7), [(0, '#FF9966'),
                                                                         (255, '#CC6600')])),
           dark)
    d.fit(-21.65, -86.25, 22.5, 85.7, strokes=False)
    write('piano_support.art', d.text())


def case():
    d = Drawing(37, 'DefineShape4', 'Case rim, the lid raised to the upper left on its prop\n'
                'stick, and the open interior with hammers, strings and the damper block.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    olive = d.line(1, '#333300')
    gold_edge = d.line(1, '#996600')
    # Lid: hinged along the back of the case, raised up and to the left; its underside faces us.
    hinge_l, hinge_r = (-148, -80), (88, -78)
    free_l, free_r = (-169.1, -158), (-6, -186.9)
    d.path(poly([hinge_l, hinge_r, free_r, free_l]),
           d.fill(Linear((40, -80), (-90, -180), [(0, '#6F240C'), (70, '#8B401D'),
                                                  (150, '#AB5F31'), (255, '#8B401D')])), dark)
    # A soft gleam across the lid's underside.
    d.path(poly([(-60, -82), (10, -81), (-70, -170), (-110, -160)]),
           d.fill(Linear((-20, -82), (-90, -165), [(0, '#AB5F31'), (255, '#E9833A')])))
    # The lid's thick free edge.
    d.path(poly([free_l, free_r, (free_r[0] + 3, free_r[1] + 6), (free_l[0] + 3, free_l[1] + 6)]),
           d.fill(Linear(free_l, free_r, [(0, '#E9833A'), (255, '#AB5F31')])), dark)
    # Case body behind the front: straight left side, curved tail to the right.
    body = Path().move(-169.1, -20).line(-152, -84).cubic(-60, -90, 60, -92, 120, -84)
    body.cubic(160, -78, 169.6, -52, 169.6, -20).close()
    d.path(body, d.fill(Linear((0, -90), (0, -20), [(0, '#E9833A'), (120, '#AB5F31'),
                                                    (255, '#6F240C')])), dark)
    # Open interior: the gold plate over the soundboard.
    inner = Path().move(-158, -22).line(-144, -78).cubic(-58, -83, 58, -85, 114, -78)
    inner.cubic(150, -73, 158, -52, 158, -22).close()
    d.path(inner, d.fill(Linear((0, -82), (0, -22), [(0, '#8B401D'), (255, '#4A1405')])), dark)
    plate = Path().move(-150, -26).line(-138, -74).cubic(-56, -79, 56, -80, 108, -74)
    plate.cubic(140, -69, 150, -50, 150, -26).close()
    d.path(plate, d.fill(Linear((-150, 0), (150, 0), [(0, '#CC9933'), (90, '#FFCC66'),
                                                      (170, '#CC9933'), (255, '#996600')])),
           gold_edge)
    for cx, cy, rx, ry in ((-90, -64, 14, 5), (-20, -68, 16, 5.5), (50, -67, 15, 5),
                           (110, -58, 10, 4)):
        d.path(ellipse(cx, cy, rx, ry), d.fill(Solid('#4A1405')), gold_edge)
    # Strings run from the front to the back, narrowing a little with the distance.
    strings = Path()
    for k in range(56):
        x_front = -146 + k * 5.3
        x_back = -132 + k * 4.5
        y_back = -72 + abs(x_back) * 0.02 if x_back < 100 else -70 + (x_back - 100) * 0.35
        strings.move(x_front, -30).line(x_back, y_back)
    d.path(strings, None, d.line(0.5, '#CCAA66'))
    # Damper block: purple and lavender stripes.
    for k in range(26):
        x0 = -143 + k * 11
        colour = ('#853795', '#DFDFFF', '#54235F', '#BCACCA')[k % 4]
        d.path(poly([(x0, -40), (x0 + 11, -40), (x0 + 11.3, -33), (x0 + 0.3, -33)]),
               d.fill(Solid(colour)), same_layer=k > 0)
    d.path(rect(-143, -40, 143.3, -33), None, olive)
    # Hammers in a row just behind the front rim.
    for k in range(48):
        x = -147 + k * 6.2
        d.path(rrect_path(x, -31, x + 4.6, -22, 1.2),
               d.fill(Linear((x, 0), (x + 4.6, 0), [(0, '#E0B050'), (255, '#996600')])),
               same_layer=k > 0)
    # Front rim of the case.
    d.path(poly([(-169.1, -22), (169.6, -22), (169.6, -4.25), (-169.1, -4.25)]),
           d.fill(Linear((0, -22), (0, -4.25), [(0, '#FF9966'), (60, '#E9833A'),
                                                (190, '#AB5F31'), (255, '#6F240C')])), dark)
    # Prop stick from the right of the case up to the lid, with gold fittings at both ends.
    foot, top = (96, -60), (-52, -166)
    d.path(poly([(foot[0] - 2, foot[1]), (foot[0] + 2, foot[1]), (top[0] + 2, top[1]),
                 (top[0] - 2, top[1])]),
           d.fill(Linear((top[0] - 2, 0), (top[0] + 2, 0), [(0, '#AB5F31'), (255, '#6F240C')])),
           dark)
    d.path(ellipse(foot[0], foot[1], 5, 3), d.fill(Solid('#FFCC00')), gold_edge)
    d.path(ellipse(top[0], top[1], 4.5, 3), d.fill(Solid('#F0A302')), gold_edge)
    # Gold hinges along the back.
    for t in (0.15, 0.5, 0.85):
        x = hinge_l[0] + (hinge_r[0] - hinge_l[0]) * t
        y = hinge_l[1] + (hinge_r[1] - hinge_l[1]) * t
        d.path(rect(x - 7, y - 3, x + 7, y + 2),
               d.fill(Linear((x - 7, 0), (x + 7, 0), [(0, '#FFCC00'), (255, '#F0A302')])),
               gold_edge)
    d.fit(-169.1, -186.9, 169.6, -4.25, strokes=False)
    write('piano_case.art', d.text())


def rrect_path(x0, y0, x1, y1, r):
    from artgen import rrect
    return rrect(x0, y0, x1, y1, r)


def front_rail():
    d = Drawing(142, 'DefineShape4', 'Front rail: a dark red board with seven sunken panels, each\n'
                'crossed by an X.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    d.path(poly([(-185.2, 48.4), (187.5, 48.4), (184, 77.25), (-182, 77.25)]),
           d.fill(Linear((0, 48.4), (0, 77.25), [(0, '#660000'), (128, '#A55123'),
                                                  (255, '#660000')])), dark)
    width = 372.7 / 7
    for k in range(7):
        x0 = -185.2 + k * width + 5
        x1 = x0 + width - 10
        y0, y1 = 53, 73
        d.path(rect(x0, y0, x1, y1), d.fill(Linear((0, y0), (0, y1), [(0, '#330000'),
                                                                       (255, '#660000')])), dark)
        xs = d.fill(Linear((x0, y0), (x1, y1), [(0, '#6F240C'), (128, '#AB5F31'),
                                               (255, '#6F240C')]))
        t = 2.2
        d.path(poly([(x0 + t, y0), (x0, y0 + t * 0.6), (x1 - t, y1), (x1, y1 - t * 0.6)]), xs)
        d.path(poly([(x1 - t, y0), (x1, y0 + t * 0.6), (x0 + t, y1), (x0, y1 - t * 0.6)]), xs)
    d.fit(-185.2, 48.4, 187.5, 77.25, strokes=False)
    write('piano_front_rail.art', d.text())


if __name__ == '__main__':
    shadows()
    leg()
    cheek()
    name_board()
    support()
    case()
    front_rail()
