/*
 * Queues scene loads and unloads and carries them out when processPending runs; LoadSceneNow
 * bypasses the queue. A load goes through parse, which checks the build list and reads the JSON,
 * then optionally prefetch over several passes, then activate, which builds the objects and fires
 * the events. The caller and the queue share one AsyncOperation, through which progress, failure
 * and the activation hold are passed. scenes_ owns the scenes, while active_ only points at one of
 * them and can be null between an unload and the next activation.
 */
#include "platform/runtime/LogExcerpt.h"
#include "platform/runtime/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {
    // A world always has a scene to put new objects in.
    auto s = std::make_unique<Scene>("Untitled", -1);
    s->loaded_ = true;
    active_ = s.get();
    scenes_.push_back(std::move(s));
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
    buildListRead_ = true;
}

const std::vector<std::string>& SceneManager::BuildList() {
    if (!buildListRead_) {
        // Set before reading, so a missing or malformed file is tried only once. The list then
        // stays empty and parse refuses each name until SetBuildList is called.
        buildListRead_ = true;
        std::string file = Resources::AssetsDir() + "/scenes/build.json";
        std::ifstream in(file);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            auto j = nlohmann::json::parse(ss.str(), nullptr, false);
            if (j.is_object() && j.contains("scenes") && j["scenes"].is_array()) {
                for (auto& n : j["scenes"])
                    if (n.is_string()) buildList_.push_back(n.get<std::string>());
            } else {
                Log::Error(file + ": expected {\"scenes\": [names...]}");
            }
        }
    }
    return buildList_;
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& l = BuildList();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

// An index outside the list gives an empty name, which parse later turns into a failed operation.
std::string SceneManager::nameOf(int buildIndex) {
    auto& l = BuildList();
    return buildIndex >= 0 && buildIndex < static_cast<int>(l.size()) ? l[buildIndex] : "";
}

std::string SceneManager::ScenePath(const std::string& name) const { return Resources::AssetsDir() + "/scenes/" + name + ".json"; }

// Creates a loaded "Untitled" scene when nothing is active, so the result is never null. It sets
// active_ directly, without firing activeSceneChanged.
Scene* SceneManager::activeScenePtr() {
    if (!active_) {
        auto s = std::make_unique<Scene>("Untitled", -1);
        s->loaded_ = true;
        active_ = s.get();
        scenes_.push_back(std::move(s));
    }
    return active_;
}

// Nothing is validated here: a bad name fails only when processPending parses it. The returned
// operation is the queued one, so changing allowSceneActivation still takes effect until
// activation.
std::shared_ptr<AsyncOperation> SceneManager::enqueue(const std::string& name, LoadSceneMode mode, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p;
    p.op = op;
    p.name = name;
    p.mode = mode;
    p.immediate = immediate;
    pending_.push_back(std::move(p));
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { enqueue(name, mode, true); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { enqueue(nameOf(buildIndex), mode, true); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return enqueue(name, mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return enqueue(nameOf(buildIndex), mode, false);
}

// Gives null both when the file can't be parsed and when building its objects fails.
Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    Pending p;
    p.op = std::make_shared<AsyncOperation>();
    p.name = name;
    p.mode = mode;
    if (!parse(p)) return nullptr;
    return activate(p);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused request comes back already failed and done, and never enters the queue.
    if (!scene || scene->unloading_ || scene->isDontDestroyOnLoad()) {
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    // Marks the scene before the unload runs, so a second request is refused and unload won't
    // choose it as the next active scene.
    scene->unloading_ = true;
    Pending p;
    p.op = op;
    p.unload = true;
    p.target = scene->handle();
    pending_.push_back(std::move(p));
    return op;
}

// Additive loads can repeat a name; the earliest one in the list wins.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::byHandle(int handle) const {
    for (auto& s : scenes_)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
    for (auto& s : scenes_)
        if (s->buildIndex() == index) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene->isDontDestroyOnLoad()) return false;
    Scene* old = active_;
    active_ = scene;
    // Fires only on a real change; old is null when the previous active scene was just unloaded.
    if (old != scene) activeSceneChanged.Invoke(old, scene);
    return true;
}

namespace {

// The templates a scene's objects are made from ("template") and that its fields refer to ("res:"), in
// the order they first appear; "res:" may also name a data asset, which the prefetch leaves alone.
void collectTemplates(const nlohmann::json& j, std::vector<std::string>& out) {
    auto add = [&out](std::string path) {
        // The linear search drops repeats while keeping first-seen order, and a bare "res:" adds
        // nothing.
        if (!path.empty() && std::find(out.begin(), out.end(), path) == out.end()) out.push_back(std::move(path));
    };
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Searching from position 0 only makes this a prefix test:
        // "res:PelkConfigs/AppConfiguration" adds "PelkConfigs/AppConfiguration".
        if (s.rfind("res:", 0) == 0) add(s.substr(4));
    } else if (j.is_object()) {
        if (auto t = j.find("template"); t != j.end() && t->is_string()) add(t->get<std::string>());
        for (const auto& item : j.items()) collectTemplates(item.value(), out);
    } else if (j.is_array()) {
        for (const auto& item : j) collectTemplates(item, out);
    }
}

// A waiting load reads this many of its templates a frame: a scene waiting for its activation (the game
// behind the splash) has them all read by then, and a floor's activation frame has fewer left to read.
constexpr size_t kPrefetchPerFrame = 4;

}  // namespace

