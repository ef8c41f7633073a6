/*
 * Holds the GLSL sources for the sky, meshes, particles, trails and interface, and assembles the
 * sky and mesh fragment shaders from shared text plus preprocessor defines. A define removes
 * unwanted parts when the shader is compiled, while uniforms weigh or select among what remains.
 * Each vertex shader's outputs must match its fragment shader's inputs in name and type, and the
 * attribute locations must match the vertex arrays the drawing code sets up. The strings have no
 * state; the two assembling functions return a new string on each call.
 */
#include "app/Shaders.h"

#include <string>

namespace app::shaders {

// Shared noise helpers, pasted in front of the shaders that need them.
#define NOISE_GLSL                                                                                           \
    "float hash13(vec3 p){p=fract(p*0.1031);p+=dot(p,p.zyx+31.32);return fract((p.x+p.y)*p.z);}\n"           \
    "float vnoise(vec3 p){vec3 i=floor(p);vec3 f=fract(p);f=f*f*(3.0-2.0*f);\n"                              \
    " return "                                                                                               \
    "mix(mix(mix(hash13(i),hash13(i+vec3(1,0,0)),f.x),mix(hash13(i+vec3(0,1,0)),hash13(i+vec3(1,1,0)),f.x)," \
    "f.y),\n"                                                                                                \
    "  "                                                                                                     \
    "mix(mix(hash13(i+vec3(0,0,1)),hash13(i+vec3(1,0,1)),f.x),mix(hash13(i+vec3(0,1,1)),hash13(i+vec3(1,1,"  \
    "1)),f.x),f.y),f.z);}\n"                                                                                 \
    "float fbm(vec3 p){float s=0.0,a=0.5;for(int i=0;i<4;i++){s+=a*vnoise(p);p*=2.03;a*=0.5;}return s;}\n"

// Covers the viewport with one triangle and no vertex attributes: vertex numbers 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3), and clipping cuts off the excess. Depth and w are both 1, so the sky
// lies exactly on the far plane; with a depth buffer cleared to 1, the depth test must accept
// equal values or no sky appears. The position also goes out as vNdc, from which the fragment
// shader works back to a view ray.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The title sky is a daylight gradient in "_SkyColor"; the space sky is five distinct layers weighted
// by "_SelectSpace0".."_SelectSpace4", tinted by "_SpaceColor"; "_ChangeSpace1" blends the two.
// One pass draws every part that shows, each weighted by a uniform; SKY_PARTS (kSkyTitle, kSkySpace,
// SkyLayer(i)) says which parts a program holds, since a software rasteriser pays for every branch
// of a shader even when a uniform skips it. Drawn in one pass, the sky's pixels are written once
// instead of blended over up to seven times.
const char* const kSkyFragmentBody = NOISE_GLSL R"(
in vec2 vNdc;
out vec4 outColor;
uniform mat4 uInvViewProj;
uniform vec4 uSkyColor;
uniform vec4 uSpaceColor;
uniform float uTitle;   // the title sky's weight: 1 - _ChangeSpace1
uniform float uSpace;   // the space sky's: _ChangeSpace1
uniform float uLayer[5];  // each layer's: _ChangeSpace1 * _SelectSpace<i>
uniform float uTime;

vec3 stars(vec3 d, float density, float scale) {
    vec3 c = floor(d * scale);
    float h = hash13(c);
    if (h > density) return vec3(0.0);
    vec3 centre = (c + 0.5 + 0.35 * (vec3(hash13(c + 1.7), hash13(c + 3.1), hash13(c + 5.3)) - 0.5)) / scale;
    float dist = length(d - normalize(centre)) * scale;
    float twinkle = 0.7 + 0.3 * sin(uTime * (1.0 + 3.0 * h) + h * 40.0);
    vec3 tint = mix(vec3(0.7, 0.8, 1.0), vec3(1.0, 0.85, 0.7), hash13(c + 9.0));
    return tint * smoothstep(0.5, 0.0, dist) * twinkle;
}

vec3 layer0(vec3 d) {  // deep starfield
    return stars(d, 0.08, 90.0) * 1.2 + stars(d, 0.04, 220.0) * 0.8;
}
vec3 layer1(vec3 d) {  // nebula clouds
    float n = fbm(d * 2.5 + vec3(0.0, 0.0, uTime * 0.01));
    float m = fbm(d * 5.0 + n * 2.0);
    vec3 a = mix(vec3(0.5, 0.1, 0.6), vec3(0.1, 0.4, 0.9), m);
    return a * smoothstep(0.35, 0.8, n) * 0.9 + stars(d, 0.05, 120.0);
}
vec3 layer2(vec3 d) {  // galactic band
    float band = exp(-pow(dot(d, normalize(vec3(0.3, 1.0, 0.2))) * 4.0, 2.0));
    float dust = fbm(d * 8.0);
    vec3 c = mix(vec3(1.0, 0.8, 0.55), vec3(0.5, 0.6, 1.0), dust) * band * (0.3 + 0.7 * dust);
    return c + stars(d, 0.1 + 0.3 * band, 160.0);
}
vec3 layer3(vec3 d) {  // aurora ribbons
    float w = sin(d.x * 6.0 + fbm(d * 3.0 + uTime * 0.05) * 6.0 + uTime * 0.2);
    float r = smoothstep(0.75, 1.0, w) * smoothstep(-0.4, 0.6, d.y);
    return vec3(0.1, 1.0, 0.6) * r * 0.7 + vec3(0.6, 0.2, 1.0) * smoothstep(0.9, 1.0, -w) * 0.4 + stars(d, 0.05, 100.0);
}
vec3 layer4(vec3 d) {  // warp streaks
    vec2 q = d.xy / max(0.2, abs(d.z) + 0.2);
    float a = atan(q.y, q.x);
    float s = hash13(vec3(floor(a * 60.0), 1.0, 2.0));
    float streak = smoothstep(0.985, 1.0, s) * smoothstep(0.2, 2.0, length(q));
    return vec3(0.6, 0.8, 1.0) * streak * 1.2 + vec3(0.9, 0.3, 0.2) * fbm(d * 4.0) * 0.25 + stars(d, 0.05, 140.0);
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);

