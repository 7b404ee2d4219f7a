// Models with the world: normals, kinds by path, the cache, files written and read back, and
// the model entity.
#include "editor/framework/CBitmap.h"
#include "editor/framework/CEngineState.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/ErrorReports.h"
#include "editor/framework/ImagePalette.h"
#include "editor/framework/models/CModel.h"
#include "editor/framework/models/Model.h"
#include "editor/framework/models/ModelFormats.h"
#include "platform/win32/win32.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A concrete model to build geometry by hand.
class HandModel : public qel::Model {
public:
    // Never reads files; geometry comes only through the add methods below.
    bool load(const std::string&) override { return false; }
    // Each vertex goes into both vertices and baseVertices, and vertexCount follows the vector
    // size.
    void addVertex(float x, float y, float z) {
        qel::ModelVertex v;
        v.position[0] = x;
        v.position[1] = y;
        v.position[2] = z;
        vertices.push_back(v);
        baseVertices.push_back(v);
        vertexCount = static_cast<std::uint32_t>(vertices.size());
    }
    // Texture coordinates depend on the first index and the corner: u = 0.125 * (k + a) and v = 1
    // - 0.25 * k. Triangle (1, 3, 2) gets u 0.125, 0.25, 0.375 and v 1, 0.75, 0.5. All are exact
    // in binary floating point, which lets the round-trip test compare them exactly.
    void addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        qel::ModelTriangle t;
        t.vertexIndices[0] = a;
        t.vertexIndices[1] = b;
        t.vertexIndices[2] = c;
        for (int k = 0; k < 3; ++k) {
            t.u[k] = 0.125f * static_cast<float>(k + a);
            t.v[k] = 1.0f - 0.25f * static_cast<float>(k);
        }
        triangles.push_back(t);
        triangleCount = static_cast<std::uint32_t>(triangles.size());
    }
    // The group's triangleCount is taken from the indices before they are moved in.
    void addGroup(std::int32_t material, std::vector<std::uint32_t> indices) {
        qel::ModelGroup g;
        g.materialIndex = material;
        g.triangleCount = static_cast<std::int32_t>(indices.size());
        g.triangleIndices = std::move(indices);
        groups.push_back(g);
        groupCount = static_cast<std::uint32_t>(groups.size());
    }
    // The returned reference lasts only until the next addMaterial, which may move the vector's
    // storage.
    qel::ModelMaterial& addMaterial() {
        materials.emplace_back();
        materialCount = static_cast<std::uint32_t>(materials.size());
        return materials.back();
    }
};

class ModelTest : public ::testing::Test {
protected:
    // The folder name includes the process id and the test name, so concurrent runs and separate
    // tests do not share files. Removing it first clears what an earlier run left behind.
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() /
               ("ep_model_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The framework shows no box: what it could not do is reported (ErrorReports).
        dialogs.onUnexpected = [](const win32::DialogCall& call) { ADD_FAILURE() << "a box: " << call.text; };
        // Drains reports left by earlier tests, so messages() sees only this test's.
        ErrorReports::take();
    }
    void TearDown() override {
        // Deleting the singletons gives the next test a fresh world, entity list and model cache.
        CWorld::deleteInstance();
        CEngineState::deleteInstance();
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // Parent folders are created so that names with a folder part, such as "models.txt/b.asc",
        // can be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    void forgetMessages() {
        ErrorReports::take();
        reports.clear();
    }
    // ErrorReports::take empties its store, so reports are gathered here. Repeated calls then
    // return every message since the last forgetMessages.
    std::vector<std::string> messages() {
        for (const std::string& report : ErrorReports::take())
            reports.push_back(report);
        return reports;
    }
    ModelCache& cache() { return CWorld::instance()->models; }

    std::string dir;
    win32::ScriptedDialogs dialogs;
    std::vector<std::string> reports;
};

