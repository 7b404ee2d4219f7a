// The world's lists: ownership, removal and teardown, the texture list and palettes.
#include "tests/editor_framework/Fixture.h"

#include "editor/framework/CBitmap.h"
#include "editor/framework/CEntity.h"
#include "editor/framework/CFont.h"
#include "editor/framework/CText.h"
#include "editor/framework/CWorld.h"
#include "editor/framework/ImagePalette.h"
#include "editor/framework/PointerSlots.h"
#include "editor/framework/TVFImage.h"

#include <map>
#include <set>

namespace {

class WorldTest : public FrameworkTest {};

// Counts destructions, and optionally removes other entities from its destructor, as the
// editing entity does with its blocks.
struct Tracked : CEntity {
    explicit Tracked(std::multiset<const Tracked*>& log) : log(log) {}
    ~Tracked() override {
        log.insert(this);
        for (CEntity* other : removeOnDeath)
            world->entities.remove(other);
    }
    std::multiset<const Tracked*>& log;
    std::vector<CEntity*> removeOnDeath;
};

}  // namespace

TEST_F(WorldTest, EntityListOwnership) {
    std::multiset<const Tracked*> died;
    CWorld* w = CWorld::instance();
    auto* a = new Tracked(died);
    EXPECT_EQ(w->entities.add(a), a);
    EXPECT_EQ(w->entities.at(w->entities.size()), nullptr);

    Tracked outsider(died);
    w->entities.remove(&outsider);  // not listed: nothing happens
    w->entities.removeAt(5);
    EXPECT_EQ(w->entities.size(), 1u);
    EXPECT_TRUE(died.empty());
    w->entities.remove(a);
    EXPECT_EQ(died.count(a), 1u);
    EXPECT_EQ(w->entities.size(), 0u);
}

TEST_F(WorldTest, TeardownDeletesEachEntityOnceWhenDestructorsRemoveOthers) {
    std::multiset<const Tracked*> died;
    CWorld* w = CWorld::instance();
    auto* owner = new Tracked(died);  // index 0, deleted last
    auto* a = new Tracked(died);
    auto* b = new Tracked(died);
    auto* c = new Tracked(died);  // deleted first; removes a lower entity
    for (Tracked* t : {owner, a, b, c})
        w->entities.add(t);
    c->removeOnDeath = {a};
    owner->removeOnDeath = {b, c};  // already gone by then: must not be touched
    w->texts.add(new CText(nullptr, 0));
    CWorld::deleteInstance();
    EXPECT_EQ(died.size(), 4u);
    for (Tracked* t : {owner, a, b, c})
        EXPECT_EQ(died.count(t), 1u);
}

TEST_F(WorldTest, TexturesLoadOncePerExactPath) {
    CWorld* w = CWorld::instance();
    const std::string aset = std::string(KORV_BINARY_DIR) + "/bin/images/aset.png";
    CBitmap* first = w->getTexture(aset);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w->getTexture(aset), first);
    EXPECT_EQ(w->textureCount(), 1u);

    // Paths are not normalised: another spelling is another image.
    CBitmap* other = w->getTexture(std::string(KORV_BINARY_DIR) + "/bin/images/../images/aset.png");
    EXPECT_NE(other, first);
    EXPECT_EQ(w->textureCount(), 2u);
    EXPECT_EQ(w->textureAt(1), other);
    EXPECT_EQ(w->textureAt(2), nullptr);
    EXPECT_TRUE(messages().empty());

    // A raw image is recognised by ".tvf" anywhere in the path.
    const std::string raw = writeFile("pic.tvf.bak", rawImage(1, 1, {0}));
    CBitmap* rawImageEntry = w->getTexture(raw);
    EXPECT_NE(dynamic_cast<TVFImage*>(rawImageEntry), nullptr);
    EXPECT_EQ(rawImageEntry->getDepth(), 1);
}

TEST_F(WorldTest, MissingImagesByKind) {
    CWorld* w = CWorld::instance();
    const std::string png = scratch("gone.png");
    for (int i = 0; i < 3; ++i) {
        CBitmap* image = w->getTexture(png);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getTexture(nullptr), 0u);
    }
    EXPECT_EQ(messages(), std::vector<std::string>{"Error loading file " + png});
    EXPECT_EQ(w->textureCount(), 1u);

    // A failed raw image has no path, so it is tried (and reported) on every request.
    const std::string raw = scratch("Gone.tvf");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w->getTexture(raw), nullptr);
    EXPECT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages().back(), "Error loading TVF file " + raw);
    EXPECT_EQ(w->textureCount(), 4u);
}