    float h = d.y;
    // Each part is weighed as if drawn alone into the picture: clamped to what a pixel holds.
    vec3 sky = vec3(0.0);
#if (SKY_PARTS & 1) != 0
    // Below the horizon the title sky sinks into a hazy dusk, so nothing under the scenery reads as sky.
    vec3 title = mix(uSkyColor.rgb * 1.15, uSkyColor.rgb * 0.45, smoothstep(0.0, 0.7, h));
    title = mix(title, uSkyColor.rgb * vec3(0.25, 0.3, 0.4), smoothstep(0.0, -0.25, h));
    title += vec3(1.0, 0.9, 0.8) * pow(max(0.0, 1.0 - abs(h + 0.05) * 3.0), 3.0) * 0.25;
    vec3 q = d * vec3(3.0, 8.0, 3.0) + uTime * 0.01;
    float cloud = 0.65 * vnoise(q) + 0.35 * vnoise(q * 2.3);
    title += vec3(1.0) * smoothstep(0.55, 0.8, cloud) * 0.12 * smoothstep(-0.1, 0.4, h);
    sky += clamp(title, 0.0, 1.0) * uTitle;
#endif
#if (SKY_PARTS & 2) != 0
    sky += clamp(uSpaceColor.rgb * (0.55 + 0.45 * (1.0 - abs(h))), 0.0, 1.0) * uSpace;
#endif
#if (SKY_PARTS & ~3) != 0
    vec3 tint = 0.6 + 0.6 * uSpaceColor.rgb;
#if (SKY_PARTS & 4) != 0
    sky += clamp(layer0(d) * tint * uLayer[0], 0.0, 1.0);
#endif
#if (SKY_PARTS & 8) != 0
    sky += clamp(layer1(d) * tint * uLayer[1], 0.0, 1.0);
#endif
#if (SKY_PARTS & 16) != 0
    sky += clamp(layer2(d) * tint * uLayer[2], 0.0, 1.0);
#endif
#if (SKY_PARTS & 32) != 0
    sky += clamp(layer3(d) * tint * uLayer[3], 0.0, 1.0);
#endif
#if (SKY_PARTS & 64) != 0
    sky += clamp(layer4(d) * tint * uLayer[4], 0.0, 1.0);
#endif
#endif
    outColor = vec4(sky, 1.0);
}
)";

