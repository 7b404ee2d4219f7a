/*
 * Measures what each part of a frame costs by drawing the same scene again and again with one more
 * pass switched on at each step, from the bare cleared window to the whole frame with its HUD.
 * measure() times every step with glFinish, counts the samples each step draws with occlusion
 * queries, and reads back the whole picture; each pass is then the difference between two
 * neighbouring steps. Given cuts, it does all of this once with them off and once with them on,
 * compares the two pictures pixel by pixel, and records how much faster the whole frame got.
 * Several calls add up, and table() reports the per-frame averages.
 */
#include "tests/game_player/FramePasses.h"

#include <Ogre.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// What a pass shows beyond the one before it, in the order the frame draws them.
enum Part { Solids, Shadows, Sky, Clouds, Effects, Hud, Parts };
const char* const PartNames[Parts] = {"opaque surfaces (tiles, ground, characters)",
                                      "stencil shadows",
                                      "sky",
                                      "clouds",
                                      "effects and other see-through objects",
                                      "HUD"};

// The GL driver's own glFinish: the render system loaded it, so it is found without linking GL.
void finishGl() {
    using Finish = void (*)();
    // Resolved once: RTLD_NOLOAD returns a handle only if libGL is already loaded, and otherwise
    // the symbol is looked up across the whole process.
    static Finish finish = [] {
        void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
        return reinterpret_cast<Finish>(dlsym(gl ? gl : RTLD_DEFAULT, "glFinish"));
    }();
    if (finish)
        finish();
}

// An entity counts as an effect if any one of its sub-entities is transparent without writing
// depth, which is how such objects are drawn after the opaque ones.
bool seeThrough(Ogre::Entity* entity) {
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::Technique* technique = entity->getSubEntity(i)->getTechnique();
        if (technique && technique->isTransparent() && !technique->isDepthWriteEnabled())
            return true;
    }
    return false;
}

// The objects a pass adds, each with whether it showed before the measuring.
struct Shown {
    Ogre::MovableObject* object;
    bool visible;
    Part part;
};

// Only clouds and effects are listed. Solid objects stay in the Solids pass and are never hidden,
// so their visibility is never touched.
std::vector<Shown> sortedObjects(Ogre::SceneManager* scene) {
    std::vector<Shown> objects;
    for (const auto& factory : Ogre::Root::getSingleton().getMovableObjectFactories()) {
        for (const auto& named : scene->getMovableObjects(factory.first)) {
            Ogre::MovableObject* object = named.second;
            Part part = Solids;
            if (auto* entity = dynamic_cast<Ogre::Entity*>(object)) {
                // Clouds are picked out by their mesh name, before the see-through test, so a
                // transparent cloud still counts as a cloud.
                if (entity->getMesh()->getName() == "moln.mesh")
                    part = Clouds;
                else if (seeThrough(entity))
                    part = Effects;
            } else if (dynamic_cast<Ogre::ParticleSystem*>(object) ||
                       dynamic_cast<Ogre::BillboardSet*>(object) ||
                       dynamic_cast<Ogre::BillboardChain*>(object)) {
                part = Effects;
            }
            if (part != Solids)
                objects.push_back({object, object->getVisible(), part});
        }
    }
    return objects;
}

