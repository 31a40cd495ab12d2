#pragma once
// The numbered scene list, loading scenes at once or in the background, and
// the scene that survives every load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// A background load in progress. `progress` runs from 0 to 1 over several
// frames; when `isDone` the new scene has replaced the old one.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    int index = -1;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // The scene list: every scene the game can load, by number and name.
    void addScene(int index, std::string name, Builder builder);
    void clearSceneList();
    bool hasScene(int index) const;
    int indexOf(std::string_view name) const;  // -1 when unknown
    std::string nameOf(int index) const;
    int sceneCount() const { return static_cast<int>(list_.size()); }

    // Replaces the current scene at the end of this frame (or at once when no
    // frame is running). Unknown scenes are reported and ignored.
    void loadScene(int index);
    void loadScene(std::string_view name);
    // Starts a background load; the progress advances over several frames.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

    Scene* active() const { return active_.get(); }
    Scene& persistent() { return *persistent_; }
    // Keeps a root object (and all below it) across scene loads.
    void dontDestroyOnLoad(Object& root);
    // The persistent scene first, then the active one.
    std::vector<Scene*> liveScenes() const;

    // Called after each new scene has been built and woken.
    void onSceneLoaded(std::function<void(Scene&)> hook) { loadedHooks_.push_back(std::move(hook)); }

    // --- driven by the Runtime ----------------------------------------------------
    void applyPendingLoads();  // end of frame: switch scenes that are due
    void setInFrame(bool f) { inFrame_ = f; }
    // Drops every scene, the persistent one too (process end).
    void shutdown();

    SceneManager();
    ~SceneManager();

private:
    struct Entry {
        int index;
        std::string name;
        Builder builder;
    };
    const Entry* entry(int index) const;
    void switchTo(int index);

    std::vector<Entry> list_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingIndex_ = -1;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::vector<std::function<void(Scene&)>> loadedHooks_;
    bool inFrame_ = false;
};

}  // namespace engine
