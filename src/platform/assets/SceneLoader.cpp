/*
 * Builds game objects from JSON scenes and prefabs in stages: objects are created and their fields
 * read in file order, then parents are linked, deferred references resolved and the list sorted
 * with parents first. The result owns its objects, which join a scene only when Commit or
 * LoadPrefab moves them there. A prefab goes through the same build, is kept as templates in the
 * template scene and is cached by path, and its instances are clones of those templates. The first
 * error ends the build and names the file and, where known, the object and field.
 */
#include "platform/assets/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/assets/Cloner.h"
#include "platform/assets/ContentRoots.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Internals.h"
#include "platform/core/Lifecycle.h"

namespace engine {

using nlohmann::json;

namespace {

// Prefab templates of one engine, by content path.
struct PrefabCache : Subsystem {
    // Holds plain pointers; the template scene owns the objects. The ids are those of the prefab
    // file, including "instance/child" ids of prefabs nested in it.
    struct Entry {
        GameObject* root = nullptr;
        std::unordered_map<std::string, GameObject*> ids;
    };
    std::unordered_map<std::string, Entry> entries;
    std::vector<std::string> loading;  // the chain being loaded, to refuse cycles
};

// Any other key is an error, so a misspelt one is reported and not silently ignored.
// ApplyOverrides allows only part of this set.
const std::set<std::string, std::less<>> kObjectKeys = {"id", "name", "tag", "layer", "position", "rotation",
                                                         "scale", "parent", "active", "prefab", "components",
                                                         "overrides"};

Result<json> ReadJsonFile(Engine& engine, std::string_view path) {
    auto file = engine.content().Resolve(path);
    if (!file) return MakeError(file.error());
    std::ifstream in(*file, std::ios::binary);
    if (!in) return MakeError(std::string(path) + ": cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions turned off the parser returns a discarded value on bad input, which the next
    // line turns into an error.
    json doc = json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded()) return MakeError(std::string(path) + ": not valid JSON");
    return doc;
}

class FileContext final : public LoadContext {
public:
    FileContext(Engine& e, std::string_view file) : engine_(e), file_(file) {}

    // where_ is copied now, because it will name some other field by the time fn runs.
    void Defer(std::function<Result<void>()> fn) override { deferred_.push_back({where_, std::move(fn)}); }
    GameObject* FindObject(std::string_view id) override {
        auto it = built_.ids.find(std::string(id));
        return it == built_.ids.end() ? nullptr : it->second;
    }
    Result<GameObject*> LoadPrefab(std::string_view path) override { return SceneLoader::LoadPrefab(engine_, path); }
    Resources& resources() override { return engine_.resources(); }

    Result<BuiltObjects> Build(const json& doc);

private:
    // Joins the parts that are known, for example "a.json: object 'door': field 'tag': expected a
    // string". An empty id or field is left out.
    Error Fail(const std::string& id, const std::string& field, const std::string& msg) const {
        std::string m = file_;
        if (!id.empty()) m += ": object '" + id + "'";
        if (!field.empty()) m += ": field '" + field + "'";
        return MakeError(m + ": " + msg);
    }
    Result<void> BuildObject(const json& o, std::size_t index);
    Result<void> ApplyPose(GameObject& obj, const json& o, const std::string& id);
    Result<void> ApplyComponents(GameObject& obj, const json& list, const std::string& id, bool merge);
    Result<void> ApplyOverrides(const json& overrides, const std::string& id);