// Counts the samples each queue group draws.
class SampleCounter : public Ogre::RenderQueueListener {
public:
    // Queries are created as they are first needed and kept for reuse, so after the first frame no
    // queries are created while measuring.
    explicit SampleCounter(Ogre::RenderSystem* system) : system(system) {}
    ~SampleCounter() override {
        for (Ogre::HardwareOcclusionQuery* query : queries)
            system->destroyHardwareOcclusionQuery(query);
    }
    void renderQueueStarted(Ogre::uint8, const Ogre::String&, bool&) override {
        if (used == queries.size())
            queries.push_back(system->createHardwareOcclusionQuery());
        // Each queue group gets its own query. A frame with more groups than the last one grows
        // the list.
        queries[used++]->beginOcclusionQuery();
    }
    void renderQueueEnded(Ogre::uint8, const Ogre::String&, bool&) override {
        queries[used - 1]->endOcclusionQuery();
    }
    // The samples since the last call.
    double take() {
        double total = 0;
        for (size_t i = 0; i < used; ++i) {
            unsigned int count = 0;
            // Pulling waits for the result, so take() must come after the frame's draw. The sum
            // covers every group the frame drew.
            queries[i]->pullOcclusionQuery(&count);
            total += count;
        }
        used = 0;
        return total;
    }

private:
    Ogre::RenderSystem* system;
    std::vector<Ogre::HardwareOcclusionQuery*> queries;
    size_t used = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values. An empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

// A pixel whose colour channels all stay within this of the frame without the cuts counts as
// unchanged (out of 255).
const int Tolerance = 2;

// Each piece is cut off at 511 characters.
__attribute__((format(printf, 2, 3))) void append(std::string& text, const char* format, ...) {
    char line[512];
    va_list values;
    va_start(values, format);
    std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    text += line;
}

std::vector<std::uint8_t> pixelsOf(Ogre::RenderWindow* window) {
    std::vector<std::uint8_t> bytes(window->getWidth() * window->getHeight() * 4);
    Ogre::PixelBox box(window->getWidth(), window->getHeight(), 1, Ogre::PF_BYTE_RGBA, bytes.data());
    // update(false) draws without swapping, so the finished frame is still in the back buffer.
    window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()), box,
                                 Ogre::RenderTarget::FB_BACK);
    return bytes;
}

}  // namespace

FramePasses::FramePasses(Cuts cuts) : cuts(std::move(cuts)) {
    for (const char* name : PartNames)
        passes.push_back({name});
}

void FramePasses::measure(Ogre::RenderWindow* window, int repeats) {
    Ogre::Viewport* viewport = window->getViewport(0);
    Ogre::SceneManager* scene = viewport->getCamera()->getSceneManager();
    const Ogre::ShadowTechnique shadows = scene->getShadowTechnique();
    const bool overlays = viewport->getOverlaysEnabled();
    std::vector<Shown> objects = sortedObjects(scene);
    const int variants = cuts ? 2 : 1;

    // Step k draws the cleared window and the first k passes (k = 0 .. Parts).
    auto prepare = [&](int step) {
        scene->clearSpecialCaseRenderQueues();
        scene->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_EXCLUDE);
        if (step <= Solids) {
            scene->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_INCLUDE);
        } else {
            if (step <= Sky) {
                scene->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_SKIES_EARLY);
                scene->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_SKIES_LATE);
            }
            if (step <= Hud)
                scene->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_OVERLAY);
        }
        scene->setShadowTechnique(step > Shadows ? shadows : Ogre::SHADOWTYPE_NONE);
        viewport->setOverlaysEnabled(step > Hud && overlays);
        for (const Shown& shown : objects)
            shown.object->setVisible(shown.visible && step > shown.part);
    };
    auto draw = [&] {
        const Clock::time_point start = Clock::now();
        window->update(false);
        // Without the finish, the time would cover only issuing the commands and not the GPU's
        // work on them.
        finishGl();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    auto useCuts = [&](int variant) {
        if (cuts)
            cuts(variant == 1);
    };

    // The steps and variants interleaved within each repeat, so that a machine busy with other work
    // slows them alike; the first round warms the driver's compiled shaders up and is not counted.
    std::vector<double> times[2][Parts + 1];
    for (int repeat = 0; repeat <= repeats; ++repeat)
        for (int v = 0; v < variants; ++v) {
            // The variant that goes first swaps with each repeat, so neither one is always drawn
            // straight after the other.
            const int variant = (repeat + v) % variants;
            useCuts(variant);
            for (int step = 0; step <= Parts; ++step) {
                prepare(step);
                const double ms = draw();
                // Round 0 is the warm-up and is thrown away, so repeats counts only the rounds
                // that are kept.
                if (repeat > 0)
                    times[variant][step].push_back(ms);
            }
        }
    double samples[2][Parts + 1] = {};
    std::vector<std::uint8_t> pictures[2];
    {
        SampleCounter counter(Ogre::Root::getSingleton().getRenderSystem());
        scene->addRenderQueueListener(&counter);
        for (int variant = 0; variant < variants; ++variant) {
            useCuts(variant);
            for (int step = 0; step <= Parts; ++step) {
                prepare(step);
                draw();
                samples[variant][step] = counter.take();
            }
            // The picture is taken after the last step, so it shows the whole frame.
            pictures[variant] = pixelsOf(window);
        }
        scene->removeRenderQueueListener(&counter);
    }

    // As it was, with the cuts on.
    scene->clearSpecialCaseRenderQueues();
    scene->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_EXCLUDE);
    scene->setShadowTechnique(shadows);
    viewport->setOverlaysEnabled(overlays);
    for (const Shown& shown : objects)
        shown.object->setVisible(shown.visible);
    // With cuts, variant 1 (cuts on) is left in force. Without cuts this does nothing.
    useCuts(variants - 1);

    for (int v = 0; v < variants; ++v) {
        // A single variant is stored in slot 1, the slot table() starts from when there are no
        // cuts.
        const int slot = cuts ? v : 1;
        clearedMs[slot] += median(times[v][0]);
        wholeMs[slot] += median(times[v][Parts]);
        for (int part = 0; part < Parts; ++part) {
            // Each pass is the difference between neighbouring steps. For example, medians of 3.5
            // ms at step 1 and 5.0 ms at step 2 give the shadows 1.5 ms. Timing noise can make
            // such a difference negative.
            passes[part].ms[slot] += median(times[v][part + 1]) - median(times[v][part]);
            passes[part].pixels[slot] += samples[v][part + 1] - samples[v][part];
        }
    }
    if (cuts) {
        // Above 1 means the cuts made the whole frame faster. For example, 10 ms without and 8 ms
        // with gives 1.25.
        speedUps.push_back(median(times[0][Parts]) / median(times[1][Parts]));
        for (size_t i = 0; i < pictures[0].size(); i += 4) {
            int largest = 0;
            // Only red, green and blue are compared. The fourth byte, alpha, is skipped.
            for (size_t c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(pictures[0][i + c] - pictures[1][i + c]));
            largestDifference = std::max(largestDifference, largest);
            if (largest > Tolerance)
                ++differingPixels;
        }
    }
    ++measured;
}