// Continues where the last pass stopped: ten templates take passes of 4, 4 and 2. The index
// advances whatever Prefetch returns, so a broken template is not retried here.
void SceneManager::prefetch(Pending& p) {
    for (size_t n = 0; n < kPrefetchPerFrame && p.prefetched < p.templates.size(); ++n)
        Resources::Prefetch(p.templates[p.prefetched++]);
}

// On failure the operation is marked failed and done, but firing completed is left to the caller.
// Success stops progress at 0.9; the rest belongs to activate.
bool SceneManager::parse(Pending& p) {
    p.parsed = true;
    std::string file = ScenePath(p.name);
    if (p.name.empty() || BuildIndexOf(p.name) < 0) {
        Log::Error("Scene '" + LogExcerpt(p.name) + "' couldn't be loaded because it is not in the build list");
        p.op->failed_ = true;
        p.op->done_ = true;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(file + ": cannot be read");
        p.op->failed_ = true;
        p.op->done_ = true;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, tested
    // next.
    p.content = nlohmann::json::parse(ss.str(), nullptr, false);
    if (p.content.is_discarded() || !p.content.is_object()) {
        Log::Error(file + ": is not valid JSON");
        p.op->failed_ = true;
        p.op->done_ = true;
        return false;
    }
    collectTemplates(p.content, p.templates);
    p.op->progress_ = 0.9f;
    return true;
}

void SceneManager::unload(Scene& s) {
    world_.destroyScene(s);
    s.loaded_ = false;
    // Fired while scenes_ still owns the scene, so handlers receive a live reference.
    sceneUnloaded.Invoke(s);
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &s) {
            // Taking ownership out first means the Scene is freed at the end of this block, after
            // the list has been updated.
            std::unique_ptr<Scene> doomed = std::move(*it);
            scenes_.erase(it);
            break;
        }
    }
    if (active_ == &s) {
        // Cleared first so that SetActiveScene reports null as the old scene, not a pointer to the
        // freed one. With no candidate left it stays null until a load or activeScenePtr fills it.
        active_ = nullptr;
        for (auto& x : scenes_)
            if (x->isLoaded() && !x->unloading_) { SetActiveScene(x.get()); break; }
    }
}

