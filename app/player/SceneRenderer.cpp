/*
 * Turns an engine::DrawList into OpenGL calls: a depth pass from the sun, then the opaque items,
 * the translucent ones and last the particles. Init builds three shader programs, the particle
 * buffer and the shadow map, and has to succeed before Draw; Shutdown gives the GL objects back
 * while the context is still current. Both mesh passes fetch geometry through MeshFor, which
 * uploads a shape on first use and keeps it in one of two caches, one for primitives and one for
 * MeshFilters. Draw sets the state that DrawItems and DrawParticles rely on, so those two do not
 * stand alone.
 */
#include "app/player/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeMesh.h"

namespace player {

namespace {

// The sun's shadow map: texels a side, and the half-width in metres of the square it covers,
// centred a little ahead of the camera.
constexpr int kShadowSize = 1024;
// The map spans 36 m over 1024 texels, about 3.5 cm a texel; widening it without raising
// kShadowSize makes the shadows' edges coarser.
constexpr float kShadowHalfWidth = 18;
constexpr float kShadowAhead = 8;
constexpr float kCoarseBelow = 0.3f;  // metres

// Boxes are drawn with their faces cut into cells of about this many metres, at most this many
// along an axis.
constexpr float kBoxCell = 1.5f;
// Has to stay below 100: MeshFor packs the three cell counts into one int with two decimal digits
// for each.
constexpr int kMostBoxCells = 12;

// One body for both profiles; only kGlslVersion differs. The software renderers the tests,
// benchmarks and the page's test run on are bound by the pixels they shade, so the light is worked
// out per vertex (ambient, sun, point lights, fog) and the fragment stage only samples the
// texture and the shadow map. The texture is laid on the shape as it stands after its scale (box
// mapping by the vertex's normal: metres of the shape, repeated by the tiling).
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
uniform vec3 uLightColor;   // linear
uniform vec3 uAmbient;      // sky ambient, linear
uniform vec3 uGround;       // ground ambient, linear
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec2 uTiling;
uniform float uShininess;
uniform int uPointCount;
uniform vec4 uPointPos[8];    // position, range
uniform vec3 uPointColor[8];  // linear
out vec3 vLight;   // ambient and point lights
out vec3 vSun;     // the sun's light and highlight, before its shadow
out vec2 vUv;
out vec4 vShadow;  // the shadow map's coordinates (0..1), and the fog's share in w
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 scale = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vec3 n = normalize(mat3(uModel) * (aNormal / max(scale * scale, vec3(1e-8))));
    vec3 toCamera = uCamera - world.xyz;
    // Both sides of a surface are lit as the side the camera sees.
    if (dot(n, toCamera) < 0.0) n = -n;
    vec3 view = normalize(toCamera);
    vec3 light = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
    for (int i = 0; i < 8; i++) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPos[i].xyz - world.xyz;
        float distance = length(toLight);
        float fade = clamp(1.0 - distance / uPointPos[i].w, 0.0, 1.0);
        float diffuse = max(dot(n, toLight / max(distance, 1e-4)), 0.0);
        // A quarter of it lights all round, so a torch lights the wall it hangs on.
        light += uPointColor[i] * fade * fade * (0.25 + 0.75 * diffuse);
    }
    vLight = light;
    float sun = max(dot(n, -uLightDir), 0.0);
    // The highlight is tinted by the surface, as metal's is.
    if (uShininess > 0.0 && sun > 0.0)
        sun += uShininess * 3.0 * pow(max(dot(n, normalize(view - uLightDir)), 0.0), 8.0 + 56.0 * uShininess);
    vSun = uLightColor * sun;
    vec3 local = aPosition * scale;
    vec3 a = abs(aNormal);
    vUv = (a.y >= a.x && a.y >= a.z ? local.xz : (a.x >= a.z ? local.zy : local.xy)) * uTiling;
    // Pushed a little off the surface along its normal: no surface shadows itself.
    vec4 shadow = uShadowMatrix * vec4(world.xyz + n * 0.04, 1.0);
    vShadow.xyz = shadow.xyz / shadow.w * 0.5 + 0.5;
    vShadow.w = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Depth beyond the light's far plane is held at 1, which passes the less-or-equal compare against
// a cleared texel, so such points are lit where nothing was drawn. Fog is mixed in before the
// square root, while values are still linear, and leaves alpha alone.
const char* kFragmentShader = R"(
in vec3 vLight;
in vec3 vSun;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;        // linear tint
uniform vec3 uSky;          // linear
uniform int uTextured;
uniform vec3 uEmissive;     // linear
uniform sampler2D uAlbedo;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadowOn;
out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
    if (uTextured != 0) albedo *= texture(uAlbedo, vUv);
    // One compare of the shadow map, filtered between its four nearest texels.
    float shadow = uShadowOn != 0 ? texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0))) : 1.0;
    vec3 lit = albedo.rgb * (vLight + vSun * shadow) + uEmissive;
    // Written back as sRGB (a gamma of 2, the square root).
    fragColor = vec4(sqrt(max(mix(lit, uSky, vShadow.w), vec3(0.0))), albedo.a);
}
)";

