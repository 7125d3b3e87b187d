/*
 * Turns an exception caught by Guarded into one error line that names the module, the hook and
 * what it ran for. The subject is looked up by id at log time, so one destroyed in the meantime
 * just leaves that part out.
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// " on 'Canvas/Icon' (UI.Image)", " on 'Canvas/Icon'", " on scene 'Gameplay'", or nothing.
std::string Subject(ObjectId id) {
    const Object* o = Object::Resolve(id);
    if (!o) return {};
    if (const auto* c = dynamic_cast<const Component*>(o))
        return " on '" + c->gameObject().Path() + "' (" + c->TypeName() + ")";
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return " on '" + go->Path() + "'";
    if (const auto* scene = dynamic_cast<const Scene*>(o)) return " on scene '" + scene->Name() + "'";
    return {};
}

}  // namespace

void LogThrown(const GuardSite& site, const char* what) {
    // Null texts become empty strings because streaming a null char pointer is undefined.
    Log::Error("[", site.module, "] ", site.hook, Subject(site.subject), " threw", what ? ": " : "",
               what ? what : "", site.then ? "; " : "", site.then ? site.then : "");
}

}  // namespace engine
