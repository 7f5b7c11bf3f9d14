#include "CafeRun.h"

#include "AllocCounter.h"
#include "core/SavedKeys.h"
#include "customers/QueLine.h"
#include "customers/TheNpc.h"
#include "platform/app/App.h"
#include "platform/app/Module.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"
#include "platform/time/FrameLoop.h"
#include "player/Player.h"
#include "progression/Level.h"
#include "progression/LevelLock.h"
#include "progression/SpendMoney.h"
#include "progression/SubArea.h"
#include "progression/Unlock.h"
#include "stations/Slot.h"
#include "stations/SlotManager.h"
#include "workers/UpgradeStat.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace platform;

namespace {

using Wall = std::chrono::steady_clock;

constexpr int kUpgradeLevel = 3;
constexpr double kSeedSeconds = 0.05;
constexpr float kLineSpacing = 1.3f;  // between a walk-in line and its copy, across the line
// Hooks of this order run after every other hook of their phase, and those of the lowest before.
constexpr int kFirst = std::numeric_limits<int>::min();
constexpr int kLast = std::numeric_limits<int>::max();
// Before the preference store commits at the end of the frame.
constexpr int kBeforeCommit = 50;

// One round of the cafe as a player walks it, from the start point: the melon patch and the back
// tank, the cup line and the blender, the tray, the counter and the piles. Each step is a script
// line at its time from the start of the round; every leg is one a goto walks without sticking.
struct RoundStep {
    double at;
    const char* line;
};
constexpr RoundStep kRound[] = {
    {0, "goto GameplayWorld/MelonDock/PlayerStart 0.3"},
    {4, "joystick 1 0"},
    {5.1, "joystick 0 1"},
    {6.9, "goto GameplayWorld/MelonDock/SupplySide/MelonPatch/Plant6 1.9"},
    {13, "goto GameplayWorld/MelonDock/SupplySide/TankStand/Tank/Pad 0.3"},
    // Back through the gap beside the straw loader: straight lines from the tank side to the cup line
    // run into the counters at the filling belt.
    {17, "goto GameplayWorld/MelonDock/ProductionSide/StrawLoader/Pad 0.3"},
    {18.5, "goto GameplayWorld/MelonDock/ProductionSide/FillingLoader/Pad 0.3"},
    {21, "goto GameplayWorld/MelonDock/ProductionSide/CupStack/Pad 0.3"},
    {25, "goto GameplayWorld/MelonDock/ProductionSide/FillingLoader/Pad 0.3"},
    {27, "goto GameplayWorld/MelonDock/ProductionSide/StrawLoader/Pad 0.3"},
    {28.5, "goto GameplayWorld/MelonDock/ProductionSide/CrateDelivery/Pad 0.3"},
    {30, "goto GameplayWorld/MelonDock/ProductionSide/Blender/CrateHolder/Pad 0.3"},
    {32, "goto GameplayWorld/MelonDock/ProductionSide/Blender/Crank/Pad 0.3"},
    {40, "goto GameplayWorld/MelonDock/ProductionSide/FilledCups/Pad 0.3"},
    {43, "goto GameplayWorld/MelonDock/ProductionSide/StrawLoader/Pad 0.3"},
    {46, "goto GameplayWorld/MelonDock/ProductionSide/FillingLoader/Pad 0.3"},
    {49, "goto GameplayWorld/MelonDock/PlayerStart 0.3"},
    {52, "goto GameplayWorld/MelonDock/ProductionSide/OutputTray/Pad 0.3"},
    {56, "goto GameplayWorld/MelonDock/CustomerSide/Counter/Shelf/Pad 0.3"},
    {64, "goto GameplayWorld/MelonDock/CustomerSide/CashPile 0.3"},
    {68, "goto GameplayWorld/MelonDock/CustomerSide/Dustbin 1.5"},
};
constexpr double kRoundSeconds = 72;

enum class Stage { Off, Seed, Measure };

// What the probe module does in the one run it is armed for.
struct Probe {
    Stage stage = Stage::Off;
    CafeOptions options;
    CafeFigures* figures = nullptr;