    Engine& engine_;
    std::string file_;
    BuiltObjects built_;
    // Kept as ids until all objects are built, since a parent may come later in the file than its
    // child.
    std::vector<std::pair<std::string, std::string>> parents_;  // child id, parent id
    struct Deferred {
        std::string where;
        std::function<Result<void>()> fn;
    };
    std::vector<Deferred> deferred_;
    std::string where_;  // "id|field" of the field being read
};

// Applies only the keys that are present, so a prefab instance or an overridden child keeps the
// template's value for the rest. Used for new objects and overrides alike.
Result<void> FileContext::ApplyPose(GameObject& obj, const json& o, const std::string& id) {
    LoadContext& ctx = *this;
    if (auto it = o.find("name"); it != o.end()) {
        if (!it->is_string()) return Fail(id, "name", "expected a string");
        obj.name = it->get<std::string>();
    }
    if (auto it = o.find("tag"); it != o.end()) {
        if (!it->is_string()) return Fail(id, "tag", "expected a string");
        obj.SetTag(it->get<std::string>());
    }
    if (auto it = o.find("layer"); it != o.end()) {
        // The type test has to come first, because get<int>() throws on a value that is not a
        // number.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
            return Fail(id, "layer", "expected an integer from 0 to 31");
        obj.SetLayer(it->get<int>());
    }
    if (auto it = o.find("active"); it != o.end()) {
        if (!it->is_boolean()) return Fail(id, "active", "expected true or false");
        obj.SetActive(it->get<bool>());
    }
    // v serves both position and scale. The codec demands all three numbers, so nothing of the
    // position carries over into the scale.
    Vector3 v;
    Quaternion q;
    if (auto it = o.find("position"); it != o.end()) {
        if (auto r = FieldCodec<Vector3>::Read(*it, v, ctx); !r) return Fail(id, "position", r.error());
        obj.transform().SetLocalPosition(v);
    }
    if (auto it = o.find("rotation"); it != o.end()) {
        if (auto r = FieldCodec<Quaternion>::Read(*it, q, ctx); !r) return Fail(id, "rotation", r.error());
        obj.transform().SetLocalRotation(q);
    }
    if (auto it = o.find("scale"); it != o.end()) {
        if (auto r = FieldCodec<Vector3>::Read(*it, v, ctx); !r) return Fail(id, "scale", r.error());
        obj.transform().SetLocalScale(v);
    }
    return {};
}

// Without merge each entry adds a component. With merge an entry first looks for an existing
// component to change and adds one only if there is no match. Entries are handled in order, so a
// component added by one entry can be found by the next.
Result<void> FileContext::ApplyComponents(GameObject& obj, const json& list, const std::string& id, bool merge) {
    if (!list.is_array()) return Fail(id, "components", "expected an array");
    std::unordered_map<const TypeInfo*, int> seen;
    for (const json& c : list) {
        if (!c.is_object()) return Fail(id, "components", "expected an object per component");
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) return Fail(id, "components", "a component without \"type\"");
        std::string typeName = t->get<std::string>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type) return Fail(id, "components", "unknown component type '" + typeName + "'");
        Component* target = nullptr;
        if (merge) {
            // The n-th existing component of that type (n from "index", else
            // counted in the order they are named here).
            int want = seen[type]++;
            // With two existing components of a type, two entries without "index" get want 0 and 1
            // and change one each; a third gets 2, matches nothing and adds a component. An entry
            // with "index" still advances the count.
            if (auto ix = c.find("index"); ix != c.end() && ix->is_number_integer()) want = ix->get<int>();
            int n = 0;
            // n++ is reached only when the type test passes, so n counts matching components and
            // not positions in the list. IsA lets derived types match too.
            for (auto& existing : obj.components())
                if (existing->type() && existing->type()->IsA(*type) && n++ == want) target = existing.get();
        }
        if (!target) {
            // Such a type can still be changed by a merge, because an existing component never
            // gets here.
            if (!type->create) return Fail(id, typeName, "component type cannot be created from content");
            target = obj.AddComponent(*type);
        }
        for (auto& [key, value] : c.items()) {
            if (key == "type" || key == "index") continue;
            const FieldInfo* f = type->FindField(key);
            if (!f) return Fail(id, typeName + "." + key, "unknown field");
            // Set before the read, because the codec may call Defer, which stores this text for
            // later errors.
            where_ = id + "|" + typeName + "." + key;
            if (auto r = f->read(*target, value, *this); !r) return Fail(id, typeName + "." + key, r.error());
        }
    }
    return {};
}

// Changes objects inside a prefab instance, named by their id in the prefab: "bulb" under instance
// "lamp1" is looked up as "lamp1/bulb". The prefab's root is not registered under such an id, so
// it is changed through the instance's own keys.
Result<void> FileContext::ApplyOverrides(const json& overrides, const std::string& id) {
    if (!overrides.is_object()) return Fail(id, "overrides", "expected an object keyed by prefab object id");
    for (auto& [childId, o] : overrides.items()) {
        GameObject* target = FindObject(id + "/" + childId);
        if (!target) return Fail(id, "overrides", "the prefab has no object '" + childId + "'");
        if (!o.is_object()) return Fail(id + "/" + childId, "", "expected an object");
        // Overrides may change an object's values but not its identity, its parent or the prefab
        // it came from.
        for (auto& [key, v] : o.items())
            if (!kObjectKeys.count(key) || key == "id" || key == "parent" || key == "prefab" || key == "overrides")
                return Fail(id + "/" + childId, key, "cannot be overridden");
        if (auto r = ApplyPose(*target, o, id + "/" + childId); !r) return r;
        if (auto c = o.find("components"); c != o.end())
            if (auto r = ApplyComponents(*target, *c, id + "/" + childId, true); !r) return r;
    }
    return {};
}