// A text model of one triangle over three vertices, with one group and one material and no texture
// or palette names.
const char* kTriangleText =
    "666000 1\n3 1 1 1 0 0 0 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
    "0\n0 0 1 0 0 1\n0 1 2\n0 1\n0\n"
    "255 255 255\n255 255 255\n0 0 0\n0 0 0\n0 0 0\n";
// The same single triangle in ".asc" form.
const char* kTriangleAsc = "Vertices: 3\n0 0 0\n1 0 0\n0 1 0\nTriangles: 1\n0 1 2\n";

TEST_F(ModelTest, FaceAndVertexNormals) {
    HandModel m;
    m.addVertex(0, 0, 0);
    m.addVertex(0, 2, 0);
    m.addVertex(2, 0, 0);
    m.addVertex(5, 5, 5);  // used by no triangle
    m.addVertex(0, 0, 2);
    m.addTriangle(0, 1, 2);  // U = A - B = (0, -2, 0), V = B - C = (-2, 2, 0): normal +z
    m.addTriangle(0, 0, 0);  // corners coincide
    m.addTriangle(0, 4, 1);  // in the x = 0 plane
    m.computeNormals(false);
    EXPECT_FLOAT_EQ(m.triangles[0].normal[2], -1.0f);
    // A triangle whose corners coincide gets a zero face normal.
    EXPECT_EQ(m.triangles[1].normal[0], 0.0f);
    EXPECT_EQ(m.triangles[1].normal[2], 0.0f);
    // computeNormals(false) leaves triangles flat; computeNormals(true) marks each one smooth and
    // also fills vertex normals.
    EXPECT_FALSE(m.triangles[0].smooth);

    m.computeNormals(true);
    EXPECT_TRUE(m.triangles[0].smooth);
    EXPECT_TRUE(m.triangles[1].smooth);
    // Vertex 2 lies on one triangle only.
    EXPECT_FLOAT_EQ(m.vertices[2].normal[2], -1.0f);
    // Vertex 3 lies on none.
    for (float n : m.vertices[3].normal)
        EXPECT_EQ(n, 0.0f);
    // Vertex 0: the average of (0, 0, -1), (0, 0, 0) and the third face normal, normalised.
    const float* n0 = m.vertices[0].normal;
    // The normal must be of unit length within 1e-5. The third triangle lies in the x = 0 plane,
    // so its normal makes x nonzero.
    EXPECT_NEAR(n0[0] * n0[0] + n0[1] * n0[1] + n0[2] * n0[2], 1.0f, 1e-5f);
    EXPECT_LT(n0[2], 0.0f);
    EXPECT_NE(n0[0], 0.0f);
}

TEST_F(ModelTest, MaterialPaletteIndexChecked) {
    HandModel m;
    m.addMaterial();
    ImagePalette palette;
    m.setMaterialPalette(1, &palette);  // equal to the count: nothing
    EXPECT_EQ(m.materials[0].palette, nullptr);
    m.setMaterialPalette(0, &palette);
    EXPECT_EQ(m.materials[0].palette, &palette);
}

TEST_F(ModelTest, KindsByPath) {
    struct Case {
        std::string name, content;
        bool loads;
        bool tarvel;
    };
    // A binary file with three default vertices and nothing else, made by the writer.
    const std::string binary = [] {
        std::ostringstream out;
        std::string error;
        qel::TarvelContent c;
        c.vertices.resize(3);
        qel::writeTarvelBinary(out, c, error);
        return out.str();
    }();
    // The reader is chosen from the path as written: ".tmf" gives binary, ".tma" and ".txt" give
    // text, ".asc" gives the ".asc" reader, and anything else fails.
    const Case cases[] = {
        {"a.tmf", binary, true, true},
        {"a.tma", kTriangleText, true, true},
        {"a.txt", kTriangleText, true, true},
        {"a.asc", kTriangleAsc, true, false},
        {"models.txt/b.asc", kTriangleText, true, true},  // ".txt" anywhere picks the text form
        {"a.obj", kTriangleText, false, false},
        {"a.ASC", kTriangleAsc, false, false},  // letter case as written
    };
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.content);
        forgetMessages();
        qel::Model* model = loadModel(cache(), path);
        EXPECT_EQ(model != nullptr, c.loads) << c.name;
        if (model) {
            EXPECT_EQ(dynamic_cast<qel::TarvelModel*>(model) != nullptr, c.tarvel) << c.name;
            // A successful load appends to the cache under the exact path given.
            EXPECT_EQ(cache().back().name, path);
            EXPECT_TRUE(messages().empty()) << c.name;
        } else {
            EXPECT_EQ(messages(), std::vector<std::string>{"Error loading model " + path});
        }
    }
    // Five of the seven cases load, and only those are cached.
    EXPECT_EQ(cache().size(), 5u);
}

