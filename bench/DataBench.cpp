// Preference writes on the frame and the frame's commit; loading and writing a 2,000-object scene;
// loading 20,000 and 200,000 siblings.

#include "platform/data/SceneReader.h"
#include "platform/data/SceneWriter.h"
#include "platform/prefs/PrefStore.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <unistd.h>

using namespace platform;

namespace {

using WallClock = std::chrono::steady_clock;

// The process id in the name keeps two bench processes from sharing a store. Whatever an earlier
// call left behind is removed first, so open() does not meet old keys. Only the path is made here;
// the callers delete its parent directory once they have closed the store.
std::string TempStore() {
    const auto dir = std::filesystem::temp_directory_path() / ("orbit-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return (dir / "prefs.db").string();
}

// The index goes in twice, so keys are distinct and differ only inside a long common text: Keys(2)
// gives "1_0_0__SavedSlots_Cash0" and "1_0_1__SavedSlots_Cash1".
std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("1_0_" + std::to_string(i) + "__SavedSlots_Cash" + std::to_string(i));
    return keys;
}

// A write as the game makes it: the key exists, the value changes, the commit comes at the end of
// the frame. The ratio compares it with assigning through a plain hash map of the same keys.
void BM_PrefWrite(benchmark::State& state) {
    const std::string file = TempStore();
    PrefStore store;
    store.open(file);
    const auto keys = Keys(100);
    for (auto& k : keys)
        store.setInt(k, 0);
    // Commits the seeding writes now, so that they are not still pending when the timed writes
    // begin.
    store.commit();

    std::unordered_map<std::string, int> plain;
    for (auto& k : keys)
        plain[k] = 0;
    const int baselineWrites = 2'000'000;
    auto t0 = WallClock::now();
    // find() is dereferenced unchecked, which holds because each key was inserted above. The
    // clobber makes the compiler carry out each store; otherwise it could drop all but the last
    // write to a key.
    for (int i = 0; i < baselineWrites; ++i) {
        plain.find(keys[static_cast<size_t>(i) % keys.size()])->second = i;
        benchmark::ClobberMemory();
    }
    const double plainNs =
        std::chrono::duration<double, std::nano>(WallClock::now() - t0).count() / baselineWrites;

    // Starts at 1 because the store holds 0 for each key. The value rises with each write, so no
    // write repeats what its key already holds: keys[0] gets 1, then 101, then 201.
    int value = 1;
    size_t i = 0;
    t0 = WallClock::now();
    for (auto _ : state) {
        store.setInt(keys[i], value++);
        if (++i == keys.size()) i = 0;
    }
    // Taken from the same wall clock as the map baseline, so that the two figures can be divided.
    const double ns = std::chrono::duration<double, std::nano>(WallClock::now() - t0).count() /
                      static_cast<double>(state.iterations());
    state.counters["ns_per_write"] = ns;
    state.counters["ratio_to_map"] = ns / plainNs;
    // The commit is left out of the measured time. The store is closed before its directory is
    // deleted, so the file is not removed while open.
    store.commit();
    store.close();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_PrefWrite);

// One frame's commit with 100 changed keys (ints, floats and strings).
void BM_PrefCommit100(benchmark::State& state) {
    const std::string file = TempStore();
    PrefStore store;
    store.open(file);
    const auto keys = Keys(100);
    int frame = 0;
    for (auto _ : state) {
        // The writes are made with the timer paused, which leaves only commit() in the result. The
        // frame number gives each key a new value: in frame 3, key 0 gets 3, key 1 gets 1.5 and
        // key 2 gets "frame 3". The 100 keys split into 34 ints, 33 floats and 33 strings.
        state.PauseTiming();
        ++frame;
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k % 3 == 0)
                store.setInt(keys[k], frame);
            else if (k % 3 == 1)
                store.setFloat(keys[k], frame * 0.5f);
            else
                store.setString(keys[k], "frame " + std::to_string(frame));
        }
        state.ResumeTiming();
        if (!store.commit()) state.SkipWithError("commit failed");
    }
    store.close();
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}
BENCHMARK(BM_PrefCommit100)->Unit(benchmark::kMicrosecond);

