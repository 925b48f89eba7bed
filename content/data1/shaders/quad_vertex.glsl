// Shared by the quad vertex shaders: the unit-square vertex placed in the
// pixel rectangle QS and its texture coordinate in the rectangle TO.
uniform mat4 ModelMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjMatrix;
uniform vec4 QS;
uniform vec4 TO;

vec4 quad_position(vec3 v) {
  vec4 p = vec4(QS.x + v.x * QS.z, QS.y + v.y * QS.w, v.z, 1.0);
  return ProjMatrix * ViewMatrix * ModelMatrix * p;
}

vec2 quad_texcoord(vec2 t) {
  return vec2(TO.x + t.x * TO.z, TO.y + t.y * TO.w);
}
