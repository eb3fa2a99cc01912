#pragma once

#include <map>
#include <utility>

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
    // Drops the uploaded meshes of MeshFilters (after a scene change, whose filters are gone).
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
    std::map<const engine::MeshFilter*, std::pair<size_t, Mesh>> meshes_;
    long triangles_ = 0;
};

}  // namespace player