    int frame = 0;
    Wall::time_point frameEnd, renderStart, captureStart;
    double renderSeconds = 0, captureSeconds = 0;
    double measuredWall = 0;
    // The thread's processor clock is a system call: read once at each end of the measured span, not
    // every frame, so that it does not land in the frames it measures.
    double frameEndCpu = 0;
    double measuredOtherSeconds = 0;  // rendering and capture in the measured span
    double measuredCpu = 0;           // logic only, set when the span closes
    bool cpuSpanOpen = false;
    uint64_t allocsAtFrameEnd = 0;
    uint64_t measuredAllocs = 0;
    uint64_t scriptAllocs = 0;     // made by the scripted thumb this frame
    uint64_t scriptAllocsSum = 0;  // the same over the measured frames
    uint64_t allocsBeforeScript = 0;
    double customerSum = 0;
    int customerSamples = 0;
    bool recording = false;
    std::vector<Component*> scratch;
};

Probe g_probe;

// This thread's processor time: unlike the wall clock, it leaves out what other programs on a busy
// machine take from the frame.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(Wall::time_point from, Wall::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

template <class T>
std::vector<T*> EveryOne() {
    std::vector<Component*> found;
    World::instance().findAll(T::staticType(), true, found);
    std::vector<T*> out;
    for (Component* c : found)
        out.push_back(static_cast<T*>(c));
    return out;
}

// Opens the whole cafe through what the game itself saves and calls, so that whatever the level
// holds (new spending points, hired helpers, regions) is bought without naming it here.
void SeedWholeCafe(CafeFigures& figures) {
    for (game::SpendMoney* point : EveryOne<game::SpendMoney>()) {
        ++figures.spendPoints;
        point->spendAction.invoke();
    }
    for (game::Unlock* unlock : EveryOne<game::Unlock>()) {
        ++figures.unlocks;
        unlock->_Unlock();
    }
    int tasks = Prefs::getInt(game::keys::ActiveTask);
    for (game::LevelLock* lock : EveryOne<game::LevelLock>())
        tasks = std::max(tasks, lock->TheLevel);
    Prefs::setInt(game::keys::ActiveTask, tasks);
    int region = 0;
    for (game::SubArea* area : EveryOne<game::SubArea>())
        region = std::max(region, area->Which);
    for (game::Level* level : EveryOne<game::Level>())
        Prefs::setInt(game::keys::SubAreaKey(level->WhichLevel),
                      std::max(region, Prefs::getInt(game::keys::SubAreaKey(level->WhichLevel))));
    const int cafe = game::SpawnedLevelNumber();
    for (game::UpgradeStat* stat : EveryOne<game::UpgradeStat>())
        for (game::UpgradeKind kind : {game::UpgradeKind::Capacity, game::UpgradeKind::Speed,
                                       game::UpgradeKind::HarvestSpeed, game::UpgradeKind::HandCartCapacity})
            Prefs::setInt(game::UpgradeKey(cafe, stat->PrefName, kind), kUpgradeLevel);
    Prefs::setInt(game::keys::Tutorial, 1);
}

// More walk-in lines: copies of each line, side by side across it, with their own places, sharing
// the counter, tables and door.
void AddLines(int lines) {
    const std::vector<game::QueLine*> originals = EveryOne<game::QueLine>();
    for (game::QueLine* line : originals) {
        const game::SlotManager* places = line->slotman.get();
        Vec3 along{1, 0, 0};
        if (places && places->Slots.size() > 1 && places->Slots.front() && places->Slots.back()) {
            Vec3 d = places->Slots.back()->object().position() - places->Slots.front()->object().position();
            d.y = 0;
            if (glm::length(d) > 1e-4f) along = glm::normalize(d);
        }
        const Vec3 across{along.z, 0, -along.x};
        SceneObject& object = line->object();
        for (int k = 1; k < lines; ++k)
            World::instance().copy(object,
                                   object.position() + across * (kLineSpacing * static_cast<float>(k)),
                                   object.rotation(), object.parent());
    }
}

void PrepareMeasuredCafe(Probe& p) {
    CafeFigures& f = *p.figures;
    for (game::Unlock* unlock : EveryOne<game::Unlock>()) {
        ++f.unlocks;
        if (unlock->IsUnlocked()) ++f.unlocksBought;
    }
    f.spendPoints = static_cast<int>(EveryOne<game::SpendMoney>().size());
    if (p.options.lines > 1) AddLines(p.options.lines);
    const std::vector<game::QueLine*> lines = EveryOne<game::QueLine>();
    f.lines = p.options.customers ? static_cast<int>(lines.size()) : 0;
    if (!p.options.customers)
        for (game::QueLine* line : lines)
            line->setEnabled(false);
}

// Where play stood at the end: the coins and where every customer and player character stands, bit
// for bit. A change meant only to make frames cheaper must leave it as it was.
void TakeFinalState(Probe& p) {
    CafeFigures& f = *p.figures;
    f.finalCoins = Prefs::getInt(game::keys::TotalCoins);
    uint32_t hash = 2166136261u;
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 16777619u;
    };
    mix(&f.finalCoins, sizeof f.finalCoins);
    for (const TypeInfo* type : {&game::TheNpc::staticType(), &game::Player::staticType()}) {
        p.scratch.clear();
        World::instance().findAll(*type, false, p.scratch);
        for (Component* c : p.scratch) {
            const Vec3 at = c->object().position();
            mix(&at, sizeof at);
        }
    }
    f.finalState = hash;
}

