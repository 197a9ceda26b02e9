"""The loading screen's drawings: progress bar parts, loading label, loading card, hotspot."""

from artgen import Drawing, Path, Raw, Solid, Linear, rect, ellipse, lettering, write, fmt

SANS = 'Noto Sans CJK SC'


def progress_images():
    # Track: a light grey bar with rounded ends, a soft top light and ten cells.
    cells = ''.join('rect %s 2 1 21 #B4B4B4\n' % fmt(53.9 * k - 0.5) for k in range(1, 10))
    write('progress_track.art', """# Image of the progress track: a light grey bar with rounded ends, ten cells.
character 9 DefineBitsLossless2
size 539 25
rrect 0 0 539 25 12.5 #A6A6A6
rrect 1 1 537 23 11.5 vgrad 1 24 0:#FBFBFB 110:#EEEEEE 255:#D2D2D2
clip 1 1 537 23 11.5
%srect 2 1.5 535 7 #FFFFFF60
""" % cells)
    # Fill: blue, light at the left and deeper to the right, with the same cell lines.
    cells = ''.join('rect %s 0 1 21 #1A4F9C90\n' % fmt(53.9 * k - 2.5) for k in range(1, 10))
    write('progress_fill.art', """# Image of the progress fill: light blue at the left, deeper to the right, cell lines.
character 12 DefineBitsLossless2
size 535 21
rrect 0 0 535 21 10.5 hgrad 0 535 0:#72A9EC 128:#4A88DB 255:#1F5FBF
clip 0 0 535 21 10.5
rect 0 0 535 21 vgrad 0 21 0:#FFFFFF60 90:#FFFFFF00 170:#00000000 255:#00000028
%s""" % cells)
    write('progress_track_shape.art', """# Progress track: image 9 one pixel per px, centred.
character 10 DefineShape
fill track bitmap 9 clipped matrix 1 0 0 1 -269.5 -12.5
path track - M -269.5 -12.5 H 269.5 V 12.5 H -269.5 Z
""")
    write('progress_fill_shape.art', """# Progress fill: image 12 one pixel per px, centred.
character 13 DefineShape
fill blue bitmap 12 clipped matrix 1 0 0 1 -267.5 -10.5
path blue - M -267.5 -10.5 H 267.5 V 10.5 H -267.5 Z
""")
    write('progress_mask_morph.art', """# Growing progress mask: from a 1 px sliver at the left to the full fill.
character 11 DefineMorphShape
fill red solid #FF0000 #FF0000
line hair 0 #00000000 0 #00000000
path red hair M -262.8 -10.8 H -261.8 V 9.2 H -262.8 Z
to M -261.75 -10.75 H 262.2 V 9.25 H -261.75 Z
""")
    write('progress_mask_full.art', """# Full progress mask, with a zero-width transparent outline.
character 14 DefineShape3
fill red solid #FF0000
line hair 0 #00000000
path red hair M -261.75 -10.75 H 262.2 V 9.25 H -261.75 Z
""")
    write('progress_mask_plain.art', """# Full progress mask without outline.
character 15 DefineShape
fill red solid #FF0000
path red - M -261.75 -10.75 H 262.2 V 9.25 H -261.75 Z
""")


def hotspot():
    write('hotspot.art', """# Hit area of the credit hotspot.
character 6 DefineShape
fill black solid #000000
path black - M 0 0 H 48 V 14 H 0 Z
""")


def surround():
    write('stage_surround.art', """# Stage surround: black all round the stage, covering what the scenery draws outside it.
character 144 DefineShape4
fill black solid #000000
line edge 1 #000000
path black edge M -315.4 -156.85 H 924.05 V 606.95 H -315.4 Z M 0 0 V 400.65 H 549 V 0 Z
""")


def loading_label():
    # Spaced grey capitals 6.1 px high from x -34.45, baseline at y 2.7.
    cap = 6.1
    size = cap / 0.733 * 1.0  # Noto's capitals stand 0.733 em high
    for n, cid in enumerate((17, 18, 19, 20)):
        d = Drawing(cid, 'DefineShape', 'Loading label: "LOADING"' + ' and %d dot%s' % (n, 's' if n != 1 else '') * (n > 0))
        grey = d.fill(Solid('#999999'))
        paths, width = lettering(SANS, 700, 'LOADING', size, 0, 0, spacing=1.9)
        letters = Path()
        for p in paths:
            letters.extend(p)
        d.path(letters, grey)
        # Fit the letters alone to the label's box, then add the dots beside them.
        d.fit(-34.45, -3.4, 19.3, 2.7)
        for k in range(n):
            x = 21.6 + 3.6 * k
            d.path(rect(x, 1.2, x + 1.5, 2.7), grey)
        write('loading_label_%d.art' % n, d.text())


def card():
    d = Drawing(24, 'DefineShape4', 'Loading card: black, with white "加载中" and three dots.')
    d.flags = ['scaling-strokes']
    d.layered = False  # three style groups: outline, black card, white lettering
    outline = d.line(1, '#000000')
    black = d.fill(Solid('#000000'))
    white = d.fill(Solid('#FFFFFF'))
    card_rect = rect(-48, -7, 680.95, 415.95)
    d.path(card_rect, None, outline)
    d.layer()
    d.path(card_rect, black)
    d.layer()
    boxes = [(69.4, 153.05), (165.4, 252.6), (261.25, 345.9)]
    for ch, (x0, x1) in zip('加载中', boxes):
        glyph = Drawing(0, '')
        paths, _ = lettering(SANS, 900, ch, 100, 0, 0)
        whole = Path()
        for p in paths:
            whole.extend(p)
        glyph.path(whole, 'x')
        glyph.fit(x0, 155.4, x1, 244.65, strokes=False)
        d.path(glyph.layers[0][0][2], white)
    for cx in (374.95, 422.95, 470.95):
        d.path(ellipse(cx, 225.8, 19.35 / 2, 19.35 / 2), white)
    write('loading_card.art', d.text())


if __name__ == '__main__':
    progress_images()
    hotspot()
    surround()
    loading_label()
    card()