TEST_F(ModelTest, FailedLoadsAreReportedAndNotKept) {
    // The cases cover a missing file, a short binary file, a text triangle naming vertex 3 of
    // three vertices, and an ".asc" triangle naming vertex 1 of one vertex.
    const std::string cases[] = {
        dir + "/missing.tmf",
        write("short.tmf", std::string("\x90\x29\x0a\x00\x01\x00\x05\x00", 8)),
        write("bad.tma", "666000 1\n3 1 0 0 0 0 0 0\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0\n0 0 0 0 0 0\n0 1 3\n"),
        write("bad.asc", "Vertices: 1\n0 0 0\nTriangles: 1\n0 0 1\n"),
    };
    for (const std::string& path : cases) {
        forgetMessages();
        EXPECT_EQ(loadModel(cache(), path), nullptr) << path;
        // Each failure gives exactly one report, which names the path.
        EXPECT_EQ(messages(), std::vector<std::string>{"Error loading model " + path});
    }
    EXPECT_TRUE(cache().empty());
    // A failed read leaves an existing model as it was.
    qel::TarvelModel model;
    // A good model is loaded first, so the failed read below has content to leave alone.
    ASSERT_TRUE(model.load(write("good.tma", kTriangleText)));
    EXPECT_FALSE(model.load(cases[1]));
    EXPECT_EQ(model.vertexCount, 3u);
    EXPECT_EQ(model.triangles.size(), 1u);
}

TEST_F(ModelTest, CacheLoadsAFileOnce) {
    const std::string path = write("once.tma", kTriangleText);
    // findModel loads the file on the first request and caches it.
    qel::Model* first = findModel(cache(), path);
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(path);  // a second request must not touch the file
    EXPECT_EQ(findModel(cache(), path), first);
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(findModelName(cache(), first), path);
    HandModel stranger;
    // A model not in the cache and a null pointer both give "null".
    EXPECT_EQ(findModelName(cache(), &stranger), "null");
    EXPECT_EQ(findModelName(cache(), nullptr), "null");
    EXPECT_TRUE(messages().empty());
    clearModelCache(cache());
    EXPECT_TRUE(cache().empty());
}

