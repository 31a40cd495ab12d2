#include "engine/app/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// A background load shows its progress for this many frames before the new
// scene is built and takes over (the last step is the build itself).
static constexpr float kAsyncStep = 0.2f;

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}
SceneManager::~SceneManager() {
    shutdown();
}

void SceneManager::shutdown() {
    asyncLoads_.clear();
    active_.reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

void SceneManager::addScene(int index, std::string name, Builder builder) {
    std::erase_if(list_, [index](const Entry& e) { return e.index == index; });
    list_.push_back({index, std::move(name), std::move(builder)});
}

void SceneManager::clearSceneList() {
    list_.clear();
}

const SceneManager::Entry* SceneManager::entry(int index) const {
    for (auto& e : list_)
        if (e.index == index) return &e;
    return nullptr;
}

bool SceneManager::hasScene(int index) const {
    return entry(index) != nullptr;
}

int SceneManager::indexOf(std::string_view name) const {
    for (auto& e : list_)
        if (e.name == name) return e.index;
    return -1;
}

std::string SceneManager::nameOf(int index) const {
    auto e = entry(index);
    return e ? e->name : std::string();
}

void SceneManager::loadScene(int index) {
    if (!entry(index)) {
        logError("there is no scene number " + std::to_string(index) + " in the scene list");
        return;
    }
    if (inFrame_)
        pendingIndex_ = index;
    else
        switchTo(index);
}

void SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        logError("there is no scene named \"" + std::string(name) + "\" in the scene list");
        return;
    }
    loadScene(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    op->index = index;
    if (!entry(index)) {
        logError("there is no scene number " + std::to_string(index) + " in the scene list");
        return op;  // never done, like a load that cannot start
    }
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        logError("there is no scene named \"" + std::string(name) + "\" in the scene list");
        auto op = std::make_shared<AsyncLoad>();
        return op;
    }
    return loadSceneAsync(i);
}

void SceneManager::dontDestroyOnLoad(Object& root) {
    Object* top = &root;
    while (top->transform().parent()) top = &top->transform().parent()->object();
    if (&top->scene() != persistent_.get()) top->scene().moveObjectTo(*top, *persistent_);
}

std::vector<Scene*> SceneManager::liveScenes() const {
    std::vector<Scene*> v{persistent_.get()};
    if (active_) v.push_back(active_.get());
    return v;
}

void SceneManager::applyPendingLoads() {
    if (pendingIndex_ >= 0) {
        int i = pendingIndex_;
        pendingIndex_ = -1;
        asyncLoads_.clear();  // an immediate load wins over background ones
        switchTo(i);
        return;
    }
    if (asyncLoads_.empty()) return;
    // One background load at a time, in the order asked for.
    auto op = asyncLoads_.front();
    if (op->progress + kAsyncStep < 0.9f + 1e-4f) {
        op->progress += kAsyncStep;
        return;
    }
    asyncLoads_.erase(asyncLoads_.begin());
    switchTo(op->index);
    op->progress = 1;
    op->isDone = true;
}

void SceneManager::switchTo(int index) {
    const Entry* e = entry(index);
    if (!e) return;
    Builder builder = e->builder;
    std::string name = e->name;
    active_.reset();  // the old scene ends: its sequences and objects go with it
    active_ = std::make_unique<Scene>(name, index);
    active_->beginBuild();
    if (builder) builder(*active_);
    active_->endBuild();
    for (auto& h : loadedHooks_) h(*active_);
}

}  // namespace engine
