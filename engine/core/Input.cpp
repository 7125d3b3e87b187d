/*
 * Queues raw key and touch events in InputFeed and, in BeginFrame, folds them in order into the
 * state that the static queries read. Held keys and unfinished touches carry over from frame to
 * frame, while the down and up flags are rebuilt each time. The queries go through the current
 * World, so they answer for whichever world is current.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"

namespace engine {

namespace {
// The numbers repeat KeyCode's values by hand, so a key added to the enum needs a row here to have
// a name.
constexpr EnumEntry kKeyNames[] = {
    {0, "None"},        {8, "Backspace"}, {9, "Tab"},       {13, "Return"},     {27, "Escape"},
    {32, "Space"},      {48, "Alpha0"},   {49, "Alpha1"},   {50, "Alpha2"},     {51, "Alpha3"},
    {52, "Alpha4"},     {53, "Alpha5"},   {54, "Alpha6"},   {55, "Alpha7"},     {56, "Alpha8"},
    {57, "Alpha9"},     {97, "A"},        {98, "B"},        {99, "C"},          {100, "D"},
    {101, "E"},         {102, "F"},       {103, "G"},       {104, "H"},         {105, "I"},
    {106, "J"},         {107, "K"},       {108, "L"},       {109, "M"},         {110, "N"},
    {111, "O"},         {112, "P"},       {113, "Q"},       {114, "R"},         {115, "S"},
    {116, "T"},         {117, "U"},       {118, "V"},       {119, "W"},         {120, "X"},
    {121, "Y"},         {122, "Z"},       {273, "UpArrow"}, {274, "DownArrow"}, {275, "RightArrow"},
    {276, "LeftArrow"}, {282, "F1"},      {283, "F2"},      {284, "F3"},        {285, "F4"},
    {286, "F5"},        {287, "F6"},      {288, "F7"},      {289, "F8"},        {290, "F9"},
    {291, "F10"},       {292, "F11"},     {293, "F12"},     {304, "LeftShift"}, {306, "LeftControl"},
};
}  // namespace

std::span<const EnumEntry> EnumNames<KeyCode>::Entries() {
    return kKeyNames;
}

void InputFeed::KeyDown(KeyCode key) {
    _events.push_back({Kind::KeyDown, key, 0, {}});
}
void InputFeed::KeyUp(KeyCode key) {
    _events.push_back({Kind::KeyUp, key, 0, {}});
}
void InputFeed::TouchDown(int fingerId, Vector2 p) {
    _events.push_back({Kind::TouchDown, KeyCode::None, fingerId, p});
}
void InputFeed::TouchMove(int fingerId, Vector2 p) {
    _events.push_back({Kind::TouchMove, KeyCode::None, fingerId, p});
}
void InputFeed::TouchUp(int fingerId, Vector2 p) {
    _events.push_back({Kind::TouchUp, KeyCode::None, fingerId, p});
}
void InputFeed::TouchCancel(int fingerId) {
    _events.push_back({Kind::TouchCancel, KeyCode::None, fingerId, {}});
}

std::size_t Input::Index(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // A code outside the arrays shares slot 0 with None: 600 gives 0, and so does a negative code,
    // which the cast turns into a huge number.
    return i < KeyCodeCount ? i : 0;
}

void Input::BeginFrame(InputFeed& feed) {
    // Down and up last one frame. _held is left alone, since a key must stay held through frames
    // that bring no event for it.
    _down.fill(false);
    _up.fill(false);
    // Touches that ended last frame are gone; the others stand still until an event says otherwise.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    auto find = [&](int finger) -> Touch* {
        // The pointer is into _touches and a push_back may move the elements, so each event looks
        // its finger up again.
        for (Touch& t : _touches)
            if (t.fingerId == finger) return &t;
        return nullptr;
    };
    for (const InputFeed::Event& e : feed._events) {
        switch (e.kind) {
            case InputFeed::Kind::KeyDown:
                // Only the change from released to held counts, so repeated KeyDown events do not
                // raise the flag again. A press and release in one feed sets both down and up and
                // leaves the key not held.
                if (!_held[Index(e.key)]) _down[Index(e.key)] = true;
                _held[Index(e.key)] = true;
                break;
            case InputFeed::Kind::KeyUp:
                if (_held[Index(e.key)]) _up[Index(e.key)] = true;
                _held[Index(e.key)] = false;
                break;
            case InputFeed::Kind::TouchDown:
                // A finger already listed is not added twice, which keeps one entry per id.
                if (Touch* t = find(e.finger)) {
                    t->position = e.position;
                } else {
                    _touches.push_back({e.finger, e.position, {0.0f, 0.0f}, TouchPhase::Began});
                }
                break;
            case InputFeed::Kind::TouchMove:
                if (Touch* t = find(e.finger)) {
                    // Steps add up over the feed: x going 10, 14, 19 gives a delta of 9, not 5.
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // Began wins over Moved, so a touch that starts and moves in one feed is still
                    // seen starting.
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case InputFeed::Kind::TouchUp:
                if (Touch* t = find(e.finger)) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    // The entry stays listed for this frame so that queries can see the end; the
                    // next BeginFrame removes it.
                    t->phase = TouchPhase::Ended;
                }
                break;
            case InputFeed::Kind::TouchCancel:
                if (Touch* t = find(e.finger)) t->phase = TouchPhase::Canceled;
                break;
        }
    }
    // Without this the same events would be applied again next frame.
    feed.Clear();
}

Input& Input::Current() {
    return World::Current().InputState();
}

bool Input::GetKey(KeyCode key) {
    return Current()._held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return Current()._down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return Current()._up[Index(key)];
}
std::size_t Input::TouchCount() {
    return Current()._touches.size();
}
const Touch& Input::GetTouch(std::size_t index) {
    // Throws std::out_of_range for a bad index. The reference holds only until the next
    // BeginFrame, which may erase or move touches.
    return Current()._touches.at(index);
}
const std::vector<Touch>& Input::Touches() {
    return Current()._touches;
}
const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : Current()._touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

}  // namespace engine