// Validates one entry, creates the object or clones its prefab, registers the ids and then applies
// the values. The ids must be registered before the overrides, which find their targets through
// them.
Result<void> FileContext::BuildObject(const json& o, std::size_t index) {
    if (!o.is_object()) return Fail("#" + std::to_string(index), "", "expected an object");
    // The default id is the position in the file, so the third object is "#2". If another object
    // claims that text as its own id, the later of the two fails as used twice.
    std::string id = "#" + std::to_string(index);
    if (auto it = o.find("id"); it != o.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) return Fail(id, "id", "expected a non-empty string");
        id = it->get<std::string>();
        // The slash is reserved for joining an instance's id to the ids inside its prefab.
        if (id.find('/') != std::string::npos) return Fail(id, "id", "an id cannot contain '/'");
    }
    if (built_.ids.count(id)) return Fail(id, "id", "used twice");
    for (auto& [key, v] : o.items())
        if (!kObjectKeys.count(key)) return Fail(id, key, "unknown key");

    std::vector<std::unique_ptr<GameObject>> made;
    if (auto p = o.find("prefab"); p != o.end()) {
        if (!p->is_string()) return Fail(id, "prefab", "expected a path");
        auto root = SceneLoader::LoadPrefab(engine_, p->get<std::string>());
        if (!root) return Fail(id, "prefab", root.error());
        CloneMap map;
        made = CloneTree(**root, map);
        // Ids of the prefab's own objects, reachable as "id/child".
        auto& entry = engine_.Subsystem<PrefabCache>().entries[p->get<std::string>()];
        // The map leads from each template to its copy in this instance. If the prefab lists
        // "lamp" and "lamp/bulb", instance "r1" gets "r1/lamp" and "r1/lamp/bulb". The root is
        // skipped because it is registered under the instance's own id.
        for (auto& [childId, tmpl] : entry.ids)
            if (tmpl != *root) built_.ids[id + "/" + childId] = static_cast<GameObject*>(map.Find(tmpl));
    } else {
        made.push_back(std::make_unique<GameObject>(id));
    }
    GameObject& obj = *made.front();
    built_.ids[id] = &obj;
    // Moving the unique_ptrs does not move the objects, so obj and the pointers in ids stay valid.
    for (auto& m : made) built_.objects.push_back(std::move(m));

    if (auto r = ApplyPose(obj, o, id); !r) return r;
    if (auto it = o.find("parent"); it != o.end() && !it->is_null()) {
        if (!it->is_string()) return Fail(id, "parent", "expected an object id");
        parents_.emplace_back(id, it->get<std::string>());
    }
    // An instance already has the prefab's components, so its entries are merged; for other
    // objects they are added.
    if (auto c = o.find("components"); c != o.end())
        if (auto r = ApplyComponents(obj, *c, id, o.contains("prefab")); !r) return r;
    if (auto ov = o.find("overrides"); ov != o.end()) {
        if (!o.contains("prefab")) return Fail(id, "overrides", "only a prefab instance has overrides");
        if (auto r = ApplyOverrides(*ov, id); !r) return r;
    }
    return {};
}

