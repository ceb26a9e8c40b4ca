/*
 * Clones an object tree in two passes over the source. CopyObjects first builds every object and
 * records original-to-copy pairs in the caller's map; CopyFields then copies component fields with
 * that map at hand. One pass would not do, since a parent's field may refer to a child that has no
 * copy yet.
 */
#include "platform/assets/Cloner.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Internals.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

void CopyObjects(const GameObject& src, Transform* parent, CloneMap& map,
                 std::vector<std::unique_ptr<GameObject>>& out) {
    auto copy = std::make_unique<GameObject>(src.name);
    GameObject& dst = *copy;
    dst.SetTag(src.tag());
    dst.SetLayer(src.layer());
    if (!src.activeSelf()) dst.SetActive(false);
    Transform& t = dst.transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    // The root copy gets no parent, even if the source has one.
    if (parent) t.SetParent(parent, false);
    // Object and transform are both recorded, since a field may refer to either.
    map.map[&src] = &dst;
    map.map[&src.transform()] = &t;
    for (auto& c : src.components()) {
        const TypeInfo* type = c->type();
        if (!type || !type->create) {
            Log::Warn("cannot copy a component of an unregistered type on '", src.name, "'");
            // Leaves the component out of the map, which makes CopyFields pass over it.
            continue;
        }
        Component* made = dst.AddComponent(*type);
        map.map[c.get()] = made;
    }
    // Pushed before the recursion so parents precede children. The references dst and t stay
    // valid, because moving the unique_ptr does not move the object.
    out.push_back(std::move(copy));
    for (Transform* child : src.transform().children())
        CopyObjects(child->gameObject(), &t, map, out);
}

void CopyFields(const GameObject& src, CloneMap& map) {
    std::vector<const FieldInfo*> fields;
    for (auto& c : src.components()) {
        auto* dst = static_cast<Component*>(map.Find(c.get()));
        if (!dst) continue;
        fields.clear();
        c->type()->AllFields(fields);
        for (const FieldInfo* f : fields) f->copy(*dst, *c, map);
    }
    for (Transform* child : src.transform().children()) CopyFields(child->gameObject(), map);
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> CloneTree(const GameObject& source, CloneMap& map) {
    std::vector<std::unique_ptr<GameObject>> out;
    CopyObjects(source, nullptr, map, out);
    CopyFields(source, map);
    // Only now is every field of the copy in place, its children's included.
    for (auto& object : out)
        for (auto& c : object->components()) c->OnCloned();
    return out;
}

}  // namespace engine
