#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShapeMesh.h"

using namespace engine;

namespace {

// Members are initialized in order of declaration, so the engine has to come before the camera
// object.
struct DrawListTest : ::testing::Test {
    Engine engine;
    GameObject* cameraObject = GameObject::Create("Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();

    void SetUp() override {
        engine.Settings().screenWidth = 1280;
        engine.Settings().screenHeight = 720;
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({1, 2, -3});
        // Turned about two axes as well as moved, so that an error in either part of the view
        // matrix shifts the projected points.
        cameraObject->GetTransform().SetEulerAngles({10, 25, 0});
    }

    // Returns the renderer so that a test can switch it or its object off afterwards. The filter
    // keeps its default size.
    MeshRenderer* Shape(const std::string& name, PrimitiveShape shape, Vector3 position, Color color = {1, 1, 1, 1}) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<MeshFilter>()->shape = shape;
        auto* r = o->AddComponent<MeshRenderer>();
        r->color = color;
        return r;
    }
};

// Where the draw list's matrices put a world point, in pixels (y up), as the GPU would.
Vector3 Project(const FrameView& v, const Vector3& world) {
    const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Maps -1..1 to pixels: an x of 0.5 becomes (0.25 + 0.5) * 1280 = 960. Depth stays in its
    // -1..1 range for the caller to check.
    return {(ndc.x * 0.5f + 0.5f) * 1280, (ndc.y * 0.5f + 0.5f) * 720, ndc.z};
}

TEST_F(DrawListTest, MatricesPutPointsWhereTheCameraSaysTheyAre) {
    const DrawList list = BuildDrawList(1280, 720);
    ASSERT_TRUE(list.view.hasCamera);
    for (const Vector3 p : {Vector3{1, 2, 5}, Vector3{-2, 0.5f, 8}, Vector3{4, 3, 20}, Vector3{0, -1, 2}}) {
        const Vector3 expected = camera->WorldToScreenPoint(p);
        const Vector3 got = Project(list.view, p);
        EXPECT_NEAR(got.x, expected.x, 0.05f) << p.x << " " << p.y << " " << p.z;
        EXPECT_NEAR(got.y, expected.y, 0.05f);
        EXPECT_GT(got.z, -1);  // in front, inside the depth range
        EXPECT_LT(got.z, 1);
    }
    // Behind the camera is outside the depth range.
    const glm::vec4 behind = list.view.projection * list.view.view * glm::vec4(camera->GetTransform().Position() -
                                                                               camera->GetTransform().Forward(), 1);
    // The sign of w is tested before any division, since dividing by a negative w would mirror the
    // point and could bring it back onto the screen.
    EXPECT_LT(behind.w, 0);
}

TEST_F(DrawListTest, OnlyShownRenderersAreDrawnAndTranslucentOnesFarthestFirst) {
    // The one opaque item expected. Each of the next five lacks a single thing: an enabled
    // renderer, an active object, some alpha, a filter or a mesh with triangles.
    Shape("shown", PrimitiveShape::Box, {0, 0, 5});
    Shape("disabled", PrimitiveShape::Box, {0, 0, 5})->SetEnabled(false);
    Shape("inactive", PrimitiveShape::Box, {0, 0, 5})->GetGameObject().SetActive(false);
    Shape("invisible", PrimitiveShape::Box, {0, 0, 5}, {1, 1, 1, 0});
    GameObject::Create("no filter")->AddComponent<MeshRenderer>();
    auto* emptyMesh = Shape("empty mesh", PrimitiveShape::Mesh, {0, 0, 5});
    (void)emptyMesh;
    // Created in the order near, far, middle, so that neither creation order nor its reverse
    // passes for sorted. Blending needs what lies behind to be drawn first.
    Shape("glass near", PrimitiveShape::Sphere, {1, 2, 2}, {1, 1, 1, 0.5f});
    Shape("glass far", PrimitiveShape::Sphere, {1, 2, 30}, {1, 1, 1, 0.5f});
    Shape("glass middle", PrimitiveShape::Sphere, {1, 2, 10}, {1, 1, 1, 0.5f});

    const DrawList list = BuildDrawList(1280, 720);
    ASSERT_EQ(list.opaque.size(), 1u);
    ASSERT_EQ(list.translucent.size(), 3u);
    // Column 3 of the model matrix is the translation, so its z tells which sphere this is.
    EXPECT_FLOAT_EQ(list.translucent[0].model[3].z, 30);
    EXPECT_FLOAT_EQ(list.translucent[1].model[3].z, 10);
    EXPECT_FLOAT_EQ(list.translucent[2].model[3].z, 2);
}

TEST(DrawListShapes, SizesFollowTheMeshFilterConventions) {
    // The world extent of each shape's unit primitive after the item's model matrix.
    const struct {
        PrimitiveShape shape;
        // Not every component counts. A sphere of {2, 5, 7} takes its diameter from x and is 2
        // across on each axis; a cylinder or capsule takes its diameter from x and its height from
        // y; a plane ignores y.
        Vector3 size;
        Vector3 scale;
        Vector3 extent;
    } cases[] = {
        {PrimitiveShape::Box, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}},
        {PrimitiveShape::Box, {1, 2, 3}, {2, 1, 0.5f}, {2, 2, 1.5f}},
        {PrimitiveShape::Sphere, {2, 5, 7}, {1, 1, 1}, {2, 2, 2}},
        {PrimitiveShape::Cylinder, {0.5f, 3, 9}, {1, 1, 1}, {0.5f, 3, 0.5f}},
        {PrimitiveShape::Capsule, {1, 3, 9}, {1, 1, 1}, {1, 3, 1}},
        {PrimitiveShape::Capsule, {2, 1, 9}, {1, 1, 1}, {2, 2, 2}},  // never shorter than it is wide
        {PrimitiveShape::Plane, {4, 9, 6}, {1, 1, 1}, {4, 0, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(PrimitiveShapeName(c.shape)) + " " + std::to_string(c.size.x) + "x" +
                     std::to_string(c.size.y));
        // A new engine for each case keeps the objects of earlier cases out of the list. The scene
        // has no camera, and the item is listed all the same.
        Engine fresh;
        GameObject* o = GameObject::Create("shape");
        o->GetTransform().SetPosition({3, 4, 5});
        o->GetTransform().SetLocalScale(c.scale);
        auto* filter = o->AddComponent<MeshFilter>();
        filter->shape = c.shape;
        filter->size = c.size;
        // With the object at y = 4 and a y scale of 1, the middle of the shape should come out at
        // y = 5.
        filter->center = {0, 1, 0};
        o->AddComponent<MeshRenderer>();
        const DrawList list = BuildDrawList(100, 100);
        ASSERT_EQ(list.opaque.size(), 1u);
        const DrawItem& item = list.opaque[0];
        // A capsule's round ends would be distorted by stretching one mesh to every height, so the
        // proportion goes into the mesh itself: size {1, 3} needs a ratio of 3.
        const ShapeMesh mesh = BuildPrimitiveMesh(item.shape, item.heightOverDiameter);
        // Starts inside out, so that the first vertex replaces both bounds.
        Vector3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < mesh.vertices.size(); i += 6) {
            const Vector3 p = Vector3(item.model * glm::vec4(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2], 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (int axis = 0; axis < 3; axis++) EXPECT_NEAR(hi[axis] - lo[axis], c.extent[axis], 1e-3f) << "axis " << axis;
        // The centre is in the object's own frame, scaled with it.
        EXPECT_NEAR((hi.y + lo.y) * 0.5f, 4 + c.scale.y, 1e-3f);
    }
}

TEST_F(DrawListTest, TheFirstEnabledLightGivesDirectionAndColourAndNoCameraDrawsOnlySky) {
    GameObject* off = GameObject::Create("off");
    // Created before the sun, so taking the first light without looking at whether it is enabled
    // would fail the test.
    off->AddComponent<Light>()->SetEnabled(false);
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    auto* light = sun->AddComponent<Light>();
    light->color = {1, 0.5f, 0.25f, 1};
    // Intensity multiplies the colour: red becomes 1 * 2 = 2 and blue 0.25 * 2 = 0.5.
    light->intensity = 2;
    DrawList list = BuildDrawList(1280, 720);
    EXPECT_NEAR(list.view.lightDirection.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(list.view.lightColor.r, 2);
    EXPECT_FLOAT_EQ(list.view.lightColor.b, 0.5f);

    // The camera component is still there and enabled; losing the tag alone is enough for the view
    // to have no camera.
    cameraObject->SetTag("Untagged");
    Shape("box", PrimitiveShape::Box, {0, 0, 5});
    list = BuildDrawList(1280, 720);
    EXPECT_FALSE(list.view.hasCamera);
}

TEST_F(DrawListTest, PointLightsReachingNearestTheCameraAreKeptUpToEightAndDoNotTakeTheSunsPlace) {
    // Twelve lamps of range 2 in a row going away from the camera (at 1, 2, -3), the sun after them.
    for (int i = 0; i < 12; i++) {
        GameObject* lamp = GameObject::Create("lamp" + std::to_string(i));
        lamp->GetTransform().SetPosition({1, 2, 10.0f + 3.0f * static_cast<float>(11 - i)});
        auto* light = lamp->AddComponent<Light>();
        light->type = LightType::Point;
        light->range = 2;
        light->color = {0.5f, 0.25f, 1, 1};
        light->intensity = 2;
    }
    GameObject* sun = GameObject::Create("sun");
    sun->GetTransform().SetEulerAngles({90, 0, 0});
    sun->AddComponent<Light>();
    DrawList list = BuildDrawList(1280, 720);
    EXPECT_TRUE(list.view.hasSun);
    EXPECT_NEAR(list.view.lightDirection.y, -1, 1e-5f);
    ASSERT_EQ(list.view.pointLights.size(), static_cast<size_t>(kMaxPointLights));
    // The nearest first: lamps 11 down to 4.
    for (int i = 0; i < kMaxPointLights; i++)
        EXPECT_FLOAT_EQ(list.view.pointLights[static_cast<size_t>(i)].position.z, 10.0f + 3.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(list.view.pointLights[0].color.r, 1);
    EXPECT_FLOAT_EQ(list.view.pointLights[0].range, 2);
}

TEST_F(DrawListTest, ItemsCarryTheirRenderersMaterial) {
    MeshRenderer* wall = Shape("wall", PrimitiveShape::Box, {0, 0, 5});
    wall->texture = "StoneWall";
    wall->tiling = {0.5f, 0.25f};
    wall->shininess = 0.3f;
    wall->emissive = {0.1f, 0.2f, 0.3f, 1};
    wall->castShadows = false;
    const DrawList list = BuildDrawList(1280, 720);
    ASSERT_EQ(list.opaque.size(), 1u);
    const DrawItem& item = list.opaque[0];
    EXPECT_EQ(item.texture, "StoneWall");
    EXPECT_FLOAT_EQ(item.tiling.y, 0.25f);
    EXPECT_FLOAT_EQ(item.shininess, 0.3f);
    EXPECT_FLOAT_EQ(item.emissive.b, 0.3f);
    EXPECT_FALSE(item.castShadows);
    EXPECT_FALSE(list.view.hasSun);
}

TEST(ShapeMeshTest, TriangleMeshesKeepGoodTrianglesWithFlatUnitNormals) {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 2};
    // Starts at -1 so that a count that was never written cannot look like a result.
    int skipped = -1;
    // One good triangle, one naming a missing vertex, one negative index, one degenerate, a stray index.
    const ShapeMesh mesh = BuildTriangleMesh(positions, {0, 1, 2, 0, 1, 9, 0, -1, 2, 0, 0, 1, 3}, &skipped);
    // The leftover thirteenth index forms no triangle and is not counted.
    EXPECT_EQ(skipped, 3);
    ASSERT_EQ(mesh.VertexCount(), 3);
    // Either sign is accepted, so the test does not fix which way the winding faces.
    EXPECT_FLOAT_EQ(std::abs(mesh.vertices[5]), 1);  // normal along z
    EXPECT_FLOAT_EQ(mesh.vertices[3], 0);
}

// Fine and coarse alike; a coarse round shape has far fewer facets and still reaches its bounds.
TEST(ShapeMeshTest, PrimitivesHaveUnitNormalsAndStayInsideTheirUnitBounds) {
    for (bool coarse : {false, true}) {
        for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                     PrimitiveShape::Capsule, PrimitiveShape::Plane}) {
            SCOPED_TRACE(std::string(PrimitiveShapeName(shape)) + (coarse ? " coarse" : ""));
            const ShapeMesh mesh = BuildPrimitiveMesh(shape, 3, coarse);
            ASSERT_GT(mesh.VertexCount(), 0);
            if (coarse && shape != PrimitiveShape::Box && shape != PrimitiveShape::Plane) {
                EXPECT_LT(mesh.VertexCount() * 2, BuildPrimitiveMesh(shape, 3).VertexCount());
            }
            float widest = 0;
            EXPECT_EQ(mesh.VertexCount() % 3, 0);
            const float halfHeight = shape == PrimitiveShape::Capsule ? 1.5f : 0.5f;
            for (size_t i = 0; i < mesh.vertices.size(); i += 6) {
                const Vector3 p(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]);
                const Vector3 n(mesh.vertices[i + 3], mesh.vertices[i + 4], mesh.vertices[i + 5]);
                EXPECT_NEAR(glm::length(n), 1, 1e-4f);
                EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
                EXPECT_LE(std::abs(p.y), halfHeight + 1e-5f);
                EXPECT_LE(std::abs(p.z), 0.5f + 1e-5f);
                widest = std::max(widest, std::abs(p.x));
            }
            EXPECT_NEAR(widest, 0.5f, 1e-5f);
        }
    }
    EXPECT_EQ(BuildPrimitiveMesh(PrimitiveShape::Mesh).VertexCount(), 0);
}

