// Shared by the quad fragment shaders: how each quad type shades the
// texture sample s at the unit-square position unit.
//   0 default, 1 main: the sample tinted by col
//   2 bitmap font: col with the glyph coverage (red channel) as alpha
//   3 gradient: col at the top blending into col2 at the bottom, times the sample
//   4 distance-field font: alpha from the distance (red channel) between the
//     edges ud.x and ud.y; with udi.x = 1 an outline in col2 around it
// grayscale = 1 turns the result gray.
uniform vec4 col;
uniform vec4 col2;
uniform int typ;
uniform vec2 ud;
uniform ivec2 udi;
uniform int grayscale;

vec4 quad_shade(vec4 s, vec2 unit) {
  vec4 c;
  if (typ == 2) {
    c = vec4(col.rgb, col.a * s.r);
  } else if (typ == 3) {
    c = mix(col2, col, clamp(unit.y, 0.0, 1.0)) * s;
  } else if (typ == 4) {
    float lo = min(ud.x, ud.y);
    float hi = max(ud.x, ud.y) + 0.0001;
    float body = smoothstep(lo, hi, s.r);
    if (udi.x == 1) {
      float width = hi - lo + 0.1;
      float outline = smoothstep(lo - width, lo, s.r);
      c = vec4(mix(col2.rgb, col.rgb, body), max(body * col.a, outline * col2.a));
    } else {
      c = vec4(col.rgb, col.a * body);
    }
  } else {
    c = s * col;
  }
  if (grayscale == 1) {
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c = vec4(g, g, g, c.a);
  }
  return c;
}
