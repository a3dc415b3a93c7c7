#!/usr/bin/env python3
"""Draws Kilnworks' own pictures as SVG: the image buttons (an up "U" and a pressed "D" picture
each), the About picture and the application icon. Run it from this folder to redraw images/."""
import os

SIZE = 26
FACE_UP, FACE_DOWN = "#e9e3d7", "#d8d0c1"
LIGHT, SHADOW, OUTLINE = "#ffffff", "#8c8070", "#3d352c"

GLYPHS = {
    # A folder: its tab behind, its front flap open towards the viewer.
    "IDB_OPEN": """
  <path d="M5 8 h5 l2 2 h9 v10 h-16 z" fill="#c98f2a" stroke="#6b4a12" stroke-width="1"/>
  <path d="M5 20 l2.5 -7 h15 l-2.5 7 z" fill="#f0c45c" stroke="#6b4a12" stroke-width="1"/>""",
    # A diskette: shutter at the top, label at the bottom.
    "IDB_SAVEF": """
  <rect x="5" y="5" width="16" height="16" rx="1.5" fill="#34507a" stroke="#1b2a40"/>
  <rect x="9" y="5.5" width="8" height="5" fill="#c9ced6"/>
  <rect x="14" y="6.5" width="2" height="3" fill="#34507a"/>
  <rect x="7.5" y="13" width="11" height="7" fill="#fbfaf5"/>
  <path d="M9 15.5 h8 M9 17.5 h6" stroke="#8a94a3" stroke-width="0.8"/>""",
    # A kiln's flame.
    "IDB_COMPILE": """
  <path d="M13 3.5 C16 8 20 10 19 15.5 C18.5 19.5 16 21.5 13 21.5 C10 21.5 7.2 19.5 7 15.5
           C6.8 12 9 10.5 9.5 8 C11 9.5 11 11 11.5 12 C12.5 9.5 13.5 7 13 3.5 z"
        fill="#e2521d" stroke="#7a2408" stroke-width="0.9"/>
  <path d="M13 11 C14.5 13.5 16.5 15 15.8 17.8 C15.3 19.6 14.2 20.3 13 20.3 C11.6 20.3 10.3 19.4
           10.3 17.6 C10.3 15.8 11.8 15 12.2 13.6 C12.8 14.5 13.3 13 13 11 z" fill="#f8c13a"/>""",
    # A stop sign: the face of a start button while its job runs.
    "IDB_STOP": """
  <path d="M9.7 4.5 h6.6 l4.7 4.7 v6.6 l-4.7 4.7 h-6.6 l-4.7 -4.7 v-6.6 z" fill="#c8261f"
        stroke="#5e0f0b" stroke-width="0.9"/>
  <rect x="9" y="9" width="8" height="8" fill="#ffffff"/>""",
    # A pencil lying from top right to bottom left.
    "IDB_EDIT": """
  <g transform="rotate(45 13 13)">
    <rect x="10.5" y="2.5" width="5" height="4" fill="#e98f9f" stroke="#5a3a20" stroke-width="0.8"/>
    <rect x="10.5" y="6.5" width="5" height="1.5" fill="#b9b9b9" stroke="#5a3a20" stroke-width="0.8"/>
    <rect x="10.5" y="8" width="5" height="10" fill="#f2c230" stroke="#5a3a20" stroke-width="0.8"/>
    <path d="M10.5 18 L13 23 L15.5 18 z" fill="#f1d9b0" stroke="#5a3a20" stroke-width="0.8"/>
    <path d="M12.2 21.4 L13 23 L13.8 21.4 z" fill="#3d352c"/>
  </g>""",
    # A QC script page with a folded corner.
    "IDB_EDITQC": """
  <path d="M6 3.5 h10 l4 4 v15 h-14 z" fill="#fdfcf7" stroke="#4a4238" stroke-width="0.9"/>
  <path d="M16 3.5 v4 h4" fill="#ddd6c8" stroke="#4a4238" stroke-width="0.9"/>
  <text x="13" y="18" font-family="DejaVu Sans, sans-serif" font-size="7" font-weight="bold"
        text-anchor="middle" fill="#2a5b8f">QC</text>
  <path d="M8 9.5 h6 M8 11.5 h9" stroke="#a39a8b" stroke-width="0.8"/>""",
    # A question mark on a blue disc.
    "IDB_HELP": """
  <circle cx="13" cy="13" r="8.5" fill="#2f6db5" stroke="#173a63" stroke-width="0.9"/>
  <path d="M10 10.5 C10 7.8 16 7.8 16 10.6 C16 12.6 13 12.7 13 15" fill="none" stroke="#ffffff"
        stroke-width="2" stroke-linecap="round"/>
  <circle cx="13" cy="18" r="1.3" fill="#ffffff"/>""",
    # A tray with an arrow rising out of it.
    "IDB_LOAD": """
  <path d="M4.5 15 v5.5 h17 v-5.5" fill="none" stroke="#4a4238" stroke-width="1.6"/>
  <path d="M13 3.5 L18.5 9.5 h-3.5 v7 h-4 v-7 h-3.5 z" fill="#3f9a4a" stroke="#1e5425" stroke-width="0.9"/>""",
    # A tray with an arrow going down into it.
    "IDB_SAVE": """
  <path d="M4.5 15 v5.5 h17 v-5.5" fill="none" stroke="#4a4238" stroke-width="1.6"/>
  <path d="M13 18 L18.5 12 h-3.5 v-8 h-4 v8 h-3.5 z" fill="#2f6db5" stroke="#173a63" stroke-width="0.9"/>""",
    # An eye.
    "IDB_VIEW": """
  <path d="M3.5 13 C7 7.5 19 7.5 22.5 13 C19 18.5 7 18.5 3.5 13 z" fill="#ffffff" stroke="#3d352c"
        stroke-width="1"/>
  <circle cx="13" cy="13" r="3.6" fill="#3b7d6e"/>
  <circle cx="13" cy="13" r="1.6" fill="#10201c"/>
  <circle cx="14.2" cy="11.8" r="0.7" fill="#ffffff"/>""",
    # Three sliders.
    "IDB_OPTIONS": """
  <path d="M5 8 h16 M5 13 h16 M5 18 h16" stroke="#4a4238" stroke-width="1.4"/>
  <rect x="14" y="5.5" width="3" height="5" rx="0.8" fill="#d9822b" stroke="#5e3610" stroke-width="0.8"/>
  <rect x="8" y="10.5" width="3" height="5" rx="0.8" fill="#d9822b" stroke="#5e3610" stroke-width="0.8"/>
  <rect x="16" y="15.5" width="3" height="5" rx="0.8" fill="#d9822b" stroke="#5e3610" stroke-width="0.8"/>""",
}


