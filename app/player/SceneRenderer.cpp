#include "app/player/SceneRenderer.h"

#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/MeshFilter.h"
#include "engine/render/ShapeMesh.h"

namespace player {

namespace {

// One body for both profiles; only kGlslVersion differs.
// One body for both profiles; only kGlslVersion differs. Light and fog are worked out per vertex:
// the software renderer the tests and benchmarks run on is bound by the pixels it shades.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uSky;
uniform vec2 uFog;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(uModel) * aNormal);
    vec3 toCamera = uCamera - world.xyz;
    // Both sides of a surface are lit as the side the camera sees.
    if (dot(n, toCamera) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // Hemisphere ambient: surfaces facing up catch more of the sky than those facing down.
    vec3 ambient = uAmbient * (0.75 + 0.35 * n.y);
    vec3 lit = uColor.rgb * (ambient + uLightColor * diffuse);
    float fog = clamp((length(toCamera) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vColor = vec4(mix(lit, uSky, fog), uColor.a);
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

GLuint Compile(GLenum kind, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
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

}  // namespace

bool SceneRenderer::Init(std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader program: ") + log;
        return false;
    }
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uCamera_ = glGetUniformLocation(program_, "uCamera");
    uSky_ = glGetUniformLocation(program_, "uSky");
    uFog_ = glGetUniformLocation(program_, "uFog");
    return true;
}

void SceneRenderer::Shutdown() {
    auto drop = [](Mesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    };
    for (auto& [key, mesh] : primitives_) drop(mesh);
    primitives_.clear();
    ForgetMeshes();
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void SceneRenderer::Drop(FilterMesh& entry) {
    if (entry.generation == 0) return;
    glDeleteBuffers(1, &entry.mesh.vbo);
    glDeleteVertexArrays(1, &entry.mesh.vao);
    entry = {};
}

void SceneRenderer::ForgetMeshes() {
    for (FilterMesh& entry : meshes_) Drop(entry);
    meshes_.clear();
}

void SceneRenderer::DropGone() {
    for (uint32_t slot = 0; slot < meshes_.size(); slot++)
        if (meshes_[slot].generation != 0 && !engine::ResourceId::IsLive({slot, meshes_[slot].generation}))
            Drop(meshes_[slot]);
}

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
    glBindVertexArray(0);
    return mesh;
}

const SceneRenderer::Mesh& SceneRenderer::MeshFor(const engine::DrawItem& item) {
    if (item.shape == engine::PrimitiveShape::Mesh) {
        // A filter's triangles are uploaded once; a changed vertex or index count uploads again.
        // Keyed by the filter's generational id: a filter made where a destroyed one was (in its
        // slot or at its address) is uploaded anew.
        const size_t stamp = item.mesh->vertices.size() * 31 + item.mesh->indices.size();
        if (item.meshId.slot >= meshes_.size()) meshes_.resize(item.meshId.slot + 1);
        FilterMesh& entry = meshes_[item.meshId.slot];
        if (entry.generation == item.meshId.generation && entry.stamp == stamp) return entry.mesh;
        Drop(entry);
        entry.mesh = Upload(engine::BuildTriangleMesh(item.mesh->vertices, item.mesh->indices).vertices);
        entry.generation = item.meshId.generation;
        entry.stamp = stamp;
        return entry.mesh;
    }
    const int proportion =
        item.shape == engine::PrimitiveShape::Capsule ? static_cast<int>(std::lround(item.heightOverDiameter * 100)) : 0;
    const std::pair<int, int> key{static_cast<int>(item.shape), proportion};
    auto it = primitives_.find(key);
    if (it != primitives_.end()) return it->second;
    return primitives_[key] = Upload(engine::BuildPrimitiveMesh(item.shape, static_cast<float>(proportion) / 100).vertices);
}

void SceneRenderer::DrawItems(const std::vector<engine::DrawItem>& items) {
    for (const engine::DrawItem& item : items) {
        const Mesh& mesh = MeshFor(item);
        if (mesh.vertexCount == 0) continue;
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform4f(uColor_, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
        triangles_ += mesh.vertexCount / 3;
    }
}

void SceneRenderer::Draw(const engine::DrawList& list, int width, int height) {
    const engine::FrameView& v = list.view;
    triangles_ = 0;
    DropGone();
    glViewport(0, 0, width, height);
    glClearColor(v.skyColor.r, v.skyColor.g, v.skyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!v.hasCamera) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // shapes are lit from both sides; winding is not relied upon
    glUseProgram(program_);
    const glm::mat4 viewProjection = v.projection * v.view;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(uLightDir_, v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
    glUniform3f(uLightColor_, v.lightColor.r, v.lightColor.g, v.lightColor.b);
    glUniform3f(uAmbient_, v.ambientColor.r, v.ambientColor.g, v.ambientColor.b);
    glUniform3f(uCamera_, v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z);
    glUniform3f(uSky_, v.skyColor.r, v.skyColor.g, v.skyColor.b);
    glUniform2f(uFog_, v.fogStart, v.fogEnd);
    glDisable(GL_BLEND);
    DrawItems(list.opaque);
    if (!list.translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(list.translucent);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace player
