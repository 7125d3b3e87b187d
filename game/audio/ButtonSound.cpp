/*
 * Hooks the button on its own object when it wakes, so that each click asks the sound manager for
 * the effect named by the key.
 */
#include "game/audio/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace Pelorin {

void ButtonSound::Awake() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("[ButtonSound] on '", gameObject().Path(),
                           "': no UI.Button on the object to sound for");
        return;
    }
    // Manager and key are looked up at each click, so a later change of key counts and a missing
    // manager means silence.
    button->OnClick().AddListener(*this, [this] {
        if (SoundManager* manager = SoundManager::Instance()) manager->PlaySfx(key);
    });
}

}  // namespace Pelorin
