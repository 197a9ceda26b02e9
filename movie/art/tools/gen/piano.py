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
    d = Drawing(32, 'DefineShape4', 'Curved cheek of the case beside the keys.')
    d.flags = ['scaling-strokes']
    dark = d.line(1, '#330000')
    body = Path().move(-52.05, -79.7).line(30, -79.7).cubic(52, -79.7, 52, -50, 40, -30)
    body.cubic(28, -10, 30, 10, 46, 25).cubic(58, 38, 52, 79.75, 20, 79.75)
    body.line(-52.05, 79.75).close()
    d.path(body, d.fill(Linear((-52, 0), (52, 0), [(0, '#6F240C'), (150, '#AB5F31'),
                                                  (255, '#6F240C')])), dark)
    gleam = Path().move(34, -70).cubic(46, -60, 44, -42, 34, -28).cubic(40, -44, 40, -58, 34, -70)
    gleam.close()
    d.path(gleam, d.fill(Solid('#FF9966')))
    gleam2 = Path().move(44, 34).cubic(52, 46, 48, 64, 34, 72).cubic(44, 60, 46, 46, 44, 34).close()
    d.path(gleam2, d.fill(Solid('#FF9966')))
    d.path(rect(-48, -75, -40, 75), d.fill(Linear((-48, 0), (-40, 0), [(0, '#8B401D'),
                                                                     (255, '#6F240C')])))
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
    gold = d.line(1, '#996600')
    # Lid, raised behind the case to the upper left.
    lid = poly([(-169.1, -62), (-150, -186.9), (95, -150), (150, -66)])
    d.path(lid, d.fill(Linear((-160, -180), (120, -60), [(0, '#8B401D'), (90, '#AB5F31'),
                                                        (200, '#6F240C'), (255, '#4A1405')])),
           dark)
    d.path(poly([(-160, -66), (-145, -170), (85, -140), (138, -66)]),
           d.fill(Linear((-150, -170), (130, -66), [(0, '#6F240C'), (255, '#3F0000')])))
    # Interior: soundboard with strings.
    interior = poly([(-160, -62), (158, -62), (152, -12), (-154, -12)])
    d.path(interior, d.fill(Linear((0, -62), (0, -12), [(0, '#E9B36A'), (255, '#B8753A')])))
    for k in range(40):
        x = -150 + k * 7.5
        d.path(poly([(x, -60), (x + 4, -22)], closed=False), None, gold, same_layer=k > 0)
    # Damper block: purple and lavender stripes.
    for k in range(24):
        x0 = -140 + k * 11.5
        colour = ('#853795', '#DFDFFF', '#54235F', '#BCACCA')[k % 4]
        d.path(rect(x0, -36, x0 + 11.5, -29), d.fill(Solid(colour)), same_layer=k > 0)
    # Hammers in a row near the front.
    for k in range(44):
        x = -148 + k * 6.8
        d.path(rect(x, -24, x + 4.5, -15), d.fill(Linear((x, 0), (x + 4.5, 0),
                                                        [(0, '#CC9933'), (255, '#996600')])),
               same_layer=k > 0)
    # Rim around the interior.
    rim_outer = poly([(-169.1, -70), (169.6, -70), (163, -4.25), (-165, -4.25)])
    rim_inner = poly([(-160, -62), (158, -62), (152, -12), (-154, -12)]).reversed()
    d.path(Path(rim_outer.cmds + rim_inner.cmds),
           d.fill(Linear((0, -70), (0, -4.25), [(0, '#E9833A'), (120, '#AB5F31'),
                                                 (255, '#6F240C')])), dark)
    # Prop stick with gold fittings.
    d.path(poly([(40, -62), (44, -62), (-8, -160), (-12, -160)]),
           d.fill(Linear((0, 0), (6, 0), [(0, '#AB5F31'), (255, '#6F240C')])), dark)
    d.path(ellipse(42, -63, 4, 2.5), d.fill(Solid('#FFCC00')), gold)
    d.path(ellipse(-10, -160, 4, 2.5), d.fill(Solid('#F0A302')), gold)
    for x in (-120, -20, 80):
        d.path(rect(x, -71, x + 12, -67), d.fill(Linear((x, 0), (x + 12, 0),
                                                        [(0, '#FFCC00'), (255, '#F0A302')])), gold)
    d.fit(-169.1, -186.9, 169.6, -4.25, strokes=False)
    write('piano_case.art', d.text())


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