void CloseCpuSpan(Probe& p) {
    if (!p.cpuSpanOpen) return;
    p.cpuSpanOpen = false;
    p.measuredCpu = CpuSeconds() - p.frameEndCpu - p.measuredOtherSeconds;
}

// Runs last in its frame: one frame's figures, taken without allocating.
void EndFrame(Probe& p) {
    const Wall::time_point now = Wall::now();
    const double whole = Seconds(p.frameEnd, now);
    const double logic = whole - p.renderSeconds - p.captureSeconds;
    const double other = p.renderSeconds + p.captureSeconds;
    p.renderSeconds = p.captureSeconds = 0;
    p.frameEnd = now;
    ++p.frame;
    if (p.stage != Stage::Measure) return;

    const uint64_t allocs = alloc_counter::Count();
    const uint64_t made = allocs - p.allocsAtFrameEnd - p.scriptAllocs;
    const uint64_t script = p.scriptAllocs;
    p.scriptAllocs = 0;
    const double time = Clock::instance().time();
    const double end = p.options.warmUp + p.options.play;
    CafeFigures& f = *p.figures;
    const int most = static_cast<int>(f.logicMs.capacity());
    if (time > p.options.warmUp + 1e-9 && f.frames < most) {
        if (f.frames == 0 && p.options.sites) {
            alloc_counter::ClearSites();
            alloc_counter::Record(true);
            p.recording = true;
        }
        // The first measured frame's allocations were made while warming up.
        if (f.frames > 0) {
            p.measuredAllocs += made;
            p.scriptAllocsSum += script;
            if (made > 0) ++f.allocatingFrames;
        }
        ++f.frames;
        f.logicMs.push_back(logic * 1000);
        p.measuredWall += whole;
        p.measuredOtherSeconds += other;
        p.cpuSpanOpen = true;
        if (time + 1e-9 >= end || f.frames == most) {
            CloseCpuSpan(p);
            TakeFinalState(p);
        }
        if (f.frames % 60 == 1) {
            p.scratch.clear();
            World::instance().findAll(game::TheNpc::staticType(), false, p.scratch);
            p.customerSum += static_cast<double>(p.scratch.size());
            ++p.customerSamples;
        }
    } else if (f.frames == 0) {
        p.frameEndCpu = CpuSeconds();  // where the span will start
    }
    alloc_counter::SetFrame(p.frame);
    if (p.recording && time + 1e-9 >= end) {
        alloc_counter::Record(false);
        p.recording = false;
    }
    p.allocsAtFrameEnd = alloc_counter::Count();
}

// Armed for one run of the program: measures its frames between the phases it leaves out.
class CafeProbe : public Module {
public:
    const char* name() const override { return "cafe probe"; }
    int order() const override { return 1000; }

    bool start(AppContext&, std::string&) override {
        if (g_probe.stage == Stage::Off) return true;
        FrameLoop& loop = FrameLoop::instance();
        Probe& p = g_probe;
        // The input system plays the script: what it allocates (its log lines) is the harness's.
        hooks_.push_back(loop.addHook(
            FramePhase::Input,
            [&p] {
                if (p.recording) alloc_counter::Record(false);
                p.allocsBeforeScript = alloc_counter::Count();
            },
            InputSystem::kHookOrder - 1));
        hooks_.push_back(loop.addHook(
            FramePhase::Input,
            [&p] {
                p.scriptAllocs += alloc_counter::Count() - p.allocsBeforeScript;
                if (p.recording) alloc_counter::Record(true);
            },
            InputSystem::kHookOrder));
        hooks_.push_back(loop.addHook(
            FramePhase::Render, [&p] { p.renderStart = Wall::now(); }, kFirst));
        hooks_.push_back(loop.addHook(
            FramePhase::Render, [&p] { p.renderSeconds += Seconds(p.renderStart, Wall::now()); }, kLast));
        hooks_.push_back(loop.addHook(
            FramePhase::Capture, [&p] { p.captureStart = Wall::now(); }, kFirst));
        hooks_.push_back(loop.addHook(
            FramePhase::Capture, [&p] { p.captureSeconds += Seconds(p.captureStart, Wall::now()); }, kLast));
        hooks_.push_back(loop.addHook(
            FramePhase::EndOfFrame,
            [&p] {
                if (p.frame != 0) return;
                if (p.stage == Stage::Seed)
                    SeedWholeCafe(*p.figures);
                else
                    PrepareMeasuredCafe(p);
            },
            kBeforeCommit));
        hooks_.push_back(loop.addHook(
            FramePhase::EndOfFrame, [&p] { EndFrame(p); }, kLast));
        return true;
    }