// Reads location 0 alone, so the vertex arrays made by Upload serve this pass as well as the lit
// one.
const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere: the shadow framebuffer has no colour attachment and its draw buffer is
// none. The depth is what the pass leaves behind.
const char* kDepthFragmentShader = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// A particle: one corner of its square (x, y from -1 to 1) with its size in z, spread about its
// centre across the camera's view; the fragment stage rounds it into a soft disc.
const char* kParticleVertexShader = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec3 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner.xy;
    vColor = aColor;
    vec3 p = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * aCorner.z);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The alpha falls off as the square of 1 - d, where d is the squared distance from the centre:
// halfway out d is 0.25, which leaves 0.5625 of the alpha. The colour is passed on as given,
// without the square root of the lit shader, so it must not go through Linear first.
const char* kParticleFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = dot(vCorner, vCorner);
    if (d >= 1.0) discard;
    float a = 1.0 - d;
    fragColor = vec4(vColor.rgb, vColor.a * a * a);
}
)";

// Floats a particle vertex: centre, corner and size, colour.
constexpr int kParticleFloats = 10;

// The content's colours are written as sRGB; the shader lights in linear values (a gamma of 2,
// as it writes them back).
float Linear(float c) { return c * c; }
// Alpha is left out because it is a coverage and not a light value; callers pass it on unchanged.
// A channel of 0.5 becomes 0.25, and the shader's square root brings it back to 0.5.
glm::vec3 Linear(const engine::Color& c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }

