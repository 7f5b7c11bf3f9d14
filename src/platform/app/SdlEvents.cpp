/*
 * Keeps one process-wide list of listeners and passes each event to them in the order they
 * subscribed.
 */
#include "platform/app/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
struct Entry {
    int id;
    SdlEvents::Listener listener;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int SdlEvents::subscribe(Listener listener) {
    Listeners().push_back({g_nextId, std::move(listener)});
    return g_nextId++;
}

void SdlEvents::unsubscribe(int id) {
    auto& l = Listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }), l.end());
}

void SdlEvents::dispatch(const SDL_Event& event) {
    // Walks a copy, so a listener may subscribe or unsubscribe while it is called; one removed
    // midway still gets this event.
    for (const Entry& e : std::vector<Entry>(Listeners()))
        e.listener(event);
}

}  // namespace platform
