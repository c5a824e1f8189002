// The intro's light: a soft glow around the product icon that grows with the start-up's
// energy, breathes slowly and flashes once when start-up completes. Premultiplied output.
#ifdef GL_ES
precision mediump float;
#endif

// 0 canvas width, 1 canvas height, 2..5 light box (left, top, width, height),
// 6..8 colour, 9 intensity, 10 time (s), 11 energy, 12 progress, 13 flash, 14..15 centre.
uniform float u[16];
// Size of the framebuffer the frame is rendered into; the canvas is mapped onto it.
uniform vec2 uTarget;

void main()
{
    vec2 canvas = vec2(u[0], u[1]);
    vec2 p = vec2(gl_FragCoord.x / uTarget.x * canvas.x,
                  (1.0 - gl_FragCoord.y / uTarget.y) * canvas.y);
    vec2 boxCentre = vec2(u[2] + 0.5 * u[4], u[3] + 0.5 * u[5]);
    vec3 colour = vec3(u[6], u[7], u[8]);
    float time = u[10];
    float glow = clamp(u[11] * u[9], 0.0, 1.0);
    vec2 centre = vec2(u[14], u[15]);

    float radius = 0.75 * u[4] * (1.0 + 0.05 * sin(time * 1.6) + 0.1 * u[12]);
    float d = length(p - boxCentre) / radius;
    float a = 0.55 * glow * clamp(1.0 - d, 0.0, 1.0);

    float angle = atan(p.y - centre.y, p.x - centre.x);
    float rays = 0.5 + 0.5 * sin(angle * 5.0 + time * 0.7);
    a *= mix(0.82, 1.0, rays);

    float flash = u[13];
    if (flash > 0.0 && flash < 1.0) {
        float f = sin(flash * 3.14159265);
        float df = length(p - centre) / (1.2 * u[5]);
        float af = 0.8 * f * glow * clamp(1.0 - df, 0.0, 1.0);
        a = a + af * (1.0 - a);
    }
    gl_FragColor = vec4(colour * a, a);
}