// A box cut into cells is the same unit box: its faces cover the same area, split into cells of
// the asked counts, each vertex on the box's surface with its face's normal.
TEST(ShapeMeshTest, ABoxCutIntoCellsCoversTheSameFacesWithMoreVertices) {
    const ShapeMesh cut = BuildBoxMesh(3, 1, 4);
    // Faces across x and z (y normal): 3 x 4 cells each; across y and z: 1 x 4; across x and y: 3 x 1.
    EXPECT_EQ(cut.VertexCount(), 6 * 2 * (3 * 4 + 1 * 4 + 3 * 1));
    double area = 0;
    for (size_t i = 0; i < cut.vertices.size(); i += 18) {
        const Vector3 a(cut.vertices[i], cut.vertices[i + 1], cut.vertices[i + 2]);
        const Vector3 b(cut.vertices[i + 6], cut.vertices[i + 7], cut.vertices[i + 8]);
        const Vector3 c(cut.vertices[i + 12], cut.vertices[i + 13], cut.vertices[i + 14]);
        const Vector3 n(cut.vertices[i + 3], cut.vertices[i + 4], cut.vertices[i + 5]);
        area += glm::length(glm::cross(b - a, c - a)) / 2;
        for (const Vector3& p : {a, b, c}) EXPECT_NEAR(glm::dot(p, n), 0.5f, 1e-5f) << "off its face";
    }
    EXPECT_NEAR(area, 6, 1e-4);
    EXPECT_EQ(BuildBoxMesh(1, 1, 1).vertices, BuildPrimitiveMesh(PrimitiveShape::Box).vertices);
}