// One field each of int, float, string, vector and reference type. The names given in declare()
// are the ones BigScene and Siblings write into their JSON, so change them together.
class Shelf : public Component {
    ORBIT_COMPONENT(Shelf, Component)
public:
    static void declare(TypeBuilder<Shelf>& t) {
        t.field("Capacity", &Shelf::Capacity);
        t.field("Speed", &Shelf::Speed);
        t.field("Label", &Shelf::Label);
        t.field("Offset", &Shelf::Offset);
        t.field("Next", &Shelf::Next);
    }
    int Capacity = 4;
    float Speed = 1;
    std::string Label;
    Vec3 Offset{0};
    Ref<Shelf> Next;
};
ORBIT_REGISTER(Shelf)

// 40 rooms of 49 shelves each: 2,000 objects, each with a component and a reference to a neighbour.
std::string BigScene() {
    std::string text = "{\"objects\": [";
    for (int room = 0; room < 40; ++room) {
        text += std::string(room ? "," : "") + "{\"name\": \"Room" + std::to_string(room) +
                "\", \"position\": [" + std::to_string(room * 10) + ", 0, 0], \"children\": [";
        // The references form a ring within the room: shelf 0 names Shelf[1], and shelf 48 wraps
        // round to Shelf[0]. All but the last therefore point at a shelf further on in the text.
        for (int s = 0; s < 49; ++s) {
            const std::string next =
                "Room" + std::to_string(room) + "/Shelf[" + std::to_string((s + 1) % 49) + "]";
            text +=
                std::string(s ? "," : "") + "{\"name\": \"Shelf\", \"position\": [0, 0, " +
                std::to_string(s) +
                "], \"rotation\": [0, 90, 0], \"components\": [{\"component\": \"Shelf\", \"Capacity\": " +
                std::to_string(s % 7) +
                ", \"Speed\": 1.5, \"Label\": \"shelf\", \"Offset\": [0, 1, 0], \"Next\": \"" + next +
                "\"}]}";
        }
        text += "]}";
    }
    return text + "]}";
}

// Reads a scene of `objects` objects over and over; freeing it is not timed.
void LoadScene(benchmark::State& state, const std::string& text, int objects) {
    World& world = World::instance();
    world.clear();
    for (auto _ : state) {
        // Each pass reads into a new scene and discards it afterwards, so objects of earlier
        // passes do not pile up and slow later ones.
        Scene& scene = world.createScene("Loaded");
        SceneReader reader("Scenes/Loaded.json", text, scene, false);
        reader.readAll();
        if (!reader.ok()) state.SkipWithError("the scene has problems");
        state.PauseTiming();
        world.discardScene(scene);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
    world.clear();
}

void BM_LoadScene2000(benchmark::State& state) {
    // 40 rooms plus 40 * 49 = 1,960 shelves. The count only feeds the items-per-second figure, so
    // it has to follow any change to BigScene.
    LoadScene(state, BigScene(), 2000);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

void BM_WriteScene2000(benchmark::State& state) {
    World& world = World::instance();
    world.clear();
    Scene& scene = world.createScene("Big");
    // The scene is read once, untimed. The reader has to outlive the loop, which asks it for the
    // roots on each pass.
    SceneReader reader("Scenes/Big.json", BigScene(), scene, false);
    reader.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(SceneWriter::writeText(reader.roots()));
    state.SetItemsProcessed(state.iterations() * 2000);
    world.clear();
}
BENCHMARK(BM_WriteScene2000)->Unit(benchmark::kMillisecond);

// Siblings of one name under one parent, each pointing at the next by its indexed path
// ("Hall/Shelf[41]"): reading them costs the same per object at 20,000 as at 200,000.
std::string Siblings(int count) {
    // With count 3 the shelves point at 1, 2 and 0; the modulo keeps the last index within the
    // hall.
    std::string text = "{\"objects\": [{\"name\": \"Hall\", \"children\": [";
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "," : "") +
                "{\"name\": \"Shelf\", \"components\": [{\"component\": \"Shelf\", \"Next\": \"Hall/Shelf[" +
                std::to_string((i + 1) % count) + "]\"}]}";
    return text + "]}]}";
}

void BM_LoadSiblings(benchmark::State& state) {
    // The count is of shelves alone; the Hall object above them is not in the per-item figure.
    const int count = static_cast<int>(state.range(0));
    LoadScene(state, Siblings(count), count);
}
// Compare items per second between the two sizes. A lookup that walked the siblings from the first
// would take about 10,000 steps per reference at the small size and 100,000 at the large one.
BENCHMARK(BM_LoadSiblings)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