std::string FramePasses::table() const {
    if (measured == 0)
        return "";
    // Pixel counts are reported in units of a 1024×768 screen, whatever the window's size.
    const double screen = 1024.0 * 768.0;
    double pixels[2] = {0, 0};
    for (const Pass& pass : passes)
        for (int v = 0; v < 2; ++v)
            pixels[v] += pass.pixels[v];
    std::string text;
    if (cuts)
        append(text,
               "| pass | without the cuts: ms | share of the frame | pixels drawn (screens) | with the cuts: "
               "ms | "
               "share of the frame | pixels drawn (screens) |\n|---|---|---|---|---|---|---|\n");
    else
        append(text,
               "| pass | ms | share of the frame | pixels drawn (screens) | share of the pixels "
               "|\n|---|---|---|---|---|\n");
    auto row = [&](const char* name, const double ms[2], const double drawn[2]) {
        append(text, "| %s", name);
        // Without cuts only slot 1 holds data, so only it is printed, along with its share of all
        // the pixels drawn.
        for (int v = cuts ? 0 : 1; v < 2; ++v) {
            // Totals are divided by the number of measure() calls, giving an average per measured
            // frame. Each share is taken against the whole frame of the same variant.
            append(text, " | %.2f | %.0f%% | ", ms[v] / measured, 100 * ms[v] / wholeMs[v]);
            if (drawn)
                append(text, "%.2f", drawn[v] / measured / screen);
            if (!cuts)
                append(text, " | %.0f%%", drawn ? 100 * drawn[v] / pixels[v] : 100.0);
        }
        append(text, " |\n");
    };
    row("cleared window (clear, finish)", clearedMs, nullptr);
    for (const Pass& pass : passes)
        row(pass.name, pass.ms, pass.pixels);
    row("whole frame", wholeMs, pixels);
    append(text, "(%d frames measured)\n", measured);
    if (cuts) {
        std::vector<double> sorted = speedUps;
        // The median is taken from a sorted copy, while the list that follows keeps the frames in
        // the order they were measured.
        append(text, "whole frame without the cuts over with them: median %.2fx (frames: ", median(sorted));
        for (double ratio : speedUps)
            append(text, "%.2fx ", ratio);
        append(text, "); picture: largest difference %d of 255, %.0f pixels off by more than %d\n",
               largestDifference, differingPixels, Tolerance);
    }
    return text;
}
