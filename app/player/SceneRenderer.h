#pragma once

#include <filesystem>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "app/player/Gl.h"
#include "app/player/Textures.h"
#include "engine/render/DrawList.h"

namespace engine {
class MeshFilter;
}

namespace player {

// Draws a frame's DrawList: materials (tinted, box-mapped sRGB textures, highlights, glow), a
// sky/ground ambient, the sun with a filtered shadow map, up to kMaxPointLights point lights, fog
// toward the sky colour, and particles as soft discs facing the camera. Lighting is worked out in linear values and written back as sRGB.
// Needs a current OpenGL context from Init to Shutdown.
class SceneRenderer {
public:
    // Returns false (with the compiler's message in error) when the shaders do not build.
    // Textures are read from content/Textures.
    bool Init(const std::filesystem::path& content, std::string& error);
    void Shutdown();
    // Clears to the sky colour and draws the list into the current framebuffer of width by height.
    void Draw(const engine::DrawList& list, int width, int height);
    // Drops the uploaded meshes of MeshFilters (after a scene change, whose filters are gone;
    // Draw drops those of filters gone since the last frame by itself).
    void ForgetMeshes();
    // Triangles drawn by the last Draw (the shadow pass not counted).
    long TrianglesDrawn() const { return triangles_; }
    Textures& GetTextures() { return textures_; }
    // Off: every surface is drawn in its plain tint, as if it had no texture (to compare the look).
    void ShowTextures(bool shown) { texturesShown_ = shown; }
    bool TexturesShown() const { return texturesShown_; }

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        int vertexCount = 0;
    };
    const Mesh& MeshFor(const engine::DrawItem& item);
    Mesh Upload(const std::vector<float>& vertices);
    // Draws the items in view of viewProjection, leaving out those wholly outside it.
    void DrawItems(const std::vector<engine::DrawItem>& items, const glm::mat4& viewProjection);
    // Renders the shadow casters' depth from the sun; returns the light's view-projection.
    glm::mat4 DrawShadowMap(const engine::DrawList& list);
    bool InitShadowMap();
    // The frame's particles as camera-facing soft discs: those blended by alpha, then the glowing.
    void DrawParticles(const engine::DrawList& list, const glm::mat4& viewProjection);

    GLuint program_ = 0;
    GLint uModel_ = -1, uViewProjection_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1,
          uGround_ = -1, uCamera_ = -1, uSky_ = -1, uFog_ = -1, uTextured_ = -1, uTiling_ = -1, uShininess_ = -1,
          uEmissive_ = -1, uAlbedo_ = -1, uShadowMap_ = -1, uShadowMatrix_ = -1, uShadowOn_ = -1,
          uPointCount_ = -1, uPointPos_ = -1, uPointColor_ = -1;
    GLuint depthProgram_ = 0;
    GLint uDepthModel_ = -1, uDepthViewProjection_ = -1;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    GLuint particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0;
    GLint uParticleViewProjection_ = -1, uParticleRight_ = -1, uParticleUp_ = -1;
    std::vector<float> particleVertices_;  // kept between frames: no allocation once grown
    size_t particleBufferBytes_ = 0;
    // Unit primitives by shape, capsules by proportions (in hundredths) and whether coarse, meshes
    // by their filter.
    std::map<std::tuple<int, int, bool>, Mesh> primitives_;
    // Meshes of MeshFilters by the slot of their generational id (engine::ResourceId).
    struct FilterMesh {
        uint32_t generation = 0;  // 0: none uploaded
        size_t stamp = 0;         // the vertex and index counts it was uploaded with
        Mesh mesh;
    };
    std::vector<FilterMesh> meshes_;
    void Drop(FilterMesh& entry);
    void DropGone();
    Textures textures_;
    long triangles_ = 0;
    bool texturesShown_ = true;
};

}  // namespace player