TEST_F(ModelTest, BinaryRoundTripThroughFiles) {
    // Two materials share one raw indexed image with its palette; one has no texture.
    const std::string image = write("skin.tvf", std::string("\x02\0\0\0\x02\0\0\0\0\1\1\0", 12));
    const std::string paletteFile = write("skin.tvp", std::string("\x01\xff\0\0\xff\0\xff\0\xff", 9));
    CWorld* world = CWorld::instance();
    CBitmap* texture = world->getTexture(image);
    ImagePalette* palette = world->getPalette(paletteFile);
    // Depth 1 confirms the raw indexed image was read, and a non-empty path confirms the palette
    // loaded.
    ASSERT_EQ(texture->getDepth(), 1);
    ASSERT_FALSE(palette->path.empty());

    HandModel m;
    m.addVertex(0, 0, 0);
    m.addVertex(3.5f, 0, -1);
    m.addVertex(0, 2.25f, 0);
    m.addVertex(1, 1, 1);
    m.addTriangle(0, 1, 2);
    m.addTriangle(1, 3, 2);
    m.addGroup(0, {0});
    // Group 1 lists its triangles in reverse order and uses material 2, so both the order and the
    // index must survive the save.
    m.addGroup(2, {1, 0});
    for (int i = 0; i < 3; ++i) {
        qel::ModelMaterial& mat = m.addMaterial();
        mat.diffuse[0] = 0.5f;    // 127.5: stored truncated as 127
        mat.specular[1] = 1.5f;   // clamped to 255
        mat.emission[2] = -1.0f;  // clamped to 0
        mat.shininess = 0.25f;
        // Materials 0 and 2 get the texture and palette; material 1 has neither, so it adds no
        // names.
        if (i != 1) {
            mat.texture = texture;
            mat.palette = palette;
        }
    }
    const std::string path = dir + "/round.tmf";
    // The save reports success through ErrorReports and leaves no ".part" file beside the result.
    saveModelAs(m, path);
    EXPECT_EQ(messages(), std::vector<std::string>{"File saved as " + path});
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    // The texture name is written once per material that has it.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Names come last: the image once for each textured material, then the palette the same way,
    // one per line.
    const std::string names = image + "\n" + image + "\n" + paletteFile + "\n" + paletteFile + "\n";
    ASSERT_GE(bytes.size(), names.size());
    EXPECT_EQ(bytes.substr(bytes.size() - names.size()), names);
    // The layout is a 16-byte header, 16 bytes per vertex, 36 per triangle, 4 bytes per group plus
    // 2 per triangle index, 15 per material, then the names. Here that is 16 + 64 + 72 + 6 + 8 +
    // 45 = 211 bytes plus the names.
    EXPECT_EQ(bytes.size(), 16 + 4 * 16 + 2 * 36 + (4 + 2) + (4 + 4) + 3 * 15 + names.size());

    qel::Model* back = loadModel(cache(), path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->vertexCount, 4u);
    EXPECT_EQ(back->triangleCount, 2u);
    EXPECT_EQ(back->groupCount, 2u);
    EXPECT_EQ(back->materialCount, 3u);
    for (std::size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(back->vertices[i].position[k], m.vertices[i].position[k]);
    for (std::size_t i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(back->triangles[i].vertexIndices[k], m.triangles[i].vertexIndices[k]);
            EXPECT_EQ(back->triangles[i].u[k], m.triangles[i].u[k]);
            EXPECT_EQ(back->triangles[i].v[k], m.triangles[i].v[k]);
        }
    EXPECT_EQ(back->groups[1].materialIndex, 2);
    EXPECT_EQ(back->groups[1].triangleIndices, (std::vector<std::uint32_t>{1, 0}));
    const qel::ModelMaterial& mat = back->materials[0];
    // Colours are stored as one byte per channel: 0.5 * 255 = 127.5 reads back as 127 / 255, and
    // shininess 0.25 gives 63.75, which reads back as 63 / 255.
    EXPECT_FLOAT_EQ(mat.diffuse[0], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(mat.diffuse[3], 1.0f);  // alpha is not stored
    EXPECT_FLOAT_EQ(mat.ambient[3], 1.0f);
    EXPECT_FLOAT_EQ(mat.specular[1], 1.0f);
    EXPECT_FLOAT_EQ(mat.emission[2], 0.0f);
    EXPECT_FLOAT_EQ(mat.shininess, 63.0f / 255.0f);
    // The names resolve to the very texture and palette objects the world loaded above.
    EXPECT_EQ(mat.texture, texture);
    EXPECT_EQ(mat.palette, palette);
    EXPECT_EQ(back->materials[1].texture, nullptr);
    EXPECT_EQ(back->materials[1].palette, nullptr);
    EXPECT_EQ(back->materials[2].texture, texture);
    // Normals are recomputed on reading.
    EXPECT_NE(back->triangles[0].normal[2], 0.0f);
    EXPECT_TRUE(back->triangles[0].smooth);
}

TEST_F(ModelTest, SaveRefusalsKeepTheOldFile) {
    HandModel m;
    m.addVertex(0, 0, 0);
    const std::string path = write("keep.tmf", "old contents");
    // A model with one vertex and a group using material 300; saving it must fail.
    m.addGroup(300, {});  // a material index past what the field holds
    saveModelAs(m, path);
    EXPECT_EQ(messages(), std::vector<std::string>{"Error saving file " + path});
    std::ifstream file(path);
    std::string kept;
    std::getline(file, kept);
    // The refused save leaves the existing file's first line unchanged.
    EXPECT_EQ(kept, "old contents");

    forgetMessages();
    saveModelAs(m, dir + "/other.tma");  // only the binary form is written
    // No report and no file are produced for a ".tma" path.
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/other.tma"));

    HandModel unwritable;
    // A folder that does not exist makes the save fail with the usual report.
    saveModelAs(unwritable, dir + "/no/such/folder/x.tmf");
    EXPECT_EQ(messages(), std::vector<std::string>{"Error saving file " + dir + "/no/such/folder/x.tmf"});
}

TEST_F(ModelTest, AscModelHasOneGroupAndMaterial) {
    const std::string path =
        write("tri.asc", std::string(kTriangleAsc) + "SkinTexture: " + dir + "/none.png\n");
    qel::Model* model = loadModel(cache(), path);
    ASSERT_NE(model, nullptr);
    // An ".asc" model gets one group over its triangle with material 0, whose ambient colour,
    // alpha included, is 0.5.
    EXPECT_EQ(model->groupCount, 1u);
    EXPECT_EQ(model->materialCount, 1u);
    EXPECT_EQ(model->groups[0].materialIndex, 0);
    EXPECT_EQ(model->groups[0].triangleIndices, (std::vector<std::uint32_t>{0}));
    EXPECT_FLOAT_EQ(model->materials[0].ambient[0], 0.5f);
    EXPECT_FLOAT_EQ(model->materials[0].ambient[3], 0.5f);
    // The image does not exist: the image loader reports it; the model still loads.
    EXPECT_NE(model->materials[0].texture, nullptr);

    const std::string bare = write("bare.asc", kTriangleAsc);
    qel::Model* plain = loadModel(cache(), bare);
    ASSERT_NE(plain, nullptr);
    // Without a SkinTexture line, the material has no texture.
    EXPECT_EQ(plain->materials[0].texture, nullptr);
}

TEST_F(ModelTest, ModelEntity) {
    const std::string path = write("entity.tma", kTriangleText);
    CWorld* world = CWorld::instance();
    auto* entity = new CModel;
    world->entities.add(entity);
    // Before setModel, the entity reports zero vertices and the name "null".
    EXPECT_EQ(entity->vertexCount(), 0u);
    EXPECT_EQ(entity->modelName(), "null");
    entity->setModel(path);
    ASSERT_NE(entity->model, nullptr);
    EXPECT_EQ(entity->vertexCount(), 3u);
    EXPECT_EQ(entity->modelName(), path);

    ImagePalette palette;
    entity->palette = &palette;
    entity->draw();  // gives material 0 the palette even without a GL context
    EXPECT_EQ(entity->model->materials[0].palette, &palette);

    auto* second = new CModel;
    world->entities.add(second);
    second->setModel(path);
    // The cache hands both entities the same model object.
    EXPECT_EQ(second->model, entity->model);  // one cached model for both
    second->setModel(dir + "/missing.asc");
    // A file that fails to load leaves the entity without a model.
    EXPECT_EQ(second->model, nullptr);

    const std::size_t before = world->entities.size();
    entity->kill();
    EXPECT_EQ(world->entities.size(), before - 1);
    // The failed ".asc" load was not cached, so exactly one model remains after the entity is
    // killed.
    EXPECT_EQ(world->models.size(), 1u);  // the cache outlives the entities
}

}  // namespace