    bool begin(AppContext&, std::string&) override {
        g_probe.frameEnd = Wall::now();
        g_probe.frameEndCpu = CpuSeconds();
        g_probe.allocsAtFrameEnd = alloc_counter::Count();
        return true;
    }

    void stop() override {
        for (FrameLoop::HookId id : hooks_)
            FrameLoop::instance().removeHook(id);
        hooks_.clear();
        CloseCpuSpan(g_probe);  // a run cut short before its last measured frame
        if (g_probe.recording) alloc_counter::Record(false);
        g_probe.recording = false;
    }

private:
    std::vector<FrameLoop::HookId> hooks_;
};

ORBIT_MODULE(CafeProbe)

std::string RoundScript(double seconds) {
    std::string script = "0.5 press 360 640\n";
    char at[32];
    for (double round = 1; round < seconds; round += kRoundSeconds)
        for (const RoundStep& step : kRound) {
            std::snprintf(at, sizeof at, "%.2f ", round + step.at);
            script += std::string(at) + step.line + "\n";
        }
    return script;
}

// One run of the program, armed for `stage`; false with the reason when it did not run through.
bool RunProgram(Stage stage, const CafeOptions& options, CafeFigures& figures, const std::string& dir,
                double seconds, const std::string& script) {
    g_probe = Probe{};
    g_probe.stage = stage;
    g_probe.options = options;
    g_probe.figures = &figures;
    g_probe.scratch.reserve(4096);
    // Straight into the game scene: the loading bar would only shift the round's times.
    std::vector<std::string> args = {
        "--headless", "--data-dir", dir, "--scene", "Game", "--seconds", std::to_string(seconds),
        "--seed",     "7"};
    if (!script.empty()) {
        const std::string path = dir + "/round.txt";
        std::ofstream(path) << script;
        args.insert(args.end(), {"--script", path});
    }
    Log::setEcho(false);
    const int code = App().run(args);
    Log::setEcho(true);
    g_probe.stage = Stage::Off;
    if (code != 0) {
        figures.error = "the game exited with " + std::to_string(code);
        for (const Log::Line& line : Log::recent())
            if (line.level == LogLevel::Error) figures.error += "\n  " + line.text;
        return false;
    }
    return true;
}

}  // namespace

CafeFigures RunCafe(const CafeOptions& options) {
    namespace fs = std::filesystem;
    static int runs = 0;
    const fs::path dir = fs::temp_directory_path() /
                         ("orbitcafe-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(dir);
    fs::create_directories(dir);

    CafeFigures seeded;
    CafeFigures figures;
    const double seconds = options.warmUp + options.play;
    const int fps = Clock::instance().targetFrameRate();
    figures.logicMs.reserve(static_cast<size_t>(std::ceil(options.play * std::max(fps, 60))) + 8);
    if (RunProgram(Stage::Seed, options, seeded, dir.string(), kSeedSeconds, {}) &&
        RunProgram(Stage::Measure, options, figures, dir.string(), seconds, RoundScript(seconds))) {
        figures.ok = figures.frames > 1;
        if (!figures.ok) figures.error = "no frame was measured";
    } else if (!seeded.error.empty()) {
        figures.error = "seeding: " + seeded.error;
    }
    fs::remove_all(dir);
    if (!figures.ok) return figures;

    std::vector<double> sorted = figures.logicMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double ms : sorted)
        sum += ms;
    figures.logicMean = sum / static_cast<double>(sorted.size());
    figures.logicP99 =
        sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(sorted.size())))];
    figures.logicMax = sorted.back();
    figures.logicCpuMean = g_probe.measuredCpu * 1000 / static_cast<double>(figures.frames);
    figures.realtimeRatio = g_probe.measuredWall > 0 ? options.play / g_probe.measuredWall : 0;
    figures.allocsPerFrame =
        static_cast<double>(g_probe.measuredAllocs) / static_cast<double>(figures.frames - 1);
    figures.scriptAllocsPerFrame =
        static_cast<double>(g_probe.scriptAllocsSum) / static_cast<double>(figures.frames - 1);
    figures.customersMean = g_probe.customerSamples ? g_probe.customerSum / g_probe.customerSamples : 0;
    return figures;
}