TEST_F(WorldTest, PalettesByPath) {
    CWorld* w = CWorld::instance();
    const std::string path = writeFile("p.tvp", {0, 1, 2, 3, 4});
    ImagePalette* p = w->getPalette(path);
    EXPECT_EQ(w->getPalette(path), p);
    EXPECT_EQ(w->palettes.size(), 1u);

    ImagePalette* missing = w->getPalette(scratch("none.tvp"));
    EXPECT_FALSE(missing->hasEntries());
    EXPECT_NE(w->getPalette(scratch("none.tvp")), missing);  // a failed palette is not found again
    EXPECT_EQ(w->palettes.size(), 3u);
    EXPECT_EQ(w->palettes.at(3), nullptr);
}

TEST_F(WorldTest, FontsAndTexts) {
    CWorld* w = CWorld::instance();
    CFont* font = w->loadFont(scratch("nofont.txt"));
    EXPECT_EQ(w->fonts.at(0), font);
    EXPECT_EQ(w->fonts.at(1), nullptr);
    EXPECT_EQ(font->image, nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{"Couldn't open font file."});

    auto* t1 = w->texts.add(new CText(font, 0));
    auto* t2 = w->texts.add(new CText(font, 1));
    w->texts.remove(t1);
    EXPECT_EQ(w->texts.size(), 1u);
    EXPECT_EQ(w->texts.at(0), t2);
    w->texts.removeAt(3);
    EXPECT_EQ(w->texts.size(), 1u);
}

TEST_F(WorldTest, RemovalKeepsTheOrderAndTakesTheNewestEntry) {
    std::multiset<const Tracked*> died;
    CWorld* w = CWorld::instance();
    std::vector<Tracked*> t;
    for (int i = 0; i < 6; ++i)
        t.push_back(static_cast<Tracked*>(w->entities.add(new Tracked(died))));
    w->entities.remove(t[1]);
    w->entities.remove(t[4]);
    w->entities.remove(t[1]);  // gone already: nothing happens
    EXPECT_EQ(died.size(), 2u);
    ASSERT_EQ(w->entities.size(), 4u);
    EXPECT_EQ(w->entities.at(0), t[0]);
    EXPECT_EQ(w->entities.at(1), t[2]);
    EXPECT_EQ(w->entities.at(2), t[3]);
    EXPECT_EQ(w->entities.at(3), t[5]);
    EXPECT_FALSE(w->entities.contains(t[1]));
    EXPECT_TRUE(w->entities.contains(t[3]));

    // Listed twice: a removal takes the newer entry; the item stays listed at its older place.
    w->entities.add(t[0]);
    w->entities.take(t[0]);
    ASSERT_EQ(w->entities.size(), 4u);
    EXPECT_EQ(w->entities.at(0), t[0]);
    EXPECT_TRUE(w->entities.contains(t[0]));
    w->entities.removeAt(1);  // t[2]
    EXPECT_EQ(w->entities.at(1), t[3]);
    EXPECT_EQ(died.count(t[2]), 1u);
    CWorld::deleteInstance();  // while the log still lives
    EXPECT_EQ(died.size(), 6u);
}

// The places of listed pointers, against an ordered map: pointers next to each other in memory
// (as a level's sprites are) crowd into runs of the table, which wrap round its end and close up
// when entries in their middle go; the table grows past three quarters full.
TEST(PointerSlots, FindsEveryListedPointerThroughAddsAndRemovals) {
    std::vector<int> objects(5000);
    PointerSlots<int> slots;
    std::map<const int*, std::size_t> expected;
    const auto agree = [&] {
        ASSERT_EQ(slots.size(), expected.size());
        for (const int& object : objects) {
            const std::size_t* found = slots.find(&object);
            const auto it = expected.find(&object);
            ASSERT_EQ(found != nullptr, it != expected.end()) << &object - objects.data();
            if (found) {
                EXPECT_EQ(*found, it->second);
            }
        }
    };
    struct Step {
        std::size_t first, step;
        bool adding;
    };
    const Step steps[] = {{0, 1, true},     {0, 3, false}, {1, 7, false}, {0, 3, true},
                          {4999, 0, false}, {2, 2, false}, {0, 1, true},  {0, 1, false}};
    for (const Step& s : steps) {
        for (std::size_t i = s.first; i < objects.size(); i += s.step ? s.step : objects.size()) {
            const int* key = &objects[i];
            if (s.adding) {
                const auto [value, added] = slots.insert(key, i + 1);
                EXPECT_EQ(added, expected.emplace(key, i + 1).second);
                EXPECT_EQ(*value, expected[key]);
            } else {
                EXPECT_EQ(slots.erase(key), expected.erase(key) == 1);
            }
        }
        agree();
    }
    EXPECT_EQ(slots.find(nullptr), nullptr);
    EXPECT_FALSE(slots.insert(nullptr, 1).second);
    slots.insert(&objects[7], 7);
    slots.clear();
    EXPECT_FALSE(slots.contains(&objects[7]));
}