// Bit 0 of parts keeps the title sky, bit 1 the space gradient and bits 2 to 6 the five layers, so
// 10 (2 + 8) compiles the gradient and layer1 only. A part left out here cannot be brought back by
// its uniform. The ray direction is the unprojected far point minus the near one, which cancels
// the eye's position, so the sky turns with the camera but does not shift as it moves. Title haze
// is brightest at h = -0.05, just under the horizon, and ends a third of a unit to either side.
std::string SkyFragment(int parts) {
    // GLSL wants the version line before any other code, and SKY_PARTS must be defined before the
    // body's #if lines test it; that is why the body carries neither. In the star helper, space is
    // cut into cells and a cell is lit when its hash is at most the density, so 0.08 lights
    // roughly 8 cells in 100. A larger scale makes the cells, and with them the stars, smaller.
    return "#version 330 core\n#define SKY_PARTS " + std::to_string(parts) + "\n" + kSkyFragmentBody;
}

// Locations 0 and 1 come from the mesh; 2 to 7 describe the instance, with its matrix passed as
// four columns because an attribute holds at most four floats. The normal goes through the
// matrix's upper 3x3, which is exact for rotation and even scaling, and normalising removes the
// scale. vLocal stays untransformed so that noise and ring patterns stick to the body as it moves
// and turns. vParams.x feeds the rock's noise offset or the planet's style, and vParams.y blends
// the lit result towards a flat bright colour.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec2 aParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColor;
out vec2 vParams;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = normalize(mat3(m) * aNormal);
    vLocal = aPos;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProj * w;
}
)";

// uShade: 0 rock, 1 gold, 2 planet, 3 ring, 4 plain solid, 5 background planet, 6 cave.
// The programs share this source: the full one with every surface, and one per kind of body
// (MESH_PLAIN, MESH_ROCK, MESH_GOLD, MESH_PLANET, MESH_RING, MESH_GLOW), so a body costs a software
// rasteriser only its own surface's noise: plain props (hills, models) none at all.
#define MESH_FS_HEAD                 \
    "in vec3 vWorld;\n"              \
    "in vec3 vNormal;\n"             \
    "in vec3 vLocal;\n"              \
    "in vec4 vColor;\n"              \
    "in vec2 vParams;\n"             \
    "out vec4 outColor;\n"           \
    "uniform vec3 uLight;\n"         \
    "uniform vec3 uEye;\n"           \
    "uniform int uShade;\n"          \
    "uniform vec3 uAmbientTop;\n"    \
    "uniform vec3 uAmbientBottom;\n" \
    "uniform int uGlow;\n"

// A software rasteriser runs every branch of a shader for every fragment, whatever the uniforms
// say, so noise called inside the per-body branches was paid for by every body: 24 octaves a
// fragment. Instead each body picks the points it samples, and two fields are evaluated once: an
// fbm, and a second that is one octave, or the fbm continued from it when the body wants that.
// The arithmetic of each body is the same as when every branch called its own noise.
const char* const kMeshFsSurfaces = NOISE_GLSL R"(
float fbmFrom(vec3 p, float first) {
    float s = 0.5 * first, a = 0.5;
    for (int i = 1; i < 4; i++) {
        p *= 2.03;
        a *= 0.5;
        s += a * vnoise(p);
    }
    return s;
}

// Where a planet of a style samples its two fields; true when the second goes on past one octave.
bool planetSamples(vec3 sphere, int style, out vec3 q1, out vec3 q2) {
    float ps = float(style);
    float pv = float(style / 8);
    int family = style % 8;
    q1 = sphere * (2.0 + 1.5 * pv) + ps * 1.7;
    if (family == 1) q2 = sphere * (5.0 + 3.0 * pv) + ps;
    else if (family == 2) q2 = sphere * (4.0 + 3.0 * pv) + ps;
    else if (family == 3) q2 = sphere * (3.0 + 2.0 * pv) + ps;
    else if (family == 4) q2 = sphere * 4.0 + 9.0 + ps;
    else q2 = sphere * 7.0 + ps;
    return family == 3 || family == 4;
}