// A single load unloads the old scenes before building the new one, so a failure while building
// doesn't bring them back. Both outcomes finish the operation and fire completed.
Scene* SceneManager::activate(Pending& p) {
    if (p.mode == LoadSceneMode::Single) {
        std::vector<int> old;  // by handle: an OnDestroy run by one unload may take another scene first
        for (auto& s : scenes_) old.push_back(s->handle());
        for (int h : old)
            if (Scene* s = byHandle(h)) unload(*s);
    }
    auto owned = std::make_unique<Scene>(p.name, BuildIndexOf(p.name));
    Scene* scene = owned.get();
    scenes_.push_back(std::move(owned));
    std::vector<GameObject*> roots;
    {
        // The hold lasts for this block only, so it has ended before the scene is marked loaded
        // and runCreation is called.
        World::LifecycleHold hold(world_);
        LoadContext ctx;
        ctx.file = ScenePath(p.name);
        try {
            ObjectReader reader(world_.nodeFactory(scene), ctx);
            // A file without "objects" is accepted and gives an empty scene.
            if (auto objs = p.content.find("objects"); objs != p.content.end()) {
                if (!objs->is_array()) ctx.fail("\"objects\" is not a list");
                for (auto& e : *objs) roots.push_back(reader.Read(e, nullptr));
            }
            WithAssetErrors(ctx, [&] { reader.Finish(); });
        } catch (const AssetError& e) {
            Log::Error(e.what());
            p.op->failed_ = true;
            // Removes the objects built before the error; failActivation then frees the scene
            // itself.
            world_.destroyScene(*scene);
            roots.clear();
        }
    }
    if (p.op->failed_) return failActivation(p, scene);
    // Must come before SetActiveScene, which refuses a scene that isn't loaded. An additive load
    // becomes active only when no other scene is.
    scene->loaded_ = true;
    if (p.mode == LoadSceneMode::Single || !active_) SetActiveScene(scene);
    // Walks a copy, since creation callbacks may add or remove roots and so invalidate iterators
    // into roots_.
    for (Transform* r : std::vector<Transform*>(scene->roots_)) world_.runCreation(r->gameObject());
    // The operation is filled in before the events, so handlers of sceneLoaded and then completed
    // see it finished.
    p.op->scene_ = scene;
    p.op->progress_ = 1.f;
    p.op->done_ = true;
    sceneLoaded.Invoke(*scene, p.mode);
    p.op->completed.Invoke(*p.op);
    return scene;
}

Scene* SceneManager::failActivation(Pending& p, Scene* scene) {
    // A scene whose file is broken is neither loaded nor active; the world keeps a scene to put objects in.
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    // Does nothing after a failed additive load if a scene is still active; after a failed single
    // load it supplies an "Untitled" one.
    activeScenePtr();
    p.op->scene_ = nullptr;
    p.op->progress_ = 1.f;
    p.op->done_ = true;
    p.op->completed.Invoke(*p.op);
    return nullptr;
}

void SceneManager::processPending() {
    // Operations finish in order; a load held at 0.9 holds back the loads after it, not unloads.
    std::vector<Pending> keep;
    bool blocked = false;
    // Handlers run below may queue more operations; those go into the emptied pending_ and wait
    // for the next pass, leaving this loop's list untouched.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& p : list) {
        if (p.unload) {
            // A scene already gone (a single load freed it, or an OnDestroy asked while its scene went) is skipped.
            Scene* s = byHandle(p.target);
            if (s && s->isLoaded()) unload(*s);
            else p.op->failed_ = true;
            p.op->progress_ = 1.f;
            p.op->done_ = true;
            p.op->completed.Invoke(*p.op);
            continue;
        }
        if (blocked) { keep.push_back(std::move(p)); continue; }
        if (!p.parsed) {
            // A load that fails to parse leaves the queue without blocking the ones behind it.
            if (!parse(p)) { p.op->completed.Invoke(*p.op); continue; }
            // An asynchronous load is never activated in the pass that parses it, even if
            // activation is allowed, so it shows 0.9 until a later pass. An immediate one goes
            // straight on to activate. With a new asynchronous A, then an immediate B and an
            // unload C queued, this pass parses A, keeps B and carries out C.
            if (!p.immediate) {
                prefetch(p);
                keep.push_back(std::move(p));
                blocked = true;
                continue;
            }
        }
        if (!p.op->allowSceneActivation && !p.immediate) {
            prefetch(p);
            keep.push_back(std::move(p));
            blocked = true;
            continue;
        }
        activate(p);
    }
    // Kept operations go ahead of the new ones, which preserves request order.
    for (auto& p : pending_) keep.push_back(std::move(p));  // queued by handlers meanwhile
    pending_ = std::move(keep);
}

}  // namespace engine
