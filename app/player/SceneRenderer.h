#pragma once

#include <map>
#include <utility>
#include <vector>

#include "app/player/Gl.h"
#include "engine/render/DrawList.h"

namespace engine {
class MeshFilter;
}

namespace player {

// Draws a frame's DrawList with one directional light, diffuse shading and fog toward the sky
// colour. Needs a current OpenGL context from Init to Shutdown.
class SceneRenderer {
public:
    // Returns false (with the compiler's message in error) when the shaders do not build.
    bool Init(std::string& error);
    void Shutdown();
    // Clears to the sky colour and draws the list into the current framebuffer of width by height.
    void Draw(const engine::DrawList& list, int width, int height);
    // Drops the uploaded meshes of MeshFilters (after a scene change, whose filters are gone;
    // Draw drops those of filters gone since the last frame by itself).
    void ForgetMeshes();
    // Triangles drawn by the last Draw.
    long TrianglesDrawn() const { return triangles_; }

private:
    struct Mesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        int vertexCount = 0;
    };
    const Mesh& MeshFor(const engine::DrawItem& item);
    Mesh Upload(const std::vector<float>& vertices);
    void DrawItems(const std::vector<engine::DrawItem>& items);

    GLuint program_ = 0;
    GLint uModel_ = -1, uViewProjection_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1,
          uCamera_ = -1, uSky_ = -1, uFog_ = -1;
    // Unit primitives by shape, capsules by proportions (in hundredths), meshes by their filter.
    std::map<std::pair<int, int>, Mesh> primitives_;
    // Meshes of MeshFilters by the slot of their generational id (engine::ResourceId).
    struct FilterMesh {
        uint32_t generation = 0;  // 0: none uploaded
        size_t stamp = 0;         // the vertex and index counts it was uploaded with
        Mesh mesh;
    };
    std::vector<FilterMesh> meshes_;
    void Drop(FilterMesh& entry);
    void DropGone();
    long triangles_ = 0;
};

}  // namespace player