// A renderer keeps uploaded meshes by the draw item's mesh id. A filter made after another is
// destroyed, even at the same address with the same vertex and index counts, has another id; the
// destroyed one's is no longer live.
TEST_F(DrawListTest, AMeshFilterMadeWhereADestroyedOneWasHasAnotherMeshId) {
    auto meshOf = [](const DrawList& list) { return std::pair(list.opaque.at(0).mesh, list.opaque.at(0).meshId); };
    auto make = [&] {
        MeshRenderer* r = Shape("mesh", PrimitiveShape::Mesh, {1, 2, 5});
        MeshFilter* f = r->GetGameObject().GetComponent<MeshFilter>();
        f->vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        f->indices = {0, 1, 2};
        return r;
    };
    std::vector<ResourceId> seen;
    bool sameAddress = false;
    const MeshFilter* last = nullptr;
    for (int i = 0; i < 20; i++) {
        MeshRenderer* r = make();
        const auto [filter, id] = meshOf(BuildDrawList(1280, 720));
        EXPECT_TRUE(ResourceId::IsLive(id));
        for (const ResourceId& old : seen) EXPECT_FALSE(old == id);
        sameAddress = sameAddress || filter == last;
        last = filter;
        seen.push_back(id);
        GameObject::DestroyImmediate(&r->GetGameObject());
        engine.Step(1);
        EXPECT_FALSE(ResourceId::IsLive(id));
    }
    // (The allocator gives a freed filter's place to the next one at least once in twenty.)
    EXPECT_TRUE(sameAddress);
}

}  // namespace