vec3 planetSurface(vec3 p, int style, vec3 base, float n, float n2) {
    // Sixteen looks: eight families, each in two variants of scale and palette.
    float s = float(style);
    float v = float(style / 8);
    vec3 alt = v < 0.5 ? mix(base.gbr, vec3(1.0) - base, 0.35) : mix(base.brg, vec3(1.0), 0.3);
    int family = style % 8;
    if (family == 0) {            // banded gas giant
        float b = sin(p.y * (7.0 + 6.0 * v) + n * 4.0);
        return mix(base, alt, 0.5 + 0.5 * b);
    } else if (family == 1) {     // cratered moon
        float c = n2;
        float rim = smoothstep(0.55, 0.6, c) - smoothstep(0.6, 0.7, c);
        return base * (0.6 + 0.5 * n) * (1.0 - 0.3 * smoothstep(0.6, 0.75, c)) + rim * 0.3;
    } else if (family == 2) {     // ice world: caps and blue cracks
        float cap = smoothstep(0.5, 0.7, abs(p.y));
        float crack = smoothstep(0.03, 0.0, abs(n2 - 0.5));
        return mix(mix(base, vec3(0.8, 0.9, 1.0), 0.5), vec3(0.97), cap) * (0.85 + 0.2 * n) + crack * vec3(0.2, 0.5, 1.0);
    } else if (family == 3) {     // lava: dark crust, glowing veins
        float vein = smoothstep(0.045, 0.0, abs(n2 - 0.5));
        return base * 0.3 * (0.6 + n) + mix(vec3(1.0, 0.45, 0.1), vec3(1.0, 0.9, 0.3), v) * vein * 2.0;
    } else if (family == 4) {     // oceans and continents with clouds
        float land = smoothstep(0.48, 0.52, n);
        vec3 sea = mix(vec3(0.05, 0.2, 0.6), base, 0.3);
        vec3 c = mix(sea, mix(alt, vec3(0.3, 0.6, 0.2), 0.5 - 0.5 * v), land);
        return c + vec3(1.0) * smoothstep(0.62, 0.75, n2) * 0.5;
    } else if (family == 5) {     // crystal facets
        float facet = abs(sin(dot(floor(p * (4.0 + 3.0 * v) + s), vec3(12.9, 78.2, 37.7))));
        return mix(base, alt, facet) * (0.7 + 0.5 * n);
    } else if (family == 6) {     // storm giant with a great eye
        vec3 eye = normalize(vec3(0.6, 0.2 - 0.4 * v, -0.75));
        float d = length(p - eye);
        float swirl = sin(p.y * 12.0 + n * 6.0 + 8.0 * exp(-d * 4.0));
        vec3 c = mix(base, alt, 0.5 + 0.5 * swirl);
        return mix(c, vec3(0.9, 0.35, 0.2), smoothstep(0.32, 0.18, d));
    }
    // toxic swamp: mottled greens and yellow spots, or a dead grey rock with dark seas
    float spot = smoothstep(0.6, 0.66, n2);
    vec3 c = v < 0.5 ? mix(vec3(0.25, 0.45, 0.15), base, 0.4) * (0.6 + 0.6 * n) + spot * vec3(0.8, 0.8, 0.2)
                     : mix(vec3(0.5), base, 0.3) * (0.5 + 0.7 * n) - spot * 0.25;
    return c;
}
)";