def button(glyph, pressed):
    face = FACE_DOWN if pressed else FACE_UP
    top_left, bottom_right = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    shift = ' transform="translate(1 1)"' if pressed else ""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <rect x="0.5" y="0.5" width="{SIZE - 1}" height="{SIZE - 1}" fill="{face}" stroke="{OUTLINE}"/>
  <path d="M1.5 {SIZE - 2} V1.5 H{SIZE - 2}" fill="none" stroke="{top_left}"/>
  <path d="M1.5 {SIZE - 1.5} H{SIZE - 1.5} V1.5" fill="none" stroke="{bottom_right}"/>
  <g{shift}>{glyph}
  </g>
</svg>
"""


KILN = """
  <path d="M{x0} {y1} V{ym} A{r} {r} 0 0 1 {x1} {ym} V{y1} z" fill="#9c4a2f" stroke="#4a1f12" stroke-width="{sw}"/>
  {bricks}
  <path d="M{ax0} {y1} V{aym} A{ar} {ar} 0 0 1 {ax1} {aym} V{y1} z" fill="#2b120b"/>
  <path d="M{fx} {fy1} C{fc1} {fy0} {fc2} {fy0} {fx2} {fy1} z" fill="#f39c1e"/>
"""


def kiln(cx, base, width, height, sw):
    r = width / 2
    brick_lines = bricks(cx - r, cx + r, base - height + r * 0.6, base, max(4, height // 8))
    x0, x1 = cx - r, cx + r
    ym = base - height + r
    ar = r * 0.45
    ax0, ax1 = cx - ar, cx + ar
    aym = base - ar * 1.3
    return KILN.format(bricks=brick_lines, x0=x0, x1=x1, y1=base, ym=ym, r=r, sw=sw, ax0=ax0, ax1=ax1, aym=aym, ar=ar,
                       fx=cx - ar * 0.8, fx2=cx + ar * 0.8, fy1=base, fy0=base - ar * 2.2,
                       fc1=cx - ar * 0.2, fc2=cx + ar * 0.2)


def bricks(x0, x1, y0, y1, step):
    lines = []
    y = y0 + step
    row = 0
    while y < y1:
        lines.append(f"M{x0} {y} H{x1}")
        y += step
        row += 1
    return f'<path d="{" ".join(lines)}" stroke="#6e321f" stroke-width="0.6" opacity="0.7"/>'


def about_picture():
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="360" height="90" viewBox="0 0 360 90">
  <defs>
    <linearGradient id="dusk" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#2a2438"/>
      <stop offset="1" stop-color="#8a4b3a"/>
    </linearGradient>
  </defs>
  <rect width="360" height="90" fill="url(#dusk)"/>
  <rect y="78" width="360" height="12" fill="#3a2a22"/>
  {kiln(52, 78, 56, 64, 1.5)}
  <text x="100" y="48" font-family="DejaVu Serif, serif" font-size="30" font-weight="bold"
        fill="#f6e7c8">Kilnworks</text>
  <text x="102" y="68" font-family="DejaVu Sans, sans-serif" font-size="11" fill="#e8c9a0">Tallowmere's model and material workshop</text>
</svg>
"""


def app_icon():
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect x="2" y="2" width="60" height="60" rx="10" fill="#2f2a3a"/>
  {kiln(32, 54, 40, 46, 1.5)}
  <rect x="6" y="54" width="52" height="4" rx="1" fill="#5b4334"/>
</svg>
"""


def main():
    os.makedirs("images", exist_ok=True)
    for name, glyph in GLYPHS.items():
        for suffix, pressed in (("U", False), ("D", True)):
            with open(f"images/{name}{suffix}.svg", "w") as out:
                out.write(button(glyph, pressed))
    with open("images/about.svg", "w") as out:
        out.write(about_picture())
    with open("images/kilnworks.svg", "w") as out:
        out.write(app_icon())


if __name__ == "__main__":
    main()