// What the camera cannot see is left out of the drawing: wholly behind, beside or beyond its
// view; whatever reaches into the view, if only at an edge, stays. A long capsule and a big box
// reach further than their centres.
TEST_F(DrawListTest, ShapesWhollyOutOfViewAreJudgedOutsideIt) {
    cameraObject->GetTransform().SetPositionAndRotation({0, 1, 0}, math::Euler(0, 0, 0));
    camera->fieldOfView = 60;
    camera->farClipPlane = 100;
    const struct {
        Vector3 position;
        PrimitiveShape shape;
        Vector3 size;
        bool outside;
    } cases[] = {
        {{0, 1, 10}, PrimitiveShape::Box, {1, 1, 1}, false},              // ahead
        {{0, 1, -10}, PrimitiveShape::Box, {1, 1, 1}, true},              // behind
        {{30, 1, 10}, PrimitiveShape::Sphere, {1, 1, 1}, true},           // far to the right
        {{30, 1, 10}, PrimitiveShape::Box, {50, 1, 1}, false},            // far right, but long enough to reach in
        {{0, 1, 150}, PrimitiveShape::Box, {1, 1, 1}, true},              // beyond the far plane
        {{0, 1, 0}, PrimitiveShape::Box, {1, 1, 1}, false},               // round the camera itself
        {{0, 12, 10}, PrimitiveShape::Capsule, {0.5f, 1, 0.5f}, true},    // above the view
        {{0, 12, 10}, PrimitiveShape::Capsule, {0.5f, 10, 0.5f}, false},  // a tall one reaches down into it
    };
    for (const auto& c : cases) {
        GameObject* o = GameObject::Create("Shape");
        o->GetTransform().SetPosition(c.position);
        auto* filter = o->AddComponent<MeshFilter>();
        filter->shape = c.shape;
        filter->size = c.size;
        o->AddComponent<MeshRenderer>();
        const DrawList list = BuildDrawList(1280, 720);
        const glm::mat4 viewProjection = list.view.projection * list.view.view;
        ASSERT_EQ(list.opaque.size(), 1u);
        EXPECT_EQ(OutsideView(list.opaque[0], viewProjection), c.outside)
            << c.position.x << " " << c.position.y << " " << c.position.z;
        GameObject::Destroy(o);
        engine.Step(1);
    }
}