const char* const kMeshFsMain = R"(
void main() {
    vec3 v = normalize(uEye - vWorld);
    vec3 n = normalize(vNormal);
    // Thin double-sided parts (rings, flat props) light from the side the eye sees.
    if (uShade == 3 && dot(n, v) < 0.0) n = -n;
    float alpha = uShade == 3 ? vColor.a * 0.8 : vColor.a;
#ifdef MESH_GLOW
    // Added light: bright where the body faces the eye, fading to nothing at its rim, so an energy
    // body reads as a glowing core rather than a flat disc.
    float facing = max(dot(n, v), 0.0);
    outColor = vec4((vColor.rgb * 0.8 + vec3(0.25)) * (0.08 + 1.1 * facing * facing) * alpha, alpha);
#else
    vec3 l = normalize(uLight);
    vec3 base = vColor.rgb;
    float specular = 0.0;
    float rough = 32.0;
#if defined(MESH_ROCK)
    float n1 = fbm(vLocal * 3.0 + vParams.x * 13.0);
    float n2 = vnoise(vLocal * 5.0 + vParams.x * 3.0);
    float crater = smoothstep(0.62, 0.7, n2);
    base *= 0.55 + 0.7 * n1 - crater * 0.25;
    specular = 0.08;
#elif defined(MESH_GOLD)
    float n1 = fbm(vLocal * 4.0);
    base = mix(vec3(0.85, 0.6, 0.12), vec3(1.0, 0.88, 0.4), n1) * (0.6 + 0.6 * vColor.rgb);
    specular = 0.9;
    rough = 48.0;
#elif defined(MESH_PLANET)
    vec3 sphere = normalize(vLocal);
    int style = int(vParams.x + 0.5);
    vec3 q1, q2;
    bool secondFbm = planetSamples(sphere, style, q1, q2);
    float n1 = fbm(q1);
    float first = vnoise(q2);
    float n2 = secondFbm ? fbmFrom(q2, first) : first;
    base = planetSurface(sphere, style, base, n1, n2);
    specular = 0.15;
#elif defined(MESH_RING)
    float r = length(vLocal.xz);
    base *= 0.6 + 0.4 * sin(r * 40.0) * sin(r * 13.0);
#elif !defined(MESH_PLAIN)
    bool rock = uShade == 0 || uShade == 6;
    bool planet = uShade == 2 || uShade == 5;
    vec3 sphere = normalize(vLocal);
    int style = int(vParams.x + 0.5);
    // Where each body samples its two fields, and whether the second goes on past one octave.
    vec3 q1 = vLocal * 4.0;
    vec3 q2 = vLocal;
    bool secondFbm = false;
    if (rock) {
        q1 = vLocal * 3.0 + vParams.x * 13.0;
        q2 = vLocal * 5.0 + vParams.x * 3.0;
    } else if (planet) {
        secondFbm = planetSamples(sphere, style, q1, q2);
    }
    float n1 = fbm(q1);
    float first = vnoise(q2);
    float n2 = secondFbm ? fbmFrom(q2, first) : first;
    if (rock) {
        float crater = smoothstep(0.62, 0.7, n2);
        base *= 0.55 + 0.7 * n1 - crater * 0.25;
        specular = 0.08;
    } else if (uShade == 1) {
        base = mix(vec3(0.85, 0.6, 0.12), vec3(1.0, 0.88, 0.4), n1) * (0.6 + 0.6 * vColor.rgb);
        specular = 0.9;
        rough = 48.0;
    } else if (planet) {
        base = planetSurface(sphere, style, base, n1, n2);
        specular = 0.15;
    } else if (uShade == 3) {
        float r = length(vLocal.xz);
        base *= 0.6 + 0.4 * sin(r * 40.0) * sin(r * 13.0);
    }
#endif
    float diff = max(dot(n, l), 0.0);
    vec3 amb = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    float sp = pow(max(dot(n, h), 0.0), rough) * specular;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 c = base * (amb + diff * vec3(1.0, 0.97, 0.92)) + sp * vec3(1.0, 0.95, 0.8);
    if (uShade == 2 || uShade == 5) c += vec3(0.5, 0.7, 1.0) * rim * 0.6;  // atmosphere
    else c += base * rim * 0.35;
    // A soft shoulder keeps white bodies from burning out under sun plus sky light.
    c = vec3(1.0) - exp(-c * 1.5);
    c = mix(c, vColor.rgb * 1.6, vParams.y);
    if (uGlow == 1) {
        // The full program draws the glow pass too until the glow's own is built: the same light.
        float facing = max(dot(n, v), 0.0);
        c = (vColor.rgb * 0.8 + vec3(0.25)) * (0.08 + 1.1 * facing * facing) * alpha;
    }
    outColor = vec4(c, alpha);
#endif
}
)";