// Call once per context: the result is moved out at the end.
Result<BuiltObjects> FileContext::Build(const json& doc) {
    if (!doc.is_object()) return Fail("", "", "expected an object with \"objects\"");
    for (auto& [key, v] : doc.items())
        if (key != "objects") return Fail("", key, "unknown key");
    auto objs = doc.find("objects");
    if (objs == doc.end() || !objs->is_array()) return Fail("", "objects", "expected an array of objects");
    for (std::size_t i = 0; i < objs->size(); ++i)
        if (auto r = BuildObject((*objs)[i], i); !r) return MakeError(r.error());

    // Parents, refusing cycles.
    for (auto& [childId, parentId] : parents_) {
        GameObject* child = built_.ids[childId];
        GameObject* parent = FindObject(parentId);
        if (!parent) return Fail(childId, "parent", "no object '" + parentId + "'");
        // Walks from the new parent up to its root; meeting the child there means the link would
        // close a loop. If A is already under B, putting B under A finds B on the way up. An
        // object named as its own parent is caught at the first step. Earlier links passed this
        // test, so the walk ends.
        for (Transform* t = &parent->transform(); t; t = t->parent())
            if (t == &child->transform()) return Fail(childId, "parent", "parenting cycle");
        child->transform().SetParent(&parent->transform(), false);
    }
    // References, now that every object exists.
    for (auto& d : deferred_) {
        if (auto r = d.fn(); !r) {
            // Splits the stored text back into its parts: "door|Hinge.target" becomes object
            // 'door' and field 'Hinge.target'.
            auto bar = d.where.find('|');
            return Fail(d.where.substr(0, bar), d.where.substr(bar + 1), r.error());
        }
    }
    // Parents before children, in file order among equals.
    std::vector<std::unique_ptr<GameObject>> ordered;
    std::unordered_map<GameObject*, std::size_t> slot;
    for (std::size_t i = 0; i < built_.objects.size(); ++i) slot[built_.objects[i].get()] = i;
    // Moves an object to the output and then its children, depth first. A file that lists a child
    // before its parent still comes out with the parent first. An object from elsewhere has no
    // slot, and one already moved has left a null there; both are skipped.
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        auto it = slot.find(g);
        if (it == slot.end() || !built_.objects[it->second]) return;
        ordered.push_back(std::move(built_.objects[it->second]));
        for (Transform* c : g->transform().children()) visit(&c->gameObject());
    };
    // Collected in a pass of its own, because visit leaves nulls in built_.objects that this loop
    // would dereference.
    std::vector<GameObject*> roots;
    for (auto& up : built_.objects)
        if (!up->transform().parent()) roots.push_back(up.get());
    for (GameObject* r : roots) visit(r);
    built_.objects = std::move(ordered);
    // The explicit move is needed because built_ is a member and its unique_ptrs cannot be copied.
    return std::move(built_);
}

}  // namespace

// Each file gets its own context, so ids are local to it. Deferred closures point at this context
// and run inside Build, while it still exists.
Result<BuiltObjects> SceneLoader::BuildJson(Engine& engine, const json& doc, std::string_view fileName) {
    FileContext ctx(engine, fileName);
    return ctx.Build(doc);
}

Result<BuiltObjects> SceneLoader::BuildFile(Engine& engine, std::string_view contentPath) {
    auto doc = ReadJsonFile(engine, contentPath);
    if (!doc) return MakeError(doc.error());
    return BuildJson(engine, *doc, contentPath);
}

// Hands the objects to the scene in two passes: all are placed before any root is refreshed, so
// the refresh works on a complete set. The built list is empty afterwards, but its ids still point
// at the objects.
void SceneLoader::Commit(BuiltObjects& built, Scene& scene) {
    std::vector<GameObject*> roots;
    for (auto& up : built.objects) {
        GameObject* g = up.get();
        Scene::Internal::objects(scene).push_back(std::move(up));
        Lifecycle::Place(*g, scene);
        if (!g->transform().parent()) roots.push_back(g);
    }
    built.objects.clear();
    for (GameObject* r : roots) {
        Ref<GameObject> alive(r);
        if (alive) Lifecycle::RefreshActive(*r);
    }
}

// Returns the cached template root, or builds it on first use. If a.json uses b.json and that uses
// a.json, the chain holds both when a.json is asked for again, and the load fails instead of
// recursing without end.
Result<GameObject*> SceneLoader::LoadPrefab(Engine& engine, std::string_view contentPath) {
    PrefabCache& cache = engine.Subsystem<PrefabCache>();
    std::string key(contentPath);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) return it->second.root;
    for (const std::string& l : cache.loading)
        if (l == key) return MakeError(key + ": the prefab contains itself");
    cache.loading.push_back(key);
    auto built = BuildFile(engine, contentPath);
    // Popped before the result is checked, so a failed load does not stay in the chain and look
    // like a cycle next time. Failures are not cached, and a later call tries again.
    cache.loading.pop_back();
    if (!built) return MakeError(built.error());
    std::vector<GameObject*> roots;
    for (auto& up : built->objects)
        if (!up->transform().parent()) roots.push_back(up.get());
    // An empty prefab fails here too. Nothing has been moved to the template scene yet, so the
    // built objects are released with the result.
    if (roots.size() != 1) return MakeError(key + ": a prefab has exactly one root object");
    PrefabCache::Entry entry;
    entry.root = roots.front();
    entry.ids = built->ids;
    Scene& templates = engine.templateScene();
    for (auto& up : built->objects) {
        GameObject* g = up.get();
        // Marked first, so that the object is already a template when it is placed.
        Lifecycle::MarkTemplate(*g);
        Scene::Internal::objects(templates).push_back(std::move(up));
        Lifecycle::Place(*g, templates);
    }
    cache.entries[key] = std::move(entry);
    return cache.entries[key].root;
}

}  // namespace engine
