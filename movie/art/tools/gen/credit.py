"""The credit layer's drawings: the maker's logo and contact block, the credit line's font and
text, and the signature line. The maker is an invented one under the reserved example domain."""

from artgen import Drawing, Path, Solid, rect, ellipse, lettering, glyphs, write, fmt

SANS = 'Noto Sans CJK SC'
SERIF = 'Noto Serif CJK SC'
MAKER = '示例工坊'
CREDIT = MAKER + '出品'
WEB = 'www.studio.example'


def joined(paths):
    whole = Path()
    for p in paths:
        whole.extend(p)
    return whole


def credit_block():
    d = Drawing(1, 'DefineShape2', 'The maker\'s logo (red and grey) and contact block (black).')
    red = d.fill(Solid('#CC0000'))
    grey = d.fill(Solid('#808080'))
    black = d.fill(Solid('#000000'))
    white = d.fill(Solid('#FFFFFF'))
    # Logo: a red disc holding three white keys, the maker's name in red, its Latin name in grey.
    d.path(ellipse(160, 46.46, 34, 34), red)
    d.layer()
    for k in range(3):
        x = 141 + k * 13.5
        d.path(Path().move(x, 30).line(x + 10, 30).line(x + 10, 62).quad(x + 10, 66, x + 6, 66)
               .line(x + 4, 66).quad(x, 66, x, 62).close(), white)
    d.path(rect(137, 27, 183, 29.5), white)
    d.layer()
    d.path(joined(lettering(SANS, 700, MAKER, 40, 212, 52)[0]), red)
    d.path(joined(lettering(SANS, 400, 'EXAMPLE WORKSHOP', 13, 213, 75, spacing=1.6)[0]), grey)
    # Rules above and below the contact area, across the whole block.
    d.path(rect(34.85, 134, 546.05, 136), grey)
    d.path(rect(34.85, 367.06, 546.05, 369.06), grey)
    lines = ['公司：' + MAKER,
             '地址：示例市示例路 1 号',
             '邮编：000000',
             '网址：' + WEB,
             '电话：000-00000000',
             '传真：000-00000001']
    for k, text in enumerate(lines):
        baseline = 211.4 + 29 * k + 5
        d.path(joined(lettering(SANS, 400, text, 12, 57, baseline)[0]), black)
    d.fit(34.85, 12.46, 546.05, 369.06)
    write('credit_block.art', d.text())


def credit_font_and_text():
    g = glyphs(SERIF, 400, CREDIT)
    out = ['# Font of the credit line: the six glyphs of "%s", in units of a 1024 em.' % CREDIT,
           '# Outlines from Noto Serif CJK SC (SIL Open Font Licence, see LICENSES).',
           'character 2 DefineFont3',
           'name "宋体"']
    for ch in CREDIT:
        out.append('glyph %s %s' % (ch, g[ch][1].data()))
    write('credit_font.art', '\n'.join(out) + '\n')
    write('credit_line.art', """# The maker's credit line in font 2.
character 4 DefineText
record font 2 height 32 colour #000000 x 0 y 28 advance 32 text "%s"
""" % CREDIT)


def signature():
    d = Drawing(8, 'DefineShape', 'Signature line: small brown lettering at the bottom centre.')
    brown = d.fill(Solid('#663300'))
    d.path(joined(lettering(SERIF, 400, 'studio.example', 20, 0, 0)[0]), brown)
    d.fit(236.65, 341.8, 313.35, 359.55)
    write('signature.art', d.text())


if __name__ == '__main__':
    credit_block()
    credit_font_and_text()
    signature()
