/*
 * Walks a plan tree one name at a time, descending from the first match at each level without
 * going back to try a later sibling.
 */
#include "engine/data/ObjectPlan.h"

namespace engine {

const ObjectPlan* ObjectPlan::Find(const std::vector<ObjectPlan>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::vector<ObjectPlan>* level = &roots;
    const ObjectPlan* found = nullptr;
    while (true) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        found = nullptr;
        for (const ObjectPlan& o : *level)
            if (o.name == part) {
                found = &o;
                break;
            }
        if (!found || slash == std::string_view::npos) return found;
        // "A/B/C" becomes "B/C" here. A trailing '/' leaves an empty part, which only an empty
        // name would match.
        path.remove_prefix(slash + 1);
        level = &found->children;
    }
}

}  // namespace engine