// Builds the source for one mesh program. Full gets no define, so it compiles the general block
// and can draw any kind of body by uShade; every other value fixes its surface at compile time.
std::string MeshFragment(MeshShader shader) {
    // Indexed by the enumerator's value, so the order here has to follow MeshShader, and a new
    // program needs its entry at the same position. Count is not a program and must not be passed:
    // the index would run past the table.
    static const char* const kDefines[] = {"",
                                           "#define MESH_PLAIN\n",
                                           "#define MESH_ROCK\n",
                                           "#define MESH_GOLD\n",
                                           "#define MESH_PLANET\n",
                                           "#define MESH_RING\n",
                                           "#define MESH_GLOW\n"};
    // Only these four call the noise functions or the planet helpers. A noise call added to the
    // plain, ring or glow code would not compile until that program is listed here as well.
    const bool noise = shader == MeshShader::Full || shader == MeshShader::Rock ||
                       shader == MeshShader::Gold || shader == MeshShader::Planet;
    // The define goes after the version line and before the main text that tests it. The
    // declarations are the same for every variant; a uniform that a variant does not use may be
    // dropped by the driver, and its location is then -1, which GL ignores when it is set.
    std::string src = std::string("#version 330 core\n") + kDefines[static_cast<int>(shader)] + MESH_FS_HEAD;
    // These functions must be declared before main uses them. A planet style splits into a family
    // (style % 8) and a variant (style / 8): style 11 is family 3, lava, in variant 1, sampling at
    // sphere * 3.5 + 18.7 and sphere * 5 + 11. Families 3 and 4 need a full second fbm, and
    // fbmFrom reuses the octave already taken, so its result equals fbm at the same point.
    // planetSamples and planetSurface both branch on the family and have to be changed together.
    if (noise) src += kMeshFsSurfaces;
    return src + kMeshFsMain;
}

// The centre is taken to view space first and the corner offset added there, so the quad faces the
// camera however it is turned. With size 0.5, corner (1,-1) moves by (0.5,-0.5) in view units, and
// the projection then shrinks it with distance. The corner doubles as the coordinate the fragment
// shader measures its radius from.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 viewPos = uView * vec4(aPosSize.xyz, 1.0);
    viewPos.xy += aCorner * aPosSize.w;
    vUv = aCorner;
    vColor = aColor;
    gl_Position = uProj * viewPos;
}
)";

// Brightness falls from 1 at the centre to 0.125 at half the radius and 0 at radius 1, so the
// quad's corners stay invisible. The colour is already multiplied by its alpha and the output
// alpha is 0, so the blend must add the colour as it is; a source-alpha factor would make every
// particle vanish.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = length(vUv);
    float core = smoothstep(1.0, 0.0, r);
    float glow = core * core * (0.5 + 0.5 * smoothstep(0.5, 0.0, r));
    // Many particles overlap at the beam: each adds only part of its colour so the core keeps its hue.
    outColor = vec4(vColor.rgb * glow * vColor.a * 0.55, 0.0);
}
)";

// Positions arrive in world space with the ribbon's width already built in, so there is no model
// matrix. aAcross is interpolated from edge to edge and tells the fragment shader how far it is
// from the centre line.
const char* const kTrailVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAcross;
uniform mat4 uViewProj;
out vec4 vColor;
out float vAcross;
void main() {
    vColor = aColor;
    vAcross = aAcross;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Expects vAcross between -1 and 1, with 0 on the centre line. The squared term gives a wide soft
// glow and the eighth power a thin bright core: 1.6 at the centre, about 0.25 halfway out and 0 at
// the edge. As with the particles, alpha is premultiplied and written as 0 for additive blending.
const char* const kTrailFragment = R"(#version 330 core
in vec4 vColor;
in float vAcross;
out vec4 outColor;
void main() {
    float f = 1.0 - abs(vAcross);
    outColor = vec4(vColor.rgb * vColor.a * (f * f + 0.6 * pow(f, 8.0)), 0.0);
}
)";

// The interface's lists: vertex colour times the atlas (or a stage's render texture).
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)";

// Colour and alpha are both multiplied, so a white, opaque vertex shows the texture unchanged and
// vertex alpha fades it. A plain filled shape has to point its coordinates at a white texel.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

}  // namespace app::shaders