// Returns 0 on failure, which GL never hands out as a shader's name, with the log in error. The
// caller owns a shader that is returned.
GLuint Compile(GLenum kind, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // A #version line has to precede all other shader code, so it goes in as the first of two
    // strings, which GL joins. The null lengths mean that both end at their terminating zero.
    const char* parts[] = {kGlslVersion, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program the caller owns, or 0 with error filled in. Each failing path deletes what was
// made before it, so nothing is left over here.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader just marks it; GL frees it when the program goes. This way the
    // program is the one handle to keep.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Stops at the first failure. What was built by then stays in the members, and Shutdown releases
// it, since it tests these handles before deleting them.
bool SceneRenderer::Init(const std::filesystem::path& content, std::string& error) {
    textures_.SetFolder(content);
    program_ = Link(kVertexShader, kFragmentShader, error);
    if (!program_) return false;
    depthProgram_ = Link(kDepthVertexShader, kDepthFragmentShader, error);
    if (!depthProgram_) return false;
    particleProgram_ = Link(kParticleVertexShader, kParticleFragmentShader, error);
    if (!particleProgram_) return false;
    uParticleViewProjection_ = glGetUniformLocation(particleProgram_, "uViewProjection");
    uParticleRight_ = glGetUniformLocation(particleProgram_, "uRight");
    uParticleUp_ = glGetUniformLocation(particleProgram_, "uUp");
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleVbo_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this binding must
    // come before the three attribute set-ups. The buffer has no storage yet; DrawParticles
    // allocates it.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // A vertex takes 40 bytes: the centre at 0, the corner and size at 12, the colour at 24.
    // DrawParticles must write its floats in that same order.
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    // A name the linked program does not use gives -1, and GL ignores a glUniform call on -1, so a
    // uniform dropped from the shader needs no special case here.
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    uModel_ = at("uModel");
    uViewProjection_ = at("uViewProjection");
    uColor_ = at("uColor");
    uLightDir_ = at("uLightDir");
    uLightColor_ = at("uLightColor");
    uAmbient_ = at("uAmbient");
    uGround_ = at("uGround");
    uCamera_ = at("uCamera");
    uSky_ = at("uSky");
    uFog_ = at("uFog");
    uTextured_ = at("uTextured");
    uTiling_ = at("uTiling");
    uShininess_ = at("uShininess");
    uEmissive_ = at("uEmissive");
    uAlbedo_ = at("uAlbedo");
    uShadowMap_ = at("uShadowMap");
    uShadowMatrix_ = at("uShadowMatrix");
    uShadowOn_ = at("uShadowOn");
    uPointCount_ = at("uPointCount");
    // The bare name of an array gives the location of its first element, from which Draw fills the
    // whole array in one call.
    uPointPos_ = at("uPointPos");
    uPointColor_ = at("uPointColor");
    uDepthModel_ = glGetUniformLocation(depthProgram_, "uModel");
    uDepthViewProjection_ = glGetUniformLocation(depthProgram_, "uViewProjection");
    if (!InitShadowMap()) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

// Leaves framebuffer 0 bound whether or not the framebuffer turned out complete; the texture and
// framebuffer stay in the members for Shutdown.
bool SceneRenderer::InitShadowMap() {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks, and would leave it
    // incomplete. Linear filtering together with the compare mode below blends neighbouring
    // compare results, which softens the shadows' edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The fragment shader samples this through a sampler2DShadow, whose result is undefined unless
    // the compare mode is on. It then gets the share of texels that pass, 1 for lit and 0 for
    // shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // With depth as the sole attachment, drawing and reading of colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Handles are set back to 0 and the caches emptied, so calling it twice deletes nothing twice.
void SceneRenderer::Shutdown() {
    auto drop = [](Mesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (auto& [key, mesh] : primitives_) drop(mesh);
    primitives_.clear();
    ForgetMeshes();
    textures_.Clear();
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    if (program_) glDeleteProgram(program_);
    if (depthProgram_) glDeleteProgram(depthProgram_);
    if (particleProgram_) glDeleteProgram(particleProgram_);
    program_ = depthProgram_ = particleProgram_ = 0;
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    particleVbo_ = particleVao_ = 0;
    // DrawParticles allocates when it needs more than this many bytes. A count left over from a
    // deleted buffer would make it write into a new one that has no storage.
    particleBufferBytes_ = 0;
}

// Generation 0 marks an empty slot. The entry is reset after deletion, so dropping it again does
// nothing and MeshFor sees that it has to upload.
void SceneRenderer::Drop(FilterMesh& entry) {
    if (entry.generation == 0) return;
    glDeleteBuffers(1, &entry.mesh.vbo);
    glDeleteVertexArrays(1, &entry.mesh.vao);
    entry = {};
}

// The primitives are kept: they are unit shapes that depend on no scene, and the next scene can
// use them again.
void SceneRenderer::ForgetMeshes() {
    for (FilterMesh& entry : meshes_) Drop(entry);
    meshes_.clear();
}

// Covers filters destroyed without anything taking their slot, which MeshFor would not come
// across. The slots themselves stay, so the vector keeps its size.
void SceneRenderer::DropGone() {
    for (uint32_t slot = 0; slot < meshes_.size(); slot++)
        if (meshes_[slot].generation != 0 && !engine::ResourceId::IsLive({slot, meshes_[slot].generation}))
            Drop(meshes_[slot]);
}

// Expects six floats a vertex, position then normal, in plain triangle order without indices: 216
// floats make 36 vertices, or 12 triangles. An empty list still gets its GL objects but a count of
// 0, which the drawing loops skip.
SceneRenderer::Mesh SceneRenderer::Upload(const std::vector<float>& vertices) {
    Mesh mesh;
    mesh.vertexCount = static_cast<int>(vertices.size() / 6);
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that later attribute calls cannot change this mesh's layout by accident.
    glBindVertexArray(0);
    return mesh;
}

// The reference points into a cache. For a MeshFilter it may dangle after the next call, which can
// resize meshes_, so callers finish with one mesh before asking for another.
const SceneRenderer::Mesh& SceneRenderer::MeshFor(const engine::DrawItem& item) {
    if (item.shape == engine::PrimitiveShape::Mesh) {
        // A filter's triangles are uploaded once; a changed vertex or index count uploads again.
        // Keyed by the filter's generational id: a filter made where a destroyed one was (in its
        // slot or at its address) is uploaded anew.
        const size_t stamp = item.mesh->vertices.size() * 31 + item.mesh->indices.size();
        // The slot is used directly as the index. Entries added in between start at generation 0,
        // which means nothing uploaded.
        if (item.meshId.slot >= meshes_.size()) meshes_.resize(item.meshId.slot + 1);
        FilterMesh& entry = meshes_[item.meshId.slot];
        if (entry.generation == item.meshId.generation && entry.stamp == stamp) return entry.mesh;
        // Frees the GL objects of the slot's former mesh, whether from an earlier filter or from
        // the same one with other counts, before the entry is overwritten.
        Drop(entry);
        entry.mesh = Upload(engine::BuildTriangleMesh(item.mesh->vertices, item.mesh->indices).vertices);
        entry.generation = item.meshId.generation;
        entry.stamp = stamp;
        return entry.mesh;
    }
    if (item.shape == engine::PrimitiveShape::Box) {
        // The light is worked out per vertex: a large face is cut into cells of about kBoxCell
        // metres, so that a torch lights the patch of wall round it.
        int cells[3];
        // The length of a model column is the box's size along that axis. A side of 4 m gives
        // ceil(2.67) = 3 cells, one of 0.2 m gives 1, and one of 30 m would give 20 and is held at
        // 12. A side of zero still gets one cell.
        for (int a = 0; a < 3; a++)
            cells[a] = std::clamp(static_cast<int>(std::ceil(glm::length(glm::vec3(item.model[a])) / kBoxCell)), 1, kMostBoxCells);
        // Cells of 3, 2 and 1 pack into 3 + 200 + 10000 = 10203. Boxes of different sizes share a
        // mesh when their cell counts agree, since the model matrix does the scaling.
        const std::tuple<int, int, bool> key{static_cast<int>(item.shape), cells[0] + 100 * cells[1] + 10000 * cells[2], false};
        auto it = primitives_.find(key);
        if (it != primitives_.end()) return it->second;
        return primitives_[key] = Upload(engine::BuildBoxMesh(cells[0], cells[1], cells[2]).vertices);
    }
    // Rounding to hundredths lets nearly equal capsules share a mesh: 1.251 and 1.249 both give
    // 125. The mesh is built from the rounded number, so it does not depend on which capsule came
    // first. Other shapes use 0.
    const int proportion =
        item.shape == engine::PrimitiveShape::Capsule ? static_cast<int>(std::lround(item.heightOverDiameter * 100)) : 0;
    // A round part narrower than this across is drawn with a coarse mesh: the parts of a figure
    // (eyes, knees, fingers, bones) are many, small and each as costly to light as a pillar.
    const glm::mat4& m = item.model;
    // The y axis is left out on purpose of the test: a bone 0.1 m across and 2 m long still counts
    // as narrow, while a flat disc 1 m across does not.
    const bool coarse = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2]))) < kCoarseBelow;
    const std::tuple<int, int, bool> key{static_cast<int>(item.shape), proportion, coarse};
    auto it = primitives_.find(key);
    if (it != primitives_.end()) return it->second;
    return primitives_[key] =
               Upload(engine::BuildPrimitiveMesh(item.shape, static_cast<float>(proportion) / 100, coarse).vertices);
}

// Expects program_ in use with the frame's uniforms set, and blending and depth writes chosen by
// the caller. It draws in the list's order, which matters for translucent items.
void SceneRenderer::DrawItems(const std::vector<engine::DrawItem>& items, const glm::mat4& viewProjection) {
    // A value no real texture is expected to have, so the first textured item binds its own. It is
    // local, so each call starts without assuming what is bound.
    GLuint bound = ~0u;
    for (const engine::DrawItem& item : items) {
        if (engine::OutsideView(item, viewProjection)) continue;
        const Mesh& mesh = MeshFor(item);
        if (mesh.vertexCount == 0) continue;
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::vec3 tint = Linear(item.color);
        glUniform4f(uColor_, tint.r, tint.g, tint.b, item.color.a);
        const glm::vec3 glow = Linear(item.emissive);
        glUniform3f(uEmissive_, glow.r, glow.g, glow.b);
        glUniform1f(uShininess_, item.shininess);
        // A texture of 0 means plain tint: the shader then skips the sample, and the tiling and
        // binding below are not needed.
        const GLuint texture = texturesShown_ ? textures_.Surface(item.texture) : 0;
        glUniform1i(uTextured_, texture != 0);
        if (texture) {
            glUniform2f(uTiling_, item.tiling.x, item.tiling.y);
            if (texture != bound) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
        }
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        triangles_ += mesh.vertexCount / 3;
    }
}

// Returns the matrix that Draw hands to the lit shader, so that both passes place a point alike in
// the map. It changes the viewport and the program, which Draw sets again afterwards.
glm::mat4 SceneRenderer::DrawShadowMap(const engine::DrawList& list) {
    const engine::FrameView& v = list.view;
    // The square the map covers: centred ahead of the camera on the ground plane of its height,
    // snapped to whole texels so that the shadows' edges stand still while the camera moves.
    const glm::vec3 forward = glm::inverse(v.view)[2];
    glm::vec3 flat{forward.x, 0, forward.z};
    // Looking straight up or down leaves almost no horizontal part, and normalizing that would
    // divide by nearly zero. The centre then stays practically at the camera.
    if (glm::length(flat) > 1e-3f) flat = glm::normalize(flat);
    const glm::vec3 centre = v.cameraPosition + flat * kShadowAhead;
    const glm::vec3 dir = glm::normalize(v.lightDirection);
    // lookAt needs an up vector that is not parallel to its direction. Once the sun is within
    // about 8 degrees of vertical, z takes the place of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float depth = 60;
    // The light's eye stands 30 m back from the centre and the projection reaches 60 m, so the map
    // takes in 30 m before and behind the centre along the sun's direction.
    glm::mat4 lightView = glm::lookAtLH(centre - dir * (depth * 0.5f), centre, up);
    const float texel = 2 * kShadowHalfWidth / kShadowSize;
    glm::vec4 origin = lightView * glm::vec4(centre, 1);
    lightView = glm::translate(glm::mat4(1), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                       std::round(origin.y / texel) * texel - origin.y, 0)) *
                lightView;
    // The _NO variant gives clip depth from -1 to 1, as OpenGL expects, and the vertex shader's *
    // 0.5 + 0.5 brings that to the 0 to 1 stored in the map.
    const glm::mat4 projection =
        glm::orthoLH_NO(-kShadowHalfWidth, kShadowHalfWidth, -kShadowHalfWidth, kShadowHalfWidth, 0.0f, depth);
    const glm::mat4 lightViewProjection = projection * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stores the casters slightly farther from the light than they are. With the shader's push
    // along the normal, this keeps rounding from speckling lit surfaces with their own shadow.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uDepthViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // Translucent items and particles cast no shadow. Culling uses the light's matrix, not the
    // camera's, because something behind the camera can still throw a shadow into view.
    for (const engine::DrawItem& item : list.opaque) {
        if (!item.castShadows || engine::OutsideView(item, lightViewProjection)) continue;
        const Mesh& mesh = MeshFor(item);
        if (mesh.vertexCount == 0) continue;
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    }
    // Left on, the offset would shift the depths of the filled triangles in the passes that
    // follow.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return lightViewProjection;
}

