#version 440
// The faction background: the picture lit by a soft glow about the upper
// middle and a faint vertical beam, both in the faction's tints.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 glow_tint;
    vec4 beam_tint;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec4 c = texture(source, qt_TexCoord0);
    vec2 p = qt_TexCoord0;
    float glow = smoothstep(0.75, 0.0, distance(p, vec2(0.5, 0.36)));
    float beam = exp(-pow((p.x - 0.5) * 7.0, 2.0)) * (1.0 - p.y) * 0.8;
    vec3 lit = c.rgb * mix(vec3(1.0), glow_tint.rgb, 0.35)
             + glow_tint.rgb * glow * 0.16 + beam_tint.rgb * beam * 0.12;
    fragColor = vec4(lit * c.a, c.a) * qt_Opacity;
}