// The shadow pass comes first because the lit pass samples its result. Without a camera the frame
// is just the sky colour, and the triangle count stays 0.
void SceneRenderer::Draw(const engine::DrawList& list, int width, int height) {
    const engine::FrameView& v = list.view;
    triangles_ = 0;
    DropGone();
    glDisable(GL_CULL_FACE);  // shapes are lit from both sides; winding is not relied upon
    const bool shadows = v.hasCamera && v.hasSun;
    const glm::mat4 shadowMatrix = shadows ? DrawShadowMap(list) : glm::mat4(1);
    glViewport(0, 0, width, height);
    // The clear bypasses the shader, so the sRGB colour goes in as it is. Fog uses the linear one,
    // which the shader's square root turns back, so full fog matches the background.
    glClearColor(v.skyColor.r, v.skyColor.g, v.skyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!v.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glUseProgram(program_);
    const glm::mat4 viewProjection = v.projection * v.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(uShadowMatrix_, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1i(uShadowOn_, shadows);
    glUniform3f(uLightDir_, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
    // Without a sun the colour is black, which removes both its light and its highlight whatever
    // the direction holds.
    const glm::vec3 sun = v.hasSun ? Linear(v.lightColor) : glm::vec3(0);
    glUniform3f(uLightColor_, sun.r, sun.g, sun.b);
    const glm::vec3 ambient = Linear(v.ambientColor), ground = Linear(v.groundAmbientColor), sky = Linear(v.skyColor);
    glUniform3f(uAmbient_, ambient.r, ambient.g, ambient.b);
    glUniform3f(uGround_, ground.r, ground.g, ground.b);
    glUniform3f(uCamera_, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
    glUniform3f(uSky_, sky.r, sky.g, sky.b);
    glUniform2f(uFog_, v.fogStart, v.fogEnd);
    // Lights past the limit are ignored, in list order. The shader's arrays and loop are written
    // with a literal 8, so a change to kMaxPointLights has to be made there too.
    const int points = static_cast<int>(std::min<size_t>(v.pointLights.size(), engine::kMaxPointLights));
    float positions[4 * engine::kMaxPointLights] = {};
    float colors[3 * engine::kMaxPointLights] = {};
    for (int i = 0; i < points; i++) {
        const engine::PointLight& p = v.pointLights[static_cast<size_t>(i)];
        const glm::vec3 c = Linear(p.color);
        positions[4 * i] = p.position.x;
        positions[4 * i + 1] = p.position.y;
        positions[4 * i + 2] = p.position.z;
        positions[4 * i + 3] = p.range;
        colors[3 * i] = c.r;
        colors[3 * i + 1] = c.g;
        colors[3 * i + 2] = c.b;
    }
    glUniform1i(uPointCount_, points);
    glUniform4fv(uPointPos_, engine::kMaxPointLights, positions);
    glUniform3fv(uPointColor_, engine::kMaxPointLights, colors);
    // The two samplers differ in type, and GL refuses to draw when such samplers point at the same
    // unit, so each gets its own even if shadows or textures are off.
    glUniform1i(uAlbedo_, 0);
    glUniform1i(uShadowMap_, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    DrawItems(list.opaque, viewProjection);
    if (!list.translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so solid things hide translucent ones, but not written, so a pane
        // does not cut out what is drawn after it.
        glDepthMask(GL_FALSE);
        DrawItems(list.translucent, viewProjection);
        // Has to be back on before the next frame, since glClear leaves the depth buffer alone
        // while depth writes are masked.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbinds the shadow map so that it is not still bound for sampling when the next frame
    // renders into it, and ends with unit 0 active again.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!list.particles.empty()) DrawParticles(list, viewProjection);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

// Relies on the depth test Draw has switched on. The first two columns of the inverse view are the
// camera's right and up in world space, along which the shader spreads each square.
void SceneRenderer::DrawParticles(const engine::DrawList& list, const glm::mat4& viewProjection) {
    const glm::mat4 toWorld = glm::inverse(list.view.view);
    const glm::vec3 right = toWorld[0], up = toWorld[1];
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(uParticleViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(uParticleRight_, right.x, right.y, right.z);
    glUniform3f(uParticleUp_, up.x, up.y, up.z);
    glBindVertexArray(particleVao_);
    // A vertex array does not remember the GL_ARRAY_BUFFER binding, and the buffer calls below act
    // on whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    // Both rounds refill the same vector and buffer, so each must be drawn before the next begins.
    // Glowing particles come second, so that alpha-blended ones do not cover their light.
    for (const bool additive : {false, true}) {
        particleVertices_.clear();
        for (const engine::ParticleBatch& batch : list.particles) {
            if (batch.additive != additive) continue;
            for (const engine::Particle& p : *batch.particles)
                for (const auto& corner : kCorners)
                    particleVertices_.insert(particleVertices_.end(),
                                             {p.position.x, p.position.y, p.position.z, corner[0], corner[1], p.size,
                                              p.color.r, p.color.g, p.color.b, p.color.a});
        }
        if (particleVertices_.empty()) continue;
        const size_t bytes = particleVertices_.size() * sizeof(float);
        if (bytes > particleBufferBytes_) {
            // At least doubling keeps reallocations rare: with 240000 bytes held and 250000
            // needed, it takes 480000. A particle needs 6 vertices of 40 bytes, or 240 bytes.
            particleBufferBytes_ = std::max(bytes, particleBufferBytes_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleBufferBytes_), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleVertices_.data());
        // With GL_ONE the background is kept whole and the particle's light added to it, so
        // overlaps grow brighter; otherwise the particle covers the background by its alpha.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        const GLsizei count = static_cast<GLsizei>(particleVertices_.size() / kParticleFloats);
        glDrawArrays(GL_TRIANGLES, 0, count);
        triangles_ += count / 3;
    }
    // Restores depth writes for the next frame's clears and opaque items.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace player
